/*
 * Provides the fallback services used until real ones are installed. Each answer matches a program
 * with no players, no NKS banks, no reference patch, no Kontakt template and no Kontakt
 * application. servicesRapides returns the installed services, or this fallback.
 */
#include "quickpatches/services.h"

#include "patches/patchssine.h"
#include "platform/registry.h"
#include "readers/kontakterreur.h"

namespace tt {

Synthes::Bilan AucunServiceRapide::creer(Synthes::Lecteur, const QList<Synthes::Preset>&, const Progression&)
{
    // As creer promises when there is no reference patch: nothing is made, and the report holds
    // that one error.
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
    // With no library read, every name counts as absent.
    return [](const QString&) { return false; };
}

IServicesRapides::CreateurKontakt AucunServiceRapide::preparerKontakt()
{
    // Throws the missing-template error, which lancerResave's catch turns into a stopped run and a
    // report offer.
    throw KontaktRapide::Erreur(KontaktRapide::Erreur::Motif::gabaritIntrouvable);
}

void AucunServiceRapide::lotIntegre(const QList<Patch>&, std::function<void(const QString&)>, Etape,
                                    std::function<void(const LotIntegre&)> fin)
{
    // fin is called once, before returning, with an empty batch; the contract allows an early
    // call.
    if (fin)
        fin(LotIntegre{});
}

QMap<QString, ResaveJob> AucunServiceRapide::prepare(const QList<ResaveItem>& items)
{
    // An empty list needs no copies, so it yields no jobs rather than an error.
    if (items.isEmpty())
        return {};
    throw ResaveError::kontaktNotFound();
}

namespace {

// No Kontakt application to drive.
class AucunReenregistreur final : public IReenregistreur {
public:
    void setLog(std::function<void(const QString&)>) override {}
    void launchKontakt(const QString&) override { throw ResaveError::kontaktNotFound(); }
    void resave(const QString&, const QStringList&) override { throw ResaveError::kontaktNotFound(); }
    // Must not throw, because lancerResave calls it inside its catch after a failure.
    void quitKontakt() override {}
};

} // namespace

std::unique_ptr<IReenregistreur> AucunServiceRapide::reenregistreur(const CancelToken&)
{
    return std::make_unique<AucunReenregistreur>();
}

IServicesRapides& servicesRapides()
{
    return service<IServicesRapides, AucunServiceRapide>();
}

} // namespace tt
