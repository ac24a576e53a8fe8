#include "app/startup.h"

#include "app/vkrfonts.h"
#include "platform/localisation.h"

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
}

} // namespace App
