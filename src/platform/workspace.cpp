/*
 * Default IWorkspace behaviour for a desktop that shows only this program, and a Qt workspace for
 * opening, launching, revealing and trashing. The base methods know one running application, built
 * afresh by ownApplication from the process and QCoreApplication on each call, and refuse any
 * other process; the base open requests report failure through their callback. QtWorkspace serves
 * its overrides with QDesktopServices, QProcess and tt::moveToTrash, and workspace() gives the
 * registry's instance or else the Qt one.
 */
#include "platform/workspace.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"


namespace tt {

namespace {

// Built on each call, so name and version are QCoreApplication's values at that moment; active is
// set because frontmostApplication answers with this program.
RunningApplication ownApplication()
{
    RunningApplication a;
    a.pid = ownProcessId();
    a.bundleIdentifier = VKApp::bundleIdentifier();
    a.bundlePath = QCoreApplication::applicationFilePath();
    a.name = QCoreApplication::applicationName();
    a.version = QCoreApplication::applicationVersion();
    a.active = true;
    return a;
}

} // namespace

QList<RunningApplication> IWorkspace::runningApplications(const QString& bundleIdentifier)
{
    const RunningApplication own = ownApplication();
    // An empty identifier asks for all applications, and the only one known is this program; any
    // other identifier finds nothing.
    if (bundleIdentifier.isEmpty() || bundleIdentifier == own.bundleIdentifier)
        return {own};
    return {};
}

std::optional<RunningApplication> IWorkspace::runningApplication(qint64 pid)
{
    if (pid == ownProcessId())
        return ownApplication();
    return std::nullopt;
}

std::optional<RunningApplication> IWorkspace::frontmostApplication()
{
    return ownApplication();
}

bool IWorkspace::activate(qint64 pid)
{
    return pid == ownProcessId();
}

bool IWorkspace::unhide(qint64 pid)
{
    return pid == ownProcessId();
}

bool IWorkspace::terminate(qint64)
{
    // Termination is refused for every process, this one included.
    return false;
}

bool IWorkspace::forceTerminate(qint64)
{
    return false;
}

void IWorkspace::open(const QList<QUrl>&, const QString&, const OpenConfiguration&, OpenDone done)
{
    // The callback, when given, always hears a failure with no application.
    if (done)
        done(std::nullopt, QStringLiteral("not available"));
}

void IWorkspace::openApplication(const QString&, const OpenConfiguration&, OpenDone done)
{
    if (done)
        done(std::nullopt, QStringLiteral("not available"));
}

bool IWorkspace::moveToTrash(const QString&)
{
    return false;
}

QString IWorkspace::defaultApplication(const QString&)
{
    return {};
}

QStringList IWorkspace::applicationsWithBundleIdentifier(const QString& bundleIdentifier)
{
    QStringList out;
    if (bundleIdentifier.isEmpty())
        return out;
    // The lambda receives itself as self to recurse; depth 1 searches a root and one level of
    // sub-folders, and a ".app" folder is never entered, so bundles inside bundles are not found.
    const auto look = [&](const QString& folder, int depth, const auto& self) -> void {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.suffix() == u"app") {
                // A bundle whose Info.plist cannot be read gives an empty map and does not match;
                // the contains test keeps a bundle reached twice, as when both roots are the same
                // folder, from being listed twice.
                if (bundleInformation(entry.absoluteFilePath()).value(QStringLiteral("CFBundleIdentifier")).toString() == bundleIdentifier
                    && !out.contains(entry.absoluteFilePath()))
                    out << entry.absoluteFilePath();
            } else if (depth > 0) {
                self(entry.absoluteFilePath(), depth - 1, self);
            }
        }
    };
    for (const QString& folder : {applicationsPath(), homePath(QStringLiteral("Applications"))})
        if (!folder.isEmpty())
            look(folder, 1, look);
    return out;
}

QVariantMap bundleInformation(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    const std::optional<Plist::Document> doc = Plist::readFile(joinPath(bundlePath, QStringLiteral("Contents/Info.plist")));
    // A plist that cannot be read, or whose root is not a map, gives an empty map.
    return doc ? doc->root.toMap() : QVariantMap();
}

void QtWorkspace::open(const QList<QUrl>& urls, const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done)
{
    if (applicationPath.isEmpty()) {
        // No URLs means failure; otherwise openUrl runs before && ok, so every URL is tried even
        // after one fails, and one failure fails the whole request.
        bool ok = !urls.isEmpty();
        for (const QUrl& url : urls)
            ok = QDesktopServices::openUrl(url) && ok;
        if (done)
            done(std::nullopt, ok ? QString() : QStringLiteral("the files could not be opened"));
        return;
    }
    // The application receives the paths as arguments, never through a shell.
    QStringList args = configuration.arguments;
    // Local files go as paths and other URLs as their text, after the configured arguments.
    for (const QUrl& url : urls)
        args << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    qint64 pid = 0;
    // The executable check comes first, so a path that cannot run never reaches startDetached; the
    // process is started even when done is empty.
    const bool ok = QFileInfo(applicationPath).isExecutable() && QProcess::startDetached(applicationPath, args, {}, &pid);
    if (!done)
        return;
    if (!ok) {
        done(std::nullopt, QStringLiteral("the application could not be started"));
        return;
    }
    // The snapshot holds only what the launch tells: pid, path and the file name without its
    // suffixes; no bundle identifier or version is read.
    RunningApplication app;
    app.pid = pid;
    app.bundlePath = applicationPath;
    app.name = QFileInfo(applicationPath).completeBaseName();
    done(app, {});
}

void QtWorkspace::openApplication(const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done)
{
    // Launching is an open with no URLs: a given path takes the application branch, an empty one
    // fails like an empty URL list.
    open({}, applicationPath, configuration, std::move(done));
}

void QtWorkspace::relaunchSelf(std::function<void(bool ok)> done)
{
    // The new instance gets no arguments, and this one keeps running.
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
    // A missing path is refused before any folder opens; a folder is opened itself, a file through
    // its parent.
    if (!info.exists())
        return false;
    // Desktops have no common "select this file" request: open its folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
}

bool QtWorkspace::moveToTrash(const QString& path)
{
    // The Trash of the home folder in force, never the system's own guess of it.
    return tt::moveToTrash(path);
}

IWorkspace& workspace()
{
    return service<IWorkspace, QtWorkspace>();
}

} // namespace tt
