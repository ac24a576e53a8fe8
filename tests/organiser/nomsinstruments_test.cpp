// The track pass's own operations on the simulated Logic: the instrument tracks'
// names read from the mixer with only its instrument filter on (the filter row
// put back as it was), the rename through the inspector, and the pass making
// sure of each selection.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// Log line giving the count of instrument strips read with the filter on. It counts strips, not
// distinct names: two strips both named "Inst 1" still give 2.
const QString kLigne = QStringLiteral("pistes d’instrument (table de mixage, filtre Instr) : %1");
// Logged when no instrument box can be reached, either because there is no filter row or because
// the row lies beyond the first 600 elements. In that case noms stays empty and no box is pressed.
const QString kIntrouvable = QStringLiteral("filtre « Instr » introuvable : toutes les pistes seront ouvertes");
// The eight filter boxes all on. This is the row's default state, and the state every test expects
// once the read is over and the row is put back.
const QList<bool> kTousAllumes(8, true);
// Only the second flag is set. The pass test below calls that flag renaming, so these options
// rename and nothing else.
const ProjetOptions kRenommerSeulSim{false, true, false, false, false, false, false, false, false, false};

// An audio strip with an input. It is the kind of strip the instrument filter must hide, so its
// name must never be in the result.
MixerStrip audio(const QString& nom)
{
    return MixerStrip(nom, StripKind::Audio, QStringLiteral("Entrée 1"));
}

// Options with the filter row shown and the instrument box under the given label. The first test
// loops over three labels, so the read must find the box by each of them.
sim::SimLogic::Options filtres(QList<MixerStrip> strips, const QString& instr = QStringLiteral("Instr"))
{
    sim::SimLogic::Options options;
    options.mixer.filterRow = true;
    options.mixer.instrFilterLabel = instr;
    options.mixer.strips = std::move(strips);
    return options;
}

// A scene with the mixer pane shown from the start. lire runs instrumentNames inside test::fin and
// returns its end text: empty when it ends normally, "cancelled" when the task is cancelled. The
// result is kept in noms.
struct Filtres : test::OrganiserScene {
    explicit Filtres(sim::SimLogic::Options options) : test::OrganiserScene(std::move(options))
    {
        logic.showMixerPane();
    }
    // Stays nullopt when the read gives none, which happens when there is no instrument strip and
    // when the row is not found.
    std::optional<QSet<QString>> noms;
    QString lire()
    {
        return test::fin([&] { noms = o.instrumentNames(); });
    }
};

} // namespace

TEST(OrganiserInstrumentNames, OnlyTheInstrumentFilterIsOnWhileTheNamesAreReadThenEveryBoxIsPutBack)
{
    // Each label must give the same result: the two instrument strips, with the audio and aux
    // strips left out.
    for (const QString& instr : {QStringLiteral("Inst."), QStringLiteral("Instr"), QStringLiteral("Inst")}) {
        SCOPED_TRACE(instr.toStdString());
        Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1")),
                           MixerStrip(QStringLiteral("Aux 1"), StripKind::Aux, QStringLiteral("Bus 3")),
                           MixerStrip(QStringLiteral("Violins"))},
                          instr));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_EQ(s.noms, (QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Violins")}));
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(2)});
        // Seven boxes off, then on again; the pane lists every kind again.
        EXPECT_EQ(s.logic.mixerFilterPresses(), 14);
        EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
        // After one command delay the pane is checked again, so the restored boxes have shown all
        // four strips once more.
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_EQ(s.logic.mixerStripGroups().size(), 4);
        // The mixer opened (1.1 s), 0.8 s, then 0.4 s.
        EXPECT_EQ(s.desk.clock().monotonicMs() - s.logic.delays().command.count(), 1100 + 800 + 400);
    }
}

// The saved state already has only Instr on, which is the state the read needs. So nothing is
// pressed to set it up and nothing is pressed to restore it.
TEST(OrganiserInstrumentNames, TheInstrumentFilterAloneAlreadyIsPressedNeitherWay)
{
    Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
    const QList<bool> seul{false, true, false, false, false, false, false, false};
    s.logic.setMixerFilters(seul);
    ASSERT_EQ(s.lire(), QString());
    EXPECT_EQ(s.noms, QSet<QString>{QStringLiteral("Inst 1")});
    EXPECT_EQ(s.logic.mixerFilterPresses(), 0);
    EXPECT_EQ(s.logic.mixerFilters(), seul);
}

// First block: no instrument strip gives nullopt, yet the count line still reads 0 and the row is
// restored. Second block: two strips of one name give a set of one name, while the line counts 2.
TEST(OrganiserInstrumentNames, NoInstrumentStripAndTwoTracksOfOneName)
{
    {
        Filtres s(filtres({audio(QStringLiteral("Audio 1")), audio(QStringLiteral("Audio 2"))}));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_FALSE(s.noms.has_value());
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(0)});
        EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
    }
    {
        Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_EQ(s.noms, QSet<QString>{QStringLiteral("Inst 1")});
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(2)});
    }
}

TEST(OrganiserInstrumentNames, ARowBeyondTheFirst600ElementsIsNotFoundAndNothingIsPressed)
{
    // The walk takes the last child first: the strips area comes before the bar.
    QList<MixerStrip> strips;
    // Eighty instrument strips make the strips area long enough that the filter bar falls past the
    // first 600 elements of the walk.
    for (int i = 1; i <= 80; ++i)
        strips << MixerStrip(QStringLiteral("Inst %1").arg(i));
    Filtres s(filtres(strips));
    ASSERT_EQ(s.lire(), QString());
    EXPECT_FALSE(s.noms.has_value());
    EXPECT_EQ(s.textes(), QStringList{kIntrouvable});
    EXPECT_EQ(s.logic.mixerFilterPresses(), 0);
    // Without a row at all, the same line.
    sim::SimLogic::Options sans = filtres({MixerStrip(QStringLiteral("Inst 1"))});
    sans.mixer.filterRow = false;
    Filtres t(sans);
    ASSERT_EQ(t.lire(), QString());
    EXPECT_FALSE(t.noms.has_value());
    EXPECT_EQ(t.textes(), QStringList{kIntrouvable});
}

// The cancel at 1500 ms lands in the wait after the mixer opens at 1100 ms, which runs for 800 ms.
// Every box is still put back before "cancelled" comes out, and no count line is logged.
TEST(OrganiserInstrumentNames, ACancellationDuringTheWaitPutsEveryBoxBackAsSavedThenGoesOn)
{
    Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
    const QList<bool> avant{true, true, false, true, true, true, false, true};
    s.logic.setMixerFilters(avant);
    s.desk.clock().schedule(1500ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(s.lire(), QStringLiteral("cancelled"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1500);
    EXPECT_EQ(s.logic.mixerFilters(), avant);
    // The saved state has six boxes on, Instr among them. Five are pressed off and the same five
    // are pressed back on, giving 10 presses.
    EXPECT_EQ(s.logic.mixerFilterPresses(), 10);
    EXPECT_TRUE(s.textes().isEmpty());
}

// The Audio box is on, but its state cannot be read.
TEST(OrganiserInstrumentNames, AnUnreadableStateIsSavedAsOffAndPressedBackOnlyWhenSavedOn)
{
    sim::SimLogic::Options options = filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))});
    options.mixer.unreadableFilter = QStringLiteral("Audio");
    Filtres s(options);
    ASSERT_EQ(s.lire(), QString());
    // Audio, on but unreadable, counts as off: never pressed, its strip still listed.
    EXPECT_EQ(s.noms, (QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Audio 1")}));
    // Eight boxes minus Instr minus the unreadable Audio box leave six. Each is pressed off and
    // then back on, giving 12 presses.
    EXPECT_EQ(s.logic.mixerFilterPresses(), 12);
    EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
}

// ---- The track pass's own operations on the simulated Logic

TEST(OrganiserRenameSelected, SetConfirmedAndReadBackElseTheRefusalLine)
{
    // Run once with the inspector taking the rename and once with it refusing. In both runs the
    // name must be read back, and the clock must show the same 100 ms.
    for (const bool refuse : {false, true}) {
        sim::SimLogic::Options options;
        options.inspector.refusesRename = refuse;
        test::OrganiserScene s(options);
        s.logic.tracks().setTracks({{.name = QStringLiteral("Inst 1"), .plugin = QStringLiteral("Kontakt 8")}});
        s.logic.tracks().select({0});
        const std::optional<ProjectOrganizer::Insp> insp = s.o.inspector();
        ASSERT_TRUE(insp);
        bool fait = false;
        // renameSelected returns true only when the name reads back changed. On refusal the track
        // keeps its name and one line names the track.
        EXPECT_EQ(test::fin([&] { fait = s.o.renameSelected(*insp, QStringLiteral("EHS Violins")); }), QString());
        EXPECT_EQ(fait, !refuse);
        EXPECT_EQ(s.logic.tracks().names(), QStringList{refuse ? QStringLiteral("Inst 1") : QStringLiteral("EHS Violins")});
        EXPECT_EQ(s.desk.clock().monotonicMs(), 100);
        EXPECT_EQ(s.textes(), refuse ? QStringList{QStringLiteral("renommage rapide refusé par Logic (Inst 1)")} : QStringList{});
        // Without a name field: nothing written, no wait.
        ProjectOrganizer::Insp sansChamp = *insp;
        // With the name field cleared, renameSelected returns false at once and the clock does not
        // move.
        sansChamp.nameField = {};
        EXPECT_FALSE(s.o.renameSelected(sansChamp, QStringLiteral("Altos")));
        EXPECT_EQ(s.desk.clock().monotonicMs(), 100);
    }
}

TEST(OrganiserTrackPass, OnTheSimulatedLogicAMissedClickIsRetriedAndATrackNeverSelectedIsSkipped)
{
    sim::SimLogic::Options options;
    // Violons misses one click and is recovered by one reclick. Cors misses three: its reclick and
    // its second try both fail, so the pass skips it and adds it to aVerifier.
    options.tracks.missedClicks = {{QStringLiteral("Violons"), 1}, {QStringLiteral("Cors"), 3}};
    test::OrganiserScene s(options);
    s.desk.setFrontmost(s.logic.pid());
    s.logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Altos"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Cors"), .plugin = QStringLiteral("Kontakt 8")}});
    // Clears the recorded steps, so test::etapes below holds only this pass's reclicks and
    // retries.
    test::oublierEtapes();
    // Renaming and ecraser only: tracks of the user's names are counted and listed, no window opened.
    const ProjetOptions options2{false, true, false, false, false, false, true, false, false, false};
    ProjetBilan b;
    QList<ProjectOrganizer::Lecture> l;
    // Cors is classed as cuivres and every other track as cordes. The pass's result must follow
    // these classes in b.pistes.
    const auto classer = [](const QStringList& t) {
        return QList<Classement>{Classement{t.first().startsWith(QLatin1String("Cors")) ? QStringLiteral("cuivres") : QStringLiteral("cordes"), 1, 2, 101}};
    };
    ASSERT_EQ(test::fin([&] { l = s.o.fastRename(options2, classer, b); }), QString());
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(b.ignorees, 2);
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("Violons"), QStringLiteral("cordes"), QString()},
                                            {QStringLiteral("Altos"), QStringLiteral("cordes"), QString()}}));
    EXPECT_EQ(s.o.aVerifier, QStringList{QStringLiteral("« Cors » (piste 3) : sautée, sélection incertaine")});
    EXPECT_TRUE(s.textes().contains(QStringLiteral("mode rapide : 3 piste(s) d’instrument sur 3")));
    EXPECT_TRUE(s.textes().contains(QStringLiteral("sélection incertaine : en-tête « Cors », inspecteur « Altos » — piste sautée")));
    QStringList essais;
    // Keeps only the reclick and second-try steps, each cut at its first colon so the track name
    // is all that is compared.
    for (const QString& e : test::etapes())
        if (e.startsWith(QLatin1String("reclic")) || e.startsWith(QLatin1String("2e essai")))
            essais << e.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(essais, (QStringList{QStringLiteral("reclic « Violons » "), QStringLiteral("reclic « Cors » "),
                                   QStringLiteral("2e essai de sélection « Cors » ")}));
    EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Altos"), QStringLiteral("Cors")}));
}

// The mixer has an Inst 9 strip with no track. It must be reported as not found, while Inst 1 is
// reported as not read because no plug-in window opens.
TEST(OrganiserTrackPass, OnTheSimulatedLogicTheMixersInstrumentNamesChooseTheTracksAndAStripWithoutTrackIsReported)
{
    sim::SimLogic::Options options = filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1")),
                                              MixerStrip(QStringLiteral("Violons")), MixerStrip(QStringLiteral("Inst 9"))});
    options.inspector.pluginWindow = std::nullopt;   // no plug-in window ever opens
    test::OrganiserScene s(options);
    s.desk.setFrontmost(s.logic.pid());
    s.logic.tracks().setTracks({{.name = QStringLiteral("Inst 1"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Audio 1"), .kind = sim::SimTracks::Kind::Audio},
                                {.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")}});
    // The driver's reading of the mixer before the pass.
    ASSERT_EQ(test::fin([&] { s.o.openMixer(false); }), QString());
    s.o.scanStrips();
    // Inst 1, Violons and Inst 9 are the instrument names: the audio strip is filtered out. The
    // pass reuses these names, so the count line shows 3.
    ASSERT_EQ(s.o.lastInstrNames.size(), 3);
    // Clears the lines logged by openMixer and scanStrips, so the checks below see only the pass's
    // own lines.
    s.lignes.clear();
    // Colours without ecraser, tracks kept listed: the mixer is asked.
    const ProjetOptions choix{false, false, false, true, false, false, false, false, true, false};
    ProjetBilan b;
    const auto classer = [](const QStringList&) { return QList<Classement>{Classement{QStringLiteral("cordes"), 1, 2, 101}}; };
    ASSERT_EQ(test::fin([&] { s.o.fastRename(choix, classer, b); }), QString());
    const QStringList t = s.textes();
    EXPECT_TRUE(t.contains(kLigne.arg(3))) << t.join(u'\n').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("mode rapide : 1 piste(s) d’instrument sur 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("« Inst 9 » : piste introuvable dans la fenêtre des pistes (masquée ou dans une Track Stack fermée ?)")));
    EXPECT_TRUE(t.contains(QStringLiteral("instrument non lu : Inst 1 (Kontakt 8)")));
    // The track-less strip is listed first, and then the track whose instrument could not be read.
    EXPECT_EQ(b.nonLues, (QStringList{QStringLiteral("Inst 9 (masquée ou dans une Track Stack fermée)"), QStringLiteral("Inst 1")}));
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("Violons"), QStringLiteral("cordes"), QString()}}));
    // The filter row as it was.
    EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
}

TEST(OrganiserTrackPass, OnTheSimulatedLogicASlowInspectorCostsOneReclickAndNoTrack)
{
    sim::SimLogic::Options options;
    // Each new selection reaches the inspector only after 300 ms. Each track costs one reclick,
    // but none ends up in aVerifier.
    options.inspector.selectionLag = 300ms;
    test::OrganiserScene s(options);
    s.desk.setFrontmost(s.logic.pid());
    s.logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Altos"), .plugin = QStringLiteral("Kontakt 8")}});
    s.desk.clock().advance(300ms);
    test::oublierEtapes();
    const ProjetOptions choix{false, true, false, false, false, false, true, false, false, false};
    ProjetBilan b;
    const auto classer = [](const QStringList&) { return QList<Classement>{}; };
    ASSERT_EQ(test::fin([&] { s.o.fastRename(choix, classer, b); }), QString());
    EXPECT_EQ(b.ignorees, 2);
    EXPECT_TRUE(s.o.aVerifier.isEmpty());
    QStringList essais;
    for (const QString& e : test::etapes())
        if (e.startsWith(QLatin1String("reclic")) || e.startsWith(QLatin1String("2e essai")))
            essais << e.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(essais, (QStringList{QStringLiteral("reclic « Violons » "), QStringLiteral("reclic « Altos » ")}));
}

TEST(OrganiserTrackPass, OnTheSimulatedLogicTheStripOfATrackInAStackThatStaysClosedIsReported)
{
    sim::SimLogic::Options options;
    options.mixer.strips = {MixerStrip(QStringLiteral("Inst 1")), MixerStrip(QStringLiteral("Inst 2"))};
    options.inspector.pluginWindow = std::nullopt;
    test::OrganiserScene s(options);
    s.desk.setFrontmost(s.logic.pid());
    // Inst 2 sits at level 1 inside a summing stack that is closed and stuck. Its strip exists,
    // but no track header can be reached.
    s.logic.tracks().setTracks({{.name = QStringLiteral("Inst 1"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Cordes"), .kind = sim::SimTracks::Kind::SummingStack, .open = false, .stuck = true},
                                {.name = QStringLiteral("Inst 2"), .level = 1, .plugin = QStringLiteral("Kontakt 8")}});
    ASSERT_EQ(test::fin([&] { s.o.openMixer(false); }), QString());
    s.o.scanStrips();
    s.lignes.clear();
    ProjetBilan b;
    const auto classer = [](const QStringList&) { return QList<Classement>{}; };
    ASSERT_EQ(test::fin([&] { s.o.fastRename(kRenommerSeulSim, classer, b); }), QString());
    // The strip of the hidden track must be logged as not found, and it must come first in
    // nonLues.
    EXPECT_TRUE(s.textes().contains(QStringLiteral("« Inst 2 » : piste introuvable dans la fenêtre des pistes (masquée ou dans une Track Stack fermée ?)")))
        << s.textes().join(u'\n').toStdString();
    EXPECT_EQ(b.nonLues.value(0), QStringLiteral("Inst 2 (masquée ou dans une Track Stack fermée)"));
}
