#include "app/cablage.h"
#include "app/dialogs.h"
#include "app/etat.h"
#include "app/startup.h"
#include "app/version.h"
#include "ui/services.h"
#include "ui/view/barreetapes.h"
#include "ui/view/contentview.h"
#include "ui/view/entete.h"
#include "ui/view/fenetre.h"

#include "disks/disques.h"
#include "library/services.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"
#include "platform/registry.h"

#include "support/guards.h"
#include "support/temphome.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(App, StartUpOpensTheWindowWithTheProjectVersionAndIcon)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    const QString version = QCoreApplication::applicationVersion();
    App::identifier(*qApp);
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(TT_PROJECT_VERSION));
    EXPECT_EQ(versionApp(), QStringLiteral(TT_PROJECT_VERSION));
    const App::Cablage cablage;
    App::demarrer();
    App::presenter(*qApp);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    ASSERT_EQ(GroupeFenetres::fenetres().size(), 1);
    FenetrePrincipale* fenetre = GroupeFenetres::fenetres().first();
    EXPECT_EQ(fenetre->size(), QSize(1280, 860));
    EXPECT_FALSE(fenetre->windowIcon().isNull());
    // The language alert's icon is the application's.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(64, 64).isNull());
    QTimer::singleShot(0, fenetre, &QWidget::close);
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_EQ(QApplication::exec(), 0);
    QCoreApplication::setApplicationVersion(version);
}

TEST(App, PostLaunchStepsInOrder)
{
    tt::test::TempHome home;
    tt::test::VirtualTime temps;
    struct Support final : tt::ISupport {
        QStringList appels;
        void montrerAide() override { appels << QStringLiteral("aide"); }
        void montrerAssistant() override { appels << QStringLiteral("assistant"); }
        void montrerAssistantSiNecessaire() override { appels << QStringLiteral("assistantSiNecessaire"); }
        void proposerApplications() override { appels << QStringLiteral("proposerApplications"); }
        void verifierMisesAJour(bool forcer) override { appels << QStringLiteral("majs %1").arg(forcer); }
        std::optional<QString> creerDiagnostic(const QStringList&, const std::optional<QString>&) override { return {}; }
    } support;
    tt::ScopedServices scope;
    scope.install<tt::ISupport>(support);
    App::apresLancement();
    EXPECT_EQ(support.appels, (QStringList{QStringLiteral("proposerApplications"), QStringLiteral("majs 0")}));
    temps->advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(support.appels.size(), 2);
    temps->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(support.appels.last(), QStringLiteral("assistantSiNecessaire"));
}

TEST(App, TranslationsFollowTheLanguageChosenAtStart)
{
    tt::test::TempHome home;
    const char* key = "Mon template";
    struct Case { QString code; QString text; };
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("My template")},
        {QStringLiteral("es"), QStringLiteral("Mi plantilla")},
        {QStringLiteral("fr"), QString::fromUtf8(key)},
    };
    for (const Case& c : cases) {
        const tt::test::Language langue(c.code);
        EXPECT_EQ(tr(key), c.text) << c.code.toStdString();
        // A widget's own tr() finds the same translation.
        ContentView vue;
        EXPECT_EQ(vue.entete()->barreEtapes()->bloc(QStringLiteral("instant"))->text(), c.text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vue.etat().bib().chargement(); }, 20000));
    }
}

TEST(App, FirstStartIsInEnglish)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    App::demarrer();
    EXPECT_EQ(tt::installedLanguage(), QStringLiteral("en"));
    EXPECT_EQ(VKApp::langue(), 0);
}

TEST(App, StartUpPlugsTheDiskIndexIntoTheLibrary)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    const App::Cablage cablage;
    App::demarrer();
    EXPECT_TRUE(tt::indexDisques().charger().isEmpty());
    const InstrumentDisque cello{QStringLiteral("/V/Lib/Cello.nki"), QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                 QStringLiteral("Lib"), QStringLiteral("Cello"), QString(), false};
    Disques::enregistrer({cello});
    EXPECT_EQ(tt::indexDisques().charger(), QList<InstrumentDisque>{cello});
}

TEST(App, StartWiresThePatchWriters)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    home.write(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate/empreintes.json")),
               R"({"instruments": {"sine:ABC": {}, "Bank/CSS Violins": {}}})");
    {
        const App::Cablage cablage;
        App::demarrer();
        const Disques::ClesEmpreintes cles = tt::indexDisques().clesEmpreintes();
        EXPECT_EQ(cles.sine, QSet<QString>({QStringLiteral("ABC")}));
        EXPECT_EQ(cles.noms, QSet<QString>({QStringLiteral("cssviolins"), QStringLiteral("violins")}));
        EXPECT_EQ(&tt::dialogs(), tt::registry().peek<tt::IDialogs>());
        EXPECT_NE(dynamic_cast<QtDialogs*>(&tt::dialogs()), nullptr);
    }
    // The wiring ends with the application: nothing of it is left.
    EXPECT_TRUE(tt::indexDisques().clesEmpreintes().noms.isEmpty());
    EXPECT_EQ(tt::registry().peek<tt::IDialogs>(), nullptr);

    // The patch writers' texts are translated.
    const tt::test::Language espagnol("es");
    EXPECT_EQ(tr("format inattendu"), QStringLiteral("formato inesperado"));
}
