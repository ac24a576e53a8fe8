#pragma once

// Stand-ins for the launch offers' tests (header only): a workspace that records
// what is activated, opened and trashed (the Trash of the temporary home, or a
// refusal), and an HTTP client that sends every address to the local server and
// records what it is asked and how each request ended.

#include "platform/http.h"
#include "platform/trash.h"
#include "platform/workspace.h"
#include "support/clientlocal.h"
#include "support/serveurhttp.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tt::test {

class BureauLancement final : public IWorkspace {
public:
    bool corbeilleRefuse = false;
    QStringList journal; // "activate", "trash <path>", "open-app <path> new:<0|1> activates:<0|1>"
    QList<QUrl> urls;    // the links opened
    void relaunchSelf(std::function<void(bool)> done) override { done(false); }
    bool openUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool reveal(const QString&) override { return false; }
    bool activate(qint64) override
    {
        journal << QStringLiteral("activate");
        return true;
    }
    bool moveToTrash(const QString& path) override
    {
        journal << QStringLiteral("trash ") + path;
        return !corbeilleRefuse && tt::moveToTrash(path);
    }
    void openApplication(const QString& path, const OpenConfiguration& c, OpenDone done) override
    {
        journal << QStringLiteral("open-app %1 new:%2 activates:%3").arg(path).arg(int(c.createsNewInstance)).arg(int(c.activates));
        RunningApplication app;
        app.bundlePath = path;
        // As the system does: the completion comes on another thread.
        std::thread([done = std::move(done), app] { done(app, {}); }).join();
    }
};

class ClientEnregistreur final : public IHttpClient {
public:
    explicit ClientEnregistreur(const ServeurHttp& serveur) : m_local(serveur) {}
    HttpResponse get(const HttpRequest& requete, const CancelToken* arret) override
    {
        {
            QMutexLocker lock(&m_verrou);
            m_requetes << requete;
        }
        const HttpResponse r = m_local.get(requete, arret);
        QMutexLocker lock(&m_verrou);
        m_issues << r.outcome;
        return r;
    }
    QList<HttpRequest> requetes() const
    {
        QMutexLocker lock(&m_verrou);
        return m_requetes;
    }
    QList<HttpResponse::Outcome> issues() const
    {
        QMutexLocker lock(&m_verrou);
        return m_issues;
    }

private:
    ClientLocal m_local;
    mutable QMutex m_verrou;
    QList<HttpRequest> m_requetes;
    QList<HttpResponse::Outcome> m_issues;
};

} // namespace tt::test
