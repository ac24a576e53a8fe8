#include "app/startup.h"

#include "app/alertelangue.h"
#include "app/choixdossiers.h"
#include "app/vkrfonts.h"
#include "automation/steplog.h"
#include "disks/etatdisques.h"
#include "disks/indexdisques.h"
#include "library/dossiers.h"
#include "library/services.h"
#include "patches/empreinte.h"
#include "patches/modelesfamilles.h"
#include "patches/modeleskontakt.h"
#include "patches/patchsvk.h"
#include "platform/localisation.h"

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    static QtAlerteLangue alerteLangue;
    LangueLogic::setAlerte(&alerteLangue);
    Dossiers::installer();
    // The disk index with the fingerprint keys of the fingerprint files, behind the
    // library's disk-index service; the folder chooser of the disk scan.
    static Disques::IndexFichiers indexDisques(&Empreinte::cles);
    tt::setIndexDisques(&indexDisques);
    EtatDisques::setChoixDossiers(&choisirDossiers);
    static ModelesKontakt::Service modeles;
    tt::setModelesKontakt(&modeles);
    ModelesKontakt::setJournal(&trace);
    PatchsVK::installerSiBesoin();
}

} // namespace App
