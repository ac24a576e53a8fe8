// The selected tracks coloured through Logic's palette on the simulated Logic:
// the cell clicked for each index, the palette found open, pressed once or twice
// from the Track menu, or never there, and closed again when it can be.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Couleurs sets Logic frontmost with three tracks and selects only the first two, so every case
// can check that the colour reaches the selection and leaves Cors untouched.
struct Couleurs : test::OrganiserScene {
    explicit Couleurs(sim::SimLogic::Options options = {})
        : OrganiserScene(std::move(options))
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Altos")}, {.name = QStringLiteral("Cors")}});
        logic.tracks().select({0, 1});
    }
    // Returns the points of the MouseDown events the desk received, in order; a click on a palette
    // cell appears here as one point.
    QList<QPointF> clics() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }
    // Keeps the pressed menu paths that name the colour item, in English or in French, so a count
    // of its result is the number of times the palette was asked for.
    QStringList couleurDemandee() const
    {
        QStringList out;
        for (const QString& p : logic.pressed())
            if (p.contains(QStringLiteral("Color")) || p.contains(QStringLiteral("couleur")))
                out << p;
        return out;
    }
    // Reads the colour index stored on the simulated track; -1 in these tests means no colour was
    // applied.
    int couleur(int piste) const { return logic.tracks().tracks().at(piste).color; }
};

} // namespace

TEST(OrganiserColour, EachIndexClicksItsCellAndTheSelectedTracksTakeTheColour)
{
    struct Case {
        int index;
        QRectF palette;
        QPointF point;
    };
    // The expected points are in screen coordinates inside this 737 by 134 frame, for example
    // index 0 at (703.08, 46) and index 73 at (60, 46).
    const QRectF reference(0, 0, 737, 134);
    // The last case doubles the reference frame and moves it to (100, 200), so its point is
    // checked against the scaled and shifted palette.
    const Case cases[] = {
        {0, reference, {703.08, 46}},
        {1, reference, {60, 67}},
        {72, reference, {703.08, 106}},
        {73, reference, {60, 46}},
        {25, QRectF(100, 200, 1474, 268), {220, 372}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        sim::SimLogic::Options options;
        options.inspector.paletteFrame = c.palette;
        Couleurs s(options);
        s.o.applyColor(c.index);
        const QList<QPointF> clics = s.clics();
        // Exactly one MouseDown is expected, so closing the palette afterwards adds no click.
        ASSERT_EQ(clics.size(), 1);
        // The tolerance is 1e-9, so the cell position is checked exactly and not just roughly.
        EXPECT_NEAR(clics.first().x(), c.point.x(), 1e-9);
        EXPECT_NEAR(clics.first().y(), c.point.y(), 1e-9);
        // Read back from the simulated tracks: the selection only.
        EXPECT_EQ(s.couleur(0), c.index);
        EXPECT_EQ(s.couleur(1), c.index);
        EXPECT_EQ(s.couleur(2), -1);
        // The colour item is pressed only once, even though the palette is then closed again.
        EXPECT_EQ(s.couleurDemandee(), QStringList{QStringLiteral("Track > Assign Track Color…")});
        // Closed through its close button; nothing said.
        EXPECT_EQ(s.logic.palette(), nullptr);
        EXPECT_TRUE(s.textes().isEmpty()) << s.textes().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(OrganiserColour, NoColourOrOneBeyondThePaletteDoesNothingAtAll)
{
    // -1 lies below the palette and 96 beyond it; each must return before the clock moves, any
    // menu is pressed or any event is posted.
    for (const int index : {-1, 96}) {
        SCOPED_TRACE(index);
        Couleurs s;
        // The virtual time is captured so the next check proves that no wait took place.
        const qint64 avant = s.desk.clock().monotonicMs();
        s.o.applyColor(index);
        EXPECT_EQ(s.desk.clock().monotonicMs(), avant);
        EXPECT_TRUE(s.logic.pressed().isEmpty());
        EXPECT_TRUE(s.desk.events().isEmpty());
        EXPECT_EQ(s.couleur(0), -1);
        EXPECT_TRUE(s.textes().isEmpty());
    }
}

TEST(OrganiserColour, AnOpenPaletteIsUsedWithoutTheMenu)
{
    Couleurs s;
    // The palette is opened beforehand through the French menu path, and one second lets it
    // appear; a count of one afterwards proves that applyColor pressed nothing more.
    ASSERT_TRUE(s.o.pressMenu({QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste…")}));
    s.desk.clock().advance(1s);
    ASSERT_NE(s.logic.palette(), nullptr);
    s.o.applyColor(30);
    EXPECT_EQ(s.couleurDemandee().size(), 1);
    EXPECT_EQ(s.couleur(0), 30);
    EXPECT_EQ(s.logic.palette(), nullptr);
}

TEST(OrganiserColour, AMissingMenuOrAPaletteThatNeverShowsIsLoggedAndNothingClicked)
{
    {
        SCOPED_TRACE("menu item missing");
        Couleurs s;
        // Detaching the item found under its French, English and Spanish titles removes it for
        // every language, so applyColor can only log that it is unavailable.
        s.logic.item({s.logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                      s.logic.L3(QStringLiteral("Attribuer une couleur de piste…"), QStringLiteral("Assign Track Color…"),
                                 QStringLiteral("Asignar color de pista…"))})
            ->detach();
        s.o.applyColor(5);
        EXPECT_EQ(s.textes().last(), QStringLiteral("couleur : menu Piste › Attribuer une couleur… indisponible"));
        EXPECT_TRUE(s.clics().isEmpty());
        EXPECT_EQ(s.couleur(0), -1);
    }
    {
        SCOPED_TRACE("never shown: two presses, 24 looks");
        sim::SimLogic::Options options;
        // With no palette ever shown, applyColor presses twice, logs once between the presses and
        // gives up after the second.
        options.inspector.palette = std::nullopt;
        Couleurs s(options);
        s.o.applyColor(5);
        EXPECT_EQ(s.textes(), (QStringList{QStringLiteral("couleur : palette pas encore visible, nouvel essai"),
                                           QStringLiteral("palette de couleurs introuvable")}));
        EXPECT_EQ(s.couleurDemandee().size(), 2);
        ASSERT_EQ(s.lignes.size(), 2);
        // The two lines must be at least 12 × 250 = 3000 ms apart, which is twelve looks of 250 ms
        // after the first press.
        EXPECT_GE(s.lignes.at(1).atMs - s.lignes.at(0).atMs, 12 * 250);
        EXPECT_TRUE(s.clics().isEmpty());
        EXPECT_EQ(s.couleur(0), -1);
    }
}

TEST(OrganiserColour, ACancelledTidyStopsAtThePaletteWait)
{
    sim::SimLogic::Options options;
    options.inspector.palette = std::nullopt;
    Couleurs s(options);
    // The cancel fires at 1 s, which falls inside the wait for the palette, so applyColor ends as
    // cancelled before it clicks anything.
    s.desk.clock().schedule(1s, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.applyColor(5); }), QStringLiteral("cancelled"));
    EXPECT_TRUE(s.clics().isEmpty());
}

TEST(OrganiserColour, APaletteShownOnlyAtTheSecondPressIsUsedAfterOneLine)
{
    sim::SimLogic::Options options;
    // The palette appears only after the second press, so one retry line is logged, and then the
    // single click applies colour 7.
    options.inspector.paletteSecondPress = true;
    Couleurs s(options);
    s.o.applyColor(7);
    EXPECT_EQ(s.textes(), QStringList{QStringLiteral("couleur : palette pas encore visible, nouvel essai")});
    EXPECT_EQ(s.couleurDemandee().size(), 2);
    EXPECT_EQ(s.clics().size(), 1);
    EXPECT_EQ(s.couleur(0), 7);
    EXPECT_EQ(s.logic.palette(), nullptr);
}

TEST(OrganiserColour, ThePaletteClosesThroughAButtonTitledToCloseItOrStaysOpenWithoutOne)
{
    using Close = sim::SimLogic::InspectorScene::PaletteClose;
    const struct {
        Close close;
        sim::SimLogic::Language language;
        bool ouverte;
    } cases[] = {
        {Close::TitledButton, sim::SimLogic::Language::French, false},
        {Close::TitledButton, sim::SimLogic::Language::Spanish, false},
        {Close::None, sim::SimLogic::Language::English, true},
    };
    for (const auto& c : cases) {
        // Close mode times ten plus language gives each case its own trace number.
        SCOPED_TRACE(static_cast<int>(c.close) * 10 + static_cast<int>(c.language));
        sim::SimLogic::Options options;
        options.inspector.paletteClose = c.close;
        options.language = c.language;
        Couleurs s(options);
        s.o.applyColor(40);
        EXPECT_EQ(s.couleur(0), 40);
        // With Close::None the palette is expected to stay open, yet nothing is logged about it.
        EXPECT_EQ(s.logic.palette() != nullptr, c.ouverte);
        EXPECT_TRUE(s.textes().isEmpty()) << s.textes().join(QLatin1Char('\n')).toStdString();
    }
}
