// The simulated Logic's inspector slots, the ways its plug-in windows open, their
// close control and the players' windows, read and driven through the
// accessibility, screen and input services only.

#include "automation/axlecture.h"

#include "platform/textrecognition.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Opening = sim::SimLogic::InspectorScene::Opening;

namespace {

// Reads the AXWindows attribute of Logic's application element, so a window Logic keeps out of
// that list, such as the hidden plug-in window of Opening::Never, is never returned here.
QList<AxElement> windowsOf(sim::SimLogic& logic)
{
    return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::Windows).elements();
}

// Keeps the order of the elements given, so comparing against a QStringList also checks the order
// of the windows.
QStringList titles(const QList<AxElement>& elements)
{
    QStringList out;
    for (const AxElement& e : elements)
        out << str(e, ax::Title);
    return out;
}

// Collects root and every element axlecture::parcourir visits under it; the callback returns true
// each time. Used to check whether an element is still in the tree after the simulator redraws.
QList<AxElement> subtree(const AxElement& root)
{
    QList<AxElement> out;
    axlecture::parcourir(root, 100000, [&](const AxElement& e) {
        out << e;
        return true;
    });
    return out;
}

// Filters subtree(root) by exact AXRole and keeps document order, so value(0) is the first match
// and yields a null element when there is none.
QList<AxElement> ofRole(const AxElement& root, const QString& role)
{
    QList<AxElement> out;
    for (const AxElement& e : subtree(root))
        if (str(e, ax::Role) == role)
            out << e;
    return out;
}

// Posts a down and an up at the same point with no modifier flags, so the simulator sees a real
// click rather than an accessibility action.
void clickAt(QPointF point)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, point));
    input().post(InputEvent::mouse(EventKind::MouseUp, point));
}

// Each Scene owns its own temporary home, desktop and Logic. Members are built in declaration
// order, so home and desk exist before logic, whose constructor takes desk.
struct Scene {
    explicit Scene(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        // Logic is made frontmost before any events are posted to it.
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Cors"), .plugin = QStringLiteral("SINE Player")}});
        // Selecting Violons makes the inspector show Kontakt 8 in the instrument slot, which
        // openButton reads.
        logic.tracks().select({0});
    }
    // Returns the first button inside the instrument slot of the track inspected now, so after a
    // new selection it is the other track's button; it is null if the slot has none.
    AxElement openButton() const { return ofRole(sim::handle(logic.instrumentSlot()), QStringLiteral("AXButton")).value(0); }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicInspectorSlots, EffectSlotsAboveAndBelowTheInstrumentWithOpenButtonsAndTheGroupSlot)
{
    sim::SimLogic::Options options;
    options.inspector.effectsAbove = QStringList{QStringLiteral("Channel EQ")};
    options.inspector.effectsBelow = QStringList{QStringLiteral("Compressor"), QStringLiteral("ChromaVerb")};
    Scene s(options);
    const AxElement strip = sim::handle(s.logic.inspector());
    const QList<sim::NodePtr> effects = s.logic.effectSlots();
    // One effect above and two below make three slots; the frame checks confirm their
    // top-to-bottom order around the instrument.
    ASSERT_EQ(effects.size(), 3);
    const QRectF instrument = *frame(sim::handle(s.logic.instrumentSlot()));
    EXPECT_EQ(str(sim::handle(effects[0]), ax::Title), QStringLiteral("Channel EQ"));
    EXPECT_LT(frame(sim::handle(effects[0]))->top(), instrument.top());
    EXPECT_GT(frame(sim::handle(effects[1]))->top(), instrument.top());
    EXPECT_GT(frame(sim::handle(effects[2]))->top(), frame(sim::handle(effects[1]))->top());
    // Each has its open button under its own title; the instrument's is there too.
    int opens = 0;
    // Expects four open buttons, the three effects plus the instrument, and each button's parent
    // must carry a non-empty label.
    for (const AxElement& b : ofRole(strip, QStringLiteral("AXButton")))
        if (str(b, ax::Title) == QStringLiteral("open")) {
            ++opens;
            EXPECT_FALSE(axlecture::label(axlecture::elementOf(b, ax::Parent)).isEmpty());
        }
    EXPECT_EQ(opens, 4);
    // The group slot, under the output slot; both redrawn with the track.
    const AxElement group = sim::handle(s.logic.groupSlot());
    ASSERT_FALSE(group.isNull());
    EXPECT_EQ(str(group, ax::Help), QStringLiteral("Group slot"));
    EXPECT_GT(frame(group)->top(), frame(sim::handle(s.logic.outputSlot()))->top());
    // Selecting Cors redraws the inspector: the group element read before drops out of the strip's
    // subtree, while a fresh handle from groupSlot() is in it.
    s.logic.tracks().select({1});
    EXPECT_EQ(str(sim::handle(s.logic.instrumentSlot()), ax::Title), QStringLiteral("SINE Player"));
    EXPECT_EQ(ofRole(strip, QStringLiteral("AXGroup")).size(), 1 + 1 + 3);   // the strip, the instrument, the effects
    EXPECT_TRUE(subtree(strip).contains(sim::handle(s.logic.groupSlot())));
    EXPECT_FALSE(subtree(strip).contains(group));

    // An effect's open button opens the track's plug-in window too.
    accessibility().performAction(ofRole(sim::handle(s.logic.effectSlots().first()), QStringLiteral("AXButton")).value(0), ax::Press);
    s.desk.clock().advance(1s);
    EXPECT_EQ(titles(windowsOf(s.logic)).first(), QStringLiteral("Cors"));
}

TEST(SimLogicInspectorSlots, TheInspectorMayBeHiddenOrLeaveOutTheNameField)
{
    Scene s;
    const AxElement window = sim::handle(s.logic.tracksWindow());
    const AxElement item = sim::handle(s.logic.inspector());
    const AxElement field = sim::handle(s.logic.inspectorNameField());
    ASSERT_TRUE(subtree(window).contains(item));
    s.logic.setInspectorNameField(false);
    EXPECT_FALSE(subtree(window).contains(field));
    EXPECT_TRUE(subtree(window).contains(item));
    s.logic.setInspectorNameField(true);
    EXPECT_TRUE(subtree(item).contains(field));
    // The label first, then the field, as before.
    EXPECT_EQ(kids(item).value(1), field);

    s.logic.setInspectorShown(false);
    EXPECT_FALSE(subtree(window).contains(item));
    EXPECT_FALSE(subtree(window).contains(field));
    s.logic.setInspectorShown(true);
    EXPECT_TRUE(subtree(window).contains(item));
    EXPECT_TRUE(subtree(window).contains(field));
}

TEST(SimLogicPluginWindows, AWindowOpensAtEveryPressAtTheSecondOrNeverHiddenButListedOffScreen)
{
    // At the second press only: the first is taken, nothing comes.
    {
        sim::SimLogic::Options options;
        options.inspector.opening = Opening::SecondPress;
        Scene s(options);
        accessibility().performAction(s.openButton(), ax::Press);
        s.desk.clock().advance(10s);
        EXPECT_EQ(titles(windowsOf(s.logic)), QStringList{QStringLiteral("Essai - Tracks")});
        // The first press is only counted as pending; the second clears the count to 0, and its
        // window comes after the scene's pluginWindow delay.
        EXPECT_EQ(s.logic.pendingPluginPresses(QStringLiteral("Violons")), 1);
        accessibility().performAction(s.openButton(), ax::Press);
        // Dereferences the optional pluginWindow delay, so this scene must give one.
        s.desk.clock().advance(*s.logic.inspectorScene().pluginWindow);
        EXPECT_EQ(titles(windowsOf(s.logic)).first(), QStringLiteral("Violons"));
        EXPECT_EQ(s.logic.pendingPluginPresses(QStringLiteral("Violons")), 0);
    }
    // Never: the press makes a window the window server lists off-screen, out of
    // Logic's AXWindows, never drawn.
    {
        sim::SimLogic::Options options;
        options.inspector.opening = Opening::Never;
        Scene s(options);
        // Screen capture is allowed before the window lists are read; the test asserts that both
        // lists come back.
        s.desk.setScreenCaptureAllowed(true);
        // Two presses still make a single hidden window, as the size of 1 shows, and AXWindows
        // keeps listing only the tracks window.
        accessibility().performAction(s.openButton(), ax::Press);
        accessibility().performAction(s.openButton(), ax::Press);
        s.desk.clock().advance(10s);
        EXPECT_EQ(titles(windowsOf(s.logic)), QStringList{QStringLiteral("Essai - Tracks")});
        ASSERT_EQ(s.logic.hiddenPluginWindows().size(), 1);
        const std::optional<QList<WindowInfo>> listed = screen().windowList(windowlist::ExcludeDesktopElements);
        ASSERT_TRUE(listed);
        QStringList seen;
        // Each of Logic's listed windows becomes "name[ off] WxH". The plug-in window is expected
        // as "Violons off 700x500", listed before the tracks window.
        for (const WindowInfo& w : *listed)
            if (w.ownerPid == s.logic.pid())
                seen << w.name + (w.onScreen ? QString() : QStringLiteral(" off")) + QStringLiteral(" %1x%2").arg(w.bounds.width()).arg(w.bounds.height());
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Violons off 700x500"), QStringLiteral("Essai - Tracks 1440x875")}));
        // With OnScreenOnly, the off-screen plug-in window must not appear under any owner.
        const std::optional<QList<WindowInfo>> onScreenOnly = screen().windowList(windowlist::OnScreenOnly);
        ASSERT_TRUE(onScreenOnly);
        for (const WindowInfo& w : *onScreenOnly)
            EXPECT_NE(w.name, QStringLiteral("Violons"));
    }
}

TEST(SimLogicPluginWindows, WithoutTheCloseAttributeTheCloseButtonLiesDeeper)
{
    sim::SimLogic::Options options;
    // With closeAttribute false, the window's AXCloseButton attribute is null. The button is then
    // found by its subrole anywhere in the subtree, and the kids check shows it is not a direct
    // child.
    options.inspector.closeAttribute = false;
    Scene s(options);
    accessibility().performAction(s.openButton(), ax::Press);
    s.desk.clock().advance(1s);
    const AxElement window = windowsOf(s.logic).first();
    ASSERT_EQ(str(window, ax::Title), QStringLiteral("Violons"));
    EXPECT_TRUE(accessibility().attribute(window, ax::CloseButton).element().isNull());
    AxElement close;
    for (const AxElement& e : subtree(window))
        if (str(e, ax::Subrole) == QStringLiteral("AXCloseButton"))
            close = e;
    ASSERT_FALSE(close.isNull());
    EXPECT_FALSE(kids(window).contains(close));
    // Pressing the deeper button succeeds and closes the plug-in window, which leaves only the
    // tracks window.
    EXPECT_EQ(accessibility().performAction(close, ax::Press), AxStatus::Success);
    EXPECT_EQ(titles(windowsOf(s.logic)), QStringList{QStringLiteral("Essai - Tracks")});
}

TEST(SimLogicPluginWindows, APlayersWindowDrawsItsLinesLaterAndItsTabShowsAnotherPage)
{
    Scene s;
    s.desk.setScreenCaptureAllowed(true);
    sim::SimLogic::PlayerWindow sine;
    // Each line's rect is a fraction of the window. Performance spans x 0.4 to 0.6 and y 0.8 to
    // 0.84, so its centre is at x 0.5 and y 0.82.
    sine.lines = {{QStringLiteral("SINE"), QRectF(0.05, 0.9, 0.1, 0.04)}, {QStringLiteral("Performance"), QRectF(0.4, 0.8, 0.2, 0.04)}};
    sine.draws = 700ms;
    sine.tab = QStringLiteral("Performance");
    sine.afterTab = {{QStringLiteral("Loaded Articulations"), QRectF(0.1, 0.6, 0.3, 0.04)},
                     {QStringLiteral("Violins Legato"), QRectF(0.1, 0.55, 0.3, 0.04)}};
    s.logic.setPlayerWindow(QStringLiteral("Violons"), sine);
    // Finds Logic's shareable window whose name equals the element's title, captures it at
    // 1400x1000 and returns the recognised text in recognizer order; the result is empty while
    // nothing is drawn.
    const auto read = [&](const AxElement& w) {
        const ShareableContent content = screen().shareableContent(true);
        QStringList out;
        for (const WindowInfo& info : content.windows)
            if (info.name == str(w, ax::Title) && info.ownerPid == s.logic.pid()) {
                const Capture c = screen().captureWindow(info.number, QSize(1400, 1000));
                for (const TextCandidatePtr& t : textRecognizer().recognize(c.image, {}).value_or(QList<TextCandidatePtr>{}))
                    out << t->text();
            }
        return out;
    };
    accessibility().performAction(s.openButton(), ax::Press);
    s.desk.clock().advance(*s.logic.inspectorScene().pluginWindow);
    const AxElement window = windowsOf(s.logic).first();
    // Just after opening, the window has drawn nothing; its lines come sine.draws, 700ms, later.
    EXPECT_TRUE(read(window).isEmpty());
    s.desk.clock().advance(700ms);
    EXPECT_EQ(read(window), (QStringList{QStringLiteral("SINE"), QStringLiteral("Performance")}));

    // A click beside the tab does nothing; on it, the page follows later.
    const QRectF f = *frame(window);
    // The y is taken as (1 - 0.82) of the height from the top, because the rect fractions count
    // from the bottom. x 0.2 lies left of the tab's 0.4 to 0.6, so no tab click is counted; the
    // next click, at x 0.5, lands on the tab.
    clickAt({f.x() + 0.2 * f.width(), f.y() + (1 - 0.82) * f.height()});
    s.desk.clock().advance(1s);
    EXPECT_EQ(s.logic.tabClicks(QStringLiteral("Violons")), 0);
    clickAt({f.x() + 0.5 * f.width(), f.y() + (1 - 0.82) * f.height()});
    // The tab click is counted at once, but the page changes only after sine.tabDelay, so the two
    // old lines are still read.
    EXPECT_EQ(s.logic.tabClicks(QStringLiteral("Violons")), 1);
    EXPECT_EQ(read(window).size(), 2);
    s.desk.clock().advance(sine.tabDelay);
    EXPECT_EQ(read(window), (QStringList{QStringLiteral("Loaded Articulations"), QStringLiteral("Violins Legato")}));

    // A player that draws again while loading, its tab readable only then.
    sine.lines = {{QStringLiteral("SINE"), QRectF(0.05, 0.9, 0.1, 0.04)}};
    sine.draws = 0ms;
    // With draws at 0ms only SINE is drawn at first; the redraw at 1200ms adds the Performance tab
    // line.
    sine.redraws = {{1200ms, {{QStringLiteral("SINE"), QRectF(0.05, 0.9, 0.1, 0.04)}, {QStringLiteral("Performance"), QRectF(0.4, 0.8, 0.2, 0.04)}}}};
    s.logic.setPlayerWindow(QStringLiteral("Violons"), sine);
    // The plug-in window is raised, then closed through the close button of window, and opened
    // again so it takes the new player settings.
    accessibility().performAction(windowsOf(s.logic).first(), ax::Raise);
    accessibility().performAction(axlecture::elementOf(window, ax::CloseButton), ax::Press);
    accessibility().performAction(s.openButton(), ax::Press);
    s.desk.clock().advance(*s.logic.inspectorScene().pluginWindow);
    const AxElement again = windowsOf(s.logic).first();
    EXPECT_EQ(read(again), QStringList{QStringLiteral("SINE")});
    // These clicks reuse the frame f of the first window. Before the redraw the tab is not drawn,
    // so this click leaves tabClicks at 1. The 1s and 200ms advances add up to the redraw's
    // 1200ms, after which the same click counts.
    clickAt({f.x() + 0.5 * f.width(), f.y() + (1 - 0.82) * f.height()});
    s.desk.clock().advance(1s);
    EXPECT_EQ(s.logic.tabClicks(QStringLiteral("Violons")), 1);
    s.desk.clock().advance(200ms);
    EXPECT_EQ(read(again), (QStringList{QStringLiteral("SINE"), QStringLiteral("Performance")}));
    clickAt({f.x() + 0.5 * f.width(), f.y() + (1 - 0.82) * f.height()});
    EXPECT_EQ(s.logic.tabClicks(QStringLiteral("Violons")), 2);
    s.desk.clock().advance(sine.tabDelay);
    EXPECT_EQ(read(again).first(), QStringLiteral("Loaded Articulations"));

    // A player that never draws.
    sine.draws = std::nullopt;
    // With draws set to nullopt the player never draws. Selecting Cors makes openButton return
    // Cors's button, and 60s later its window is still empty.
    s.logic.setPlayerWindow(QStringLiteral("Cors"), sine);
    s.logic.tracks().select({1});
    accessibility().performAction(s.openButton(), ax::Press);
    s.desk.clock().advance(60s);
    EXPECT_EQ(str(windowsOf(s.logic).first(), ax::Title), QStringLiteral("Cors"));
    EXPECT_TRUE(read(windowsOf(s.logic).first()).isEmpty());
}
