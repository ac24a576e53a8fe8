/*
 * Delivers named notifications inside the process through the application's event loop. observe
 * stores an action under an increasing id in a state shared by shared_ptr. It returns an
 * Observation that holds the state only weakly and removes its entry when reset or destroyed. post
 * copies the matching entries under the mutex and then queues one call per entry on the
 * application object. A removed observer, a destroyed context or a destroyed centre cancels any
 * call still waiting in the queue.
 */
#include "platform/localnotifications.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace tt {

struct LocalNotificationsState {
    struct Observer {
        QString name;
        QPointer<QObject> context;
        // Kept beside the QPointer because a null QPointer cannot tell "no context given" from
        // "context destroyed".
        bool hasContext = false;
        // Shared so that queued calls keep the function alive after the observer is removed.
        std::shared_ptr<std::function<void()>> action;
    };
    QMutex mutex;
    // Ids start at 1, so 0 stands for an Observation that observes nothing.
    quint64 next = 1;
    QHash<quint64, Observer> observers;

    bool active(quint64 id)
    {
        QMutexLocker lock(&mutex);
        return observers.contains(id);
    }
    void remove(quint64 id)
    {
        QMutexLocker lock(&mutex);
        observers.remove(id);
    }
};

using State = LocalNotificationsState;

LocalNotifications::LocalNotifications()
    : m_state(std::make_shared<State>())
{
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::post(const QString& name)
{
    struct Delivery {
        quint64 id;
        QPointer<QObject> context;
        bool hasContext;
        std::shared_ptr<std::function<void()>> action;
    };
    QList<Delivery> deliveries;
    {
        QMutexLocker lock(&m_state->mutex);
        for (auto it = m_state->observers.cbegin(); it != m_state->observers.cend(); ++it) {
            if (it->name == name)
                deliveries.append({it.key(), it->context, it->hasContext, it->action});
        }
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object nothing can be queued, so the notification is dropped.
    if (!app)
        return;
    // In the order of observation, so that earlier observers hear first.
    std::sort(deliveries.begin(), deliveries.end(), [](const Delivery& a, const Delivery& b) { return a.id < b.id; });
    // Only a weak reference goes into the queue, so pending calls neither keep the state alive nor
    // run after it is gone.
    const std::weak_ptr<State> state = m_state;
    for (const Delivery& d : deliveries) {
        QMetaObject::invokeMethod(
            app,
            [state, d] {
                const std::shared_ptr<State> s = state.lock();
                if (!s || !s->active(d.id) || (d.hasContext && !d.context))
                    return;
                (*d.action)();
            },
            Qt::QueuedConnection);
    }
}

LocalNotifications::Observation LocalNotifications::observe(const QString& name, QObject* context,
                                                            std::function<void()> action)
{
    QMutexLocker lock(&m_state->mutex);
    const quint64 id = m_state->next++;
    m_state->observers.insert(id, State::Observer{name, context, context != nullptr,
                                                  std::make_shared<std::function<void()>>(std::move(action))});
    return Observation(m_state, id);
}

// The source is left with no state and id 0, so its destructor removes nothing.
LocalNotifications::Observation::Observation(Observation&& other) noexcept
    : m_state(std::exchange(other.m_state, {}))
    , m_id(std::exchange(other.m_id, 0))
{
}

LocalNotifications::Observation& LocalNotifications::Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::exchange(other.m_state, {});
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

LocalNotifications::Observation::~Observation()
{
    reset();
}

void LocalNotifications::Observation::reset()
{
    if (const std::shared_ptr<State> s = m_state.lock(); s && m_id)
        s->remove(m_id);
    m_state.reset();
    m_id = 0;
}

LocalNotifications& localNotifications()
{
    // Constructed on first use and shared by the whole program.
    static LocalNotifications centre;
    return centre;
}

} // namespace tt
