/*
 * Picks which running Logic Pro the automation drives, brings an application to the front, and
 * supplies the library's Logic lookup. app() keeps the live processes carrying Logic's bundle
 * identifier and narrows them down: the only one, else the active one, else the one with the most
 * windows read through accessibility, with ties going to the later launch. chemin() and
 * ApplicationsLogicDossier::enCours() both read the bundle path of that choice.
 * ApplicationsLogicDossier::installees() orders the installed copies by bundle version.
 * mettreDevant activates at once and schedules one more attempt on tt::clock().
 */
#include "automation/logicactif.h"

#include "library/dossiers.h"

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// Windows of an application through the accessibility service, 0 when unreadable.
qsizetype fenetres(qint64 pid)
{
    tt::IAccessibility& ax = tt::accessibility();
    const tt::AxElement element = ax.applicationElement(pid);
    if (!element)
        return 0;
    // The 1 s time-out limits how long an unresponsive process can hold up the choice; each
    // process is read once.
    ax.setMessagingTimeout(element, 1.0);
    const tt::AxReply reply = ax.attribute(element, tt::ax::Windows);
    if (reply.status != tt::AxStatus::Success)
        return 0;
    return reply.elements().size();
}

QDateTime lancement(const tt::RunningApplication& a)
{
    // A missing launch date counts as the distant past.
    return a.launchDate.isValid() ? a.launchDate : QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
}

} // namespace

std::optional<tt::RunningApplication> LogicActif::app()
{
    QList<tt::RunningApplication> logics;
    for (const tt::RunningApplication& a : tt::workspace().runningApplications(kBundleId))
        if (!a.terminated && a.bundleIdentifier == kBundleId)
            logics << a;
    if (logics.isEmpty())
        return std::nullopt;
    if (logics.size() == 1)
        return logics.first();
    for (const tt::RunningApplication& a : logics)
        if (a.active)
            return a;
    qsizetype meilleur = 0;
    // Example: window counts 2, 3, 3, the third launched later. Index 1 replaces 0 because 3 > 2,
    // then index 2 replaces 1 on the tie by later launch, so index 2 is returned. When every read
    // fails, all counts are 0 and the last launched wins.
    qsizetype fenetresMeilleur = fenetres(logics.first().pid);
    for (qsizetype i = 1; i < logics.size(); ++i) {
        const qsizetype n = fenetres(logics.at(i).pid);
        const bool remplace = n == fenetresMeilleur ? lancement(logics.at(i)) > lancement(logics.at(meilleur)) : n > fenetresMeilleur;
        if (remplace) {
            meilleur = i;
            fenetresMeilleur = n;
        }
    }
    return logics.at(meilleur);
}

QString LogicActif::chemin()
{
    const std::optional<tt::RunningApplication> a = app();
    return a ? a->bundlePath : QString();
}

QStringList LogicActif::installees()
{
    return tt::workspace().applicationsWithBundleIdentifier(kBundleId);
}

void mettreDevant(const tt::RunningApplication& application)
{
    const qint64 pid = application.pid;
    const std::optional<tt::RunningApplication> maintenant = tt::workspace().runningApplication(pid);
    // Already in front: no activation and no delayed retry.
    if (maintenant && maintenant->active)
        return;
    tt::workspace().activate(pid);
    // The closure captures only the pid and reads the process again when it fires. A process that
    // quit, became active meanwhile or has no bundle path is left alone.
    tt::clock().schedule(std::chrono::milliseconds(500), [pid] {
        const std::optional<tt::RunningApplication> a = tt::workspace().runningApplication(pid);
        if (!a || a->active || a->terminated || a->bundlePath.isEmpty())
            return;
        tt::OpenConfiguration configuration;
        configuration.activates = true;
        tt::workspace().openApplication(a->bundlePath, configuration, nullptr);
    });
}

namespace tt {

std::optional<QString> ApplicationsLogicDossier::enCours() const
{
    const QString chemin = LogicActif::chemin();
    if (chemin.isEmpty())
        return std::nullopt;
    return chemin;
}

QStringList ApplicationsLogicDossier::installees() const
{
    struct Candidat {
        QString chemin;
        QString version;
    };
    QList<Candidat> trouves;
    for (const QString& app : LogicActif::installees()) {
        const QVariant version = bundleInformation(app).value(QStringLiteral("CFBundleShortVersionString"));
        // A missing or non-string version counts as "0", so that copy sorts after any version that
        // Dossiers::comparerVersions ranks higher.
        trouves.append({app, version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("0")});
    }
    // A stable sort keeps the system's order among equal versions.
    std::stable_sort(trouves.begin(), trouves.end(), [](const Candidat& a, const Candidat& b) {
        return Dossiers::comparerVersions(a.version, b.version) > 0;
    });
    QStringList out;
    for (const Candidat& c : trouves)
        out.append(c.chemin);
    return out;
}

} // namespace tt
