/*
 * Tests the service layer through which the program reaches the system: accessibility, screen
 * capture, text recognition, audio units, input events, the workspace and notifications. On this
 * machine, the default implementations report absent or failed for what the platform cannot do.
 * ScopedServices installs a Services set in the registry for the length of a scope. The Qt-based
 * workspace, key monitor, input poster and screen list are checked against real processes and
 * windows.
 */
#include "platform/services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <thread>

using namespace tt;

namespace {

// Records each posted notification as name:object.
class CountingNotifications final : public IDistributedNotifications {
public:
    QStringList posted;
    void post(const QString& name, const QString& object) override { posted << name + QLatin1Char(':') + object; }
};

// Counts the key presses a window receives.
class KeyCounter final : public QObject {
public:
    int presses = 0;
    // Returning false lets the event go on to the window; only KeyPress events are counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

} // namespace

TEST(Services, ThisMachineAnswersAbsentForWhatItCannotDo)
{
    // The process is not trusted here, so element lookups give null and attribute reads report
    // NotTrusted.
    EXPECT_FALSE(accessibility().isProcessTrusted(true));
    EXPECT_TRUE(accessibility().applicationElement(ownProcessId()).isNull());
    EXPECT_EQ(accessibility().attribute({}, ax::Title).status, AxStatus::NotTrusted);
    EXPECT_FALSE(screen().preflightScreenCapture());
    EXPECT_FALSE(screen().shareableContent(true).ok);
    EXPECT_FALSE(screen().shareableContent(true).error.isEmpty());
    EXPECT_FALSE(screen().captureWindow(1, QSize(10, 10)).ok());
    EXPECT_FALSE(textRecognizer().recognize(QImage(4, 4, QImage::Format_RGB32), {}).has_value());
    EXPECT_TRUE(audioUnitCatalog().components(audiounit::MusicDevice).isEmpty());
    std::optional<AudioUnitInstance> instance;
    // The callback runs before instantiate returns, which the next assertion relies on. It gets an
    // instance with a null unit and an error that describes why.
    audioUnitHost().instantiate({}, [&](AudioUnitInstance i) { instance = std::move(i); });
    ASSERT_TRUE(instance.has_value());
    EXPECT_EQ(instance->unit, nullptr);
    ASSERT_TRUE(instance->error.has_value());
    EXPECT_FALSE(instance->error->description().isEmpty());
    QString why;
    // Starting an engine fails and fills why with the reason.
    EXPECT_FALSE(audioUnitHost().makeEngine()->start(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(input().post(InputEvent::mouse(EventKind::MouseDown, QPointF(1, 1))));
    // Other applications' windows cannot be listed here: no list, not an empty one.
    EXPECT_FALSE(screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements).has_value());

    // Only this program runs, and it is in front.
    EXPECT_TRUE(workspace().runningApplications(QStringLiteral("com.apple.logic10")).isEmpty());
    // This process is the frontmost application; activating any other pid fails.
    ASSERT_TRUE(workspace().frontmostApplication().has_value());
    EXPECT_EQ(workspace().frontmostApplication()->pid, ownProcessId());
    EXPECT_FALSE(workspace().activate(ownProcessId() + 1));
    EXPECT_TRUE(workspace().defaultApplication(QStringLiteral("/tmp/x.logicx")).isEmpty());
}

TEST(Services, ScopedServicesInstallAndPutBack)
{
    CountingNotifications notifications;
    {
        // Only distributedNotifications is set, so every other service stays absent from the
        // registry while the scope lives.
        Services s;
        s.distributedNotifications = &notifications;
        ScopedServices scope(s);
        distributedNotifications().post(QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("debut"));
        EXPECT_EQ(registry().peek<IDistributedNotifications>(), &notifications);
        EXPECT_EQ(registry().peek<IAccessibility>(), nullptr);
    }
    // After the scope ends, this post does not reach the fake. Its list keeps only the first post,
    // and the registry no longer holds it.
    distributedNotifications().post(QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("fin"));
    EXPECT_EQ(notifications.posted, QStringList{QStringLiteral("com.brenvale.tesmora.automation:debut")});
    EXPECT_EQ(registry().peek<IDistributedNotifications>(), nullptr);
}

TEST(Services, OpeningWithAnApplicationPassesPathsAsArguments)
{
    QtWorkspace ws;
    std::optional<RunningApplication> app;
    QString error = QStringLiteral("pas appelé");
    // The path, with a space and shell punctuation, is given as one argument. An application path
    // that does not exist reports an error and no application, through a callback that has already
    // run when open returns.
    ws.open({QUrl::fromLocalFile(QStringLiteral("/tmp/a b; rm -rf x.logicx"))}, QStringLiteral("/nonexistent/Logic Pro"), {},
            [&](std::optional<RunningApplication> a, QString e) {
                app = a;
                error = e;
            });
    EXPECT_FALSE(app.has_value());
    EXPECT_FALSE(error.isEmpty());

    // /bin/true starts, so a running application with a positive pid comes back with an empty
    // error.
    ws.open({QUrl::fromLocalFile(QStringLiteral("/tmp/a b; rm -rf x.logicx"))}, QStringLiteral("/bin/true"), {},
            [&](std::optional<RunningApplication> a, QString e) {
                app = a;
                error = e;
            });
    ASSERT_TRUE(app.has_value());
    EXPECT_GT(app->pid, 0);
    EXPECT_TRUE(error.isEmpty());
}

TEST(Services, KeyMonitorTellsTheProgramsOwnKeysFromTheUsers)
{
    QWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    // The key tests need an active window and skip where none can be had.
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no active window on this platform";

    QtKeyMonitor monitor;
    QList<KeyDownSeen> seen;
    // The returned token identifies this monitor for removeMonitor.
    const int token = monitor.addKeyDownMonitor([&](const KeyDownSeen& k) { seen << k; });

    QtInputEvents events;
    // A key posted by this program is seen with its own pid as source, while a key typed through
    // QTest comes with source pid 0. That difference is how the monitor tells them apart.
    ASSERT_TRUE(events.post(InputEvent::key(EventKind::KeyDown, keys::Escape)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 1; }, 5000));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000));
    // After removal, the third key press is not reported, so seen stays at two.
    monitor.removeMonitor(token);
    QTest::keyClick(&window, Qt::Key_Escape);
    QCoreApplication::processEvents();

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].keyCode, keys::Escape);
    EXPECT_EQ(seen[0].sourcePid, ownProcessId());
    EXPECT_EQ(seen[1].keyCode, keys::Escape);
    EXPECT_EQ(seen[1].sourcePid, 0);
}

TEST(Services, AKeyWithNoWindowOfThisProgramToReceiveItIsRefused)
{
    // The first check needs no window of this program to hold the keyboard.
    if (QGuiApplication::focusWindow())
        GTEST_SKIP() << "a window of this program already has the keyboard";
    QtInputEvents events;
    // Meant for another application: refused, not kept for a window of ours.
    EXPECT_FALSE(events.post(InputEvent::key(EventKind::KeyDown, keys::Return)));

    QWindow window;
    KeyCounter counter;
    window.installEventFilter(&counter);
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no active window on this platform";
    // The refused key queued nothing: whatever was pending is delivered now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // No key press arrived once the window became active.
    EXPECT_EQ(counter.presses, 0);

    // Once one of its windows has the keyboard, the key is delivered there.
    EXPECT_TRUE(events.post(InputEvent::key(EventKind::KeyDown, keys::Return)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.presses >= 1; }, 5000));
    QCoreApplication::processEvents();
    // The accepted key was delivered exactly once.
    EXPECT_EQ(counter.presses, 1);
}

TEST(Services, AComponentsPackedVersionReadsMajorMinorBugFix)
{
    // Major is the top 16 bits, minor the next 8 and bug fix the low 8. So 0x080E01 gives 8, 14
    // (0x0E) and 1, and all bits set give 65535.255.255.
    const struct {
        quint32 packed;
        const char* text;
    } cases[] = {{0x080E01, "8.14.1"}, {0x080200, "8.2.0"}, {0, "0.0.0"}, {0xFFFFFFFF, "65535.255.255"}, {0x00010A00, "1.10.0"}};
    for (const auto& c : cases) {
        AudioComponentInfo component;
        component.version = c.packed;
        EXPECT_EQ(component.versionString(), QString::fromLatin1(c.text)) << c.packed;
    }
}

TEST(Services, ThisMachinesScreensAreQtsAndAnotherThreadGetsTheLastOnesRead)
{
    QList<ScreenInfo> qt;
    for (const QScreen* s : QGuiApplication::screens())
        qt << ScreenInfo{QRectF(s->geometry()), QRectF(s->availableGeometry()), s == QGuiApplication::primaryScreen()};
    ASSERT_FALSE(qt.isEmpty());
    // The test expects Qt to list the primary screen first.
    EXPECT_TRUE(qt.first().main);

    AbsentScreen screen;
    // On the main thread, AbsentScreen gives Qt's screens directly. From another thread it gives
    // the list last read on the main thread.
    EXPECT_EQ(screen.screens(), qt);
    QList<ScreenInfo> fromWorker;
    std::thread worker([&] { fromWorker = screen.screens(); });
    worker.join();
    EXPECT_EQ(fromWorker, qt);
    // The worker's call asked for a fresh reading, done by the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.screens(), qt);
}
