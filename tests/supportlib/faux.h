#pragma once

// Stand-ins of the desktop for the set-up checks (header only): a workspace that
// records what the checks open and reveal, in order, and answers the installed
// Logic copies in the order given; the two permissions.

#include "automation/logicactif.h"
#include "platform/accessibility.h"
#include "platform/screen.h"
#include "platform/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tt::test {

class BureauEnregistreur final : public IWorkspace {
public:
    QStringList journal;          // "reveal <path>", "open <url>"
    QStringList logics;           // Logic's bundles, in the system's order
    void relaunchSelf(std::function<void(bool)> done) override { done(false); }
    bool openUrl(const QUrl& url) override
    {
        journal << QStringLiteral("open ") + url.toString();
        return true;
    }
    bool reveal(const QString& path) override
    {
        journal << QStringLiteral("reveal ") + path;
        return true;
    }
    QStringList applicationsWithBundleIdentifier(const QString& id) override
    {
        return id == LogicActif::kBundleId ? logics : QStringList();
    }
};

class AccessibiliteFausse final : public IAccessibility {
public:
    bool confiance = false;
    QList<bool> demandes;         // the prompt flag of every query
    bool isProcessTrusted(bool prompt) override
    {
        demandes << prompt;
        return confiance;
    }
    AxElement applicationElement(qint64) override { return {}; }
    qint64 processId(const AxElement&) override { return 0; }
    AxReply attribute(const AxElement&, const QString&) override { return {}; }
    QStringList attributeNames(const AxElement&) override { return {}; }
    AxStatus setAttribute(const AxElement&, const QString&, const AxValue&) override { return AxStatus::Failure; }
    AxStatus performAction(const AxElement&, const QString&) override { return AxStatus::Failure; }
    QStringList actionNames(const AxElement&) override { return {}; }
    AxStatus setMessagingTimeout(const AxElement&, double) override { return AxStatus::Failure; }
};

class EcranFaux final : public IScreen {
public:
    bool permis = false;
    int demandes = 0;
    std::optional<QList<WindowInfo>> windowList(int) override { return std::nullopt; }
    bool preflightScreenCapture() override { return permis; }
    bool requestScreenCapture() override
    {
        ++demandes;
        return permis;
    }
    ShareableContent shareableContent(bool) override { return {}; }
    Capture captureWindow(quint32, QSize) override { return {}; }
    Capture captureDisplay(quint32, const QRectF&, double) override { return {}; }
    QList<ScreenInfo> screens() override { return {}; }
};

} // namespace tt::test
