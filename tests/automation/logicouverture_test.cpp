// Opening the work project in the simulated Logic, and waiting for Logic on the
// displayed desktop, in virtual time.

#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "automation/run.h"
#include "automation/steplog.h"

#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/logicfixtures.h"
#include "support/logichooks.h"
#include "support/logicinstallee.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Expected texts, compared verbatim with what LogicBuilder writes to the journal, the step lines
// and the on-screen instruction, so any change to the wording in LogicBuilder must be mirrored
// here.
const QString kOuverture = QStringLiteral("Ouverture du projet de travail « Essai »…");
const QString kConsigneProjet = QStringLiteral("Place Logic au premier plan (ouvert, sans autre projet) : la création reprend toute seule");
const QString kConsigneEcran = QStringLiteral("Affichez Logic (son bureau ou sa fenêtre) : la création reprend toute seule");
const QString kRamene = QStringLiteral("Logic n'est pas sur le bureau affiché : on le ramène");
const QString kReprend = QStringLiteral("Logic affiché : on reprend");

// What a driver call ended with.
struct Fin {
    // Defaults to Autre, which none of the four helpers below produce, so a call that ends with an
    // unexpected exception fails every equality check instead of passing as one of the known
    // outcomes.
    enum class Genre { Retour, Message, Stop, Annule, Autre } genre = Genre::Autre;
    // Only a Message carries text; the other kinds keep it empty so that equality compares them by
    // kind alone.
    QString texte;
    // Defaulted equality compares kind and text together, so message(a) equals message(b) only
    // when the texts match exactly.
    friend bool operator==(const Fin&, const Fin&) = default;
};

Fin retour() { return {Fin::Genre::Retour, {}}; }
Fin message(const QString& t) { return {Fin::Genre::Message, t}; }
Fin stop() { return {Fin::Genre::Stop, {}}; }
Fin annule() { return {Fin::Genre::Annule, {}}; }

// Classifies how a call ended: a null pointer means a normal return, a BuildError becomes Stop or
// a Message with its description depending on isStop(), a TaskCancelled becomes Annule, and
// anything else falls through to the default Autre.
Fin fin(std::exception_ptr e)
{
    if (!e)
        return retour();
    try {
        std::rethrow_exception(e);
    } catch (const BuildError& b) {
        return b.isStop() ? stop() : message(b.description());
    } catch (const TaskCancelled&) {
        return annule();
    } catch (...) {
    }
    // Reached only when catch (...) swallowed an exception of an unknown type.
    return {};
}

// Runs the call synchronously on the current thread, catching every exception so that the posted
// events are flushed even when the call throws, then turns the outcome into a Fin.
template <typename F>
Fin appeler(F&& f)
{
    std::exception_ptr e;
    try {
        f();
    } catch (...) {
        e = std::current_exception();
    }
    // The hiding of the instruction is posted, never awaited: deliver it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return fin(e);
}

// Lets gtest print a Fin in failure messages: the kind as its enumerator index (Retour is 0, Autre
// is 4) followed by the text.
std::ostream& operator<<(std::ostream& os, const Fin& f)
{
    return os << int(f.genre) << ' ' << f.texte.toStdString();
}

// Writes a project package named nom into the temporary home's import folder and returns the path
// writePackage gives, which the tests pass to ouvrirProjet and expect in the open request.
QString paquet(const test::TempHome& home, const QString& nom)
{
    return test::logic::ProjectBuilder().writePackage(home.home(QStringLiteral("Music/TesmoraTemplate/_import")), nom);
}

using test::etapes;

// The URL list an open request must carry for a package: exactly one local file URL, in contrast
// with the empty list used when Logic is only being brought back.
QList<QUrl> urls(const QString& package)
{
    return {QUrl::fromLocalFile(package)};
}

// A Logic installed in the Applications folder, started by the workspace with
// these options (no project open at first; its bundle path set): `logic` holds
// it once started, `lancements` counts the starts.
struct LogicInstallee {
    // The launcher closure captures this, so the object must outlive every start the desktop
    // performs; each start replaces logic with a new SimLogic built from the captured options,
    // destroying any previous one, and counts one more launch.
    LogicInstallee(sim::SimDesktop& desk, sim::SimLogic::Options options = {.projectOpen = false})
        : bundle(test::logicInstallee())
    {
        // Set before the closure copies options, so every started Logic reports this bundle as its
        // own.
        options.bundlePath = bundle;
        desk.registerLauncher(bundle, [this, options](sim::SimDesktop& d) -> sim::SimApp& {
            ++lancements;
            logic = std::make_unique<sim::SimLogic>(d, options);
            return logic->app();
        });
    }
    QString bundle;
    std::unique_ptr<sim::SimLogic> logic;
    int lancements = 0;
};

// The Logic lookup the executable installs, through which the library finds the
// Logic that opens projects.
class LogicOuverture : public ::testing::Test {
protected:
    // Every TEST_F case of this fixture resolves Logic through ApplicationsLogicDossier for as
    // long as the fixture lives; the tests declared with TEST below get no such lookup.
    LogicOuverture() { m_scope.install<IApplicationsLogic>(std::make_shared<ApplicationsLogicDossier>()); }

private:
    ScopedServices m_scope;
};

} // namespace

// Each case fixes both rules for the project "Essai": the dash must have spaces around it
// ("Essai-Pistes" is neither), the match is case-sensitive ("essai - Pistes" is another project),
// and a bare title with no dash or extension ("Essai 2", "Bibliothèque") is neither a window of
// the project nor another project.
TEST(LogicProjetRegle, AWindowOfAProjectIsItsNameAloneOrFollowedByADashOrItsExtension)
{
    struct Case {
        const char* titre;
        bool duProjet;   // a window of "Essai"
        bool autre;      // another project than "Essai"
    };
    const Case cases[] = {
        {"Essai", true, false},
        {"Essai - Pistes", true, false},
        {"Essai - Table de mixage", true, false},
        {"Essai.logicx", true, false},
        {"Essai.logicx - Pistes", true, false},
        {"Essai 2 - Pistes", false, true},
        {"Essais - Tracks", false, true},
        {"Essai-Pistes", false, false},
        {"essai - Pistes", false, true},
        {"Autre.logicx", false, true},
        {"Autre - Pistas", false, true},
        {"Bibliothèque", false, false},
        {"Essai 2", false, false},
        {"", false, false},
        {"Cafe\u0301 - Pistes", false, true},
    };
    for (const Case& c : cases) {
        const QString titre = QString::fromUtf8(c.titre);
        // The raw title is streamed after the check so a failure names the case that broke.
        EXPECT_EQ(LogicBuilder::fenetreDuProjet(titre, QStringLiteral("Essai")), c.duProjet) << c.titre;
        EXPECT_EQ(LogicBuilder::autreProjet(titre, QStringLiteral("Essai")), c.autre) << c.titre;
    }
    // Canonical composition on both sides: a title read in decomposed form.
    EXPECT_TRUE(LogicBuilder::fenetreDuProjet(QStringLiteral("Cafe\u0301 - Pistes"), QStringLiteral("Caf\u00e9")));
    // The composed title against a decomposed name: since both sides are normalised, it is the
    // same project and not another one.
    EXPECT_FALSE(LogicBuilder::autreProjet(QStringLiteral("Caf\u00e9 - Pistes"), QStringLiteral("Cafe\u0301")));
    // The name is the last path component without its .logicx extension; a trailing slash is
    // ignored, and dots inside the name ("v1.2") are kept because only the extension is stripped.
    EXPECT_EQ(LogicBuilder::nomDuProjet(QStringLiteral("/Users/u/Music/Essai.logicx")), QStringLiteral("Essai"));
    EXPECT_EQ(LogicBuilder::nomDuProjet(QStringLiteral("/Users/u/Music/Essai 2.logicx/")), QStringLiteral("Essai 2"));
    EXPECT_EQ(LogicBuilder::nomDuProjet(QStringLiteral("/Users/u/Music/v1.2 Essai.logicx")), QStringLiteral("v1.2 Essai"));
}

// The durations assume one check per second from 1 s on: an open at 8000 ms is seen at the eighth
// check and the call returns 2 s later at 10000 ms, while an open at 9500 ms waits for the tenth
// check at 10000 ms and returns at 12000 ms.
TEST_F(LogicOuverture, TheCallReturnsTwoSecondsAfterTheFirstCheckThatSeesTheProjectAndAsksNothingWhenLogicIsFree)
{
    test::TempHome home;
    const QString package = paquet(home, QStringLiteral("Essai"));
    struct Case {
        const char* what;
        bool dejaOuvert;
        std::chrono::milliseconds ouverture;
        qint64 duree;
    };
    const Case cases[] = {
        {"already open", true, 600ms, 3000},
        {"opened by the request", false, 600ms, 3000},
        {"shown at the eighth check", false, 8000ms, 10000},
        {"shown at the tenth check", false, 9500ms, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        test::livrerPeriodiquement(desk.clock());
        sim::SimLogic logic(desk, {.packagePath = c.dejaOuvert ? package : QString(), .projectOpen = c.dejaOuvert});
        logic.delays().open = c.ouverture;
        LogicBuilder b;
        test::Journal journal(b);
        test::Consignes consignes(b);
        // The queued answer would cancel if used; the test expects no question at all, so the
        // free-Logic path never relies on it.
        test::Reponses reponses(b, {1});
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), retour());
        EXPECT_EQ(desk.clock().monotonicMs(), c.duree);
        EXPECT_TRUE(reponses.questions().isEmpty());
        EXPECT_TRUE(consignes.appels().isEmpty());
        EXPECT_EQ(journal.textes(), QStringList{kOuverture});
        ASSERT_EQ(desk.openRequests().size(), 1);
        EXPECT_EQ(desk.openRequests().first().urls, urls(package));
        // The request goes to the installed Logic found by the fixture's lookup, and asks the
        // system to activate it.
        EXPECT_EQ(desk.openRequests().first().applicationPath, QStringLiteral("/Applications/Logic Pro.app"));
        EXPECT_TRUE(desk.openRequests().first().activates);
        EXPECT_EQ(logic.projectNames(), QStringList{QStringLiteral("Essai")});
        // After a successful open, b.app points at the accessibility element of the Logic that
        // holds the project.
        EXPECT_EQ(b.app, accessibility().applicationElement(logic.pid()));
    }
}

// 0 is the index of Continuer: 1 (Annuler) and the out-of-range -1 and 99 must all cancel, so only
// an explicit Continuer lets the run go on.
TEST_F(LogicOuverture, AnotherProjectOpenAsksFirstAndAnyAnswerButContinuerCancelsWithNothingOpened)
{
    test::TempHome home;
    const QString package = paquet(home, QStringLiteral("Essai"));
    for (const int reponse : {1, -1, 99}) {
        SCOPED_TRACE(reponse);
        sim::SimDesktop desk;
        // With no activation lag and Logic frontmost, only the other open project can explain the
        // question.
        desk.setActivationLag(0ms);
        sim::SimLogic logic(desk, {.projectName = QStringLiteral("Autre")});
        desk.setFrontmost(logic.pid());
        LogicBuilder b;
        test::Journal journal(b);
        test::Reponses reponses(b, {reponse});
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), annule());
        ASSERT_EQ(reponses.questions().size(), 1);
        const LogicBuilder::Question q = reponses.questions().first().question;
        EXPECT_EQ(q.message, QStringLiteral("Prépare Logic"));
        EXPECT_EQ(q.informatif, QStringLiteral("Ouvrez Logic, fermez les projets ouverts et placez Logic au premier plan, puis cliquez sur Continuer."));
        EXPECT_EQ(q.boutons, (QStringList{QStringLiteral("Continuer"), QStringLiteral("Annuler")}));
        // Asked on the main thread, with this application brought in front.
        EXPECT_TRUE(reponses.questions().first().surFilPrincipal);
        // The question is asked while this application, not Logic, is frontmost.
        EXPECT_EQ(reponses.questions().first().frontmostPid, desk.self().pid);
        EXPECT_TRUE(desk.openRequests().isEmpty());
        EXPECT_TRUE(journal.textes().isEmpty());
        // The question comes before any wait, so virtual time has not moved when the call cancels.
        EXPECT_EQ(desk.clock().monotonicMs(), 0);
        // Logic's windows were read with a short time-out of their own.
        EXPECT_EQ(logic.app().messagingTimeout, 1.0);
    }
    // Without anyone to ask, the run does not go on either.
    sim::SimDesktop desk;
    // No Reponses is attached to this builder, so the question has no answerer and is treated like
    // a refusal.
    sim::SimLogic logic(desk, {.projectName = QStringLiteral("Autre")});
    LogicBuilder b;
    EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), annule());
    EXPECT_TRUE(desk.openRequests().isEmpty());
}

// The answer 1 cancels if the question is asked, so a title that wrongly makes Logic not ready
// turns the expected retour into annule.
TEST_F(LogicOuverture, OnlyTitlesOfAnotherProjectMakeLogicNotReady)
{
    test::TempHome home;
    const QString package = paquet(home, QStringLiteral("Essai"));
    struct Case {
        const char* titre;
        bool demande;
    };
    const Case cases[] = {
        {"Réglages", false},
        {"Bibliothèque de sons", false},
        {"", false},
        {"Essai - Table de mixage", false},
        {"Essai.logicx", false},
        {"Autre - Pistes", true},
        {"Autre.logicx", true},
        {"Essai 2 - Pistes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titre);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.projectOpen = false});
        // An extra standard window with the case's title, added next to Logic's own windows.
        desk.addWindow(logic.app(), sim::El(QStringLiteral("AXWindow"))
                                        .subrole(QStringLiteral("AXStandardWindow"))
                                        .title(QString::fromUtf8(c.titre))
                                        .frame({0, 0, 300, 200}));
        LogicBuilder b;
        test::Reponses reponses(b, {1});
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), c.demande ? annule() : retour());
        EXPECT_EQ(reponses.questions().size(), c.demande ? 1 : 0);
    }
}

TEST_F(LogicOuverture, LogicNotRunningAsksThenContinuerOpensThePackageWithTheLogicToUseWhichStarts)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds lancement; // Logic's menus and windows come that late
        qint64 duree;
        QList<std::optional<QString>> consignes;
    };
    // Logic is started only after Continuer, so the first case ends at the first check plus 2 s,
    // as when Logic is running.
    const Case cases[] = {
        {"at once", 0ms, 3000, {}},
        // Running from the request on; the project shows at 20.6 s, is seen at the
        // 21st check, after the instruction of the 16th.
        {"after a 20 s launch", 20s, 21000 + 2000, {kConsigneProjet, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        sim::SimDesktop desk;
        test::livrerPeriodiquement(desk.clock());
        const QString package = paquet(home, QStringLiteral("Essai"));
        sim::SimLogic::Options options{.projectOpen = false};
        options.delays.launch = c.lancement;
        // Logic is installed but not running; the desktop starts it through the launcher when the
        // open request reaches its bundle.
        LogicInstallee installee(desk, options);
        const QString& bundle = installee.bundle;
        std::unique_ptr<sim::SimLogic>& logic = installee.logic;
        // On a developer's machine, the wait also takes the dump of Logic's menus.
        QDir().mkpath(steplog::developerDir());
        LogicBuilder b;
        test::Journal journal(b);
        test::Consignes consignes(b);
        // One answer, 0 (Continuer): a Logic that is not running leads to the same question as one
        // with another project.
        test::Reponses reponses(b, {0});
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), retour());
        EXPECT_EQ(reponses.questions().size(), 1);
        // Exactly one dump, even over the 23 s wait of the slow launch.
        EXPECT_EQ(QDir(steplog::developerDir()).entryList({QStringLiteral("menus-logic-11.1-*.txt")}).size(), 1);
        ASSERT_TRUE(logic);
        ASSERT_EQ(desk.openRequests().size(), 1);
        EXPECT_EQ(desk.openRequests().first().applicationPath, bundle);
        EXPECT_EQ(desk.openRequests().first().urls, urls(package));
        EXPECT_EQ(logic->projectNames(), QStringList{QStringLiteral("Essai")});
        // The started Logic ends frontmost and is the one b.app refers to.
        EXPECT_EQ(desk.frontmostPid(), logic->pid());
        EXPECT_EQ(b.app, accessibility().applicationElement(logic->pid()));
        EXPECT_EQ(desk.clock().monotonicMs(), c.duree);
        EXPECT_EQ(journal.textes(), QStringList{kOuverture});
        EXPECT_EQ(consignes.textes(), c.consignes);

        // No Logic at all: nothing to open the project with.
        logic.reset();
        QDir(bundle).removeRecursively();
        LogicBuilder sans;
        test::Reponses personne(sans, {0});
        // This failure comes before any question, since there is nothing to ask the composer to
        // prepare.
        EXPECT_EQ(appeler([&] { sans.ouvrirProjet(package); }), message(QStringLiteral("Logic Pro n’est pas ouvert.")));
        EXPECT_TRUE(personne.questions().isEmpty());
    }
}

TEST_F(LogicOuverture, AProjectNeverShownGetsTheInstructionAtTheSixteenthCheckAndFailsAfterTheHundredTwentiethWithItHidden)
{
    test::TempHome home;
    sim::SimDesktop desk;
    test::livrerPeriodiquement(desk.clock());
    const QString package = paquet(home, QStringLiteral("Essai"));
    sim::SimLogic logic(desk, {.projectOpen = false});
    // An open delay of one hour means the project never shows within the 120 checks.
    logic.delays().open = std::chrono::hours(1);
    // Logic's alerts are answered at every check meanwhile.
    desk.clock().schedule(4500ms, [&] { logic.showAlert({QStringLiteral("The Audio Unit “Kontakt 8” stopped.")}, {QStringLiteral("Recover")}); });
    LogicBuilder b;
    test::Journal journal(b);
    test::Consignes consignes(b);
    EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }),
              message(QStringLiteral("Le projet de travail « Essai » ne s’est pas ouvert dans Logic.")));
    EXPECT_EQ(desk.clock().monotonicMs(), 120000);
    const QList<test::Consignes::Appel> appels = consignes.appels();
    ASSERT_EQ(appels.size(), 2);
    EXPECT_EQ(appels[0].texte, kConsigneProjet);
    // The instruction goes up at the sixteenth check, between 16 s and 17 s, and on the main
    // thread.
    EXPECT_GE(appels[0].atMs, 16000);
    EXPECT_LT(appels[0].atMs, 17000);
    EXPECT_TRUE(appels[0].surFilPrincipal);
    // The last call hides the instruction, so a failure never leaves it on screen.
    EXPECT_EQ(appels[1].texte, std::nullopt);
    EXPECT_EQ(logic.alertAnswers(), QStringList{QStringLiteral("Recover")});
    const QList<test::Journal::Ligne> lignes = journal.lignes();
    ASSERT_EQ(lignes.size(), 2);
    // The journal line is in French though the alert and its button are in English.
    EXPECT_EQ(lignes[1].texte, QStringLiteral("⚠︎ Logic : un plugin a planté, « Récupérer » cliqué"));
    EXPECT_EQ(lignes[1].atMs, 5000);
}

TEST_F(LogicOuverture, AStopOrACancellationWhileTheInstructionShowsEndsTheCallAndHidesIt)
{
    test::TempHome home;
    const QString package = paquet(home, QStringLiteral("Essai"));
    // Both interruptions are set at 20.5 s, after the instruction went up at the sixteenth check.
    for (const bool annulation : {false, true}) {
        SCOPED_TRACE(annulation);
        sim::SimDesktop desk;
        test::livrerPeriodiquement(desk.clock());
        sim::SimLogic logic(desk, {.projectOpen = false});
        logic.delays().open = std::chrono::hours(1);
        LogicBuilder b;
        test::Consignes consignes(b);
        desk.clock().schedule(20500ms, [&] {
            if (annulation)
                b.task.cancel();
            else
                b.stopRequested = true;
        });
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }), annulation ? annule() : stop());
        // A cancellation ends the call at once at 20500 ms, while a stop request is only seen at
        // the next check at 21000 ms.
        EXPECT_EQ(desk.clock().monotonicMs(), annulation ? 20500 : 21000);
        EXPECT_EQ(consignes.textes(), (QList<std::optional<QString>>{kConsigneProjet, std::nullopt}));
    }
}

TEST_F(LogicOuverture, TheUsersProjectWhoseNameBeginsLikeTheWorkProjectsIsAnotherProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    test::livrerPeriodiquement(desk.clock());
    const QString essai = paquet(home, QStringLiteral("Essai"));
    const QString essai2 = paquet(home, QStringLiteral("Essai 2"));
    // A French Logic already holding "Essai 2", a name that begins like the work project's.
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French, .projectName = QStringLiteral("Essai 2"), .packagePath = essai2});
    logic.delays().open = sim::SimLogic::kSlowOpen;
    LogicBuilder b;
    test::Reponses reponses(b, {0});
    EXPECT_EQ(appeler([&] { b.ouvrirProjet(essai); }), retour());
    EXPECT_EQ(reponses.questions().size(), 1);
    // Not taken for the work project at the first check: the call waits for Essai.
    EXPECT_EQ(desk.clock().monotonicMs(), 8000 + 2000);
    // Both projects end up open, with Essai current.
    EXPECT_EQ(logic.projectNames(), (QStringList{QStringLiteral("Essai 2"), QStringLiteral("Essai")}));
    EXPECT_EQ(logic.projectName(), QStringLiteral("Essai"));
}

// Here ouvrirProjet runs on a run's own thread through startRun, while the question and the
// instruction must still be handled on the main thread.
TEST_F(LogicOuverture, OnARunsThreadTheQuestionWaitsOnTheMainThreadAndEscapeEndsTheWait)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString package = paquet(home, QStringLiteral("Essai"));
    sim::SimLogic::Options options{.projectOpen = false};
    options.delays.open = 20s;
    // Logic is installed but not running, and each project it opens takes 20 s to show, which
    // brings up the instruction before the open completes.
    LogicInstallee installee(desk, options);
    std::unique_ptr<sim::SimLogic>& logic = installee.logic;
    for (const bool echap : {true, false}) {
        SCOPED_TRACE(echap);
        LogicBuilder b;
        test::Consignes consignes(b);
        // The true flag holds the question until repondre is called, so the test can check that
        // the run blocks meanwhile.
        test::Reponses reponses(b, {}, true);
        std::atomic<bool> fini{false};
        Fin resultat;
        // The completion callback records the outcome and raises the flag the main thread polls
        // below.
        auto run = startRun(b.task, [&](const CancelToken&) { b.ouvrirProjet(package); }, [&](std::exception_ptr e) {
            resultat = fin(e);
            fini = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reponses.questions().isEmpty(); }, 10000));
        EXPECT_TRUE(reponses.questions().first().surFilPrincipal);
        // A short extra wait shows the run really blocks on the unanswered question rather than
        // finishing just afterwards.
        QTest::qWait(30);
        EXPECT_FALSE(fini.load()); // the run waits for the answer
        if (echap)
            b.requestStop();
        else
            reponses.repondre(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fini.load(); }, 10000));
        // Delivers the posted hiding of the instruction, as appeler does, before the instruction
        // calls are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (echap) {
            EXPECT_EQ(resultat, annule());
            EXPECT_TRUE(desk.openRequests().isEmpty());
            EXPECT_TRUE(consignes.appels().isEmpty());
            continue;
        }
        EXPECT_EQ(resultat, retour());
        // The instruction went up and down on the main thread.
        const QList<test::Consignes::Appel> appels = consignes.appels();
        ASSERT_EQ(appels.size(), 2);
        EXPECT_EQ(appels[0].texte, kConsigneProjet);
        EXPECT_TRUE(appels[0].surFilPrincipal && appels[1].surFilPrincipal);
        EXPECT_EQ(appels[1].texte, std::nullopt);
        EXPECT_EQ(logic->projectNames(), QStringList{QStringLiteral("Essai")});
    }
}

// The system refuses every open of the bundle, yet the request is still recorded and the call
// keeps waiting for the project to show.
TEST_F(LogicOuverture, AnOpenRefusedByTheSystemIsLeftToTheWaitWhichTheComposerEndsByOpeningTheProjectByHand)
{
    test::TempHome home;
    const QString package = paquet(home, QStringLiteral("Essai"));
    struct Case {
        const char* what;
        bool lance;        // Logic running at the start
        bool aLaMain;      // the composer opens the project by hand at 19.5 s
    };
    const Case cases[] = {
        {"Logic running, the project opened by hand", true, true},
        {"Logic not running, started and the project opened by hand", false, true},
        {"nobody opens it", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        test::livrerPeriodiquement(desk.clock());
        LogicInstallee installee(desk);
        const QString& bundle = installee.bundle;
        std::unique_ptr<sim::SimLogic>& logic = installee.logic;
        if (c.lance)
            logic = std::make_unique<sim::SimLogic>(desk, sim::SimLogic::Options{.projectOpen = false, .bundlePath = bundle});
        desk.refuseOpening(bundle, QStringLiteral("The application “Logic Pro” can’t be opened."));
        if (c.aLaMain)
            desk.clock().schedule(19500ms, [&] {
                // In the not-running case the composer starts Logic by hand, so the launcher is
                // never used.
                if (!logic)
                    logic = std::make_unique<sim::SimLogic>(desk, sim::SimLogic::Options{.projectOpen = false, .bundlePath = bundle});
                logic->openProject(QStringLiteral("Essai"), package);
            });
        LogicBuilder b;
        test::Consignes consignes(b);
        test::Reponses reponses(b, {0});
        EXPECT_EQ(appeler([&] { b.ouvrirProjet(package); }),
                  c.aLaMain ? retour() : message(QStringLiteral("Le projet de travail « Essai » ne s’est pas ouvert dans Logic.")));
        // Only the not-running case asks, as Logic is missing; a running Logic with no project is
        // free.
        EXPECT_EQ(reponses.questions().size(), c.lance ? 0 : 1);
        ASSERT_EQ(desk.openRequests().size(), 1);
        EXPECT_EQ(desk.openRequests().first().urls, urls(package));
        // The refused open never starts Logic through the launcher, whether or not it was running.
        EXPECT_EQ(installee.lancements, 0);
        // The instruction at the sixteenth check, hidden when the call ends.
        EXPECT_EQ(consignes.textes(), (QList<std::optional<QString>>{kConsigneProjet, std::nullopt}));
        if (c.aLaMain) {
            // Seen at the check that follows, then 2 s.
            EXPECT_EQ(desk.clock().monotonicMs(), 20000 + 2000);
            EXPECT_EQ(logic->projectNames(), QStringList{QStringLiteral("Essai")});
        } else {
            EXPECT_EQ(desk.clock().monotonicMs(), 120000);
            // Nobody opened it: the call fails after the 120th check and Logic still has no
            // project.
            EXPECT_TRUE(logic->projectNames().isEmpty());
        }
    }
}

// A tracks window of 1200 by 700 on screen satisfies the wait before any check, with no line,
// instruction or open request.
TEST(LogicALEcran, ALargeWindowOnScreenReturnsAtOnceWithNoLineAndOpensNothing)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.tracksWindow()->frame = QRectF(0, 25, 1200, 700);
    LogicBuilder b;
    test::Consignes consignes(b);
    EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), retour());
    EXPECT_EQ(desk.clock().monotonicMs(), 0);
    EXPECT_TRUE(etapes().isEmpty());
    EXPECT_TRUE(desk.openRequests().isEmpty());
    EXPECT_TRUE(consignes.appels().isEmpty());
}

// When Logic comes back during the first wait, checks run every 500 ms: brought back at once, it
// is seen at 500 ms; shown at 1.2 s, it is seen at 1.5 s; the 1 s pause follows either way.
TEST(LogicALEcran, LogicBackDuringTheFirstWaitGivesOneLineAndAOneSecondPause)
{
    struct Case {
        const char* what;
        bool activationLeMontre;
        std::chrono::milliseconds retour;   // the user shows Logic's desktop (0: never)
        qint64 duree;
    };
    const Case cases[] = {
        {"brought back by the activation", true, 0ms, 500 + 1000},
        {"shown by the user after 1.2 s", false, 1200ms, 1500 + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        // The argument says whether the activation alone brings Logic back to the displayed
        // desktop.
        logic.moveToOtherDesktop(c.activationLeMontre);
        if (c.retour.count() > 0)
            logic.comeBackAfter(c.retour);
        LogicBuilder b;
        test::Consignes consignes(b);
        EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), retour());
        EXPECT_EQ(desk.clock().monotonicMs(), c.duree);
        EXPECT_EQ(etapes(), QStringList{kRamene});
        EXPECT_TRUE(consignes.appels().isEmpty());
        ASSERT_EQ(desk.openRequests().size(), 1);
        // Logic is brought back by an activating open request with no URLs, sent to the installed
        // Logic.
        EXPECT_TRUE(desk.openRequests().first().urls.isEmpty());
        EXPECT_EQ(desk.openRequests().first().applicationPath, QStringLiteral("/Applications/Logic Pro.app"));
        EXPECT_TRUE(desk.openRequests().first().activates);
    }
}

// The first wait ends at about 3 s and shows the instruction; Logic, back at 10 s, ends the call
// 1.5 s later, with the step line kReprend added and the instruction hidden.
TEST(LogicALEcran, LogicBackAfterTheInstructionGivesBothLinesAPauseAndTheInstructionHidden)
{
    test::TempHome home;
    sim::SimDesktop desk;
    test::livrerPeriodiquement(desk.clock());
    sim::SimLogic logic(desk, {});
    logic.moveToOtherDesktop(false);
    logic.comeBackAfter(10s);
    LogicBuilder b;
    test::Consignes consignes(b);
    EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), retour());
    EXPECT_EQ(desk.clock().monotonicMs(), 10000 + 1500);
    EXPECT_EQ(etapes(), (QStringList{kRamene, kReprend}));
    const QList<test::Consignes::Appel> appels = consignes.appels();
    ASSERT_EQ(appels.size(), 2);
    EXPECT_EQ(appels[0].texte, kConsigneEcran);
    EXPECT_GE(appels[0].atMs, 3000);
    EXPECT_LT(appels[0].atMs, 3500);
    EXPECT_EQ(appels[1].texte, std::nullopt);
}

// Windows 600 and 400 wide are too narrow to count as Logic on screen, so the call runs the 3 s
// first wait and the whole 120 s second wait, then returns rather than failing.
TEST(LogicALEcran, NarrowWindowsDoNotCountAndLogicNeverBackReturnsAfterTheLastCheck)
{
    test::TempHome home;
    for (const bool logicLance : {true, false}) {
        SCOPED_TRACE(logicLance);
        sim::SimDesktop desk;
        std::unique_ptr<sim::SimLogic> logic;
        if (logicLance) {
            logic = std::make_unique<sim::SimLogic>(desk, sim::SimLogic::Options{});
            logic->tracksWindow()->frame = QRectF(0, 25, 600, 700);
            logic->addPluginWindow(QStringLiteral("Inst 1"))->frame = QRectF(0, 25, 400, 700);
        }
        // Clears the step file before each iteration, so the second iteration's expected lines are
        // not preceded by the first's.
        QFile::remove(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
        LogicBuilder b;
        test::Consignes consignes(b);
        EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), retour());
        EXPECT_EQ(desk.clock().monotonicMs(), 3000 + 120000);
        EXPECT_EQ(etapes(), QStringList{kRamene});
        EXPECT_EQ(consignes.textes(), (QList<std::optional<QString>>{kConsigneEcran, std::nullopt}));
        // With no Logic running nothing is opened, so the request is sent only to a running Logic.
        EXPECT_EQ(desk.openRequests().size(), logicLance ? 1 : 0);
    }
}

// The second wait also checks every 500 ms: a stop set at 5.2 s is seen at the check at 5.5 s.
TEST(LogicALEcran, AStopDuringTheSecondWaitFailsAtTheNextCheckAndHidesTheInstruction)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.moveToOtherDesktop(false);
    LogicBuilder b;
    test::Consignes consignes(b);
    desk.clock().schedule(5200ms, [&] { b.stopRequested = true; });
    EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), stop());
    EXPECT_EQ(desk.clock().monotonicMs(), 5500);
    EXPECT_EQ(consignes.textes(), (QList<std::optional<QString>>{kConsigneEcran, std::nullopt}));
}

TEST(LogicALEcran, ALogicStillLaunchingIsWaitedForAndOneRefusedToOpenComesBackOnlyWhenShown)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds lancement; // Logic's windows come that late
        bool refuse;                         // the system refuses to open Logic
        qint64 duree;
        QStringList lignes;
        bool consigne;
    };
    // Both outcomes need one open request to the installed Logic, even when the system refuses it.
    const Case cases[] = {
        // Windows at 2.2 s: seen at the fifth check (2.5 s), then the 1 s pause.
        {"still launching", 2200ms, false, 2500 + 1000, {kRamene}, false},
        // On another desktop that the open would show: the user shows it at 10 s.
        {"open refused", 0ms, true, 10000 + 1500, {kRamene, kReprend}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        sim::SimDesktop desk;
        test::livrerPeriodiquement(desk.clock());
        sim::SimLogic::Options options;
        options.delays.launch = c.lancement;
        sim::SimLogic logic(desk, options);
        if (c.refuse) {
            // The open would show Logic's desktop, but the refusal prevents it, so only the user's
            // return at 10 s ends the wait.
            logic.moveToOtherDesktop(true);
            logic.comeBackAfter(10s);
            desk.refuseOpening(QStringLiteral("/Applications/Logic Pro.app"), QStringLiteral("The application can’t be opened."));
        }
        LogicBuilder b;
        test::Consignes consignes(b);
        EXPECT_EQ(appeler([&] { b.attendreLogicALEcran(); }), retour());
        EXPECT_EQ(desk.clock().monotonicMs(), c.duree);
        EXPECT_EQ(etapes(), c.lignes);
        const QList<std::optional<QString>> consignesAttendues =
            c.consigne ? QList<std::optional<QString>>{kConsigneEcran, std::nullopt} : QList<std::optional<QString>>{};
        EXPECT_EQ(consignes.textes(), consignesAttendues);
        ASSERT_EQ(desk.openRequests().size(), 1);
        EXPECT_EQ(desk.openRequests().first().applicationPath, QStringLiteral("/Applications/Logic Pro.app"));
    }
}
