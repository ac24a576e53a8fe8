// The simulated Logic's ways of getting a selection or a name wrong, as a scene
// chooses: a header click that selects a neighbour, an inspector name field that
// takes no rename. Driven through the accessibility and input seams only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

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
    const sim::NodePtr h = logic.tracks().header(index);
    ASSERT_NE(h, nullptr);
    clickAt(h->frame->topLeft() + QPointF(50, 10), flags);
}

} // namespace

TEST(SimLogicSelection, MissedClicksOnAHeaderSelectTheNextShownTrackThenItsOwn)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.tracks.missedClicks = {{QStringLiteral("Violons"), 2}, {QStringLiteral("Cors"), 1}};
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")}, {.name = QStringLiteral("Cors")}});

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
    desk.clock().advance(std::chrono::milliseconds(300));
    const AxElement field = sim::handle(logic.inspectorNameField());
    logic.tracks().select({0});
    desk.clock().advance(std::chrono::milliseconds(300));
    ASSERT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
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
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Cors")}));
}

TEST(SimLogicSelection, ARenameThroughTheInspectorRenamesTheTracksMixerStripToo)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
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
    const int stack = logic.tracks().addStack(QStringLiteral("Cordes"), {QStringLiteral("Inst 2")}, sim::SimTracks::Kind::SummingStack, false);
    logic.showMixerPane();
    // The member of the closed stack has no header; its strip is listed all the same.
    EXPECT_EQ(logic.tracks().header(stack + 1), nullptr);
    EXPECT_NE(logic.tracks().header(stack), nullptr);
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Inst 2")), nullptr);
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Inst 1")), nullptr);
}
