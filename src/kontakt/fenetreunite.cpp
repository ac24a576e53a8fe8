/*
 * Returns the unit-window maker installed in the registry, else a fallback whose ouvrir always
 * gives null, so no window can be made.
 */
#include "kontakt/fenetreunite.h"

#include "platform/registry.h"

namespace tt {

namespace {

class AucuneFenetre final : public IFenetresUnite {
public:
    std::unique_ptr<IFenetreUnite> ouvrir(const QString&, const std::shared_ptr<IAudioUnitView>&) override { return nullptr; }
};

} // namespace

IFenetresUnite& fenetresUnite()
{
    return service<IFenetresUnite, AucuneFenetre>();
}

} // namespace tt
