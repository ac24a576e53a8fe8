#include "automation/kontaktresaver.h"

#include "simdesktop/simdesktop.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

struct Kontakt {
    explicit Kontakt(sim::SimDesktop& d)
        : app(d.addApp(QStringLiteral("com.native-instruments.Kontakt8"), QStringLiteral("Kontakt 8")))
    {
        bot.app = workspace().runningApplication(app.pid);
    }
    sim::SimApp& app;
    KontaktResaver bot;
};

} // namespace

TEST(BotInput, ClickWithoutTargetPostsThreeEventsWithItsPauses)
{
    sim::SimDesktop desk;
    KontaktResaver bot;
    bot.click(QPointF(50, 60));
    const auto events = desk.events();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].event.kind, EventKind::MouseMoved);
    EXPECT_EQ(events[1].event.kind, EventKind::MouseDown);
    EXPECT_EQ(events[2].event.kind, EventKind::MouseUp);
    EXPECT_EQ(events[1].atMs, 120);
    EXPECT_EQ(events[2].atMs, 180);
    for (const auto& e : events) {
        EXPECT_EQ(e.event.point, QPointF(50, 60));
        EXPECT_EQ(e.event.flags, 0u);
        EXPECT_EQ(e.frontmostPid, ownProcessId());
    }
    EXPECT_EQ(desk.clock().sleptMs(), 430);
}

TEST(BotInput, ClickBringsTheTargetToTheFront)
{
    sim::SimDesktop desk;
    Kontakt k(desk);
    int clicks = 0;
    desk.addWindow(k.app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}).add(El(QStringLiteral("AXButton")).frame({10, 10, 50, 20}).onClick([&](sim::Node&, const InputEvent&) { ++clicks; })));
    k.bot.click(QPointF(20, 15));
    // Kontakt comes forward while the pointer moves, before the button goes down.
    ASSERT_EQ(desk.events().size(), 3);
    EXPECT_EQ(desk.events()[1].frontmostPid, k.app.pid);
    EXPECT_EQ(clicks, 1);
}

TEST(BotInput, KeyIsPostedToTheTargetInFrontWithItsTimings)
{
    sim::SimDesktop desk;
    Kontakt k(desk);
    k.bot.key(keys::Return);
    const auto events = desk.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].event.kind, EventKind::KeyDown);
    EXPECT_EQ(events[1].event.kind, EventKind::KeyUp);
    EXPECT_EQ(events[0].event.keyCode, keys::Return);
    EXPECT_EQ(events[0].frontmostPid, k.app.pid);
    EXPECT_EQ(events[1].atMs - events[0].atMs, 40);
    EXPECT_EQ(desk.clock().monotonicMs() - events[1].atMs, 150);
}

TEST(BotInput, NoKeyIsPostedWhileAnotherApplicationStaysInFront)
{
    test::TempHome home;
    sim::SimDesktop desk;
    Kontakt k(desk);
    k.app.refusesActivation = true;
    k.bot.key(keys::Return);
    k.bot.type(QStringLiteral("abc"));
    EXPECT_TRUE(desk.events().isEmpty());
    QFile log(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Kontakt 8 n'est pas au premier plan"));
}

TEST(BotInput, TypingSendsOneKeyPairPerUtf16Unit)
{
    sim::SimDesktop desk;
    Kontakt k(desk);
    sim::NodePtr field = El(QStringLiteral("AXTextField")).editable();
    desk.addWindow(k.app, El(QStringLiteral("AXWindow")).add(field));
    desk.setFocus(k.app, field);
    desk.setFrontmost(k.app.pid); // the timings below are typing alone

    struct Case { QString text; int pairs; qint64 ms; };
    const QList<Case> cases = {
        {QString(), 0, 200},
        {QStringLiteral("\u00e9"), 1, 8 + 200},
        {QString::fromUtf8("\xf0\x9f\x8e\xbb"), 2, 16 + 200}, // a violin, outside the BMP
        {QStringLiteral("Bus 12"), 6, 48 + 200},
    };
    QString typed;
    for (const Case& c : cases) {
        desk.clearEvents();
        const qint64 before = desk.clock().monotonicMs();
        k.bot.type(c.text);
        const auto events = desk.events();
        ASSERT_EQ(events.size(), 2 * c.pairs) << c.text.toStdString();
        for (int i = 0; i < c.pairs; ++i) {
            EXPECT_EQ(events[2 * i].event.kind, EventKind::KeyDown);
            EXPECT_EQ(events[2 * i + 1].event.kind, EventKind::KeyUp);
            EXPECT_EQ(events[2 * i].event.keyCode, keys::A);
            EXPECT_EQ(events[2 * i].event.text, QString(c.text[i]));
            EXPECT_EQ(events[2 * i + 1].event.text, QString(c.text[i]));
            EXPECT_EQ(events[2 * i].atMs, events[2 * i + 1].atMs);
            EXPECT_EQ(events[2 * i].frontmostPid, k.app.pid);
        }
        EXPECT_EQ(desk.clock().monotonicMs() - before, c.ms) << c.text.toStdString();
        typed += c.text;
    }
    EXPECT_EQ(KontaktResaver::axValue(sim::handle(field)), typed);
}

TEST(BotPermissions, AccessibilityPromptsOnlyWhenAsked)
{
    sim::SimDesktop desk;
    EXPECT_TRUE(KontaktResaver::checkAccessibility(true));
    desk.setAccessibilityTrusted(false);
    EXPECT_FALSE(KontaktResaver::checkAccessibility(false));
    EXPECT_EQ(desk.accessibilityPrompts(), 0);
    EXPECT_FALSE(KontaktResaver::checkAccessibility(true));
    EXPECT_EQ(desk.accessibilityPrompts(), 1);
}

TEST(BotPermissions, ScreenRecordingAsksOnceAndTheNextCheckSeesTheGrant)
{
    sim::SimDesktop desk;
    desk.setScreenCaptureAllowed(false);
    desk.setGrantsScreenCaptureOnRequest(true);
    EXPECT_FALSE(KontaktResaver::checkScreenRecording());
    EXPECT_EQ(desk.screenCaptureRequests(), 1);
    EXPECT_TRUE(KontaktResaver::checkScreenRecording());
    EXPECT_EQ(desk.screenCaptureRequests(), 1);
}

TEST(BotPermissions, ThisMachineAnswersAbsent)
{
    // No simulated desktop: the services of this machine.
    EXPECT_FALSE(KontaktResaver::checkAccessibility(true));
    EXPECT_FALSE(KontaktResaver::checkScreenRecording());
    EXPECT_TRUE(accessibility().applicationElement(ownProcessId()).isNull());
    EXPECT_TRUE(workspace().runningApplications(QStringLiteral("com.apple.logic10")).isEmpty());
    EXPECT_TRUE(audioUnitCatalog().components().isEmpty());
    EXPECT_FALSE(textRecognizer().recognize(QImage(10, 10, QImage::Format_RGB32), {}).has_value());
    EXPECT_FALSE(screen().shareableContent(true).ok);
}
