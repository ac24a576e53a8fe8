#include "app/startup.h"

#include "app/alertelangue.h"
#include "app/vkrfonts.h"
#include "automation/steplog.h"
#include "library/dossiers.h"
#include "library/services.h"
#include "patches/empreinte.h"
#include "patches/modelesfamilles.h"
#include "patches/modeleskontakt.h"
#include "patches/patchsvk.h"
#include "platform/localisation.h"

namespace App {

namespace {
// The fingerprint keys come from the fingerprint files; the disk index is not read yet.
class EmpreintesSeules final : public tt::IIndexDisques {
public:
    QList<InstrumentDisque> charger() const override { return {}; }
    Disques::ClesEmpreintes clesEmpreintes() const override { return Empreinte::cles(); }
};
} // namespace

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    static QtAlerteLangue alerteLangue;
    LangueLogic::setAlerte(&alerteLangue);
    Dossiers::installer();
    static EmpreintesSeules empreintes;
    tt::setIndexDisques(&empreintes);
    static ModelesKontakt::Service modeles;
    tt::setModelesKontakt(&modeles);
    ModelesKontakt::setJournal(&trace);
    PatchsVK::installerSiBesoin();
}

} // namespace App
