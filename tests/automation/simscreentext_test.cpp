// Text on the simulated screen, through the platform's screen and recognition
// services alone: a window's lines read in its own capture, the lines a display
// capture shows of the windows and menus over it, second displays, and windows
// whose window-server frame or title differ from their accessibility ones.

#include "platform/services.h"
#include "simdesktop/simdesktop.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

RecognitionOptions options()
{
    return {};
}

struct Lu {
    QString text;
    QRectF box;
};

QList<Lu> lire(const Capture& capture)
{
    QList<Lu> out;
    const auto lines = textRecognizer().recognize(capture.image, options());
    if (!lines)
        return out;
    for (const TextCandidatePtr& c : *lines)
        out << Lu{c->text(), c->boxFor(0, c->text().size()).value_or(QRectF())};
    return out;
}

QStringList textes(const QList<Lu>& lus)
{
    QStringList out;
    for (const Lu& l : lus)
        out << l.text;
    return out;
}

::testing::AssertionResult proche(const QRectF& a, const QRectF& b)
{
    const double e = 1e-9;
    if (std::abs(a.x() - b.x()) < e && std::abs(a.y() - b.y()) < e && std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height() << ") vs (" << b.x() << ", "
                                         << b.y() << ", " << b.width() << ", " << b.height() << ")";
}

sim::SimLine ligne(const QString& text, const QRectF& box)
{
    sim::SimLine l;
    l.text = text;
    l.box = box;
    return l;
}

} // namespace

TEST(SimScreenText, AWindowCaptureReadsThatWindowsLinesAloneInItsOwnFractionsAndIsLogged)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    const sim::NodePtr back = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Back")).frame({0, 0, 800, 600}));
    const sim::NodePtr front = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Front")).frame({100, 100, 400, 300}));
    desk.setRecognizedLines(back, {ligne(QStringLiteral("Behind"), {0.1, 0.8, 0.2, 0.05})});
    desk.setRecognizedLines(front, {ligne(QStringLiteral("Volume"), {0.5, 0.5, 0.25, 0.1})});

    // The back window is read whole though another window covers part of it.
    const Capture arriere = screen().captureWindow(back->windowNumber, QSize(1600, 1200));
    EXPECT_EQ(textes(lire(arriere)), QStringList{QStringLiteral("Behind")});
    const QList<Lu> avant = lire(screen().captureWindow(front->windowNumber, QSize(801, 601)));
    ASSERT_EQ(avant.size(), 1);
    EXPECT_TRUE(proche(avant.first().box, QRectF(0.5, 0.5, 0.25, 0.1)));

    const QList<sim::SimDesktop::CaptureRecord> log = desk.captureLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).window, back->windowNumber);
    EXPECT_EQ(log.at(0).pixels, QSize(1600, 1200));
    EXPECT_EQ(log.at(1).rect, QRectF(100, 100, 400, 300));
    EXPECT_EQ(log.at(1).pixels, QSize(801, 601));
    EXPECT_EQ(desk.captures(), 2);
}

TEST(SimScreenText, AWindowServerFrameOrTitleMayDifferFromTheAccessibilityOnesAndThePixelsFollowTheWindowServer)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    const sim::NodePtr plugin = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Violons")).frame({300, 200, 600, 400}));
    plugin->listedFrame = QRectF(303, 194, 600, 428);
    plugin->listedTitle = QStringLiteral("Kontakt 8");
    desk.setRecognizedLines(plugin, {ligne(QStringLiteral("KONTAKT"), {0.0, 0.75, 0.25, 0.25})});

    const ShareableContent content = screen().shareableContent(true);
    ASSERT_TRUE(content.ok);
    ASSERT_EQ(content.windows.size(), 1);
    EXPECT_EQ(content.windows.first().name, QStringLiteral("Kontakt 8"));
    EXPECT_EQ(content.windows.first().bounds, QRectF(303, 194, 600, 428));
    EXPECT_EQ(screen().windowList(windowlist::OnScreenOnly)->first().bounds, QRectF(303, 194, 600, 428));
    // Accessibility keeps its own.
    const AxElement w = accessibility().attribute(accessibility().applicationElement(app.pid), ax::Windows).elements().value(0);
    ASSERT_NE(accessibility().attribute(w, ax::Title).text(), nullptr);
    EXPECT_EQ(*accessibility().attribute(w, ax::Title).text(), QStringLiteral("Violons"));
    EXPECT_EQ(accessibility().attribute(w, ax::Position).value, AxValue(QPointF(300, 200)));

    // The capture records the window server's frame; on the screen the text lies in it.
    screen().captureWindow(plugin->windowNumber, QSize(1200, 856));
    EXPECT_EQ(desk.captureLog().first().rect, QRectF(303, 194, 600, 428));
    const QList<Lu> ecran = lire(screen().captureDisplay(1, QRectF(300, 190, 200, 200), 2));
    ASSERT_EQ(textes(ecran), QStringList{QStringLiteral("KONTAKT")});
    // 150 × 107 points from (303, 194), in the 200 × 200 area from (300, 190).
    EXPECT_TRUE(proche(ecran.first().box, QRectF(3.0 / 200, 1.0 - 111.0 / 200, 150.0 / 200, 107.0 / 200)));
}

TEST(SimScreenText, ADisplayCaptureReadsTheWholeUncoveredLinesOfEveryWindowAndMenuOverItFrontFirst)
{
    sim::SimDesktop desk;
    auto& other = desk.addApp(QStringLiteral("com.example.other"), QStringLiteral("Other"));
    auto& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    desk.setFrontmost(app.pid);
    const sim::NodePtr back = desk.addWindow(other, El(QStringLiteral("AXWindow")).title(QStringLiteral("Back")).frame({0, 0, 1000, 800}));
    const sim::NodePtr window = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Main")).frame({100, 100, 600, 400}));
    const sim::NodePtr menu = app.element->add(El(QStringLiteral("AXMenu")).frame({400, 150, 200, 300}));
    // The menu's lines: two entries of 20 points, one half below the area.
    desk.setRecognizedLines(menu, {ligne(QStringLiteral("Bus 1"), {0.1, 0.9, 0.5, 20.0 / 300}),
                                   ligne(QStringLiteral("Bus 2"), {0.1, 0.8, 0.5, 20.0 / 300}),
                                   ligne(QStringLiteral("Bus 3"), {0.1, 0.0, 0.5, 20.0 / 300})});
    // The window's: one free, one under the menu.
    desk.setRecognizedLines(window, {ligne(QStringLiteral("Tracks"), {0.0, 0.75, 0.25, 0.05}),
                                     ligne(QStringLiteral("Hidden"), {0.6, 0.5, 0.2, 0.05})});
    // The back application's: one beside the front window, one under it.
    desk.setRecognizedLines(back, {ligne(QStringLiteral("Aside"), {0.75, 0.6, 0.1, 0.025}),
                                   ligne(QStringLiteral("Under"), {0.2, 0.5, 0.1, 0.025})});

    // The area from (100, 100) to (900, 440): Bus 3 (430 to 450) is cut off.
    const QRectF area(100, 100, 800, 340);
    const QList<Lu> lus = lire(screen().captureDisplay(1, area, 2));
    ASSERT_EQ(textes(lus), (QStringList{QStringLiteral("Bus 1"), QStringLiteral("Bus 2"), QStringLiteral("Tracks"), QStringLiteral("Aside")}));
    // Bus 1: (420, 160, 100, 20) on screen.
    EXPECT_TRUE(proche(lus.at(0).box, QRectF(320.0 / 800, 1.0 - 80.0 / 340, 100.0 / 800, 20.0 / 340)));
    // Tracks: (100, 180, 150, 20) on screen.
    EXPECT_TRUE(proche(lus.at(2).box, QRectF(0, 1.0 - 100.0 / 340, 150.0 / 800, 20.0 / 340)));
    // Aside: (750, 300, 100, 20) on screen, beside the front window.
    EXPECT_TRUE(proche(lus.at(3).box, QRectF(650.0 / 800, 1.0 - 220.0 / 340, 100.0 / 800, 20.0 / 340)));

    // The box of part of a line counts in the area's fractions too.
    const auto lines = textRecognizer().recognize(screen().captureDisplay(1, area, 2).image, options());
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(proche(*lines->at(0)->boxFor(4, 1), QRectF(400.0 / 800, 1.0 - 80.0 / 340, 20.0 / 800, 20.0 / 340)));

    // Hidden, minimised or closed, a window shows nothing.
    app.hidden = true;
    EXPECT_EQ(textes(lire(screen().captureDisplay(1, area, 2))), (QStringList{QStringLiteral("Aside"), QStringLiteral("Under")}));
    app.hidden = false;
    menu->detach();
    window->attrs.insert(ax::Minimized, true);
    EXPECT_EQ(textes(lire(screen().captureDisplay(1, area, 2))), (QStringList{QStringLiteral("Aside"), QStringLiteral("Under")}));
}

TEST(SimScreenText, ASecondDisplayIsCapturedInItsOwnFrameAndASourceRectangleOffItsDisplayFails)
{
    sim::SimDesktop desk;
    desk.setDisplays({{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875), true}, {QRectF(1440, -100, 1920, 1080), QRectF(1440, -100, 1920, 1080), false}});
    auto& app = desk.addApp(QStringLiteral("com.example.app"), QStringLiteral("Example"));
    const sim::NodePtr window = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Right")).frame({1600, 0, 400, 200}));
    desk.setRecognizedLines(window, {ligne(QStringLiteral("Groupe 2 : Cordes"), {0.25, 0.5, 0.5, 0.1})});

    // The second display's (160, 100) is the screen's (1600, 0).
    const QList<Lu> lus = lire(screen().captureDisplay(2, QRectF(160, 100, 400, 200), 2));
    ASSERT_EQ(textes(lus), QStringList{QStringLiteral("Groupe 2 : Cordes")});
    EXPECT_TRUE(proche(lus.first().box, QRectF(0.25, 0.5, 0.5, 0.1)));
    EXPECT_EQ(desk.captureLog().last().display, 2u);
    EXPECT_EQ(desk.captureLog().last().pixels, QSize(800, 400));
    // The first display holds nothing there.
    EXPECT_TRUE(lire(screen().captureDisplay(1, QRectF(1000, 0, 440, 200), 2)).isEmpty());

    // Off the display, even in part.
    for (const QRectF& hors : {QRectF(1800, 0, 200, 100), QRectF(-10, 0, 100, 100), QRectF(0, 1000, 100, 100)}) {
        const Capture c = screen().captureDisplay(2, hors, 2);
        EXPECT_FALSE(c.ok());
        EXPECT_EQ(c.error, QStringLiteral("the source rectangle lies outside the display"));
    }
    EXPECT_TRUE(screen().captureDisplay(1, QRectF(0, 0, 1440, 900), 1).ok());
}
