// The simulated desktop keeps the real desktop's rules, seen through the platform
// services alone: asynchronous activation, clicks, stacking, modal alerts,
// untrusted events, held modifiers, per-handle time-outs, window titles, the
// Trash.

#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

void post(InputEvent e)
{
    input().post(e);
}

// Down then up at the same point with the same flags, in that order: the desktop only counts a
// click when an up follows a down on the same element.
void clickAt(QPointF p, quint64 flags = 0)
{
    post(InputEvent::mouse(EventKind::MouseDown, p, flags));
    post(InputEvent::mouse(EventKind::MouseUp, p, flags));
}

// Down then up with the same code, text and flags; the text stays empty for shortcuts such as
// Command-S, where only the code and flags matter.
void typeKey(quint16 code, const QString& text = {}, quint64 flags = 0)
{
    post(InputEvent::key(EventKind::KeyDown, code, flags, text));
    post(InputEvent::key(EventKind::KeyUp, code, flags, text));
}

// A button that counts its clicks and keeps the flags of the last one.
struct Counted {
    int clicks = 0;
    quint64 flags = 0;
    sim::NodePtr node;
    // The click handler captures this, so each Counted must stay where it was built: a copy would
    // share the node, but the handler would go on counting into the original.
    Counted(const QString& title, const QRectF& frame)
        : node(El(QStringLiteral("AXButton")).title(title).frame(frame).onClick([this](sim::Node&, const InputEvent& e) {
            ++clicks;
            flags = e.flags;
        }))
    {
    }
};

// An application in front with a button and the focused text field of one window.
struct InFront {
    // Members are built in declaration order (desk, app, button, field), all before this body
    // runs, so the window can already hold button.node and field.
    InFront()
        : app(desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example")))
    {
        // The button covers x 20–80, y 20–40 and the field x 20–120, y 60–80, so a click at (30,
        // 30) lands on the button.
        desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}).add(button.node).add(field));
        // The application comes forward before focus is set, so typed keys reach the field at
        // once, with no activation lag to wait out.
        desk.setFrontmost(app.pid);
        desk.setFocus(app, field);
    }
    // Must stay declared before app, whose initializer calls desk.addApp.
    sim::SimDesktop desk;
    // Refers to an application held by desk, so it is only valid while desk lives.
    sim::SimApp& app;
    Counted button{QStringLiteral("OK"), {20, 20, 60, 20}};
    sim::NodePtr field = El(QStringLiteral("AXTextField")).editable().frame({20, 60, 100, 20});
};

} // namespace

TEST(SimDesktop, ActivationIsAcceptedAtOnceAndHappensAfterTheLag)
{
    struct Case {
        const char* how;
        // Returns whether the request was accepted, which is not the same as the application being
        // in front.
        std::function<bool(qint64 pid)> ask;
    };
    const Case cases[] = {
        {"workspace", [](qint64 pid) { return workspace().activate(pid); }},
        {"AXFrontmost", [](qint64 pid) {
             // Folds the status into the bool the other way returns, so both cases share the
             // checks below.
             return accessibility().setAttribute(accessibility().applicationElement(pid), ax::Frontmost, true) == AxStatus::Success;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh desktop per case, so the lag and the applications of one way do not carry over
        // into the next.
        sim::SimDesktop desk;
        desk.setActivationLag(250ms);
        sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
        EXPECT_TRUE(c.ask(app.pid));
        // Accepted, yet nothing has moved: the test process itself is still frontmost, and the
        // workspace also reports the application as inactive.
        EXPECT_EQ(desk.frontmostPid(), ownProcessId());
        EXPECT_FALSE(workspace().runningApplication(app.pid)->active);
        // With a lag of 250 ms, 249 ms leaves the front unchanged; the last millisecond reaches
        // the lag exactly and brings the application forward.
        desk.clock().advance(249ms);
        EXPECT_EQ(desk.frontmostPid(), ownProcessId());
        desk.clock().advance(1ms);
        EXPECT_EQ(desk.frontmostPid(), app.pid);

        // An application that refuses never comes forward, however long one waits.
        sim::SimApp& stubborn = desk.addApp(QStringLiteral("com.example.other"), QStringLiteral("Other"));
        stubborn.refusesActivation = true;
        // Still accepted, and 2 s, eight times the lag, is long enough to show that the refusal is
        // lasting.
        EXPECT_TRUE(c.ask(stubborn.pid));
        desk.clock().advance(2s);
        EXPECT_EQ(desk.frontmostPid(), app.pid);
    }
}

TEST(SimDesktop, AClickOnABackgroundWindowActivatesItsApplicationAndReachesNothing)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    Counted button(QStringLiteral("OK"), {20, 20, 60, 20});
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}).add(button.node));

    // (30, 30) is inside the button, but the application is in the background: the down only asks
    // for activation, and the lag still applies.
    clickAt({30, 30});
    EXPECT_EQ(button.clicks, 0);
    EXPECT_EQ(desk.frontmostPid(), ownProcessId());
    // Advances by whatever lag the desktop has, so the test does not depend on its default value.
    desk.clock().advance(desk.activationLag());
    EXPECT_EQ(desk.frontmostPid(), app.pid);

    // In front now: the same click reaches the button.
    clickAt({30, 30});
    EXPECT_EQ(button.clicks, 1);
}

TEST(SimDesktop, AClickIsADownAndAnUpOnTheSameElement)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    Counted left(QStringLiteral("A"), {10, 10, 50, 20});
    Counted right(QStringLiteral("B"), {100, 10, 50, 20});
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}).add(left.node).add(right.node));
    desk.setFrontmost(app.pid);

    struct Case {
        QPointF down;
        QPointF up;
        int leftClicks;
        int rightClicks;
    };
    // Left spans x 10–60 and right x 100–150. The counters are never reset, so each expected count
    // is the running total: the fifth case, down at 120 and up at 110, both on the right, makes
    // right 1 while left keeps its 1 from the fourth.
    const Case cases[] = {
        {{20, 20}, {120, 20}, 0, 0}, // pressed on one, released on the other
        {{120, 20}, {20, 20}, 0, 0},
        {{20, 20}, {300, 200}, 0, 0}, // released on the window's background
        {{20, 20}, {25, 22}, 1, 0},
        {{120, 20}, {110, 15}, 1, 1},
    };
    for (const Case& c : cases) {
        post(InputEvent::mouse(EventKind::MouseDown, c.down));
        post(InputEvent::mouse(EventKind::MouseUp, c.up));
        // The x coordinates tell the failing case apart in the message.
        EXPECT_EQ(left.clicks, c.leftClicks) << c.down.x() << " → " << c.up.x();
        EXPECT_EQ(right.clicks, c.rightClicks) << c.down.x() << " → " << c.up.x();
    }
    // An up without its down clicks nothing.
    post(InputEvent::mouse(EventKind::MouseUp, {20, 20}));
    EXPECT_EQ(left.clicks, 1);
}

TEST(SimDesktop, AClickOnATextOrAGroupGoesUpToTheNearestAncestorThatTakesClicks)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    // A row that selects on click, holding a text, a group with an image, a button
    // with a handler and one without; the window takes no clicks.
    int rowClicks = 0;
    quint64 rowFlags = 0;
    Counted handled(QStringLiteral("M"), {300, 10, 20, 20});
    sim::NodePtr plain = El(QStringLiteral("AXButton")).title(QStringLiteral("S")).frame({330, 10, 20, 20});
    // The row spans 0–400 by 0–40. The text covers x 40–140, the group 150–210 with the image at
    // 160–180, the handled button 300–320 and the plain one 330–350.
    sim::NodePtr row = El(QStringLiteral("AXLayoutItem"))
                           .frame({0, 0, 400, 40})
                           .onClick([&](sim::Node& n, const InputEvent& e) {
                               // The handler receives the row itself, not the text or image that
                               // was hit.
                               EXPECT_EQ(n.role(), QStringLiteral("AXLayoutItem"));
                               ++rowClicks;
                               rowFlags = e.flags;
                           })
                           .add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Cors")).frame({40, 10, 100, 20}))
                           .add(El(QStringLiteral("AXGroup")).frame({150, 5, 60, 30}).add(El(QStringLiteral("AXImage")).frame({160, 10, 20, 20})))
                           .add(handled.node)
                           .add(plain);
    // The window's own text, at y 100–120, lies outside the row, so nothing above it takes clicks.
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 600, 300}).add(row).add(El(QStringLiteral("AXStaticText")).frame({10, 100, 100, 20})));
    desk.setFrontmost(app.pid);

    struct Case {
        const char* what;
        QPointF down;
        QPointF up;
        int rowClicks;
        int buttonClicks;
    };
    // Down and up must resolve to the same taker. Text and the empty part both resolve to the row,
    // giving one click. A button, with or without a handler, keeps the click for itself, so down
    // on the text and up on a button match nothing.
    const Case cases[] = {
        {"the text", {50, 20}, {50, 20}, 1, 0},
        {"the image inside a group", {165, 15}, {165, 15}, 1, 0},
        {"the row's empty part", {250, 20}, {250, 20}, 1, 0},
        {"down on the text, up on the empty part: the same taker", {50, 20}, {250, 20}, 1, 0},
        {"a button with a handler keeps its click", {305, 15}, {305, 15}, 0, 1},
        {"a button without a handler keeps it too", {335, 15}, {335, 15}, 0, 0},
        {"down on the text, up on the button", {50, 20}, {305, 15}, 0, 0},
        {"a text of the window, which takes no clicks", {20, 110}, {20, 110}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, unlike the previous test, so the expected counts are per case.
        rowClicks = 0;
        handled.clicks = 0;
        // Shift on both down and up shows that the flags reach the ancestor's handler unchanged.
        post(InputEvent::mouse(EventKind::MouseDown, c.down, keys::ShiftFlag));
        post(InputEvent::mouse(EventKind::MouseUp, c.up, keys::ShiftFlag));
        EXPECT_EQ(rowClicks, c.rowClicks);
        EXPECT_EQ(handled.clicks, c.buttonClicks);
        // Checked only when the row was clicked; otherwise rowFlags still holds an earlier case's
        // value.
        if (c.rowClicks) {
            EXPECT_EQ(rowFlags, keys::ShiftFlag);
        }
    }
}

TEST(SimDesktop, ADragIsADownDraggedEventsAndAnUpThatTheElementUnderTheDownReceives)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    // Two rows that take clicks and drags, each with its name text; the first
    // holds a button, which takes no drags.
    struct Row {
        int clicks = 0;
        QList<sim::Drag> drags;
        sim::NodePtr text;
        sim::NodePtr node;
    };
    // The handlers capture references to these elements, so the array must not move; reassigning
    // an element in place, as the loop below does, keeps the same addresses.
    Row rows[2];
    Counted button(QStringLiteral("M"), {300, 10, 20, 20});
    for (int i = 0; i < 2; ++i) {
        Row& r = rows[i];
        // Row 0 spans y 0–40 and row 1 y 40–80, and each text sits 10 below its row's top.
        const double top = 40.0 * i;
        r.text = El(QStringLiteral("AXStaticText")).value(QStringLiteral("Row %1").arg(i)).frame({40, top + 10, 100, 20});
        El row = El(QStringLiteral("AXLayoutItem"))
                     .frame({0, top, 400, 40})
                     .onClick([&r](sim::Node&, const InputEvent&) { ++r.clicks; })
                     .onDrag([&r](sim::Node& n, const sim::Drag& d) {
                         EXPECT_EQ(n.role(), QStringLiteral("AXLayoutItem"));
                         r.drags << d;
                     })
                     .add(r.text);
        // Only the first row holds the button.
        if (i == 0)
            row.add(button.node);
        // Stored as a NodePtr so the window and the checks can refer to the row's node.
        r.node = row;
    }
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 600, 300}).add(rows[0].node).add(rows[1].node));
    desk.setFrontmost(app.pid);

    // onA hits row 0's text (x 40–140, y 10–30), onB hits row 1's text (y 50–70), and onButton
    // hits the button at 300–320 by 10–30.
    const QPointF onA(50, 20);
    const QPointF onB(60, 65);
    const QPointF onButton(305, 15);
    // The path goes from y 30 in row 0 to y 60 in row 1, crossing the boundary between the rows at
    // 40.
    const QList<QPointF> path{{52, 30}, {56, 45}, {60, 60}};
    // Every event of the gesture carries the same flags, so the recorded drag flags can be
    // compared with them.
    const auto gesture = [](QPointF down, const QList<QPointF>& dragged, QPointF up, quint64 flags = 0) {
        post(InputEvent::mouse(EventKind::MouseDown, down, flags));
        for (const QPointF& p : dragged)
            post(InputEvent::mouse(EventKind::MouseDragged, p, flags));
        post(InputEvent::mouse(EventKind::MouseUp, up, flags));
    };

    struct Case {
        const char* what;
        QPointF down;
        QList<QPointF> dragged;
        QPointF up;
        int dragsOfA;
        int clicksOfA;
    };
    // A drag needs at least one dragged event between the down and the up; with none, separate
    // points make neither a click nor a drag. The button, which takes no drags, absorbs a gesture
    // that starts on it, so row A gets nothing either.
    const Case cases[] = {
        {"from one row onto the other", onA, path, onB, 1, 0},
        {"back onto the row it began on: a drag, not a click", onA, path, onA, 1, 0},
        {"one dragged event is enough", onA, {onB}, onB, 1, 0},
        {"down and up apart with no dragged event: neither", onA, {}, onB, 0, 0},
        {"down and up together: a click", onA, {}, onA, 0, 1},
        {"from a button, which takes no drags", onButton, path, onB, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the counts but keeps the same text and node, so the handlers, which captured
        // these elements, keep writing to them.
        rows[0] = Row{0, {}, rows[0].text, rows[0].node};
        rows[1] = Row{0, {}, rows[1].text, rows[1].node};
        button.clicks = 0;
        gesture(c.down, c.dragged, c.up, keys::ShiftFlag);
        EXPECT_EQ(rows[0].drags.size(), c.dragsOfA);
        EXPECT_EQ(rows[0].clicks, c.clicksOfA);
        EXPECT_TRUE(rows[1].drags.isEmpty());
        EXPECT_EQ(rows[1].clicks, 0);
        EXPECT_EQ(button.clicks, 0);
        if (!rows[0].drags.isEmpty()) {
            const sim::Drag& d = rows[0].drags.first();
            EXPECT_EQ(d.from, c.down);
            EXPECT_EQ(d.path, c.dragged);
            EXPECT_EQ(d.to, c.up);
            // under is the deepest element below the up point, the text rather than its row: row
            // 1's text for onB, row 0's for onA.
            EXPECT_EQ(d.under, c.up == onB ? rows[1].text : rows[0].text);
            EXPECT_EQ(d.flags, keys::ShiftFlag);
        }
    }

    // Dragged events with no button down are mere moves: the next down and up
    // click.
    rows[0].clicks = 0;
    // A click on row 1 leaves the pointer up before the stray dragged event.
    gesture(onB, {}, onB);
    post(InputEvent::mouse(EventKind::MouseDragged, onA));
    gesture(onA, {}, onA);
    EXPECT_EQ(rows[0].clicks, 1);
    EXPECT_TRUE(rows[0].drags.isEmpty());

    // Under a modal alert, or with an alert come during the drag, nothing; with the
    // application in the background, the down only brings it forward.
    const sim::NodePtr alert = desk.addWindow(app, El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog")).modal().frame({400, 200, 150, 80}));
    gesture(onA, path, onB);
    alert->detach();
    // Here the alert only arrives after the down and the dragged event, and the up still yields
    // neither a drag nor a click.
    post(InputEvent::mouse(EventKind::MouseDown, onA));
    post(InputEvent::mouse(EventKind::MouseDragged, onB));
    const sim::NodePtr later = desk.addWindow(app, El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog")).modal().frame({400, 200, 150, 80}));
    post(InputEvent::mouse(EventKind::MouseUp, onB));
    later->detach();
    // Puts the test process in front, so the application is now in the background.
    desk.setFrontmost(desk.self().pid);
    gesture(onA, path, onB);
    // Still empty and still the single click from above, despite the four gestures since.
    EXPECT_TRUE(rows[0].drags.isEmpty());
    EXPECT_EQ(rows[0].clicks, 1);
    desk.clock().advance(desk.activationLag());
    EXPECT_EQ(desk.frontmostPid(), app.pid);
    gesture(onA, path, onB);
    // Exactly one: the drags list was never reset, so this confirms that none of the blocked
    // gestures recorded a drag.
    EXPECT_EQ(rows[0].drags.size(), 1);
}

TEST(SimDesktop, HitTestingFollowsTheStackingOrder)
{
    // Each scene has a window first, then something over the same point; the
    // window is raised afterwards where the scene says so.
    struct Case {
        const char* scene;
        std::function<sim::NodePtr(sim::SimDesktop&, sim::SimApp&)> over;
        bool raiseWindow;
    };
    const Case cases[] = {
        {"a pop-up menu", [](sim::SimDesktop&, sim::SimApp& a) { return a.element->add(El(QStringLiteral("AXMenu")).frame({0, 0, 200, 200})); }, true},
        {"an alert", [](sim::SimDesktop& d, sim::SimApp& a) {
             return d.addWindow(a, El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog")).frame({0, 0, 200, 200}));
         },
         true},
        {"a window opened later", [](sim::SimDesktop& d, sim::SimApp& a) { return d.addWindow(a, El(QStringLiteral("AXWindow")).frame({0, 0, 200, 200})); },
         false},
        {"a floating panel", [](sim::SimDesktop& d, sim::SimApp& a) { return d.addWindow(a, El(QStringLiteral("AXWindow")).floating().frame({0, 0, 200, 200})); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        sim::SimDesktop desk;
        sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
        desk.setFrontmost(app.pid);
        const sim::NodePtr window = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}));
        const sim::NodePtr over = c.over(desk, app);
        if (c.raiseWindow)
            desk.raise(window); // pop-ups and alerts stay above any window
        // (50, 50) lies under both; (300, 250) is outside the 200 × 200 cover, so only the window
        // is there.
        EXPECT_EQ(desk.elementAt({50, 50}), over);
        EXPECT_EQ(desk.elementAt({300, 250}), window);
    }

    // Raising the window below brings it back over another ordinary window.
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    const sim::NodePtr first = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}));
    const sim::NodePtr second = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}));
    EXPECT_EQ(desk.elementAt({50, 50}), second);
    // The raise goes through the accessibility action on the window's handle, not through
    // desk.raise.
    EXPECT_EQ(accessibility().performAction(sim::handle(first), ax::Raise), AxStatus::Success);
    EXPECT_EQ(desk.elementAt({50, 50}), first);

    // A floating panel opened first stays over the ordinary windows, under an
    // alert; AXWindows lists them in that order.
    const sim::NodePtr panel = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("panel")).floating().frame({0, 0, 100, 100}));
    const sim::NodePtr third = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("third")).frame({0, 0, 400, 300}));
    EXPECT_EQ(desk.elementAt({50, 50}), panel);
    // (150, 150) is outside the 100 × 100 panel, so the window opened last answers there.
    EXPECT_EQ(desk.elementAt({150, 150}), third);
    const sim::NodePtr alert = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("alert")).subrole(QStringLiteral("AXDialog")).frame({0, 0, 60, 60}));
    EXPECT_EQ(desk.elementAt({30, 30}), alert);
    const QList<AxElement> windows = accessibility().attribute(accessibility().applicationElement(app.pid), ax::Windows).elements();
    // Five windows: first, second, panel, third and alert. Only the front three are checked, front
    // to back; the order of the two older ones is left open.
    ASSERT_EQ(windows.size(), 5);
    EXPECT_EQ(windows.mid(0, 3), (QList<AxElement>{sim::handle(alert), sim::handle(panel), sim::handle(third)}));
}

TEST(SimDesktop, AModalAlertBlocksPressesKeysAndClicksElsewhereUntilAnswered)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    int saves = 0;
    // Counts only Command-S key downs whose flags are exactly Command, so a held Shift or a key up
    // is not counted.
    app.onKey = [&](sim::Node&, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::S && e.flags == keys::CommandFlag)
            ++saves;
        return true;
    };
    int pressed = 0;
    Counted button(QStringLiteral("Go"), {10, 10, 60, 20});
    // The press counter sits outside the node, so a press that is answered Success but not run
    // shows up as 0.
    button.node->actions.insert(ax::Press, [&](sim::Node&) {
        ++pressed;
        return AxStatus::Success;
    });
    sim::NodePtr field = El(QStringLiteral("AXTextField")).editable().frame({10, 50, 100, 20});
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 800, 600}).add(button.node).add(field));
    // The menu bar hangs off the application element, and the menu item starts enabled.
    sim::NodePtr bar = app.element->add(El(QStringLiteral("AXMenuBar")));
    int menuRuns = 0;
    sim::NodePtr item = El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Save")).attr(ax::Enabled, true).onPress([&](sim::Node&) { ++menuRuns; });
    bar->add(El(QStringLiteral("AXMenuBarItem")).title(QStringLiteral("File")).add(El(QStringLiteral("AXMenu")).add(item)));
    desk.setFrontmost(app.pid);
    desk.setFocus(app, field);

    bool answered = false;
    sim::NodePtr ok = El(QStringLiteral("AXButton")).title(QStringLiteral("OK")).frame({500, 420, 60, 20});
    sim::NodePtr alert = desk.addWindow(app, El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog")).modal().frame({400, 300, 300, 150}).add(ok));
    // Set after the alert is created so that it can capture alert; answering removes the alert,
    // which lifts the block.
    ok->actions.insert(ax::Press, [&](sim::Node&) {
        answered = true;
        alert->detach();
        return AxStatus::Success;
    });

    // Under the alert: a press elsewhere is taken and ignored, a menu says no.
    EXPECT_EQ(accessibility().performAction(sim::handle(button.node), ax::Press), AxStatus::Success);
    EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Failure);
    // The item was created enabled, but reads as disabled while the alert is up.
    EXPECT_EQ(accessibility().attribute(sim::handle(item), ax::Enabled).boolean(), false);
    typeKey(keys::A, QStringLiteral("a"));
    typeKey(keys::S, {}, keys::CommandFlag);
    clickAt({20, 20});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(menuRuns, 0);
    EXPECT_EQ(button.node->presses, 0);
    // The typed "a" never reached the focused field, and Command-S never reached onKey.
    EXPECT_EQ(field->text(ax::Value), QString());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(button.clicks, 0);

    // A click on the alert's own button answers it; then everything works again.
    clickAt({510, 430});
    EXPECT_TRUE(answered);
    EXPECT_EQ(accessibility().performAction(sim::handle(button.node), ax::Press), AxStatus::Success);
    EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Success);
    typeKey(keys::A, QStringLiteral("a"));
    typeKey(keys::S, {}, keys::CommandFlag);
    clickAt({20, 20});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(menuRuns, 1);
    EXPECT_EQ(field->text(ax::Value), QStringLiteral("a"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(button.clicks, 1);
}

TEST(SimDesktop, ADisabledElementRefusesItsActions)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    int runs = 0;
    sim::NodePtr item = El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Close")).attr(ax::Enabled, false).onPress([&](sim::Node&) { ++runs; });
    desk.addWindow(app, El(QStringLiteral("AXWindow")).add(item));
    EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Failure);
    EXPECT_EQ(runs, 0);
    item->set(ax::Enabled, true);
    EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Success);
    EXPECT_EQ(runs, 1);
}

TEST(SimDesktop, EventsOfAnUntrustedProcessAreDropped)
{
    // References into the scene, so the checks read like the other tests; they are valid while
    // scene lives.
    InFront scene;
    sim::SimDesktop& desk = scene.desk;
    Counted& button = scene.button;
    const sim::NodePtr& field = scene.field;
    QList<KeyDownSeen> seen;
    // The token is kept so the monitor can be removed before seen goes out of scope.
    const int token = keyMonitor().addKeyDownMonitor([&](const KeyDownSeen& k) { seen << k; });

    desk.setAccessibilityTrusted(false);
    // Posting still reports success; the drop shows only in the recorded events.
    EXPECT_TRUE(input().post(InputEvent::key(EventKind::KeyDown, keys::A, 0, QStringLiteral("x"))));
    clickAt({30, 30});
    EXPECT_EQ(field->text(ax::Value), QString());
    EXPECT_EQ(button.clicks, 0);
    EXPECT_TRUE(seen.isEmpty());
    // One key down plus the click's down and up, each recorded and each marked dropped.
    ASSERT_EQ(desk.events().size(), 3);
    for (const sim::PostedEvent& e : desk.events())
        EXPECT_TRUE(e.dropped);

    desk.setAccessibilityTrusted(true);
    // One key down and one key up: the monitor sees only the down, hence a single entry.
    typeKey(keys::A, QStringLiteral("x"));
    clickAt({30, 30});
    EXPECT_EQ(field->text(ax::Value), QStringLiteral("x"));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_FALSE(desk.events().last().dropped);
    keyMonitor().removeMonitor(token);
}

TEST(SimDesktop, ModifiersHeldByAFlagsChangedEventApplyToLaterKeysAndClicks)
{
    InFront scene;
    sim::SimDesktop& desk = scene.desk;
    Counted& button = scene.button;
    const sim::NodePtr& field = scene.field;

    // Command left down by an earlier event: typing becomes shortcuts.
    post(InputEvent::key(EventKind::FlagsChanged, keys::Command, keys::CommandFlag));
    EXPECT_EQ(desk.heldModifiers(), keys::CommandFlag);
    // The text "b" would be typed, but with Command held the key becomes a shortcut and the field
    // stays empty.
    typeKey(keys::A, QStringLiteral("b"));
    clickAt({30, 30}, keys::ShiftFlag);
    EXPECT_EQ(field->text(ax::Value), QString());
    // The click's own Shift is merged with the held Command.
    EXPECT_EQ(button.flags, keys::CommandFlag | keys::ShiftFlag);
    // events()[0] is the FlagsChanged and [1] the key down: the record keeps the effective flags
    // beside the unchanged posted event, whose flags were 0.
    EXPECT_EQ(desk.events()[1].flags, keys::CommandFlag);
    EXPECT_EQ(desk.events()[1].event.flags, 0u);

    // Released: keys type again and clicks carry only their own flags.
    post(InputEvent::key(EventKind::FlagsChanged, keys::Command, 0));
    typeKey(keys::A, QStringLiteral("b"));
    clickAt({30, 30});
    // The field receives the event's text, "b", not a letter derived from keys::A.
    EXPECT_EQ(field->text(ax::Value), QStringLiteral("b"));
    EXPECT_EQ(button.flags, 0u);
}

TEST(SimDesktop, TheMessagingTimeOutBelongsToTheHandle)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("W")));
    const AxElement quick = accessibility().applicationElement(app.pid);
    const AxElement copy = quick;
    const AxElement other = accessibility().applicationElement(app.pid);
    // The two handles compare equal, yet the time-out set on one does not reach the other.
    EXPECT_EQ(quick, other);
    ASSERT_EQ(accessibility().setMessagingTimeout(quick, 1.0), AxStatus::Success);
    // The window handle is read through quick, to check below whether it inherits quick's
    // time-out.
    const AxElement window = accessibility().attribute(quick, ax::Windows).elements().value(0);
    ASSERT_FALSE(window.isNull());

    app.unresponsive = true;
    struct Case {
        const char* handle;
        AxElement element;
        qint64 waitMs;
    };
    // quick and its copy share the 1 s time-out; the other handle and the window read through
    // quick keep the 6 s default.
    const Case cases[] = {
        {"the handle set to 1 s", quick, 1000},
        {"a copy of it", copy, 1000},
        {"another handle of the same application", other, 6000},
        {"an element read through the handle", window, 6000},
    };
    for (const Case& c : cases) {
        // The wait is measured on the desktop's clock, so the expected values are exact
        // milliseconds.
        const qint64 before = desk.clock().monotonicMs();
        EXPECT_EQ(accessibility().attribute(c.element, ax::Title).status, AxStatus::CannotComplete) << c.handle;
        EXPECT_EQ(desk.clock().monotonicMs() - before, c.waitMs) << c.handle;
    }
}

TEST(SimDesktop, WindowTitlesInTheWindowListNeedTheScreenCapturePermission)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Projet - Pistes")).frame({0, 0, 1200, 800}));
    desk.addWindow(desk.self(), El(QStringLiteral("AXWindow")).title(QStringLiteral("TesmoraTemplate")).frame({0, 0, 600, 400}));
    // Maps each owner's process to a window name; an absent list gives an empty map. Each process
    // here has one window, so no name overwrites another.
    const auto titles = [] {
        QMap<qint64, QString> out;
        const auto list = screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements);
        for (const WindowInfo& w : list.value_or(QList<WindowInfo>{}))
            out.insert(w.ownerPid, w.name);
        return out;
    };
    desk.setScreenCaptureAllowed(false);
    // Without the permission another application's title comes back empty, while the test
    // process's own title still shows.
    EXPECT_EQ(titles().value(app.pid), QString());
    EXPECT_EQ(titles().value(ownProcessId()), QStringLiteral("TesmoraTemplate"));
    // With no options the list still holds both windows; only the titles depend on the permission.
    EXPECT_EQ(screen().windowList(0)->size(), 2);
    desk.setScreenCaptureAllowed(true);
    EXPECT_EQ(titles().value(app.pid), QStringLiteral("Projet - Pistes"));
}

TEST(SimDesktop, MovingToTheTrashMovesTheItemIntoTheHomesTrashAndRecordsIt)
{
    sim::SimDesktop desk;
    // Without a temporary home nothing moves: the user's Trash is never reached.
    EXPECT_FALSE(workspace().moveToTrash(QDir::homePath() + QStringLiteral("/nothing-here")));

    test::TempHome home;
    // write returns the path of the written file; paquet is two levels up, the Music/A.logicx
    // folder.
    const QString folder = home.write(home.home(QStringLiteral("Music/A.logicx/Resources/x.txt")), "a");
    const QString paquet = QFileInfo(QFileInfo(folder).absolutePath()).absolutePath();
    // A second folder with the same name, to see how the Trash resolves the clash.
    const QString again = QFileInfo(home.write(home.home(QStringLiteral("Other/A.logicx/y.txt")), "b")).absolutePath();
    const QString cible = home.write(home.home(QStringLiteral("Target.txt")), "t");
    const QString lien = home.home(QStringLiteral("Lien"));
    ASSERT_TRUE(QFile::link(cible, lien));

    EXPECT_TRUE(workspace().moveToTrash(paquet));
    EXPECT_TRUE(workspace().moveToTrash(again));
    EXPECT_TRUE(workspace().moveToTrash(lien));
    // A missing path fails, and it does not appear in trashed().
    EXPECT_FALSE(workspace().moveToTrash(home.home(QStringLiteral("Missing"))));

    // Recorded in the order of the calls, with the paths the items had before moving.
    EXPECT_EQ(desk.trashed(), (QStringList{paquet, again, lien}));
    EXPECT_EQ(desk.trashPath(), home.home(QStringLiteral(".Trash")));
    EXPECT_FALSE(QFileInfo::exists(paquet));
    EXPECT_EQ(test::readFile(desk.trashPath() + QStringLiteral("/A.logicx/Resources/x.txt")), "a");
    // The second A.logicx lands under "A.logicx 2", so the first is not overwritten.
    EXPECT_EQ(test::readFile(desk.trashPath() + QStringLiteral("/A.logicx 2/y.txt")), "b");
    // The link itself went; what it pointed to stays.
    EXPECT_TRUE(QFileInfo(desk.trashPath() + QStringLiteral("/Lien")).isSymLink());
    EXPECT_EQ(test::readFile(cible), "t");
}

TEST(SimDesktop, ABusyElementAnswersAfterItsDelayOrFailsPastTheTimeOut)
{
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    int pressed = 0;
    sim::NodePtr button = El(QStringLiteral("AXButton")).title(QStringLiteral("Go")).onPress([&](sim::Node&) { ++pressed; });
    sim::NodePtr window = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Before")).add(button));
    // Two separate handles to one window: fast gets 1 s, and patient keeps the default.
    const AxElement fast = sim::handle(window);
    accessibility().setMessagingTimeout(fast, 1.0);
    const AxElement patient = sim::handle(window); // the system's 6 s

    struct Case {
        const char* name;
        std::chrono::milliseconds delay;
        AxElement element;
        AxStatus status;
        qint64 waitMs;
    };
    // The wait is the smaller of the delay and the time-out, and the call fails when the delay
    // exceeds the time-out: 1500 ms against 1 s fails after 1000 ms, against 6 s it succeeds after
    // 1500 ms.
    const Case cases[] = {
        {"within a 1 s time-out", 400ms, fast, AxStatus::Success, 400},
        {"within the system's time-out", 400ms, patient, AxStatus::Success, 400},
        {"past a 1 s time-out", 1500ms, fast, AxStatus::CannotComplete, 1000},
        {"within the system's 6 s", 1500ms, patient, AxStatus::Success, 1500},
        {"past the system's 6 s", 7s, patient, AxStatus::CannotComplete, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->answerDelay = c.delay;
        // Resets the title each case, because the previous case's scheduled change left it at
        // "After".
        window->attrs.insert(ax::Title, QStringLiteral("Before"));
        // The window changes its title while the call waits: the answer is the
        // state of the moment it is given.
        desk.clock().schedule(100ms, [&] { window->attrs.insert(ax::Title, QStringLiteral("After")); });
        qint64 before = desk.clock().monotonicMs();
        const AxReply title = accessibility().attribute(c.element, ax::Title);
        EXPECT_EQ(title.status, c.status);
        EXPECT_EQ(desk.clock().monotonicMs() - before, c.waitMs);
        if (c.status == AxStatus::Success) {
            EXPECT_TRUE(title.text() && *title.text() == QStringLiteral("After"));
        }
        before = desk.clock().monotonicMs();
        // Writes wait and time out exactly like reads on the same handle.
        EXPECT_EQ(accessibility().setAttribute(c.element, ax::Main, true), c.status);
        EXPECT_EQ(desk.clock().monotonicMs() - before, c.waitMs);
    }
    // Only the busy element waits: its button answers at once.
    window->answerDelay = 2s;
    const qint64 before = desk.clock().monotonicMs();
    EXPECT_EQ(accessibility().performAction(sim::handle(button), ax::Press), AxStatus::Success);
    EXPECT_EQ(desk.clock().monotonicMs(), before);
    EXPECT_EQ(pressed, 1);
}

TEST(SimDesktop, TheDisplaysAreTheScreensInTheirOrderWithTheirVisibleFramesAndCanBeCaptured)
{
    sim::SimDesktop desk;
    // One main display whose menu bar is outside the visible frame.
    EXPECT_EQ(screen().screens(), (QList<ScreenInfo>{{QRectF(0, 0, 1920, 1080), QRectF(0, 25, 1920, 1055), true}}));
    desk.setDisplay(QRectF(0, 0, 1440, 900));
    // Given only a frame, the visible frame is derived the same way: 900 − 25 = 875.
    EXPECT_EQ(screen().screens(), (QList<ScreenInfo>{{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875), true}}));
    // An explicit visible frame replaces the derived one.
    desk.setDisplay(QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 800));
    EXPECT_EQ(screen().screens().value(0).visibleFrame, QRectF(0, 25, 1440, 800));

    // Two displays, the second on the left and main, in the order given.
    const QList<ScreenInfo> two{{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 820), false},
                                {QRectF(-1920, -180, 1920, 1080), QRectF(-1920, -180, 1920, 1080), true}};
    // Kept in the given order, even though the main display comes second.
    desk.setDisplays(two);
    EXPECT_EQ(screen().screens(), two);
    const ShareableContent content = screen().shareableContent(true);
    ASSERT_TRUE(content.ok);
    // Displays are numbered from 1 in list order, each with its frame.
    EXPECT_EQ(content.displays, (QList<DisplayInfo>{{1, two.at(0).frame}, {2, two.at(1).frame}}));
    EXPECT_TRUE(screen().captureDisplay(2, QRectF(0, 0, 100, 50), 2).ok());
    // There is no display 3, so the capture fails.
    EXPECT_FALSE(screen().captureDisplay(3, QRectF(0, 0, 100, 50), 2).ok());
    desk.setDisplays({});
    EXPECT_TRUE(screen().screens().isEmpty());
    // With no displays, even display 1 cannot be captured.
    EXPECT_FALSE(screen().captureDisplay(1, QRectF(0, 0, 100, 50), 2).ok());
}
