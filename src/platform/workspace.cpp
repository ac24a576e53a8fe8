#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include <atomic>

namespace tt {

void QtWorkspace::relaunchSelf(std::function<void(bool ok)> done)
{
    const bool ok = QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    if (done)
        done(ok);
}

bool QtWorkspace::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool QtWorkspace::reveal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Desktops have no common "select this file" request: open its folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
}

namespace {
QtWorkspace g_qtWorkspace;
std::atomic<IWorkspace*> g_workspace{nullptr};
} // namespace

IWorkspace& workspace()
{
    IWorkspace* w = g_workspace.load();
    return w ? *w : g_qtWorkspace;
}

void setWorkspace(IWorkspace* w)
{
    g_workspace.store(w);
}

} // namespace tt
