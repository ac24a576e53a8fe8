// Keyscape's window read by the organiser against the simulated Logic's Keyscape,
// in virtual time: straight to the player's page, or past the splash page by one
// click on the maker's logo and readings until the page gives way.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using Lu = ProjectOrganizer::Lu;

// The player's page as one reading logs it: the recognised lines joined with " | ". "LA Custom C7
// Grand" is the patch name that the readings below expect from it.
const QString kPage = QStringLiteral("Manual | Compare | Copy | Paste | KEYSCAPE | Back | Main | Settings | Info | LA Custom C7 Grand | "
                                     "Model: Custom C7 | Factory | User");
// The splash page in the same joined form. When a reading gives these lines and the window can be
// found, the reader clicks the logo and reads again.
const QString kAccueil = QStringLiteral("Manual | Compare | Copy | Paste | SPECTRASONICS | Keyscape Software v1.3.3c | "
                                        "Keyscape Patches v1.3.0 | You are up to date | Show Credits | Diagnostics");

// The reading expected from Keyscape. The plug-in and the bank are both "Keyscape", and the last
// place is false, as in the Kontakt helper's multi flag.
Lu patch(const QString& name)
{
    return Lu{QStringLiteral("Keyscape"), name, QStringLiteral("Keyscape"), false};
}

// The organiser scene, plus a view of the mouse clicks that the code under test posts to the
// simulated desk.
struct Scene : test::OrganiserScene {
    // The mouse events posted, as "kind x,y".
    QStringList souris() const
    {
        QStringList out;
        // Only button downs and ups are kept, in the order they were posted, so one click shows as
        // a "down" and then an "up" at the same point.
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown || e.event.kind == EventKind::MouseUp)
                out << QStringLiteral("%1 %2,%3")
                           .arg(e.event.kind == EventKind::MouseDown ? QStringLiteral("down") : QStringLiteral("up"))
                           .arg(e.event.point.x())
                           .arg(e.event.point.y());
        return out;
    }
};

} // namespace

TEST(OrganiserKeyscape, WithoutItsSplashPageTheWindowIsReadOnceAfterAPauseAndNothingIsClicked)
{
    Scene s;
    sim::SimLogic::KeyscapeScene scene;
    scene.splash = false;
    s.logic.showKeyscape(QStringLiteral("Inst 1"), scene);
    test::oublierEtapes();
    // Clearing the events first means souris() shows only what readKeyscape posts.
    s.desk.clearEvents();

    EXPECT_EQ(s.o.readKeyscape(QStringLiteral("Inst 1")), patch(QStringLiteral("LA Custom C7 Grand")));
    // The virtual clock has moved only by the one 400 ms pause before the single reading.
    EXPECT_EQ(s.desk.clock().monotonicMs(), 400);
    EXPECT_EQ(s.desk.captureLog().size(), 1);
    EXPECT_TRUE(s.souris().isEmpty());
    EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("lecture « Inst 1 » : ") + kPage,
                                          QStringLiteral("Keyscape : candidats — LA Custom C7 Grand")}));
}

TEST(OrganiserKeyscape, OnTheSplashPageTheLogoIsClickedJustAboveItsTextAndTheReadingsStopOnceThePageIsLeft)
{
    Scene s;
    sim::SimLogic::KeyscapeScene scene;
    // The page gives way between the second and the third readings after the
    // click (the button comes up at 580 ms; readings at 1180, 1530, 1880 ms).
    scene.leave = 1100ms;
    s.logic.showKeyscape(QStringLiteral("Inst 1"), scene);
    test::oublierEtapes();
    s.desk.clearEvents();

    EXPECT_EQ(s.o.readKeyscape(QStringLiteral("Inst 1")), patch(QStringLiteral("LA Custom C7 Grand")));
    // 6 points above the logo's text: 120 + 700 × (1 − 0.8125) − 6.
    EXPECT_EQ(s.souris(), (QStringList{QStringLiteral("down 1146.25,245.25"), QStringLiteral("up 1146.25,245.25")}));
    // The simulated Keyscape received the click at the same point that the posted events carry.
    EXPECT_EQ(s.logic.keyscapeClicks(), QList<QPointF>{QPointF(1146.25, 245.25)});
    // There are four captures: one before the click, and three after it, the third of which finds
    // the player's page.
    EXPECT_EQ(s.desk.captureLog().size(), 4);
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1880);
    EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("lecture « Inst 1 » : ") + kAccueil,
                                          QStringLiteral("Keyscape : page d’accueil, clic sur le logo (1146.25, 245.25)"),
                                          QStringLiteral("lecture « Inst 1 » : ") + kAccueil,
                                          QStringLiteral("lecture « Inst 1 » : ") + kAccueil,
                                          QStringLiteral("lecture « Inst 1 » : ") + kPage,
                                          QStringLiteral("Keyscape : candidats — LA Custom C7 Grand")}));
}

TEST(OrganiserKeyscape, WithoutTheLogosTextTheClickGoesToTheLogosPlaceAndASplashThatStaysIsParsedAfterSixReadings)
{
    {
        Scene s;
        sim::SimLogic::KeyscapeScene scene;
        scene.logoReads = false;
        // For this 1000-point square frame at (240, 120), the logo's place works out to (240 +
        // 910, 120 + 168), which is (1150, 288).
        scene.frame = QRectF(240, 120, 1000, 1000);
        scene.patch = QStringLiteral("Default Patch");
        s.logic.showKeyscape(QStringLiteral("Piano"), scene);
        test::oublierEtapes();
        // The expected raw name is "Keyscape", not the scene's "Default Patch".
        EXPECT_EQ(s.o.readKeyscape(QStringLiteral("Piano")), patch(QStringLiteral("Keyscape")));
        // 91 % across, 16.8 % down.
        EXPECT_EQ(s.logic.keyscapeClicks(), QList<QPointF>{QPointF(1150, 288)});
        EXPECT_TRUE(test::etapes().contains(QStringLiteral("Keyscape : page d’accueil, clic sur le logo (1150, 288)")));
        // The default leave (500 ms) shows the page at the first reading after the click.
        EXPECT_EQ(s.desk.captureLog().size(), 2);
    }
    {
        Scene s;
        sim::SimLogic::KeyscapeScene scene;
        // The splash page never gives way, however often it is read.
        scene.splashStays = true;
        s.logic.showKeyscape(QStringLiteral("Piano"), scene);
        test::oublierEtapes();
        EXPECT_EQ(s.o.readKeyscape(QStringLiteral("Piano")), patch(QStringLiteral("Keyscape")));
        EXPECT_EQ(s.logic.keyscapeClicks().size(), 1);
        // There are seven captures: one before the click and six after it, after which the reader
        // stops and parses what it has.
        EXPECT_EQ(s.desk.captureLog().size(), 7);
        // 400 ms elapse before the first reading, then 430 + 350 ms to the first reading after the
        // click (1180 ms, as in the test above), then five more 350 ms waits, ending at 2930 ms.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 400 + 430 + 6 * 350);
        const QStringList etapes = test::etapes();
        EXPECT_EQ(etapes.size(), 1 + 1 + 6 + 1);
        // With the splash page still showing, no candidate is found, so the candidates line ends
        // empty.
        EXPECT_EQ(etapes.last(), QStringLiteral("Keyscape : candidats — "));
    }
}

TEST(OrganiserKeyscape, ASplashPageWhoseWindowAccessibilityCannotFindIsParsedAsItIsWithoutAClick)
{
    Scene s;
    const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Piano"));
    // The window server calls it "Piano"; accessibility gives another title.
    w->listedTitle = QStringLiteral("Piano");
    w->attrs.insert(ax::Title, QStringLiteral("Keyscape"));
    test::oublierEtapes();
    EXPECT_EQ(s.o.readKeyscape(QStringLiteral("Piano")), patch(QStringLiteral("Keyscape")));
    // No click is made and there is no second reading: the splash lines are parsed as they came.
    EXPECT_TRUE(s.logic.keyscapeClicks().isEmpty());
    EXPECT_EQ(s.desk.captureLog().size(), 1);
    EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("lecture « Piano » : ") + kAccueil, QStringLiteral("Keyscape : candidats — ")}));
}

TEST(OrganiserKeyscape, ARefusedScreenAndACancelledTidyEndTheReading)
{
    {
        Scene s;
        s.logic.showKeyscape(QStringLiteral("Piano"));
        s.desk.setScreenCaptureAllowed(false);
        EXPECT_THROW(s.o.readKeyscape(QStringLiteral("Piano")), ScreenReadError);
        // The ScreenReadError ends readKeyscape at its first capture, 400 ms in.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 400);
    }
    {
        Scene s;
        s.logic.showKeyscape(QStringLiteral("Piano"));
        // During the first wait after the click.
        s.desk.clock().schedule(1000ms, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.o.readKeyscape(QStringLiteral("Piano")); }), QStringLiteral("cancelled"));
        EXPECT_EQ(s.desk.clock().monotonicMs(), 1000);
        // Only the capture made before the click happened.
        EXPECT_EQ(s.desk.captureLog().size(), 1);
    }
}
