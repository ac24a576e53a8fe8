#include "platform/notifications.h"

namespace tt {

void AbsentDistributedNotifications::post(const QString&, const QString&)
{
}

} // namespace tt
