#pragma once

// The workspace: launching, opening and revealing through the desktop.
//
// The program reaches the desktop only through tt::workspace(); tests install a
// fake or the simulated desktop with setWorkspace().

#include <QString>
#include <QUrl>

#include <functional>

namespace tt {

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
};

// The workspace of this machine, through Qt.
class QtWorkspace final : public IWorkspace {
public:
    void relaunchSelf(std::function<void(bool ok)> done) override;
    bool openUrl(const QUrl& url) override;
    bool reveal(const QString& path) override;
};

IWorkspace& workspace();
// Installs a workspace (not owned); nullptr restores the Qt one.
void setWorkspace(IWorkspace* workspace);

} // namespace tt
