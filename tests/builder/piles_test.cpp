// Track Stacks as the builder handles them: open state, indentation, shown
// members, lookup by name, opening and closing, and the bank stack dragged into its
// family's folder, on the simulated Logic in virtual time.

#include "builder/piles.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "builder/listepistes.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"

#include "scenepistes.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Builder::Header;
using scenepistes::Arbre;
using scenepistes::Banc;
using scenepistes::indexes;
using scenepistes::names;
using sim::El;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using State = sim::SimTracks::DisclosureState;

namespace {

// The shown header bearing the name (the first when several do).
Header shownHeader(Banc& banc, const QString& name)
{
    // Clears the builder's cached header parent first, so the listing is not limited by whatever
    // parent an earlier call in the same test stored there.
    banc.b.headerParent = {};
    for (const Header& h : Builder::visibleHeaders(banc.b))
        if (h.name == name)
            return h;
    // ADD_FAILURE records the miss but lets the test go on, and the caller then gets a default
    // Header with no element.
    ADD_FAILURE() << "no header " << name.toStdString();
    return {};
}

// QList::indexOf gives -1 for a name not in the simulated list; the value is narrowed to int so
// callers can test it against zero.
int indexOfName(const sim::SimTracks& tracks, const QString& name)
{
    return int(tracks.names().indexOf(name));
}

// The name must be in the list. The lookup goes by index into the simulated tracks, not through
// the accessibility tree, so it reads Logic's real state even when the header is hidden.
bool isOpen(const sim::SimTracks& tracks, const QString& name)
{
    return tracks.tracks().at(indexOfName(tracks, name)).open;
}

// The lines that begin so.
QStringList starting(const QStringList& lines, const QString& start)
{
    // Keeps the matching lines in their original order, so tests can compare whole sequences of
    // log lines.
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(start))
            out << l;
    return out;
}

// Piano, then the family "Cordes" (a folder stack) with its members, then the bank
// "Alpha" (a summing stack, open) with its two tracks.
QList<Track> familleEtBanque(const QStringList& members = {QStringLiteral("Violons"), QStringLiteral("Altos")})
{
    // With the default members the indexes are Piano 0, Cordes 1, Violons 2, Altos 3, Alpha 4, A1
    // 5 and A2 6. The builder's log numbers headers from one, so Alpha appears as #5 and Violons
    // as #3. Alpha is at level 0, so it starts outside the family.
    QList<Track> out{{.name = QStringLiteral("Piano")}, {.name = QStringLiteral("Cordes"), .kind = Kind::FolderStack}};
    for (const QString& m : members)
        out << Track{.name = m, .level = 1};
    out << Track{.name = QStringLiteral("Alpha"), .kind = Kind::SummingStack} << Track{.name = QStringLiteral("A1"), .level = 1}
        << Track{.name = QStringLiteral("A2"), .level = 1};
    return out;
}

} // namespace

TEST(PileDeployee, TheControlsValueElseItsExpandedStateElseNone)
{
    // The Arbre gives a window to hang each header on, so the parser can reach it through a real
    // handle.
    Arbre a;
    struct Case {
        const char* what;
        std::function<void(El&)> control;   // none: no control
        std::optional<bool> expected;
    };
    // The order of precedence: a numeric AXValue decides by its integer part, then AXExpanded
    // decides. With neither, or with no disclosure control at all, the answer is nullopt rather
    // than false.
    const Case cases[] = {
        {"AXValue 0", [](El& c) { c.value(0.0); }, false},
        {"AXValue 1", [](El& c) { c.value(1.0); }, true},
        {"AXValue 2: any non-zero is open", [](El& c) { c.value(2.0); }, true},
        {"AXValue 0.4 counts by its integer part", [](El& c) { c.value(0.4); }, false},
        {"only AXExpanded, true", [](El& c) { c.attr(ax::Expanded, true); }, true},
        {"only AXExpanded, false", [](El& c) { c.attr(ax::Expanded, false); }, false},
        {"a value that is no number: AXExpanded", [](El& c) { c.value(QStringLiteral("1")).attr(ax::Expanded, false); }, false},
        {"neither", [](El&) {}, std::nullopt},
        {"no control", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh header is built for each case, and its disclosure control is added only when the
        // case supplies one.
        El header = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 1 “Cordes”")).frame({220, 140, 245, 44});
        if (c.control) {
            El control(QStringLiteral("AXDisclosureTriangle"));
            c.control(control);
            header.add(control);
        }
        a.window->add(header);
        EXPECT_EQ(Builder::pileDeployee(*entetes::parseHeader(sim::handle(header))), c.expected);
        // Detaching the header leaves the window empty again, so the next case parses only its own
        // header.
        header.node()->detach();
    }
}

TEST(Retrait, TheSmallestLeftEdgeOfTheChildrenElseTheStoredFrame)
{
    Arbre a;
    // Of the children with full frames, the left edges are 150, 130 and 340, so 130 is expected.
    // The AXGroup at 90 has only a position, and it must not win.
    const sim::NodePtr header = El(QStringLiteral("AXLayoutItem"))
                                    .description(QStringLiteral("Track 1 “Cors”"))
                                    .frame({100, 200, 300, 44})
                                    .add(El(QStringLiteral("AXStaticText")).frame({150, 210, 100, 16}))
                                    .add(El(QStringLiteral("AXImage")).frame({130, 213, 14, 14}))
                                    .add(El(QStringLiteral("AXGroup")).attr(ax::Position, QPointF(90, 210)))
                                    .add(El(QStringLiteral("AXButton")).frame({340, 210, 20, 16}));
    a.window->add(header);
    const Header h = *entetes::parseHeader(sim::handle(header));
    // A child with a position but no size does not count.
    EXPECT_EQ(Builder::retrait(h), 130);

    // No child with a frame: the header's left edge as it was read, not as it is now.
    const sim::NodePtr bare = El(QStringLiteral("AXLayoutItem"))
                                  .description(QStringLiteral("Track 2 “Tuba”"))
                                  .frame({100, 244, 300, 44})
                                  .add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Tuba")));
    a.window->add(bare);
    const Header tuba = *entetes::parseHeader(sim::handle(bare));
    // The header is moved after parsing to show that retrait uses the frame captured in the
    // Header, here with left 100, and not a fresh read of 400.
    bare->frame->moveLeft(400);
    EXPECT_EQ(Builder::retrait(tuba), 100);
}

TEST(MembresVisibles, TheHeadersAfterTheStackIndentedFurtherOrUnderAnotherParent)
{
    Banc banc;
    // Bois holds Flûtes, Banque and Hautbois, and Harpe at level 0 ends it. Cordes is closed, so
    // Violons is not shown, and the next header, Tuba, is at Cordes' own indentation.
    banc.tracks().setTracks({{.name = QStringLiteral("Piano")},
                             {.name = QStringLiteral("Bois"), .kind = Kind::FolderStack},
                             {.name = QStringLiteral("Flûtes"), .level = 1},
                             {.name = QStringLiteral("Banque"), .kind = Kind::SummingStack, .level = 1},
                             {.name = QStringLiteral("Hautbois"), .level = 2},
                             {.name = QStringLiteral("Harpe")},
                             {.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = false},
                             {.name = QStringLiteral("Violons"), .level = 1},
                             {.name = QStringLiteral("Tuba")},
                             {.name = QStringLiteral("Cuivres"), .kind = Kind::SummingStack}});
    struct Case {
        const char* stack;
        QStringList members;
    };
    const Case cases[] = {
        {"Bois", {QStringLiteral("Flûtes"), QStringLiteral("Banque"), QStringLiteral("Hautbois")}},
        // A header back at the stack's indentation ends the list.
        {"Banque", {QStringLiteral("Hautbois")}},
        {"Cordes", {}},
        // The last header shown.
        {"Cuivres", {}},
    };
    // Every case runs both with and without the cache. membresVisibles must leave sansCache as it
    // was and must store the track list itself as the header parent.
    for (const bool sansCache : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stack);
            // shownHeader clears headerParent, so the stale window handle has to be set after the
            // stack is found.
            const Header stack = shownHeader(banc, QString::fromUtf8(c.stack));
            // A cached parent that no longer holds the list: the whole window is read.
            banc.b.headerParent = sim::handle(banc.logic.tracksWindow());
            banc.b.sansCache = sansCache;
            EXPECT_EQ(names(Builder::membresVisibles(banc.b, stack)), c.members);
            EXPECT_EQ(banc.b.sansCache, sansCache);
            EXPECT_EQ(banc.b.headerParent, sim::handle(banc.tracks().list()));
        }
    }
    // A stack no longer shown has no member shown.
    const Header hidden{{}, QRectF(220, 140, 245, 44), 42, QStringLiteral("Gone")};
    EXPECT_TRUE(Builder::membresVisibles(banc.b, hidden).isEmpty());
}

TEST(MembresVisibles, MembersHeldByAnotherParentThanTheStacksCountWhateverTheirIndentation)
{
    // Here members sit in their own group elements and indentation is zero, so the only thing that
    // can tell members apart is the parent that holds them.
    sim::SimLogic::Options options;
    options.tracks.memberGroups = true;
    options.tracks.indent = 0;
    Banc banc(options);
    banc.tracks().setTracks({{.name = QStringLiteral("Bois"), .kind = Kind::FolderStack},
                             {.name = QStringLiteral("Flûtes"), .level = 1},
                             {.name = QStringLiteral("Banque"), .kind = Kind::SummingStack, .level = 1},
                             {.name = QStringLiteral("Hautbois"), .level = 2},
                             {.name = QStringLiteral("Harpe")}});
    const Header bois = shownHeader(banc, QStringLiteral("Bois"));
    EXPECT_EQ(names(Builder::membresVisibles(banc.b, bois)),
              (QStringList{QStringLiteral("Flûtes"), QStringLiteral("Banque"), QStringLiteral("Hautbois")}));
    // The group path gives its answer without setting the no-cache flag.
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(MembresVisibles, AHeaderAtMostSixPointsFurtherUnderTheSameParentEndsTheList)
{
    Arbre a;
    // The header number goes into the description, so it becomes the parsed index. A stack also
    // gets a disclosure triangle at left and its text 22 points further in. Its retrait is
    // therefore 226.
    const auto header = [](qint64 number, double top, double left, bool stack = false) {
        El h = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track %1 “H%1”").arg(number)).frame({220, top, 245, 44});
        if (stack)
            h.add(El(QStringLiteral("AXDisclosureTriangle")).value(1.0).frame({left, top + 13, 14, 14}));
        h.add(El(QStringLiteral("AXStaticText")).frame({stack ? left + 22 : left, top + 12, 100, 16}));
        return h;
    };
    // Text left edges against 226: H2 at 250 is 24 further in and H3 at 233 is 7 further in, so
    // both are members. H4 at 232 is only 6 further in, which ends the list, so H5 at 250 is never
    // reached.
    const sim::NodePtr list = El(QStringLiteral("AXLayoutArea"))
                                  .add(header(1, 140, 226, true))
                                  .add(header(2, 184, 250))
                                  .add(header(3, 228, 233))
                                  .add(header(4, 272, 232))
                                  .add(header(5, 316, 250));
    // The list sits in a scroll area, as membresVisibles expects. The stack is the first child of
    // the list.
    a.window->add(El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700}).add(list));
    const Header stack = *entetes::parseHeader(sim::handle(list->children.first()));
    EXPECT_EQ(indexes(Builder::membresVisibles(a.b, stack)), (QList<qint64>{2, 3}));
}

TEST(StackHeaderNamed, TheLowestStackOfTheNameScrolledIntoView)
{
    struct Case {
        const char* what;
        QList<Track> tracks;
        QString wanted;
        // The expected index counts from one, as the builder's log does, so 0 can stand for not
        // found.
        qint64 index;   // 0: none
        bool scrolls;
    };
    // Forty numbered tracks come before Cuivres, which puts Cuivres at index 41. It is below the
    // shown area, so the lookup has to scroll to find it.
    QList<Track> far = sim::SimTracks::numbered(40);
    far << Track{.name = QStringLiteral("Cuivres"), .kind = Kind::SummingStack} << Track{.name = QStringLiteral("Cors"), .level = 1};
    const Case cases[] = {
        {"a stack and a track of its name below it: the stack",
         {{.name = QStringLiteral("Strings"), .kind = Kind::SummingStack, .open = false},
          {.name = QStringLiteral("Violins"), .level = 1},
          {.name = QStringLiteral("Strings")}},
         QStringLiteral("Strings"), 1, false},
        {"two stacks of the same normalised name: the lower",
         {{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack},
          {.name = QStringLiteral("Piano")},
          {.name = QStringLiteral("cordes\u00A0"), .kind = Kind::FolderStack}},
         QStringLiteral("Cordes"), 3, false},
        {"an ellipsis and the case are dropped", {{.name = QStringLiteral("Piano")}, {.name = QStringLiteral("cordes"), .kind = Kind::SummingStack}},
         QStringLiteral("Cordes…"), 2, false},
        {"a track of the name is no stack", {{.name = QStringLiteral("Cordes")}}, QStringLiteral("Cordes"), 0, false},
        {"found only after scrolling, then shown", far, QStringLiteral("Cuivres"), 41, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(c.tracks);
        const std::optional<Header> h = Builder::stackHeaderNamed(banc.b, c.wanted);
        EXPECT_EQ(h ? h->index : 0, c.index);
        // Wheel events are expected exactly when the stack was off screen or was never found. A
        // stack already shown is returned without scrolling.
        EXPECT_EQ(!banc.wheels().isEmpty(), c.scrolls || c.index == 0);
        if (h) {
            // A returned header must lie inside the scroll area, allowing one point of slack at
            // each end and taking 30 points of its height.
            const QRectF area = banc.tracks().areaFrame();
            const QRectF now = *frame(h->el);
            EXPECT_GE(now.top(), area.top() - 1);
            EXPECT_LE(now.top() + 30, area.bottom() + 1);
        }
    }

    // No header area to scroll: none at once, nothing sent.
    Arbre a;
    // The header sits under a plain AXGroup, not under a scroll area. The lookup must then give up
    // at once, with no events and no virtual sleep.
    a.window->add(El(QStringLiteral("AXGroup")).add(Arbre::header(1, QStringLiteral("Cordes"), {220, 140, 245, 44})));
    EXPECT_FALSE(Builder::stackHeaderNamed(a.b, QStringLiteral("Cordes")));
    EXPECT_TRUE(a.desk.events().isEmpty());
    EXPECT_EQ(a.desk.clock().sleptMs(), 0);
}

TEST(StackHeaderNamed, TheLookupScrollsAtMost40StepsEachWay)
{
    // 0.7 of the 700-point area is 490 points a step: forty steps go down 19,600
    // points, about 445 tracks, short of a stack after 500 of them.
    Banc banc;
    // Cuivres follows 500 numbered tracks, at index 501, which is beyond forty steps of the
    // search.
    QList<Track> list = sim::SimTracks::numbered(500);
    list << Track{.name = QStringLiteral("Cuivres"), .kind = Kind::SummingStack};
    banc.tracks().setTracks(list);
    EXPECT_FALSE(Builder::stackHeaderNamed(banc.b, QStringLiteral("Cuivres")));
    // The failed search posts eighty wheel events: forty of -489 going down, then forty of 489
    // coming back.
    EXPECT_EQ(banc.wheels(), QList<qint32>(40, -489) + QList<qint32>(40, 489));

    // Within reach, found on the way down.
    list = sim::SimTracks::numbered(400);
    list << Track{.name = QStringLiteral("Cuivres"), .kind = Kind::SummingStack};
    banc.tracks().setTracks(list);
    // The list goes back to the top and the event log is cleared, so this search is counted from
    // the top on its own.
    banc.tracks().scrollTo(0);
    banc.desk.clearEvents();
    const std::optional<Header> h = Builder::stackHeaderNamed(banc.b, QStringLiteral("Cuivres"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->index, 401);
    // Cuivres at index 401 is within reach, so the search stops on the way down, after no more
    // than forty steps.
    EXPECT_LE(banc.wheels().size(), 40);
}

TEST(BasculerPile, OpensOrClosesByClickThenPressThenValueAndSaysWhichWorked)
{
    using Toggles = sim::SimTracks::Toggles;
    struct Case {
        const char* what;
        State state;
        Toggles toggles;
        bool open;       // before
        bool ouvrir;
        QStringList lines;
        bool found;
        bool openAfter;
        int clicks;
    };
    const QStringList none;
    // The expected log text names the method that worked: 1 is a mouse click, 2 is AXPress and 3
    // is writing the value. When every method fails, the call returns none and logs a warning, and
    // the track stays in the state it started in.
    const Case cases[] = {
        {"already closed, asked to close: nothing sent", State::Value, {}, false, false, none, true, false, 0},
        {"already open, asked to open", State::Expanded, {}, true, true, none, true, true, 0},
        {"a click opens it", State::Value, {}, false, true, {QStringLiteral("[pile] « Cordes » ouverte (méthode 1)")}, true, true, 1},
        {"a click closes it", State::Expanded, {}, true, false, {QStringLiteral("[pile] « Cordes » refermée (méthode 1)")}, true, false, 1},
        {"clicks ignored, AXPress answered", State::Value, {.click = false}, false, true,
         {QStringLiteral("[pile] « Cordes » ouverte (méthode 2)")}, true, true, 1},
        {"only the value written", State::Value, {.click = false, .press = false}, true, false,
         {QStringLiteral("[pile] « Cordes » refermée (méthode 3)")}, true, false, 1},
        {"nothing works: opening", State::Value, {.click = false, .press = false, .value = false}, false, true,
         {QStringLiteral("[pile] ⚠︎ « Cordes » : impossible de l'ouvrir")}, false, false, 1},
        {"nothing works: closing", State::Value, {.click = false, .press = false, .value = false}, true, false,
         {QStringLiteral("[pile] ⚠︎ « Cordes » : impossible de la refermer")}, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state option makes the simulated control report its state by value or by AXExpanded.
        // The toggles option turns off each way of changing it.
        sim::SimLogic::Options options;
        options.tracks.state = c.state;
        options.tracks.toggles = c.toggles;
        Banc banc(options);
        banc.tracks().setTracks({{.name = QStringLiteral("Piano")},
                                 {.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = c.open},
                                 {.name = QStringLiteral("Violons"), .level = 1},
                                 {.name = QStringLiteral("Harpe")}});
        // The disclosure control is the first child of Cordes' header, at track index 1. Its
        // centre is where a click must land.
        const QRectF control = *frame(kids(sim::handle(banc.tracks().header(1))).value(0));

        const std::optional<Header> h = Builder::basculerPile(banc.b, QStringLiteral("Cordes"), c.ouvrir);
        EXPECT_EQ(h.has_value(), c.found);
        if (h) {
            // Cordes is at track index 1, which the builder numbers 2.
            EXPECT_EQ(h->index, 2);
            // The returned header reflects the state after the toggle, not the state read before
            // it.
            EXPECT_EQ(Builder::pileDeployee(*h), c.ouvrir);
        }
        EXPECT_EQ(isOpen(banc.tracks(), QStringLiteral("Cordes")), c.openAfter);
        EXPECT_EQ(banc.journal.textes(), c.lines);
        // Method 1 clicks the control's centre once, with no modifier.
        const QList<sim::PostedEvent> downs = banc.events(EventKind::MouseDown);
        // The click is tried first whenever a change is needed, so every case that acts posts
        // exactly one mouse down, even when a later method is the one that works.
        EXPECT_EQ(downs.size(), c.clicks);
        for (const sim::PostedEvent& e : downs) {
            EXPECT_EQ(e.event.point, control.center());
            EXPECT_EQ(e.flags, 0u);
        }
        if (c.clicks == 0) {
            // When the stack is already in the requested state, nothing at all reaches the
            // desktop.
            EXPECT_TRUE(banc.desk.events().isEmpty());
        }
    }
}

TEST(BasculerPile, AControlTellingNothingIsPressedOnceWhenTheShownMembersSaySoAndNotChecked)
{
    using Toggles = sim::SimTracks::Toggles;
    struct Case {
        const char* what;
        Toggles toggles;
        bool open;
        bool ouvrir;
        int presses;
        bool openAfter;
    };
    const Case cases[] = {
        {"members shown, asked to close: one press", {}, true, false, 1, false},
        {"members shown, asked to open: no press", {}, true, true, 0, true},
        {"none shown, asked to open: one press", {}, false, true, 1, true},
        {"a press that does nothing is not checked", {.press = false}, true, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        // With State::Nothing the control reports neither a value nor AXExpanded. The current
        // state must then be judged from whether the stack's members are shown.
        options.tracks.state = State::Nothing;
        options.tracks.toggles = c.toggles;
        Banc banc(options);
        banc.tracks().setTracks({{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = c.open},
                                 {.name = QStringLiteral("Violons"), .level = 1},
                                 {.name = QStringLiteral("Harpe")}});
        // The control is the first child of the Cordes header. Its press counter shows how many
        // AXPress actions it received.
        const sim::NodePtr control = banc.tracks().header(0)->children.first();

        const std::optional<Header> h = Builder::basculerPile(banc.b, QStringLiteral("Cordes"), c.ouvrir);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->index, 1);
        // One press is made only when the shown members say the state differs from the request.
        // The result is not re-read, so a press that changes nothing still returns the header.
        EXPECT_EQ(control->presses, c.presses);
        EXPECT_EQ(isOpen(banc.tracks(), QStringLiteral("Cordes")), c.openAfter);
        // This path logs nothing and posts no mouse down, because it presses the control directly.
        EXPECT_TRUE(banc.journal.textes().isEmpty());
        EXPECT_TRUE(banc.events(EventKind::MouseDown).isEmpty());
    }
}

TEST(BasculerPile, AStackNotFoundGivesNoneSilentlyAndAStopEndsTheCall)
{
    Banc banc;
    banc.tracks().setTracks({{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = false},
                             {.name = QStringLiteral("Violons"), .level = 1}});
    // An unknown name gives nullopt and adds no line to the journal.
    EXPECT_FALSE(Builder::basculerPile(banc.b, QStringLiteral("Cuivres"), true));
    EXPECT_TRUE(banc.journal.textes().isEmpty());

    // The Escape during the pause after the click: the run is cancelled; the stack
    // opened all the same.
    const qint64 start = banc.desk.clock().monotonicMs();
    // The stop is requested 600 ms into the virtual clock, during the wait that follows the click.
    banc.desk.clock().schedule(600ms, [&] { banc.b.requestStop(); });
    EXPECT_THROW(Builder::basculerPile(banc.b, QStringLiteral("Cordes"), true), TaskCancelled);
    // The cancellation ends the call well inside the pause. The click has already taken effect, so
    // the stack stays open.
    EXPECT_LT(banc.desk.clock().monotonicMs() - start, 1500);
    EXPECT_TRUE(isOpen(banc.tracks(), QStringLiteral("Cordes")));

    // Already asked: the first wait refuses to begin, nothing is clicked.
    LogicBuilder stopped;
    stopped.logic = banc.b.logic;
    stopped.app = banc.b.app;
    stopped.stopRequested = true;
    banc.desk.clearEvents();
    try {
        Builder::basculerPile(stopped, QStringLiteral("Cordes"), false);
        ADD_FAILURE() << "no stop";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
    EXPECT_TRUE(banc.desk.events().isEmpty());
}

TEST(EstDansFamille, TheBankStillFollowingTheClosedFamilyAnywhereInTheListIsOutside)
{
    struct Case {
        const char* what;
        QList<Track> tracks;
        std::optional<bool> expected;
    };
    QList<Track> inside = familleEtBanque();
    // Alpha is made a level 1 member of Cordes, and its own tracks are moved to level 2.
    inside[4].level = 1;
    inside[5].level = 2;
    inside[6].level = 2;
    // Outside, with forty tracks between: not shown while the family is closed.
    QList<Track> farBelow = familleEtBanque();
    // Forty tracks inserted at index 4 push Alpha far below Altos. With Cordes closed, Alpha then
    // falls out of the shown area.
    for (int i = 0; i < 40; ++i)
        farBelow.insert(4, Track{.name = QStringLiteral("T%1").arg(i)});
    const Case cases[] = {
        {"inside", inside, true},
        {"outside, shown after the family", familleEtBanque(), false},
        {"outside, scrolled out of view", farBelow, false},
        {"no family", {{.name = QStringLiteral("Alpha"), .kind = Kind::SummingStack}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(c.tracks);
        // The answer is nullopt when there is no family at all. Otherwise it says whether Alpha
        // disappears while Cordes is closed.
        EXPECT_EQ(Builder::estDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes")), c.expected);
        // The optional is tested for a value, so this block runs for both the true and the false
        // answers.
        if (c.expected) {
            // Closed to look, open again.
            EXPECT_TRUE(isOpen(banc.tracks(), QStringLiteral("Cordes")));
            EXPECT_EQ(starting(banc.journal.textes(), QStringLiteral("[pile] « Cordes »")),
                      (QStringList{QStringLiteral("[pile] « Cordes » refermée (méthode 1)"), QStringLiteral("[pile] « Cordes » ouverte (méthode 1)")}));
            EXPECT_TRUE(banc.b.headerParent.isNull());
        }
    }
}

TEST(RangerDansFamille, TheBankDraggedAboveTheFamilysFirstMemberAndVerified)
{
    struct Case {
        const char* what;
        double dropBefore;
        QStringList names;
        QStringList lines;
    };
    // The numbers in the message count from one: Alpha is track 4, shown as #5, and Violons is
    // track 2, shown as #3.
    const QString glisser = QStringLiteral("[pile] glisser « Alpha » #5 vers « Cordes » (avant « Violons » #3), essai 1");
    const QString fermeBanque = QStringLiteral("[pile] « Alpha » refermée (méthode 1)");
    const QString succes = QStringLiteral("✓ pile « Alpha » rangée dans « Cordes »");
    const Case cases[] = {
        // Right after the family: seen at once, the family never closed.
        {"the family's first member", 0.5,
         {QStringLiteral("Piano"), QStringLiteral("Cordes"), QStringLiteral("Alpha"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("Violons"),
          QStringLiteral("Altos")},
         {fermeBanque, glisser, succes}},
        // Logic put it below the first member: hidden under the closed family.
        {"after another member", 0.05,
         {QStringLiteral("Piano"), QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("Alpha"), QStringLiteral("A1"), QStringLiteral("A2"),
          QStringLiteral("Altos")},
         {fermeBanque, glisser, QStringLiteral("[pile] « Cordes » refermée (méthode 1)"), QStringLiteral("[pile] « Cordes » ouverte (méthode 1)"), succes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        // The simulated drop setting decides where Logic inserts the bank. With 0.5 it lands
        // before Violons, and with 0.05 it lands after Violons.
        options.tracks.dropBefore = c.dropBefore;
        Banc banc(options);
        banc.tracks().setTracks(familleEtBanque());

        EXPECT_TRUE(Builder::rangerDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes")));
        EXPECT_EQ(banc.tracks().names(), c.names);
        // Success means Alpha's enclosing stack is Cordes at index 1. Cordes is left open and
        // Alpha stays closed.
        EXPECT_EQ(banc.tracks().stackOf(indexOfName(banc.tracks(), QStringLiteral("Alpha"))), 1);
        EXPECT_TRUE(isOpen(banc.tracks(), QStringLiteral("Cordes")));
        EXPECT_FALSE(isOpen(banc.tracks(), QStringLiteral("Alpha")));
        EXPECT_EQ(banc.journal.textes(), c.lines);
    }
}

TEST(RangerDansFamille, TheDragAsTimedFromJustRightOfEachControlToThreePointsBelowTheTargetsTop)
{
    struct Case {
        const char* what;
        QList<Track> tracks;
        QPointF grab;
        QPointF drop;
    };
    // Members indented 30 points: the target's control ends 50 points in, the
    // bank's 20 points in (14 points right of it is left of the usual 50).
    const QList<Track> withControls{{.name = QStringLiteral("Piano")},
                                    {.name = QStringLiteral("Cordes"), .kind = Kind::FolderStack},
                                    {.name = QStringLiteral("Beta"), .kind = Kind::SummingStack, .level = 1, .open = false},
                                    {.name = QStringLiteral("B1"), .level = 2},
                                    {.name = QStringLiteral("Alpha"), .kind = Kind::SummingStack},
                                    {.name = QStringLiteral("A1"), .level = 1}};
    // A target 20 points tall at y = 300.
    const QList<Track> shortTarget{{.name = QStringLiteral("Piano")},
                                   {.name = QStringLiteral("Orgue")},
                                   {.name = QStringLiteral("Cordes"), .kind = Kind::FolderStack, .height = 72},
                                   {.name = QStringLiteral("Violons"), .level = 1, .height = 20},
                                   {.name = QStringLiteral("Alpha"), .kind = Kind::SummingStack},
                                   {.name = QStringLiteral("A1"), .level = 1}};
    const Case cases[] = {
        {"disclosure controls on both", withControls, {254, 292}, {284, 231}},
        {"a target 20 points tall", shortTarget, {254, 340}, {270, 303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.tracks.indent = 30;
        Banc banc(options);
        banc.tracks().setTracks(c.tracks);
        // The event log is cleared at the moment the drag line is logged. Events before it, such
        // as the bank's closing click, are dropped, and the drag's own events come first.
        banc.b.log = [&](const QString& line) {
            if (line.startsWith(QStringLiteral("[pile] glisser")))
                banc.desk.clearEvents();
        };

        EXPECT_TRUE(Builder::rangerDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes")));
        const QList<sim::PostedEvent> events = banc.desk.events();
        // The drag posts 28 events: a move, a down, 25 drags and an up.
        ASSERT_GE(events.size(), 28);
        // Moved to the grab point, down 100 ms later, 25 dragged events on the
        // straight line 25 ms apart from 150 ms after that, up 400 ms after the
        // last, at the drop point; no modifier.
        const qint64 t0 = events[0].atMs;
        EXPECT_EQ(events[0].event.kind, EventKind::MouseMoved);
        EXPECT_EQ(events[0].event.point, c.grab);
        EXPECT_EQ(events[1].event.kind, EventKind::MouseDown);
        EXPECT_EQ(events[1].event.point, c.grab);
        EXPECT_EQ(events[1].atMs - t0, 100);
        for (int i = 1; i <= 25; ++i) {
            const sim::PostedEvent& e = events[1 + i];
            EXPECT_EQ(e.event.kind, EventKind::MouseDragged);
            // Drag i is i/25 of the way along the line, so the 25th lands exactly on the drop
            // point.
            EXPECT_EQ(e.event.point, c.grab + (c.drop - c.grab) * (i / 25.0));
            // The first drag comes 250 ms after t0, which is the 100 ms before the down plus 150
            // ms. Each later drag adds 25 ms, so the last is at 850 ms.
            EXPECT_EQ(e.atMs - t0, 250 + 25 * (i - 1));
        }
        EXPECT_EQ(events[27].event.kind, EventKind::MouseUp);
        EXPECT_EQ(events[27].event.point, c.drop);
        // The up comes at 1275 ms: 100 + 150 + 625, which is twenty-five steps of 25 ms, + 400.
        EXPECT_EQ(events[27].atMs - t0, 100 + 150 + 625 + 400);
        for (int i = 0; i < 28; ++i)
            EXPECT_EQ(events[i].flags, 0u);
        // The drag must still file Alpha under Cordes, whatever the indentation or the target's
        // height.
        EXPECT_EQ(banc.tracks().stackOf(indexOfName(banc.tracks(), QStringLiteral("Alpha"))), indexOfName(banc.tracks(), QStringLiteral("Cordes")));
    }
}

TEST(RangerDansFamille, AFailedFirstAttemptIsMadeAgainOnce)
{
    Banc banc;
    banc.tracks().setTracks(familleEtBanque());
    // Logic's alert comes up during the first drag and is answered a second later.
    QStringList lines;
    // The alert appears only once the first attempt is logged. It is answered with its OK button
    // one virtual second later, which makes that attempt fail.
    banc.b.log = [&](const QString& line) {
        lines << line;
        if (line.endsWith(QStringLiteral("essai 1"))) {
            const sim::NodePtr alert = banc.logic.showAlert({QStringLiteral("A plug-in crashed")}, {QStringLiteral("OK")});
            banc.desk.clock().schedule(1s, [alert] { accessibility().performAction(sim::handle(alert->find(QStringLiteral("AXButton"))), ax::Press); });
        }
    };

    EXPECT_TRUE(Builder::rangerDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes")));
    const QStringList drags = starting(lines, QStringLiteral("[pile] glisser"));
    // There is exactly one retry, logged as attempt 2 with the same indexes. Success is logged
    // once and as the last line.
    ASSERT_EQ(drags.size(), 2);
    EXPECT_TRUE(drags[0].endsWith(QStringLiteral("essai 1")));
    EXPECT_EQ(drags[1], QStringLiteral("[pile] glisser « Alpha » #5 vers « Cordes » (avant « Violons » #3), essai 2"));
    EXPECT_EQ(starting(lines, QStringLiteral("✓")), QStringList{QStringLiteral("✓ pile « Alpha » rangée dans « Cordes »")});
    EXPECT_EQ(lines.last(), QStringLiteral("✓ pile « Alpha » rangée dans « Cordes »"));
    // The builder's own handling leaves the alert's answer to the scheduled press, so OK is the
    // only answer Logic records.
    EXPECT_EQ(banc.logic.alertAnswers(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(banc.tracks().stackOf(indexOfName(banc.tracks(), QStringLiteral("Alpha"))), 1);
}

TEST(RangerDansFamille, FailuresWarnAndAnswerFalse)
{
    const QString warning = QStringLiteral("⚠︎ pile « Alpha » : impossible de la ranger dans « Cordes »");
    struct Case {
        const char* what;
        QList<Track> tracks;
        std::function<void(Banc&)> prepare;
        int drags;    // "[pile] glisser" lines
        bool posted;  // mouse buttons reached the desktop
    };
    // The bank far below the family: dragged onto where the family's first member
    // was before the list scrolled to the bank, it lands among the tracks and stays
    // out of view while the family is closed.
    QList<Track> farBelow = familleEtBanque();
    for (int i = 0; i < 40; ++i)
        farBelow.insert(4, Track{.name = QStringLiteral("T%1").arg(i)});
    // Cordes is the last track and has no members, so there is no member to drop above. The call
    // gives up before any drag and before any click.
    QList<Track> familyLast{{.name = QStringLiteral("Piano")},
                            {.name = QStringLiteral("Alpha"), .kind = Kind::SummingStack, .open = false},
                            {.name = QStringLiteral("A1"), .level = 1},
                            {.name = QStringLiteral("Cordes"), .kind = Kind::FolderStack}};
    const Case cases[] = {
        {"the family last, with no members: no drag", familyLast, nullptr, 0, false},
        {"no bank", {{.name = QStringLiteral("Cordes"), .kind = Kind::FolderStack}, {.name = QStringLiteral("Violons"), .level = 1}}, nullptr, 0, false},
        {"no family", familleEtBanque().mid(4), nullptr, 0, true},
        {"Logic cannot be brought in front: nothing posted", familleEtBanque(),
         [](Banc& banc) {
             // Alpha is closed beforehand, so no closing click is needed. With activation refused,
             // both attempts are logged, but no button event reaches the desktop.
             banc.tracks().setOpen(4, false);
             banc.logic.app().refusesActivation = true;
             banc.desk.setFrontmost(banc.desk.self().pid);
         },
         2, false},
        {"left outside, out of view while the family is closed", farBelow, nullptr, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(c.tracks);
        if (c.prepare)
            c.prepare(banc);

        EXPECT_FALSE(Builder::rangerDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes")));
        const QStringList lines = banc.journal.textes();
        EXPECT_EQ(starting(lines, QStringLiteral("[pile] glisser")).size(), c.drags);
        // Every failure ends with the same warning, written exactly once as the journal's last
        // line.
        EXPECT_EQ(lines.value(lines.size() - 1), warning);
        EXPECT_EQ(lines.count(warning), 1);
        EXPECT_EQ(!banc.events(EventKind::MouseDown).isEmpty(), c.posted);
        if (c.drags == 0) {
            EXPECT_TRUE(banc.events(EventKind::MouseDragged).isEmpty());
        }
        const int alpha = indexOfName(banc.tracks(), QStringLiteral("Alpha"));
        // Alpha is absent in the no-bank case, where the index is -1. Wherever it exists, it must
        // end up in no stack.
        if (alpha >= 0) {
            EXPECT_EQ(banc.tracks().stackOf(alpha), -1);
        }
    }
}

TEST(RangerDansFamille, AStopDuringTheDragLetsItFinishThenEndsTheCall)
{
    Banc banc;
    banc.tracks().setTracks(familleEtBanque());
    banc.b.log = [&](const QString& line) {
        if (line.startsWith(QStringLiteral("[pile] glisser")))
            banc.desk.clock().schedule(500ms, [&] { banc.b.requestStop(); });
    };
    try {
        Builder::rangerDansFamille(banc.b, QStringLiteral("Alpha"), QStringLiteral("Cordes"));
        ADD_FAILURE() << "no stop";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
    // The drag still runs to its end, with all 25 drag events. The stop only takes effect
    // afterwards.
    EXPECT_EQ(banc.events(EventKind::MouseDragged).size(), 25);
    EXPECT_EQ(banc.events(EventKind::MouseUp).size(), 2);   // the bank's click, the drop
}
