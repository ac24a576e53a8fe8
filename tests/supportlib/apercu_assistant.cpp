// Shows the set-up assistant in one language (the user default "vkLang") on a
// made-up machine where one check blocks (the Accessibility permission) and one
// is advice (Screen Recording), everything else ready, and saves a picture of its
// window; then the same machine once the permission is granted (the green box).
//
//   tt_apercu_assistant <fr|en|es> <output folder>
// Run it under a display: xvfb-run -a -s "-screen 0 1600x1000x24" ...

#include "support/view/assistant.h"

#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "supportlib/faux.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

void attendre(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void bundle(const QString& chemin, const QVariantMap& info)
{
    QDir().mkpath(tt::joinPath(chemin, QStringLiteral("Contents")));
    tt::Plist::writeFile(tt::joinPath(chemin, QStringLiteral("Contents/Info.plist")), info, tt::Plist::Format::Xml);
}

void enregistrer(QWidget* fenetre, const QString& dossier, const QString& nom)
{
    attendre(300);
    fenetre->grab().save(QDir(dossier).filePath(nom));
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

    // Everything under a temporary folder.
    QTemporaryDir bac;
    const tt::Roots racines = tt::Roots::under(bac.path());
    tt::ScopedServices services;
    services.set(racines);
    services.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    tt::Defaults::setValue(QStringLiteral("vkLang"), langue);

    // The machine: the application in Applications, Logic 12, Kontakt 8 that has
    // answered, some patches; no Accessibility, no Screen Recording.
    tt::test::BureauEnregistreur bureau;
    tt::test::AccessibiliteFausse accessibilite;
    tt::test::EcranFaux ecran;
    services.install<tt::IWorkspace>(bureau);
    services.install<tt::IAccessibility>(accessibilite);
    services.install<tt::IScreen>(ecran);
    const QString app = tt::applicationsPath(QStringLiteral("TesmoraTemplate.app"));
    QDir().mkpath(app);
    services.set(tt::ApplicationIdentity{QStringLiteral("com.brenvale.tesmoratemplate"), app, {}});
    const QString logic = tt::applicationsPath(QStringLiteral("Logic Pro.app"));
    bundle(logic, {{QStringLiteral("CFBundleIdentifier"), LogicActif::kBundleId},
                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("12.0.1")}});
    bureau.logics << logic;
    bundle(tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components/Kontakt 8.component")),
           {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("8.2.0")}});
    tt::Defaults::setValue(QStringLiteral("vkKontaktLuaOK"), true);
    QDir().mkpath(tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument/Cordes/Violons.patch")));

    const auto assistant = std::make_shared<Assistant>();
    services.install<Assistant>(assistant);
    Assistant::montrer();
    enregistrer(assistant->fenetre(), sortie, QStringLiteral("assistant-%1.png").arg(langue));

    // The permission granted: the next refresh shows the green box.
    accessibilite.confiance = true;
    assistant->rafraichir();
    enregistrer(assistant->fenetre(), sortie, QStringLiteral("assistant-pret-%1.png").arg(langue));
    Assistant::fermer();
    return 0;
}
