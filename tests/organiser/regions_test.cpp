// The regions on a track's row and the horizontal zoom-out of the tracks area, on
// rows built by the tests and on the simulated Logic, in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Header = ProjectOrganizer::Header;

TEST(RegionsSur, TheRowTheGapTheToleranceAndTheHelp)
{
    // The header: x 220 … 465, y 200 … 244 (middle 222).
    const QRectF entete(220, 200, 245, 44);
    struct Case {
        const char* what;
        QRectF region;
        QString help;
        bool compte;
    };
    const QString aide = QStringLiteral("Region “A”");
    // Worked edges: a region at x 469 is 4 points past the header's right edge 465 and is not
    // counted, while 469.5 is. A region at y 226 has its middle at 244, which is 22 points (half
    // the 44-point row) away, and is not counted, while 225.5 is 21.5 away and is. The help must
    // start with a region word, in any case.
    const Case cases[] = {
        {"on the row, right of the header", {500, 204, 100, 36}, aide, true},
        {"4 points from the header's edge", {469, 204, 100, 36}, aide, false},
        {"4.5 points from it", {469.5, 204, 100, 36}, aide, true},
        {"overlapping the header", {400, 204, 100, 36}, aide, false},
        {"middle half a row away (the next track's)", {500, 226, 100, 36}, aide, false},
        {"middle just under half a row away", {500, 225.5, 100, 36}, aide, true},
        {"French help", {500, 204, 100, 36}, QStringLiteral("La région « A »"), true},
        {"help in capitals", {500, 204, 100, 36}, QStringLiteral("THE REGION A"), true},
        {"Spanish, two forms", {500, 204, 100, 36}, QStringLiteral("El pasaje “A”"), true},
        {"Spanish, short form", {500, 204, 100, 36}, QStringLiteral("Pasaje de audio"), true},
        {"the word after others", {500, 204, 100, 36}, QStringLiteral("Audio region “A”"), false},
        {"no help", {500, 204, 100, 36}, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s;
        s.logic.tracks().setTracks({});
        // The track header element, carrying the number and name that the Header below repeats.
        const sim::NodePtr h = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 3 “A”")).frame(entete);
        s.logic.tracksWindow()->add(El(QStringLiteral("AXGroup")).add(h));
        s.logic.tracksWindow()->add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXLayoutItem")).help(c.help).frame(c.region)));
        // regionsSur counts only regions whose help marks them as regions and that lie on the
        // header's row.
        EXPECT_EQ(s.o.regionsSur(Header{sim::handle(h), entete, 3, QStringLiteral("A")}), c.compte ? 1 : 0);
        // surLaRangee checks only the position. Every non-region case sits on the row, so it is
        // true there even though nothing is counted.
        EXPECT_EQ(ProjectOrganizer::surLaRangee(entete, c.region), c.compte || !ProjectOrganizer::estRegion(c.help));
    }
}

TEST(RegionsSur, TheRowFromTheParentsPisteChildElseTheHeaderAndMinusOne)
{
    test::OrganiserScene s;
    s.logic.tracks().setTracks({});
    // The header is narrow; its sibling "Piste 3 …" (no-break spaces) spans the
    // row further right and lower.
    const sim::NodePtr h = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 3 “A”")).frame({220, 200, 100, 44});
    const sim::NodePtr rangee = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Piste\u00A03\u00A0« A »")).frame({220, 300, 300, 44});
    const sim::NodePtr liste = El(QStringLiteral("AXLayoutArea")).add(El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Piste 30 « B »")).frame({0, 0, 10, 10})).add(h).add(rangee);
    s.logic.tracksWindow()->add(liste);
    const auto region = [&](const QRectF& f) {
        s.logic.tracksWindow()->add(El(QStringLiteral("AXLayoutItem")).help(QStringLiteral("Region")).frame(f));
    };
    // On the header's own height, this region is not counted while the sibling gives the row.
    region({400, 204, 50, 36});   // right of the header, on its height
    region({530, 304, 50, 36});   // right of the sibling, on its height
    region({600, 304, 50, 36});
    const Header header{sim::handle(h), {220, 200, 100, 44}, 3, QStringLiteral("A")};
    // Only the two regions right of the sibling and on its height count.
    EXPECT_EQ(s.o.regionsSur(header), 2);
    // Without such a sibling, the header's own row.
    rangee->detach();
    // Without the sibling the header's own row is used, and only the first region lies on it.
    EXPECT_EQ(s.o.regionsSur(header), 1);
    // No frame for the row: -1; no main window: -1.
    h->frame.reset();
    EXPECT_EQ(s.o.regionsSur(header), -1);
    h->frame = QRectF(220, 200, 100, 44);
    // Without the tracks window there is nothing to search, which also gives -1.
    s.logic.tracksWindow()->detach();
    EXPECT_EQ(s.o.regionsSur(header), -1);
}

TEST(RegionsSur, OnTheSimulatedLogicsRows)
{
    for (const auto language : {sim::SimLogic::Language::French, sim::SimLogic::Language::English}) {
        sim::SimLogic::Options options;
        options.language = language;
        test::OrganiserScene s(options);
        s.logic.tracks().setTracks(sim::SimTracks::numbered(3));
        s.logic.addRegion({.track = 0, .start = 10, .name = QStringLiteral("a")});
        // Track 0 holds two regions yet counts one.
        s.logic.addRegion({.track = 0, .start = -14, .name = QStringLiteral("bord")});
        s.logic.addRegion({.track = 1, .start = 10, .name = QStringLiteral("b1")});
        s.logic.addRegion({.track = 1, .start = 200, .name = QStringLiteral("b2")});
        const QList<Header> lus = s.o.visibleHeaders();
        ASSERT_EQ(lus.size(), 3);
        EXPECT_EQ(s.o.regionsSur(lus.at(0)), 1);
        EXPECT_EQ(s.o.regionsSur(lus.at(1)), 2);
        EXPECT_EQ(s.o.regionsSur(lus.at(2)), 0);
    }
}

TEST(DezoomerHorizontal, EscapeOnlyWhenATextFieldHasTheFocusThenFourteenStepsOut)
{
    // No focused element, three text-field roles and a focused button, which must not trigger
    // Escape.
    for (const QString& role : {QString(), QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXSearchField"),
                               QStringLiteral("AXButton")}) {
        SCOPED_TRACE(role.toStdString());
        test::OrganiserScene s;
        s.desk.setFrontmost(s.logic.pid());
        s.logic.tracks().setTracks(sim::SimTracks::numbered(3));
        s.logic.addRegion({.track = 0, .start = 0, .length = 1000, .name = QStringLiteral("a")});
        if (!role.isEmpty()) {
            const sim::NodePtr champ = El(role).frame({300, 60, 200, 22});
            s.logic.tracksWindow()->add(champ);
            // The field takes Logic's focus, where it could catch the key presses.
            s.logic.app().focused = champ;
        }
        const bool texte = !role.isEmpty() && role != QLatin1String("AXButton");
        // Clearing the events leaves only the zoom-out's own key presses.
        s.desk.clearEvents();
        s.o.dezoomerHorizontal();

        QList<QPair<quint16, quint64>> touches;
        QList<qint64> temps;
        for (const sim::PostedEvent& e : s.desk.events())
            if (e.event.kind == EventKind::KeyDown) {
                touches << qMakePair(e.event.keyCode, e.event.flags);
                temps << e.atMs;
                EXPECT_EQ(e.frontmostPid, s.logic.pid());
            }
        QList<QPair<quint16, quint64>> attendues;
        // Escape without modifiers leaves the text field before zooming.
        if (texte)
            attendues << qMakePair(keys::Escape, quint64(0));
        // Fourteen presses of Command-Left zoom the tracks area out horizontally.
        for (int i = 0; i < 14; ++i)
            attendues << qMakePair(keys::Left, keys::CommandFlag);
        EXPECT_EQ(touches, attendues);
        // A press takes 190 ms, then 80 ms; Escape is followed by 200 ms.
        for (qsizetype i = texte ? 2 : 1; i < temps.size(); ++i)
            EXPECT_EQ(temps.at(i) - temps.at(i - 1), 270);
        if (texte) {
            // After Escape the 200 ms wait is added: 190 + 200 = 390 ms before the first
            // Command-Left.
            EXPECT_EQ(temps.at(1) - temps.at(0), 190 + 200);
        }
        // The last press is followed by 190 + 80 ms, then a further 600 ms before the call
        // returns.
        EXPECT_EQ(s.desk.clock().monotonicMs() - temps.last(), 190 + 80 + 600);
        // Logic zoomed out fourteen steps, the field left first.
        EXPECT_EQ(s.logic.zoomSteps().size(), 14);
    }
}

TEST(DezoomerHorizontal, NothingWithoutLogicOrItsElement)
{
    for (const bool sansLogic : {true, false}) {
        test::OrganiserScene s;
        // Without Logic, or with Logic but without its element, the call must do nothing.
        if (sansLogic)
            s.o.setLogic(std::nullopt);
        else
            s.o.app = {};
        const qint64 debut = s.desk.clock().monotonicMs();
        s.o.dezoomerHorizontal();
        EXPECT_TRUE(s.desk.events().isEmpty());
        // The clock is unchanged, so the call did not even wait.
        EXPECT_EQ(s.desk.clock().monotonicMs(), debut);
    }
}
