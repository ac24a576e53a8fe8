#include "app/cablage.h"

#include "app/dialogs.h"
#include "app/dialoguesrapides.h"
#include "state/organisateurlogic.h"
#include "state/services.h"
#include "app/servicesrapides.h"
#include "app/support.h"
#include "state/view/panneauhud.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "builder/buildrun.h"
#include "builder/operationslogic.h"
#include "builder/rangement.h"
#include "disks/indexdisques.h"
#include "disks/view/mesbanquesview.h"
#include "kontakt/kontaktintegre.h"
#include "kontakt/view/fenetreunitewidget.h"
#include "library/services.h"
#include "patches/empreinte.h"
#include "patches/modelesfamilles.h"
#include "patches/modeleskontakt.h"
#include "patches/patchssine.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/services.h"
#include "quickpatches/services.h"
#include "quickpatches/view/synthesvue.h"
#include "support/aide.h"
#include "support/diagnostic.h"
#include "support/view/assistant.h"
#include "support/view/fenetreaide.h"
#include "ui/logos.h"
#include "ui/parcours.h"

#include <memory>

namespace App {

namespace {
// The route of the main window: complete in the developer configuration.
class ParcoursFenetre final : public tt::IParcours {
public:
    bool complet() const override { return Parcours::complet(); }
};

// The SINE Player patch writer, for the runs of the window state.
class PatchsSINEReels final : public tt::IPatchsSINE {
public:
    std::optional<QString> reference() override { return PatchsSINE::reference(); }
    FabricationSINE fabriquer(const Patch& patch, const std::optional<QString>& reference) override
    {
        try {
            return FabricationSINE{PatchsSINE::fabriquer(patch, reference), QString()};
        } catch (const tt::RunError& e) {
            return FabricationSINE{std::nullopt, e.description()};
        }
    }
};

// The hosted Kontakt, for the window state's Kontakt run.
class KontaktIntegreReel final : public tt::IKontaktIntegre {
public:
    bool disponible() const override { return KontaktIntegre::disponible(); }
    void lot(const QList<Patch>& patches, std::function<void(const QString&)> log,
             std::function<void(qint64 numero, qint64 total, const QString& nom)> etape, tt::CancelToken annulation,
             std::function<void(const ResultatLot&)> fin) override
    {
        KontaktIntegre::lot(patches, std::move(log), std::move(etape), std::move(annulation),
                            [fin = std::move(fin)](const KontaktIntegre::Resultat& r) {
                                if (fin)
                                    fin(ResultatLot{r.faits, r.deja, r.echecs, r.noms});
                            });
    }
};

// The builder's runs for the window state: the whole build runs BuildRun, and the
// tidy's arrangement Builder::ranger, on the run's builder with the operations
// that act on the Logic that runs.
class ConstructeurLogic final : public tt::IConstructeur {
public:
    BuildReport construire(LogicBuilder& builder, const QList<BuildGroup>& groupes, const OptionsConstruction& options,
                           const QSet<QString>& doublons) override
    {
        Builder::OperationsLogic operations(builder);
        return BuildRun(builder, operations)
            .run(groupes, options.stacks, options.parBanque, options.stems, options.importStems, options.effets, doublons);
    }
    BuildReport ranger(LogicBuilder& builder, const QList<PisteRangee>& pistes, bool parBanque, bool stems) override
    {
        QList<Builder::PisteARanger> aRanger;
        aRanger.reserve(pistes.size());
        for (const PisteRangee& p : pistes)
            aRanger << Builder::PisteARanger{p.nom, p.famille, p.banque};
        Builder::OperationsLogic operations(builder);
        return Builder::ranger(builder, operations, aRanger, parBanque, stems);
    }
};
} // namespace

Cablage::Cablage()
{
    m_services.install<tt::IClock>(std::make_shared<tt::SystemClock>());
    m_services.install<tt::IDialogs>(std::make_shared<QtDialogs>());
    m_services.install<tt::IWorkspace>(std::make_shared<tt::QtWorkspace>());
    m_services.install<tt::IInputEvents>(std::make_shared<tt::QtInputEvents>());
    m_services.install<tt::IKeyMonitor>(std::make_shared<tt::QtKeyMonitor>());
    // What Linux cannot do answers "absent".
    m_services.install<tt::IAccessibility>(std::make_shared<tt::AbsentAccessibility>());
    m_services.install<tt::IScreen>(std::make_shared<tt::AbsentScreen>());
    // Text recognition by the Tesseract library; no other window can be captured
    // here, so it reads only the pictures it is given.
    m_services.install<tt::ITextRecognizer>(std::make_shared<tt::TesseractTextRecognizer>());
    const auto audioUnits = std::make_shared<tt::AbsentAudioUnits>();
    m_services.install<tt::IAudioUnitCatalog>(audioUnits);
    m_services.install<tt::IAudioUnitHost>(audioUnits);
    // The overlay's notifications go out on the session bus.
    m_services.install<tt::IDistributedNotifications>(std::make_shared<tt::SessionBusNotifications>());
    // The library's neighbours: the Logic lookup reads Logic's windows.
    m_services.install<tt::IApplicationsLogic>(std::make_shared<tt::ApplicationsLogicDossier>());
    // The disk index, with the fingerprint keys of the fingerprint files; the
    // per-family Kontakt templates.
    m_services.install<tt::IIndexDisques>(std::make_shared<Disques::IndexFichiers>(&Empreinte::cles));
    m_services.install<tt::IModelesKontakt>(std::make_shared<ModelesKontakt::Service>());
    // The overlay's panels, and what the window state's runs call.
    m_services.install<IFabriquePanneaux>(std::make_shared<FabriquePanneauxQt>());
    m_services.install<tt::IPatchsSINE>(std::make_shared<PatchsSINEReels>());
    m_services.install<tt::IKontaktIntegre>(std::make_shared<KontaktIntegreReel>());
    // Our windows around the interfaces of hosted Audio Units.
    m_services.install<tt::IFenetresUnite>(std::make_shared<tt::FenetresUniteWidget>());
    m_services.install<tt::IConstructeur>(std::make_shared<ConstructeurLogic>());
    // The tidy of the open project: a new organiser for each tidy.
    m_services.install<tt::IOrganisateur>(std::make_shared<OrganisateurLogic>());
    // What the quick-patches controller reads and writes.
    m_services.install<tt::IServicesRapides>(std::make_shared<ServicesRapides>());
    // Its alerts: message boxes on the window it chooses; its page, inside the
    // "Mes banques" window.
    m_services.install<tt::IDialoguesRapides>(std::make_shared<DialoguesRapidesQt>());
    MesBanquesView::setFabriqueSynthes([](QWidget* parent) { return new SynthesVue(parent); });
    // The main window's route, read by the instant project's summary.
    m_services.install<tt::IParcours>(std::make_shared<ParcoursFenetre>());
    // The patch writer logs its failures into the step log.
    ModelesKontakt::setJournal(&trace);
    // The vendor logos, fetched over the network.
    m_services.install<tt::IHttpClient>(std::make_shared<tt::QtHttpClient>());
    const auto logos = std::make_shared<Logos>();
    m_services.install<tt::ILogos>(logos);
    m_services.install<Logos>(logos);
    // The set-up assistant, opened by the support service (the gear menu, the
    // launch); its footer's Help opens the help window of that service, its Write
    // to support the support e-mail.
    const auto assistant = std::make_shared<Assistant>();
    assistant->setAide([] { tt::support().montrerAide(); });
    assistant->setEcrireSupport([] { AideVK::ecrireSupport(); });
    // The help window and the diagnostic's workers live as long as the wiring.
    m_services.install<AideVK::Fenetre>(std::make_shared<AideVK::Fenetre>());
    m_services.install<AtelierDiagnostic>(std::make_shared<AtelierDiagnostic>());
    m_services.install<Assistant>(assistant);
    m_services.install<tt::ISupport>(std::make_shared<Support>());
}

Cablage::~Cablage()
{
    MesBanquesView::setFabriqueSynthes({});
    ModelesKontakt::setJournal(nullptr);
}

} // namespace App
