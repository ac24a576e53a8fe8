#include "kontakt/fenetreunite.h"

#include <atomic>

namespace tt {

namespace {

class AucuneFenetre final : public IFenetresUnite {
public:
    std::unique_ptr<IFenetreUnite> ouvrir(const QString&, const std::shared_ptr<IAudioUnitView>&) override { return nullptr; }
};

std::atomic<IFenetresUnite*> g_fenetres{nullptr};

} // namespace

IFenetresUnite& fenetresUnite()
{
    static AucuneFenetre aucune;
    IFenetresUnite* f = g_fenetres.load();
    return f ? *f : aucune;
}

void installerFenetresUnite(IFenetresUnite* fenetres)
{
    g_fenetres.store(fenetres);
}

} // namespace tt
