// The stems pass once the stems template's import returned on free buses: the
// report, the wait for the new strips, the imported premaster, the stems' routing
// and its check, against the simulated Logic in virtual time.

#include "scene.h"

#include "library/classeur.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;

// The whole text the pass ends with when the import did not succeed. Tests compare it exactly, so
// any change to the organiser's wording must be made here too.
const QString kImportEchoue =
    QStringLiteral("L’import du modèle de stems (Stems.logicx) n’a pas abouti. Rien n’a été créé. Le détail est dans le journal.");
// The error when the wait ends and none of the stems to install has appeared in the mixer.
const QString kRienAjoute = QStringLiteral(
    "Logic n’a rien ajouté lors de l’import du modèle de stems : aucun stem n’est apparu dans la table de mixage. Rien n’a été créé ni "
    "rebranché, votre projet n’a pas bougé.");
// The error expected when no usable imported premaster is found: with no PREMASTER strip at all,
// and with one whose input button never shows.
const QString kPremasterIntrouvable =
    QStringLiteral("Premaster importé introuvable dans la table de mixage. Annule l’import (Édition › Annuler) : il est sur le Bus 255.");

// Builds a stem definition from its label. The first field is the label in lower case and the last
// two are -1. Example: stem("Cordes", 100) gives {"cordes", "Cordes", 100, -1, -1}.
StemDef stem(const QString& label, int bus)
{
    return StemDef{label.toLower(), label, bus, -1, -1};
}

// Two stems on the template buses 100 and 101. Cases that move them map these to 160 and 161
// through busMap.
const QList<StemDef> kDeux{stem(QStringLiteral("Cordes"), 100), stem(QStringLiteral("Bois"), 101)};

// A stem strip as the template brings it: input on its bus, output on Bus 255.
MixerStrip stemStrip(const StemDef& s, const QString& input = {})
{
    // The name is "STEM " plus the label, so kDeux.at(0) gives "STEM Cordes". With no input given,
    // the input is the stem's own bus, e.g. "Bus 100", as if it were still where the template put
    // it.
    return MixerStrip(QStringLiteral("STEM ") + s.label, StripKind::Aux, input.isEmpty() ? QStringLiteral("Bus %1").arg(s.bus) : input,
                      QStringLiteral("Bus 255"));
}

// By default this is the premaster as the template brings it: an aux strip named PREMASTER with
// its input on Bus 255 and no output given. The premaster cases check that this output stays
// empty.
MixerStrip premaster(const QString& input = QStringLiteral("Bus 255"), const QString& name = QStringLiteral("PREMASTER"))
{
    return MixerStrip(name, StripKind::Aux, input);
}

// The user's strips before the imported ones.
QList<MixerStrip> projet()
{
    // Two strips that come before the imported ones in every scene. With only these, the wait sees
    // 2 strips, as its "2 tranches vues" lines show.
    return {MixerStrip(QStringLiteral("Violons")), MixerStrip(QStringLiteral("Reverb"), StripKind::Aux, QStringLiteral("Bus 1"))};
}

// A French-language simulated Logic holding the given strips and placed in front. It keeps the
// pass's report and its progress messages for the checks.
struct Stems : test::OrganiserScene {
    // nameEdit sets how the simulated name field reacts to a rename. NoField makes the rename
    // fail, which brings the warning instead of the new name.
    explicit Stems(const QList<MixerStrip>& strips, sim::SimLogic::FieldEdit nameEdit = sim::SimLogic::FieldEdit::Opens)
        : OrganiserScene(options(strips, nameEdit))
    {
        // Logic is made frontmost before anything is posted, so the keys the pass sends reach it.
        desk.setFrontmost(logic.pid());
        // Logic's bus menus list every bus.
        logic.outputMenu().busCount = 256;
        // Progress messages are kept in order. Cases compare the whole list, e.g. one "Routing
        // STEM …" entry for each stem that is rerouted.
        o.progress = [this](const QString& p) { progres << p; };
    }
    // Static so it can build the options in the base-class initializer, before this scene's
    // members exist.
    static sim::SimLogic::Options options(const QList<MixerStrip>& strips, sim::SimLogic::FieldEdit nameEdit)
    {
        // French is set because every expected text is Logic's and the organiser's French wording.
        sim::SimLogic::Options opts{.language = Language::French};
        opts.mixer.strips = strips;
        opts.mixer.nameEdit = nameEdit;
        return opts;
    }

    // What the pass ended with: nothing, "cancelled" or the tidy error's text.
    QString finir(const QList<StemDef>& aInstaller, bool enPlace = false, const QString& nom = QStringLiteral("PREMASTER"), bool reussi = true)
    {
        // Runs apresImportStems with the scene's report, so the fields it sets can be read
        // afterwards. reussi false takes the failed-import path; installes and noms stay empty.
        return attraper([&] { o.apresImportStems({.importe = reussi, .installes = {}, .aInstaller = aInstaller, .premasterNom = nom, .premasterEnPlace = enPlace, .noms = {}}, bilan); });
    }
    // Wraps fin: a cancellation gives "cancelled" through fin, a ProjetError gives its
    // description, and a normal return gives an empty string. Any other exception still
    // propagates.
    template <typename F>
    static QString attraper(F&& f)
    {
        try {
            return test::fin(std::forward<F>(f));
        } catch (const ProjetError& e) {
            return e.description();
        }
    }

    // Logic's strip of that name (the last of it).
    MixerStrip strip(const QString& name) const
    {
        // Searches from the end, so with duplicate names the last strip of that name is the one
        // returned.
        const QList<MixerStrip> all = logic.mixerStrips();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all.at(i).name == name)
                return all.at(i);
        // An unknown name fails the test, but an empty strip is still returned so the comparisons
        // that follow fail instead of crashing.
        ADD_FAILURE() << "no strip " << name.toStdString();
        return {};
    }

    // The X keys that reached Logic, at their virtual times.
    QList<qint64> touchesX() const
    {
        // Each refresh of the mixer posts two X keys, so this list times the refreshes: 16 entries
        // for 8 refreshes.
        QList<qint64> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::KeyDown && e.event.keyCode == keys::X)
                out << e.atMs;
        return out;
    }

    // Log lines starting with the prefix, in order. Used to count wait lines and to check for the
    // single closing "stems en place" line.
    QStringList lignesDebutant(const QString& debut) const
    {
        QStringList out;
        for (const QString& l : textes())
            if (l.startsWith(debut))
                out << l;
        return out;
    }

    // A case may preset fields of the report to see whether the pass overwrites them or leaves
    // them alone.
    ProjetBilan bilan;
    QStringList progres;
};

} // namespace

TEST(OrganiserStemsImportes, AFailedImportLeavesTheReportAndASuccessfulOneSetsItBeforeAnyCheck)
{
    {
        Stems s(projet());
        s.bilan.stemsCrees = 4;
        s.bilan.premasterCree = false;
        // reussi is false, so the pass stops at once with kImportEchoue and leaves the preset
        // report as it was.
        EXPECT_EQ(s.finir(kDeux, false, QStringLiteral("PREMASTER"), false), kImportEchoue);
        EXPECT_EQ(s.bilan.stemsCrees, 4);
        EXPECT_FALSE(s.bilan.premasterCree);
        // Nothing was touched in Logic.
        EXPECT_TRUE(s.desk.events().isEmpty());
        // The mixer pane was never opened.
        EXPECT_EQ(s.logic.mixerPane(), nullptr);
    }
    // No stem ever comes: the fields are set all the same.
    for (const bool enPlace : {false, true}) {
        Stems s(projet());
        // No stem strip ever appears, so the full wait runs and ends with kRienAjoute. stemsCrees
        // is still 2 and premasterCree is the opposite of enPlace.
        EXPECT_EQ(s.finir(kDeux, enPlace), kRienAjoute);
        EXPECT_EQ(s.bilan.stemsCrees, 2);
        EXPECT_EQ(s.bilan.premasterCree, !enPlace);
    }
}

TEST(OrganiserStemsImportes, TheWaitChecksAtOnceThenEveryHalfSecondRefreshingAtEveryEighthAndGivesUpAfterSixty)
{
    // Every stem there at the first check: no pause; the names counted once each.
    {
        QList<MixerStrip> strips = projet();
        // A second Violons strip: six strips but five distinct names, and the line reports 5.
        strips << MixerStrip(QStringLiteral("Violons")) << stemStrip(kDeux.at(0)) << stemStrip(kDeux.at(1)) << premaster();
        Stems s(strips);
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        const qint64 debut = s.desk.clock().monotonicMs();
        // One refresh is timed first, so the wait's virtual duration can be stated as a number of
        // refreshes.
        s.o.refreshMixer();
        const qint64 refresh = s.desk.clock().monotonicMs() - debut;
        ASSERT_TRUE(s.o.attendreStemsImportes(kDeux));
        // One refresh for the timing and one for the wait's check, with no pause between them.
        EXPECT_EQ(s.desk.clock().monotonicMs() - debut, 2 * refresh);
        EXPECT_EQ(s.textes().filter(QStringLiteral("stems importés")), QStringList{QStringLiteral("stems importés visibles dans la table (5 tranches)")});
    }
    // Stems that never come: a refresh before the first check and at 8, 16 … 56,
    // a line at 9, 19 … 59, sixty pauses of 0.5 s.
    {
        Stems s(projet());
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        const qint64 debut = s.desk.clock().monotonicMs();
        s.o.refreshMixer();
        const qint64 refresh = s.desk.clock().monotonicMs() - debut;
        // The X keys of the timing refresh are left out of the count.
        const qsizetype xAvant = s.touchesX().size();
        const qint64 t0 = s.desk.clock().monotonicMs();
        EXPECT_FALSE(s.o.attendreStemsImportes(kDeux));
        // 60 pauses of 500 ms, plus 8 refreshes: one before the first check and one after every
        // eighth pause from 8 to 56.
        EXPECT_EQ(s.desk.clock().monotonicMs() - t0, 60 * 500 + 8 * refresh);
        const QList<qint64> x = s.touchesX().mid(xAvant);
        ASSERT_EQ(x.size(), 16);
        // Refreshes k and k + 1 are eight pauses and one refresh apart.
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(x.at(2 * k) - x.at(2 * k - 2), 8 * 500 + refresh) << k;
        QStringList attendu;
        // Six lines, after pauses 9, 19 … 59. Each sees only the two user strips.
        for (int i = 0; i < 6; ++i)
            attendu << QStringLiteral("attente des stems importés… (2 tranches vues)");
        EXPECT_EQ(s.textes().filter(QStringLiteral("stems importés")), attendu);
    }
    // Stems that come late: listed after the refresh at 8.
    {
        Stems s(projet());
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        // The stems appear at 5 s of virtual time, during the wait.
        s.desk.clock().schedule(5s, [&] {
            s.logic.addMixerStrip(stemStrip(kDeux.at(0)));
            s.logic.addMixerStrip(stemStrip(kDeux.at(1)));
        });
        ASSERT_TRUE(s.o.attendreStemsImportes(kDeux));
        // Four X keys, which is two refreshes in all.
        EXPECT_EQ(s.touchesX().size(), 4);
        EXPECT_EQ(s.textes().filter(QStringLiteral("stems importés")), QStringList{QStringLiteral("stems importés visibles dans la table (4 tranches)")});
    }
}

TEST(OrganiserStemsImportes, SomeStemsOnlyGoOnAndNoStemToInstallPassesAtTheFirstCheck)
{
    // One stem of two came, on its own bus: the pass goes on and counts both.
    {
        QList<MixerStrip> strips = projet();
        strips << stemStrip(kDeux.at(0)) << premaster();
        Stems s(strips);
        // Only STEM Cordes came. The wait runs out (six wait lines), yet the pass goes on and
        // succeeds.
        EXPECT_EQ(s.finir(kDeux), QString());
        EXPECT_EQ(s.lignesDebutant(QStringLiteral("attente des stems")).size(), 6);
        // Counts both stems of aInstaller, not just the one strip that appeared.
        EXPECT_EQ(s.lignesDebutant(QStringLiteral("stems en place")), QStringList{QStringLiteral("stems en place (2 importé(s))")});
        // No progress, because the stem is on its template bus and the premaster bus is 255.
        EXPECT_TRUE(s.progres.isEmpty());
    }
    // Only the premaster was imported.
    {
        QList<MixerStrip> strips = projet();
        strips << premaster();
        Stems s(strips);
        // With nothing to install, the first check passes at once. It sees 3 strips: the two user
        // strips and PREMASTER.
        EXPECT_EQ(s.finir({}), QString());
        EXPECT_EQ(s.textes().filter(QStringLiteral("stems")),
                  (QStringList{QStringLiteral("stems importés visibles dans la table (3 tranches)"), QStringLiteral("stems en place (0 importé(s))")}));
        EXPECT_EQ(s.bilan.stemsCrees, 0);
        EXPECT_TRUE(s.bilan.premasterCree);
    }
}

TEST(OrganiserStemsImportes, TheImportedPremasterIsCheckedMovedAndNamedOnlyWhenItsBusOrNameChange)
{
    struct Case {
        const char* what;
        QList<MixerStrip> strips;     // after the user's
        // The app's premaster bus. 255 is the bus the template uses.
        int premasterBus;
        const char* nom;
        bool enPlace;
        sim::SimLogic::FieldEdit edit;
        QString erreur;
        const char* premasterInput;   // the last premaster strip's input afterwards
        const char* premasterName;
        bool avertissement;
    };
    using Edit = sim::SimLogic::FieldEdit;
    const Case cases[] = {
        {"bus 255 and PREMASTER: untouched, even a wrong one", {premaster(QStringLiteral("Bus 3"))}, 255, "PREMASTER", false, Edit::Opens, {}, "Bus 3", "PREMASTER", false},
        {"in place: untouched", {premaster(QStringLiteral("Bus 3"))}, 225, "PREMASTER VKR", true, Edit::Opens, {}, "Bus 3", "PREMASTER", false},
        {"none found", {}, 225, "PREMASTER VKR", false, Edit::Opens, kPremasterIntrouvable, nullptr, nullptr, false},
        {"no input button after five reveals", {MixerStrip(QStringLiteral("PREMASTER"))}, 225, "PREMASTER VKR", false, Edit::Opens,
         kPremasterIntrouvable, nullptr, nullptr, false},
        {"a user PREMASTER after the imported one",
         {premaster(), premaster(QStringLiteral("Entrée 1"))},
         225, "PREMASTER VKR", false, Edit::Opens,
         QStringLiteral("Le dernier « PREMASTER » de la table n’est pas celui de l’app (entrée Entrée 1). Rien n’a été rebranché."), nullptr, nullptr,
         false},
        {"moved to 225 and named", {premaster()}, 225, "PREMASTER VKR", false, Edit::Opens, {}, "Bus 225", "PREMASTER VKR", false},
        {"named on 255", {premaster()}, 255, "PREMASTER VKR", false, Edit::Opens, {}, "Bus 255", "PREMASTER VKR", false},
        {"a rename that does not take", {premaster()}, 225, "PREMASTER VKR", false, Edit::NoField, {}, "Bus 225", "PREMASTER", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<MixerStrip> strips = projet();
        // Both stems are present, so the pass goes as far as the premaster.
        strips << stemStrip(kDeux.at(0)) << stemStrip(kDeux.at(1)) << c.strips;
        Stems s(strips, c.edit);
        s.o.premasterBus = c.premasterBus;
        const QString nom = QString::fromUtf8(c.nom);
        EXPECT_EQ(s.finir(kDeux, c.enPlace, nom), c.erreur);
        // No expected premaster means the case ends with an error and nothing is read back.
        if (!c.premasterName)
            continue;
        const MixerStrip p = s.strip(QString::fromUtf8(c.premasterName));
        EXPECT_EQ(p.input, QString::fromUtf8(c.premasterInput));
        // Its output is never touched.
        EXPECT_EQ(p.output, QString());
        const QString warning = QStringLiteral("le Premaster de l’app (Bus 225) n’a pas pu être renommé « PREMASTER VKR » : renommez-le à la main");
        EXPECT_EQ(s.textes().contains(warning), c.avertissement);
        // Reached only by cases that succeed; the pass logs one closing line.
        EXPECT_EQ(s.lignesDebutant(QStringLiteral("stems en place")).size(), 1);
    }
}

TEST(OrganiserStemsImportes, EachStemIsMovedOntoItsBusAndItsOutputOntoThePremastersOnFreshReadings)
{
    // Expected when the menu lists 128 buses, so Bus 160 is beyond it.
    const QString introuvable = QStringLiteral("Je n’ai pas trouvé « Bus 160 » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.");
    struct Case {
        const char* what;
        QMap<int, int> busMap;
        int premasterBus;
        bool cordes;            // STEM Cordes came
        int busCount;           // the buses Logic's menus list
        QString erreur;
        QStringList progres;
        QStringList cordesSlots;  // its input and output afterwards
        QStringList boisSlots;
    };
    const QStringList deux{QStringLiteral("Routing STEM Cordes"), QStringLiteral("Routing STEM Bois")};
    const QStringList cordes{QStringLiteral("Routing STEM Cordes")};
    const Case cases[] = {
        {"on their template buses, premaster 255", {}, 255, true, 256, {}, {}, {"Bus 100", "Bus 255"}, {"Bus 101", "Bus 255"}},
        {"on their template buses, another premaster bus", {}, 225, true, 256, {}, deux, {"Bus 100", "Bus 225"}, {"Bus 101", "Bus 225"}},
        {"moved", {{100, 160}, {101, 161}}, 225, true, 256, {}, deux, {"Bus 160", "Bus 225"}, {"Bus 161", "Bus 225"}},
        {"moved, premaster 255", {{100, 160}}, 255, true, 256, {}, cordes, {"Bus 160", "Bus 255"}, {"Bus 101", "Bus 255"}},
        {"no input", {{100, 160}, {101, 161}}, 225, false, 256,
         QStringLiteral("Entrée de « STEM Cordes » introuvable : il est resté sur le Bus 100. Arrêt pour ne pas mélanger avec vos bus."), cordes, {},
         {"Bus 101", "Bus 255"}},
        {"no output", {}, 225, false, 256, QStringLiteral("Sortie de « STEM Cordes » introuvable."), cordes, {}, {"Bus 101", "Bus 255"}},
        {"the menu lacks the bus", {{100, 160}, {101, 161}}, 255, true, 128, introuvable, cordes, {"Bus 100", "Bus 255"}, {"Bus 101", "Bus 255"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<MixerStrip> strips = projet();
        if (c.cordes)
            strips << stemStrip(kDeux.at(0));
        strips << stemStrip(kDeux.at(1)) << premaster();
        Stems s(strips);
        // With 128 buses listed, the mapped Bus 160 is not in the menu.
        s.logic.outputMenu().busCount = c.busCount;
        s.o.busMap = c.busMap;
        s.o.premasterBus = c.premasterBus;
        EXPECT_EQ(s.finir(kDeux), c.erreur);
        EXPECT_EQ(s.progres, c.progres);
        // Read only when the case has STEM Cordes; strip() would fail the test otherwise.
        if (c.cordes) {
            EXPECT_EQ((QStringList{s.strip(QStringLiteral("STEM Cordes")).input, s.strip(QStringLiteral("STEM Cordes")).output}), c.cordesSlots);
        }
        EXPECT_EQ((QStringList{s.strip(QStringLiteral("STEM Bois")).input, s.strip(QStringLiteral("STEM Bois")).output}), c.boisSlots);
        // The closing line is logged only when the pass succeeds.
        EXPECT_EQ(s.lignesDebutant(QStringLiteral("stems en place")).size(), c.erreur.isEmpty() ? 1 : 0);
    }
}

TEST(OrganiserStemsImportes, TheCheckNamesTheStemsWhoseInputShowsAnotherBusAndPassesOverTheOthers)
{
    // The eleven stems of the Classeur. busMap moves each one 70 buses up.
    const QList<StemDef> onze = Classeur::stems();
    ASSERT_EQ(onze.size(), 11);
    QMap<int, int> busMap;
    for (const StemDef& d : onze)
        busMap.insert(d.bus, d.bus + 70);
    // By default each stem's input is already on its mapped bus (its bus + 70), so only the inputs
    // overridden here can fail the check. Stems listed in absents get no strip.
    const auto scene = [&](const QMap<int, QString>& inputs, const QSet<int>& absents) {
        QList<MixerStrip> strips = projet();
        for (const StemDef& d : onze)
            if (!absents.contains(d.bus))
                strips << stemStrip(d, inputs.value(d.bus, QStringLiteral("Bus %1").arg(d.bus + 70)));
        return strips;
    };
    // Bus 104 still on its template bus, 105 on no bus, 106 gone, 107 on Bus 2.
    {
        Stems s(scene({{104, QStringLiteral("Bus 104")}, {105, QStringLiteral("Entrée 1")}, {107, QStringLiteral("Bus 2")}}, {106}));
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        s.o.busMap = busMap;
        const QString attendu = QStringLiteral("Entrée mal réglée pour STEM ") + onze.at(4).label + QStringLiteral(", STEM ") + onze.at(7).label
                                + QStringLiteral(". Arrêt avant de router les pistes.");
        // Two stems are named: the two whose input reads a bus other than the mapped one. An input
        // that is no bus, and an absent stem, are passed over.
        EXPECT_EQ(Stems::attraper([&] { s.o.verifierEntreesStems(onze); }), attendu);
        // The check stops before the closing line.
        EXPECT_TRUE(s.lignesDebutant(QStringLiteral("stems en place")).isEmpty());
    }
    {
        Stems s(scene({{105, QStringLiteral("Entrée 1")}}, {106}));
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        s.o.busMap = busMap;
        EXPECT_EQ(Stems::attraper([&] { s.o.verifierEntreesStems(onze); }), QString());
        // The count is all eleven stems, even though one has no strip.
        EXPECT_EQ(s.textes().last(), QStringLiteral("stems en place (11 importé(s))"));
    }
}

TEST(OrganiserStemsImportes, EscapeDuringTheWaitOrBetweenTwoStemsEndsThePassKeepingWhatWasDone)
{
    // During the wait.
    {
        Stems s(projet());
        // Cancelled at 8 s, while the wait is still looking for stems that never come.
        s.desk.clock().schedule(8s, [&] { s.o.task.cancel(); });
        EXPECT_EQ(s.finir(kDeux), QStringLiteral("cancelled"));
        // The report is already filled before the wait, so its fields remain after a cancellation.
        EXPECT_EQ(s.bilan.stemsCrees, 2);
        EXPECT_TRUE(s.bilan.premasterCree);
    }
    // Between two stems: the first keeps its new routing, the second its template's.
    {
        QList<MixerStrip> strips = projet();
        strips << stemStrip(kDeux.at(0)) << stemStrip(kDeux.at(1)) << premaster();
        Stems s(strips);
        s.o.busMap = {{100, 160}, {101, 161}};
        s.o.premasterBus = 225;
        // Cancels when the second stem's routing is announced. The first stem is then done and the
        // second has not been touched.
        s.o.progress = [&](const QString& p) {
            s.progres << p;
            if (p.endsWith(QStringLiteral("Bois")))
                s.o.task.cancel();
        };
        EXPECT_EQ(s.finir(kDeux), QStringLiteral("cancelled"));
        EXPECT_EQ(s.strip(QStringLiteral("STEM Cordes")).input, QStringLiteral("Bus 160"));
        EXPECT_EQ(s.strip(QStringLiteral("STEM Cordes")).output, QStringLiteral("Bus 225"));
        EXPECT_EQ(s.strip(QStringLiteral("STEM Bois")).input, QStringLiteral("Bus 101"));
        EXPECT_EQ(s.strip(QStringLiteral("STEM Bois")).output, QStringLiteral("Bus 255"));
        // The premaster was already moved to Bus 225 before the cancellation.
        EXPECT_EQ(s.strip(QStringLiteral("PREMASTER")).input, QStringLiteral("Bus 225"));
        EXPECT_EQ(s.bilan.stemsCrees, 2);
    }
    // Cancelled before a stem: no stem is begun.
    {
        QList<MixerStrip> strips = projet();
        strips << stemStrip(kDeux.at(0)) << stemStrip(kDeux.at(1));
        Stems s(strips);
        s.o.busMap = {{100, 160}};
        // The task is cancelled before the call, so rerouterStems stops before announcing any
        // stem.
        s.o.task.cancel();
        EXPECT_EQ(Stems::attraper([&] { s.o.rerouterStems(kDeux); }), QStringLiteral("cancelled"));
        EXPECT_TRUE(s.progres.isEmpty());
    }
}
