// Connecting to the simulated Logic, reading its windows and bringing it forward.

#include "automation/logicbuilder.h"

#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// French error expected when no project window is found. %1 is filled with the titles seen, joined
// by ", ", or with "aucune" when no window was seen. A window whose title is not text still adds
// an empty entry, which is why the test below expects ", Réglages …".
const QString kAucun = QStringLiteral("Aucun projet ouvert dans Logic (fenêtre « … - Pistes »). Fenêtres vues : %1.");
// French error expected while a project chooser is open; it takes no arguments.
const QString kChooser = QStringLiteral("La fenêtre « Choisir un projet » de Logic est ouverte : créez le projet (ou fermez-la), puis relancez.");

// connect(), and the text of the BuildError it threw (empty when none).
QString connecter(LogicBuilder& b)
{
    // Only BuildError is caught here. Any other exception leaves the helper and fails the test
    // through gtest.
    try {
        b.connect();
    } catch (const BuildError& e) {
        // None of these tests requests a stop, so a stop error from connect() would itself be a
        // failure.
        EXPECT_FALSE(e.isStop());
        return e.description();
    }
    // An empty string is how every caller recognises a successful connect().
    return {};
}

QString essai(int n, const QString& fenetres)
{
    // Expected log line for the n-th attempt. It is fixed to actif=true, so it only matches
    // attempts made while Logic is in front. For example, essai(3, "[\"Essai - Pistas\"]") gives
    // "[logic] essai 3 : actif=true, fenêtres=[\"Essai - Pistas\"]".
    return QStringLiteral("[logic] essai %1 : actif=true, fenêtres=%2").arg(n).arg(fenetres);
}

QStringList titres(const QList<AxElement>& fenetres)
{
    QStringList out;
    // The title is read from the simulated node itself, not through the builder, so the check does
    // not depend on the code under test.
    for (const AxElement& f : fenetres)
        out << sim::nodeOf(f)->text(ax::Title);
    return out;
}

} // namespace

TEST(LogicConnexion, ATracksWindowFromTheStartGivesTheFirstLineOnlyAndSpendsNoTime)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    // Logic starts in front, so the single log line says actif=true and no activation time is
    // spent.
    desk.setFrontmost(logic.pid());
    LogicBuilder b;
    test::Journal journal(b);
    EXPECT_EQ(connecter(b), QString());
    EXPECT_EQ(journal.textes(), QStringList{QStringLiteral("[logic] pid %1, actif=true, fenêtres=1, projet=true").arg(logic.pid())});
    // No attempt loop ran, so the virtual clock has not moved at all.
    EXPECT_EQ(desk.clock().monotonicMs(), 0);
    ASSERT_TRUE(b.logic.has_value());
    EXPECT_EQ(b.logic->pid, logic.pid());
    EXPECT_EQ(b.app, accessibility().applicationElement(logic.pid()));
    // connect() leaves a 4-second messaging timeout on Logic's application.
    EXPECT_EQ(logic.app().messagingTimeout, 4.0);
    // connect() remembers the running Logic's bundle path under "logicApp".
    EXPECT_EQ(Defaults::stringValue(QStringLiteral("logicApp")), QStringLiteral("/Applications/Logic Pro.app"));
    EXPECT_EQ(titres({b.mainWindow()}), QStringList{QStringLiteral("Essai - Tracks")});
}

TEST(LogicConnexion, AProjectWhoseTracksWindowWasClosedIsFoundThroughTheWindowMenuAtTheThirdAttempt)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::Spanish});
    // Presses the tracks window's own close button, leaving Logic with the project open but no
    // window. It runs in Spanish, so the Window menu is "Ventana".
    accessibility().performAction(accessibility().attribute(sim::handle(logic.tracksWindow()), ax::CloseButton).element(), ax::Press);
    LogicBuilder b;
    test::Journal journal(b);
    // The Window menu is only used after two empty attempts; the window it reopens is seen at the
    // third attempt.
    EXPECT_EQ(connecter(b), QString());
    // Logic is in the background at first; the first attempt brings it forward.
    EXPECT_EQ(journal.textes(), (QStringList{
                                    QStringLiteral("[logic] pid %1, actif=false, fenêtres=0, projet=false").arg(logic.pid()),
                                    essai(1, QStringLiteral("[]")),
                                    essai(2, QStringLiteral("[]")),
                                    QStringLiteral("[logic] fenêtre du projet choisie dans le menu Fenêtre"),
                                    essai(3, QStringLiteral("[\"Essai - Pistas\"]")),
                                }));
    // Exactly one menu item was pressed: the project's tracks window under Ventana.
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("Ventana > Essai - Pistas")});
    // 1500 ms is three attempts at 500 ms each, the same rate the twenty-attempt test shows (20 ×
    // 500 = 10000).
    EXPECT_EQ(desk.clock().monotonicMs(), 1500);
    EXPECT_EQ(desk.frontmostPid(), logic.pid());
}

TEST(LogicConnexion, LogicWithoutAnyWindowFailsAfterTwentyAttempts)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // No project is open, so Logic has no window at all, and it is left in the background.
    sim::SimLogic logic(desk, {.projectOpen = false});
    // The same Logic is connected twice, once per interface language. test::Language sets the
    // language only for the scope of connect().
    for (const char* langue : {"fr", "en"}) {
        SCOPED_TRACE(langue);
        LogicBuilder b;
        test::Journal journal(b);
        const qint64 debut = desk.clock().monotonicMs();
        QString erreur;
        {
            const test::Language langueDuTest(langue);
            erreur = connecter(b);
        }
        // Twenty attempts at 500 ms each.
        EXPECT_EQ(desk.clock().monotonicMs() - debut, 10000);
        const QStringList lignes = journal.textes();
        // One header line plus one line per attempt.
        ASSERT_EQ(lignes.size(), 21);
        if (QLatin1String(langue) == QLatin1String("en")) {
            EXPECT_EQ(erreur, QStringLiteral("No project open in Logic (window “… - Tracks”). Windows seen: none."));
            EXPECT_EQ(lignes.last(), QStringLiteral("[logic] attempt 20: active=true, windows=[]"));
            continue;
        }
        EXPECT_EQ(erreur, kAucun.arg(QStringLiteral("aucune")));
        EXPECT_EQ(lignes.first(), QStringLiteral("[logic] pid %1, actif=false, fenêtres=0, projet=false").arg(logic.pid()));
        for (int n = 1; n <= 20; ++n)
            EXPECT_EQ(lignes.at(n), essai(n, QStringLiteral("[]")));
        // Puts the test's own application back in front, so the next round starts with Logic in
        // the background as this one did.
        desk.setFrontmost(desk.self().pid);
    }
    // Neither round pressed any menu item: with no project open, the Window menu is never used.
    EXPECT_TRUE(logic.pressed().isEmpty());
}

TEST(LogicConnexion, TheProjectChooserIsReportedBeforeTheMissingProjectEvenBesideATracksWindow)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QList<QPair<sim::SimLogic::Language, QString>> langues = {
        {sim::SimLogic::Language::French, QStringLiteral("Choisir un projet")},
        {sim::SimLogic::Language::English, QStringLiteral("Choose a Project")},
        {sim::SimLogic::Language::Spanish, QStringLiteral("Seleccionar un proyecto")},
    };
    for (const auto& [langue, titre] : langues) {
        SCOPED_TRACE(titre.toStdString());
        // A fresh Logic per language on the same desktop, showing only its chooser at launch and
        // no project.
        sim::SimLogic logic(desk, {.language = langue, .projectOpen = false, .chooserAtLaunch = true});
        desk.setFrontmost(logic.pid());
        LogicBuilder b;
        test::Journal journal(b);
        EXPECT_EQ(connecter(b), kChooser);
        // Index 20 is the twentieth attempt. With only the chooser open, all twenty attempts are
        // spent before the chooser error is given, and the last attempt lists the chooser's
        // localised title.
        EXPECT_EQ(journal.textes().value(20), essai(20, QStringLiteral("[\"%1\"]").arg(titre)));
    }
    {
        sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French});
        desk.setFrontmost(logic.pid());
        // With a project open and the chooser shown beside its tracks window, the chooser is
        // reported at once: one log line and no time spent.
        logic.showProjectChooser();
        LogicBuilder b;
        test::Journal journal(b);
        const qint64 debut = desk.clock().monotonicMs();
        EXPECT_EQ(connecter(b), kChooser);
        EXPECT_EQ(journal.textes().size(), 1);
        EXPECT_EQ(desk.clock().monotonicMs(), debut);
    }
}

TEST(LogicConnexion, PermissionAndRunningLogicComeFirstAndTheRememberedLogicFollowsTheBundle)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // A remembered path that differs from any running Logic, so the last block can check that it
    // is kept.
    Defaults::setValue(QStringLiteral("logicApp"), QStringLiteral("/Applications/Logic Ancien.app"));
    {
        // Logic not running.
        LogicBuilder b;
        test::Journal journal(b);
        // With no Logic running, the error comes before any log line and no application is stored.
        EXPECT_EQ(connecter(b), QStringLiteral("Logic Pro n’est pas ouvert."));
        EXPECT_FALSE(b.logic.has_value());
        EXPECT_TRUE(journal.textes().isEmpty());
    }
    // This Logic reports no bundle location.
    sim::SimLogic logic(desk, {.bundlePath = QString()});
    desk.setFrontmost(logic.pid());
    {
        // Not trusted: nothing else is tried.
        desk.setAccessibilityTrusted(false);
        LogicBuilder b;
        test::Journal journal(b);
        EXPECT_EQ(connecter(b),
                  QStringLiteral("TesmoraTemplate n’a pas l’autorisation Accessibilité (Réglages Système › Confidentialité et sécurité › Accessibilité)."));
        EXPECT_FALSE(b.logic.has_value());
        EXPECT_TRUE(journal.textes().isEmpty());
        // A refused permission is reported without asking the system for a prompt.
        EXPECT_EQ(desk.accessibilityPrompts(), 0);
        desk.setAccessibilityTrusted(true);
    }
    {
        // A Logic without bundle location leaves the remembered one alone.
        LogicBuilder b;
        test::Journal journal(b);
        EXPECT_EQ(connecter(b), QString());
        // A Logic with an empty bundle path does not overwrite the remembered one.
        EXPECT_EQ(Defaults::stringValue(QStringLiteral("logicApp")), QStringLiteral("/Applications/Logic Ancien.app"));
    }
}

TEST(LogicConnexion, TheAttemptLineQuotesTitlesWithTheirQuotesAndBackslashesEscaped)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.projectOpen = false});
    desk.setFrontmost(logic.pid());
    // A title containing both double quotes and a backslash.
    desk.addWindow(logic.app(), sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Réglages \"A\" \\ B")).frame({0, 0, 400, 300}));
    // A window whose Title attribute is a number rather than text; it is listed with an empty
    // title.
    desk.addWindow(logic.app(), sim::El(QStringLiteral("AXWindow")).attr(ax::Title, 12.0).frame({0, 0, 400, 300}));
    LogicBuilder b;
    test::Journal journal(b);
    // The error lists the titles as they are, newest window first, and the numeric title gives the
    // empty first entry.
    EXPECT_EQ(connecter(b), kAucun.arg(QStringLiteral(", Réglages \"A\" \\ B")));
    EXPECT_EQ(journal.textes().value(1), essai(1, QStringLiteral("[\"\", \"Réglages \\\"A\\\" \\\\ B\"]")));
}

TEST(LogicConnexion, MainWindowIsTheFirstTracksWindowInLogicsOrder)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    LogicBuilder b;
    // Before app is set, there are no windows and no main window.
    EXPECT_TRUE(b.windows().isEmpty());
    EXPECT_TRUE(b.mainWindow().isNull());
    // Sets the application element directly instead of calling connect().
    b.app = accessibility().applicationElement(logic.pid());
    logic.openProject(QStringLiteral("Essai 2"));
    logic.showMixer();
    // windows() lists the newest window first, so the mixer of "Essai 2" comes before both tracks
    // windows.
    EXPECT_EQ(titres(b.windows()), (QStringList{QStringLiteral("Essai 2 - Mixer"), QStringLiteral("Essai 2 - Tracks"), QStringLiteral("Essai - Tracks")}));
    // The main window is the first tracks window in that order, here index 1 ("Essai 2 - Tracks"),
    // not the older project's window.
    EXPECT_EQ(b.mainWindow(), b.windows().value(1));
}

TEST(LogicConnexion, ActivateBringsLogicAndItsTracksWindowForwardUnlessTheUserStopped)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.openProject(QStringLiteral("Essai 2"));
    logic.showMixer();
    LogicBuilder b;
    b.logic = workspace().runningApplication(logic.pid());
    b.app = accessibility().applicationElement(logic.pid());

    b.stopRequested = true;
    // With a stop already requested, activate() throws before doing anything.
    EXPECT_THROW(b.activate(), BuildError);
    // Advancing the clock by 1 s proves nothing was scheduled to bring Logic forward later.
    desk.clock().advance(1s);
    EXPECT_EQ(desk.frontmostPid(), desk.self().pid);
    EXPECT_EQ(desk.clock().sleptMs(), 0);

    LogicBuilder c;
    c.logic = b.logic;
    c.app = b.app;
    // The builder's main window is "Essai 2 - Tracks". Clearing its Main flag lets the test see
    // activate() set it again.
    const sim::NodePtr tracks = sim::nodeOf(c.mainWindow());
    tracks->attrs.insert(ax::Main, false);
    c.activate();
    // activate() pauses 150 ms.
    EXPECT_EQ(desk.clock().sleptMs(), 150);
    EXPECT_EQ(desk.frontmostPid(), logic.pid());
    // The tracks window is raised to the front of Logic's window list and becomes main.
    EXPECT_EQ(titres(c.windows()).value(0), QStringLiteral("Essai 2 - Tracks"));
    EXPECT_EQ(tracks->attrs.value(ax::Main), AxValue(true));
}

TEST(LogicConnexion, ASlowLogicIsConnectedWhenItAnswersWithinTheTimeOutAndSeenWithoutWindowsPastIt)
{
    test::TempHome home;
    struct Case {
        const char* what;
        std::chrono::milliseconds reponse; // Logic's application element answers that late
        bool connecte;
    };
    for (const Case& c : {Case{"0.4 s, within the 4 s", 400ms, true}, Case{"5 s, past the 4 s", 5s, false}}) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        desk.setFrontmost(logic.pid());
        // Every read of Logic's application element takes this long in virtual time.
        logic.app().element->answerDelay = c.reponse;
        LogicBuilder b;
        test::Journal journal(b);
        const QString erreur = connecter(b);
        // The timeout stays at 4 s in both cases.
        EXPECT_EQ(logic.app().messagingTimeout, 4.0);
        const QStringList lignes = journal.textes();
        ASSERT_FALSE(lignes.isEmpty());
        if (c.connecte) {
            EXPECT_EQ(erreur, QString());
            // Every read waited for its answer; no attempt had to wait.
            EXPECT_EQ(lignes, QStringList{QStringLiteral("[logic] pid %1, actif=true, fenêtres=1, projet=true").arg(logic.pid())});
            EXPECT_GT(desk.clock().monotonicMs(), 0);
            // Elapsed time is a whole number of 400 ms answers, so only reads cost time and no 500
            // ms attempt pause was added.
            EXPECT_EQ(desk.clock().monotonicMs() % 400, 0);
            EXPECT_EQ(titres({b.mainWindow()}), QStringList{QStringLiteral("Essai - Tracks")});
        } else {
            // Every read of the windows fails once the 4 s are spent: none is seen.
            EXPECT_EQ(erreur, kAucun.arg(QStringLiteral("aucune")));
            // Reads of the windows fail past the timeout, so even the first line sees no window
            // and no project.
            EXPECT_EQ(lignes.first(), QStringLiteral("[logic] pid %1, actif=true, fenêtres=0, projet=false").arg(logic.pid()));
            ASSERT_EQ(lignes.size(), 21);
            EXPECT_EQ(lignes.last(), essai(20, QStringLiteral("[]")));
            // With no window seen, no menu item was pressed.
            EXPECT_TRUE(logic.pressed().isEmpty());
        }
    }
}
