#pragma once

// Synthetic input: mouse, scroll-wheel and keyboard events posted to the desktop,
// and the global key-down monitor.
//
// Points are global screen points, origin at the top left of the main display.
// Keys are named by the desktop's virtual key codes and modifiers by its event
// flags (tt::keys). Every posted event carries this process's id as its source, so
// that a key monitor can tell the program's own keys from the user's.
//
// On this machine a key event reaches only the window of this program that has
// the keyboard when it is posted; with none, it has no target here and post()
// answers false. Mouse and wheel events for other applications are not available
// (post() answers false).

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

namespace tt {

namespace keys {
// Virtual key codes.
inline constexpr quint16 A = 0;
inline constexpr quint16 S = 1;
inline constexpr quint16 G = 5;
inline constexpr quint16 X = 7;
inline constexpr quint16 Return = 36;
inline constexpr quint16 N = 45;
inline constexpr quint16 Tab = 48;
inline constexpr quint16 Space = 49;
inline constexpr quint16 Delete = 51;
inline constexpr quint16 Escape = 53;
inline constexpr quint16 Command = 55;
inline constexpr quint16 Shift = 56;
inline constexpr quint16 Option = 58;
inline constexpr quint16 Control = 59;
inline constexpr quint16 RightCommand = 54;
inline constexpr quint16 RightShift = 60;
inline constexpr quint16 RightOption = 61;
inline constexpr quint16 RightControl = 62;
inline constexpr quint16 Left = 123;
inline constexpr quint16 Right = 124;
inline constexpr quint16 Down = 125;
inline constexpr quint16 Up = 126;

// Modifier flags.
inline constexpr quint64 ShiftFlag = 0x20000;
inline constexpr quint64 ControlFlag = 0x40000;
inline constexpr quint64 OptionFlag = 0x80000;
inline constexpr quint64 CommandFlag = 0x100000;
} // namespace keys

enum class EventKind {
    MouseMoved,
    MouseDown,
    MouseUp,
    MouseDragged,
    ScrollWheel,
    KeyDown,
    KeyUp,
    FlagsChanged,
};

enum class MouseButton { Left, Right };

struct InputEvent {
    EventKind kind = EventKind::MouseMoved;
    QPointF point;                       // mouse events
    MouseButton button = MouseButton::Left;
    int clickCount = 1;                  // button events: 2 for the second click of a double click
    quint64 flags = 0;                   // modifier flags
    quint16 keyCode = 0;                 // key and flags-changed events
    QString text;                        // key events: the Unicode text carried (usually one UTF-16 unit)
    int wheelCount = 1;                  // scroll wheel: 1 (vertical) or 2 (vertical and horizontal)
    qint32 wheelY = 0;                   // pixels
    qint32 wheelX = 0;                   // pixels
    qint64 sourcePid = 0;                // set by the service: the process that posted it

    friend bool operator==(const InputEvent&, const InputEvent&) = default;

    static InputEvent mouse(EventKind kind, QPointF p, quint64 flags = 0, int clickCount = 1)
    {
        InputEvent e;
        e.kind = kind;
        e.point = p;
        e.flags = flags;
        e.clickCount = clickCount;
        return e;
    }
    static InputEvent key(EventKind kind, quint16 code, quint64 flags = 0, const QString& text = {})
    {
        InputEvent e;
        e.kind = kind;
        e.keyCode = code;
        e.flags = flags;
        e.text = text;
        return e;
    }
    static InputEvent wheel(qint32 dy, qint32 dx = 0, int count = 1)
    {
        InputEvent e;
        e.kind = EventKind::ScrollWheel;
        e.wheelY = dy;
        e.wheelX = dx;
        e.wheelCount = count;
        return e;
    }
};

class IInputEvents {
public:
    virtual ~IInputEvents() = default;
    // Posts one event as this process; false when it could not be made or posted.
    virtual bool post(const InputEvent& event) = 0;
};

// One key-down seen by the global monitor.
struct KeyDownSeen {
    quint16 keyCode = 0;
    quint64 flags = 0;
    qint64 sourcePid = 0; // 0 for the user's own keyboard
};

class IKeyMonitor {
public:
    virtual ~IKeyMonitor() = default;
    using Handler = std::function<void(const KeyDownSeen&)>;
    // Watches key-downs; the handler runs on the main thread. Returns a token.
    virtual int addKeyDownMonitor(Handler handler) = 0;
    virtual void removeMonitor(int token) = 0;
};

// The id of this process.
qint64 ownProcessId();

// This machine: a key event goes to the window of this program that has the
// keyboard when it is posted, and only if that window still has it when the event
// arrives; with no such window the key is refused (false), never handed to a
// window that takes the keyboard later. Everything else answers false. Made after
// the application object, which it follows from the main thread.
class QtInputEvents final : public IInputEvents {
public:
    QtInputEvents();
    ~QtInputEvents() override;
    bool post(const InputEvent& event) override;

private:
    struct Focus;
    std::shared_ptr<Focus> m_focus;
};

// This machine: key-downs inside this program's own windows (other applications'
// keys are not visible here). Monitors may be added and removed from any thread;
// a handler removed on another thread may still run once if a key was already
// being delivered.
class QtKeyMonitor final : public IKeyMonitor {
public:
    QtKeyMonitor();
    ~QtKeyMonitor() override;
    int addKeyDownMonitor(Handler handler) override;
    void removeMonitor(int token) override;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace tt
