/*
 * Tests the application's start-up and wiring end to end. Each test sets up guard objects for the
 * home folder, the language or the clock. It builds App::Cablage to install the services, then
 * checks what App::demarrer, App::presenter or App::apresLancement leave behind. Several tests
 * check that Cablage's services are in the registry while it lives and gone once it is destroyed.
 * Background work is awaited with QTest::qWaitFor or a bounded event loop.
 */
#include "app/cablage.h"
#include "app/dialogs.h"
#include "state/hud.h"
#include "state/services.h"
#include "state/etat.h"
#include "app/startup.h"
#include "state/version.h"
#include "ui/services.h"
#include "ui/view/barreetapes.h"
#include "ui/view/contentview.h"
#include "ui/view/entete.h"
#include "ui/view/fenetre.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "library/familles.h"

#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "library/services.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "quickpatches/etatsynthes.h"
#include "quickpatches/services.h"
#include "readers/nksbanques.h"

#include "support/guards.h"
#include "support/kontaktfixtures.h"
#include "support/kontaktgabarit.h"
#include "support/nksfixtures.h"
#include "support/temphome.h"
#include "support/view/assistant.h"
#include "supportlib/machine.h"
#include "support/clientlocal.h"
#include "support/misesajour.h"
#include "support/scripteddialogs.h"
#include "support/serveurhttp.h"
#include "platform/adresses.h"
#include "platform/http.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

TEST(App, StartUpOpensTheWindowWithTheProjectVersionAndIcon)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    // The version is saved because App::identifier overwrites it, and it is restored at the end.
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
    // The first window opens at 1280 by 860.
    EXPECT_EQ(fenetre->size(), QSize(1280, 860));
    EXPECT_FALSE(fenetre->windowIcon().isNull());
    // The language alert's icon is the application's.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(64, 64).isNull());
    // A zero-delay close lets exec() start first. Because quitting on the last closed window is
    // switched on, closing the only window ends the loop and exec returns 0.
    QTimer::singleShot(0, fenetre, &QWidget::close);
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_EQ(QApplication::exec(), 0);
    QCoreApplication::setApplicationVersion(version);
}

TEST(App, PostLaunchStepsInOrder)
{
    tt::test::TempHome home;
    tt::test::VirtualTime temps;
    // A support service that records its calls, each appending its name, so the order of the
    // launch steps can be compared.
    struct Support final : tt::ISupport {
        QStringList appels;
        void montrerAide() override { appels << QStringLiteral("aide"); }
        void montrerAssistant() override { appels << QStringLiteral("assistant"); }
        void montrerAssistantSiNecessaire() override { appels << QStringLiteral("assistantSiNecessaire"); }
        void proposerApplications() override { appels << QStringLiteral("proposerApplications"); }
        // arg() on a bool writes 0 or 1, so an unforced check is recorded as "majs 0".
        void verifierMisesAJour(bool forcer) override { appels << QStringLiteral("majs %1").arg(forcer); }
        // Calls back at once with no path.
        void creerDiagnostic(const QStringList&, const std::optional<QString>&, FinDiagnostic fin) override { fin({}); }
    } support;
    tt::ScopedServices scope;
    scope.install<tt::ISupport>(support);
    App::apresLancement();
    // The two launch offers run immediately, and the update check is not forced.
    EXPECT_EQ(support.appels, (QStringList{QStringLiteral("proposerApplications"), QStringLiteral("majs 0")}));
    // The assistant step waits on the virtual clock: at 1499 ms it has not run, and at exactly
    // 1500 ms it has.
    temps->advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(support.appels.size(), 2);
    temps->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(support.appels.last(), QStringLiteral("assistantSiNecessaire"));
}

TEST(App, TheSupportServiceOpensTheAssistantAtLaunchAndFromTheGearMenu)
{
    const App::Cablage cablage;
    tt::test::VirtualTime temps;
    tt::test::Machine machine;
    machine.toutPret();
    Assistant& assistant = Assistant::shared();
    // No assistant window exists before the first launch step.
    ASSERT_EQ(assistant.fenetre(), nullptr);

    // The first launch: 1.5 seconds after the launch step, even with nothing to fix.
    App::apresLancement();
    temps->advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(assistant.fenetre(), nullptr);
    temps->advance(std::chrono::milliseconds(1));
    ASSERT_NE(assistant.fenetre(), nullptr);
    EXPECT_TRUE(assistant.fenetre()->isVisible());
    // Showing the assistant sets its seen key in the defaults.
    EXPECT_TRUE(tt::Defaults::boolValue(Assistant::kCleVu, false));
    assistant.fenetre()->close();

    // The gear menu's "Check my setup…": the same window, shown again.
    QWidget* fenetre = assistant.fenetre();
    // Asking again reuses the window already created rather than making a new one.
    tt::support().montrerAssistant();
    EXPECT_EQ(assistant.fenetre(), fenetre);
    EXPECT_TRUE(fenetre->isVisible());
    Assistant::fermer();

    // A later launch where nothing blocks: it stays hidden.
    App::apresLancement();
    temps->advance(std::chrono::milliseconds(1500));
    EXPECT_FALSE(fenetre->isVisible());
    // A later launch where the Accessibility permission is missing: it opens.
    machine.accessibilite.confiance = false;
    App::apresLancement();
    temps->advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(fenetre->isVisible());
    // The missing permission is counted as one blocking item.
    EXPECT_EQ(assistant.bloquants(), 1);
    Assistant::fermer();

    // The diagnostic report is written on the support's worker, which answers on
    // the main thread.
    std::optional<std::optional<QString>> rapport;
    tt::support().creerDiagnostic({QStringLiteral("ligne")}, std::nullopt,
                                  [&rapport](const std::optional<QString>& chemin) { rapport = chemin; });
    EXPECT_FALSE(rapport);
    QElapsedTimer minuteur;
    minuteur.start();
    // Pumps the event loop, waiting at most 20 ms per pass, until the answer arrives or 60 seconds
    // pass.
    while (!rapport && minuteur.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(rapport && *rapport);
    EXPECT_TRUE(QFileInfo(**rapport).isFile());
    // The report is revealed on the desktop, which the machine's journal records with its path.
    EXPECT_TRUE(machine.bureau.journal.contains(QStringLiteral("reveal ") + **rapport));
}

// The executable's support service makes the two launch offers: the move into
// Applications for a bundle elsewhere, and the update check against its feed (a
// made-up https host sent to the local server).
TEST(App, TheSupportServiceMakesTheLaunchOffers)
{
    const App::Cablage cablage;
    tt::test::VirtualTime temps;
    tt::test::Machine machine;
    tt::test::ScriptedDialogs dialogues;
    tt::test::ServeurHttp serveur;
    tt::ScopedServices scope;
    // HTTP requests go to the local server, so no network is used.
    scope.install<tt::IHttpClient>(std::make_shared<tt::test::ClientLocal>(serveur));

    // Answers the move offer with button 1; the Applications folder is then expected to stay
    // empty.
    dialogues.alertAnswers = {1};
    tt::support().proposerApplications();
    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("Move TesmoraTemplate to the Applications folder?"));
    EXPECT_TRUE(QDir(tt::applicationsPath()).isEmpty());

    tt::Defaults::setValue(tt::Adresses::kCleMisesAJour, QStringLiteral("https://maj.exemple.test/updates.json"));
    // The local server is keyed by host and path joined, so the feed URL maps to this one route.
    serveur.repondre(QStringLiteral("/maj.exemple.test/updates.json"), 200,
                     QByteArrayLiteral("{\"template\":{\"version\":\"999.0\",\"notes\":\"n\"}}"));
    // Answers the update offer with button 1 as well; only the alert's message is checked.
    dialogues.alertAnswers = {1};
    tt::support().verifierMisesAJour(true);
    // The forced check runs in the background, so the test waits up to 20 seconds for it to finish
    // before counting requests and alerts.
    ASSERT_TRUE(QTest::qWaitFor([] { return !MisesAJour::enCours(); }, 20000));
    EXPECT_EQ(serveur.chemins(), QStringList{QStringLiteral("/maj.exemple.test/updates.json")});
    ASSERT_EQ(dialogues.alerts.size(), 2);
    EXPECT_EQ(dialogues.alerts.last().message, QStringLiteral("TesmoraTemplate 999.0 is available"));
    // Stops the update machinery so that it does not outlive the test.
    MisesAJour::arreter();
}

TEST(App, TranslationsFollowTheLanguageChosenAtStart)
{
    tt::test::TempHome home;
    const char* key = "Mon template";
    struct Case { QString code; QString text; };
    // French is the source language, so its expected text is the key itself.
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("My template")},
        {QStringLiteral("es"), QStringLiteral("Mi plantilla")},
        {QStringLiteral("fr"), QString::fromUtf8(key)},
    };
    for (const Case& c : cases) {
        // Each case sets its own language for the length of one iteration.
        const tt::test::Language langue(c.code);
        EXPECT_EQ(tr(key), c.text) << c.code.toStdString();
        // A widget's own tr() finds the same translation.
        ContentView vue;
        EXPECT_EQ(vue.entete()->barreEtapes()->bloc(QStringLiteral("instant"))->text(), c.text);
        // Each view starts a library load, and the loop waits for it to end before the view goes
        // out of scope.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vue.etat().bib().chargement(); }, 20000));
    }
}

TEST(App, FirstStartIsInEnglish)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    App::demarrer();
    EXPECT_EQ(tt::installedLanguage(), QStringLiteral("en"));
    // Language index 0 goes with English.
    EXPECT_EQ(VKApp::langue(), 0);
}

TEST(App, StartUpPlugsTheDiskIndexIntoTheLibrary)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    const App::Cablage cablage;
    App::demarrer();
    // The disk index is empty before anything is registered.
    EXPECT_TRUE(tt::indexDisques().charger().isEmpty());
    const InstrumentDisque cello{QStringLiteral("/V/Lib/Cello.nki"), QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                 QStringLiteral("Lib"), QStringLiteral("Cello"), QString(), false};
    Disques::enregistrer({cello});
    // Registering through Disques is visible through the wired index.
    EXPECT_EQ(tt::indexDisques().charger(), QList<InstrumentDisque>{cello});
}

TEST(App, StartWiresThePatchWriters)
{
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    // The fingerprint file holds one key with the "sine:" prefix and one bank-and-name key.
    home.write(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate/empreintes.json")),
               R"({"instruments": {"sine:ABC": {}, "Bank/CSS Violins": {}}})");
    {
        const App::Cablage cablage;
        App::demarrer();
        const Disques::ClesEmpreintes cles = tt::indexDisques().clesEmpreintes();
        // The SINE key is stored without its "sine:" prefix.
        EXPECT_EQ(cles.sine, QSet<QString>({QStringLiteral("ABC")}));
        // The bank-and-name key yields the two lowercase name forms listed.
        EXPECT_EQ(cles.noms, QSet<QString>({QStringLiteral("cssviolins"), QStringLiteral("violins")}));
        // The dialogs service in use is the one in the registry, and it is the Qt implementation.
        EXPECT_EQ(&tt::dialogs(), tt::registry().peek<tt::IDialogs>());
        EXPECT_NE(dynamic_cast<QtDialogs*>(&tt::dialogs()), nullptr);
    }
    // The wiring ends with the application: nothing of it is left.
    EXPECT_TRUE(tt::indexDisques().clesEmpreintes().noms.isEmpty());
    EXPECT_EQ(tt::registry().peek<tt::IDialogs>(), nullptr);

    // The patch writers' texts are translated.
    const tt::test::Language espagnol("es");
    // Even after the wiring ends, the patch writers' texts translate.
    EXPECT_EQ(tr("format inattendu"), QStringLiteral("formato inesperado"));
}

TEST(App, StartInstallsTheReferencePatchesAndTheKontaktTemplates)
{
    tt::test::TempHome home;
    std::error_code ec;
    // Copies the built reference patches into the resources folder. The error_code overload
    // reports a failed copy as a test failure instead of throwing.
    std::filesystem::copy(TT_BUILD_RESOURCES_DIR "/PatchsVK", QFile::encodeName(tt::resourcesPath(QStringLiteral("PatchsVK"))).toStdString(),
                          std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    // Only a Kontakt 8 component folder is made; the checks below expect the Kontakt patch and no
    // SINE patch.
    QDir().mkpath(home.home(QStringLiteral("Library/Audio/Plug-Ins/Components/Kontakt 8.component")));

    const App::Cablage cablage;
    App::demarrer();
    const QString patchs = home.home(QStringLiteral("Music/Audio Music Apps/Patches/Instrument"));
    EXPECT_TRUE(QFileInfo(patchs + QStringLiteral("/TesmoraTemplate/VK Kontakt.patch")).isDir());
    EXPECT_FALSE(QFileInfo::exists(patchs + QStringLiteral("/TesmoraTemplate/VK SINE.patch")));
    // The library's template service now writes one template per family from it.
    EXPECT_GT(tt::modelesKontakt().preparer(), 20);
    EXPECT_TRUE(QFileInfo(patchs + QStringLiteral("/_VK Kontakt/VK Kontakt - violon.patch")).isDir());
    EXPECT_EQ(tt::modelesKontakt().preparer(), 0);
}

TEST(App, WiringGivesTheWindowStateItsSinePatchWriterAndTheOverlayItsPanels)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    {
        const App::Cablage cablage;
        EXPECT_NE(tt::registry().peek<IFabriquePanneaux>(), nullptr);
        // No reference patch in Logic's patch folder: the writer's own error comes back.
        EXPECT_FALSE(tt::patchsSINE().reference());
        const Patch sine("/sine/x", "Orchestral Tools", "Berlin", "Flûte", "flute", 1, {}, "SINE", "sine:ABC");
        const FabricationSINE f = tt::patchsSINE().fabriquer(sine, std::nullopt);
        // A failed write gives no path but a non-empty error text.
        EXPECT_FALSE(f.chemin);
        EXPECT_FALSE(f.erreur.isEmpty());
    }
    // The SINE writer leaves the registry together with the wiring.
    EXPECT_EQ(tt::registry().peek<tt::IPatchsSINE>(), nullptr);
}

TEST(App, WiringGivesTheWindowStateTheBuildRun)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    const App::Cablage cablage;
    ASSERT_NE(tt::registry().peek<tt::IConstructeur>(), nullptr);

    // The build run itself: its SINE step writes (and here fails, without a
    // reference patch), then, with neither Logic running nor a blank project, it
    // stops with the user's text before anything is opened.
    LogicBuilder b;
    QStringList lignes;
    b.log = [&](const QString& l) { lignes << l; };
    const Patch sine("/sine/x", "Orchestral Tools", "Berlin", "Flûte", "flute", 1, {}, "SINE", "sine:ABC");
    const QList<BuildGroup> groupes{BuildGroup{Familles::stems().first(), {sine}}};
    try {
        // The build must throw. Reaching the next line means it went through.
        tt::constructeur().construire(b, groupes, OptionsConstruction{true, true, true, true, false}, {});
        ADD_FAILURE() << "the build went through";
    } catch (const BuildError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Logic Pro n’est pas ouvert."));
    }
    // The only log line is the SINE step's warning; nothing after it was logged.
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_TRUE(lignes.first().startsWith(QStringLiteral("⚠︎ « Flûte » : patch non enregistré ("))) << lignes.first().toStdString();

    // The arrangement of an open project's tracks into stacks connects first: this
    // machine gives no Accessibility permission, and nothing else is tried.
    lignes.clear();
    QStringList etapes;
    b.progress = [&](const QString& e) { etapes << e; };
    try {
        tt::constructeur().ranger(b, {PisteRangee{QStringLiteral("Violons"), QStringLiteral("violon"), QStringLiteral("Berlin")}},
                                  true, true);
        ADD_FAILURE() << "the arrangement went through";
    } catch (const BuildError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("TesmoraTemplate n’a pas l’autorisation Accessibilité (Réglages Système › "
                                                  "Confidentialité et sécurité › Accessibilité)."));
    }
    // The arrangement failed before reporting any progress step.
    EXPECT_TRUE(etapes.isEmpty());
}

TEST(App, WiringGivesTheQuickPatchesItsReadersOnThisMachine)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    // An open Kontakt instrument and a SINE Player one in the disk index.
    const QString nki = home.write(home.home(QStringLiteral("Lib/Acme/Strings/Violins.nki")),
                                   tt::test::kontakt::instrumentAvecProgramme(tt::test::kontakt::Programme{}.octets()));
    Disques::enregistrer({InstrumentDisque{nki, QStringLiteral("Kontakt"), QStringLiteral("Acme"), QStringLiteral("Strings"),
                                           QStringLiteral("Violins"), QString(), false},
                          InstrumentDisque{QStringLiteral("sine:123"), QStringLiteral("SINE"), QStringLiteral("Orchestral Tools"),
                                           QStringLiteral("Berlin"), QStringLiteral("Flute"), QString(), false}});
    // An NKS preset the NKS reader reads: its plug-in is not installed here.
    namespace nks = tt::test::nks;
    // An NKS preset whose plug-in is not installed. The detection below must still find exactly
    // one.
    home.write(home.home(QStringLiteral("Library/Application Support/Acme/Pad.nksf")),
               nks::preset(nks::nisi(QStringLiteral("Acme"), QStringLiteral("Pads"), QStringLiteral("Warm"), QStringLiteral("Pad")),
                           nks::plidMagic(nks::code("Acme"))));
    ASSERT_EQ(NKS::detecter().size(), 1);
    {
        const App::Cablage cablage;
        EXPECT_NE(tt::registry().peek<tt::IServicesRapides>(), nullptr);
        // No Kontakt is found on this machine.
        EXPECT_FALSE(tt::servicesRapides().findKontakt());
        EtatDisques disques;
        EtatSynthes etat(tt::servicesRapides(), disques);
        EXPECT_FALSE(etat.kontakt8());
        // Detection runs in the background, so the test waits until both the search and the
        // Kontakt sort are done.
        etat.detecter(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.recherche() && !etat.kontaktTri(); }, 20000));
        // No Audio Unit here: no player and no NKS bank; the disk index's
        // instruments are there.
        EXPECT_TRUE(etat.lignes().isEmpty());
        EXPECT_TRUE(etat.nks().isEmpty());
        ASSERT_EQ(etat.sine().size(), 1);
        EXPECT_EQ(etat.sine()[0].name, QStringLiteral("Flute"));
        ASSERT_EQ(etat.kontakt().size(), 1);
        // The single Kontakt instrument is still left among the remaining ones.
        EXPECT_EQ(etat.kontaktRestants().size(), 1);
    }
    // The quick-patch services leave the registry with the wiring.
    EXPECT_EQ(tt::registry().peek<tt::IServicesRapides>(), nullptr);
}

TEST(App, WiringInstallsTheTesseractRecogniserWhileTheScreenStaysAbsent)
{
    tt::test::TempHome home;
    {
        const App::Cablage cablage;
        EXPECT_NE(dynamic_cast<tt::TesseractTextRecognizer*>(&tt::textRecognizer()), nullptr);
        // The screen service reports no shareable content while the wiring is in place.
        EXPECT_FALSE(tt::screen().shareableContent(true).ok);
        // A blank picture: recognised, nothing read.
        QImage blanc(200, 100, QImage::Format_RGB32);
        blanc.fill(Qt::white);
        const auto lignes = tt::textRecognizer().recognize(blanc, {});
        ASSERT_TRUE(lignes.has_value());
        // A blank image gives a result that is present but holds no lines.
        EXPECT_TRUE(lignes->isEmpty());
    }
    // After the wiring ends, the recogniser in place is the absent one.
    EXPECT_NE(dynamic_cast<tt::AbsentTextRecognizer*>(&tt::textRecognizer()), nullptr);
}
