/*
 * Tests how the running Logic Pro is chosen, how an application is brought to the front, and how
 * Logic bundles are found through the workspace and in the Applications folder. LogicActif::app is
 * run against a SimDesktop with zero, one or several Logic processes. The active one is taken
 * first; among background ones the app with the most windows wins, then the latest launch. The
 * simulated clock shows which cases read the accessibility tree. mettreDevant activates at once
 * and, if the app is still behind a moment later, asks for its bundle to be opened.
 * ApplicationsLogicDossier is tested with a stub workspace and with Info.plist files written into
 * a temporary home.
 */
#include "automation/logicactif.h"

#include "platform/plist.h"
#include "platform/roots.h"
#include "simdesktop/simdesktop.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tt::sim::El;

TEST(LogicActif, NoneOneOrTheActiveOne)
{
    tt::sim::SimDesktop desk;
    // An empty desktop, and then one holding only a non-Logic app, both give no Logic.
    EXPECT_FALSE(LogicActif::app());
    desk.addApp(QStringLiteral("com.native-instruments.Kontakt 8"), QStringLiteral("Kontakt 8"));
    EXPECT_FALSE(LogicActif::app());

    // One Logic in the background, not answering: taken without any read.
    tt::sim::SimApp& seule = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/Applications/Logic Pro.app"));
    // Unresponsive makes any read cost its time-out, so the unchanged slept time checked further
    // down proves that a lone Logic is returned without reading.
    seule.unresponsive = true;
    const qint64 avant = desk.clock().sleptMs();
    ASSERT_TRUE(LogicActif::app());
    EXPECT_EQ(LogicActif::app()->pid, seule.pid);
    // chemin gives the bundle path of the chosen Logic.
    EXPECT_EQ(LogicActif::chemin(), QStringLiteral("/Applications/Logic Pro.app"));

    // Several: the active one, still without reading anything.
    tt::sim::SimApp& autre = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/Applications/Logic Pro 2.app"));
    autre.unresponsive = true;
    // The frontmost one is picked among several without reading; autre is also unresponsive, so
    // any read would have advanced the clock.
    desk.setFrontmost(autre.pid);
    EXPECT_EQ(LogicActif::app()->pid, autre.pid);
    EXPECT_EQ(desk.clock().sleptMs(), avant);

    desk.quit(autre);
    // Once the frontmost one quits, the remaining Logic is taken again.
    EXPECT_EQ(LogicActif::app()->pid, seule.pid);
}

TEST(LogicActif, SeveralInTheBackgroundMostWindowsThenLastLaunched)
{
    tt::sim::SimDesktop desk;
    tt::sim::SimApp& deux = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/A.app"));
    // Advancing 1 s gives zero a later launch date than deux, which decides the ties below.
    desk.clock().advance(1s);
    tt::sim::SimApp& zero = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/B.app"));
    desk.addWindow(deux, El(QStringLiteral("AXWindow")).title(QStringLiteral("Un")));
    desk.addWindow(deux, El(QStringLiteral("AXWindow")).title(QStringLiteral("Deux")));
    // Two windows against none: deux wins despite its earlier launch.
    EXPECT_EQ(LogicActif::app()->pid, deux.pid);
    // After windows were counted, zero's messaging time-out is 1.0, the same 1 s that the
    // unresponsive case below waits.
    EXPECT_DOUBLE_EQ(zero.messagingTimeout, 1.0);

    // Equal counts: the one launched last; equal dates keep the first.
    desk.addWindow(zero, El(QStringLiteral("AXWindow")).title(QStringLiteral("Un")));
    desk.addWindow(zero, El(QStringLiteral("AXWindow")).title(QStringLiteral("Deux")));
    EXPECT_EQ(LogicActif::app()->pid, zero.pid);
    // Equal dates: the first in the list, deux, is kept.
    zero.launchDate = deux.launchDate;
    EXPECT_EQ(LogicActif::app()->pid, deux.pid);
    // A missing date counts as the distant past.
    deux.launchDate = QDateTime();
    EXPECT_EQ(LogicActif::app()->pid, zero.pid);

    // An unresponsive one counts no window, after its 1 s time-out.
    zero.unresponsive = true;
    const qint64 avant = desk.clock().sleptMs();
    EXPECT_EQ(LogicActif::app()->pid, deux.pid);
    // Exactly one 1000 ms time-out is spent on zero, which then counts no window, so deux with its
    // two windows wins.
    EXPECT_EQ(desk.clock().sleptMs() - avant, 1000);
}

TEST(MettreDevant, AlreadyInFrontDoesNothing)
{
    tt::sim::SimDesktop desk;
    tt::sim::SimApp& logic = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/Applications/Logic Pro.app"));
    desk.setFrontmost(logic.pid);
    // refusesActivation would trigger the bundle-opening second attempt; with the app already
    // frontmost none is made, even after 2 s.
    logic.refusesActivation = true;
    mettreDevant(*tt::workspace().runningApplication(logic.pid));
    desk.clock().advance(2s);
    EXPECT_TRUE(desk.openRequests().isEmpty());
}

TEST(MettreDevant, ActivatesAtOnceAndOpensTheBundleWhenStillBehind)
{
    tt::sim::SimDesktop desk;
    tt::sim::SimApp& docile = desk.addApp(LogicActif::kBundleId, QStringLiteral("Logic Pro"), QStringLiteral("/Applications/Logic Pro.app"));
    mettreDevant(*tt::workspace().runningApplication(docile.pid));
    // Asked at once; the switch itself comes a moment later.
    EXPECT_NE(desk.frontmostPid(), docile.pid);
    // activationLag is the simulated delay before a requested switch shows.
    desk.clock().advance(desk.activationLag());
    EXPECT_EQ(desk.frontmostPid(), docile.pid);
    // Once it is in front, the later check finds nothing to do and opens nothing.
    desk.clock().advance(1s);
    EXPECT_TRUE(desk.openRequests().isEmpty());

    tt::sim::SimApp& tetu = desk.addApp(QStringLiteral("com.native-instruments.Kontakt 8"), QStringLiteral("Kontakt 8"), QStringLiteral("/Applications/Kontakt 8.app"));
    tetu.refusesActivation = true;
    mettreDevant(*tt::workspace().runningApplication(tetu.pid));
    // No open request at 400 ms but one by 600 ms: the follow-up check falls between those times.
    desk.clock().advance(400ms);
    EXPECT_TRUE(desk.openRequests().isEmpty());
    desk.clock().advance(200ms);
    ASSERT_EQ(desk.openRequests().size(), 1);
    EXPECT_EQ(desk.openRequests().first().applicationPath, QStringLiteral("/Applications/Kontakt 8.app"));
    // The bundle is opened with activation requested and no URLs to open.
    EXPECT_TRUE(desk.openRequests().first().activates);
    EXPECT_TRUE(desk.openRequests().first().urls.isEmpty());
}

TEST(MettreDevant, NoSecondAttemptForAQuitApplicationOrOneWithoutBundle)
{
    tt::sim::SimDesktop desk;
    // Without a bundle path there is nothing to open as a second attempt.
    tt::sim::SimApp& sansBundle = desk.addApp(QStringLiteral("org.exemple.outil"), QStringLiteral("Outil"));
    sansBundle.refusesActivation = true;
    mettreDevant(*tt::workspace().runningApplication(sansBundle.pid));
    tt::sim::SimApp& partie = desk.addApp(QStringLiteral("org.exemple.autre"), QStringLiteral("Autre"), QStringLiteral("/Applications/Autre.app"));
    partie.refusesActivation = true;
    mettreDevant(*tt::workspace().runningApplication(partie.pid));
    // Quitting before the follow-up check means nothing is opened for it either.
    desk.quit(partie);
    desk.clock().advance(1s);
    EXPECT_TRUE(desk.openRequests().isEmpty());
}

TEST(ApplicationsLogicDossier, TheRunningLogicIsAskedOfTheWorkspace)
{
    tt::test::TempHome home;
    // Stub workspace whose runningApplications filters its list by bundle identifier, an empty id
    // returning every entry; its other services do nothing and return false.
    struct Workspace final : tt::IWorkspace {
        QList<tt::RunningApplication> apps;
        void relaunchSelf(std::function<void(bool)>) override {}
        bool openUrl(const QUrl&) override { return false; }
        bool reveal(const QString&) override { return false; }
        QList<tt::RunningApplication> runningApplications(const QString& id) override
        {
            QList<tt::RunningApplication> out;
            for (const tt::RunningApplication& a : apps) {
                if (id.isEmpty() || a.bundleIdentifier == id)
                    out << a;
            }
            return out;
        }
    } workspace;
    tt::ScopedServices scope;
    // The stub is installed as the IWorkspace service for as long as scope lives, so workspace
    // lookups in the code under test reach it.
    scope.install<tt::IWorkspace>(workspace);

    const QString running = tt::applicationsPath(QStringLiteral("Somewhere/Logic Running.app"));
    tt::RunningApplication gone;
    gone.pid = 1;
    gone.bundleIdentifier = QStringLiteral("com.apple.logic10");
    gone.bundlePath = QStringLiteral("/gone.app");
    // A terminated entry carrying Logic's id, which must be skipped.
    gone.terminated = true;
    tt::RunningApplication other;
    other.pid = 2;
    other.bundleIdentifier = QStringLiteral("com.other");
    other.bundlePath = QStringLiteral("/other.app");
    tt::RunningApplication live;
    live.pid = 3;
    live.bundleIdentifier = QStringLiteral("com.apple.logic10");
    live.bundlePath = running;
    workspace.apps = {gone, other, live};
    // Only live is both Logic and running, so its bundle path is returned.
    EXPECT_EQ(tt::ApplicationsLogicDossier().enCours(), running);

    workspace.apps = {gone, other};
    // With only the terminated Logic left, enCours gives nullopt rather than its path.
    EXPECT_EQ(tt::ApplicationsLogicDossier().enCours(), std::nullopt);
}

TEST(ApplicationsLogicDossier, InstalledOnesHighestVersionFirst)
{
    tt::test::TempHome home;
    // Writes a bundle whose Info.plist carries Logic's identifier and, only when one is given, a
    // short version string.
    const auto installer = [](const QString& nom, const QString& version) {
        const QString bundle = tt::applicationsPath(nom);
        QVariantMap info{{QStringLiteral("CFBundleIdentifier"), LogicActif::kBundleId}};
        if (!version.isEmpty())
            info.insert(QStringLiteral("CFBundleShortVersionString"), version);
        tt::Plist::writeFile(tt::joinPath(bundle, QStringLiteral("Contents/Info.plist")), info, tt::Plist::Format::Xml);
        return bundle;
    };
    const QString sans = installer(QStringLiteral("A Logic.app"), QString());
    const QString neuf = installer(QStringLiteral("B Logic.app"), QStringLiteral("10.9"));
    const QString dix = installer(QStringLiteral("C Logic.app"), QStringLiteral("10.10"));
    const QString egal = installer(QStringLiteral("D Logic.app"), QStringLiteral("10.010"));
    // Versions compare component by component as numbers: 10.10 beats 10.9, 10.010 ties with 10.10
    // and stays after C in name order, and a bundle without a version comes last.
    EXPECT_EQ(tt::ApplicationsLogicDossier().installees(), (QStringList{dix, egal, neuf, sans}));
}
