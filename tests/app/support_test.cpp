// The support service of the executable: the gear menu's diagnostic and the
// header's help button, on a made-up machine (supportlib/rapport.h).

#include "app/cablage.h"
#include "app/support.h"

#include "state/etat.h"
#include "ui/modeapp.h"
#include "ui/reglages.h"
#include "ui/services.h"
#include "ui/view/entete.h"

#include "support/diagnostic.h"
#include "support/view/assistant.h"
#include "support/view/assistantvue.h"
#include "support/view/fenetreaide.h"
#include "supportlib/rapport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using tt::test::MachineRapport;

namespace {

// The test bench holds a made-up machine, the French language, and a diagnostic workshop and help
// window shared through the scoped services, with App::Support installed as tt::ISupport. Etat is
// built last so that it finds them.
struct Banc {
    MachineRapport machine;
    tt::test::Language francais{"fr"};
    std::shared_ptr<AtelierDiagnostic> atelier = std::make_shared<AtelierDiagnostic>();
    std::shared_ptr<AideVK::Fenetre> aide = std::make_shared<AideVK::Fenetre>();
    tt::ScopedServices scope;
    std::unique_ptr<Etat> etat;

    Banc()
    {
        scope.install<AtelierDiagnostic>(atelier);
        scope.install<AideVK::Fenetre>(aide);
        scope.install<tt::ISupport>(std::make_shared<App::Support>());
        etat = std::make_unique<Etat>();
        // The bench waits up to 20 s until the library has finished loading, so the tests do not
        // run against a half-loaded Etat.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !etat->bib().chargement(); }, 20000));
    }

    // This runs the gear menu's diagnostic command on the shared application mode, with empty
    // options.
    void diagnostic() { MenuReglages::executer(MenuReglages::Commande::diagnostic, *etat, ModeApp::partage(), {}); }
    // This lists the regular and hidden files in the made-up home's Desktop folder.
    QStringList bureau() const { return QDir(machine.home.home(QStringLiteral("Desktop"))).entryList(QDir::Files | QDir::Hidden); }
};

// This is the summary text expected when the report cannot be written to the desktop.
const QString kEchec = QStringLiteral("Diagnostic impossible à écrire sur le Bureau.");

} // namespace

TEST(SupportApp, GearMenuDiagnosticIsWrittenByTheWorker)
{
    Banc b;
    b.machine.remplir();
    b.diagnostic();
    // One job is still counted by the workshop right after the menu call, which shows the writing
    // happens on the worker.
    EXPECT_EQ(b.atelier->enCours(), 1) << "the menu returns before the report is written";
    ASSERT_TRUE(tt::test::attendreQue([&] { return b.atelier->enCours() == 0; }));
    const QString chemin = b.machine.home.home(QStringLiteral("Desktop/TesmoraTemplate - diagnostic - 2026-12-16.txt"));
    // On success the desktop journal gets exactly one "reveal" of the report's path, and the
    // summary stays empty.
    EXPECT_EQ(b.machine.bureau.journal, QStringList{QStringLiteral("reveal ") + chemin});
    EXPECT_FALSE(b.etat->bilan());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    // The main window's ten lines, and the step log.
    EXPECT_TRUE(texte.contains(QStringLiteral("\n\nRÉGLAGES ET ÉTAT DE L’APPLI\n  Stems.logicx : absent\n")));
    EXPECT_TRUE(texte.contains(QStringLiteral("\n  Enregistrer en patch : ")));
    EXPECT_TRUE(texte.contains(QStringLiteral("\n\nJOURNAL (200 dernières lignes de etapes.txt)\n  [14:01:00] étape 1\n")));

    // A second report of the same UTC day takes the place of the first.
    b.machine.temps->advance(std::chrono::hours(2));
    // Two hours later on the fake clock is still the same UTC day, so the file name is the same.
    // The desktop then holds a single report file, not two.
    b.diagnostic();
    ASSERT_TRUE(tt::test::attendreQue([&] { return b.atelier->enCours() == 0; }));
    EXPECT_EQ(b.bureau(), QStringList{QStringLiteral("TesmoraTemplate - diagnostic - 2026-12-16.txt")});
    EXPECT_FALSE(b.etat->bilan());
}

TEST(SupportApp, ADesktopThatCannotBeWrittenGoesToTheSummary)
{
    Banc b;
    // A plain file is written where the Desktop folder should be, so the report cannot be created
    // there.
    b.machine.home.write(QStringLiteral("home/Desktop"), "pas un dossier");
    b.diagnostic();
    // The summary is filled only when the worker answers, never synchronously by the menu call.
    EXPECT_FALSE(b.etat->bilan()) << "nothing is said before the worker answers";
    ASSERT_TRUE(tt::test::attendreQue([&] { return b.atelier->enCours() == 0; }));
    EXPECT_EQ(b.etat->bilan(), kEchec);
    // The failure text is marked as not successful, and nothing is revealed on the desktop.
    EXPECT_FALSE(b.etat->bilanReussi());
    EXPECT_TRUE(b.machine.bureau.journal.isEmpty()) << "nothing shown";
}

TEST(SupportApp, TheWindowClosedBeforeTheWorkerEndsIsNotTouched)
{
    Banc b;
    b.machine.home.write(QStringLiteral("home/Desktop"), "pas un dossier");
    b.diagnostic();
    ASSERT_EQ(b.atelier->enCours(), 1);
    // The window's state goes while the report is being made.
    b.etat.reset();
    ASSERT_TRUE(tt::test::attendreQue([&] { return b.atelier->enCours() == 0; }));
    EXPECT_TRUE(b.machine.bureau.journal.isEmpty());
}

TEST(SupportApp, HelpFromTheHeaderButtonIsTheSameWindowAfterClosing)
{
    Banc b;
    b.machine.remplir();
    // The help folder is given two pages, so the header button has a page to open and a second
    // page to navigate to.
    QDir().mkpath(tt::resourcesPath(QStringLiteral("Aide")));
    for (const QString& nom : {QStringLiteral("template-fr.html"), QStringLiteral("autre.html")}) {
        QFile f(tt::resourcesPath(QStringLiteral("Aide/") + nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>" + nom.toUtf8() + "</p>");
    }
    Entete entete(*b.etat, ModeApp::partage(), {});
    entete.boutonAide()->click();
    FenetreAide* fenetre = AideVK::fenetre();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Aide de TesmoraTemplate"));
    // The test navigates to the second page and then closes the window. The second click must
    // bring back the same window object with its source still on autre.html.
    fenetre->navigateur()->suivre(QUrl(QStringLiteral("autre.html")));
    fenetre->close();
    ASSERT_FALSE(fenetre->isVisible());

    entete.boutonAide()->click();
    EXPECT_EQ(AideVK::fenetre(), fenetre);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(fenetre->navigateur()->source(), QUrl::fromLocalFile(tt::resourcesPath(QStringLiteral("Aide/autre.html"))))
        << "not reloaded";
}

TEST(SupportApp, TheWiringSendsTheAssistantsFooterToTheHelpAndTheSupportEmail)
{
    const App::Cablage cablage;
    MachineRapport machine;
    tt::test::Language anglais{"en"};
    // The language is set to English both through the guard and in the defaults under vkLang. No
    // help page exists in this folder, so Help has nothing local to open.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("en"));
    Assistant::montrer();
    ASSERT_NE(Assistant::shared().fenetre(), nullptr);
    AssistantVue* vue = Assistant::shared().fenetre()->findChild<AssistantVue*>();
    ASSERT_NE(vue, nullptr);

    // No help page in this folder: Help opens the FAQ.
    vue->boutonAide()->click();
    // Help is expected to open the FAQ web page through the desktop and to create no help window.
    EXPECT_EQ(machine.bureau.journal, QStringList{QStringLiteral("open https://brenvale.com/faq")});
    EXPECT_EQ(AideVK::fenetre(), nullptr);

    // Write to support: the report, the message, the report again.
    machine.bureau.journal.clear();
    vue->boutonSupport()->click();
    // Support writes three desktop entries: a reveal of the report, a mailto to support with the
    // subject, and the same reveal again. The test waits until at least three are logged.
    ASSERT_TRUE(tt::test::attendreQue([&] { return machine.bureau.journal.size() >= 3; }));
    EXPECT_TRUE(machine.bureau.journal[0].startsWith(QStringLiteral("reveal ")));
    EXPECT_TRUE(machine.bureau.journal[1].startsWith(QStringLiteral("open mailto:support@brenvale.com?subject=TesmoraTemplate%202.1.0")));
    EXPECT_EQ(machine.bureau.journal[2], machine.bureau.journal[0]);
    // This closes the shared assistant window opened by montrer().
    Assistant::fermer();
}
