#pragma once

// The workspace: launching, opening and revealing through the desktop.
//
// The program reaches the desktop only through tt::workspace(); tests install a
// fake or the simulated desktop in the registry (platform/registry.h).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tt {

// A snapshot of one running application.
struct RunningApplication {
    qint64 pid = 0;
    QString bundleIdentifier;
    QString bundlePath;     // empty when it has no bundle location
    QString name;
    QString version;
    bool active = false;    // it is the frontmost application
    bool hidden = false;
    bool terminated = false;
    QDateTime launchDate;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

struct OpenConfiguration {
    bool activates = true;  // bring the application to the front
    QStringList arguments;  // passed to a newly launched application
    // Launch another instance even when the application already runs (one
    // launched from another place included). This machine always starts a new
    // process.
    bool createsNewInstance = false;
};

// Called once an open request completes (on any thread): the application that
// opened, or none with the reason.
using OpenDone = std::function<void(std::optional<RunningApplication> app, QString error)>;

class IWorkspace {
public:
    virtual ~IWorkspace() = default;

    // Starts a new instance of this program; done(ok) is called once the request
    // completes, on any thread.
    virtual void relaunchSelf(std::function<void(bool ok)> done) = 0;
    // Opens a URL (a web address or a mailto link) with its default application.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows a file in the file manager.
    virtual bool reveal(const QString& path) = 0;
    // Moves a file or a folder (a link itself, never what it points to) to the
    // Trash; answers whether it went. By default nothing is moved; the Qt
    // workspace uses the Trash of the home folder in force (platform/trash.h).
    virtual bool moveToTrash(const QString& path);

    // Running applications. Every call may be made from any thread. The defaults
    // below answer for a desktop that shows no other application.

    // The running applications with a bundle identifier (all when empty).
    virtual QList<RunningApplication> runningApplications(const QString& bundleIdentifier = {});
    virtual std::optional<RunningApplication> runningApplication(qint64 pid);
    virtual std::optional<RunningApplication> frontmostApplication();
    // Brings an application to the front, ignoring the others. Answers whether
    // the request was accepted (not that the switch has happened).
    virtual bool activate(qint64 pid);
    virtual bool unhide(qint64 pid);
    // Asks an application to quit; forceTerminate ends it without asking.
    virtual bool terminate(qint64 pid);
    virtual bool forceTerminate(qint64 pid);

    // Opens files or URLs with an application (its default one when applicationPath
    // is empty); done is called once the request completes.
    virtual void open(const QList<QUrl>& urls, const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done);
    // Launches an application (or brings the running one forward).
    virtual void openApplication(const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done);
    // The application that opens a file by default (empty when none is known).
    virtual QString defaultApplication(const QString& filePath);
    // The installed application bundles with a bundle identifier, in the order the
    // system knows them. By default: the ".app" bundles in the Applications folders
    // (tt::applicationsPath() and the home folder's "Applications", one level of
    // sub-folders included), by name, whose information names that identifier.
    virtual QStringList applicationsWithBundleIdentifier(const QString& bundleIdentifier);
};

// The information of an application bundle ("Contents/Info.plist"); empty when it
// cannot be read.
QVariantMap bundleInformation(const QString& bundlePath);

// The workspace of this machine, through Qt.
class QtWorkspace final : public IWorkspace {
public:
    void relaunchSelf(std::function<void(bool ok)> done) override;
    bool openUrl(const QUrl& url) override;
    bool reveal(const QString& path) override;
    bool moveToTrash(const QString& path) override;
    void open(const QList<QUrl>& urls, const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done) override;
    void openApplication(const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done) override;
};

// The workspace installed in the registry, else the Qt one.
IWorkspace& workspace();

} // namespace tt
