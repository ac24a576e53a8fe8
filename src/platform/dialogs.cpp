#include "platform/dialogs.h"

#include "platform/registry.h"

namespace tt {

AlertAnswer IDialogs::alertAnswer(const AlertRequest& request)
{
    return AlertAnswer{alert(request), false};
}

void IDialogs::alertSheet(const AlertRequest& request, std::function<void(int)> done)
{
    const int choice = alert(request);
    if (done)
        done(choice);
}

void IDialogs::alertSheetOn(quintptr, const AlertRequest& request, std::function<void(int)> done)
{
    alertSheet(request, std::move(done));
}

IDialogs& dialogs()
{
    return service<IDialogs, HeadlessDialogs>();
}

} // namespace tt
