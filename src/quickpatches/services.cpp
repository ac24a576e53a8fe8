#include "quickpatches/services.h"

#include "patches/patchssine.h"
#include "platform/registry.h"
#include "readers/kontakterreur.h"

namespace tt {

Synthes::Bilan AucunServiceRapide::creer(Synthes::Lecteur, const QList<Synthes::Preset>&, const Progression&)
{
    return Synthes::Bilan{0, 0, {Synthes::Erreur(Synthes::Erreur::Cas::reference).description()}, {}};
}

std::optional<QString> AucunServiceRapide::fabriquerSine(const Patch&, const std::optional<QString>&)
{
    return PatchsSINE::Erreur(PatchsSINE::Erreur::Cas::reference).description();
}

Synthes::Bilan AucunServiceRapide::creerNKS(const NKS::Banque&, const Progression&)
{
    return Synthes::Bilan{0, 0, {Synthes::Erreur(Synthes::Erreur::Cas::reference).description()}, {}};
}

std::function<bool(const QString&)> AucunServiceRapide::indexPatches()
{
    return [](const QString&) { return false; };
}

IServicesRapides::CreateurKontakt AucunServiceRapide::preparerKontakt()
{
    throw KontaktRapide::Erreur(KontaktRapide::Erreur::Motif::gabaritIntrouvable);
}

IServicesRapides& servicesRapides()
{
    return service<IServicesRapides, AucunServiceRapide>();
}

} // namespace tt
