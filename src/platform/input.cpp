#include "platform/input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QThread>
#include <QWindow>

#include <mutex>

#include <unistd.h>

namespace tt {

qint64 ownProcessId()
{
    return static_cast<qint64>(::getpid());
}

namespace {

struct KeyPair {
    quint16 code;
    Qt::Key key;
};

constexpr KeyPair kKeys[] = {
    {keys::Return, Qt::Key_Return}, {keys::Tab, Qt::Key_Tab}, {keys::Space, Qt::Key_Space},
    {keys::Delete, Qt::Key_Backspace}, {keys::Escape, Qt::Key_Escape}, {keys::Left, Qt::Key_Left},
    {keys::Right, Qt::Key_Right}, {keys::Down, Qt::Key_Down}, {keys::Up, Qt::Key_Up},
    {keys::A, Qt::Key_A}, {keys::S, Qt::Key_S}, {keys::G, Qt::Key_G},
    {keys::Command, Qt::Key_Control}, {keys::Shift, Qt::Key_Shift}, {keys::Option, Qt::Key_Alt},
    {keys::Control, Qt::Key_Meta},
};

Qt::Key qtKey(quint16 code)
{
    for (const KeyPair& p : kKeys)
        if (p.code == code)
            return p.key;
    return Qt::Key_unknown;
}

std::optional<quint16> desktopCode(int key)
{
    for (const KeyPair& p : kKeys)
        if (p.key == key)
            return p.code;
    return std::nullopt;
}

Qt::KeyboardModifiers qtModifiers(quint64 flags)
{
    Qt::KeyboardModifiers m;
    if (flags & keys::ShiftFlag)
        m |= Qt::ShiftModifier;
    if (flags & keys::CommandFlag)
        m |= Qt::ControlModifier;
    if (flags & keys::OptionFlag)
        m |= Qt::AltModifier;
    if (flags & keys::ControlFlag)
        m |= Qt::MetaModifier;
    return m;
}

quint64 desktopFlags(Qt::KeyboardModifiers m)
{
    quint64 f = 0;
    if (m & Qt::ShiftModifier)
        f |= keys::ShiftFlag;
    if (m & Qt::ControlModifier)
        f |= keys::CommandFlag;
    if (m & Qt::AltModifier)
        f |= keys::OptionFlag;
    if (m & Qt::MetaModifier)
        f |= keys::ControlFlag;
    return f;
}

// A key event this program posted itself.
class SyntheticKeyEvent final : public QKeyEvent {
public:
    using QKeyEvent::QKeyEvent;
};

} // namespace

// The window that has the keyboard, followed on the main thread. The pointer only
// identifies it: it is never used off the main thread.
struct QtInputEvents::Focus {
    std::mutex mutex;
    QWindow* window = nullptr;
    QMetaObject::Connection connection;
};

QtInputEvents::QtInputEvents()
    : m_focus(std::make_shared<Focus>())
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const std::weak_ptr<Focus> weak = m_focus;
    const auto follow = [weak](QWindow* window) {
        if (const std::shared_ptr<Focus> focus = weak.lock()) {
            std::lock_guard lock(focus->mutex);
            focus->window = window;
        }
    };
    m_focus->connection = QObject::connect(app, &QGuiApplication::focusWindowChanged, app, follow);
    if (QThread::currentThread() == app->thread())
        follow(QGuiApplication::focusWindow());
    else
        QMetaObject::invokeMethod(app, [follow] { follow(QGuiApplication::focusWindow()); }, Qt::QueuedConnection);
}

QtInputEvents::~QtInputEvents()
{
    QObject::disconnect(m_focus->connection);
}

bool QtInputEvents::post(const InputEvent& event)
{
    if (event.kind != EventKind::KeyDown && event.kind != EventKind::KeyUp)
        return false;
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    QWindow* target = nullptr;
    {
        std::lock_guard lock(m_focus->mutex);
        target = m_focus->window;
    }
    // No window of this program has the keyboard: the key was meant for another
    // application, which this machine cannot reach.
    if (!target)
        return false;
    const QEvent::Type type = event.kind == EventKind::KeyDown ? QEvent::KeyPress : QEvent::KeyRelease;
    const Qt::Key key = qtKey(event.keyCode);
    const Qt::KeyboardModifiers mods = qtModifiers(event.flags);
    const QString text = event.text;
    // Delivered on the main thread, and only while the same window has the keyboard.
    QMetaObject::invokeMethod(app, [target, type, key, mods, text] {
        QWindow* now = QGuiApplication::focusWindow();
        if (now && now == target)
            QCoreApplication::postEvent(now, new SyntheticKeyEvent(type, key, mods, text));
    }, Qt::QueuedConnection);
    return true;
}

// Lives on the main thread (the application's event filter); its handler table is
// shared with whatever thread adds or removes a monitor, under m_mutex.
class QtKeyMonitor::Filter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(watched))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<quint16> code = desktopCode(key->key());
        if (!code)
            return false;
        const KeyDownSeen seen{*code, desktopFlags(key->modifiers()),
                               dynamic_cast<SyntheticKeyEvent*>(key) ? ownProcessId() : 0};
        // A copy, called outside the lock: a handler may add or remove monitors.
        QMap<int, IKeyMonitor::Handler> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        for (const auto& h : std::as_const(handlers))
            h(seen);
        return false;
    }

    std::mutex m_mutex;
    QMap<int, IKeyMonitor::Handler> m_handlers;
    int m_next = 1;
};

QtKeyMonitor::QtKeyMonitor()
    : m_filter(std::make_unique<Filter>())
{
    // The filter belongs to the main thread, whatever thread made the monitor.
    if (auto* app = QCoreApplication::instance()) {
        m_filter->moveToThread(app->thread());
        QMetaObject::invokeMethod(app, [app, filter = QPointer<Filter>(m_filter.get())] {
            if (filter)
                app->installEventFilter(filter);
        }, Qt::AutoConnection);
    }
}

QtKeyMonitor::~QtKeyMonitor() = default;

int QtKeyMonitor::addKeyDownMonitor(Handler handler)
{
    std::lock_guard lock(m_filter->m_mutex);
    const int token = m_filter->m_next++;
    m_filter->m_handlers.insert(token, std::move(handler));
    return token;
}

void QtKeyMonitor::removeMonitor(int token)
{
    std::lock_guard lock(m_filter->m_mutex);
    m_filter->m_handlers.remove(token);
}

} // namespace tt
