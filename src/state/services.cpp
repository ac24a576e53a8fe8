/*
 * Provides the fallback services for the window state's runs and the five accessors that return
 * whichever service is in force. Each accessor hands `service` the interface and its fallback
 * type. Each fallback answers as a program without that part. The two build runs and the project
 * tidying throw a translated BuildError. The batch says it is unavailable and finishes at once.
 * The patch writer has no reference, and the route is the client's.
 */
#include "state/services.h"

#include "automation/builderror.h"
#include "platform/localisation.h"
#include "platform/registry.h"

namespace {

class ConstructeurAbsent final : public tt::IConstructeur {
public:
    BuildReport construire(LogicBuilder&, const QList<BuildGroup>&, const OptionsConstruction&,
                           const QSet<QString>&) override
    {
        // Throwing instead of returning an empty report makes the run end as a failure carrying
        // this text.
        throw BuildError::msg(::tr("La construction dans Logic n’est pas disponible dans cette version."));
    }
    BuildReport ranger(LogicBuilder&, const QList<PisteRangee>&, bool, bool) override
    {
        throw BuildError::msg(::tr("La construction dans Logic n’est pas disponible dans cette version."));
    }
};

class KontaktIntegreAbsent final : public tt::IKontaktIntegre {
public:
    bool disponible() const override { return false; }
    void lot(const QList<Patch>&, std::function<void(const QString&)>, std::function<void(qint64, qint64, const QString&)>,
             tt::CancelToken, std::function<void(const ResultatLot&)> fin) override
    {
        // An empty std::function would throw std::bad_function_call, hence the check; fin runs
        // before lot returns, with every count at zero.
        if (fin)
            fin(ResultatLot{});
    }
};

class OrganisateurAbsent final : public tt::IOrganisateur {
public:
    ProjetBilan ranger(const ProjetOptions&, const QList<StemDef>&, const Classification&,
                       std::function<void(const QString&)>, std::function<void(const QString&)>,
                       const tt::CancelToken&) override
    {
        throw BuildError::msg(::tr("Le rangement de projet n’est pas disponible dans cette version."));
    }
};

class PatchsSINEAbsent final : public tt::IPatchsSINE {
public:
    std::optional<QString> reference() override { return std::nullopt; }
    FabricationSINE fabriquer(const Patch&, const std::optional<QString>&) override
    {
        // No path plus a reason: the caller gets a result to show instead of an exception.
        return FabricationSINE{std::nullopt, ::tr("Les patchs SINE ne peuvent pas être créés dans cette version.")};
    }
};

class ParcoursClient final : public tt::IParcours {
public:
    bool complet() const override { return false; }
};

} // namespace

namespace tt {

IConstructeur& constructeur()
{
    return service<IConstructeur, ConstructeurAbsent>();
}

IKontaktIntegre& kontaktIntegre()
{
    return service<IKontaktIntegre, KontaktIntegreAbsent>();
}

IOrganisateur& organisateur()
{
    return service<IOrganisateur, OrganisateurAbsent>();
}

IPatchsSINE& patchsSINE()
{
    return service<IPatchsSINE, PatchsSINEAbsent>();
}

IParcours& parcours()
{
    return service<IParcours, ParcoursClient>();
}

} // namespace tt
