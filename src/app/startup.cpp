/*
 * Holds the start-up stages in call order: identifier names the application, demarrer prepares the
 * language, fonts, folders and reference patches, presenter applies the theme and icon and opens
 * the windows, and apresLancement starts the support tasks that follow launch.
 */
#include "app/startup.h"

#include "widgets/icones.h"
#include "widgets/style.h"
#include "app/vkrfonts.h"
#include "library/dossiers.h"
#include "patches/patchsvk.h"
#include "platform/clock.h"
#include "platform/localisation.h"
#include "ui/services.h"
#include "ui/view/fenetre.h"

#include <QApplication>

namespace App {

void identifier(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("TesmoraTemplate"));
    QApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QApplication::setApplicationVersion(QStringLiteral(TT_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    // The settings go through QApplication's static setters, so the argument itself is not needed.
    Q_UNUSED(application);
}

void demarrer()
{
    AppLanguage::applyAtLaunch();
    tt::installTranslations(AppLanguage::codeAtLaunch());
    VKRFonts::registerFonts();
    Dossiers::installer();
    // The reference patches the library lacks.
    PatchsVK::installerSiBesoin();
}

void presenter(QApplication& application)
{
    Style::appliquerTheme(application);
    QApplication::setWindowIcon(Icones::application());
    GroupeFenetres::ouvrir();
}

void apresLancement()
{
    tt::support().proposerApplications();
    tt::support().verifierMisesAJour(false);
    // The assistant is scheduled 1.5 s later on tt::clock(), after the Applications offer and the
    // update check have started; a virtual clock decides when it shows.
    tt::clock().schedule(std::chrono::milliseconds(1500), [] { tt::support().montrerAssistantSiNecessaire(); });
}

} // namespace App
