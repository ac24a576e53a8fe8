/*
 * Tests how BatchResaver finds the Kontakt application, how the bot launches it and waits for its
 * main window, and how kontaktWindow and etatFenetres pick and describe that window, all against a
 * simulated desktop. KontaktScene exposes the simulated desktop (desk), the simulated Kontakt
 * (kontakt), the bot under test, the steps it reports and s.now(), the simulated time in
 * milliseconds, so every wait is checked to the exact millisecond. The static finders run inside a
 * temporary home with a bare SimDesktop. Step log lines are compared by their exact French text.
 */
#include "kontaktscene.h"

#include "platform/defaults.h"
#include "platform/services.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::El;
using sim::SimKontakt;
using test::KontaktScene;
using test::stepLog;

// The expected order is: the stored choice under kKontaktPathKey if that folder still exists, then
// the fixed places k1, k2, k3 in that order whatever else is present, then a search. The search
// cases show that it enters plain and hidden sub-folders but not a .bundle package, and that it
// accepts "Kontakt 8 Player.app" but neither "Kontakt 7.app" nor a file such as the manual.
TEST(FindKontakt, TheChosenApplicationThenTheUsualPlacesThenASearch)
{
    struct Case {
        const char* name;
        QString chosen;                 // "kontaktPath"
        QStringList present;            // under the Applications folder
        QString expected;               // relative to the Applications folder; empty: none
    };
    const QString k1 = QStringLiteral("Native Instruments/Kontakt 8/Kontakt 8.app");
    const QString k2 = QStringLiteral("Native Instruments/Kontakt 8.app");
    const QString k3 = QStringLiteral("Kontakt 8.app");
    // "a stale choice" stores a path that is never created, so the finder falls through to the
    // fixed places: k1 is absent and k2 wins over k3. "the first usual place" creates k3, k2 and
    // k1 in that order and still expects k1.
    const QList<Case> cases = {
        {"the chosen one", QStringLiteral("Elsewhere/My Kontakt.app"), {QStringLiteral("Elsewhere/My Kontakt.app"), k1}, QStringLiteral("Elsewhere/My Kontakt.app")},
        {"a stale choice", QStringLiteral("Gone/Kontakt 8.app"), {k2, k3}, k2},
        {"the first usual place", {}, {k3, k2, k1}, k1},
        {"the last usual place", {}, {k3}, k3},
        {"the player in a sub-folder", {}, {QStringLiteral("Native Instruments/Kontakt 7.app"), QStringLiteral("Native Instruments/Players/Kontakt 8 Player.app")},
         QStringLiteral("Native Instruments/Players/Kontakt 8 Player.app")},
        {"an older Kontakt only", {}, {QStringLiteral("Native Instruments/Kontakt 7.app"), QStringLiteral("Native Instruments/Kontakt 8 Manual.pdf")}, {}},
        {"inside a package", {}, {QStringLiteral("Native Instruments/Tools.bundle/Kontakt 8.app")}, {}},
        {"a hidden sub-folder", {}, {QStringLiteral("Native Instruments/.old/Kontakt 8.app")}, QStringLiteral("Native Instruments/.old/Kontakt 8.app")},
    };
    for (const Case& c : cases) {
        // A new TempHome is built for each case and destroyed at the end of the iteration, so each
        // case starts from an empty Applications folder.
        test::TempHome home;
        for (const QString& p : c.present)
            QDir().mkpath(applicationsPath(p));
        // An empty chosen path writes no stored value, so the lookup begins at the fixed places.
        if (!c.chosen.isEmpty())
            Defaults::setValue(BatchResaver::kKontaktPathKey, applicationsPath(c.chosen));
        const std::optional<QString> found = BatchResaver::findKontakt();
        // An empty expected path means that the finder must return no value at all.
        if (c.expected.isEmpty())
            EXPECT_FALSE(found.has_value()) << c.name;
        else
            EXPECT_EQ(found, applicationsPath(c.expected)) << c.name;
    }
}

// launchKontakt opens the bundle once with activation, records the running app in bot.app, reports
// a single launch step and returns only after the main window has been seen.
TEST(LaunchKontakt, OpensKontaktAndWaitsForItsMainWindow)
{
    KontaktScene s;
    const RunningApplication app = s.bot.launchKontakt(s.bundlePath());
    ASSERT_TRUE(s.kontakt->running());
    EXPECT_EQ(app.pid, s.kontakt->app()->pid);
    ASSERT_TRUE(s.bot.app.has_value());
    EXPECT_EQ(s.bot.app->pid, app.pid);
    EXPECT_EQ(s.steps, QList<ResaveStep>{ResaveStep::launch});
    // The first three log lines are the step heading, the bundle path being opened and the pid
    // that was obtained.
    EXPECT_EQ(stepLog().mid(0, 3), QStringList({QStringLiteral("ÉTAPE : Opening Kontakt"), QStringLiteral("lancement de ") + s.bundlePath(),
                                                QStringLiteral("Kontakt lancé, pid %1").arg(app.pid)}));
    // stepLogAtStep records the log size each time onStep fires; a value of 1 means only the
    // heading had been written at that moment.
    EXPECT_EQ(s.stepLogAtStep, QList<qsizetype>{1}); // the line comes before onStep
    // The splash (400 points) does not count; the window comes at 2.5 s, is seen
    // at the third poll, and 3 s pass before the call returns.
    EXPECT_EQ(s.now(), 6000);
    // Polling for the window never opens the application a second time.
    EXPECT_EQ(s.desk.openRequests().size(), 1);
    EXPECT_TRUE(s.desk.openRequests().first().activates);
}

// Only a width strictly above 400 counts. 400.0 throws KontaktNoWindow, 401.0 passes, so a
// 400-point splash is never taken for the main window.
TEST(LaunchKontakt, AWindowMustBeWiderThan400Points)
{
    for (const double width : {400.0, 401.0}) {
        KontaktScene s([&](SimKontakt::Options& o) { o.mainFrame.setWidth(width); });
        if (width > 400) {
            EXPECT_NO_THROW(s.launch());
            continue;
        }
        try {
            s.launch();
            ADD_FAILURE() << "no error";
        } catch (const ResaveError& e) {
            EXPECT_EQ(e.kind(), ResaveError::Kind::KontaktNoWindow);
        }
        // A failed launch leaves Kontakt running; launching does not quit it.
        EXPECT_TRUE(s.kontakt->running());
    }
}

TEST(LaunchKontakt, AWindowAwayFromTheScreenIsBroughtBack)
{
    // In each of the three start states the window begins off the screen. The test expects launch
    // to log that it brought the window back.
    for (const SimKontakt::Start start : {SimKontakt::Start::OtherDesktop, SimKontakt::Start::Minimised, SimKontakt::Start::Hidden}) {
        // Failures are labelled with the enum's integer value.
        SCOPED_TRACE(int(start));
        KontaktScene s([&](SimKontakt::Options& o) { o.start = start; });
        s.launch();
        EXPECT_TRUE(stepLog().contains(QStringLiteral("fenêtre Kontakt hors de l’écran (autre bureau ou réduite) : ramenée")));
        // Passing false skips windows that are not on screen (see KontaktWindow below). Finding
        // one here proves the window is back on screen with its configured frame.
        const auto window = BatchResaver::kontaktWindow(s.kontakt->app()->pid, false);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->bounds, s.kontakt->options().mainFrame);
        // Seen at 3 s, 0.6 s to bring it back, then 3 s.
        EXPECT_EQ(s.now(), 6600);
    }
}

TEST(LaunchKontakt, NoWindowAtAllEndsAfter150PollsWithKontaktStillOpen)
{
    // With no splash and a negative window delay, the simulated Kontakt never shows a window, so
    // only the 150-poll limit can end the wait.
    KontaktScene s([](SimKontakt::Options& o) {
        o.splash = false;
        o.windowDelayMs = -1;
    });
    try {
        s.launch();
        ADD_FAILURE() << "no error";
    } catch (const ResaveError& e) {
        EXPECT_EQ(e.kind(), ResaveError::Kind::KontaktNoWindow);
    }
    const qint64 pid = s.kontakt->app()->pid;
    QStringList states;
    // Only the periodic state lines and the final failure line are kept.
    for (const QString& line : stepLog())
        if (line.startsWith(QStringLiteral("après ")) || line.startsWith(QStringLiteral("aucune fenêtre")))
            states << line;
    QStringList expected;
    // The state is logged every 15 s: 15, 30, … 150, which gives ten lines.
    for (int seconds = 15; seconds <= 150; seconds += 15)
        expected << QStringLiteral("après %1 s : Kontakt ouvert, 0 fenêtre(s) [], AX oui : 0 fenêtre(s) [], écran oui").arg(seconds);
    // The failure line repeats the state at 150 s after the dash.
    expected << QStringLiteral("aucune fenêtre Kontakt après 150 s — après 150 s : Kontakt ouvert, 0 fenêtre(s) [], AX oui : 0 fenêtre(s) [], écran oui");
    EXPECT_EQ(states, expected);
    // 150 polls of 1 s, and Kontakt brought forward (0.6 s) at each of the ten lines.
    EXPECT_EQ(s.now(), 156000);
    // After the timeout Kontakt is still running and bot.app still holds its pid.
    EXPECT_TRUE(s.kontakt->running());
    ASSERT_TRUE(s.bot.app.has_value());
    EXPECT_EQ(s.bot.app->pid, pid);
}

// A bundle that does not exist throws ResaveSystemError, and bot.app stays empty.
TEST(LaunchKontakt, AnApplicationThatCannotBeOpenedFails)
{
    KontaktScene s;
    EXPECT_THROW(s.bot.launchKontakt(applicationsPath(QStringLiteral("Nothing.app"))), ResaveSystemError);
    EXPECT_FALSE(s.bot.app.has_value());
}

// The expected rules are: layer 0 only, alpha of at least 0.05 (0.04 is refused), height of at
// least 50 (49 is refused), and the largest area wins. A tie in area goes to the window that comes
// first in the front-to-back list. The second argument set to true also lets off-screen windows
// compete.
TEST(KontaktWindow, OnlyALargeOrdinaryVisibleWindowIsTheMainOne)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(SimKontakt::BundleId, QStringLiteral("Kontakt 8"));
    const auto window = [&](const QRectF& frame, int layer = 0, double alpha = 1, bool onScreen = true) {
        sim::NodePtr w = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame(frame));
        w->layer = layer;
        w->alpha = alpha;
        w->onScreen = onScreen;
        return w;
    };
    // With no windows at all, the result is empty.
    EXPECT_FALSE(BatchResaver::kontaktWindow(app.pid, true).has_value());
    window({0, 0, 2000, 1000}, 3);         // a panel layer
    window({0, 0, 2000, 1000}, 0, 0.04);   // nearly transparent
    window({0, 0, 2000, 49});              // a strip
    EXPECT_FALSE(BatchResaver::kontaktWindow(app.pid, true).has_value());
    // This window is just at the alpha and height limits (600×50, area 30000), so it is accepted
    // as the only candidate.
    const sim::NodePtr edge = window({10, 10, 600, 50}, 0, 0.05);
    EXPECT_EQ(BatchResaver::kontaktWindow(app.pid, true)->id, edge->windowNumber);
    // The list goes front to back: the window added last comes first.
    window({0, 0, 600, 800});
    const sim::NodePtr first = window({0, 0, 800, 600}); // as large, and first in the list
    EXPECT_EQ(BatchResaver::kontaktWindow(app.pid, true)->id, first->windowNumber);
    // 1000×700 (area 700000) is off screen: it wins when the flag is true, and with false the
    // on-screen 800×600 is chosen again.
    const sim::NodePtr away = window({0, 0, 1000, 700}, 0, 1, false);
    EXPECT_EQ(BatchResaver::kontaktWindow(app.pid, true)->id, away->windowNumber);
    EXPECT_EQ(BatchResaver::kontaktWindow(app.pid, false)->id, first->windowNumber);
    EXPECT_EQ(BatchResaver::kontaktWindow(app.pid, false)->bounds, QRectF(0, 0, 800, 600));
    // A pid with no application gives no window.
    EXPECT_FALSE(BatchResaver::kontaktWindow(app.pid + 1, true).has_value());
}

// Windows are listed front to back as width×height with fractions dropped (1200.7×800.2 gives
// 1200×800), then the layer, on or off screen, and the title in « » when it is not empty. The
// accessibility list shows "" for an empty title and "?" for an unreadable or missing one.
TEST(EtatFenetres, DescribesTheWindowsAndThePermissions)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(SimKontakt::BundleId, QStringLiteral("Kontakt 8"));
    // Added back to front.
    desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 300, 200})); // no title at all
    sim::NodePtr stuck = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("x")).unreadable().frame({0, 0, 100, 100}));
    stuck->onScreen = false;
    sim::NodePtr hidden = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QString()).frame({0, 0, 400, 240}));
    hidden->onScreen = false;
    hidden->layer = 3;
    desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Kontakt 8")).frame({0, 0, 1200.7, 800.2}));
    EXPECT_EQ(BatchResaver::etatFenetres(app.pid, 30),
              QStringLiteral("après 30 s : Kontakt ouvert, 4 fenêtre(s) [1200×800 couche 0 à l’écran « Kontakt 8 » ; 400×240 couche 3 hors écran ; "
                             "100×100 couche 0 hors écran « x » ; 300×200 couche 0 à l’écran], AX oui : 4 fenêtre(s) [\"Kontakt 8\", \"\", \"?\", \"?\"], écran oui"));
    // Once screen capture is denied, the app has quit and accessibility is untrusted, the line
    // reads FERMÉ, shows zero windows in both lists, and reports AX NON and écran NON.
    desk.setScreenCaptureAllowed(false);
    desk.quit(app);
    desk.setAccessibilityTrusted(false);
    EXPECT_EQ(BatchResaver::etatFenetres(app.pid, 150),
              QStringLiteral("après 150 s : Kontakt FERMÉ, 0 fenêtre(s) [], AX NON : 0 fenêtre(s) [], écran NON"));
}
