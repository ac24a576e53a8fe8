/*
 * Tests the clock service: VirtualClock moves time at once and runs scheduled actions at their due
 * times, while SystemClock really waits and can be woken by a CancelToken from another thread.
 * ScopedServices installs a clock for the length of a scope, and tt::clock() returns whichever
 * clock is in force. Actions scheduled on SystemClock from any thread run on the application's
 * main thread, through the Qt event loop.
 */
#include "platform/clock.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace tt;
using namespace std::chrono_literals;

TEST(VirtualClock, SleepAdvancesTimeAtOnceAndFiresScheduledActions)
{
    VirtualClock clock;
    const QDateTime start = clock.now();
    QList<qint64> fired;
    // The actions are scheduled out of order, so the result shows they fire by due time and not by
    // insertion order.
    clock.schedule(1500ms, [&] { fired << clock.monotonicMs(); });
    clock.schedule(500ms, [&] { fired << clock.monotonicMs(); });
    EXPECT_EQ(clock.sleepFor(120s), SleepResult::Completed);
    // Each action sees the monotonic time it was due at, not the end of the sleep.
    EXPECT_EQ(fired, (QList<qint64>{500, 1500}));
    EXPECT_EQ(clock.now(), start.addSecs(120));
    EXPECT_EQ(clock.sleptMs(), 120000);
    // advance moves time without counting as sleep, so sleptMs stays at 120000 while monotonicMs
    // reaches 121000.
    clock.advance(1s);
    EXPECT_EQ(clock.sleptMs(), 120000);
    EXPECT_EQ(clock.monotonicMs(), 121000);
}

TEST(VirtualClock, CancellationStopsASleepWhereItHappens)
{
    VirtualClock clock;
    CancelToken token;
    clock.schedule(300ms, [&] { token.cancel(); });
    // The sleep stops at the 300 ms action that cancels the token, not at 10 s.
    EXPECT_EQ(clock.sleepFor(10s, &token), SleepResult::Cancelled);
    EXPECT_EQ(clock.monotonicMs(), 300);
    // An already cancelled token makes a new sleep return at once, without moving time.
    EXPECT_EQ(clock.sleepFor(1s, &token), SleepResult::Cancelled);
    EXPECT_EQ(clock.monotonicMs(), 300);
}

TEST(SystemClock, CancelFromAnotherThreadWakesTheSleeper)
{
    SystemClock clock;
    CancelToken token;
    std::thread canceller([&] {
        std::this_thread::sleep_for(20ms);
        token.cancel();
    });
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(clock.sleepFor(30s, &token), SleepResult::Cancelled);
    // The bound is far below the 30 s asked for, so passing proves the cancel woke the sleeper.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    canceller.join();
}

TEST(Clock, InstalledClockIsTheOneInForce)
{
    VirtualClock virt;
    {
        ScopedServices scope;
        // Within this scope, tt::clock() returns virt, so the 5 min sleep advances virtual time
        // instantly.
        scope.install<IClock>(virt);
        EXPECT_EQ(&tt::clock(), &virt);
        tt::clock().sleepFor(5min);
        EXPECT_EQ(virt.monotonicMs(), 300000);
    }
    // Leaving the scope removes the installation, so the previous clock is in force again.
    EXPECT_NE(&tt::clock(), &virt);
}

TEST(SystemClock, ScheduledActionsRunOnTheMainThreadWhateverThreadAsks)
{
    SystemClock clock;
    QThread* ranOn = nullptr;
    bool ran = false;
    // The asking thread is joined before the action can run, so the action cannot run on it.
    std::thread asker([&] { clock.schedule(10ms, [&] { ranOn = QThread::currentThread(); ran = true; }); });
    asker.join();
    QElapsedTimer timer;
    timer.start();
    // The main thread must pump events for the scheduled action to run. The loop gives up after 10
    // s.
    while (!ran && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}
