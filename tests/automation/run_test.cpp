/*
 * Tests startRun, which runs a work function on another thread, is tied to a cancellable task, and
 * reports its end to a callback with an exception_ptr. A SimDesktop in each test makes pauses pass
 * in virtual time, which its clock then shows. Other cases cover a user's Escape stopping the run
 * while the program's own Escape is ignored, key monitors called on the main thread, and
 * destroying the run handle during and after a run.
 */
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"
#include "automation/run.h"

#include "simdesktop/simdesktop.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace tt;

TEST(Run, WorkRunsOffTheMainThreadAndItsLinesArriveThereInOrder)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    QStringList lines;
    QList<bool> onMain;
    // queuedToMainThread wraps the callback so that calls made from the worker are delivered on
    // the main thread in call order; each delivery records which thread ran it.
    b.log = queuedToMainThread([&](const QString& l) {
        lines << l;
        onMain << (QThread::currentThread() == QCoreApplication::instance()->thread());
    });
    bool workerOffMain = false;
    bool done = false;
    std::exception_ptr error;
    auto run = startRun(b.task, [&](const CancelToken&) {
        workerOffMain = QThread::currentThread() != QCoreApplication::instance()->thread();
        for (int i = 0; i < 20; ++i) {
            b.log(QStringLiteral("ligne %1").arg(i));
            // Twenty one-second pauses make the 20000 virtual milliseconds checked at the end.
            b.pause(1.0);
        }
    }, [&](std::exception_ptr e) {
        error = e;
        done = true;
    });
    // qWaitFor spins the event loop, which is what lets queued lines and the finish callback reach
    // the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(workerOffMain);
    EXPECT_FALSE(error);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.last(), QStringLiteral("ligne 19"));
    EXPECT_FALSE(onMain.contains(false));
    EXPECT_TRUE(run->isFinished());
    EXPECT_EQ(desk.clock().sleptMs(), 20000);
}

TEST(Run, TheUsersEscapeStopsTheRunButTheProgramsOwnDoesNot)
{
    test::TempHome home;
    sim::SimDesktop desk;
    LogicBuilder b;
    EscapeMonitor escape([&] { b.requestStop(); });

    // An Escape the program posts itself (bot or builder) is ignored.
    KontaktResaver bot;
    // A key sent by the program itself must not trigger the monitor's stop.
    bot.key(keys::Escape);
    EXPECT_FALSE(b.stopRequested.load());

    std::atomic<bool> started{false};
    bool done = false;
    std::exception_ptr error;
    const auto run = startRun(b.task, [&](const CancelToken&) {
        started = true;
        // Endless on purpose: only a throw out of pause ends the work.
        for (;;)
            b.pause(0.5);
    }, [&](std::exception_ptr e) {
        error = e;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    desk.userPressesKey(keys::Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(b.stopRequested.load());
    ASSERT_TRUE(error);
    // Stopped inside a wait: the cancellation, or the stop when it came between waits.
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    } catch (...) {
        FAIL() << "unexpected error";
    }
}

TEST(Run, KeyMonitorsSeeTheKeysOfARunOnTheMainThread)
{
    test::TempHome home;
    sim::SimDesktop desk;
    std::atomic<int> seen{0};
    std::atomic<bool> offMain{false};
    // Counts only Escape presses whose source is this process; the token is needed to remove the
    // monitor at the end.
    const int token = keyMonitor().addKeyDownMonitor([&](const KeyDownSeen& k) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offMain = true;
        if (k.keyCode == keys::Escape && k.sourcePid == ownProcessId())
            ++seen;
    });
    LogicBuilder b;
    bool done = false;
    const auto run = startRun(b.task, [&](const CancelToken&) {
        KontaktResaver bot;
        bot.key(keys::Escape);
        bot.key(keys::Escape);
    }, [&](std::exception_ptr) { done = true; });
    // Waits for both the end of the run and the second key; the monitor must never have been
    // called off the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done && seen.load() == 2; }, 10000));
    EXPECT_FALSE(offMain.load());
    keyMonitor().removeMonitor(token);
}

TEST(Run, DestroyingTheHandleDuringARunCancelsItAndWaitsForItsWorker)
{
    sim::SimDesktop desk;
    // What the run uses belongs to its owner and goes right after the handle.
    struct Etat {
        QString derniere;
        qint64 pauses = 0;
    };
    auto etat = std::make_unique<Etat>();
    auto builder = std::make_shared<LogicBuilder>();
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    bool finishedCalled = false;
    // The shared pointer keeps the builder alive, but the state is reached through a raw pointer,
    // so the worker must be gone before etat is destroyed.
    auto run = startRun(builder->task, [builder, e = etat.get(), &started, &ended](const CancelToken&) {
        struct Fin {
            std::atomic<bool>& ended;
            // Runs when the exception unwinds out of the work function, so ended shows that the
            // worker has left it.
            ~Fin() { ended = true; }
        } fin{ended};
        started = true;
        // An endless run in virtual time: every minute-long pause returns at once.
        for (;;) {
            e->derniere = QStringLiteral("pas %1").arg(e->pauses);
            builder->pause(60.0);
            ++e->pauses;
        }
    }, [&](std::exception_ptr) { finishedCalled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));

    // The application quits: the handle goes first, then what the run used.
    run.reset();
    // Checked right after reset, with no wait: destroying the handle cancelled the task and joined
    // the worker.
    EXPECT_TRUE(ended.load());
    EXPECT_TRUE(builder->task.isCancelled());
    // Read after the join, so the count is final. The pause cut short by cancellation is not
    // counted and, by the last check, added no time.
    const qint64 pauses = etat->pauses;
    etat.reset();
    // Gives any queued finish callback a chance to run; none must, since the handle was destroyed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(finishedCalled);
    // Virtual minutes passed, no real ones: the waits ended on the cancellation.
    EXPECT_EQ(desk.clock().sleptMs(), pauses * 60000);
}

TEST(Run, AHandleKeptPastTheEndJoinsAtOnceAndLeavesTheTokenAlone)
{
    sim::SimDesktop desk;
    LogicBuilder b;
    bool done = false;
    auto run = startRun(b.task, [&](const CancelToken&) { b.pause(1.0); }, [&](std::exception_ptr) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    run.reset();
    // For a run that has already ended, destroying the handle leaves its task uncancelled.
    EXPECT_FALSE(b.task.isCancelled());
}
