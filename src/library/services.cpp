#include "library/services.h"

#include "library/logicactif.h"

#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

IIndexDisques& indexDisques() { return service<IIndexDisques, IndexDisquesVide>(); }
IModelesKontakt& modelesKontakt() { return service<IModelesKontakt, ModelesKontaktAucun>(); }
IApplicationsLogic& applicationsLogic() { return service<IApplicationsLogic, ApplicationsLogicDossier>(); }

} // namespace tt
