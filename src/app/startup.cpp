#include "app/startup.h"

#include "platform/localisation.h"

namespace App {

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
}

} // namespace App
