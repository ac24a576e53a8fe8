// Shows the help window in one language (the user default "vkLang") with the help
// pages the build carries, and saves a picture of it at its first size and once
// widened (the bar follows the width and keeps its height).
//
//   tt_apercu_aide <fr|en|es> <output folder>
// Offscreen or under a display: xvfb-run -a -s "-screen 0 1600x1000x24" ...

#include "support/view/fenetreaide.h"

#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "supportlib/faux.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

void attendre(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath()).absolutePath();
    QDir().mkpath(sortie);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TesmoraTemplate"));
    Style::appliquerTheme(application);

    // Everything under a temporary folder but the build's resources.
    QTemporaryDir bac;
    tt::Roots racines = tt::Roots::under(bac.path());
    racines.resources = QStringLiteral(TT_BUILD_RESOURCES_DIR);
    tt::ScopedServices services;
    services.set(racines);
    services.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    tt::Defaults::setValue(QStringLiteral("vkLang"), langue);
    tt::test::BureauEnregistreur bureau;
    services.install<tt::IWorkspace>(bureau);
    const auto aide = std::make_shared<AideVK::Fenetre>();
    services.install<AideVK::Fenetre>(aide);

    AideVK::montrer();
    FenetreAide* fenetre = AideVK::fenetre();
    if (!fenetre)
        return 1;
    attendre(300);
    fenetre->grab().save(QDir(sortie).filePath(QStringLiteral("aide-%1.png").arg(langue)));
    fenetre->resize(1200, 600);
    attendre(300);
    fenetre->grab().save(QDir(sortie).filePath(QStringLiteral("aide-large-%1.png").arg(langue)));
    return 0;
}
