#pragma once

// A simulated desktop for tests: applications with process ids, bundle identifiers
// and windows; accessibility trees built in C++ whose elements react to actions,
// writes and events through handlers; a log of every posted event with the
// application that was in front; scripted text-recognition lines per window;
// permissions a test grants or refuses; all on a tt::VirtualClock.
//
// It is as strict as the real desktop:
// - Activation is asynchronous: activate() and setting AXFrontmost are accepted at
//   once, and the application comes to the front activationLag() later (100 ms by
//   default) on the virtual clock. setFrontmost() is the scene's immediate form.
// - A click is a button-down and a button-up on the same element. A click on an
//   element that is neither a control nor handles clicks (a text, an image, a
//   group) goes up to its nearest ancestor that does, as the wheel goes up to the
//   nearest element that scrolls. A button-down, one or more dragged events and
//   the button-up make a drag instead (never a click): the element the button-down
//   reached receives it, with the path and the point of release, when it takes
//   drags (Node::onDrag); a down and an up with no dragged event between them stay
//   a click or nothing. A button-down on
//   a window of an application that is not in front activates it (after the lag)
//   and reaches nothing; hit testing follows the stacking order: the front
//   application's pop-up menus, then its alerts, then its floating panels, then its
//   windows (the most recently added or raised first in each), then the other
//   applications'. AXWindows and the window list follow the same order.
// - A window marked modal (an alert; the frontmost one when there are several)
//   blocks its application: presses on anything
//   outside it do nothing (menu items answer Failure and read AXEnabled false),
//   clicks and wheel events outside it are dropped and keys reach only the element
//   focused inside it.
// - An element whose AXEnabled is false refuses every action with Failure.
// - Events posted while this process is not trusted for accessibility are dropped
//   (post() still answers true, as the system does); they show in events() as
//   dropped.
// - A flags-changed event sets the modifiers held from then on; they are added to
//   the flags of every later key and button event.
// - The messaging time-out belongs to one element handle (setMessagingTimeout on
//   a handle changes that handle and its copies, not another handle of the same
//   element, nor the elements read through it); a call on an unresponsive
//   application waits the handle's time-out, 6 s when none was set. A call on an
//   element with an answer delay (Node::answerDelay) is answered after it, on the
//   state of that moment, or fails once the time-out is spent when it is longer.
// - The window list gives other applications' window titles only with the screen
//   capture permission.
//
//   tt::sim::SimDesktop desk;            // installs itself and its virtual clock
//   auto& app = desk.addApp("com.example.app", "Example");
//   auto win = desk.addWindow(app, sim::El("AXWindow").title("Main").frame({0, 0, 800, 600})
//                  .add(sim::El("AXButton").title("OK").onPress([&](sim::Node&) { ... })));
//   ... run the code under test ...
//   EXPECT_EQ(desk.events().size(), 3);
//
// Every call is thread-safe (one recursive lock for the whole desktop); handlers run
// under that lock on the thread that caused them and must not sleep.

#include "platform/clock.h"
#include "platform/services.h"

#include <QMap>
#include <QSet>

#include <functional>
#include <memory>
#include <mutex>

namespace tt::sim {

class Node;
using NodePtr = std::shared_ptr<Node>;
class SimDesktop;

// A drag as the element under its button-down receives it.
struct Drag {
    QPointF from;               // where the button went down
    QList<QPointF> path;        // the dragged events' points, in order (never empty)
    QPointF to;                 // where the button came up
    NodePtr under;              // the element hit there (null when none)
    quint64 flags = 0;          // the button-up's modifiers
};

// One accessibility element.
class Node : public std::enable_shared_from_this<Node> {
public:
    using Action = std::function<AxStatus(Node&)>;
    using Setter = std::function<AxStatus(Node&, const QString& name, const AxValue& value)>;
    using EventHandler = std::function<void(Node&, const InputEvent&)>;
    using KeyHandler = std::function<bool(Node&, const InputEvent&)>;
    using DragHandler = std::function<void(Node&, const Drag&)>;

    QMap<QString, AxValue> attrs;      // stored attributes (role, title, value ...)
    std::optional<QRectF> frame;       // gives AXPosition and AXSize
    QList<NodePtr> children;
    std::weak_ptr<Node> parent;
    QSet<QString> settable;            // attributes a write simply stores
    QMap<QString, Action> actions;
    Setter onSet;                      // decides every write when set
    EventHandler onClick;              // a left click (button up) inside the frame
    DragHandler onDrag;                // a left-button drag that began on it
    EventHandler onScroll;             // a wheel event with the pointer inside the frame
    KeyHandler onKey;                  // key events while focused; true when consumed
    bool editable = false;             // a text field: typed text goes into AXValue
    bool unreadable = false;           // every read fails (a stuck element)
    // A busy element: every read, write and action on it is answered that long
    // after the call; one slower than the handle's messaging time-out fails
    // (CannotComplete) once the time-out is spent, as an unresponsive application.
    std::chrono::milliseconds answerDelay{0};

    // Windows only.
    quint32 windowNumber = 0;
    bool onScreen = true;
    bool modal = false;                // an alert: its application answers nothing else
    bool floating = false;             // a floating panel: above its application's ordinary windows
    quint64 stackOrder = 0;            // higher is in front (set by addWindow and AXRaise)
    int layer = 0;                     // the window list's layer (0: ordinary windows)
    double alpha = 1.0;
    qint64 listedOwnerPid = 0;         // another process that draws it (a system panel); 0: its application
    // The window server's own frame and title where they differ from the
    // accessibility ones (a plug-in window whose frame the window server gives a
    // few points off, a title it gives otherwise); none: the same. Its pixels, so
    // its recognised lines, lie in the window server's frame.
    std::optional<QRectF> listedFrame;
    std::optional<QString> listedTitle;
    // A window ordered out (hidden, never shown): the window server still lists it,
    // off-screen, but its application's "AXWindows" leaves it out. Set it with
    // onScreen false.
    bool orderedOut = false;

    // Applications only.
    qint64 pid = 0;

    QString role() const;
    QString title() const;
    QString text(const QString& attribute) const;
    AxValue get(const QString& attribute) const;
    void set(const QString& attribute, const AxValue& value);

    // Children: add() attaches, remove() detaches (the node then counts as vanished).
    NodePtr add(NodePtr child);
    void removeChild(const NodePtr& child);
    void detach();
    NodePtr root() const;

    // First descendant (self included) with that role and title; null when none.
    NodePtr find(const QString& role, const QString& title = {}) const;
    QList<NodePtr> findAll(const QString& role) const;

    int presses = 0;                   // AXPress actions performed
};

// Builds a node fluently; converts to NodePtr.
class El {
public:
    explicit El(const QString& role);
    El& subrole(const QString& s);
    El& title(const QString& s);
    El& description(const QString& s);
    El& help(const QString& s);
    El& value(const AxValue& v);
    El& attr(const QString& name, const AxValue& v);
    El& frame(const QRectF& r);
    El& settable(const QString& name);
    El& action(const QString& name, Node::Action a);
    // AXPress that runs fn and succeeds.
    El& onPress(std::function<void(Node&)> fn);
    El& onSet(Node::Setter s);
    El& onClick(Node::EventHandler h);
    El& onDrag(Node::DragHandler h);
    El& onScroll(Node::EventHandler h);
    El& onKey(Node::KeyHandler h);
    El& editable();
    El& unreadable();
    // A window that blocks the rest of its application while attached (an alert).
    El& modal();
    // A floating panel: it stays in front of its application's ordinary windows,
    // however they are raised, and behind its alerts.
    El& floating();
    El& add(const El& child);
    El& add(NodePtr child);

    NodePtr node() const { return m_node; }
    operator NodePtr() const { return m_node; }

private:
    NodePtr m_node;
};

// A tree described as JSON, for scenes kept as data:
//   {"role": "AXWindow", "subrole": "AXDialog", "title": "…", "description": "…",
//    "help": "…", "value": "text" | 12 | true, "frame": [x, y, width, height],
//    "attributes": {"AXMenuItemMarkChar": "✓"}, "editable": true, "modal": true,
//    "actions": ["AXPress"], "children": [ … ]}
// Listed actions succeed and are counted (Node::presses for AXPress); handlers are
// added afterwards in C++ (Node::find). Null with a reason when the text is not
// such a tree.
NodePtr fromJson(const QByteArray& json, QString* error = nullptr);

// A new handle of a node, as the accessibility service gives one for every read:
// equal to every other handle of the node, with a messaging time-out of its own.
AxElement handle(const NodePtr& node);
// The node of a handle (null for a null or foreign handle).
NodePtr nodeOf(const AxElement& element);

struct SimApp {
    qint64 pid = 0;
    QString bundleIdentifier;
    QString name;
    QString bundlePath;
    QString version;
    QDateTime launchDate;
    bool hidden = false;
    bool terminated = false;
    bool refusesActivation = false;    // activate() is accepted but nothing comes forward
    bool unresponsive = false;         // every accessibility read times out
    bool otherDesktop = false;         // its windows are on a desktop not displayed
    bool activationShowsDesktop = true; // activating it brings its desktop into view
    double messagingTimeout = 0;       // last time-out set on a handle of its application element
    NodePtr element;                   // role AXApplication
    std::weak_ptr<Node> focused;       // AXFocusedUIElement
    Node::KeyHandler onKey;            // keys not consumed by the focused element
    std::function<void(const QList<QUrl>&)> onOpen;
    std::function<void()> onQuit;
};

// One event as posted, with the frontmost application at that moment.
struct PostedEvent {
    InputEvent event;                  // as posted (sourcePid set)
    qint64 frontmostPid = 0;
    qint64 atMs = 0;                   // virtual time
    quint64 flags = 0;                 // the modifiers the receiver saw: posted and held
    bool dropped = false;              // posted by an untrusted process: delivered nowhere
};

// A line of text the recogniser answers for a window.
struct SimLine {
    QString text;
    QRectF box = QRectF(0.1, 0.45, 0.8, 0.1); // normalised, origin bottom left
    // Box of a range; by default the line's box cut in equal parts per UTF-16 unit.
    std::function<std::optional<QRectF>(qsizetype from, qsizetype length)> boxFor{};
};

// The box of a range of a line's text (UTF-16 units): its boxFor, else the line's
// box cut in equal parts per unit; none for a range outside the text.
std::optional<QRectF> boxOfRange(const SimLine& line, qsizetype from, qsizetype length);

struct OpenRequest {
    QList<QUrl> urls;
    QString applicationPath;
    bool activates = true;
};

class SimDesktop {
public:
    // Makes the desktop, its own application (this process) in front, and installs
    // every service and the virtual clock until destruction.
    SimDesktop();
    ~SimDesktop();
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    VirtualClock& clock() { return m_clock; }
    std::recursive_mutex& mutex() const { return m_mutex; }

    // Applications.
    SimApp& self();
    SimApp& addApp(const QString& bundleIdentifier, const QString& name, const QString& bundlePath = {});
    SimApp* app(qint64 pid);
    SimApp* appByBundle(const QString& bundleIdentifier);
    void quit(SimApp& app);
    qint64 frontmostPid() const;
    // The scene's own switch: the application is in front at once.
    void setFrontmost(qint64 pid);
    // What activating does: the application comes to the front activationLag()
    // later (at once with a lag of 0), unless it refuses activation or quits.
    void requestActivation(qint64 pid);
    void setActivationLag(std::chrono::milliseconds lag);
    std::chrono::milliseconds activationLag() const;

    // Desktops. An application on another desktop than the displayed one keeps
    // its windows in AXWindows, but they leave the on-screen window list and
    // clicks pass them by. Activating it brings its desktop into view when
    // activationShowsIt (the system's usual setting); otherwise it comes to the
    // front unseen. showDesktopOf is the user displaying its desktop.
    void moveToOtherDesktop(SimApp& app, bool activationShowsIt);
    void showDesktopOf(SimApp& app);

    // Windows and focus. A window added or raised (AXRaise) goes in front of its
    // application's other windows of its layer; AXWindows lists them front to back,
    // alerts first.
    NodePtr addWindow(SimApp& app, NodePtr window);
    void raise(const NodePtr& window);
    void setFocus(SimApp& app, const NodePtr& node);
    SimApp* ownerOf(const Node& node);
    // The modal window (alert) that blocks an application; null when none.
    NodePtr modalWindow(const SimApp& app) const;
    // The element a button event at that point reaches (null when none).
    NodePtr elementAt(const QPointF& point);

    // Permissions.
    void setAccessibilityTrusted(bool trusted);
    void setScreenCaptureAllowed(bool allowed);
    // Whether the user grants screen capture when asked (takes effect for later checks).
    void setGrantsScreenCaptureOnRequest(bool grants);
    int accessibilityPrompts() const;
    int screenCaptureRequests() const;

    // Screen and recognition.
    // The displays in the system's order (display ids 1, 2 ...; captures and the
    // screens of the screen service), each with its frame and visible frame, main
    // marking the system's main one. By default one main display of 1920 × 1080
    // points whose visible frame leaves out the menu bar's 25 points at the top.
    void setDisplays(const QList<ScreenInfo>& displays);
    // One main display; without a visible frame, the frame less the menu bar.
    void setDisplay(const QRectF& frame, std::optional<QRectF> visibleFrame = {});
    void setRecognizedLines(const NodePtr& window, const QList<SimLine>& lines);
    void setCaptureFailure(const NodePtr& window, const QString& error);
    void setRecognitionFails(const NodePtr& window, bool fails);
    int captures() const;
    // Text on the screen (simscreentext.cpp). A window or a pop-up menu carries
    // its recognised lines (setRecognizedLines) in fractions of its own frame (the
    // window server's); a window capture reads that window's lines alone. A
    // display capture reads the lines the captured rectangle shows of every
    // window and menu over it, front first as they are stacked: a line is read
    // only when it lies whole inside the rectangle and nothing in front of its
    // window covers any of it; its box (and the box of any part of it) counts in
    // fractions of the captured rectangle. The source rectangle must lie within
    // its display, or the capture fails.
    // Every capture made, in order: the window's number or the display's id, the
    // source rectangle (points, relative to the display; the window's frame) and
    // the picture's size in pixels.
    struct CaptureRecord {
        quint32 window = 0;
        quint32 display = 0;
        QRectF rect;
        QSize pixels;
    };
    QList<CaptureRecord> captureLog() const;

    // Events.
    QList<PostedEvent> events() const;
    void clearEvents();
    // The modifier flags held since the last flags-changed event.
    quint64 heldModifiers() const;
    // The user presses a key on the real keyboard (source process 0). Key monitors
    // are called on the main thread: at once from it, through its event loop from
    // any other thread.
    void userPressesKey(quint16 keyCode, quint64 flags = 0);

    // Workspace.
    // What opening with an application path does: launches (or finds) the application.
    void registerLauncher(const QString& applicationPath, std::function<SimApp&(SimDesktop&)> launch);
    void setDefaultApplication(const QString& suffix, const QString& applicationPath);
    // The system refuses every later request to open with that application (any
    // application when the path is empty): nothing is launched or opened, and the
    // request completes with no application and the error. An empty error lifts it.
    void refuseOpening(const QString& applicationPath, const QString& error);
    QList<OpenRequest> openRequests() const;
    QList<QUrl> openedUrls() const;
    QStringList revealed() const;
    // Moving to the Trash moves the item into trashPath() ("<home>/.Trash", the
    // test's home only; refused on the real home), numbered when the name is
    // taken; trashed() lists the paths moved, in order.
    QStringList trashed() const;
    QString trashPath() const;
    int relaunches() const;

    // Distributed notifications posted, as (name, object).
    QList<QPair<QString, QString>> notifications() const;

    // Audio Units. The catalog lists components in the order given. A component
    // instantiates only through the maker added with it; instantiating any other
    // fails with the system's error for a component that cannot be loaded.
    void setAudioUnits(const QList<AudioComponentInfo>& components);
    using AudioUnitMaker = std::function<void(std::function<void(AudioUnitInstance)> done)>;
    // Adds a component at the end of the catalog, with what instantiating it does.
    void addAudioUnit(const AudioComponentInfo& component, AudioUnitMaker make);
    // Every audio engine made, in order, with what was done to it. As the system's,
    // an engine refuses (throws std::logic_error) to attach a unit twice, and to
    // connect or detach a unit it does not hold.
    struct AudioEngineRecord {
        QStringList calls;          // "attach <unit>", "connect <unit> -> main mixer", "volume 0", "start", "start failed", "stop", "detach <unit>"
        QStringList attached;       // the units attached now, by name
        QStringList connected;      // the units connected to the main mixer now
        float volume = 1.0f;        // the main mixer's output volume
        bool running = false;
    };
    QList<AudioEngineRecord> audioEngines() const;
    // Engines fail to start with that reason from now on (empty: they start).
    void setAudioEngineStartFailure(const QString& reason);

    // The service adapters (installed by the constructor).
    Services services();

private:
    class Accessibility;
    class Input;
    class KeyMonitor;
    class Screen;
    class Recognizer;
    class Workspace;
    class Extras;
    class Engine;
    friend class Accessibility;
    friend class Input;
    friend class KeyMonitor;
    friend class Screen;
    friend class Recognizer;
    friend class Workspace;
    friend class Extras;
    friend class Engine;

    NodePtr hitTest(const QPointF& p);
    // The element a click on hit goes to: hit itself when it is a control or has a
    // click handler, else its nearest ancestor inside the window (or pop-up) that
    // is one; null when none is.
    NodePtr clickTaker(const NodePtr& hit);
    // An application's windows and pop-ups front to back: pop-ups, alerts, windows.
    QList<NodePtr> stacked(const SimApp& app, bool withPopups) const;
    QList<const SimApp*> frontFirst() const;
    RunningApplication snapshot(const SimApp& app) const;
    bool attached(const Node& node) const;
    bool blockedByModal(const Node& node) const;
    NodePtr windowByNumber(quint32 number) const;
    void activateNow(SimApp& app);
    void mouseDown(const InputEvent& e);
    void mouseUp(const InputEvent& e);
    void mouseDragged(const InputEvent& e);
    void deliverKey(const InputEvent& e);
    void notifyKeyMonitors(const KeyDownSeen& seen);
    // The lines a display capture of that area (global points) reads (simscreentext.cpp).
    QList<SimLine> linesOnScreen(const QRectF& area) const;

    mutable std::recursive_mutex m_mutex;
    VirtualClock m_clock;
    std::vector<std::unique_ptr<SimApp>> m_apps;
    qint64 m_nextPid = 501;
    quint32 m_nextWindow = 100;
    qint64 m_frontmost = 0;
    std::chrono::milliseconds m_activationLag{100};
    quint64 m_nextStack = 0;
    quint64 m_held = 0;
    std::weak_ptr<Node> m_pressed;     // the element the last button-down went to
    bool m_buttonDown = false;         // the left button is held
    QPointF m_downAt;                  // where it went down
    QList<QPointF> m_dragPath;         // the dragged events since
    bool m_trusted = true;
    bool m_screenAllowed = true;
    bool m_grantsOnRequest = false;
    int m_axPrompts = 0;
    int m_screenRequests = 0;
    int m_captures = 0;
    QList<ScreenInfo> m_displays{ScreenInfo{QRectF(0, 0, 1920, 1080), QRectF(0, 25, 1920, 1055), true}};
    QMap<quint32, QList<SimLine>> m_lines;
    QMap<quint32, QString> m_captureFailures;
    QSet<quint32> m_recognitionFails;
    QList<CaptureRecord> m_captureLog;
    QList<PostedEvent> m_events;
    QPointF m_pointer;
    QMap<int, IKeyMonitor::Handler> m_monitors;
    int m_nextMonitor = 1;
    QMap<QString, std::function<SimApp&(SimDesktop&)>> m_launchers;
    QMap<QString, QString> m_defaultApps;
    QMap<QString, QString> m_openRefusals;
    QList<OpenRequest> m_openRequests;
    QList<QUrl> m_openedUrls;
    QStringList m_revealed;
    QStringList m_trashed;
    int m_relaunches = 0;
    QList<QPair<QString, QString>> m_notifications;
    QList<AudioComponentInfo> m_audioUnits;
    QList<QPair<AudioComponentInfo, AudioUnitMaker>> m_audioUnitMakers;
    QList<AudioEngineRecord> m_engines;
    QString m_engineStartFailure;

    std::unique_ptr<Accessibility> m_accessibility;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<KeyMonitor> m_keyMonitor;
    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<Recognizer> m_recognizer;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<Extras> m_extras;
    std::unique_ptr<ScopedServices> m_installed;
    // Expires with the desktop: key-monitor calls queued to the main thread check it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace tt::sim
