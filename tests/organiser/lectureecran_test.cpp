// The organiser's screen readings against the simulated desktop and Logic: one of
// Logic's windows chosen by its title (exact, else the nearest frame), captured at
// twice its size and recognised, and a rectangle of the screen whose boxes count
// in the rectangle's fractions wherever it runs off its display.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using Line = ProjectOrganizer::Line;

sim::SimLine ligne(const QString& text, const QRectF& box)
{
    sim::SimLine l;
    l.text = text;
    l.box = box;
    return l;
}

QStringList textes(const QList<Line>& lignes)
{
    QStringList out;
    for (const Line& l : lignes)
        out << l.text;
    return out;
}

// A Logic plug-in window whose window server gives another title (none, as for
// many plug-in windows) and its frame moved by (dx, dy).
sim::NodePtr decalee(test::OrganiserScene& s, const QString& titre, const QRectF& cadre, double dx, double dy, const QString& titreServeur = {})
{
    const sim::NodePtr w = s.logic.addPluginWindow(titre, cadre);
    w->listedTitle = titreServeur;
    w->listedFrame = cadre.translated(dx, dy);
    return w;
}

// What the call ended with: the ScreenReadError's reason, or nothing.
template <typename F>
QString refus(F&& f)
{
    try {
        f();
    } catch (const ScreenReadError& e) {
        return e.reason();
    }
    return {};
}

// The screen point of a box's centre, for the rectangle R it counts in.
QPointF centre(const QRectF& box, const QRectF& r)
{
    return QPointF(r.x() + (box.x() + box.width() / 2) * r.width(), r.y() + (1 - (box.y() + box.height() / 2)) * r.height());
}

::testing::AssertionResult pres(QPointF a, QPointF b)
{
    if (std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ") vs (" << b.x() << ", " << b.y() << ")";
}

} // namespace

TEST(OrganiserOcr, TheWindowBearingTheTitleIsCapturedAloneAtTwiceItsSizeAndItsLinesComeAsRecognisedAndLogged)
{
    test::OrganiserScene s;
    const sim::NodePtr violons = s.logic.addPluginWindow(QStringLiteral("Violons"), QRectF(300.25, 200, 400.7, 300.3));
    const sim::NodePtr altos = s.logic.addPluginWindow(QStringLiteral("Altos"), QRectF(320, 220, 600, 400));
    s.desk.setRecognizedLines(violons, {ligne(QStringLiteral("Preset: Legato"), {0.1, 0.8, 0.4, 0.05}),
                                        ligne(QStringLiteral("Spitfire Audio"), {0.1, 0.1, 0.3, 0.05})});
    s.desk.setRecognizedLines(altos, {ligne(QStringLiteral("Altos"), {0.5, 0.5, 0.1, 0.1})});
    test::oublierEtapes();

    const QList<Line> lus = s.o.ocr(QStringLiteral("Violons"));
    EXPECT_EQ(lus, (QList<Line>{{QStringLiteral("Preset: Legato"), QRectF(0.1, 0.8, 0.4, 0.05)},
                                {QStringLiteral("Spitfire Audio"), QRectF(0.1, 0.1, 0.3, 0.05)}}));
    ASSERT_EQ(s.desk.captureLog().size(), 1);
    EXPECT_EQ(s.desk.captureLog().first().window, violons->windowNumber);
    // 801.4 × 600.6 pixels, truncated.
    EXPECT_EQ(s.desk.captureLog().first().pixels, QSize(801, 600));
    EXPECT_EQ(test::etapes(), QStringList{QStringLiteral("lecture « Violons » : Preset: Legato | Spitfire Audio")});
    EXPECT_TRUE(s.lignes.isEmpty());

    // The window server's title decides, before any accessibility title: the
    // window it calls "Violons" is read, not the one accessibility calls so.
    violons->listedTitle = QStringLiteral("Spitfire");
    altos->listedTitle = QStringLiteral("Violons");
    EXPECT_EQ(textes(s.o.ocr(QStringLiteral("Violons"))), QStringList{QStringLiteral("Altos")});
}

TEST(OrganiserOcr, WithoutTheTitleTheNearestWindowIsTakenUnderFortyPointsFromTheAccessibilityFrame)
{
    const struct {
        const char* nom;
        double dx, dy;
        bool lu;
    } cas[] = {
        {"39 points off", 20, 19, true},
        {"39 points off, up and left", -39, 0, true},
        {"40 points off", 20, 20, false},
        {"40 points off, up", 0, -40, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::OrganiserScene s;
        const sim::NodePtr w = decalee(s, QStringLiteral("Kontakt 1"), QRectF(300, 200, 600, 400), c.dx, c.dy);
        s.desk.setRecognizedLines(w, {ligne(QStringLiteral("KONTAKT"), {0.02, 0.9, 0.1, 0.05})});
        test::oublierEtapes();
        const QList<Line> lus = s.o.ocr(QStringLiteral("Kontakt 1"));
        if (c.lu) {
            EXPECT_EQ(textes(lus), QStringList{QStringLiteral("KONTAKT")});
            EXPECT_EQ(s.desk.captureLog().value(0).window, w->windowNumber);
            EXPECT_EQ(test::etapes(), QStringList{QStringLiteral("lecture « Kontakt 1 » : KONTAKT")});
        } else {
            EXPECT_TRUE(lus.isEmpty());
            EXPECT_TRUE(s.desk.captureLog().isEmpty());
            // The tracks window and the plug-in's are Logic's two candidates.
            EXPECT_EQ(test::etapes(), QStringList{QStringLiteral(
                                          "lecture « Kontakt 1 » : fenêtre introuvable à l’écran (2 fenêtres de Logic, AX (300, 200, 600, 400))")});
        }
    }
}

TEST(OrganiserOcr, NarrowWindowsFramelessAccessibilityWindowsAndTiesDecideAsTheyShould)
{
    {
        // 200 points wide is no candidate, even with the title; 200.5 is.
        test::OrganiserScene s;
        const sim::NodePtr etroite = s.logic.addPluginWindow(QStringLiteral("Étroite"), QRectF(100.5, 100, 200, 300));
        s.desk.setRecognizedLines(etroite, {ligne(QStringLiteral("Tune"), {0.1, 0.1, 0.2, 0.1})});
        test::oublierEtapes();
        EXPECT_TRUE(s.o.ocr(QStringLiteral("Étroite")).isEmpty());
        EXPECT_EQ(test::etapes(), QStringList{QStringLiteral(
                                      "lecture « Étroite » : fenêtre introuvable à l’écran (1 fenêtres de Logic, AX (100.5, 100, 200, 300))")});
        etroite->frame = QRectF(100.5, 100, 200.5, 300);
        EXPECT_EQ(textes(s.o.ocr(QStringLiteral("Étroite"))), QStringList{QStringLiteral("Tune")});
    }
    {
        // An accessibility window without a frame, and no candidate of its title.
        test::OrganiserScene s;
        const sim::NodePtr w = decalee(s, QStringLiteral("Arcade"), QRectF(300, 200, 600, 400), 0, 0);
        w->frame.reset();
        test::oublierEtapes();
        EXPECT_TRUE(s.o.ocr(QStringLiteral("Arcade")).isEmpty());
        EXPECT_EQ(test::etapes(),
                  QStringList{QStringLiteral("lecture « Arcade » : fenêtre introuvable à l’écran (2 fenêtres de Logic, AX absente)")});
        // No accessibility window of that title either.
        test::oublierEtapes();
        EXPECT_TRUE(s.o.ocr(QStringLiteral("Pigments")).isEmpty());
        EXPECT_EQ(test::etapes(),
                  QStringList{QStringLiteral("lecture « Pigments » : fenêtre introuvable à l’écran (2 fenêtres de Logic, AX absente)")});
    }
    {
        // Two candidates 10 points off each way: the one the window list gives
        // first (the front one) is read. The width counts in the distance.
        test::OrganiserScene s;
        const sim::NodePtr derriere = decalee(s, QStringLiteral("Autre"), QRectF(290, 200, 600, 400), 0, 0);
        const sim::NodePtr devant = decalee(s, QStringLiteral("Keyscape"), QRectF(300, 200, 600, 400), 10, 0);
        s.desk.setRecognizedLines(derriere, {ligne(QStringLiteral("derrière"), {0.1, 0.1, 0.2, 0.1})});
        s.desk.setRecognizedLines(devant, {ligne(QStringLiteral("devant"), {0.1, 0.1, 0.2, 0.1})});
        EXPECT_EQ(textes(s.o.ocr(QStringLiteral("Keyscape"))), QStringList{QStringLiteral("devant")});
        s.desk.raise(derriere);
        EXPECT_EQ(textes(s.o.ocr(QStringLiteral("Keyscape"))), QStringList{QStringLiteral("derrière")});
        // Nearer by its width, the window behind wins.
        derriere->listedFrame = QRectF(290, 200, 600, 400);
        devant->listedFrame = QRectF(310, 200, 640, 400);
        s.desk.raise(devant);
        EXPECT_EQ(textes(s.o.ocr(QStringLiteral("Keyscape"))), QStringList{QStringLiteral("derrière")});
    }
    {
        // Without Logic bound, none of the windows is Logic's.
        test::OrganiserScene s;
        s.logic.addPluginWindow(QStringLiteral("Violons"), QRectF(300, 200, 600, 400));
        s.o.setLogic(std::nullopt);
        test::oublierEtapes();
        EXPECT_TRUE(s.o.ocr(QStringLiteral("Violons")).isEmpty());
        EXPECT_EQ(test::etapes(), QStringList{QStringLiteral(
                                      "lecture « Violons » : fenêtre introuvable à l’écran (0 fenêtres de Logic, AX (300, 200, 600, 400))")});
    }
}

TEST(OrganiserOcr, AllLinesComeBackTheLogShowsTheFirst120AndIsWrittenEvenWithoutText)
{
    test::OrganiserScene s;
    const sim::NodePtr w = s.logic.addPluginWindow(QStringLiteral("SINE"), QRectF(100, 100, 800, 600));
    QList<sim::SimLine> beaucoup;
    QStringList attendus;
    for (int i = 1; i <= 130; ++i) {
        beaucoup << ligne(QStringLiteral("L%1").arg(i), {0.1, 1.0 - i / 140.0, 0.1, 1 / 200.0});
        attendus << QStringLiteral("L%1").arg(i);
    }
    s.desk.setRecognizedLines(w, beaucoup);
    test::oublierEtapes();
    EXPECT_EQ(textes(s.o.ocr(QStringLiteral("SINE"))), attendus);
    EXPECT_EQ(test::etapes(), QStringList{QStringLiteral("lecture « SINE » : ") + attendus.mid(0, 120).join(QStringLiteral(" | "))});

    // Nothing read, and a recognition that fails: the line all the same.
    s.desk.setRecognizedLines(w, {});
    test::oublierEtapes();
    EXPECT_TRUE(s.o.ocr(QStringLiteral("SINE")).isEmpty());
    s.desk.setRecognizedLines(w, beaucoup);
    s.desk.setRecognitionFails(w, true);
    EXPECT_TRUE(s.o.ocr(QStringLiteral("SINE")).isEmpty());
    EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("lecture « SINE » : "), QStringLiteral("lecture « SINE » : ")}));
}

TEST(OrganiserOcr, ARefusedScreenOrAFailedCaptureIsAScreenReadErrorWithTheSystemsReasonAndNoLine)
{
    test::OrganiserScene s;
    const sim::NodePtr w = s.logic.addPluginWindow(QStringLiteral("Violons"), QRectF(300, 200, 600, 400));
    s.desk.setRecognizedLines(w, {ligne(QStringLiteral("Legato"), {0.1, 0.1, 0.2, 0.1})});
    test::oublierEtapes();

    s.desk.setScreenCaptureAllowed(false);
    EXPECT_EQ(refus([&] { s.o.ocr(QStringLiteral("Violons")); }), QStringLiteral("The user declined screen capture for this application"));
    EXPECT_EQ(refus([&] { s.o.ocrScreen(QRectF(0, 0, 100, 100)); }), QStringLiteral("The user declined screen capture for this application"));
    s.desk.setScreenCaptureAllowed(true);
    s.desk.setCaptureFailure(w, QStringLiteral("The window could not be captured"));
    EXPECT_EQ(refus([&] { s.o.ocr(QStringLiteral("Violons")); }), QStringLiteral("The window could not be captured"));
    EXPECT_TRUE(test::etapes().isEmpty());
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserOcrScreen, ARectangleRunningOffItsDisplayIsCapturedOnTheDisplayAndItsBoxesStillFallOnTheRightPoints)
{
    test::OrganiserScene s;
    // A pop-up menu at the right edge of the 1920 × 1080 display, a window at its
    // top left corner.
    const sim::NodePtr menu = s.logic.app().element->add(sim::El(QStringLiteral("AXMenu")).frame({1800, 300, 120, 200}));
    s.desk.setRecognizedLines(menu, {ligne(QStringLiteral("Bus 12"), {0.1, 0.5, 0.5, 0.1}), ligne(QStringLiteral("Bus 13"), {0.1, 0.3, 0.5, 0.1})});
    const sim::NodePtr coin = s.logic.addPluginWindow(QStringLiteral("Coin"), QRectF(0, 0, 250, 200));
    s.desk.setRecognizedLines(coin, {ligne(QStringLiteral("Groupe 2 : Cordes"), {0.2, 0.6, 0.6, 0.1})});
    test::oublierEtapes();

    const struct {
        const char* nom;
        QRectF rect;
        QRectF capture; // relative to the display
        QSize pixels;
        QStringList textes;
        QList<QPointF> centres;
    } cas[] = {
        {"half off the right", QRectF(1800, 300, 200, 200), QRectF(1800, 300, 120, 200), QSize(240, 400),
         {QStringLiteral("Bus 12"), QStringLiteral("Bus 13")}, {QPointF(1842, 390), QPointF(1842, 430)}},
        {"off the top and the left", QRectF(-100, -60, 400, 300), QRectF(0, 0, 300, 240), QSize(600, 480),
         {QStringLiteral("Groupe 2 : Cordes")}, {QPointF(125, 70)}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QList<Line> lus = s.o.ocrScreen(c.rect);
        EXPECT_EQ(textes(lus), c.textes);
        ASSERT_FALSE(s.desk.captureLog().isEmpty());
        EXPECT_EQ(s.desk.captureLog().last().display, 1u);
        EXPECT_EQ(s.desk.captureLog().last().rect, c.capture);
        EXPECT_EQ(s.desk.captureLog().last().pixels, c.pixels);
        for (qsizetype i = 0; i < lus.size() && i < c.centres.size(); ++i)
            EXPECT_TRUE(pres(centre(lus.at(i).box, c.rect), c.centres.at(i))) << lus.at(i).text.toStdString();
    }
    // Bus 12's box in the whole rectangle's fractions: 60 × 20 points of 200 × 200.
    const QList<Line> bus = s.o.ocrScreen(QRectF(1800, 300, 200, 200));
    ASSERT_FALSE(bus.isEmpty());
    EXPECT_NEAR(bus.first().box.width(), 0.3, 1e-12);
    EXPECT_NEAR(bus.first().box.height(), 0.1, 1e-12);
    EXPECT_TRUE(test::etapes().isEmpty());
}

TEST(OrganiserOcrScreen, TheDisplayHoldingTheCentreIsCapturedAndWithoutADisplayNothingIsRead)
{
    test::OrganiserScene s;
    s.desk.setDisplays({{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875), true},
                        {QRectF(1440, -100, 1920, 1080), QRectF(1440, -100, 1920, 1080), false}});
    const sim::NodePtr w = s.logic.addPluginWindow(QStringLiteral("Droite"), QRectF(1600, 0, 400, 200));
    s.desk.setRecognizedLines(w, {ligne(QStringLiteral("Bus 3"), {0.25, 0.5, 0.25, 0.1})});

    // Centred on the second display: it is captured, from (110, 50) on it.
    const QRectF rect(1550, -50, 500, 300);
    const QList<Line> lus = s.o.ocrScreen(rect);
    ASSERT_EQ(textes(lus), QStringList{QStringLiteral("Bus 3")});
    EXPECT_EQ(s.desk.captureLog().last().display, 2u);
    EXPECT_EQ(s.desk.captureLog().last().rect, QRectF(110, 50, 500, 300));
    EXPECT_TRUE(pres(centre(lus.first().box, rect), QPointF(1750, 90)));

    // Across both, centred on the first: only its part of the rectangle.
    s.o.ocrScreen(QRectF(1300, 0, 200, 100));
    EXPECT_EQ(s.desk.captureLog().last().display, 1u);
    EXPECT_EQ(s.desk.captureLog().last().rect, QRectF(1300, 0, 140, 100));

    // Centred on no display: the first display's part; wholly off it, the
    // rectangle itself, which the system refuses to capture.
    s.o.ocrScreen(QRectF(1300, 880, 300, 200));
    EXPECT_EQ(s.desk.captureLog().last().display, 1u);
    EXPECT_EQ(s.desk.captureLog().last().rect, QRectF(1300, 880, 140, 20));
    EXPECT_EQ(refus([&] { s.o.ocrScreen(QRectF(5000, 5000, 10, 10)); }), QStringLiteral("the source rectangle lies outside the display"));

    // No display at all: nothing read.
    const qsizetype captures = s.desk.captureLog().size();
    test::oublierEtapes();
    s.desk.setDisplays({});
    EXPECT_TRUE(s.o.ocrScreen(rect).isEmpty());
    EXPECT_EQ(s.desk.captureLog().size(), captures);
    EXPECT_TRUE(test::etapes().isEmpty());
}
