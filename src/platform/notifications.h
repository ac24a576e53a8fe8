#pragma once

// Notifications posted to other applications of the desktop (a name and an object).
//
// On this machine no sibling application listens: posting does nothing.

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

} // namespace tt
