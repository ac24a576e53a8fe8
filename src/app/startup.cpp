#include "app/startup.h"

#include "app/alertelangue.h"
#include "app/choixdossiers.h"
#include "app/vkrfonts.h"
#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "disks/indexdisques.h"
#include "library/dossiers.h"
#include "platform/localisation.h"
#include "platform/roots.h"

#include <QFileInfo>

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    static QtAlerteLangue alerteLangue;
    LangueLogic::setAlerte(&alerteLangue);
    Dossiers::installer();

    // The disk index and its fingerprint files (the user's, then the shipped one)
    // behind the library's disk-index service; the folder chooser of the disk scan.
    static Disques::IndexFichiers indexDisques([] {
        QStringList fichiers;
        for (const QString& f : {tt::joinPath(Disques::dossierSupport(), QStringLiteral("empreintes.json")),
                                 tt::resourcesPath(QStringLiteral("empreintes.json"))}) {
            if (QFileInfo::exists(f))
                fichiers << f;
        }
        return fichiers;
    });
    tt::setIndexDisques(&indexDisques);
    EtatDisques::setChoixDossiers(&choisirDossiers);
}

} // namespace App
