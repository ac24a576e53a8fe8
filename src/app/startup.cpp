#include "app/startup.h"

#include "app/vkrfonts.h"
#include "library/dossiers.h"
#include "patches/patchsvk.h"
#include "platform/localisation.h"

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    Dossiers::installer();
    // The reference patches the library lacks.
    PatchsVK::installerSiBesoin();
}

} // namespace App
