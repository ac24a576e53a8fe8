// The builder's reading of Logic's track list, its blocks, scrolling and header
// clicks, on the simulated Logic in virtual time.

#include "builder/listepistes.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"

#include "scenepistes.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Builder::Header;
using sim::El;
using Track = sim::SimTracks::Track;

using scenepistes::Arbre;
using scenepistes::Banc;
using scenepistes::indexes;
using scenepistes::names;

TEST(VisibleHeaders, OrderedByTrackNumberWithTheirParentAndScrollAreaCached)
{
    Arbre a;
    const sim::NodePtr list = El(QStringLiteral("AXGroup"))
                                  .add(Arbre::header(7, QStringLiteral("G"), {220, 228, 245, 44}))
                                  .add(Arbre::header(5, QStringLiteral("E"), {220, 140, 245, 44}))
                                  .add(El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("Tracks overview")).frame({220, 100, 245, 20}))
                                  .add(Arbre::header(6, QStringLiteral("F"), {220, 184, 245, 44}));
    const sim::NodePtr area = El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700}).add(El(QStringLiteral("AXGroup")).add(list));
    a.window->add(area);

    // Found 7, 5, 6, returned 5, 6, 7; the parent and the scroll area above it cached.
    EXPECT_EQ(indexes(Builder::visibleHeaders(a.b)), (QList<qint64>{5, 6, 7}));
    EXPECT_EQ(a.b.headerParent, sim::handle(list));
    EXPECT_EQ(a.b.headerArea, sim::handle(area));

    // The cached parent's children are read without a walk: a header elsewhere in
    // the window is not seen, until sansCache forces the walk.
    a.window->add(El(QStringLiteral("AXGroup")).add(Arbre::header(9, QStringLiteral("I"), {600, 140, 245, 44})));
    EXPECT_EQ(indexes(Builder::visibleHeaders(a.b)), (QList<qint64>{5, 6, 7}));
    a.b.sansCache = true;
    EXPECT_EQ(indexes(Builder::visibleHeaders(a.b)), (QList<qint64>{5, 6, 7, 9}));
    a.b.sansCache = false;

    // Logic rebuilt its list: the cache yields nothing, the window is walked in the
    // same call and the new parent cached.
    list->detach();
    const sim::NodePtr rebuilt = area->children.at(0)->add(El(QStringLiteral("AXGroup")).add(Arbre::header(2, QStringLiteral("B"), {220, 140, 245, 44})));
    EXPECT_EQ(indexes(Builder::visibleHeaders(a.b)), (QList<qint64>{2, 9}));
    EXPECT_EQ(a.b.headerParent, sim::handle(rebuilt));
    EXPECT_EQ(a.b.headerArea, sim::handle(area));

    // Headers with no scroll area between them and the window: the area stays.
    Arbre bare;
    const sim::NodePtr group = El(QStringLiteral("AXGroup")).add(Arbre::header(1, QStringLiteral("A"), {220, 140, 245, 44}));
    bare.window->add(group);
    const AxElement before = sim::handle(bare.window);
    bare.b.headerArea = before;
    EXPECT_EQ(indexes(Builder::visibleHeaders(bare.b)), QList<qint64>{1});
    EXPECT_EQ(bare.b.headerParent, sim::handle(group));
    EXPECT_EQ(bare.b.headerArea, before);

    // No main window: nothing, and the cache as it was.
    bare.window->attrs.insert(ax::Title, QStringLiteral("Essai - Mixer"));
    bare.b.headerParent = {};
    EXPECT_TRUE(Builder::visibleHeaders(bare.b).isEmpty());
    EXPECT_TRUE(bare.b.headerParent.isNull());
}

TEST(VisibleHeaders, TheWalkExaminesAtMost80000Elements)
{
    // The window, a group, its leaves, the list, then the header: with 79,996
    // leaves the header is the 80,000th element examined.
    for (const int leaves : {79996, 79997}) {
        Arbre a;
        El filler(QStringLiteral("AXGroup"));
        for (int i = 0; i < leaves; ++i)
            filler.add(El(QStringLiteral("AXStaticText")));
        a.window->add(filler);
        a.window->add(El(QStringLiteral("AXGroup")).add(Arbre::header(1, QStringLiteral("A"), {220, 140, 245, 44})));
        EXPECT_EQ(Builder::visibleHeaders(a.b).size(), leaves == 79996 ? 1 : 0) << leaves;
    }
}

TEST(VisibleHeaders, TheSimulatedLogicsListAsItScrollsAndIsRebuilt)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(30));
    banc.tracks().add({.name = QStringLiteral("Cuivres"), .kind = sim::SimTracks::Kind::SummingStack, .open = false});
    banc.tracks().add({.name = QStringLiteral("Cors"), .level = 1});
    banc.tracks().add({.name = QStringLiteral("Tuba")});

    EXPECT_EQ(indexes(Builder::visibleHeaders(banc.b)), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(banc.b.headerArea, sim::handle(banc.logic.headerArea()));
    const AxElement parent = banc.b.headerParent;

    // Scrolled to the end and back a little: the headers that came back are the
    // list's last children, the reading is in track order; the closed stack hides
    // track 32.
    banc.b.wheel(-4000);
    QList<Header> headers = Builder::visibleHeaders(banc.b);
    EXPECT_EQ(indexes(headers).mid(indexes(headers).size() - 3), (QList<qint64>{30, 31, 33}));
    banc.b.wheel(100);
    headers = Builder::visibleHeaders(banc.b);
    EXPECT_EQ(headers.first().index, 14);
    EXPECT_EQ(headers.last().index, 30);
    EXPECT_EQ(banc.b.headerParent, parent);

    // Opening the stack keeps the list: its track shows among the cached parent's
    // children. Adding a track rebuilds it: a new parent.
    banc.tracks().setOpen(30, true);
    banc.b.wheel(-4000);
    headers = Builder::visibleHeaders(banc.b);
    EXPECT_EQ(names(headers).mid(names(headers).size() - 3), (QStringList{QStringLiteral("Cuivres"), QStringLiteral("Cors"), QStringLiteral("Tuba")}));
    EXPECT_EQ(banc.b.headerParent, parent);
    banc.tracks().add({.name = QStringLiteral("Harpe")});
    banc.b.wheel(-4000);
    headers = Builder::visibleHeaders(banc.b);
    EXPECT_EQ(names(headers).mid(names(headers).size() - 2), (QStringList{QStringLiteral("Tuba"), QStringLiteral("Harpe")}));
    EXPECT_NE(banc.b.headerParent, parent);
}

TEST(FindBlock, ARunOfConsecutiveNumbersBearingTheNames)
{
    const auto list = [](std::initializer_list<std::pair<qint64, const char*>> items) {
        QList<Header> out;
        for (const auto& [index, name] : items)
            out << Header{{}, {}, index, QString::fromUtf8(name)};
        return out;
    };
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    struct Case {
        const char* what;
        QList<Header> headers;
        QStringList names;
        QList<qint64> expected; // empty: none
    };
    const Case cases[] = {
        {"the furthest down of two", list({{3, "A"}, {4, "B"}, {9, "A"}, {10, "B"}}), ab, {9, 10}},
        {"a closed stack hides track 4", list({{3, "A"}, {5, "B"}}), ab, {}},
        {"case counts", list({{3, "A"}, {4, "b"}}), ab, {}},
        {"accents and blanks count", list({{3, "Cor"}, {4, "Tuba "}}), {QStringLiteral("Cör"), QStringLiteral("Tuba")}, {}},
        {"canonical equivalents match", list({{1, "Caf\u00E9"}}), {QStringLiteral("Cafe\u0301")}, {1}},
        {"no names", list({{3, "A"}}), {}, {}},
        {"more names than headers", list({{3, "A"}}), ab, {}},
        {"one name", list({{3, "A"}, {4, "B"}, {7, "A"}}), {QStringLiteral("A")}, {7}},
        {"the order counts", list({{3, "B"}, {4, "A"}}), ab, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QList<Header>> block = Builder::findBlock(c.headers, c.names);
        EXPECT_EQ(block.has_value(), !c.expected.isEmpty());
        if (block) {
            EXPECT_EQ(indexes(*block), c.expected);
        }
    }
}

TEST(FindBlockScrolling, OnScreenAtOnceElseTwoPassesOfScrolling)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(40));
    const QStringList t12{QStringLiteral("T1"), QStringLiteral("T2")};

    // On screen: found with no wheel event.
    std::optional<QList<Header>> block = Builder::findBlockScrolling(banc.b, {QStringLiteral("T3"), QStringLiteral("T4")});
    ASSERT_TRUE(block);
    EXPECT_EQ(indexes(*block), (QList<qint64>{3, 4}));
    EXPECT_TRUE(banc.wheels().isEmpty());

    // The list at its end: the first pass (later tracks) stops after two steps, the
    // second finds the block, in steps of 0.7 of the area's 700 points (489.99…,
    // sent as 489).
    banc.tracks().scrollTo(banc.tracks().maxOffset());
    block = Builder::findBlockScrolling(banc.b, t12);
    ASSERT_TRUE(block);
    EXPECT_EQ(indexes(*block), (QList<qint64>{1, 2}));
    EXPECT_EQ(banc.wheels(), (QList<qint32>{-489, -489, 489, 489, 489}));

    // No names: both passes to the list's ends, then none.
    banc.desk.clearEvents();
    EXPECT_FALSE(Builder::findBlockScrolling(banc.b, {}));
    EXPECT_EQ(banc.wheels(), (QList<qint32>{-489, -489, -489, -489, 489, 489, 489, 489}));

    // The caller's step limit and test.
    banc.desk.clearEvents();
    int readings = 0;
    EXPECT_FALSE(Builder::scrollPasses(banc.b, 2, [&](const QList<Header>&) {
        ++readings;
        return false;
    }));
    EXPECT_EQ(banc.wheels(), (QList<qint32>{-489, -489, 489, 489}));
    EXPECT_EQ(readings, 4);
    banc.desk.clearEvents();
    EXPECT_TRUE(Builder::scrollPasses(banc.b, 40, [](const QList<Header>& headers) { return headers.last().index >= 20; }));
    EXPECT_EQ(banc.wheels(), (QList<qint32>{-489}));
}

TEST(FindBlockScrolling, WithoutAScrollAreaNoneAtOnce)
{
    Arbre a;
    a.window->add(El(QStringLiteral("AXGroup")).add(Arbre::header(1, QStringLiteral("A"), {220, 140, 245, 44})));
    EXPECT_FALSE(Builder::findBlockScrolling(a.b, {QStringLiteral("B")}));
    EXPECT_TRUE(a.desk.events().isEmpty());
    EXPECT_EQ(a.desk.clock().sleptMs(), 0);
}

TEST(ReadWholeList, EveryReadingNotedAndWhetherBothPassesStoppedAtTheListsEnds)
{
    // 40 tracks, about 16 in view: 1060 points to scroll, in steps of 489.
    struct Case {
        const char* what;
        bool depuisLaFin;  // the list shown at its end, else at its top
        int pas;           // steps per pass
        bool entiere;
        QList<qint32> molette;
        int videeA = 0;    // the list shows no track from this reading on (0: never)
        int pistes = 40;
        bool roueMorte = false;      // the wheel moves nothing
        int cadrePerduApres = 0;      // the area's frame lost after that many steps (0: never)
    };
    const Case cases[] = {
        {"room to spare", false, 60, true, {-489, -489, -489, -489, 489, 489, 489, 489}},
        // Out of steps in the first pass: the answer is known, no second pass.
        {"the end reached in the last step, seen still only by one more", false, 3, false, {-489, -489, -489}},
        {"the end reached and seen still in the last step", false, 4, true, {-489, -489, -489, -489, 489, 489, 489, 489}},
        {"at the end already: the first pass ends in time, the second not", true, 2, false, {-489, -489, 489, 489}},
        // A reading without headers is no end: the rows it should have shown were never read.
        {"an empty reading in the first pass", false, 60, false, {-489, -489}, 2},
        {"an empty reading in the second pass", false, 60, false, {-489, -489, -489, -489, 489, 489}, 6},
        // The area's frame is read before every step: without it the wheel would go
        // nowhere and the list seem to have stopped.
        {"the area's frame lost after the first step", false, 60, false, {-489}, 0, 40, false, 1},
        // A list that never moves is whole only with room below its last row for
        // another: 44 points in the area of 700.
        {"a wheel that moves nothing over a list longer than the area", false, 60, false, {-489, -489, 489, 489}, 0, 40, true},
        {"the same shown from its end", true, 60, false, {-489, -489, 489, 489}, 0, 40, true},
        {"14 tracks under a wheel that moves nothing: 84 points left below", false, 60, true, {-489, -489, 489, 489}, 0, 14, true},
        {"5 tracks, nothing to scroll", false, 60, true, {-489, -489, 489, 489}, 0, 5},
        {"15 tracks, nothing to scroll: 40 points left below, less than a row", false, 60, false, {-489, -489, 489, 489}, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.tracks.wheelMovesNothing = c.roueMorte;
        Banc banc(options);
        banc.tracks().setTracks(sim::SimTracks::numbered(c.pistes));
        if (c.depuisLaFin)
            banc.tracks().scrollTo(banc.tracks().maxOffset());
        if (c.cadrePerduApres > 0)
            banc.tracks().loseAreaFrameAfter(c.cadrePerduApres);
        Builder::visibleHeaders(banc.b);
        QSet<qint64> vues;
        int lectures = 0;
        const QList<Track> quarante = banc.tracks().tracks();
        const bool entiere = Builder::readWholeList(banc.b, c.pas, [&](const QList<Header>& headers) {
            ++lectures;
            // Gone for one reading: the next step shows the list again.
            if (lectures + 1 == c.videeA)
                banc.tracks().setTracks({});
            else if (lectures == c.videeA)
                banc.tracks().setTracks(quarante);
            for (const Header& h : headers)
                vues.insert(h.index);
        });
        EXPECT_EQ(entiere, c.entiere);
        EXPECT_EQ(banc.wheels(), c.molette);
        EXPECT_EQ(lectures, c.molette.size());
        if (entiere) {
            EXPECT_EQ(vues.size(), c.pistes);
        }
    }

    // A list that never moves (nothing here takes the wheel): whole only when its
    // rows lie in the area with room for one more below the last.
    const struct {
        const char* what;
        double haut;    // the first row's top; the area from 140 to 840
        bool entiere;
    } immobiles[] = {
        {"three rows from the area's top", 140, true},
        {"the first row cut by the area's top", 120, false},
        {"the last row 30 points above the area's bottom", 678, false},
        {"the last row a row's height above the area's bottom", 664, true},
    };
    for (const auto& c : immobiles) {
        SCOPED_TRACE(c.what);
        Arbre a;
        El liste(QStringLiteral("AXGroup"));
        for (int i = 0; i < 3; ++i)
            liste.add(Arbre::header(i + 1, QStringLiteral("P%1").arg(i + 1), {220, c.haut + 44 * i, 245, 44}));
        a.window->add(El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700}).add(liste));
        Builder::visibleHeaders(a.b);
        int lectures = 0;
        EXPECT_EQ(Builder::readWholeList(a.b, 60, [&](const QList<Header>&) { ++lectures; }), c.entiere);
        EXPECT_EQ(lectures, 4);
    }

    // Without a scroll area, or with one cached that is gone, nothing scrolls and
    // the rows out of view cannot be read: not the whole list.
    for (const bool perimee : {false, true}) {
        SCOPED_TRACE(perimee ? "a stale area" : "no area");
        Arbre a;
        a.window->add(El(QStringLiteral("AXGroup")).add(Arbre::header(1, QStringLiteral("A"), {220, 140, 245, 44})));
        const sim::NodePtr ancienne = El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700});
        if (perimee)
            a.b.headerArea = sim::handle(ancienne);
        Builder::visibleHeaders(a.b);
        int lectures = 0;
        EXPECT_FALSE(Builder::readWholeList(a.b, 60, [&](const QList<Header>&) { ++lectures; }));
        EXPECT_EQ(lectures, 0);
        EXPECT_TRUE(a.desk.events().isEmpty());
    }
}

TEST(EnsureVisible, ScrollsTheBlockIntoTheAreaLearningTheWheelsDirection)
{
    struct Case {
        const char* what;
        bool reversed;
        QList<qint32> wheels;
        double wheelSign;
    };
    const Case cases[] = {
        // 25 points above the area's top: offset −35, times −1.
        {"the learnt direction is right", false, {35}, -1.0},
        // The list went the other way, 70 points from its target: the sign turns.
        {"the first step moves the block away", true, {35, -70}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.tracks.margin = 2000;
        options.tracks.reversedWheel = c.reversed;
        Banc banc(options);
        banc.tracks().setTracks(sim::SimTracks::numbered(40));
        const QStringList names{QStringLiteral("T10"), QStringLiteral("T11")};
        banc.tracks().scrollTo(9 * 44 + 25);
        const QList<Header> block = *Builder::findBlock(Builder::visibleHeaders(banc.b), names);
        EXPECT_EQ(block.first().frame.top(), 115);

        const QList<Header> shown = Builder::ensureVisible(banc.b, block, names);
        EXPECT_EQ(banc.wheels(), c.wheels);
        EXPECT_EQ(banc.b.wheelSign, c.wheelSign);
        EXPECT_EQ(indexes(shown), (QList<qint64>{10, 11}));
        EXPECT_EQ(frame(shown.first().el)->top(), 150);

        // Already visible: the same records, no wheel event. A later block starts
        // from the learnt direction and keeps it.
        banc.desk.clearEvents();
        EXPECT_EQ(Builder::ensureVisible(banc.b, shown, names), shown);
        EXPECT_TRUE(banc.wheels().isEmpty());
        const QStringList later{QStringLiteral("T30"), QStringLiteral("T31")};
        const QList<Header> below = *Builder::findBlock(Builder::visibleHeaders(banc.b), later);
        const QList<Header> again = Builder::ensureVisible(banc.b, below, later);
        EXPECT_EQ(banc.wheels().size(), 1);
        EXPECT_EQ(banc.b.wheelSign, c.wheelSign);
        EXPECT_GE(frame(again.first().el)->top(), 139);
        EXPECT_LE(frame(again.last().el)->top() + 30, 841);
    }
}

TEST(EnsureVisible, ABlockTallerThanTheAreaAfter12StepsAndNoAreaUnchanged)
{
    sim::SimLogic::Options options;
    options.tracks.margin = 2000;
    Banc banc(options);
    banc.tracks().setTracks(sim::SimTracks::numbered(40));
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("T%1").arg(i);
    const QList<Header> block = *Builder::findBlock(Builder::visibleHeaders(banc.b), names);

    // 20 tracks of 44 points in 700: the top stays 10 points below the area's top,
    // the bottom never shows; after 12 steps the last block found comes back.
    const QList<Header> last = Builder::ensureVisible(banc.b, block, names);
    EXPECT_EQ(banc.wheels(), QList<qint32>(12, 10));
    EXPECT_EQ(indexes(last), indexes(block));
    EXPECT_EQ(banc.b.wheelSign, -1.0);

    // No area: the block as given, nothing sent.
    banc.desk.clearEvents();
    banc.b.headerArea = {};
    EXPECT_EQ(Builder::ensureVisible(banc.b, block, names), block);
    EXPECT_TRUE(banc.desk.events().isEmpty());
}

TEST(ClickHeader, TheClickPointClearOfTheDisclosureControl)
{
    Arbre a;
    struct Case {
        const char* what;
        QRectF header;
        std::optional<QRectF> control;
        QPointF expected;
    };
    const Case cases[] = {
        {"no control", {100, 200, 300, 44}, std::nullopt, {150, 220}},
        {"a control ending 40 points in", {100, 200, 300, 44}, QRectF(126, 213, 14, 14), {150, 220}},
        {"a control ending 50 points in", {100, 200, 300, 44}, QRectF(136, 215, 14, 14), {164, 222}},
        {"a header 16 points tall", {100, 200, 300, 16}, std::nullopt, {150, 208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        El header = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 1 “A”")).frame(c.header);
        if (c.control)
            header.add(El(QStringLiteral("AXDisclosureTriangle")).frame(*c.control));
        a.window->add(header);
        const Header h = *tt::entetes::parseHeader(sim::handle(header));
        a.desk.clearEvents();
        const qint64 before = a.desk.clock().sleptMs();
        Builder::clickHeader(a.b, h, keys::ShiftFlag);
        const QList<sim::PostedEvent> events = a.desk.events();
        ASSERT_EQ(events.size(), 3);
        EXPECT_EQ(events[1].event.kind, EventKind::MouseDown);
        EXPECT_EQ(events[1].event.point, c.expected);
        EXPECT_EQ(events[1].event.flags, keys::ShiftFlag);
        EXPECT_EQ(events[2].event.point, c.expected);
        EXPECT_EQ(a.desk.clock().sleptMs() - before, 60 + 40 + 40 + 150 + 150);
        header.node()->detach();
    }

    // A header no longer shown is clicked where it was read.
    const Header stale{sim::handle(El(QStringLiteral("AXLayoutItem")).node()), QRectF(100, 300, 300, 44), 4, QStringLiteral("D")};
    a.desk.clearEvents();
    Builder::clickHeader(a.b, stale, 0);
    EXPECT_EQ(a.desk.events().value(1).event.point, QPointF(150, 320));
}

TEST(ClickHeader, SelectsInTheSimulatedLogicPlainlyWithShiftAndWithCommand)
{
    Banc banc;
    banc.tracks().setTracks({{.name = QStringLiteral("A")},
                             {.name = QStringLiteral("B")},
                             {.name = QStringLiteral("C")},
                             {.name = QStringLiteral("Bois"), .kind = sim::SimTracks::Kind::FolderStack},
                             {.name = QStringLiteral("Flûtes"), .kind = sim::SimTracks::Kind::SummingStack, .level = 1},
                             {.name = QStringLiteral("Piccolo"), .kind = sim::SimTracks::Kind::SummingStack, .level = 2},
                             {.name = QStringLiteral("Picc 1"), .level = 3}});
    const auto header = [&](const QString& name) {
        for (const Header& h : Builder::visibleHeaders(banc.b))
            if (h.name == name)
                return h;
        return Header{};
    };
    Builder::clickHeader(banc.b, header(QStringLiteral("A")), 0);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("A")});
    Builder::clickHeader(banc.b, header(QStringLiteral("C")), keys::ShiftFlag);
    EXPECT_EQ(banc.tracks().selectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    Builder::clickHeader(banc.b, header(QStringLiteral("B")), keys::CommandFlag);
    EXPECT_EQ(banc.tracks().selectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // A stack two levels down: its control reaches the usual point, the click goes
    // just right of it and selects the stack, which stays open.
    Builder::clickHeader(banc.b, header(QStringLiteral("Piccolo")), 0);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("Piccolo")});
    EXPECT_TRUE(banc.tracks().tracks().at(5).open);
}

TEST(ClickHeader, AStopDuringThePauseAfterTheClickOrAlreadySet)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(3));
    const Header h = Builder::visibleHeaders(banc.b).at(1);

    // The Escape during the pause that follows the click: the run is cancelled.
    banc.desk.clock().schedule(std::chrono::milliseconds(60 + 40 + 40 + 150 + 50), [&] { banc.b.requestStop(); });
    EXPECT_THROW(Builder::clickHeader(banc.b, h, 0), TaskCancelled);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("T2")});

    // Already asked: the click is made, the pause refuses to begin.
    LogicBuilder b2;
    b2.stopRequested = true;
    banc.desk.clearEvents();
    try {
        Builder::clickHeader(b2, h, 0);
        ADD_FAILURE() << "no stop";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
    EXPECT_EQ(banc.desk.events().size(), 3);
}
