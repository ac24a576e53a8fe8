/*
 * Gives IDialogs its default alert variants, each built on the modal alert(), returns the
 * registry's dialogs or HeadlessDialogs, and picks the folder a panel opens in when its caller has
 * none.
 */
#include "platform/dialogs.h"

#include "platform/registry.h"
#include "platform/roots.h"

#include <QFileInfo>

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

QString defaultPanelFolder()
{
    // Tried in this order, so "Music/Logic" wins when both folders exist; a path that is a file is
    // skipped.
    for (const QString& dossier : {QStringLiteral("Music/Logic"), QStringLiteral("Music")}) {
        const QString chemin = homePath(dossier);
        if (QFileInfo(chemin).isDir())
            return chemin;
    }
    return homePath();
}

} // namespace tt
