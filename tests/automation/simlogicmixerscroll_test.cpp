// The simulated Logic's mixer pane scrolled sideways by the wheel, read and
// driven through the automation layer and the input seam only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;

// The pointer moved to p, then one wheel event.
void wheelAt(QPointF p, const InputEvent& wheel)
{
    input().post(InputEvent::mouse(EventKind::MouseMoved, p));
    input().post(wheel);
}

// Strips named "S1" ... "Sn": instrument strips of tracks.
QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// The strips the pane lists, by the value of each group's last text field.
QStringList listedStrips(const sim::SimLogic& logic)
{
    QStringList out;
    for (const sim::NodePtr& group : logic.mixerStripGroups())
        out << str(kids(sim::handle(group)).last(), ax::Value);
    return out;
}

// The left edge of the name field of the strip listed under that name; none when
// it is not in the tree.
std::optional<qreal> nameLeft(const sim::SimLogic& logic, const QString& strip)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    if (!field)
        return std::nullopt;
    const std::optional<QRectF> f = frame(sim::handle(field));
    return f ? std::optional<qreal>(f->left()) : std::nullopt;
}

} // namespace

TEST(SimLogicMixerScroll, TwoWheelPixelEventsInTheStripsAreaScrollTheStripsLaterClampedToBothEnds)
{
    test::TempHome home;
    struct Case {
        bool reversed;
        qint32 later;   // the sign of a delta that shows later strips
    };
    for (const Case c : {Case{false, -1}, Case{true, 1}}) {
        SCOPED_TRACE(c.reversed);
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.mixer.strips = numbered(30);
        options.mixer.reversedWheel = c.reversed;
        sim::SimLogic logic(desk, options);
        const sim::NodePtr pane = logic.showMixerPane();
        ASSERT_NE(pane, nullptr);
        // 30 wide strips (76 points each, 4 before the first) in an area 1180 wide.
        EXPECT_EQ(logic.mixerMaxOffset(), 4 + 30 * 76 - 1180);
        const QPointF inside(825, 760);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76);

        // Taken at once, moved the scroll delay later, the frames following.
        wheelAt(inside, InputEvent::wheel(0, 400 * c.later, 2));
        EXPECT_EQ(logic.mixerOffset(), 0);
        desk.clock().advance(logic.delays().scroll - 1ms);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
        desk.clock().advance(1ms);
        EXPECT_EQ(logic.mixerOffset(), 400);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266 - 400);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76 - 400);
        // Out of view the strips keep their elements, framed outside the area.
        EXPECT_EQ(listedStrips(logic).size(), 30);

        // Back, then clamped at both ends.
        wheelAt(inside, InputEvent::wheel(0, -150 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 250);
        wheelAt(inside, InputEvent::wheel(0, 3000 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 1104);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76 - 1104);
        wheelAt(inside, InputEvent::wheel(0, -5000 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 0);

        // Nothing moves for a vertical wheel, an event of one wheel or a pointer on
        // the row labels beside the area.
        wheelAt(inside, InputEvent::wheel(400 * c.later, 0, 2));
        wheelAt(inside, InputEvent::wheel(0, 400 * c.later, 1));
        wheelAt({230, 760}, InputEvent::wheel(0, 400 * c.later, 2));
        desk.clock().advance(1s);
        EXPECT_EQ(logic.mixerOffset(), 0);
        EXPECT_EQ(logic.mixerScrolls(), (QList<qint32>{400 * c.later, -150 * c.later, 3000 * c.later, -5000 * c.later}));

        // The scene's own scrolling is at once; a pane shown again starts at its first strip.
        logic.scrollMixerTo(500);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266 - 500);
        logic.hideMixerPane();
        logic.showMixerPane();
        EXPECT_EQ(logic.mixerOffset(), 0);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
    }
}

TEST(SimLogicMixerScroll, NarrowStripsClampTheScrollAgainAndStripsOutOfViewLeaveTheTreeWhenTheSceneSays)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options{.language = Language::French};
    options.mixer.strips = numbered(30);
    options.mixer.outOfViewInTree = false;
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    // Wide, the first 16 strips reach into the area (the 16th partly).
    EXPECT_EQ(listedStrips(logic).size(), 16);
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S16"));
    logic.scrollMixerTo(400);
    // 400 points further: S1 to S5 gone (S6 partly in view), S17 to S21 come.
    EXPECT_EQ(listedStrips(logic).first(), QStringLiteral("S6"));
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S21"));

    // Narrow strips take less room: the offset is clamped to the new end.
    const AxElement narrow = sim::handle(logic.mixerPane()->find(QStringLiteral("AXRadioButton"), QStringLiteral("Étroites")));
    accessibility().performAction(narrow, ax::Press);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(logic.mixerMaxOffset(), 4 + 30 * 46 - 1180);
    EXPECT_EQ(logic.mixerOffset(), 4 + 30 * 46 - 1180);
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S30"));
    EXPECT_FALSE(listedStrips(logic).contains(QStringLiteral("S1")));
}
