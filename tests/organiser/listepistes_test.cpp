// The organiser's track list: headers read from the main window (quick path and
// full reading, the caches), the whole list collected by wheel steps, a header
// brought into view and clicked, and the wheel itself; on the simulated Logic's
// tracks area and on lists built by the tests, in virtual time.

#include "etapes.h"
#include "scene.h"

#include "automation/entetes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Header = ProjectOrganizer::Header;

namespace {

// The vertical wheel deltas posted, each checked to be one pixel wheel over a
// point the pointer was moved to first.
QList<qint32> molettes(const sim::SimDesktop& desk)
{
    QList<qint32> out;
    const QList<sim::PostedEvent> events = desk.events();
    for (qsizetype i = 0; i < events.size(); ++i) {
        const InputEvent& e = events.at(i).event;
        if (e.kind != EventKind::ScrollWheel)
            continue;
        EXPECT_EQ(e.wheelCount, 1);
        EXPECT_EQ(e.wheelX, 0);
        EXPECT_TRUE(i > 0 && events.at(i - 1).event.kind == EventKind::MouseMoved);
        out << e.wheelY;
    }
    return out;
}

QList<qint64> numeros(const QList<Header>& headers)
{
    QList<qint64> out;
    for (const Header& h : headers)
        out << h.index;
    return out;
}

QStringList noms(const QList<Header>& headers)
{
    QStringList out;
    for (const Header& h : headers)
        out << h.name;
    return out;
}

El entete(const QString& texte, const QRectF& f)
{
    return El(QStringLiteral("AXLayoutItem")).description(texte).frame(f);
}

// The simulated Logic in front, its tracks area showing these tracks.
struct Liste : test::OrganiserScene {
    explicit Liste(sim::SimLogic::Options options = {}, int pistes = 0)
        : test::OrganiserScene(std::move(options))
    {
        desk.setFrontmost(logic.pid());
        if (pistes > 0)
            logic.tracks().setTracks(sim::SimTracks::numbered(pistes));
    }

    sim::SimTracks& tracks() { return logic.tracks(); }
    QRectF zone() const { return logic.tracks().areaFrame(); }
};

sim::SimLogic::Options options(bool inverse = false, double hauteur = 44)
{
    sim::SimLogic::Options o;
    o.tracks.reversedWheel = inverse;
    o.tracks.trackHeight = hauteur;
    return o;
}

// A list of the test's own in Logic's main window: a scroll area holding a layout
// area of ten headers numbered from the first; a wheel delta moves the numbers by
// five per event (a negative delta towards higher numbers), never below 1 when
// bounded.
struct Infinie : test::OrganiserScene {
    sim::NodePtr area;
    sim::NodePtr list;
    qint64 premier = 1;
    bool borne = true;
    bool fige = false;

    explicit Infinie(qint64 depart)
        : premier(depart)
    {
        desk.setFrontmost(logic.pid());
        list = El(QStringLiteral("AXLayoutArea"));
        area = El(QStringLiteral("AXScrollArea")).frame({600, 100, 300, 500}).add(list);
        area->onScroll = [this](sim::Node&, const InputEvent& e) {
            if (fige || e.wheelY == 0)
                return;
            premier += e.wheelY < 0 ? 5 : -5;
            if (borne)
                premier = std::max<qint64>(premier, 1);
            dessiner();
        };
        logic.tracksWindow()->add(area);
        // The simulated tracks area shows nothing.
        logic.tracks().setTracks({});
        dessiner();
    }

    void dessiner()
    {
        for (const sim::NodePtr& c : QList<sim::NodePtr>(list->children))
            c->detach();
        for (int i = 0; i < 10; ++i)
            list->add(entete(QStringLiteral("Track %1 “P%1”").arg(premier + i), QRectF(600, 100 + 50 * i, 285, 50)));
    }
};

} // namespace

TEST(VisibleHeaders, TheFullReadingItsCandidatesAndTheQuickPath)
{
    test::OrganiserScene s;
    s.logic.tracks().setTracks({});
    const sim::NodePtr window = s.logic.tracksWindow();
    // A list of the test's own: two headers of one number, a candidate that is no
    // header holding a header of its own, and a text of another language.
    const sim::NodePtr liste = El(QStringLiteral("AXLayoutArea"))
                                   .add(entete(QStringLiteral("Track 4 “B”"), {600, 200, 245, 44}))
                                   .add(entete(QStringLiteral("Track 2 “A”"), {600, 150, 245, 44}))
                                   .add(entete(QStringLiteral("Track 4 “C”"), {600, 250, 245, 44}))
                                   .add(entete(QStringLiteral("Spur 1 “D”"), {600, 100, 245, 44}))
                                   .add(entete(QStringLiteral("TrackX 1 «a»"), {600, 300, 245, 44})
                                            .add(entete(QStringLiteral("Track 9 “Dedans”"), {600, 300, 245, 44})));
    const sim::NodePtr zone = El(QStringLiteral("AXScrollArea")).frame({600, 100, 260, 600}).add(El(QStringLiteral("AXGroup")).add(liste));
    window->add(zone);

    const QList<Header> lus = s.o.visibleHeaders();
    EXPECT_EQ(numeros(lus), (QList<qint64>{2, 4, 4, 9}));
    EXPECT_EQ(noms(lus), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Dedans")}));
    EXPECT_EQ(s.o.headerParent, sim::handle(liste));
    EXPECT_EQ(s.o.headerArea, sim::handle(zone));

    // The quick path reads the parent's children only: a header elsewhere is not
    // seen while the parent yields headers.
    window->add(entete(QStringLiteral("Track 1 “Ailleurs”"), {0, 0, 100, 20}));
    EXPECT_EQ(numeros(s.o.visibleHeaders()), (QList<qint64>{2, 4, 4}));
    // Once it yields none, the full reading: the new lowest header's parent (the
    // window) is kept; climbing from it meets no scroll area, so the area stays.
    for (const sim::NodePtr& c : QList<sim::NodePtr>(liste->children))
        if (c->text(ax::Description).startsWith(QLatin1String("Track ")))
            c->detach();
    EXPECT_EQ(numeros(s.o.visibleHeaders()), (QList<qint64>{1, 9}));
    EXPECT_EQ(s.o.headerParent, sim::handle(window));
    EXPECT_EQ(s.o.headerArea, sim::handle(zone));

    // Without a main window: nothing, the caches as they were.
    s.o.headerParent = {};
    window->detach();
    EXPECT_TRUE(s.o.visibleHeaders().isEmpty());
    EXPECT_EQ(s.o.headerArea, sim::handle(zone));
}

TEST(VisibleHeaders, AParentThatCannotBeReadClearsTheCacheAndTheHeadersAreStillReturned)
{
    // The header answers slowly; it goes while its parent is asked for. The time
    // of that question is measured on a twin scene where nothing goes.
    qint64 duree = 0;
    for (const bool disparait : {false, true}) {
        test::OrganiserScene s;
        s.logic.tracks().setTracks({});
        const sim::NodePtr lent = entete(QStringLiteral("Track 1 “Lent”"), {600, 100, 245, 44});
        lent->answerDelay = 100ms;
        s.logic.tracksWindow()->add(El(QStringLiteral("AXScrollArea")).frame({600, 100, 260, 600}).add(El(QStringLiteral("AXLayoutArea")).add(lent)));
        // A parent known before, whose children are no headers.
        const AxElement ancien = sim::handle(s.logic.tracksWindow()->children.first());
        s.o.headerParent = ancien;
        const qint64 debut = s.desk.clock().monotonicMs();
        if (disparait)
            s.desk.clock().schedule(std::chrono::milliseconds(duree - 50), [&] { lent->detach(); });
        const QList<Header> lus = s.o.visibleHeaders();
        ASSERT_EQ(numeros(lus), QList<qint64>{1});
        if (!disparait) {
            duree = s.desk.clock().monotonicMs() - debut;
            EXPECT_FALSE(s.o.headerParent.isNull());
            EXPECT_NE(s.o.headerParent, ancien);
        } else {
            EXPECT_TRUE(s.o.headerParent.isNull());
        }
    }
}

TEST(CollectAllHeaders, FromTrackOneDownToTheEndWithItsStepLogLines)
{
    for (const bool groupes : {false, true}) {
        SCOPED_TRACE(groupes);
        sim::SimLogic::Options o = options();
        o.tracks.memberGroups = groupes;
        Liste s(o);
        // With groups, a stack on top whose member lies in a group of its own.
        QList<sim::SimTracks::Track> pistes;
        if (groupes)
            pistes << sim::SimTracks::Track{.name = QStringLiteral("Pile"), .kind = sim::SimTracks::Kind::SummingStack}
                   << sim::SimTracks::Track{.name = QStringLiteral("M"), .level = 1};
        s.tracks().setTracks(pistes + sim::SimTracks::numbered(30));
        test::oublierEtapes();
        const qint64 debut = s.desk.clock().monotonicMs();
        const QList<Header> tous = s.o.collectAllHeaders();

        const int n = groupes ? 32 : 30;
        QList<qint64> attendus;
        for (int i = 1; i <= n; ++i)
            attendus << i;
        EXPECT_EQ(numeros(tous), attendus);
        // Track 1 on screen: no step up. Down: 0.8 × the area's height while the
        // highest number rises, then two steps that raise it no more.
        const qint32 pas = qint32(-0.8 * s.zone().height());
        EXPECT_EQ(molettes(s.desk), (QList<qint32>{pas, pas, pas, pas}));
        EXPECT_EQ(s.desk.clock().monotonicMs() - debut, 4 * 150);
        EXPECT_EQ(s.tracks().offset(), s.tracks().maxOffset());

        const QRectF z = s.zone();
        const QString zone = QStringLiteral("(%1, %2, %3, %4)").arg(z.x()).arg(z.y()).arg(z.width()).arg(z.height());
        EXPECT_EQ(test::etapes(),
                  (QStringList{QStringLiteral("enfants non reconnus : ") + (groupes ? QStringLiteral("AXGroup/") : QString()),
                               QStringLiteral("en-têtes visibles : 16 (1…16), parent AXLayoutArea avec 16 enfants, zone %1").arg(zone),
                               QStringLiteral("en-têtes parcourus : %1 (jusqu’à la piste %1), sens molette -1.0").arg(n)}));
    }
}

TEST(CollectAllHeaders, TheWrongSignIsTurnedAndTheClimbGoesOnToTrackOne)
{
    for (const bool inverse : {false, true}) {
        SCOPED_TRACE(inverse);
        Liste s(options(inverse), 60);
        s.tracks().scrollTo(1000);
        const QList<Header> tous = s.o.collectAllHeaders();
        EXPECT_EQ(tous.size(), 60);
        EXPECT_EQ(tous.first().index, 1);
        EXPECT_EQ(s.o.wheelSign, inverse ? 1.0 : -1.0);
        // Up: 0.9 × the height with the sign then known; with the wrong sign, the
        // first step went down and the climb started again from there.
        const QList<qint32> m = molettes(s.desk);
        const qint32 haut = qint32(0.9 * s.zone().height());
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.first(), haut);
        if (inverse) {
            EXPECT_EQ(m.at(1), -haut);
        }
        EXPECT_EQ(test::etapes().last(), QStringLiteral("en-têtes parcourus : 60 (jusqu’à la piste 60), sens molette %1")
                                             .arg(inverse ? QStringLiteral("1.0") : QStringLiteral("-1.0")));
    }
}

TEST(CollectAllHeaders, TheCapsOfTwoHundredStepsUpAndFourHundredDown)
{
    Infinie s(100000);
    s.borne = false;
    const QList<Header> tous = s.o.collectAllHeaders();
    const QList<qint32> m = molettes(s.desk);
    ASSERT_EQ(m.size(), 600);
    EXPECT_EQ(m.count(qint32(0.9 * 500)), 200);
    EXPECT_EQ(m.count(qint32(-0.8 * 500)), 400);
    // Up to 100000 - 1000, then 399 steps merged down (the reading after the 400th
    // is not).
    EXPECT_EQ(tous.first().index, 99000);
    EXPECT_EQ(tous.last().index, 99000 + 399 * 5 + 9);
}

TEST(CollectAllHeaders, OneNumberTwiceTheLaterKeptAndNoAreaNoStep)
{
    {
        Infinie s(1);
        s.fige = true;
        s.list->add(entete(QStringLiteral("Track 3 “Double”"), QRectF(600, 600, 285, 50)));
        const QList<Header> tous = s.o.collectAllHeaders();
        EXPECT_EQ(tous.size(), 10);
        EXPECT_EQ(tous.at(2).name, QStringLiteral("Double"));
        // Two readings that raise nothing: two steps down.
        EXPECT_EQ(molettes(s.desk).size(), 2);
    }
    {
        // Headers but no scroll area above them: the reading as it is, no event.
        test::OrganiserScene s;
        s.desk.setFrontmost(s.logic.pid());
        s.logic.tracks().setTracks({});
        s.logic.tracksWindow()->add(El(QStringLiteral("AXGroup"))
                                        .add(entete(QStringLiteral("Track 7 “B”"), {600, 150, 245, 44}))
                                        .add(entete(QStringLiteral("Track 6 “A”"), {600, 100, 245, 44})));
        test::oublierEtapes();
        const qint64 debut = s.desk.clock().monotonicMs();
        EXPECT_EQ(numeros(s.o.collectAllHeaders()), (QList<qint64>{6, 7}));
        EXPECT_TRUE(s.desk.events().isEmpty());
        EXPECT_EQ(s.desk.clock().monotonicMs(), debut);
        EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("enfants non reconnus : "),
                                               QStringLiteral("en-têtes visibles : 2 (6…7), parent AXGroup avec 2 enfants, zone introuvable")}));
    }
    {
        // No main window: nothing read, nothing posted.
        test::OrganiserScene s;
        s.logic.tracksWindow()->detach();
        test::oublierEtapes();
        EXPECT_TRUE(s.o.collectAllHeaders().isEmpty());
        EXPECT_EQ(test::etapes(), QStringList{QStringLiteral("en-têtes visibles : 0 (0…0), parent - avec 0 enfants, zone introuvable")});
    }
}

TEST(ScrollIntoView, InsideAlreadyOrBroughtIntoViewFromAboveAndBelow)
{
    // Tracks 60 points high; the area 700 high.
    Liste s(options(false, 60), 60);
    const QRectF zone = s.zone();
    const auto header = [&](qint64 index) { return Header{{}, {}, index, {}}; };

    // A header whose top 40 points fit in the area counts as inside: no event, its
    // element of the moment; one more point and it is brought to the third of the
    // area.
    for (const double dehors : {40.0, 38.0}) {
        s.desk.clearEvents();
        s.tracks().scrollTo(0);
        // Track 20 starts 1140 points below the list's top: move the list so that
        // only `dehors` points of it show.
        s.tracks().scrollTo(1140 - (zone.height() - dehors));
        ASSERT_EQ(frame(sim::handle(s.tracks().header(19)))->top(), zone.bottom() - dehors);
        const AxElement el = s.o.scrollIntoView(header(20));
        EXPECT_EQ(el, sim::handle(s.tracks().header(19)));
        EXPECT_EQ(molettes(s.desk).size(), dehors == 40.0 ? 0 : 1) << dehors;
    }

    // A track above and one below, not on screen.
    for (const qint64 cible : {2, 58}) {
        s.desk.clearEvents();
        s.tracks().scrollTo(1200);
        const AxElement el = s.o.scrollIntoView(header(cible));
        ASSERT_FALSE(el.isNull());
        EXPECT_EQ(el, sim::handle(s.tracks().header(int(cible) - 1)));
        const QRectF f = *frame(el);
        EXPECT_GE(f.top(), zone.top() - 1);
        EXPECT_LE(f.top() + 40, zone.bottom() + 1);
        const QList<qint32> m = molettes(s.desk);
        ASSERT_FALSE(m.isEmpty());
        // Up: a positive delta with the sign -1.0; down: negative.
        EXPECT_EQ(m.first() > 0, cible == 2);
    }
    EXPECT_EQ(s.o.wheelSign, -1.0);
}

TEST(ScrollIntoView, AStepThatMovesTheHeaderAwayTurnsTheSignAndTheLastStepGivesUp)
{
    {
        // Every header stays in the tree, so the step that sent track 30 away
        // reads it where it went.
        sim::SimLogic::Options o = options(true);
        o.tracks.margin = 3000;
        Liste s(o, 60);
        // Track 30's top 20 points show at the bottom.
        s.tracks().scrollTo(s.zone().top() + 29 * 44 - (s.zone().bottom() - 20));
        const AxElement el = s.o.scrollIntoView(Header{{}, {}, 30, {}});
        EXPECT_EQ(el, sim::handle(s.tracks().header(29)));
        EXPECT_EQ(s.o.wheelSign, 1.0);
        const QList<qint32> m = molettes(s.desk);
        ASSERT_EQ(m.size(), 2);
        EXPECT_LT(m.at(0), 0);
        EXPECT_GT(m.at(1), 0);
    }
    {
        // A list that never moves: 120 steps, then the element received.
        Infinie s(1);
        s.fige = true;
        const AxElement recu = sim::handle(s.list->children.first());
        EXPECT_EQ(s.o.scrollIntoView(Header{recu, {}, 500, {}}), recu);
        EXPECT_EQ(molettes(s.desk).size(), 120);
    }
    {
        // No area: the element received at once.
        test::OrganiserScene s;
        const AxElement recu = sim::handle(s.logic.tracksWindow());
        s.logic.tracks().setTracks({});
        EXPECT_EQ(s.o.scrollIntoView(Header{recu, {}, 3, {}}), recu);
        EXPECT_TRUE(s.desk.events().isEmpty());
    }
}

TEST(ClickHeader, ThePointTheFlagsAndTheWaits)
{
    for (const auto& [hauteur, flags] : {std::pair{44.0, quint64(0)}, std::pair{30.0, keys::CommandFlag}}) {
        Liste s(options(false, hauteur), 6);
        s.tracks().select({1});
        const QList<Header> lus = s.o.visibleHeaders();
        s.desk.clearEvents();
        const qint64 debut = s.desk.clock().monotonicMs();
        s.o.clickHeader(lus.at(3), flags);

        const QRectF f = *frame(lus.at(3).el);
        const QPointF point(f.left() + 50, f.top() + std::min(hauteur / 2, 20.0));
        const QList<sim::PostedEvent> ev = s.desk.events();
        ASSERT_EQ(ev.size(), 3);
        EXPECT_EQ(ev.at(0).event.kind, EventKind::MouseMoved);
        EXPECT_EQ(ev.at(1).event.kind, EventKind::MouseDown);
        EXPECT_EQ(ev.at(2).event.kind, EventKind::MouseUp);
        for (const sim::PostedEvent& e : ev)
            EXPECT_EQ(e.event.point, point);
        EXPECT_EQ(ev.at(1).event.flags, flags);
        EXPECT_EQ(ev.at(2).event.flags, flags);
        EXPECT_EQ(ev.at(1).atMs - ev.at(0).atMs, 40);
        EXPECT_EQ(ev.at(2).atMs - ev.at(1).atMs, 30);
        EXPECT_EQ(s.desk.clock().monotonicMs() - ev.at(2).atMs, 30 + 120);
        EXPECT_EQ(ev.at(0).atMs, debut);
        // Logic selects that track alone, or adds it.
        EXPECT_EQ(s.tracks().selected(), flags ? (QList<int>{1, 3}) : QList<int>{3});
    }
}

TEST(Wheel, ClampedTruncatedAndOnlyWithLogicInFront)
{
    Liste s(options(), 40);
    const QRectF zone = s.zone();
    s.o.visibleHeaders();
    const qint64 debut = s.desk.clock().monotonicMs();
    for (const double delta : {5000.7, -4000.2, -123.9, 17.99})
        s.o.wheel(delta);
    EXPECT_EQ(molettes(s.desk), (QList<qint32>{4000, -4000, -123, 17}));
    EXPECT_EQ(s.desk.clock().monotonicMs() - debut, 4 * 150);
    for (const sim::PostedEvent& e : s.desk.events())
        if (e.event.kind == EventKind::MouseMoved) {
            EXPECT_EQ(e.event.point, QPointF(zone.left() + 60, zone.center().y()));
        }

    // Another application kept in front: neither wheel nor click.
    auto& autre = s.desk.addApp(QStringLiteral("com.example.other"), QStringLiteral("Other"));
    s.desk.setFrontmost(autre.pid);
    s.logic.app().refusesActivation = true;
    s.desk.clearEvents();
    const QList<Header> lus = s.o.visibleHeaders();
    s.o.wheel(-300);
    s.o.clickHeader(lus.at(2));
    EXPECT_TRUE(molettes(s.desk).isEmpty());
    for (const sim::PostedEvent& e : s.desk.events())
        EXPECT_TRUE(e.event.kind != EventKind::MouseDown && e.event.kind != EventKind::MouseUp);

    // No area: no event, no pause.
    test::OrganiserScene t;
    t.logic.tracks().setTracks({});
    const qint64 avant = t.desk.clock().monotonicMs();
    t.o.wheel(-300);
    EXPECT_TRUE(t.desk.events().isEmpty());
    EXPECT_EQ(t.desk.clock().monotonicMs(), avant);
}
