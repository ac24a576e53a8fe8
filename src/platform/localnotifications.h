#pragma once

// Notifications inside the program: a name is posted, and every observer of that
// name runs on the main thread, later, from the event loop (never inside post()).
// Any thread may post or observe.
//
//   auto observation = tt::localNotifications().observe(u"VKMPatchesModifies"_s, this, [this] { ... });
//   tt::localNotifications().post(QStringLiteral("VKMDisquesAnalyses"));
//
// An observation lasts as long as its token (or until its context object is
// destroyed); a notification already on its way is not delivered to an observation
// that has ended.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace tt {

struct LocalNotificationsState;

class LocalNotifications {
public:
    // Ends its observation when destroyed or reset.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation();
        void reset();
        bool isActive() const { return m_id != 0; }

    private:
        friend class LocalNotifications;
        Observation(std::weak_ptr<LocalNotificationsState> state, quint64 id)
            : m_state(std::move(state)), m_id(id) {}
        std::weak_ptr<LocalNotificationsState> m_state;
        quint64 m_id = 0;
    };

    LocalNotifications();
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Queues one call of every current observer of name on the main thread.
    void post(const QString& name);

    // Calls action on the main thread for every later post of name, while the token
    // lives and context (when given) exists.
    [[nodiscard]] Observation observe(const QString& name, QObject* context, std::function<void()> action);

private:
    std::shared_ptr<LocalNotificationsState> m_state;
};

// The program's notification centre.
LocalNotifications& localNotifications();

} // namespace tt
