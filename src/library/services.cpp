#include "library/services.h"

#include "platform/plist.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace tt {

namespace {

class IndexDisquesVide final : public IIndexDisques {
public:
    QList<InstrumentDisque> charger() const override { return {}; }
    Disques::ClesEmpreintes clesEmpreintes() const override { return {}; }
};

class ModelesKontaktAucun final : public IModelesKontakt {
public:
    int preparer() override { return 0; }
};

IndexDisquesVide g_indexVide;
ModelesKontaktAucun g_modelesAucun;
ApplicationsLogicDossier g_applicationsDossier;

std::atomic<IIndexDisques*> g_index{nullptr};
std::atomic<IModelesKontakt*> g_modeles{nullptr};
std::atomic<IApplicationsLogic*> g_applications{nullptr};

struct Candidat {
    QString chemin;
    QString version;
};

// The bundle's identifier and short version, when its Info.plist reads.
std::optional<Candidat> lireBundle(const QString& app)
{
    const auto doc = Plist::readFile(joinPath(app, QStringLiteral("Contents/Info.plist")));
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap info = doc->root.toMap();
    if (info.value(QStringLiteral("CFBundleIdentifier")).toString() != QStringView(kIdentifiantLogic))
        return std::nullopt;
    const QVariant version = info.value(QStringLiteral("CFBundleShortVersionString"));
    return Candidat{app, version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("0")};
}

} // namespace

std::optional<QString> ApplicationsLogicDossier::enCours() const
{
    for (const RunningApplication& app : workspace().runningApplications(QString::fromUtf16(kIdentifiantLogic))) {
        if (!app.terminated && !app.bundlePath.isEmpty())
            return app.bundlePath;
    }
    return std::nullopt;
}

QStringList ApplicationsLogicDossier::installees() const
{
    const QString racine = applicationsPath();
    QList<Candidat> trouves;
    const auto parcourir = [&](const QString& dossier, bool descendre, const auto& self) -> void {
        const QFileInfoList entrees = QDir(dossier).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entrees) {
            if (e.suffix() == u"app") {
                if (auto c = lireBundle(e.filePath()))
                    trouves.append(*c);
            } else if (descendre) {
                self(e.filePath(), false, self);
            }
        }
    };
    parcourir(racine, true, parcourir);

    QCollator collator;
    collator.setNumericMode(true);
    std::stable_sort(trouves.begin(), trouves.end(), [&](const Candidat& a, const Candidat& b) {
        return collator.compare(a.version, b.version) > 0;
    });
    QStringList out;
    for (const Candidat& c : trouves)
        out.append(c.chemin);
    return out;
}

IIndexDisques& indexDisques()
{
    IIndexDisques* s = g_index.load();
    return s ? *s : g_indexVide;
}

void setIndexDisques(IIndexDisques* service)
{
    g_index.store(service);
}

IModelesKontakt& modelesKontakt()
{
    IModelesKontakt* s = g_modeles.load();
    return s ? *s : g_modelesAucun;
}

void setModelesKontakt(IModelesKontakt* service)
{
    g_modeles.store(service);
}

IApplicationsLogic& applicationsLogic()
{
    IApplicationsLogic* s = g_applications.load();
    return s ? *s : g_applicationsDossier;
}

void setApplicationsLogic(IApplicationsLogic* service)
{
    g_applications.store(service);
}

} // namespace tt
