// The simulated Logic's mixer strips scrolled by the horizontal scroll bar of
// their area, read and written through the accessibility seam only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;

QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// The horizontal scroll bars within the pane, as a reader walking it finds them.
QList<AxElement> bars(const sim::SimLogic& logic)
{
    QList<AxElement> out;
    axlecture::parcourir(sim::handle(logic.mixerPane()), 3000, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXScrollBar") && str(e, ax::Orientation) == QLatin1String("AXHorizontalOrientation"))
            out << e;
        return true;
    });
    return out;
}

std::optional<double> value(const AxElement& bar)
{
    return accessibility().attribute(bar, ax::Value).number();
}

std::optional<qreal> nameLeft(const sim::SimLogic& logic, const QString& strip)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    return field && field->frame ? std::optional<qreal>(field->frame->left()) : std::nullopt;
}

} // namespace

TEST(SimLogicMixerScrollBar, ItsValueIsTheShareOfTheLargestScrollAndAWrittenValueMovesTheStripsAfterTheScrollDelay)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.strips = numbered(30);
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    const double largest = 4 + 30 * 76 - 1180;
    ASSERT_EQ(logic.mixerMaxOffset(), largest);
    ASSERT_EQ(bars(logic).size(), 1);
    const AxElement bar = bars(logic).first();
    EXPECT_EQ(bar, sim::handle(logic.mixerScrollBar()));
    EXPECT_EQ(value(bar), 0.0);

    // Written: taken at once, the strips there the scroll delay later.
    EXPECT_EQ(accessibility().setAttribute(bar, ax::Value, 0.5), AxStatus::Success);
    EXPECT_EQ(value(bar), 0.5);
    desk.clock().advance(logic.delays().scroll - 1ms);
    EXPECT_EQ(logic.mixerOffset(), 0);
    desk.clock().advance(1ms);
    EXPECT_EQ(logic.mixerOffset(), 0.5 * largest);
    EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266 - 0.5 * largest);
    // The bar stays the same element as the strips move.
    EXPECT_EQ(bars(logic).value(0), bar);
    EXPECT_EQ(value(bar), 0.5);

    // Clamped to both ends; anything but a number refused.
    accessibility().setAttribute(bar, ax::Value, 1.5);
    EXPECT_EQ(value(bar), 1.0);
    desk.clock().advance(logic.delays().scroll);
    EXPECT_EQ(logic.mixerOffset(), largest);
    accessibility().setAttribute(bar, ax::Value, -2.0);
    desk.clock().advance(logic.delays().scroll);
    EXPECT_EQ(logic.mixerOffset(), 0);
    EXPECT_EQ(accessibility().setAttribute(bar, ax::Value, QStringLiteral("0.5")), AxStatus::IllegalArgument);
    EXPECT_EQ(accessibility().setAttribute(bar, ax::Position, QPointF(0, 0)), AxStatus::AttributeUnsupported);
    EXPECT_EQ(value(bar), 0.0);

    // The wheel moves the bar too.
    input().post(InputEvent::mouse(EventKind::MouseMoved, {825, 760}));
    input().post(InputEvent::wheel(0, -int(largest / 4), 2));
    desk.clock().advance(logic.delays().scroll);
    EXPECT_NEAR(*value(bar), 0.25, 0.01);

    // A value written before the pane is hidden moves nothing once it is; shown
    // again, the pane starts at its first strip, its bar at 0.
    accessibility().setAttribute(bar, ax::Value, 1.0);
    logic.hideMixerPane();
    desk.clock().advance(1s);
    logic.showMixerPane();
    EXPECT_EQ(logic.mixerOffset(), 0);
    ASSERT_EQ(bars(logic).size(), 1);
    EXPECT_EQ(value(bars(logic).first()), 0.0);
}

TEST(SimLogicMixerScrollBar, AMixerNarrowEnoughToNeedNoScrollingHasNoBar)
{
    test::TempHome home;
    {
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.mixer.strips = numbered(20);
        sim::SimLogic logic(desk, options);
        logic.showMixerPane();
        // 20 wide strips need 4 + 20 × 76 points, more than the area's 1180.
        EXPECT_EQ(bars(logic).size(), 1);
        const AxElement narrow = sim::handle(logic.mixerPane()->find(QStringLiteral("AXRadioButton"), QStringLiteral("Narrow")));
        accessibility().performAction(narrow, ax::Press);
        desk.clock().advance(logic.delays().command);
        // Narrow, they fit.
        EXPECT_TRUE(bars(logic).isEmpty());
        EXPECT_EQ(logic.mixerScrollBar(), nullptr);
    }
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.strips = numbered(3);
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    EXPECT_TRUE(bars(logic).isEmpty());
}
