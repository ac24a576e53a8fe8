#include "app/cablage.h"

#include "app/choixdossiers.h"
#include "app/dialogs.h"
#include "app/services.h"
#include "app/view/panneauhud.h"
#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "disks/etatdisques.h"
#include "disks/indexdisques.h"
#include "library/services.h"
#include "patches/empreinte.h"
#include "patches/modeleskontakt.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/services.h"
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
    m_services.install<tt::ITextRecognizer>(std::make_shared<tt::AbsentTextRecognizer>());
    const auto audioUnits = std::make_shared<tt::AbsentAudioUnits>();
    m_services.install<tt::IAudioUnitCatalog>(audioUnits);
    m_services.install<tt::IAudioUnitHost>(audioUnits);
    m_services.install<tt::IDistributedNotifications>(std::make_shared<tt::AbsentDistributedNotifications>());
    // The library's neighbours: the Logic lookup reads Logic's windows.
    m_services.install<tt::IApplicationsLogic>(std::make_shared<tt::ApplicationsLogicDossier>());
    // The main window's route, read by the instant project's summary.
    m_services.install<tt::IParcours>(std::make_shared<ParcoursFenetre>());
    // The overlay's panels.
    m_services.install<IFabriquePanneaux>(std::make_shared<FabriquePanneauxQt>());
    // The disk index, with the fingerprint keys of the fingerprint files; the disk
    // scan's folder chooser.
    m_services.install<tt::IIndexDisques>(std::make_shared<Disques::IndexFichiers>(&Empreinte::cles));
    EtatDisques::setChoixDossiers(&choisirDossiers);
    // The patch writer logs its failures into the step log.
    ModelesKontakt::setJournal(&trace);
    // The vendor logos, fetched over the network.
    m_services.install<tt::IHttpClient>(std::make_shared<tt::QtHttpClient>());
    const auto logos = std::make_shared<Logos>();
    m_services.install<tt::ILogos>(logos);
    m_services.install<Logos>(logos);
}

Cablage::~Cablage()
{
    EtatDisques::setChoixDossiers({});
    ModelesKontakt::setJournal(nullptr);
}

} // namespace App
