/*
 * Tests LocalNotifications: observe registers a callback for a name and returns an Observation
 * token, and post queues one delivery to every current observer of that name. Deliveries run
 * later, on the main thread's event loop, never inside post. The tests cover order, posting from
 * another thread, and cancellation by resetting the token or destroying its context QObject,
 * including deliveries already queued. They also check that moving a token carries the observation
 * and that a token may be reset after its centre is gone.
 */
#include "platform/localnotifications.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using tt::LocalNotifications;

TEST(LocalNotifications, ObserversRunLaterOnTheMainThreadInOrder)
{
    LocalNotifications centre;
    QStringList heard;
    QList<QThread*> threads;
    auto a = centre.observe(QStringLiteral("A"), nullptr, [&] { heard << QStringLiteral("a1"); threads << QThread::currentThread(); });
    auto b = centre.observe(QStringLiteral("B"), nullptr, [&] { heard << QStringLiteral("b"); });
    auto a2 = centre.observe(QStringLiteral("A"), nullptr, [&] { heard << QStringLiteral("a2"); threads << QThread::currentThread(); });

    centre.post(QStringLiteral("A"));
    EXPECT_TRUE(heard.isEmpty()) << "never inside post()";
    // Posted from another thread: still heard on the main thread.
    std::thread([&] { centre.post(QStringLiteral("A")); }).join();
    // qWaitFor runs the event loop until both posts have reached both A observers, or two seconds
    // pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }, 2000));
    // Observers of one name run in the order they were registered, once for each post.
    EXPECT_EQ(heard, (QStringList{"a1", "a2", "a1", "a2"}));
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
    centre.post(QStringLiteral("C")); // nobody listens
    // A name nobody observes delivers nothing when events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 4);
}

TEST(LocalNotifications, AnEndedObservationHearsNothingNotEvenWhatWasOnItsWay)
{
    LocalNotifications centre;
    int calls = 0;
    auto token = centre.observe(QStringLiteral("N"), nullptr, [&] { ++calls; });
    centre.post(QStringLiteral("N"));
    // Resetting the token after post but before the event loop runs drops the delivery already
    // queued.
    token.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // A destroyed context ends the observation too.
    auto* context = new QObject;
    auto kept = centre.observe(QStringLiteral("N"), context, [&] { ++calls; });
    centre.post(QStringLiteral("N"));
    // Deleting the context does the same, even though the token kept stays alive.
    delete context;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // A moved token keeps the observation; the moved-from one is empty.
    auto first = centre.observe(QStringLiteral("N"), nullptr, [&] { ++calls; });
    LocalNotifications::Observation second = std::move(first);
    // After the move, only the new token is active, and a post reaches the callback once.
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    centre.post(QStringLiteral("N"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
}

TEST(LocalNotifications, ATokenMayOutliveItsCentre)
{
    LocalNotifications::Observation token;
    {
        LocalNotifications centre;
        token = centre.observe(QStringLiteral("N"), nullptr, [] {});
        centre.post(QStringLiteral("N"));
    }
    QCoreApplication::processEvents();
    token.reset(); // no crash: the centre is gone
    SUCCEED();
}
