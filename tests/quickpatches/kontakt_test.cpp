// Kontakt instruments: which still need a patch, the sort into open and
// older-format ones, and the direct creation of the open ones' patches.

#include "faux.h"

#include "library/editeurs.h"
#include "library/patchesmodifies.h"
#include "platform/plist.h"

#include <QSignalSpy>

using faux::noms;
using faux::u8;

// kontaktAFaire drops an instrument when its disk key is in the given set or a bundle exists at
// its Kontakt destination. Violins Long has only the key, Violas only the file, Cellos both, and
// Basses neither, so only Basses is kept.
TEST(Kontakt, KontaktAFaireDropsKnownKeysAndExistingFiles)
{
    tt::test::TempHome home;
    const InstrumentDisque cle = faux::instrument(u8("Violins Long"));
    const InstrumentDisque fichier = faux::instrument(u8("Violas"));
    const InstrumentDisque les2 = faux::instrument(u8("Cellos"));
    const InstrumentDisque rien = faux::instrument(u8("Basses"));
    const InstrumentDisque autreEditeur = faux::instrument(u8("Harp"), u8("Kontakt"), u8("Plucked"), u8("Zed"));
    faux::bundle(faux::destinationKontakt(fichier));
    faux::bundle(faux::destinationKontakt(les2));
    // The bundle's path differs from Harp's destination by one trailing character, so Harp is
    // still to do. The "order kept" case expects it after Basses.
    faux::bundle(faux::destinationKontakt(autreEditeur) + QStringLiteral("x")); // a neighbour, not its destination
    // The set holds the key of "VIOLINS long", and the first case expects it to drop "Violins
    // Long". Keys therefore match across case differences.
    const QSet<QString> cles{Disques::cle(u8("VIOLINS long")), Disques::cle(u8("Cellos"))};

    struct Cas {
        const char* nom;
        QList<InstrumentDisque> liste;
        QStringList attendu;
    };
    // Each case gives the input list and the names expected back. The expected names stay in input
    // order.
    const Cas cas[] = {
        {"key in the set, no file", {cle}, {}},
        {"file, no key", {fichier}, {}},
        {"both", {les2}, {}},
        {"neither", {rien}, {u8("Basses")}},
        {"order kept", {rien, cle, autreEditeur, fichier}, {u8("Basses"), u8("Harp")}},
        {"empty", {}, {}},
    };
    // Streaming c.nom makes a failure name its case.
    for (const Cas& c : cas)
        EXPECT_EQ(noms(EtatSynthes::kontaktAFaire(c.liste, cles)), c.attendu) << c.nom;
    // Without keys, only the files decide.
    EXPECT_EQ(noms(EtatSynthes::kontaktAFaire({cle, fichier, rien}, {})), (QStringList{u8("Violins Long"), u8("Basses")}));
}

// The sort service returns two path sets, open and older-format. These tests check which Kontakt
// instruments each published list keeps, which still need a patch, and which paths the disk index
// records as directly creatable.
TEST(Kontakt, TheSortPublishesOpenAndOlderFormatInstrumentsApart)
{
    const InstrumentDisque ouvert = faux::instrument(u8("Violins"));
    const InstrumentDisque fait = faux::instrument(u8("Violas"));
    const InstrumentDisque ancien = faux::instrument(u8("Horns"), u8("Kontakt"), u8("Brass"));
    const InstrumentDisque ancienFait = faux::instrument(u8("Tuba"), u8("Kontakt"), u8("Brass"));
    const InstrumentDisque protege = faux::instrument(u8("Choir"), u8("Kontakt"), u8("Voices"));
    // Flute and Oboe are made by other players. The sort's sets still name their paths, yet the
    // expected kontakt() and kontaktAnciens() lists leave them out.
    const InstrumentDisque sine = faux::instrument(u8("Flute"), u8("SINE"));
    const InstrumentDisque spitfire = faux::instrument(u8("Oboe"), u8("Spitfire"));
    const QList<InstrumentDisque> index{ouvert, sine, fait, ancien, protege, ancienFait, spitfire};
    // The first set is read as tri.ouverts and the second as tri.anciens further down. Choir is in
    // neither, so it appears in no list.
    const KontaktRapide::Tri tri{{ouvert.chemin, fait.chemin, sine.chemin}, {ancien.chemin, ancienFait.chemin, spitfire.chemin}};

    // Both passes share the index and the sort's answer. Only whether a Kontakt 8 application is
    // found changes, and that changes only the directly creatable set.
    for (const bool kontakt8 : {false, true}) {
        SCOPED_TRACE(kontakt8 ? "with Kontakt 8" : "without Kontakt 8");
        faux::Environnement env(index, false);
        faux::Services& s = env.services;
        s.tri = tri;
        if (kontakt8) {
            const QString app = env.home.roots().applications + QStringLiteral("/Kontakt 8.app");
            QDir().mkpath(app + QStringLiteral("/Contents"));
            // Writing a binary Info.plist with a short version of 8.2.0 inside a fake bundle is
            // what makes etat.kontakt8() true in this pass.
            ASSERT_TRUE(tt::Plist::writeFile(app + QStringLiteral("/Contents/Info.plist"),
                                             QVariantMap{{QStringLiteral("CFBundleShortVersionString"), u8("8.2.0")}},
                                             tt::Plist::Format::Binary)
                            .ok());
            s.kontakt = app;
        }
        // The services are filled in first, so the state sees the fake sort and the Kontakt path
        // when it is built.
        env.creer();
        EtatSynthes& etat = *env.etat;
        ASSERT_EQ(etat.kontakt8(), kontakt8);
        // Violas's patch exists in Logic's library; Tuba's file is at its destination.
        faux::bundle(Bibliotheque::racineLogic() + QStringLiteral("/Elsewhere/Violas.patch"));
        faux::bundle(faux::destinationKontakt(ancienFait));
        QList<std::optional<EtatSynthes::Avancement>> vues;
        // Every kontaktTriChanged emission is recorded, so the exact sequence of progress values
        // can be compared after the run.
        QObject::connect(&etat, &EtatSynthes::kontaktTriChanged, &etat, [&] { vues << etat.kontaktTri(); });

        etat.trierKontakt();
        // The progress is already (0, 0) on return, before the reader has done anything.
        EXPECT_EQ(etat.kontaktTri(), EtatSynthes::Avancement(0, 0));
        env.attendre();

        EXPECT_EQ(noms(etat.kontakt()), (QStringList{u8("Violins"), u8("Violas")}));
        EXPECT_EQ(noms(etat.kontaktRestants()), QStringList{u8("Violins")});
        EXPECT_EQ(noms(etat.kontaktAnciens()), (QStringList{u8("Horns"), u8("Tuba")}));
        EXPECT_EQ(noms(etat.anciensRestants()), QStringList{u8("Horns")});
        // The expected set is the sort's raw open paths, plus the older-format paths when Kontakt
        // 8 is present. It includes the SINE and Spitfire paths, which the published lists drop.
        QSet<QString> directs = tri.ouverts;
        if (kontakt8)
            directs.unite(tri.anciens);
        EXPECT_EQ(env.disques->kontaktOuverts(), directs);
        // (0, 0), the reader's progress (five Kontakt instruments), then none.
        EXPECT_EQ(vues, (QList<std::optional<EtatSynthes::Avancement>>{EtatSynthes::Avancement(0, 0),
                                                                       EtatSynthes::Avancement(0, 5),
                                                                       EtatSynthes::Avancement(5, 5), std::nullopt}));
    }
}

// A second trierKontakt while the first one is still blocked must neither start a sort nor emit
// changed.
TEST(Kontakt, ASortAskedDuringOneChangesNothing)
{
    const InstrumentDisque ouvert = faux::instrument(u8("Violins"));
    faux::Environnement env({ouvert});
    faux::Services& s = env.services;
    s.tri = KontaktRapide::Tri{{ouvert.chemin}, {}};
    EtatSynthes& etat = *env.etat;
    etat.setKontakt({faux::instrument(u8("Old"))});

    // Closing the gate holds the fake sort inside the service once it is called.
    s.porteTri.fermer();
    etat.trierKontakt();
    // s.tris counts calls to the sort service. Waiting for 1 makes sure the first sort is in
    // flight before asking again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tris.load() == 1; }, 5000));
    QSignalSpy changements(&etat, &EtatSynthes::changed);
    etat.trierKontakt();
    // The short wait gives any wrongly queued work time to run before the checks.
    QTest::qWait(20);
    EXPECT_TRUE(changements.isEmpty());
    EXPECT_EQ(s.tris.load(), 1);
    // The previous lists stay on show while the sort runs.
    EXPECT_EQ(noms(etat.kontakt()), QStringList{u8("Old")});
    // Opening the gate lets the first sort finish. Its result then replaces "Old".
    s.porteTri.ouvrir();
    env.attendre();
    EXPECT_EQ(noms(etat.kontakt()), QStringList{u8("Violins")});
}

// The disk index knows no patch, yet Violas is not left to do. The sort must have found Violas's
// patch by reading Logic's library itself.
TEST(Kontakt, WithoutTheDiskIndexKeysTheSortReadsLogicsLibrary)
{
    const InstrumentDisque violins = faux::instrument(u8("Violins"));
    const InstrumentDisque violas = faux::instrument(u8("Violas"));
    faux::Environnement env({violins, violas});
    ASSERT_TRUE(env.disques->avecPatch().isEmpty());
    env.services.tri = KontaktRapide::Tri{{violins.chemin, violas.chemin}, {}};
    // A patch the disk index has not read yet.
    faux::bundle(Bibliotheque::racineLogic() + QStringLiteral("/Mine/Violas.patch"));
    env.etat->trierKontakt();
    env.attendre();
    EXPECT_EQ(noms(env.etat->kontaktRestants()), QStringList{u8("Violins")});
}

TEST(Kontakt, ADirectRunWithoutTemplateReportsItsError)
{
    faux::Environnement env;
    // With gabarit false the run fails on its first step. The expected report counts one error,
    // "gabarit introuvable", and no patch.
    env.services.gabarit = false;
    faux::Compteur notes(PatchesModifies::kNom);
    EtatSynthes& etat = *env.etat;
    // kontaktEnCours() is true right after the call, so the run goes on asynchronously until
    // env.attendre().
    etat.creerKontakt();
    EXPECT_TRUE(etat.kontaktEnCours());
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("kontakt")), u8("0 patch(es) créé(s) · 1 erreur(s) : gabarit introuvable"));
    EXPECT_FALSE(etat.kontaktEnCours());
    // After the run the progression is back at (0, 0).
    EXPECT_EQ(etat.progression(), EtatSynthes::Avancement(0, 0));
    // Even with nothing created, one notification is counted and the marker file exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    EXPECT_TRUE(QFileInfo::exists(PatchesModifies::marqueur()));
    EXPECT_TRUE(env.dialogues.alertes.isEmpty());
}

// From 12 instruments, 4 fail through s.echecs and 1 finds its patch already made, so 12 − 4 − 1 =
// 7 are created. One of those has empreinte set.
TEST(Kontakt, ADirectRunCountsWhatItWroteAndSkipsWhatExisted)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    QList<InstrumentDisque> liste;
    for (const char* nom : {"Violins", "Violas", "Cellos", "Basses", "Flutes", "Oboes", "Horns", "Tubas", "Harps"})
        liste << faux::instrument(u8(nom));
    liste[1].empreinte = true;
    // Two instruments of two libraries with one destination.
    InstrumentDisque pad = faux::instrument(u8("Pad"));
    InstrumentDisque padBis = pad;
    // padBis keeps Pad's name but lives in another library folder. The comment above says both
    // share one destination, so the later Pad finds the earlier one's patch.
    padBis.chemin = QStringLiteral("/Volumes/T/Acme/Strings/Pad.nki");
    liste.insert(3, pad);
    liste.insert(7, padBis);
    liste << faux::instrument(u8("Celesta"));
    ASSERT_EQ(liste.size(), 12);
    // Four names fail. The expected report counts 4 errors, while its text names Cellos, Flutes
    // and Tubas.
    s.echecs = {{u8("Cellos"), {}}, {u8("Flutes"), {}}, {u8("Tubas"), {}}, {u8("Celesta"), {}}};

    EtatSynthes& etat = *env.etat;
    etat.setKontaktRestants(liste);
    env.dialogues.liste = {tt::FenetreApp{1, u8("TesmoraTemplate"), true, false, true}};
    QList<EtatSynthes::Avancement> vues;
    // The recorded values are (0, 12), (5, 12), (10, 12) and (12, 12). Progress is reported at the
    // start, after every five instruments, and at the end.
    QObject::connect(&etat, &EtatSynthes::progressionChanged, &etat, [&] { vues << etat.progression(); });
    faux::Compteur notes(PatchesModifies::kNom);

    etat.creerKontakt();
    env.attendre();

    // 12 tried: 4 failed, the second Pad found the first one's patch.
    EXPECT_EQ(etat.bilan().value(u8("kontakt")),
              u8("7 patch(es) créé(s) · 1 avec empreinte · 1 déjà présent(s) · 4 erreur(s) : Cellos : illisible ; "
                 "Flutes : illisible ; Tubas : illisible"));
    EXPECT_EQ(vues, (QList<EtatSynthes::Avancement>{{0, 12}, {5, 12}, {10, 12}, {12, 12}}));
    EXPECT_FALSE(etat.kontaktEnCours());
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_EQ(env.dialogues.alertes[0].demande.message, u8("7 patch(es) créé(s)"));
    // The alert lists the created patches in list order, as "Strings ▸ name" lines. The failed
    // instruments and the already-present second Pad are absent.
    EXPECT_TRUE(env.dialogues.alertes[0].demande.informativeText.startsWith(
        u8("• Strings ▸ Violins\n• Strings ▸ Violas\n• Strings ▸ Pad\n• Strings ▸ Basses\n• Strings ▸ Oboes\n• Strings ▸ "
           "Horns\n• Strings ▸ Harps\n\n")));
    EXPECT_EQ(env.dialogues.alertes[0].demande.informativeText.count(u8("Pad")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    // Only the failed ones remain; the disk index reads Logic's patch names again.
    EXPECT_EQ(noms(etat.kontaktRestants()), (QStringList{u8("Cellos"), u8("Flutes"), u8("Tubas"), u8("Celesta")}));
    // The disk index's key for Violins is the lower-case "violins".
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.disques->avecPatch().contains(u8("violins")); }, 5000));
}

// A direct Kontakt run is refused while a player run, an NKS run, a SINE run or another direct run
// is under way. A refused call leaves kontaktEnCours() false and writes no report.
TEST(Kontakt, ADirectRunWaitsForEveryOtherRun)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    EtatSynthes& etat = *env.etat;
    etat.setKontaktRestants({faux::instrument(u8("Violins"))});
    // The closed gate holds the Serum run open while creerKontakt is called.
    s.porteCreer.fermer();
    etat.creer(EtatSynthes::Ligne{Synthes::Lecteur::serum, {faux::preset(u8("a"))}, 1});
    etat.creerKontakt();
    EXPECT_FALSE(etat.kontaktEnCours());
    s.porteCreer.ouvrir();
    env.attendre();
    // The refused run added no "kontakt" entry to the report.
    EXPECT_FALSE(etat.bilan().contains(u8("kontakt")));

    // Marking an NKS bank as running is enough to refuse the direct run.
    etat.setNksEnCours(u8("1\tPads"));
    etat.creerKontakt();
    EXPECT_FALSE(etat.kontaktEnCours());
    etat.setNksEnCours(std::nullopt);
    etat.setSineEnCours(true);
    etat.creerKontakt();
    EXPECT_FALSE(etat.kontaktEnCours());
    etat.setSineEnCours(false);

    // Once every other run is cleared, the first call starts. The second arrives while it is
    // running.
    etat.creerKontakt();
    etat.creerKontakt(); // the second is refused by the first
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("kontakt")), u8("1 patch(es) créé(s)"));
    EXPECT_EQ(env.dialogues.alertes.size(), 2); // the player's and this one
}
