// The build run over the recording operations, with Logic running in the
// simulated desktop and the project "Essai" open, in virtual time: its
// preparation, its track phase, the stems import and the family and bank stacks,
// its finish and how it ends on an error.

#include "banc.h"

#include "support/guards.h"

#include <QDir>

using namespace banc;
using namespace std::chrono_literals;

namespace {

// Tests how one build run, started through Banc::lancer, drives the recorded operations. Each test
// sets up a fresh Banc and makes the operation hooks (piste, kontakt, bloc, pile, rangee, import,
// pendant) succeed, fail, throw or open windows at chosen calls. It then runs lancer over groups
// of patches with options and checks the returned Fin. The checks read back the recorded calls as
// text, the log lines, the progress labels, the virtual clock in milliseconds and the open window
// titles, so both the order of steps and the pauses are pinned exactly. The helpers in the
// anonymous namespace build the expected project line, fetch the SINE error text, create the stems
// template under the temporary home and drop window titles by prefix. Case tables run under
// SCOPED_TRACE so that a failure names its case.
const QString kProjet = QStringLiteral("projet : Essai - Pistes — %1 patch(es), %2 famille(s)");

// Chained arg calls fill %1 first and then %2, so projet(4, 2) yields the project line ending in
// "4 patch(es), 2 famille(s)".
QString projet(int patches, int familles)
{
    return kProjet.arg(patches).arg(familles);
}

QString descriptionSINE()
{
    // Builds the identifiant case of the SINE error and returns its description. The expected
    // warning for a failed SINE write therefore follows whatever text that error gives.
    return PatchsSINE::Erreur(PatchsSINE::Erreur::Cas::identifiant).description();
}

// The stems template in the user's Stems folder.
QString modeleStems(const test::TempHome& home)
{
    // The path is resolved under the test's temporary home and created as a directory. An existing
    // directory there is all the run needs to find the template, and the returned path is the one
    // importTemplate must receive.
    const QString chemin = home.home(QStringLiteral("Music/TesmoraTemplate/Stems/Stems.logicx"));
    QDir().mkpath(chemin);
    return chemin;
}

// Keeps the order of textes and drops every entry starting with prefixe. It is used to hide the
// project's main window from the window lists.
QStringList sauf(const QStringList& textes, const QString& prefixe)
{
    QStringList out;
    for (const QString& t : textes)
        if (!t.startsWith(prefixe))
            out << t;
    return out;
}

} // namespace

// ---- Preparation --------------------------------------------------------------------

TEST(BuildRunPreparation, WithoutSineInstrumentsNothingIsLookedUpNorAwaited)
{
    Banc banc;
    // The count is preset to 3 to show that the run carries it into the report untouched when it
    // saves nothing.
    banc.b.patchesEnregistres = 3;
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})});
    ASSERT_TRUE(f.aRapport()) << f;
    EXPECT_EQ(banc.referencesCherchees, 0);
    EXPECT_TRUE(banc.sineDemandes.isEmpty());
    // The virtual clock still reads 0 ms, so no pause was taken.
    EXPECT_EQ(banc.desk.clock().monotonicMs(), 0);
    EXPECT_EQ(banc.lignes(), (QStringList{projet(1, 1), QStringLiteral("✓ A")}));
    EXPECT_EQ(f.rapport.patchesEnregistres, 3);
    // Logic runs and no project was given: the build works in the open one.
    EXPECT_TRUE(banc.desk.openRequests().isEmpty());
    EXPECT_EQ(banc.logic->projectNames(), QStringList{QStringLiteral("Essai")});
}

TEST(BuildRunPreparation, SineInstrumentsBecomeLogicPatchesAndAFailedOneStaysAsItWas)
{
    Banc banc;
    banc.b.patchesEnregistres = 3;
    // Names in sineEchecs make their SINE write fail, so Cassé takes the warning path.
    banc.sineEchecs = {QStringLiteral("Cassé")};
    const Patch flute = instrument(QStringLiteral("Flûte"), QStringLiteral("SINE"), QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin"));
    const Patch casse = instrument(QStringLiteral("Cassé"), QStringLiteral("SINE"));
    const Patch banque = instrument(QStringLiteral("Cor"), QStringLiteral("SINE"), QString(), QStringLiteral("Berlin"));
    const Patch rien = instrument(QStringLiteral("Tuba"), QStringLiteral("SINE"), QString(), QString());
    QList<Patch> faites;
    // Records every patch that reaches track creation; returning true makes each of those tracks
    // succeed.
    banc.ops.piste = [&](const Patch& p) {
        faites << p;
        return true;
    };
    const Fin f = banc.lancer({groupe(QStringLiteral("bois"), {flute, casse}), groupe(QStringLiteral("cuivres"), {banque, rien})});
    ASSERT_TRUE(f.aRapport()) << f;

    // One look for the reference, one write per instrument.
    EXPECT_EQ(banc.referencesCherchees, 1);
    // Every SINE instrument, the failing one included, is written once against the single
    // reference found, in group order.
    EXPECT_EQ(banc.sineDemandes, (QStringList{QStringLiteral("Flûte @ /ref/VK SINE.patch"), QStringLiteral("Cassé @ /ref/VK SINE.patch"),
                                              QStringLiteral("Cor @ /ref/VK SINE.patch"), QStringLiteral("Tuba @ /ref/VK SINE.patch")}));
    // The " › " argument: vendor and bank, the bank alone, neither.
    const QStringList lignes = banc.lignes();
    ASSERT_GE(lignes.size(), 5);
    // The preparation lines come before the project line. The bracket holds vendor › bank, the
    // bank alone, or nothing, following which fields the instrument has.
    EXPECT_EQ(lignes.mid(0, 5), (QStringList{QStringLiteral("✓ « Flûte » enregistré en patch (Orchestral Tools › Berlin)"),
                                             QStringLiteral("⚠︎ « Cassé » : patch non enregistré (%1)").arg(descriptionSINE()),
                                             QStringLiteral("✓ « Cor » enregistré en patch (Berlin)"),
                                             QStringLiteral("✓ « Tuba » enregistré en patch ()"), projet(4, 2)}));
    // The preset 3 plus the three successful writes (Flûte, Cor, Tuba) gives 6, both on the
    // builder and in the report.
    EXPECT_EQ(banc.b.patchesEnregistres, 6);
    EXPECT_EQ(f.rapport.patchesEnregistres, 6);
    // One pause of two seconds, whatever the number made.
    EXPECT_EQ(banc.desk.clock().monotonicMs(), 2000);

    // A made one is a Logic patch now; the failed one reaches the tracks unchanged
    // and is set aside there.
    ASSERT_EQ(faites.size(), 3);
    // The made Flûte reaches the tracks under a path in /Patches, with the kind "patch" and its
    // vendor and bank kept.
    EXPECT_EQ(faites.first(), Patch(QStringLiteral("/Patches/Flûte.patch"), QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin"),
                                    QStringLiteral("Flûte"), QStringLiteral("violon"), 2, QString(), QStringLiteral("patch"), QString(),
                                    false, QString()));
    // Cassé keeps its SINE kind, so the track phase logs it as waiting for direct loading instead
    // of creating it.
    EXPECT_TRUE(lignes.contains(QStringLiteral("… « Cassé » : pas encore de patch (SINE), chargement direct à venir")));
    // Three tracks made: Flûte, Cor and Tuba; Cassé is not counted as made or as failed.
    EXPECT_EQ(f.rapport.crees, 3);
    EXPECT_EQ(f.rapport.remarques.value(0),
              QStringLiteral("1 instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)"));

    // None made: no pause.
    Banc aucun;
    // A second run whose only instrument fails to write: with nothing made there is no pause and
    // the saved count stays 0.
    aucun.sineEchecs = {QStringLiteral("Cassé")};
    ASSERT_TRUE(aucun.lancer({groupe(QStringLiteral("bois"), {casse})}).aRapport());
    EXPECT_EQ(aucun.desk.clock().monotonicMs(), 0);
    EXPECT_EQ(aucun.b.patchesEnregistres, 0);
}

TEST(BuildRunPreparation, LogicNotRunningWithoutABlankProjectFailsBeforeAnythingIsWrittenOrOpened)
{
    // Banc starts without Logic running here, and a direct file path is set under the temporary
    // home.
    Banc banc({.logic = false});
    logicInstallee();
    const QString direct = banc.home.home(QStringLiteral("Music/Direct.logicx"));
    banc.b.fichierDirect = direct;
    const Fin f = banc.lancer({groupe(QStringLiteral("bois"), {instrument(QStringLiteral("Flûte"), QStringLiteral("SINE")),
                                                               patch(QStringLiteral("A"))})});
    // The run ends with this message; the checks below show it comes before any file write,
    // project opening, question, operation or progress label.
    EXPECT_EQ(f, message(QStringLiteral("Logic Pro n’est pas ouvert.")));
    // After the SINE step, before anything else.
    EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("✓ « Flûte » enregistré en patch (Acme › Alpha)")});
    EXPECT_FALSE(QFileInfo::exists(direct));
    EXPECT_TRUE(banc.desk.openRequests().isEmpty());
    EXPECT_TRUE(banc.reponses.questions().isEmpty());
    EXPECT_TRUE(banc.ops.appels().isEmpty());
    EXPECT_TRUE(banc.progres().isEmpty());
    // projetAOuvrir stays false, so no project is queued for opening.
    EXPECT_FALSE(banc.b.projetAOuvrir);
}

TEST(BuildRunPreparation, KontaktModelsAndFingerprintsArePreparedOutsideDirectFileMode)
{
    Banc banc;
    // The model preparation reports three models written; only K1 gets a fingerprint, K2 has none.
    banc.modeles->ecrits = 3;
    banc.empreintes.insert(QStringLiteral("K1"), {QStringLiteral("VK Kontakt ~ K1"), QStringLiteral("legato, gain")});
    // A stale entry under another path; the keys check after the run shows that the map is
    // replaced, not merged.
    banc.b.empreintes.insert(QStringLiteral("/ancien"), {QStringLiteral("Ancien"), QString()});
    const Patch k1 = instrument(QStringLiteral("K1"), QStringLiteral("Kontakt"));
    const Patch k2 = instrument(QStringLiteral("K2"), QStringLiteral("Kontakt"));
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {k1, patch(QStringLiteral("A")), k2})});
    ASSERT_TRUE(f.aRapport()) << f;
    // One model preparation call for the whole run, even with two Kontakt instruments.
    EXPECT_EQ(banc.modeles->appels, 1);
    // A fingerprint is asked for each Kontakt instrument, in group order; the plain patch A is
    // skipped.
    EXPECT_EQ(banc.empreintesDemandees, (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    QMap<QString, LogicBuilder::Empreinte> attendues;
    attendues.insert(k1.path, {QStringLiteral("VK Kontakt ~ K1"), QStringLiteral("legato, gain")});
    // Only K1 found a fingerprint, and it is stored under its patch path.
    EXPECT_EQ(banc.b.empreintes.keys(), attendues.keys());
    EXPECT_EQ(banc.b.empreintes.value(k1.path).nom, QStringLiteral("VK Kontakt ~ K1"));
    EXPECT_EQ(banc.b.empreintes.value(k1.path).resume, QStringLiteral("legato, gain"));
    // The two preparation lines come before the project line, which counts all three patches in
    // one family.
    EXPECT_EQ(banc.lignes().mid(0, 3),
              (QStringList{QStringLiteral("3 modèle(s) « VK Kontakt » par famille préparé(s) (icône et couleur)"),
                           QStringLiteral("empreinte trouvée pour 1 instrument(s)"), projet(3, 1)}));
    // The Kontakt preparation is followed by a one-second pause, 1000 ms on the virtual clock.
    EXPECT_EQ(banc.desk.clock().monotonicMs(), 1000);

    // Nothing written, no fingerprint: no line, still the pause.
    Banc rien;
    ASSERT_TRUE(rien.lancer({groupe(QStringLiteral("cordes"), {k1})}).aRapport());
    EXPECT_EQ(rien.modeles->appels, 1);
    // With nothing written and no fingerprint, the project line is the first log line.
    EXPECT_EQ(rien.lignes().value(0), projet(1, 1));
    EXPECT_TRUE(rien.b.empreintes.isEmpty());
    EXPECT_EQ(rien.desk.clock().monotonicMs(), 1000);

    // Without a Kontakt instrument there is nothing to prepare.
    Banc sans;
    ASSERT_TRUE(sans.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})}).aRapport());
    // No Kontakt instrument means no model call and no fingerprint request.
    EXPECT_EQ(sans.modeles->appels, 0);
    EXPECT_TRUE(sans.empreintesDemandees.isEmpty());
}

TEST(BuildRunPreparation, EscapeDuringAPauseCancelsAndWhileAStepActsTheNextWaitStops)
{
    // During the one-second pause of the Kontakt preparation: the wait ends at once.
    {
        Banc banc;
        // The stop is scheduled at 400 ms, inside the 1000 ms pause. The run ends as annule() with
        // the clock at 400, so the wait is cut short rather than run out. A stop pending before a
        // wait starts ends as stop() instead, as the next two blocks show.
        banc.desk.clock().schedule(400ms, [&] { banc.b.requestStop(); });
        const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {instrument(QStringLiteral("K1"), QStringLiteral("Kontakt"))})});
        EXPECT_EQ(f, annule());
        EXPECT_EQ(banc.desk.clock().monotonicMs(), 400);
        EXPECT_TRUE(banc.journal.textes().isEmpty()); // not connected
        EXPECT_TRUE(banc.ops.appels().isEmpty());
        // The stop flag remains set after the run ends.
        EXPECT_TRUE(banc.b.stopRequested.load());
    }
    // While a SINE patch is written: the pause after it throws the stop.
    {
        Banc banc;
        // The stop is requested while the write is in progress, so the write still completes and
        // is counted. The pause that follows throws at once, with the clock still at 0.
        banc.pendantSINE = [&](const Patch&) { banc.b.requestStop(); };
        const Fin f = banc.lancer({groupe(QStringLiteral("bois"), {instrument(QStringLiteral("Flûte"), QStringLiteral("SINE"))})});
        EXPECT_EQ(f, stop());
        EXPECT_EQ(banc.desk.clock().monotonicMs(), 0);
        EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("✓ « Flûte » enregistré en patch (Acme › Alpha)")});
        EXPECT_EQ(banc.b.patchesEnregistres, 1);
        EXPECT_TRUE(banc.ops.appels().isEmpty());
    }
    // A stop is never forgotten by the run: set before it, the first wait throws.
    {
        Banc banc;
        // Setting the flag directly before lancer is enough for the first wait, the Kontakt pause,
        // to end the run.
        banc.b.stopRequested = true;
        EXPECT_EQ(banc.lancer({groupe(QStringLiteral("cordes"), {instrument(QStringLiteral("K1"), QStringLiteral("Kontakt"))})}), stop());
    }
}

// ---- Tracks -----------------------------------------------------------------------------

TEST(BuildRunPistes, EveryInstrumentTakesItsNumberAndAllButKontaktOnesReleaseTheKontaktTrack)
{
    Banc banc;
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A")), instrument(QStringLiteral("S"), QStringLiteral("Spitfire")),
                                                                 patch(QStringLiteral("B"))}),
                               groupe(QStringLiteral("cuivres"), {instrument(QStringLiteral("K1"), QStringLiteral("Kontakt")),
                                                                  instrument(QStringLiteral("K2"), QStringLiteral("Kontakt")),
                                                                  patch(QStringLiteral("C"))})});
    ASSERT_TRUE(f.aRapport()) << f;
    // selectLastTrack(true) runs once at the start. libererPisteKontakt runs before each group,
    // before each non-Kontakt instrument (including the set-aside S) and once after the last
    // track. Consecutive Kontakt instruments such as K1 and K2 get none between them.
    EXPECT_EQ(banc.ops.textes(), (QStringList{
                                     QStringLiteral("selectLastTrack(true)"),
                                     QStringLiteral("libererPisteKontakt()"), // the first group
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(A, false, false)"),
                                     QStringLiteral("libererPisteKontakt()"), // set aside
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(B, false, false)"),
                                     QStringLiteral("libererPisteKontakt()"), // the second group
                                     QStringLiteral("creerKontakt(K1)"),
                                     QStringLiteral("creerKontakt(K2)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(C, false, false)"),
                                     QStringLiteral("libererPisteKontakt()"), // the end of the tracks
                                 }));
    // Numbering counts all six instruments. S, number 2, has no progress label but keeps its
    // number, so B is 3/6.
    EXPECT_EQ(banc.progres(), (QStringList{QStringLiteral("Piste 1/6 : A"), QStringLiteral("Piste 3/6 : B"),
                                           QStringLiteral("Piste 4/6 : K1 (chargement par Kontakt)"),
                                           QStringLiteral("Piste 5/6 : K2 (chargement par Kontakt)"), QStringLiteral("Piste 6/6 : C"),
                                           QStringLiteral("Terminé")}));
    EXPECT_EQ(banc.lignes(), (QStringList{projet(6, 2), QStringLiteral("✓ A"),
                                          QStringLiteral("… « S » : pas encore de patch (Spitfire), chargement direct à venir"),
                                          QStringLiteral("✓ B"), QStringLiteral("✓ K1 (Kontakt)"), QStringLiteral("✓ K2 (Kontakt)"),
                                          QStringLiteral("✓ C")}));
    // Five tracks made (A, B, K1, K2, C); S appears only in the remark about instruments without a
    // patch.
    EXPECT_EQ(f.rapport, (BuildReport{5, {}, 0, {QStringLiteral("1 instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)")}, 0}));
}

TEST(BuildRunPistes, FailuresDuplicatesAndThePluginWindowsLeftOrClosed)
{
    Banc banc;
    // Track creation fails for Cassé and Kontakt loading fails for K cassé; every other instrument
    // succeeds.
    banc.ops.piste = [](const Patch& p) { return p.name != QStringLiteral("Cassé"); };
    banc.ops.kontakt = [](const Patch& p) { return p.name != QStringLiteral("K cassé"); };
    // Each track opens its plug-in window; the windows seen when each track begins.
    QStringList vues;
    // Runs inside each recorded call. For each track creation it records the plug-in windows open
    // at that moment, minus the main window, then opens a window named after the track.
    banc.ops.pendant = [&](const test::OperationsEnregistrees::Appel& a) {
        if (a.op != QStringLiteral("createTrack") && a.op != QStringLiteral("creerKontakt"))
            return;
        vues << a.args.first() + QStringLiteral(": ") + sauf(banc.fenetres(), QStringLiteral("Essai - Pistes")).join(QStringLiteral(", "));
        banc.logic->addPluginWindow(a.args.first());
    };
    // The third argument lists the duplicate names; only A is among the patches, and Autre matches
    // none.
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A")), patch(QStringLiteral("Cassé")),
                                                                 instrument(QStringLiteral("K"), QStringLiteral("Kontakt")),
                                                                 instrument(QStringLiteral("K cassé"), QStringLiteral("Kontakt")),
                                                                 patch(QStringLiteral("D"))})},
                              {}, {QStringLiteral("A"), QStringLiteral("Autre")});
    ASSERT_TRUE(f.aRapport()) << f;
    // Three made: A, K and D; both failures land in echecs in track order.
    EXPECT_EQ(f.rapport.crees, 3);
    EXPECT_EQ(f.rapport.echecs, (QStringList{QStringLiteral("Cassé"), QStringLiteral("K cassé")}));
    // The name in doublons, and only it, is made with the warning.
    EXPECT_EQ(ops(banc.ops.appelsDe(QStringLiteral("createTrack"))),
              (QStringList{QStringLiteral("createTrack(A, true, false)"), QStringLiteral("createTrack(Cassé, false, false)"),
                           QStringLiteral("createTrack(D, false, false)")}));
    // A's window went after its success; Cassé's stayed (no "✓", no closing); the
    // Kontakt windows stayed; after D every plug-in window went.
    EXPECT_EQ(vues, (QStringList{QStringLiteral("A: "), QStringLiteral("Cassé: "), QStringLiteral("K: Cassé"),
                                 QStringLiteral("K cassé: K, Cassé"), QStringLiteral("D: K cassé, K, Cassé")}));
    // After the run, only the project's main window is left open.
    EXPECT_EQ(banc.fenetres(), QStringList{QStringLiteral("Essai - Pistes")});
    // Failed tracks get no log line; the Kontakt success is marked "(Kontakt)".
    EXPECT_EQ(banc.lignes(), (QStringList{projet(5, 1), QStringLiteral("✓ A"), QStringLiteral("✓ K (Kontakt)"), QStringLiteral("✓ D")}));
}

TEST(BuildRunPistes, AnExistingFamilyStackIsClickedAndTheLookupHappensOnlyWithStacks)
{
    struct Case {
        const char* what;
        bool stacks;
        bool presente;
        QStringList debut;   // the calls before the first track
        QStringList lignes;
    };
    // With an existing stack, Cordes is clicked after basculerPile and logs a line before and
    // after its track. With no stack yet, only basculerPile runs. With stacks off, neither step
    // runs.
    const Case cases[] = {
        {"existing stack", true, true,
         {"selectLastTrack(true)", "libererPisteKontakt()", "basculerPile(Cordes, false)", "clickHeader(Cordes, 0)"},
         {"pile « Cordes » déjà présente : nouvelles pistes créées juste après", "✓ A",
          "pile « Cordes » déjà présente : nouvelles pistes ajoutées dedans"}},
        {"no stack yet", true, false, {"selectLastTrack(true)", "libererPisteKontakt()", "basculerPile(Cordes, false)"}, {"✓ A"}},
        {"stacks off", false, true, {"selectLastTrack(true)", "libererPisteKontakt()"}, {"✓ A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        // pilesPresentes makes the named family report an existing stack.
        if (c.presente)
            banc.ops.pilesPresentes = {QStringLiteral("Cordes")};
        const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})}, {.stacks = c.stacks});
        ASSERT_TRUE(f.aRapport()) << f;
        const QStringList textes = banc.ops.textes();
        // The calls before the first track are compared exactly; the group's libererPisteKontakt
        // and A's creation must follow right after them.
        EXPECT_EQ(textes.mid(0, c.debut.size()), c.debut);
        EXPECT_EQ(textes.value(c.debut.size()), QStringLiteral("libererPisteKontakt()"));
        EXPECT_EQ(textes.value(c.debut.size() + 1), QStringLiteral("createTrack(A, false, false)"));
        // Log lines after the project line; the existing-stack case adds one line before A and one
        // after it.
        EXPECT_EQ(banc.lignes().mid(1), c.lignes);
        // A family stack is made only when there was none.
        EXPECT_EQ(banc.ops.appelsDe(QStringLiteral("createStack")).size(), c.stacks && !c.presente ? 1 : 0);
        EXPECT_EQ(f.rapport.piles, c.stacks && !c.presente ? 1 : 0);
    }
}

// ---- Stems template and family stacks ---------------------------------------------------

TEST(BuildRunStems, TheKeepFilterRefusesWhatTheProjectShowsAndEffectsUnlessWanted)
{
    // Switches the interface language to English for this test. The progress label and the "STEM
    // Strings" stem label depend on it.
    const test::Language anglais("en");
    struct Cas {
        const char* nom;
        bool garde;
    };
    // A visible name refuses the matching stem or track ("Stem Cordes" refuses "STEM Cordes",
    // "Violons" refuses "Violons 1"). Effect tracks such as Reverb 2, STEM FX and Delay pass only
    // when effets is set. With an empty snapshot, a stem and PREMASTER pass.
    const struct {
        const char* what;
        QStringList visibles;
        bool effets;
        QList<Cas> cas;
    } cases[] = {
        {"the stem under its French name", {"Stem Cordes", "Violons"}, false,
         {{"STEM Cordes", false}, {"STEM Cuivres", true}, {"Reverb 2", false}, {"STEM FX", false}, {"Violons 1", false}, {"Altos", true}}},
        {"the stem under its label in the interface language", {"STEM Strings"}, true,
         {{"STEM Cordes", false}, {"STEM Cuivres", true}, {"Reverb 2", true}, {"STEM FX", true}}},
        {"an empty snapshot", {}, false, {{"STEM Cordes", true}, {"Reverb 2", false}, {"Delay", false}, {"PREMASTER", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        const QString modele = modeleStems(banc.home);
        banc.ops.visibles = c.visibles;
        // A leftover header parent; the visibleHeaders call shows that it was cleared before the
        // snapshot was read.
        banc.b.headerParent = AxElement(std::make_shared<int>(1), 0x5151); // left by an earlier read
        // No groups at all: the run only imports the stems template, with or without effects.
        ASSERT_TRUE(banc.lancer({}, {.importStems = true, .effets = c.effets}).aRapport());
        ASSERT_EQ(banc.ops.appelsDe(QStringLiteral("importTemplate")).size(), 1);
        EXPECT_EQ(banc.ops.appelsDe(QStringLiteral("importTemplate")).first().args, QStringList{modele});
        // The snapshot was read afresh.
        EXPECT_FALSE(banc.ops.appelsDe(QStringLiteral("visibleHeaders")).first().headerParent);
        EXPECT_EQ(banc.progres().first(), QStringLiteral("Importing the stems template"));
        // The filter the run handed to importTemplate is read back and tried on each name of the
        // case.
        const Builder::FiltreImport garder = banc.ops.filtre();
        ASSERT_TRUE(garder);
        for (const Cas& x : c.cas)
            EXPECT_EQ(garder(QString::fromUtf8(x.nom)), x.garde) << x.nom;
    }
}

TEST(BuildRunStems, TheRemarksComeInOrderAndTheImportDecidesTheRenaming)
{
    struct Case {
        const char* what;
        bool modele;
        bool importe;
        QStringList appels;     // the calls between the tracks and the first family stack
        QString remarque;
        QStringList lignes;
    };
    // Without a template, nothing runs between the tracks and the first family stack, and a
    // warning shows the path under ~. A successful import is followed by traduireStems; a failed
    // one stops after importTemplate.
    const Case cases[] = {
        {"no template", false, true, {}, "modèle de stems introuvable",
         {"⚠︎ modèle de stems introuvable (~/Music/TesmoraTemplate/Stems/Stems.logicx)"}},
        {"imported", true, true, {"visibleHeaders()", "importTemplate(*)", "traduireStems()"}, "modèle de stems importé", {}},
        {"not imported", true, false, {"visibleHeaders()", "importTemplate(*)"}, "modèle de stems non importé (voir le journal)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        if (c.modele)
            modeleStems(banc.home);
        // The import result comes from the case, so the same run shows both the renaming and its
        // absence.
        banc.ops.import = [&](const QString&) { return c.importe; };
        // No block is found for any list containing B, so the Cuivres stack fails and turns into
        // the last remark.
        banc.ops.bloc = [](const QStringList& noms) -> std::optional<QList<Builder::Header>> {
            if (noms.contains(QStringLiteral("B")))
                return std::nullopt;
            return test::OperationsEnregistrees::entetes(noms);
        };
        const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A")), instrument(QStringLiteral("S"), QStringLiteral("Spitfire"))}),
                                   groupe(QStringLiteral("cuivres"), {patch(QStringLiteral("B"))})},
                                  {.stacks = true, .stems = true, .importStems = true});
        ASSERT_TRUE(f.aRapport()) << f;
        // The remarks keep this order: the set-aside instrument, then the stems template, then the
        // stack to make by hand.
        EXPECT_EQ(f.rapport.remarques, (QStringList{QStringLiteral("1 instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)"),
                                                   c.remarque, QStringLiteral("Track Stack « Cuivres » à faire à la main")}));
        QStringList textes = banc.ops.textes();
        // The slice runs from just after the last libererPisteKontakt, the end of the tracks, up
        // to the Cordes block search. The template path is masked before comparing.
        const qsizetype debut = textes.lastIndexOf(QStringLiteral("libererPisteKontakt()")) + 1;
        const qsizetype familles = textes.indexOf(QStringLiteral("findBlockScrolling(A)"));
        QStringList entre = textes.mid(debut, familles - debut);
        entre.replaceInStrings(QRegularExpression(QStringLiteral("^importTemplate\\(.*\\)$")), QStringLiteral("importTemplate(*)"));
        EXPECT_EQ(entre, c.appels);
        for (const QString& l : c.lignes)
            EXPECT_TRUE(banc.lignes().contains(l)) << l.toStdString();
        // Only Cordes is stacked; Cuivres fails on its block.
        EXPECT_EQ(f.rapport.piles, 1);
    }

    // No import asked: no import and no remark, effects or not.
    Banc sans;
    modeleStems(sans.home);
    // effets is set without importStems, to show that effects alone trigger neither the import nor
    // the header snapshot.
    const Fin f = sans.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})}, {.effets = true});
    ASSERT_TRUE(f.aRapport()) << f;
    EXPECT_TRUE(f.rapport.remarques.isEmpty());
    EXPECT_TRUE(sans.ops.appelsDe(QStringLiteral("importTemplate")).isEmpty());
    EXPECT_TRUE(sans.ops.appelsDe(QStringLiteral("visibleHeaders")).isEmpty());
}

TEST(BuildRunStems, FamilyStacksCountWhatWasMadeAndTheHeaderCacheFollowsEachFamily)
{
    for (const bool parBanque : {false, true}) {
        SCOPED_TRACE(parBanque);
        Banc banc;
        // Cassé's track fails, B's block is never found and the Bois stack is refused. Cordes and
        // Percussions are the two stacks made.
        banc.ops.piste = [](const Patch& p) { return p.name != QStringLiteral("Cassé"); };
        banc.ops.bloc = [](const QStringList& noms) -> std::optional<QList<Builder::Header>> {
            if (noms.contains(QStringLiteral("B")))
                return std::nullopt;
            return test::OperationsEnregistrees::entetes(noms);
        };
        banc.ops.pile = [](const QString& label) { return label != QStringLiteral("Bois"); };
        const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))}),
                                   groupe(QStringLiteral("guitares"), {patch(QStringLiteral("Cassé"))}),
                                   groupe(QStringLiteral("cuivres"), {patch(QStringLiteral("B"))}),
                                   groupe(QStringLiteral("bois"), {patch(QStringLiteral("C"))}),
                                   groupe(QStringLiteral("percussions"), {patch(QStringLiteral("D"))})},
                                  {.stacks = true, .parBanque = parBanque, .stems = true});
        ASSERT_TRUE(f.aRapport()) << f;
        // Four groups with tracks, one block missing, one stack refused: two stacks,
        // plus the bank stacks of the two families made.
        EXPECT_EQ(f.rapport.piles, parBanque ? 4 : 2);
        EXPECT_EQ(f.rapport.echecs, QStringList{QStringLiteral("Cassé")});
        EXPECT_EQ(f.rapport.remarques, (QStringList{QStringLiteral("Track Stack « Cuivres » à faire à la main"),
                                                   QStringLiteral("Track Stack « Bois » à faire à la main")}));
        // A missing family block is logged with ✗ and still becomes a remark.
        EXPECT_TRUE(banc.lignes().contains(QStringLiteral("✗ pile « Cuivres » : pistes introuvables")));
        // The group whose track failed is skipped without a word.
        EXPECT_FALSE(banc.progres().contains(QStringLiteral("Track Stack « Guitares / Basses »")));
        // The bus numbers come from the group definitions, so the expected calls follow whatever
        // bus each family has.
        const QString busCordes = QString::number(groupe(QStringLiteral("cordes"), {}).stem.bus);
        const QString busBois = QString::number(groupe(QStringLiteral("bois"), {}).stem.bus);
        const QString busPercussions = QString::number(groupe(QStringLiteral("percussions"), {}).stem.bus);
        QStringList piles;
        // Patches made by patch() carry the bank Alpha. Bank stacks show "-" where family stacks
        // show their bus, and they follow their family right away.
        piles << QStringLiteral("createStack(A, Cordes, %1, false)").arg(busCordes);
        if (parBanque)
            piles << QStringLiteral("createStack(A, Alpha, -, false)");
        piles << QStringLiteral("createStack(C, Bois, %1, false)").arg(busBois)
              << QStringLiteral("createStack(D, Percussions, %1, false)").arg(busPercussions);
        if (parBanque)
            piles << QStringLiteral("createStack(D, Alpha, -, false)");
        EXPECT_EQ(ops(banc.ops.appelsDe(QStringLiteral("createStack"))), piles);

        // Every block search comes with the cache cleared and sansCache set, which
        // each family sets on its way in and clears on its way out.
        for (const auto& a : banc.ops.appelsDe(QStringLiteral("findBlockScrolling"))) {
            EXPECT_FALSE(a.headerParent) << a.texte().toStdString();
            EXPECT_TRUE(a.sansCache) << a.texte().toStdString();
        }
        for (const auto& a : banc.ops.appelsDe(QStringLiteral("createStack")))
            EXPECT_TRUE(a.sansCache) << a.texte().toStdString();
        const QStringList progres = banc.progres();
        // sansCacheAuProgres holds the sansCache flag at each progress label, index for index with
        // progres.
        const QList<bool> caches = banc.sansCacheAuProgres();
        for (qsizetype i = 0; i < progres.size(); ++i) {
            // A family's bank stacks come while its own sansCache holds.
            const bool banque = progres.at(i).contains(QStringLiteral(" dans "));
            EXPECT_EQ(caches.value(i), banque) << progres.at(i).toStdString();
        }
        // The stems folder is grouped last, after the flag is cleared, as the final call before
        // Terminé.
        EXPECT_FALSE(banc.ops.appelsDe(QStringLiteral("groupStems")).first().sansCache);
        EXPECT_EQ(banc.ops.textes().last(), QStringLiteral("groupStems()"));
        EXPECT_EQ(progres.mid(progres.size() - 2), (QStringList{QStringLiteral("Pile « STEMS »"), QStringLiteral("Terminé")}));
        EXPECT_FALSE(banc.b.sansCache);
    }
}

TEST(BuildRunStems, WithoutStacksNeitherAStackNorTheStemsFolder)
{
    Banc banc;
    // With stacks off, parBanque and stems have no effect: no stack and no groupStems.
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})}, {.parBanque = true, .stems = true});
    ASSERT_TRUE(f.aRapport()) << f;
    EXPECT_EQ(banc.ops.textes(), (QStringList{QStringLiteral("selectLastTrack(true)"), QStringLiteral("libererPisteKontakt()"),
                                              QStringLiteral("libererPisteKontakt()"), QStringLiteral("createTrack(A, false, false)"),
                                              QStringLiteral("libererPisteKontakt()")}));
    EXPECT_EQ(banc.progres(), (QStringList{QStringLiteral("Piste 1/1 : A"), QStringLiteral("Terminé")}));
    EXPECT_EQ(f.rapport.piles, 0);
}

// ---- Bank stacks and the stems folder -----------------------------------------------------

TEST(BuildRunBanques, BanksInANewFamilyStackInTheOrderOfTheirFirstPatch)
{
    Banc banc;
    // X's track fails, so it is left out of every block search.
    banc.ops.piste = [](const Patch& p) { return p.name != QStringLiteral("X"); };
    // Alpha's tracks are not adjacent in Logic; the stack of the unnamed bank is refused.
    banc.ops.bloc = [](const QStringList& noms) -> std::optional<QList<Builder::Header>> {
        if (noms == QStringList{QStringLiteral("A1"), QStringLiteral("A2")})
            return std::nullopt;
        return test::OperationsEnregistrees::entetes(noms);
    };
    // Only a stack with an empty label is refused, so the unnamed bank of C1 is the refused one.
    banc.ops.pile = [](const QString& label) { return !label.isEmpty(); };
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"),
                                      {patch(QStringLiteral("A1")), patch(QStringLiteral("B1"), QStringLiteral("Beta")), patch(QStringLiteral("A2")),
                                       patch(QStringLiteral("X")), patch(QStringLiteral("C1"), QString()),
                                       patch(QStringLiteral("B2"), QStringLiteral("Beta"))})},
                              {.stacks = true, .parBanque = true});
    ASSERT_TRUE(f.aRapport()) << f;
    QStringList textes = banc.ops.textes();
    // Starts at the family block search. It lists every made track in track order, without X,
    // before the bank searches begin.
    textes = textes.mid(textes.indexOf(QStringLiteral("findBlockScrolling(A1, B1, A2, C1, B2)")));
    // Banks come in the order of their first patch: Alpha (A1), Beta (B1), then the unnamed bank
    // (C1). Alpha's block is not found, so it gets no ensureVisible and no createStack. The
    // unnamed stack is attempted with an empty label and refused.
    EXPECT_EQ(textes, (QStringList{
                          QStringLiteral("findBlockScrolling(A1, B1, A2, C1, B2)"),
                          QStringLiteral("ensureVisible(A1|B1|A2|C1|B2, A1|B1|A2|C1|B2)"),
                          QStringLiteral("createStack(A1|B1|A2|C1|B2, Cordes, -, false)"),
                          QStringLiteral("findBlockScrolling(A1, A2)"),
                          QStringLiteral("findBlockScrolling(B1, B2)"),
                          QStringLiteral("ensureVisible(B1|B2, B1|B2)"),
                          QStringLiteral("createStack(B1|B2, Beta, -, false)"),
                          QStringLiteral("findBlockScrolling(C1)"),
                          QStringLiteral("ensureVisible(C1, C1)"),
                          QStringLiteral("createStack(C1, , -, false)"),
                      }));
    // The last calls, those of the family and its banks, all run under sansCache; each block
    // search also starts with no cached header parent.
    for (const auto& a : banc.ops.appels().mid(banc.ops.appels().size() - textes.size())) {
        EXPECT_TRUE(a.sansCache) << a.texte().toStdString();
        if (a.op == QStringLiteral("findBlockScrolling")) {
            EXPECT_FALSE(a.headerParent) << a.texte().toStdString();
        }
    }
    // The bank text as it stands, the family in the interface language.
    const QStringList progres = banc.progres();
    // Alpha still gets its progress label even though its block is missing.
    EXPECT_EQ(progres.mid(progres.indexOf(QStringLiteral("Track Stack « Cordes »"))),
              (QStringList{QStringLiteral("Track Stack « Cordes »"), QStringLiteral("Track Stack « Alpha » dans « Cordes »"),
                           QStringLiteral("Track Stack « Beta » dans « Cordes »"), QStringLiteral("Track Stack «  » dans « Cordes »"),
                           QStringLiteral("Terminé")}));
    // A missing bank block is logged with ⚠︎ and, unlike a missing family block, leaves no remark.
    EXPECT_EQ(banc.lignes().last(), QStringLiteral("⚠︎ pile « Alpha » : pistes introuvables"));
    // The family and Beta; neither the missing nor the refused one, and no remark.
    EXPECT_EQ(f.rapport.piles, 2);
    EXPECT_TRUE(f.rapport.remarques.isEmpty());
    EXPECT_EQ(f.rapport.echecs, QStringList{QStringLiteral("X")});
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(BuildRunBanques, BanksForAnExistingFamilyStackAreDraggedIntoIt)
{
    Banc banc;
    // Cordes already exists, so no family stack is made; each bank stack is made and then moved
    // into it with rangerDansFamille.
    banc.ops.pilesPresentes = {QStringLiteral("Cordes")};
    // Moving Beta into its family fails, and the Gamma stack is refused.
    banc.ops.rangee = [](const QString& pile) { return pile != QStringLiteral("Beta"); };
    banc.ops.pile = [](const QString& label) { return label != QStringLiteral("Gamma"); };
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A1")), patch(QStringLiteral("B1"), QStringLiteral("Beta")),
                                                                 patch(QStringLiteral("G1"), QStringLiteral("Gamma"))})},
                              {.stacks = true, .parBanque = true});
    ASSERT_TRUE(f.aRapport()) << f;
    QStringList textes = banc.ops.textes();
    textes = textes.mid(textes.lastIndexOf(QStringLiteral("libererPisteKontakt()")) + 1);
    // Gamma, refused, is never moved; Alpha and Beta are each moved right after their creation.
    EXPECT_EQ(textes, (QStringList{
                          QStringLiteral("findBlockScrolling(A1)"),
                          QStringLiteral("ensureVisible(A1, A1)"),
                          QStringLiteral("createStack(A1, Alpha, -, false)"),
                          QStringLiteral("rangerDansFamille(Alpha, Cordes)"),
                          QStringLiteral("findBlockScrolling(B1)"),
                          QStringLiteral("ensureVisible(B1, B1)"),
                          QStringLiteral("createStack(B1, Beta, -, false)"),
                          QStringLiteral("rangerDansFamille(Beta, Cordes)"),
                          QStringLiteral("findBlockScrolling(G1)"),
                          QStringLiteral("ensureVisible(G1, G1)"),
                          QStringLiteral("createStack(G1, Gamma, -, false)"),
                      }));
    for (const auto& a : banc.ops.appels().mid(banc.ops.appels().size() - textes.size()))
        EXPECT_TRUE(a.sansCache) << a.texte().toStdString();
    EXPECT_TRUE(banc.lignes().contains(QStringLiteral("pile « Cordes » déjà présente : nouvelles pistes ajoutées dedans")));
    // A stack that did not land is still counted, and the user is told to drag it.
    EXPECT_EQ(f.rapport.piles, 2);
    // A refused bank stack leaves no remark; a bank stack that did not land in its family asks the
    // user to drag it.
    EXPECT_EQ(f.rapport.remarques, QStringList{QStringLiteral("Glissez la pile « Beta » dans « Cordes » à la main")});
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(BuildRunBanques, WithoutAnyGroupTheStemsFolderIsTheOnlyStep)
{
    Banc banc;
    const Fin f = banc.lancer({}, {.stacks = true, .parBanque = true, .stems = true});
    ASSERT_TRUE(f.aRapport()) << f;
    // With no groups, only the opening calls and groupStems run.
    EXPECT_EQ(banc.ops.textes(), (QStringList{QStringLiteral("selectLastTrack(true)"), QStringLiteral("libererPisteKontakt()"),
                                              QStringLiteral("groupStems()")}));
    EXPECT_EQ(banc.progres(), (QStringList{QStringLiteral("Pile « STEMS »"), QStringLiteral("Terminé")}));
    EXPECT_EQ(banc.lignes(), QStringList{projet(0, 0)});
    // Nothing is made, so the report equals a default BuildReport.
    EXPECT_EQ(f.rapport, BuildReport{});
}

// ---- Finish and error exits --------------------------------------------------------------

TEST(BuildRunFin, OnlyTheRegionWindowsTheBuildOpenedAreClosed)
{
    Banc banc;
    // A region window open before the run; it must survive the finish.
    banc.logic->showRegionWindow(QStringLiteral("Cors"));
    banc.ops.kontakt = [&](const Patch&) {
        ++banc.b.patchesEnregistres;   // saved as a patch on its way
        return true;
    };
    // While the stems are gathered, Logic opens windows of its own.
    banc.ops.pendant = [&](const test::OperationsEnregistrees::Appel& a) {
        if (a.op != QStringLiteral("groupStems"))
            return;
        banc.logic->showRegionWindow(QStringLiteral("Violons"));
        banc.logic->addPluginWindow(QStringLiteral("Inst 1"));
        // An untitled window and a window titled like a region window, both added directly rather
        // than through showRegionWindow.
        banc.desk.addWindow(banc.logic->app(), sim::El(QStringLiteral("AXWindow")).frame({10, 10, 800, 600}));
        banc.desk.addWindow(banc.logic->app(), sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Harpe - Région")).frame({20, 20, 800, 600}));
    };
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {instrument(QStringLiteral("Flûte"), QStringLiteral("SINE")),
                                                                 instrument(QStringLiteral("K"), QStringLiteral("Kontakt"))})},
                              {.stacks = true, .stems = true});
    ASSERT_TRUE(f.aRapport()) << f;
    // Only the Violons region window, opened through showRegionWindow during the run, is gone. The
    // untitled window, the Harpe window, the Inst 1 plug-in window opened at groupStems and the
    // earlier Cors window all stay.
    EXPECT_EQ(banc.fenetres(), (QStringList{QStringLiteral("Essai - Harpe - Région"), QString(), QStringLiteral("Inst 1"),
                                            QStringLiteral("Essai - Cors - Région"), QStringLiteral("Essai - Pistes")}));
    EXPECT_EQ(banc.lignes().last(), QStringLiteral("fenêtre « Essai - Violons - Région » refermée"));
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("refermée")).size(), 1);
    EXPECT_EQ(banc.progres().last(), QStringLiteral("Terminé"));
    // Outside direct-file mode the project is neither saved nor closed.
    EXPECT_EQ(banc.logic->saves(), 0);
    EXPECT_FALSE(banc.progres().contains(QStringLiteral("Enregistrement du projet…")));
    EXPECT_EQ(banc.logic->projectNames(), QStringList{QStringLiteral("Essai")});
    // The SINE patch of the preparation and the Kontakt patch of the tracks.
    EXPECT_EQ(f.rapport.patchesEnregistres, 2);
    EXPECT_EQ(f.rapport.crees, 2);
    EXPECT_EQ(f.rapport.piles, 1);
}

TEST(BuildRunFin, AFailingStepEndsTheRunWithItsErrorAndNothingAfterIt)
{
    // A menu error message, used to check that BuildError::msg reaches the Fin with its text
    // unchanged.
    const QString menu = QStringLiteral("Menu Piste › Nouvelle piste d’instrument logiciel introuvable.");
    struct Case {
        const char* op;
        std::function<void(LogicBuilder&)> echec;
        Fin attendu;
    };
    // One case for each operation of the run. BuildError::stop ends as stop(), BuildError::msg as
    // a message, TaskCancelled as annule(), and a ProjetDirect error as Autre with its
    // description.
    const Case cases[] = {
        {"selectLastTrack", [](LogicBuilder&) { throw BuildError::stop(); }, stop()},
        {"createTrack", [&](LogicBuilder&) { throw BuildError::msg(menu); }, message(menu)},
        {"creerKontakt", [](LogicBuilder&) { throw TaskCancelled(); }, annule()},
        {"importTemplate", [](LogicBuilder&) { throw BuildError::stop(); }, stop()},
        {"createStack", [](LogicBuilder& b) { b.requestStop(); throw BuildError::stop(); }, stop()},
        {"rangerDansFamille", [](LogicBuilder&) { throw ProjetDirect::Erreur::squelette(); },
         Fin{Fin::Genre::Autre, {}, ProjetDirect::Erreur::squelette().description()}},
        {"groupStems", [](LogicBuilder&) { throw TaskCancelled(); }, annule()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Banc banc;
        modeleStems(banc.home);
        // Cuivres is an existing stack, so its bank stack reaches rangerDansFamille. Together with
        // the template made above, every operation listed is reached.
        banc.ops.pilesPresentes = {QStringLiteral("Cuivres")};
        // The throw happens inside the recorded call, so the failing operation is the last call on
        // record.
        banc.ops.pendant = [&](const test::OperationsEnregistrees::Appel& a) {
            if (a.op == QString::fromUtf8(c.op))
                c.echec(banc.b);
        };
        // A region window from before the run, and another opened during each track, so that any
        // closing at the finish would show up as a "refermée" line.
        banc.logic->showRegionWindow(QStringLiteral("Avant"));
        banc.ops.piste = [&](const Patch&) {
            banc.logic->showRegionWindow(QStringLiteral("Pendant"));
            return true;
        };
        const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A")), instrument(QStringLiteral("K"), QStringLiteral("Kontakt"))}),
                                   groupe(QStringLiteral("cuivres"), {patch(QStringLiteral("B"))})},
                                  {.stacks = true, .parBanque = true, .stems = true, .importStems = true});
        EXPECT_EQ(f, c.attendu);
        const QStringList textes = banc.ops.textes();
        ASSERT_FALSE(textes.isEmpty());
        // The failing operation is recorded last and only once, so its first call ends the run and
        // nothing runs after it.
        EXPECT_TRUE(textes.last().startsWith(QString::fromUtf8(c.op) + QLatin1Char('('))) << textes.last().toStdString();
        EXPECT_EQ(textes.filter(QRegularExpression(QStringLiteral("^%1\\(").arg(QString::fromUtf8(c.op)))).size(), 1);
        // Nothing closed, nothing finished.
        EXPECT_FALSE(banc.progres().contains(QStringLiteral("Terminé")));
        EXPECT_TRUE(banc.lignes().filter(QStringLiteral("refermée")).isEmpty());
    }
}
