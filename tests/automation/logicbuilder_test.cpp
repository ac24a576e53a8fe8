/*
 * Tests LogicBuilder's basics on a SimDesktop whose simulated clock and event log replace real
 * time and input. It covers the builder's initial state and log callback, pause with its stop and
 * cancellation rules, and the error types and their texts. It also covers the posted mouse, key
 * and wheel events with their timing, and the norm text normaliser. Events are read back from
 * desk.events(), each stamped with the simulated time it was posted, and the two helpers below
 * reduce them to times and kinds. TempHome and test::Language give each test its own home and
 * interface language.
 */
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"

#include "platform/localisation.h"
#include "simdesktop/simdesktop.h"
#include "support/temphome.h"
#include "support/guards.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

// Simulated times at which the events were posted, in posting order.
QList<qint64> times(const QList<sim::PostedEvent>& events)
{
    QList<qint64> out;
    for (const auto& e : events)
        out << e.atMs;
    return out;
}

QList<EventKind> kinds(const QList<sim::PostedEvent>& events)
{
    QList<EventKind> out;
    for (const auto& e : events)
        out << e.event.kind;
    return out;
}

} // namespace

TEST(LogicBuilder, FreshObjectHasItsConstructionValuesAndLogsNowhere)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // The diagnostic folder exists, so an absent journal file shows that a fresh builder's log
    // wrote nothing, not that the folder was missing.
    QDir().mkpath(home.home(QStringLiteral("DEV APP HB/TesmoraTemplate/_diagnostic")));
    LogicBuilder b;
    EXPECT_EQ(b.wheelSign, -1.0);
    EXPECT_FALSE(b.stopRequested.load());
    EXPECT_FALSE(b.logic.has_value());
    EXPECT_TRUE(b.app.isNull());
    EXPECT_FALSE(b.projetAOuvrir.has_value());
    EXPECT_EQ(b.patchesEnregistres, 0);
    EXPECT_FALSE(b.sansCache);
    b.log(QStringLiteral("rien"));
    b.progress(QStringLiteral("rien"));
    EXPECT_FALSE(QFile::exists(home.home(QStringLiteral("DEV APP HB/TesmoraTemplate/_diagnostic/journal-creation.txt"))));
}

TEST(LogicBuilder, LogAssignedTwiceJournalsOnceAndReachesOnlyTheLastCallback)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString dev = home.home(QStringLiteral("DEV APP HB/TesmoraTemplate/_diagnostic"));
    QDir().mkpath(dev);
    LogicBuilder b;
    QStringList first, second;
    b.log = [&](const QString& l) { first << l; };
    // The second assignment replaces the first callback, yet the line still reaches the journal
    // file only once.
    b.log = [&](const QString& l) { second << l; };
    b.log(QStringLiteral("ligne"));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, QStringList{QStringLiteral("ligne")});
    QFile f(dev + QStringLiteral("/journal-creation.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("ligne"), 1);
}

TEST(LogicBuilderPause, StopBeforeFailsAtOnceWithoutWaiting)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    b.stopRequested = true;
    try {
        // A stop set before the call throws a BuildError that reports isStop, and the clock shows
        // no sleep at all.
        b.pause(1.0);
        FAIL() << "no error";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
    EXPECT_EQ(desk.clock().sleptMs(), 0);
}

TEST(LogicBuilderPause, StopDuringWaitLetsTheWaitEndThenFails)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    // The stop arrives 500 ms in, but the wait still runs its full 2000 ms before throwing.
    desk.clock().schedule(500ms, [&] { b.stopRequested = true; });
    EXPECT_THROW(b.pause(2.0), BuildError);
    EXPECT_EQ(desk.clock().monotonicMs(), 2000);
}

TEST(LogicBuilderPause, CancellationEndsTheWaitAtOnceAndIsNotAStop)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    // Cancelling ends the wait at 300 ms and throws TaskCancelled, not a BuildError.
    desk.clock().schedule(300ms, [&] { b.task.cancel(); });
    EXPECT_THROW(b.pause(2.0), TaskCancelled);
    EXPECT_EQ(desk.clock().monotonicMs(), 300);
    // Escape both stops and cancels: the cancellation wins inside a wait.
    LogicBuilder c;
    c.requestStop();
    // requestStop alone, with no cancellation during the wait, surfaces as a BuildError.
    EXPECT_THROW(c.pause(1.0), BuildError);
}

TEST(LogicBuilderPause, SecondsAreTruncatedToWholeMilliseconds)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    // 0.15 s gives 150 ms, 0.0009 s truncates to 0 ms and a negative time sleeps nothing, for 150
    // ms in all.
    b.pause(0.15);
    b.pause(0.0009);
    b.pause(-1.0);
    EXPECT_EQ(desk.clock().sleptMs(), 150);
}

TEST(BuildError, DescriptionsAreTheTextOrTheTranslatedStop)
{
    EXPECT_EQ(BuildError::msg(QStringLiteral("Logic Pro n’est pas ouvert.")).description(), QStringLiteral("Logic Pro n’est pas ouvert."));
    // The stop text follows the installed language: French by default, English and Spanish inside
    // the test::Language scopes, and French again once they end.
    EXPECT_EQ(BuildError::stop().description(), QStringLiteral("Arrêté (Échap)."));
    {
        test::Language en("en");
        ASSERT_EQ(installedLanguage(), QStringLiteral("en"));
        EXPECT_EQ(BuildError::stop().description(), QStringLiteral("Stopped (Esc)."));
        EXPECT_STREQ(BuildError::stop().what(), "Stopped (Esc).");
    }
    {
        test::Language es("es");
        EXPECT_EQ(BuildError::stop().description(), QStringLiteral("Detenido (Esc)."));
    }
    EXPECT_EQ(BuildError::stop().description(), QStringLiteral("Arrêté (Échap)."));
}

TEST(RunError, OneCatchShowsEveryRunErrorInItsOwnText)
{
    // Four different error types thrown by one lambda; each is caught as tt::RunError, and what()
    // must equal description() in UTF-8.
    const auto raise = [](int which) {
        switch (which) {
        case 0:
            throw BuildError::msg(QStringLiteral("Logic Pro n’est pas ouvert."));
        case 1:
            throw BuildError::stop();
        case 2:
            throw ResaveError::notFound(QStringLiteral("Batch resave"));
        default:
            throw ScreenReadError(QStringLiteral("permission refused"));
        }
    };
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        try {
            raise(i);
        } catch (const tt::RunError& e) {
            texts << e.description();
            EXPECT_STREQ(e.what(), e.description().toUtf8().constData());
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Logic Pro n’est pas ouvert."), QStringLiteral("Arrêté (Échap)."),
                                  QStringLiteral("Step \u201cBatch resave\u201d: not found in the Kontakt window. Check that "
                                                 "Kontakt is visible on screen (not minimised, not on another desktop)."),
                                  QStringLiteral("permission refused")}));
}

TEST(LogicBuilderInput, ClickPutsFlagsOnTheButtonEventsOnly)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    // Move, down and up are posted at 0, 60 and 100 ms; only down and up carry the Command flag,
    // and the call sleeps 290 ms in all.
    b.click(QPointF(10, 20), keys::CommandFlag);
    const auto events = desk.events();
    ASSERT_EQ(kinds(events), (QList<EventKind>{EventKind::MouseMoved, EventKind::MouseDown, EventKind::MouseUp}));
    EXPECT_EQ(times(events), (QList<qint64>{0, 60, 100}));
    EXPECT_EQ(events[0].event.flags, 0u);
    EXPECT_EQ(events[1].event.flags, keys::CommandFlag);
    EXPECT_EQ(events[2].event.flags, keys::CommandFlag);
    for (const auto& e : events)
        EXPECT_EQ(e.event.sourcePid, ownProcessId());
    EXPECT_EQ(desk.clock().sleptMs(), 290);
}

TEST(LogicBuilderInput, KeyGoesToLogicInFront)
{
    sim::SimDesktop desk;
    auto& logic = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    LogicBuilder b;
    // With b.logic set to the running Logic, both key events are posted while it is frontmost, 40
    // ms apart.
    b.logic = workspace().runningApplication(logic.pid);
    b.key(keys::S, keys::CommandFlag);
    const auto events = desk.events();
    ASSERT_EQ(kinds(events), (QList<EventKind>{EventKind::KeyDown, EventKind::KeyUp}));
    for (const auto& e : events) {
        EXPECT_EQ(e.frontmostPid, logic.pid);
        EXPECT_EQ(e.event.keyCode, keys::S);
        EXPECT_EQ(e.event.flags, keys::CommandFlag);
    }
    EXPECT_EQ(events[1].atMs - events[0].atMs, 40);
}

TEST(LogicBuilderInput, WheelClampsAndTruncatesOverTheHeaderArea)
{
    sim::SimDesktop desk;
    auto& logic = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    sim::NodePtr area = El(QStringLiteral("AXScrollArea")).frame({100, 200, 300, 400});
    desk.addWindow(logic, El(QStringLiteral("AXWindow")).title(QStringLiteral("P - Tracks")).frame({0, 0, 1400, 900}).add(area));
    LogicBuilder b;
    // The pointer is moved to (160, 400) inside the header area's frame before each scroll.
    b.headerArea = sim::handle(area);
    struct Case { double amount; qint32 pixels; };
    // Amounts clamp to 4000 pixels either way and truncate toward zero: 10000 gives 4000, -5000.7
    // gives -4000, 12.9 gives 12 and -12.9 gives -12.
    for (const Case c : {Case{10000, 4000}, Case{-5000.7, -4000}, Case{12.9, 12}, Case{-12.9, -12}, Case{4000, 4000}}) {
        desk.clearEvents();
        b.wheel(c.amount);
        const auto events = desk.events();
        ASSERT_EQ(kinds(events), (QList<EventKind>{EventKind::MouseMoved, EventKind::ScrollWheel})) << c.amount;
        EXPECT_EQ(events[0].event.point, QPointF(160, 400));
        EXPECT_EQ(events[1].event.wheelY, c.pixels) << c.amount;
        EXPECT_EQ(events[1].event.wheelCount, 1);
    }
    // Each wheel call sleeps 200 ms, five cases in all.
    EXPECT_EQ(desk.clock().sleptMs(), 5 * 200);
}

TEST(LogicBuilderInput, WheelWithoutAreaOrFrameDoesNothingAndStopSurfacesAfterPosting)
{
    sim::SimDesktop desk;
    auto& logic = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    LogicBuilder b;
    // Without a headerArea, and then with an area lacking a frame, wheel posts nothing and sleeps
    // nothing.
    b.wheel(100);
    sim::NodePtr noFrame = El(QStringLiteral("AXScrollArea"));
    desk.addWindow(logic, El(QStringLiteral("AXWindow")).add(noFrame));
    b.headerArea = sim::handle(noFrame);
    b.wheel(100);
    EXPECT_TRUE(desk.events().isEmpty());
    EXPECT_EQ(desk.clock().sleptMs(), 0);

    noFrame->frame = QRectF(0, 0, 100, 100);
    b.stopRequested = true;
    // With a frame and a stop requested, both events are still posted before the BuildError is
    // thrown.
    EXPECT_THROW(b.wheel(100), BuildError);
    EXPECT_EQ(desk.events().size(), 2);
}

TEST(LogicBuilder, NormTable)
{
    struct Case { QString in; QString out; };
    // norm trims spaces and tabs but not a trailing newline, lowers case, drops a trailing … or
    // ..., maps ’ to ' and non-breaking spaces to spaces, collapses runs of dots and keeps
    // accents; a null string stays null.
    const QList<Case> cases = {
        {QStringLiteral("  Nouvelle piste\u2026  "), QStringLiteral("nouvelle piste")},
        {QStringLiteral("Ouvrir..."), QStringLiteral("ouvrir")},
        {QStringLiteral("l\u2019instrument"), QStringLiteral("l'instrument")},
        {QStringLiteral("\u00a0Bus\u00a012\u00a0"), QStringLiteral("bus 12")},
        {QStringLiteral("\tÉDITION\t"), QStringLiteral("édition")},
        {QStringLiteral("Fin\n"), QStringLiteral("fin\n")},
        {QStringLiteral("A....B"), QStringLiteral("a.b")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicBuilder::norm(c.in), c.out) << c.in.toStdString();
}
