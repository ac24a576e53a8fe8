#include "app/startup.h"

#include "app/vkrfonts.h"
#include "library/dossiers.h"
#include "platform/localisation.h"

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    Dossiers::installer();
}

} // namespace App
