/*
 * Sends each notification as a signal on the session bus or on a bus at a given address. post()
 * drops names that fail the interface-name rule, connects to a given address on its first use, and
 * derives the object path from the name. The destructor closes that connection.
 */
#include "platform/notifications.h"

#include "platform/regex.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUuid>

namespace tt {

void AbsentDistributedNotifications::post(const QString&, const QString&)
{
}

namespace {

bool isInterfaceName(const QString& name)
{
    static const QRegularExpression re = Regex::make(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    return name.size() <= 255 && re.match(name).hasMatch();
}

} // namespace

SessionBusNotifications::SessionBusNotifications() = default;

SessionBusNotifications::SessionBusNotifications(const QString& address)
    : m_address(address)
{
}

SessionBusNotifications::~SessionBusNotifications()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void SessionBusNotifications::post(const QString& name, const QString& object)
{
    if (!isInterfaceName(name))
        return;
    if (!m_address.isEmpty() && m_connectionName.isEmpty()) {
        // The random suffix keeps this instance's connection apart from any other in the process,
        // since Qt shares connections by name.
        m_connectionName = QStringLiteral("tt-notifications-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDBusConnection::connectToBus(m_address, m_connectionName);
    }
    QDBusConnection bus = m_address.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
    if (!bus.isConnected())
        return;
    // "a.b.c" gives the path "/a/b/c".
    const QString path = QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
    QDBusMessage signal = QDBusMessage::createSignal(path, name, kMember);
    signal << object;
    bus.send(signal);
}

} // namespace tt
