// The simulated Logic's ways of getting a selection or a name wrong, as a scene
// chooses: a header click that selects a neighbour, an inspector name field that
// takes no rename. Driven through the accessibility and input seams only.

#include "automation/axlecture.h"
#include "automation/syntheticinput.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Puts the same modifier flags on both the down and the up event, so a Command-click carries
// CommandFlag on each.
void clickAt(QPointF p, quint64 flags = 0)
{
    InputEvent down = InputEvent::mouse(EventKind::MouseDown, p);
    InputEvent up = InputEvent::mouse(EventKind::MouseUp, p);
    down.flags = flags;
    up.flags = flags;
    input().post(down);
    input().post(up);
}

void clickHeader(const sim::SimLogic& logic, int index, quint64 flags = 0)
{
    // header(index) is null for a track with no header; the ASSERT then returns from clickHeader
    // without posting anything.
    const sim::NodePtr h = logic.tracks().header(index);
    ASSERT_NE(h, nullptr);
    // Clicks 50 by 10 points in from the header's top-left corner rather than at its centre.
    clickAt(h->frame->topLeft() + QPointF(50, 10), flags);
}

// Chooses an entry of the output menu that the inspector's output slot opens,
// through the menu's search field.
void chooseOutput(sim::SimDesktop& desk, sim::SimLogic& logic, const QString& entry)
{
    // Setting the search mode changes the output menu for the rest of the test. The searchFocus
    // delay is waited out before the entry is typed into the search field.
    logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
    clickAt(logic.outputSlot()->frame->center());
    desk.clock().advance(logic.delays().searchFocus);
    synth::type(entry, logic.pid());
    // Down moves onto an entry among the search results and Return chooses it.
    synth::key(keys::Down, 0, logic.pid());
    synth::key(keys::Return, 0, logic.pid());
}

// Returns one output per track in track order; a track never given an output reads as an empty
// string, as the expected lists show.
QStringList outputs(const sim::SimLogic& logic)
{
    QStringList out;
    for (const sim::SimTracks::Track& t : logic.tracks().tracks())
        out << t.output;
    return out;
}

} // namespace

TEST(SimLogicSelection, MissedClicksOnAHeaderSelectTheNextShownTrackThenItsOwn)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    // Violons misses two clicks and Cors misses one; Altos has no entry and is selected on its
    // first click.
    options.tracks.missedClicks = {{QStringLiteral("Violons"), 2}, {QStringLiteral("Cors"), 1}};
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")}, {.name = QStringLiteral("Cors")}});

    // The first click on Violons misses and selects the next shown track, Altos, which is index 1
    // and also the inspected track. The second click misses too; the third, with both misses used,
    // selects Violons.
    clickHeader(logic, 0);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
    EXPECT_EQ(logic.tracks().inspected(), 1);
    clickHeader(logic, 0);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
    clickHeader(logic, 0);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Violons")});
    EXPECT_EQ(str(sim::handle(logic.inspectorNameField()), ax::Value), QStringLiteral("Violons"));
    // The last track misses towards the one before it; a track without misses is selected at once.
    clickHeader(logic, 2);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
    // Cors's single miss was used by the first click, so this second click selects it.
    clickHeader(logic, 2);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Cors")});
    clickHeader(logic, 1);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
}

TEST(SimLogicSelection, ANameFieldThatRefusesRenamesShowsTheOldNameBack)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    // With refusesRename, setting the value succeeds and reads back, but Confirm leaves the track
    // names unchanged and the field falls back to the track's own name.
    options.inspector.refusesRename = true;
    sim::SimLogic logic(desk, options);
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Cors")}});
    logic.tracks().select({0});
    const AxElement field = sim::handle(logic.inspectorNameField());
    EXPECT_EQ(accessibility().setAttribute(field, ax::Value, QStringLiteral("Altos")), AxStatus::Success);
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Altos"));
    EXPECT_EQ(accessibility().performAction(field, ax::Confirm), AxStatus::Success);
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Cors")}));
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
    // Taken again once the scene allows it.
    logic.inspectorScene().refusesRename = false;
    accessibility().setAttribute(field, ax::Value, QStringLiteral("Altos"));
    accessibility().performAction(field, ax::Confirm);
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Altos"), QStringLiteral("Cors")}));
}

TEST(SimLogicSelection, WithALagTheInspectorShowsAnotherTrackOnlyThatLongAfter)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.inspector.selectionLag = std::chrono::milliseconds(300);
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")}});
    // Advances 300ms before the field is read, so any lag pending from setTracks has run out.
    desk.clock().advance(std::chrono::milliseconds(300));
    const AxElement field = sim::handle(logic.inspectorNameField());
    logic.tracks().select({0});
    desk.clock().advance(std::chrono::milliseconds(300));
    ASSERT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
    // The click selects Altos at once, but the field keeps Violons for the whole 300ms lag: still
    // Violons at 299ms, and Altos at 300ms.
    clickHeader(logic, 1);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
    desk.clock().advance(std::chrono::milliseconds(299));
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
    desk.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Altos"));
    // A rename of the track shown is seen at once.
    accessibility().setAttribute(field, ax::Value, QStringLiteral("Cors"));
    accessibility().performAction(field, ax::Confirm);
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("Cors"));
    // Altos, at index 1, became Cors; the lag delays only a change of the track shown, not a
    // rename.
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Cors")}));
}

TEST(SimLogicSelection, ARenameThroughTheInspectorRenamesTheTracksMixerStripToo)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    // The mixer strips are named like the tracks. The pane is shown before the rename so that
    // mixerNameField can find the strips' name fields.
    options.mixer.strips = {sim::SimLogic::MixerStrip(QStringLiteral("Inst 1")), sim::SimLogic::MixerStrip(QStringLiteral("Inst 2"))};
    sim::SimLogic logic(desk, options);
    logic.tracks().setTracks({{.name = QStringLiteral("Inst 1")}, {.name = QStringLiteral("Inst 2")}});
    logic.showMixerPane();
    logic.tracks().select({1});
    const AxElement field = sim::handle(logic.inspectorNameField());
    accessibility().setAttribute(field, ax::Value, QStringLiteral("Cors"));
    accessibility().performAction(field, ax::Confirm);
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Cors")}));
    QStringList strips;
    for (const auto& s : logic.mixerStrips())
        strips << s.name;
    EXPECT_EQ(strips, (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Cors")}));
    // After the rename, the strip's name field is found under the new name and no longer under the
    // old one.
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Cors")), nullptr);
    EXPECT_EQ(logic.mixerNameField(QStringLiteral("Inst 2")), nullptr);
}

TEST(SimLogicSelection, TheMixerListsTheStripOfATrackThatTheTrackListDoesNotShow)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.strips = {sim::SimLogic::MixerStrip(QStringLiteral("Inst 1")), sim::SimLogic::MixerStrip(QStringLiteral("Inst 2"))};
    sim::SimLogic logic(desk, options);
    logic.tracks().setTracks({{.name = QStringLiteral("Inst 1")}});
    // Makes a closed (false) summing stack Cordes holding Inst 2 and returns the stack's index;
    // its member follows at stack + 1.
    const int stack = logic.tracks().addStack(QStringLiteral("Cordes"), {QStringLiteral("Inst 2")}, sim::SimTracks::Kind::SummingStack, false);
    logic.showMixerPane();
    // The member of the closed stack has no header; its strip is listed all the same.
    EXPECT_EQ(logic.tracks().header(stack + 1), nullptr);
    EXPECT_NE(logic.tracks().header(stack), nullptr);
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Inst 2")), nullptr);
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Inst 1")), nullptr);
}

TEST(SimLogicSelection, CommandClicksAddTracksAndACommandHeldByAFlagsChangedEventMakesEveryClickOne)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    // A plain click on Cors misses once; a Command-click never does.
    options.tracks.missedClicks = {{QStringLiteral("Cors"), 1}};
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")},
                              {.name = QStringLiteral("Cors")}, {.name = QStringLiteral("Tuba")}});
    const auto names = [](std::initializer_list<const char*> n) {
        QStringList out;
        for (const char* s : n)
            out << QString::fromUtf8(s);
        return out;
    };

    // flags go on the click events themselves. held is posted as a FlagsChanged event before the
    // click, and when it is zero all modifiers are released instead.
    struct Step {
        const char* what;
        int header;
        quint64 flags;
        quint64 held;   // the modifiers a flags-changed event leaves down before the click
        QStringList selected;
    };
    // Step 4 adds Tuba with a plain click while Command is held. Step 5 clicks Altos, already
    // selected, with Command still held, which takes it out. Step 6 releases Command, so the plain
    // click selects Tuba alone.
    const Step steps[] = {
        {"a plain click selects its track alone", 1, 0, 0, names({"Altos"})},
        {"Command adds one", 2, keys::CommandFlag, 0, names({"Altos", "Cors"})},
        {"and another", 0, keys::CommandFlag, 0, names({"Violons", "Altos", "Cors"})},
        {"a Command left down makes a plain click add too", 3, 0, keys::CommandFlag, names({"Violons", "Altos", "Cors", "Tuba"})},
        {"or take one out again", 1, 0, keys::CommandFlag, names({"Violons", "Cors", "Tuba"})},
        {"released, a plain click selects one track again", 3, 0, 0, names({"Tuba"})},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.held)
            input().post(InputEvent::key(EventKind::FlagsChanged, keys::Command, s.held));
        else
            synth::releaseModifiers();
        // Checks the desktop's modifier state before clicking, so that a failure is reported
        // against the modifier setup rather than the selection.
        ASSERT_EQ(desk.heldModifiers(), s.held);
        clickHeader(logic, s.header, s.flags);
        EXPECT_EQ(logic.tracks().selectedNames(), s.selected);
    }
    // The inspector shows the first selected track.
    logic.tracks().select({});
    clickHeader(logic, 3);
    clickHeader(logic, 1, keys::CommandFlag);
    // Tuba was clicked first and Altos added after it, yet the names come in track order, and the
    // inspector shows Altos.
    EXPECT_EQ(logic.tracks().selectedNames(), names({"Altos", "Tuba"}));
    EXPECT_EQ(str(sim::handle(logic.inspectorNameField()), ax::Value), QStringLiteral("Altos"));
}

TEST(SimLogicSelection, ASettingMadeInTheInspectorAppliesToEverySelectedTrack)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")},
                              {.name = QStringLiteral("Cors")}, {.name = QStringLiteral("Tuba")}});

    // Two tracks selected by a click and a Command-click: both take the output.
    clickHeader(logic, 0);
    clickHeader(logic, 2, keys::CommandFlag);
    chooseOutput(desk, logic, QStringLiteral("Bus 3"));
    EXPECT_EQ(outputs(logic), (QStringList{QStringLiteral("Bus 3"), QString(), QStringLiteral("Bus 3"), QString()}));
    EXPECT_EQ(str(sim::handle(logic.outputSlot()), ax::Title), QStringLiteral("Bus 3"));
    EXPECT_EQ(logic.tracks().selectedNames(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Cors")}));

    // The colour clicked in the palette too.
    sim::NodePtr item = logic.item({QStringLiteral("Track"), QStringLiteral("Assign Track Color…")});
    ASSERT_NE(item, nullptr);
    // Pressing the Track menu item opens the palette; it is checked after 1s.
    accessibility().performAction(sim::handle(item), ax::Press);
    desk.clock().advance(1s);
    ASSERT_NE(logic.palette(), nullptr);
    const QRectF palette = *logic.palette()->frame;
    clickAt(palette.topLeft() + QPointF(60, 67));   // colour 1
    // A track with no colour reads -1, and only the two selected tracks took colour 1.
    QList<int> colours;
    for (const sim::SimTracks::Track& t : logic.tracks().tracks())
        colours << t.color;
    EXPECT_EQ(colours, (QList<int>{1, -1, 1, -1}));

    // One track selected: that one alone; none selected: the one inspected last.
    clickHeader(logic, 3);
    chooseOutput(desk, logic, QStringLiteral("Bus 5"));
    EXPECT_EQ(outputs(logic), (QStringList{QStringLiteral("Bus 3"), QString(), QStringLiteral("Bus 3"), QStringLiteral("Bus 5")}));
    logic.tracks().select({});
    chooseOutput(desk, logic, QStringLiteral("Bus 7"));
    EXPECT_EQ(outputs(logic), (QStringList{QStringLiteral("Bus 3"), QString(), QStringLiteral("Bus 3"), QStringLiteral("Bus 7")}));
}
