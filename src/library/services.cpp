#include "library/services.h"

#include "library/logicactif.h"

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

} // namespace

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
        trouves.append({app, version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("0")});
    }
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
