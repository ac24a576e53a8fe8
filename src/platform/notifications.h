#pragma once

// Notifications posted to other applications of the desktop (a name and an object).
//
// On Linux they go out as signals on the desktop's session bus (D-Bus):
// SessionBusNotifications. Posting never fails: without a bus, nothing is sent and
// nothing is reported.

#include <QString>

namespace tt {

class IDistributedNotifications {
public:
    virtual ~IDistributedNotifications() = default;
    virtual void post(const QString& name, const QString& object) = 0;
};

class AbsentDistributedNotifications final : public IDistributedNotifications {
public:
    void post(const QString& name, const QString& object) override;
};

// A notification is a signal whose interface is its name, whose object path is its
// name with slashes for dots ("com.brenvale.tesmora.automation" comes from
// "/com/brenvale/tesmora/automation"), whose member is kMember and whose one
// argument is the object:
//
//   dbus-monitor "type='signal',interface='com.brenvale.tesmora.automation'"
//
// A name that is no interface name for the bus (two or more dot-separated parts of
// letters, digits and underscores, none starting with a digit) is not sent. The
// connection is made on the first post.
class SessionBusNotifications final : public IDistributedNotifications {
public:
    static inline const QString kMember = QStringLiteral("Notification");

    // The desktop's session bus.
    SessionBusNotifications();
    // The bus at this address (a private bus of the tests).
    explicit SessionBusNotifications(const QString& address);
    ~SessionBusNotifications() override;
    SessionBusNotifications(const SessionBusNotifications&) = delete;
    SessionBusNotifications& operator=(const SessionBusNotifications&) = delete;

    void post(const QString& name, const QString& object) override;

private:
    QString m_address;        // empty: the session bus
    QString m_connectionName; // the connection to m_address, once made
};

} // namespace tt
