/*
 * Answers the library's three service lookups: each accessor returns what the registry holds for
 * its interface, or else a local default whose methods report nothing found, so callers never need
 * to check for a missing service.
 */
#include "library/services.h"

#include "platform/registry.h"

namespace tt {

namespace {

class IndexDisquesVide final : public IIndexDisques {
public:
    QList<InstrumentDisque> charger() const override { return {}; }
    Disques::ClesEmpreintes clesEmpreintes() const override { return {}; }
};

class ModelesKontaktAucun final : public IModelesKontakt {
public:
    // Zero written: a caller sees no template patch prepared rather than a failure.
    int preparer() override { return 0; }
};

class ApplicationsLogicAucune final : public IApplicationsLogic {
public:
    std::optional<QString> enCours() const override { return std::nullopt; }
    QStringList installees() const override { return {}; }
};

} // namespace

IIndexDisques& indexDisques() { return service<IIndexDisques, IndexDisquesVide>(); }
IModelesKontakt& modelesKontakt() { return service<IModelesKontakt, ModelesKontaktAucun>(); }
IApplicationsLogic& applicationsLogic() { return service<IApplicationsLogic, ApplicationsLogicAucune>(); }

} // namespace tt
