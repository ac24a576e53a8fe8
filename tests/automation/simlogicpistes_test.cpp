// The simulated Logic's track chores: Track › Delete Tracks beside Delete Track,
// Command-Backspace, and the stem tracks of a stems template, read and driven
// through the accessibility service and posted events only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;

namespace {

// T1, T2, the stack "Pile" holding A, then T5; T2 and T5 selected.
void fiveTracks(sim::SimTracks& tracks)
{
    // numbered(2) gives T1 and T2, then the stack and T5 follow, so indices run T1=0, T2=1,
    // Pile=2, A=3, T5=4, the indices the test cases select.
    tracks.setTracks(sim::SimTracks::numbered(2));
    tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("A")}, Kind::SummingStack);
    tracks.add({.name = QStringLiteral("T5")});
}

// Posts key down then key up for Delete with the given modifiers; the default is Command alone,
// the only combination the tests expect to delete.
void commandBackspace(quint64 flags = keys::CommandFlag)
{
    input().post(InputEvent::key(EventKind::KeyDown, keys::Delete, flags));
    input().post(InputEvent::key(EventKind::KeyUp, keys::Delete, flags));
}

// Members are built in declaration order, so desk exists before logic takes it; the constructor
// then makes Logic frontmost and loads the five tracks.
struct Scene {
    explicit Scene(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        desk.setFrontmost(logic.pid());
        fiveTracks(logic.tracks());
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicTrackChores, DeleteTracksDeletesEverySelectedTrackInEachLanguageAfterTheCommandDelay)
{
    // Each case selects by index and gives the names and selection left after: deleting Pile takes
    // its member A with it, deleting A alone leaves Pile, and the selection moves to the next
    // remaining track, or to T1 when no track follows the deleted ones.
    const struct {
        Language language;
        QStringList path;
        QList<int> selected;
        QStringList left;
        QStringList selectedAfter;
    } cases[] = {
        {Language::French, {QStringLiteral("Piste"), QStringLiteral("Supprimer les pistes")}, {0, 1}, {QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("T5")}, {QStringLiteral("Pile")}},
        {Language::English, {QStringLiteral("Track"), QStringLiteral("Delete Tracks")}, {1, 2, 4}, {QStringLiteral("T1")}, {QStringLiteral("T1")}},
        {Language::Spanish, {QStringLiteral("Pista"), QStringLiteral("Eliminar pistas")}, {3}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("T5")}, {QStringLiteral("T5")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString());
        Scene s({.language = c.language});
        sim::SimTracks& tracks = s.logic.tracks();
        tracks.select(c.selected);
        const sim::NodePtr item = s.logic.item(c.path);
        ASSERT_NE(item, nullptr);
        // Delete Track stays beside it.
        EXPECT_NE(s.logic.item({c.path.first(), s.logic.L3(QStringLiteral("Supprimer la piste"), QStringLiteral("Delete Track"), QStringLiteral("Eliminar pista"))}),
                  nullptr);
        // The press is recorded in pressed() at once, but the deletion waits the command delay:
        // one millisecond short, all five tracks remain.
        EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Success);
        EXPECT_EQ(s.logic.pressed(), QStringList{c.path.join(QStringLiteral(" > "))});
        s.desk.clock().advance(s.logic.delays().command - 1ms);
        EXPECT_EQ(tracks.count(), 5);
        s.desk.clock().advance(1ms);
        EXPECT_EQ(tracks.names(), c.left);
        EXPECT_EQ(tracks.selectedNames(), c.selectedAfter);
    }

    // Nothing selected: nothing goes.
    Scene s;
    // With an empty selection the item can still be pressed, and a whole second later no track has
    // gone.
    s.logic.tracks().select({});
    accessibility().performAction(sim::handle(s.logic.item({QStringLiteral("Track"), QStringLiteral("Delete Tracks")})), ax::Press);
    s.desk.clock().advance(1s);
    EXPECT_EQ(s.logic.tracks().count(), 5);
}

TEST(SimLogicTrackChores, TheSceneLeavesOutEitherDeleteItem)
{
    const struct {
        const char* what;
        bool plural;
        bool single;
    } cases[] = {
        {"both", true, true},
        {"no Delete Tracks", false, true},
        {"no Delete Track", true, false},
        {"neither", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.language = Language::French;
        // The two flags remove their items independently, giving the four combinations, while the
        // rest of the Track menu stays.
        options.chores.deleteTracksItem = c.plural;
        options.chores.deleteTrackItem = c.single;
        Scene s(options);
        EXPECT_EQ(s.logic.item({QStringLiteral("Piste"), QStringLiteral("Supprimer les pistes")}) != nullptr, c.plural);
        EXPECT_EQ(s.logic.item({QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")}) != nullptr, c.single);
        // The rest of the Track menu stays.
        EXPECT_NE(s.logic.item({QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d’instrument logiciel")}), nullptr);
    }
}

TEST(SimLogicTrackChores, CommandBackspaceDeletesTheSelectionOnlyWhenItReachesLogicWithoutAFieldTakingIt)
{
    Scene s;
    sim::SimTracks& tracks = s.logic.tracks();
    sim::SimApp& finder = s.desk.addApp(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));

    // Another application in front gets the key: Logic deletes nothing.
    tracks.select({1});
    // With Finder frontmost the posted keys reach Finder, not Logic, so a second later all five
    // tracks are still there.
    s.desk.setFrontmost(finder.pid);
    commandBackspace();
    s.desk.clock().advance(1s);
    EXPECT_EQ(tracks.count(), 5);

    // Backspace alone, or with Shift or Option too, is another key.
    s.desk.setFrontmost(s.logic.pid());
    // Flags 0 is Backspace alone; Command with Shift or Option is a different shortcut, so none of
    // the three deletes.
    for (const quint64 flags : {quint64(0), keys::CommandFlag | keys::ShiftFlag, keys::CommandFlag | keys::OptionFlag}) {
        commandBackspace(flags);
        s.desk.clock().advance(1s);
        EXPECT_EQ(tracks.count(), 5) << flags;
    }

    // A text field of Logic with the focus takes it as editing.
    const sim::NodePtr field = sim::El(QStringLiteral("AXTextField")).value(QStringLiteral("abc")).editable().frame({20, 60, 100, 20});
    s.logic.tracksWindow()->add(field);
    s.desk.setFocus(s.logic.app(), field);
    commandBackspace();
    s.desk.clock().advance(1s);
    EXPECT_EQ(tracks.count(), 5);
    s.desk.setFocus(s.logic.app(), nullptr);

    // Under an alert it does nothing either.
    const sim::NodePtr alert = s.logic.showAlert({QStringLiteral("Busy")}, {QStringLiteral("OK")});
    commandBackspace();
    s.desk.clock().advance(1s);
    EXPECT_EQ(tracks.count(), 5);
    accessibility().performAction(sim::handle(alert->find(QStringLiteral("AXButton"), QStringLiteral("OK"))), ax::Press);

    // With Logic in front: the selected tracks go the command delay later, a stack with its members.
    tracks.select({1, 2});
    commandBackspace();
    s.desk.clock().advance(s.logic.delays().command - 1ms);
    EXPECT_EQ(tracks.count(), 5);
    s.desk.clock().advance(1ms);
    EXPECT_EQ(tracks.names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T5")}));
    EXPECT_EQ(tracks.selectedNames(), QStringList{QStringLiteral("T5")});
    // A key, not a menu press.
    EXPECT_TRUE(s.logic.pressed().isEmpty());
}

TEST(SimLogicTrackChores, TheStemTracksBearSTEMAndTheFrenchLabelWhateverLogicsLanguage)
{
    const QStringList expected{QStringLiteral("STEM Cordes"),        QStringLiteral("STEM Cuivres"),         QStringLiteral("STEM Bois"),
                               QStringLiteral("STEM Percussions"),   QStringLiteral("STEM Batterie"),        QStringLiteral("STEM Guitares / Basses"),
                               QStringLiteral("STEM Harpe & Claviers"), QStringLiteral("STEM Chœurs & Voix"), QStringLiteral("STEM Synthés"),
                               QStringLiteral("STEM Sound design"),  QStringLiteral("STEM Autres")};
    // stemTracks gives eleven auxiliary tracks at level 0, each named STEM plus a French label,
    // with no translation for Logic's language.
    const QList<sim::SimTracks::Track> stems = sim::SimLogic::stemTracks();
    QStringList names;
    for (const sim::SimTracks::Track& t : stems) {
        names << t.name;
        EXPECT_EQ(t.kind, Kind::Auxiliary);
        EXPECT_EQ(t.level, 0);
    }
    EXPECT_EQ(names, expected);

    // An English Logic shows them under those names.
    Scene s;
    // The default Scene labels a track "Track N “name”" with N counting from 1, so index 0 is
    // Track 1 and header 5 is Track 6.
    s.logic.tracks().setTracks(stems);
    EXPECT_EQ(s.logic.tracks().label(0), QStringLiteral("Track 1 “STEM Cordes”"));
    EXPECT_EQ(str(sim::handle(s.logic.tracks().header(5)), ax::Description), QStringLiteral("Track 6 “STEM Guitares / Basses”"));
}
