#include "app/mainwindow.h"
#include "app/startup.h"

#include "disks/disques.h"
#include "library/services.h"
#include "platform/defaults.h"
#include "platform/localisation.h"

#include "support/temphome.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

TEST(App, WindowStartsAndQuitsCleanly)
{
    tt::test::TempHome home;
    App::demarrer();
    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_EQ(window->size(), QSize(1280, 860));
    QTimer::singleShot(0, window, &QWidget::close);
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(App, TranslationsFollowTheLanguageChosenAtStart)
{
    tt::test::TempHome home;
    const char* key = "Votre template orchestral pour Logic Pro";
    struct Case { QString code; QString text; };
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("Your orchestral template for Logic Pro")},
        {QStringLiteral("es"), QStringLiteral("Tu plantilla orquestal para Logic Pro")},
        {QStringLiteral("fr"), QString::fromUtf8(key)},
    };
    for (const Case& c : cases) {
        tt::installTranslations(c.code);
        EXPECT_EQ(tr(key), c.text) << c.code.toStdString();
        // A widget's own tr() finds the same translation.
        MainWindow window;
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("sousTitre"))->text(), c.text);
    }
    tt::installTranslations(QStringLiteral("fr"));
}

TEST(App, FirstStartIsInEnglish)
{
    tt::test::TempHome home;
    App::demarrer();
    EXPECT_EQ(tt::installedLanguage(), QStringLiteral("en"));
    EXPECT_EQ(VKApp::langue(), 0);
    tt::installTranslations(QStringLiteral("fr"));
}

TEST(App, StartUpPlugsTheDiskIndexIntoTheLibrary)
{
    tt::test::TempHome home;
    App::demarrer();
    EXPECT_TRUE(tt::indexDisques().charger().isEmpty());
    const InstrumentDisque cello{QStringLiteral("/V/Lib/Cello.nki"), QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                 QStringLiteral("Lib"), QStringLiteral("Cello"), QString(), false};
    Disques::enregistrer({cello});
    EXPECT_EQ(tt::indexDisques().charger(), QList<InstrumentDisque>{cello});
    tt::installTranslations(QStringLiteral("fr"));
}

TEST(App, StartWiresThePatchWriters)
{
    tt::test::TempHome home;
    home.write(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate/empreintes.json")),
               R"({"instruments": {"sine:ABC": {}, "Bank/CSS Violins": {}}})");
    App::demarrer();
    const Disques::ClesEmpreintes cles = tt::indexDisques().clesEmpreintes();
    EXPECT_EQ(cles.sine, QSet<QString>({QStringLiteral("ABC")}));
    EXPECT_EQ(cles.noms, QSet<QString>({QStringLiteral("cssviolins"), QStringLiteral("violins")}));

    // The patch writers' texts are translated.
    tt::installTranslations(QStringLiteral("es"));
    EXPECT_EQ(tr("format inattendu"), QStringLiteral("formato inesperado"));
    tt::installTranslations(QStringLiteral("fr"));
}
