/*
 * Drives an Etat's runs (builds, patch generation, the sine and hosted routes, and the tidy)
 * against the fakes of fakes::Environnement on a simulated desktop. Tests check what each run
 * hands to the fake builder, organiser and hosted sampler, and the state it leaves behind. The
 * Runs fixture adds a second application to put in front and counts library reloads through the
 * preparations started beside each load, waiting for Qt's global pool so that a late preparation
 * is not miscounted. Tests hold fakes with tenu, observe demarre, release with libere and press
 * Escape through the key watcher.
 */
#include "state/etat.h"
#include "state/hud.h"
#include "state/services.h"

#include "environnement.h"

#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "library/familles.h"
#include "organiser/projeterror.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Expected refusal summaries for a missing permission; the state's texts are compared exactly, so
// any change of wording there must be repeated here.
const QString kAccessibilite = QStringLiteral(
    "Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Accessibilité, puis relancez.");
const QString kEcran = QStringLiteral(
    "Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Enregistrement de l’écran, puis "
    "relancez : il lit le nom des instruments dans leurs fenêtres.");
// The two notifications a started run posts, the start one first; verifierFin compares the whole
// list, so a run that posted either one twice would fail.
const QPair<QString, QString> kDebut{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("debut")};
const QPair<QString, QString> kFin{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("fin")};

// An instrument entry whose path and instrument both sit under /i/; its source string is what
// picks the route a run takes in the tests below.
Patch instrument(const QString& nom, const QString& source, const QString& famille = QStringLiteral("violon"),
                 const QString& banque = QStringLiteral("Alpha"))
{
    return Patch(QStringLiteral("/i/") + nom, QStringLiteral("Acme"), banque, nom, famille, 1, {}, source,
                 QStringLiteral("/i/") + nom);
}

// A .patch file entry under /p/ with no source, so building it needs no Screen Recording check
// (shown by ScreenRecordingIsCheckedOnlyWhenTheBuilderReadsKontakt).
Patch patch(const QString& nom, const QString& famille = QStringLiteral("violon"))
{
    return Patch(QStringLiteral("/p/") + nom + QStringLiteral(".patch"), QStringLiteral("Acme"), QStringLiteral("Alpha"),
                 nom, famille, 1);
}

// Names in list order, so tests can check both the grouping and the order handed over.
QStringList noms(const QList<Patch>& patches)
{
    QStringList out;
    for (const Patch& p : patches)
        out << p.name;
    return out;
}

// The runs of a window's state, with the library loads counted.
class Runs : public ::testing::Test, protected fakes::Environnement {
protected:
    // The extra application's pid lets tests put another program in front, so verifierFin can show
    // the program bringing itself back; the reload count then starts after the environment's first
    // load.
    Runs()
    {
        autre = desk.addApp(QStringLiteral("com.example.autre"), QStringLiteral("Autre")).pid;
        compterDesMaintenant();
    }

    // The library loads are counted from here on. A load is counted by the
    // preparation it starts beside it, which may end long after the load has
    // shown on a busy machine: the earlier loads' preparations end first.
    void compterDesMaintenant()
    {
        // Waiting for the pool first puts every preparation already started, including a late one
        // from the first load, into the baseline instead of counting it as a reload.
        attendrePreparations();
        chargementsInitiaux = preparations.preparations.load();
    }

    // The library loads started since the count began (waits for them to show,
    // and for their preparations to end).
    int rechargements(int attendus)
    {
        (void)QTest::qWaitFor([&] { return preparations.preparations.load() - chargementsInitiaux >= attendus; }, 5000);
        // The short extra wait gives a load beyond the expected number time to start, so an extra
        // reload shows in the returned count rather than being missed.
        QTest::qWait(10);
        attendreChargement();
        attendrePreparations();
        return preparations.preparations.load() - chargementsInitiaux;
    }

    // Every preparation started so far has ended (they run on Qt's global pool).
    void attendrePreparations()
    {
        // ASSERT inside a void helper returns from the helper only; the test goes on but is
        // already marked failed if the pool is still busy after 20 s.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
    }

    // The state after every run, whichever way it ended.
    void verifierFin()
    {
        EXPECT_FALSE(etat->enCours());
        EXPECT_EQ(etat->etape(), QString());
        EXPECT_FALSE(etat->bilanReussi());
        EXPECT_FALSE(etat->debutCreation());
        EXPECT_FALSE(hud->panneauMontre());
        EXPECT_EQ(panneaux.visibles, 0);
        EXPECT_EQ(touches.actifs(), 0);
        // Exactly one start and one end notification, so a second run attempted during this one
        // must have posted nothing.
        EXPECT_EQ(desk.notifications(), (QList<QPair<QString, QString>>{kDebut, kFin}));
        // The program asked to come to the front; the desktop brings it there a moment later.
        desk.clock().advance(desk.activationLag());
        EXPECT_EQ(desk.frontmostPid(), desk.self().pid);
    }

    // A refused or silent run: nothing shown, nothing watched, nothing called.
    void verifierRienDemarre()
    {
        EXPECT_FALSE(etat->enCours());
        EXPECT_TRUE(panneaux.montres.isEmpty());
        EXPECT_EQ(touches.actifs(), 0);
        EXPECT_TRUE(desk.notifications().isEmpty());
        // No call reached the builder, the organiser or the hosted sampler fake, which is how a
        // refusal is told apart from a run that failed.
        EXPECT_TRUE(constructeur.appels.isEmpty());
        EXPECT_EQ(organisateur.appels, 0);
        EXPECT_EQ(kontakt.appels, 0);
    }

    // Pid of the extra application added by the constructor; 0 only before then.
    qint64 autre = 0;
    // Preparation count at the baseline; rechargements subtracts it.
    int chargementsInitiaux = 0;
};

} // namespace

// ---- The run frame -------------------------------------------------------------

TEST_F(Runs, RefusalsAndSilentReturnsStartNothing)
{
    // One tidy action is on, so the tidy cases reach the permission checks instead of the
    // no-action refusal.
    etat->setRangerNom(true);
    struct Cas {
        const char* nom;
        bool accessibilite;
        bool ecran;
        std::function<void(Etat&)> lancer;
        std::optional<QString> bilan; // none: a silent return
    };
    const Patch kontaktCoche = instrument("K", "Kontakt");
    // Each case sets both permissions, presets a summary and starts a run. A refusal replaces the
    // summary; a silent return leaves "précédent". The empty generation refuses both permissions
    // yet stays silent, so an empty list is checked before the permissions.
    const Cas cas[] = {
        {"build, Accessibility refused", false, true, [](Etat& e) { e.creer(); }, kAccessibilite},
        {"build of Kontakt, Screen Recording refused", true, false, [](Etat& e) { e.creer(); }, kEcran},
        {"generation of Kontakt, Screen Recording refused", true, false,
         [&](Etat& e) { e.creer(QList<Patch>{kontaktCoche}); }, kEcran},
        {"tidy, Accessibility refused", false, true, [](Etat& e) { e.organiser(); }, kAccessibilite},
        {"tidy, Screen Recording refused", true, false, [](Etat& e) { e.organiser(); }, kEcran},
        {"empty generation", false, false, [](Etat& e) { e.creer(QList<Patch>{}); }, std::nullopt},
    };
    // The ticked instrument has the hosted-sampler source, so building the ticked list also needs
    // Screen Recording.
    etat->cocher({kontaktCoche}, true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        desk.setAccessibilityTrusted(c.accessibilite);
        desk.setScreenCaptureAllowed(c.ecran);
        const int demandes = desk.accessibilityPrompts();
        // The preset summary shows whether the run replaced it or left it alone.
        etat->setBilan(QStringLiteral("précédent"));
        c.lancer(*etat);
        EXPECT_EQ(etat->bilan(), c.bilan ? c.bilan : std::optional<QString>("précédent"));
        EXPECT_FALSE(etat->bilanReussi());
        // Only an Accessibility refusal raises the system prompt, which the desktop counts.
        if (c.bilan == kAccessibilite) {
            EXPECT_EQ(desk.accessibilityPrompts(), demandes + 1); // asked with the system's prompt
        }
        verifierRienDemarre();
    }

    // Nothing ticked: a build returns without a word.
    etat->cocher({kontaktCoche}, false);
    // Accessibility is refused here, so the unchanged summary shows that an empty tick list is
    // checked before any permission.
    desk.setAccessibilityTrusted(false);
    etat->setBilan(QStringLiteral("précédent"));
    etat->creer();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("précédent"));

    // A tidy without any action chosen, after both checks.
    desk.setAccessibilityTrusted(true);
    desk.setScreenCaptureAllowed(true);
    // With all three actions off, the tidy passes both permission checks and refuses with its own
    // text.
    etat->setRangerNom(false);
    etat->setRangerCouleur(false);
    etat->setRangerRouting(false);
    etat->organiser();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Choisissez au moins une action : Nom, Couleur ou Routing."));
    verifierRienDemarre();
}

TEST_F(Runs, ASummaryBelongsToTheScreenItsRunWasStartedFrom)
{
    const Patch kontakt = instrument("K", "Kontakt");
    etat->cocher({kontakt}, true);

    // A refusal on step 1 belongs to step 1.
    etat->setEcran(QStringLiteral("patches"));
    desk.setAccessibilityTrusted(false);
    etat->creer();
    EXPECT_EQ(etat->bilan(), kAccessibilite);
    // The origin is the screen shown when the refusal happened, and it stays that way after the
    // screen changes.
    EXPECT_EQ(etat->origineBilan(), QStringLiteral("patches"));
    etat->setEcran(QStringLiteral("instant"));
    EXPECT_EQ(etat->origineBilan(), QStringLiteral("patches"));

    // A run started on step 1 that ends while step 2 is shown: its summary is step 1's.
    desk.setAccessibilityTrusted(true);
    desk.setScreenCaptureAllowed(true);
    etat->setEcran(QStringLiteral("patches"));
    // Holding the builder keeps the run going while the screen changes under it.
    constructeur.tenu = true;
    etat->creer(QList<Patch>{kontakt});
    ASSERT_TRUE(etat->enCours());
    etat->setEcran(QStringLiteral("instant"));
    constructeur.libere = true;
    attendreFin();
    ASSERT_TRUE(etat->bilan());
    EXPECT_EQ(etat->origineBilan(), QStringLiteral("patches"));

    // A summary of no run belongs to the screen shown.
    etat->setBilan(QStringLiteral("Modèle non enregistré : disque plein"));
    // A summary set directly takes the screen shown at that moment, here "instant".
    EXPECT_EQ(etat->origineBilan(), QStringLiteral("instant"));
}

TEST_F(Runs, ScreenRecordingIsCheckedOnlyWhenTheBuilderReadsKontakt)
{
    // Screen Recording stays refused: a run that checked it would stop with kEcran and never reach
    // the builder, so the request count and the builder calls together show no check was made.
    desk.setScreenCaptureAllowed(false);
    // No Kontakt instrument: no check.
    etat->cocher({patch("Violons")}, true);
    etat->creer();
    attendreFin();
    EXPECT_EQ(desk.screenCaptureRequests(), 0);
    ASSERT_EQ(constructeur.appels.size(), 1);

    // Kontakt ticked, but a project file written directly: no check either.
    etat->cocher({instrument("K", "Kontakt")}, true);
    // With a direct project file the builder receives it as fichierDirect, and the check is
    // skipped even for a ticked hosted-sampler instrument.
    etat->creer(std::nullopt, home.home("Film.logicx"));
    attendreFin();
    EXPECT_EQ(desk.screenCaptureRequests(), 0);
    ASSERT_EQ(constructeur.appels.size(), 2);
    EXPECT_EQ(constructeur.appels[1].fichierDirect, std::optional<QString>(home.home("Film.logicx")));
}

TEST_F(Runs, EscapeFromTheUserStopsTheBuildAndTheProgramsOwnIsIgnored)
{
    constructeur.tenu = true;
    constructeur.lignes = {"ligne 1", "ligne 2"};
    constructeur.etapes = {"Piste 1/2"};
    // Another program in front, so verifierFin can show the program bringing itself back at the
    // end.
    desk.setFrontmost(autre);
    etat->cocher({patch("Violons")}, true);
    etat->creer();

    // These hold as soon as creer returns, before the builder thread has produced anything:
    // running, no summary, overlay shown and one key watcher active.
    EXPECT_TRUE(etat->enCours());
    EXPECT_FALSE(etat->bilan());
    EXPECT_TRUE(etat->debutCreation());
    EXPECT_TRUE(hud->panneauMontre());
    EXPECT_EQ(touches.actifs(), 1);
    EXPECT_EQ(desk.notifications(), (QList<QPair<QString, QString>>{kDebut}));
    // The journal fills asynchronously from the builder's lines, so the test waits for both lines
    // and then for the step text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return constructeur.demarre.load() && etat->journal().size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat->etape() == u"Piste 1/2"; }, 10000));

    // A second run while this one goes on changes nothing.
    etat->organiser();
    // Each of these returns without effect while a run is in progress: no organiser call, no
    // summary, no dialog, and the journal keeps only the first run's lines.
    etat->creer(QList<Patch>{instrument("X", "Spitfire")});
    etat->creerProjetDirect();
    EXPECT_EQ(organisateur.appels, 0);
    EXPECT_FALSE(etat->bilan());
    EXPECT_EQ(etat->journal(), (QStringList{"ligne 1", "ligne 2"}));
    EXPECT_TRUE(dialogues.alerts.isEmpty());
    EXPECT_TRUE(dialogues.savePanels.isEmpty());

    // Keys posted by the program itself, and keys other than Escape, pass.
    touches.presser(tt::keys::Escape, tt::ownProcessId());
    touches.presser(tt::keys::Return, 0);
    QTest::qWait(30);
    EXPECT_TRUE(etat->enCours());
    EXPECT_FALSE(etat->builder()->stopRequested.load());

    // The user's Escape: the builder's stop, then the run's cancellation.
    touches.presser(tt::keys::Escape, 0);
    EXPECT_TRUE(etat->builder()->stopRequested.load());
    EXPECT_TRUE(etat->builder()->task.isCancelled());
    attendreFin();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Arrêté (Échap)."));
    EXPECT_EQ(etat->journal(), (QStringList{"ligne 1", "ligne 2"}));
    verifierFin();
    // The builder stays for the views; a build without enregistrerPatches reloads nothing.
    EXPECT_TRUE(etat->builder());
    // rechargements(0) still waits briefly, so a late reload would show here as a non-zero count.
    EXPECT_EQ(rechargements(0), 0);
}

// ---- Build and patch generation ------------------------------------------------

TEST_F(Runs, BuildHandsTheOptionsGroupsAndDuplicatesToTheBuilder)
{
    struct Cas {
        // The first five fields match the Etat setters in order, and attendu lists the
        // OptionsConstruction expected in the same order.
        bool trackStacks, parBanque, stems, importStems, effets;
        OptionsConstruction attendu;
    };
    // The second case turns stems on with stacks off: the builder is then given no stems import,
    // whatever importStems says.
    const Cas cas[] = {
        {true, true, true, true, true, {true, true, true, true, true}},
        // Stems on without stacks: never the stems import.
        {false, false, true, true, false, {false, false, true, false, false}},
        {true, false, false, true, true, {true, false, false, false, true}},
    };
    // Two library entries share a name: that name is a duplicate.
    etat->bib().setTous({patch("Violons"), Patch("/q/Violons.patch", "Zed", "Z", "Violons", "violon", 1), patch("Cor", "cor")});
    // "Violons" sits twice in the library under two paths, so it is in the duplicate set; the
    // three ticked patches of three families give three groups, checked below.
    etat->cocher({patch("Violons"), patch("Cor", "cor"), patch("Flûte", "flute")}, true);
    for (const Cas& c : cas) {
        etat->setTrackStacks(c.trackStacks);
        etat->setParBanque(c.parBanque);
        etat->setStems(c.stems);
        etat->setImportStems(c.importStems);
        etat->setEffets(c.effets);
        etat->creer();
        attendreFin();
        ASSERT_FALSE(constructeur.appels.isEmpty());
        const auto& appel = constructeur.appels.last();
        EXPECT_EQ(appel.options, c.attendu);
        // A plain build generates no patches, opens no project first and writes no project file
        // directly.
        EXPECT_FALSE(appel.genererPatches);
        EXPECT_FALSE(appel.projetAOuvrir);
        EXPECT_FALSE(appel.fichierDirect);
        EXPECT_EQ(appel.doublons, (QSet<QString>{"Violons"}));
        ASSERT_EQ(appel.groupes.size(), 3);
        EXPECT_EQ(appel.groupes[0].stem.key, QStringLiteral("cordes"));
        EXPECT_EQ(noms(appel.groupes[1].patches), QStringList{"Cor"});
    }
}

TEST_F(Runs, TheBuildersInstructionGoesToTheOverlayAndItsQuestionToAnAlert)
{
    // The driver's own steps, on the simulated Logic: Logic showing another
    // project, on a desktop that is not displayed.
    tt::ScopedServices logique;
    // A folder-based Logic applications service replaces the environment's for this test, so the
    // driver's real steps run against the simulated Logic.
    logique.install<tt::IApplicationsLogic>(std::make_shared<tt::ApplicationsLogicDossier>());
    // Logic shows another project on a desktop that is not displayed, so attendreLogicALEcran has
    // to ask the user to bring it into view.
    tt::sim::SimLogic logic(desk, {.projectName = QStringLiteral("Autre")});
    logic.moveToOtherDesktop(false);
    // Writing ProjectData creates the package; section(u'/', 0, -4) drops the last three parts
    // "Alternatives/000/ProjectData", leaving the path that ends in Essai.logicx.
    const QString package = home.write(home.home("Music/Essai.logicx/Alternatives/000/ProjectData"), "").section(u'/', 0, -4);
    // Answer index 1 is the second button, "Annuler", so the driver's question ends the run.
    dialogues.alertAnswers = {1};
    // The fake builder runs these driver steps inside the run: wait for Logic on screen, then open
    // the package.
    constructeur.pendant = [package](LogicBuilder& b) {
        b.attendreLogicALEcran();
        b.ouvrirProjet(package);
    };
    etat->cocher({patch("Cor", "cor")}, true);
    etat->creer();
    attendreFin();

    const ContenuPanneau consigne = Hud::contenuConsigne(QStringLiteral("Affichez Logic (son bureau ou sa fenêtre) : la création reprend toute seule"));
    EXPECT_TRUE(panneaux.montres.contains(consigne));
    // The instruction was shown during the run and is hidden once the run has ended.
    EXPECT_FALSE(hud->consigneMontree());
    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("Prépare Logic"));
    EXPECT_EQ(dialogues.alerts.first().buttons, (QStringList{QStringLiteral("Continuer"), QStringLiteral("Annuler")}));
    // "Annuler" ends the run as a stop does, and nothing is opened.
    EXPECT_EQ(etat->bilan(), std::optional<QString>(QStringLiteral("Arrêté (Échap).")));
    // Cancelling at the question happens before the project is opened, so no URL was handed to the
    // desktop at all.
    EXPECT_TRUE(desk.openedUrls().isEmpty());
    for (const tt::sim::OpenRequest& r : desk.openRequests())
        EXPECT_TRUE(r.urls.isEmpty());
}

TEST_F(Runs, GenerationMakesOneGroupOnTheLastStemAndKeepsOnlyParBanque)
{
    // The blank project that generation copies; the fresh copy is expected under an _import
    // folder, checked below.
    home.write(home.home("Music/TesmoraTemplate/Stems/Vierge.logicx/Alternatives/000/ProjectData"), "vierge");
    etat->setTrackStacks(true);
    etat->setStems(true);
    etat->setImportStems(true);
    etat->setEffets(true);
    etat->setParBanque(true);
    const QList<Patch> liste{instrument("B", "Spitfire"), instrument("A", "Spitfire", "cor")};
    // The fake report claims two saved patches; the summary pairs that with the two instruments
    // given.
    constructeur.rapport.patchesEnregistres = 2;
    etat->creer(liste);
    attendreFin();

    ASSERT_EQ(constructeur.appels.size(), 1);
    const auto& appel = constructeur.appels.first();
    // Of all the options set above, only parBanque reaches the builder during a generation.
    EXPECT_EQ(appel.options, (OptionsConstruction{false, true, false, false, false}));
    EXPECT_TRUE(appel.genererPatches);
    ASSERT_EQ(appel.groupes.size(), 1);
    // Both patches, of two families, go into one group on the last stem, in the order given: B,
    // then A.
    EXPECT_EQ(appel.groupes.first().stem, Familles::stems().last());
    EXPECT_EQ(noms(appel.groupes.first().patches), (QStringList{"B", "A"}));
    // A fresh copy of the blank project is opened first.
    ASSERT_TRUE(appel.projetAOuvrir);
    EXPECT_TRUE(appel.projetAOuvrir->endsWith(QStringLiteral("_import/Génération de patches.logicx")))
        << appel.projetAOuvrir->toStdString();
    EXPECT_TRUE(QFileInfo(*appel.projetAOuvrir).isDir());
    // No Kontakt instrument: no Screen Recording check.
    EXPECT_EQ(desk.screenCaptureRequests(), 0);

    // 2 saved out of 2 instruments; the virtual clock never moved, so the time reads 0 s.
    EXPECT_EQ(etat->bilan(), std::optional<QString>("2 patch(es) créé(s) sur 2 instrument(s). Durée : 0 s."));
    verifierFin();
    // A patch generation reloads the library at its end.
    EXPECT_EQ(rechargements(1), 1);
}

TEST_F(Runs, BuildSummaryTexts)
{
    struct Cas {
        const char* nom;
        bool trackStacks;
        BuildReport rapport;
        qint64 secondes;
        const char* texte;
    };
    // Report fields in order: tracks created, names not created, stacks, remarks and patches
    // saved. Stacks appear only with trackStacks on, even when 0; remarks are joined with " ; "
    // and no extra period follows one that already ends a sentence; 75 s reads "1 min 15 s".
    const Cas cas[] = {
        {"stacks off", false, {3, {}, 2, {}, 0}, 59, "3 piste(s) créée(s). Durée : 59 s."},
        {"stacks on, none made", true, {3, {}, 0, {}, 0}, 0, "3 piste(s) créée(s), 0 Track Stack(s). Durée : 0 s."},
        {"everything", true, {5, {"Cor", "Tuba"}, 2, {"Reverb absente", "Stems importés"}, 4}, 75,
         "5 piste(s) créée(s), 2 Track Stack(s), 4 patch(es) enregistré(s) : la prochaine fois, ils se créeront en 1 à "
         "2 secondes. Non créées : Cor, Tuba. Reverb absente ; Stems importés. Durée : 1 min 15 s."},
        {"a remark that ends a sentence", false, {1, {}, 0, {"Vérifiez les stems."}, 0}, 3,
         "1 piste(s) créée(s). Vérifiez les stems. Durée : 3 s."},
    };
    etat->cocher({patch("Violons")}, true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        etat->setTrackStacks(c.trackStacks);
        constructeur.rapport = c.rapport;
        const qint64 s = c.secondes;
        tt::VirtualClock& horloge = desk.clock();
        // echec runs inside the fake builder during the run; here it only moves the virtual clock
        // by the duration the summary must report.
        constructeur.echec = [&horloge, s] { horloge.advance(std::chrono::seconds(s)); };
        etat->creer();
        attendreFin();
        EXPECT_EQ(etat->bilan(), std::optional<QString>(QString::fromUtf8(c.texte)));
    }

    // A failure of the builder is the summary; enregistrerPatches reloads the library.
    etat->setEnregistrerPatches(true);
    // A thrown BuildError's message becomes the summary, and with enregistrerPatches on the
    // library is reloaded even after the failure.
    constructeur.echec = [] { throw BuildError::msg(QStringLiteral("Logic Pro n’est pas ouvert.")); };
    etat->creer();
    attendreFin();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Logic Pro n’est pas ouvert."));
    EXPECT_EQ(touches.actifs(), 0);
    EXPECT_FALSE(hud->panneauMontre());
    EXPECT_EQ(rechargements(1), 1);

    // In English.
    const tt::test::Language anglais("en");
    // Under the English language guard, with stacks on: one stack and one name not created.
    constructeur.echec = nullptr;
    constructeur.rapport = {2, {"Cor"}, 1, {}, 0};
    etat->setTrackStacks(true);
    etat->creer();
    attendreFin();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("2 track(s) created, 1 Track Stack(s). Not created: Cor. Time: 0 s."));
}

TEST_F(Runs, AReloadIsCountedOnceWhenTheFirstLoadsPreparationEndsLate)
{
    // A state made on a busy machine: the preparation started beside its first
    // load ends well after the load has shown (300 ms after), and after the
    // count has begun.
    etat.reset();
    // The state was destroyed above and is remade below, so its very first load runs with the slow
    // preparation hook in place.
    const int avant = preparations.preparations.load();
    const auto chargee = std::make_shared<std::atomic<bool>>(false);
    // The hook waits until the load has signalled its end (five seconds at most), then 300 ms
    // more, so this preparation ends after the load has shown.
    preparations.avant = [chargee] {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!chargee->load() && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    etat = std::make_unique<Etat>();
    QObject::connect(&etat->bib(), &Bibliotheque::chargementFini, etat.get(), [chargee] { *chargee = true; });
    attendreChargement();
    // compterDesMaintenant waits for the pool, so the late preparation falls in the baseline and
    // is not taken for a reload.
    compterDesMaintenant();

    etat->cocher({patch("Violons")}, true);
    etat->setEnregistrerPatches(true);
    etat->creer();
    attendreFin();
    // Both preparations have ended before the count: the late one is the first load's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparations.preparations.load() == avant + 2; }, 10000));
    // avant + 2 counts the first load's preparation and the reload's; only the reload is above the
    // baseline.
    EXPECT_EQ(rechargements(1), 1);
    etat.reset();
    // The hook is cleared so no later state in this fixture waits on it.
    preparations.avant = nullptr;
}

TEST_F(Runs, SineInstrumentsAreWrittenAtOnceWithoutChecksOrOverlay)
{
    // Both permissions are refused, yet the run goes through: this route checks neither.
    desk.setAccessibilityTrusted(false);
    desk.setScreenCaptureAllowed(false);
    // Failures keyed by patch name: S2 and S3 fail, S1 is written.
    sine.echecs = {{"S2", "Le patch de référence « VK SINE » est introuvable."},
                   {"S3", "Identifiant SINE invalide."}};
    etat->creer(QList<Patch>{instrument("S1", "SINE"), instrument("S2", "SINE"), instrument("S3", "SINE")});

    // The reference is looked up once and handed to every instrument.
    EXPECT_EQ(sine.references, 1);
    EXPECT_EQ(sine.referencesRecues.size(), 3);
    // One written out of three; the summary carries S3's failure text here, not S2's.
    EXPECT_EQ(etat->bilan(),
              std::optional<QString>("1 patch(es) SINE créé(s) sur 3 — Identifiant SINE invalide."));
    EXPECT_EQ(desk.accessibilityPrompts(), 0);
    EXPECT_EQ(desk.screenCaptureRequests(), 0);
    // The whole batch finished inside creer: no run in progress, no overlay, no notification and
    // no call to the other fakes.
    verifierRienDemarre();
    // One reload after the written patches.
    EXPECT_EQ(rechargements(1), 1);

    sine.echecs.clear();
    etat->creer(QList<Patch>{instrument("S4", "SINE")});
    EXPECT_EQ(etat->bilan(), std::optional<QString>("1 patch(es) SINE créé(s) sur 1."));
}

TEST_F(Runs, KontaktInstrumentsGoToTheHostedKontaktWithTheSineSummary)
{
    // Fifteen failure names; the summary below lists only E1 to E12.
    kontakt.estDisponible = true;
    kontakt.lignes = {"Kontakt prêt"};
    kontakt.resultat.faits = 1;
    kontakt.resultat.deja = 1;
    for (int i = 1; i <= 15; ++i)
        kontakt.resultat.echecs << QStringLiteral("E%1").arg(i);
    sine.echecs = {{"S2", "Référence absente"}};
    desk.setAccessibilityTrusted(false);
    // Six instruments: two sine, two hosted and two for other players, which are left for a later
    // run.
    const QList<Patch> demande{instrument("S1", "SINE"), instrument("K1", "Kontakt"), instrument("X", "Spitfire"),
                               instrument("S2", "SINE"), instrument("K2", "Kontakt"), instrument("Y", "Autre")};
    // The clock moves before the run starts, so this second is not part of the duration reported
    // below.
    desk.clock().advance(std::chrono::seconds(1));
    // Holding the hosted fake keeps the run in progress until finir is called.
    kontakt.tenu = true;
    desk.setFrontmost(autre);
    etat->creer(demande);

    // Only the Kontakt ones, in their order; no permission check of its own.
    EXPECT_EQ(kontakt.appels, 1);
    // The hosted batch gets only K1 and K2, in their order; no permission prompt is raised and the
    // Logic builder is never called.
    EXPECT_EQ(noms(kontakt.patches), (QStringList{"K1", "K2"}));
    EXPECT_EQ(desk.accessibilityPrompts(), 0);
    EXPECT_TRUE(etat->enCours());
    EXPECT_TRUE(etat->debutCreation());
    EXPECT_TRUE(hud->panneauMontre());
    EXPECT_EQ(touches.actifs(), 1);
    EXPECT_EQ(etat->journal(), QStringList{"Kontakt prêt"});
    // The step text shows the hosted progress at its last patch, 2 of 2, named K2.
    EXPECT_EQ(etat->etape(), QStringLiteral("Kontakt 8 dans Template : 2 / 2 — K2"));
    EXPECT_TRUE(constructeur.appels.isEmpty());

    // Escape (the user's) cancels the batch; it answers with its counts so far.
    touches.presser(tt::keys::Escape, tt::ownProcessId());
    // An Escape from this process leaves the batch's cancellation token alone.
    EXPECT_FALSE(kontakt.annulation.isCancelled());
    touches.presser(tt::keys::Escape, 0);
    EXPECT_TRUE(kontakt.annulation.isCancelled());
    desk.clock().advance(std::chrono::seconds(125));
    // finir delivers the fake's result. The summary joins the sine part (1 of 2, with S2's
    // reason), the hosted part (1 of 2, 1 already there, the first twelve failures), the two other
    // instruments and 125 s, written "2 min 05 s" with padded seconds.
    kontakt.finir();
    EXPECT_EQ(etat->bilan(),
              std::optional<QString>("1 patch(es) SINE créé(s) sur 2 — Référence absente. 1 patch(es) Kontakt créé(s) "
                                     "sur 2, sans Logic (1 existaient déjà). Non créés : E1, E2, E3, E4, E5, E6, E7, "
                                     "E8, E9, E10, E11, E12. 2 autre(s) instrument(s) (autres lecteurs) : relancez la "
                                     "création pour eux. Durée : 2 min 05 s."));
    verifierFin();
    // After the SINE step and at the end of the hosted run.
    EXPECT_EQ(rechargements(2), 2);
    // An answer that comes twice is taken once.
    kontakt.finir();
    // A second finir is ignored: the journal keeps its single line and the summary is not built
    // again.
    EXPECT_EQ(etat->journal(), QStringList{"Kontakt prêt"});
}

TEST_F(Runs, HostedKontaktSummaryWithoutExtras)
{
    kontakt.estDisponible = true;
    kontakt.resultat.faits = 2;
    // An unheld fake answers at once, so the whole run ends inside creer.
    etat->creer(QList<Patch>{instrument("K1", "Kontakt"), instrument("K2", "Kontakt")});
    // Answered at once: the run is over and nothing stays watched.
    EXPECT_FALSE(etat->enCours());
    EXPECT_EQ(touches.actifs(), 0);
    // Nothing already existed, nothing failed and no other instrument was given, so those parts
    // are left out.
    EXPECT_EQ(etat->bilan(), std::optional<QString>("2 patch(es) Kontakt créé(s) sur 2, sans Logic. Durée : 0 s."));
}

TEST_F(Runs, WithTheHostedRouteOffKontaktGoesThroughLogic)
{
    struct Cas {
        bool disponible;
        QVariant reglage; // the user default "kontaktIntegre"; invalid: absent
        bool heberge;
    };
    // Only an explicit false stored under kontaktIntegre turns the hosted route off; an absent
    // value or the string "non" keeps it on, and an unavailable host always goes through Logic.
    const Cas cas[] = {
        {true, QVariant(), true},
        {true, QVariant(true), true},
        {true, QVariant(QStringLiteral("non")), true},
        {true, QVariant(false), false},
        {false, QVariant(), false},
    };
    kontakt.resultat.faits = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reglage.toString().toStdString() + (c.disponible ? " available" : " absent"));
        kontakt.estDisponible = c.disponible;
        // An invalid QVariant means the default is removed, to test the absent case.
        if (c.reglage.isValid())
            tt::Defaults::setValue(QStringLiteral("kontaktIntegre"), c.reglage);
        else
            tt::Defaults::remove(QStringLiteral("kontaktIntegre"));
        // Calls pile up across cases, so each case compares the counts before and after its own
        // run.
        const int hebergesAvant = kontakt.appels;
        const qsizetype logicAvant = constructeur.appels.size();
        etat->creer(QList<Patch>{instrument("K", "Kontakt")});
        attendreFin();
        EXPECT_EQ(kontakt.appels - hebergesAvant, c.heberge ? 1 : 0);
        EXPECT_EQ(constructeur.appels.size() - logicAvant, c.heberge ? 0 : 1);
    }
    // The program never writes that default.
    tt::Defaults::remove(QStringLiteral("kontaktIntegre"));
    // After the default is removed, a run must not write it back.
    etat->creer(QList<Patch>{instrument("K", "Kontakt")});
    attendreFin();
    EXPECT_FALSE(tt::Defaults::contains(QStringLiteral("kontaktIntegre")));

    // Through Logic, Kontakt needs the Screen Recording permission.
    kontakt.estDisponible = false;
    desk.setScreenCaptureAllowed(false);
    // Host unavailable and Screen Recording refused: the Logic route refuses at once with kEcran.
    etat->creer(QList<Patch>{instrument("K", "Kontakt")});
    EXPECT_EQ(etat->bilan(), kEcran);
}

// ---- The tidy --------------------------------------------------------------------

TEST_F(Runs, TidyTurnsTheOptionsIntoTheOrganisersChoices)
{
    struct Cas {
        bool nom, couleur, routing, stems, effets, trackStacks;
        ProjetOptions attendu;
        bool passePiles;
    };
    // Builds the expected ProjetOptions: styler follows couleurs, icons and grouping stay off and
    // tracks without a region stay on.
    const auto options = [](bool renommer, bool couleurs, bool router, bool creerStems, bool ecraser, bool fx) {
        ProjetOptions o;
        o.renommer = renommer;
        o.couleurs = couleurs;
        o.styler = couleurs;
        o.router = router;
        o.creerStems = creerStems;
        o.ecraser = ecraser;
        o.importerFX = fx;
        o.icones = false;
        o.grouper = false;
        o.pistesSansRegion = true;
        return o;
    };
    // In these cases ecraser is on when colour or effects is on, creerStems needs both stems and
    // routing, and the stack pass runs only when colour and trackStacks are both on.
    const Cas cas[] = {
        // Only the names: no colour, no routing, no stack pass whatever trackStacks says.
        {true, false, false, true, false, true, options(true, false, false, false, false, false), false},
        // Stems without routing: no stems made.
        {false, false, true, false, true, false, options(false, false, true, false, true, true), false},
        {true, true, false, true, false, true, options(true, true, false, false, true, false), true},
        {true, true, true, true, true, true, options(true, true, true, true, true, true), true},
    };
    organisateur.bilan.pistes = {{"Violons", "violon", "Alpha"}};
    // The fake organiser passes this entry to the classifier it was given; its one result is
    // checked after the loop.
    organisateur.classerCeci = {QStringLiteral("Violons\tAlpha")};
    for (const Cas& c : cas) {
        etat->setRangerNom(c.nom);
        etat->setRangerCouleur(c.couleur);
        etat->setRangerRouting(c.routing);
        etat->setStems(c.stems);
        etat->setEffets(c.effets);
        etat->setTrackStacks(c.trackStacks);
        // parBanque is set opposite to stems, so the stack call shows that each value came from
        // the state.
        etat->setParBanque(!c.stems);
        const qsizetype rangements = constructeur.appelsRanger.size();
        etat->organiser();
        attendreFin();
        EXPECT_EQ(organisateur.options, c.attendu);
        // The effects choice is also stored for the organiser.
        EXPECT_EQ(tt::Defaults::value(QStringLiteral("importerFX")), QVariant(c.effets));
        // One stack pass on the builder, or none, for this tidy alone.
        EXPECT_EQ(constructeur.appelsRanger.size() - rangements, c.passePiles ? 1 : 0);
        if (c.passePiles) {
            const auto& r = constructeur.appelsRanger.last();
            EXPECT_EQ(r.pistes, organisateur.bilan.pistes);
            EXPECT_EQ(r.parBanque, !c.stems);
            EXPECT_EQ(r.stems, c.stems);
        }
    }
    // The stem table and the classifier handed over are the library's.
    EXPECT_EQ(organisateur.stems.size(), 11);
    ASSERT_EQ(organisateur.classes.size(), 1);
    EXPECT_EQ(organisateur.classes.first().family, QStringLiteral("violon"));

    // Defaults of the choices: everything on but two, the effects from the user default.
    tt::Defaults::setValue(QStringLiteral("importerFX"), true);
    // parDefaut reads the effects choice from the user default set just above.
    const ProjetOptions d = ProjetOptions::parDefaut();
    EXPECT_TRUE(d.creerStems && d.renommer && d.styler && d.couleurs && d.icones && d.router && d.ecraser);
    EXPECT_FALSE(d.grouper || d.pistesSansRegion);
    EXPECT_TRUE(d.importerFX);
}

TEST_F(Runs, TidySummaryTexts)
{
    struct Cas {
        const char* nom;
        ProjetBilan bilan;
        BuildReport piles;
        bool trackStacks;
        const char* texte;
    };
    ProjetBilan complet;
    complet.renommees = 4;
    complet.routees = 3;
    complet.vides = 2;
    complet.nonLues = {"Piste 7", "Piste 9"};
    complet.aVerifier = {"a", "b", "c", "d", "e", "f", "g"};
    complet.pistes = {{"Violons", "violon", "Alpha"}};
    ProjetBilan simple;
    simple.renommees = 1;
    simple.pistes = {{"Violons", "violon", "Alpha"}};
    // "everything" lists only six of the seven tracks to check and omits the names not created;
    // "no stack pass" ignores a report of five stacks because trackStacks is off; an empty report
    // with stacks on adds no stack count.
    const Cas cas[] = {
        {"everything", complet, {0, {"x"}, 2, {"Glissez la pile", "Stems"}, 0}, true,
         "Projet rangé : 4 piste(s) renommée(s), 3 routée(s), 2 Track Stack(s). Glissez la pile ; Stems, 2 sans "
         "instrument. Non lues : Piste 7, Piste 9. À vérifier : a ; b ; c ; d ; e ; f."},
        {"a stack pass that makes no stack", simple, {}, true, "Projet rangé : 1 piste(s) renommée(s), 0 routée(s)."},
        {"no stack pass", complet, {0, {}, 5, {}, 0}, false,
         "Projet rangé : 4 piste(s) renommée(s), 3 routée(s), 2 sans instrument. Non lues : Piste 7, Piste 9. À "
         "vérifier : a ; b ; c ; d ; e ; f."},
    };
    organisateur.lignes = {"lecture des pistes"};
    organisateur.etapes = {"Piste 1/4"};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        organisateur.bilan = c.bilan;
        constructeur.rapport = c.piles;
        etat->setTrackStacks(c.trackStacks);
        etat->organiser();
        // A tidy never sets the build's start flag, even right after it starts.
        EXPECT_FALSE(etat->debutCreation());
        attendreFin();
        EXPECT_EQ(etat->bilan(), std::optional<QString>(QString::fromUtf8(c.texte)));
        EXPECT_EQ(etat->journal(), QStringList{"lecture des pistes"});
        EXPECT_FALSE(etat->bilanReussi());
    }
    // Every line also went to the step log; a tidy reloads nothing.
    QFile etapes(tt::joinPath(tt::steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
    ASSERT_TRUE(etapes.open(QIODevice::ReadOnly));
    // Three tidies, each writing the organiser's one line, so the step log holds it three times.
    EXPECT_EQ(QString::fromUtf8(etapes.readAll()).count(QStringLiteral("lecture des pistes")), 3);
    EXPECT_EQ(rechargements(0), 0);

    // An error of the organiser is the summary.
    organisateur.echec = [] { throw BuildError::msg(QStringLiteral("Aucun projet ouvert dans Logic.")); };
    // A BuildError thrown by the organiser also becomes the summary, and the overlay and key
    // watcher are gone.
    etat->organiser();
    attendreFin();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Aucun projet ouvert dans Logic."));
    EXPECT_EQ(touches.actifs(), 0);
    EXPECT_FALSE(hud->panneauMontre());
}

TEST_F(Runs, TheOrganisersErrorsAreTheTidysSummary)
{
    // The first two errors carry a summary text of their own; a plain failure's message is passed
    // through unchanged.
    const struct {
        const char* what;
        std::function<void()> echec;
        QString resume;
    } cas[] = {
        {"no Logic", [] { throw ProjetError::logicAbsent(); }, QStringLiteral("Logic Pro is not open. Open the project to tidy, then try again.")},
        {"Bus 255 taken", [] { throw ProjetError::bus255Occupe(QStringLiteral("Rev")); },
         QStringLiteral("Bus 255 is already used by \u201CRev\u201D, which is not a Premaster. Stopping so nothing breaks: rename it "
                        "\u201CPremaster\u201D or free Bus 255.")},
        {"a failure's own text", [] { throw ProjetError::echec(QStringLiteral("Je n’ai pas trouvé « Bus 3 » dans le menu.")); },
         QStringLiteral("Je n’ai pas trouvé « Bus 3 » dans le menu.")},
    };
    // Each error leaves a failed summary and a hidden overlay.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.what);
        organisateur.echec = c.echec;
        etat->organiser();
        attendreFin();
        EXPECT_EQ(etat->bilan(), std::optional<QString>(c.resume));
        EXPECT_FALSE(etat->bilanReussi());
        EXPECT_FALSE(hud->panneauMontre());
    }
}

TEST_F(Runs, EscapeStopsTheTidyEvenDuringTheStackPass)
{
    desk.setFrontmost(autre);
    organisateur.tenu = true;
    etat->organiser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return organisateur.demarre.load(); }, 10000));
    EXPECT_TRUE(hud->panneauMontre());
    EXPECT_FALSE(etat->debutCreation());
    // An Escape from this process is ignored, and the tidy goes on.
    touches.presser(tt::keys::Escape, tt::ownProcessId());
    QTest::qWait(20);
    EXPECT_TRUE(etat->enCours());
    touches.presser(tt::keys::Escape, 0);
    attendreFin();
    // A tidy that is stopped has its own summary, different from a build's "Arrêté (Échap).".
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Rangement arrêté."));
    verifierFin();

    // The organiser has finished; the stack pass is stopped.
    organisateur.tenu = false;
    // The organiser now returns at once with one track, so the tidy moves on to the stack pass on
    // the held builder.
    organisateur.bilan.pistes = {{"Violons", "violon", "Alpha"}};
    constructeur.tenu = true;
    // demarre is cleared so the wait below sees this run's start, not the first one's.
    constructeur.demarre = false;
    etat->organiser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return constructeur.demarre.load(); }, 10000));
    touches.presser(tt::keys::Escape, 0);
    attendreFin();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Rangement arrêté."));
    EXPECT_EQ(touches.actifs(), 0);
}

// ---- Reveal and the state's end ------------------------------------------------

TEST_F(Runs, RevealShowsTheFirstLocationThatStillExists)
{
    // The bundle is a folder that exists, the file a real file under the home folder.
    const QString bundle = home.home("Patches/Cor.patch");
    QDir().mkpath(bundle);
    const QString fichier = home.write(home.home("Disques/Harpe.nki"), "nki");
    Patch absent = patch("Absent");
    Patch relatif = instrument("Rel", "Kontakt");
    relatif.instrument = QStringLiteral("Disques/Harpe.nki");
    Patch disque = instrument("Harpe", "Kontakt");
    disque.instrument = fichier;
    Patch cor = patch("Cor");
    cor.path = bundle;

    etat->setBilan(QStringLiteral("avant"));
    // The first candidate that exists is revealed and the rest are skipped: the missing path and
    // the relative instrument path (not found, though that file exists under home) are passed
    // over, so cor is never reached.
    etat->reveler({absent, relatif, disque, cor});
    EXPECT_EQ(desk.revealed(), QStringList{fichier});
    EXPECT_EQ(etat->bilan(), std::optional<QString>("avant"));

    // Neither candidate exists, so the summary explains and nothing more is revealed.
    etat->reveler({absent, relatif});
    EXPECT_EQ(etat->bilan(),
              std::optional<QString>("Emplacement introuvable : le disque de cette banque est peut-être débranché."));
    EXPECT_EQ(desk.revealed().size(), 1);
}

TEST_F(Runs, ClosingTheWindowDuringARunStopsItAndHidesTheOverlay)
{
    constructeur.tenu = true;
    etat->cocher({patch("Violons")}, true);
    etat->creer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return constructeur.demarre.load(); }, 10000));
    // Keeping the builder alive shows its stop flag after the state has gone.
    const std::shared_ptr<LogicBuilder> builder = etat->builder();
    // Destroying the state during a run asks the builder to stop, hides the overlay, removes the
    // key watcher and posts the end notification right away.
    etat.reset();
    EXPECT_TRUE(builder->stopRequested.load());
    EXPECT_FALSE(hud->panneauMontre());
    EXPECT_EQ(touches.actifs(), 0);
    EXPECT_EQ(desk.notifications(), (QList<QPair<QString, QString>>{kDebut, kFin}));
    // The run's end finds no state and does nothing.
    QTest::qWait(50);
}
