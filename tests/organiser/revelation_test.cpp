// A strip brought into the mixer's view by the organiser's horizontal wheel steps,
// on mixers built for each case and on the simulated Logic's own, in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;

// The wheel events posted: their horizontal deltas (each checked to be a pixel
// event of two wheels with no vertical delta).
QList<qint32> molettes(const sim::SimDesktop& desk)
{
    QList<qint32> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::ScrollWheel) {
            EXPECT_EQ(e.event.wheelCount, 2);
            EXPECT_EQ(e.event.wheelY, 0);
            out << e.event.wheelX;
        }
    return out;
}

// The points of the pointer moves posted.
QList<QPointF> pointeurs(const sim::SimDesktop& desk)
{
    QList<QPointF> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::MouseMoved)
            out << e.event.point;
    return out;
}

// One strip of a mixer built by a test: its name field's frame and, when given,
// its output and input slots' frames.
struct Def {
    QString nom;
    QRectF champ;
    std::optional<QRectF> sortie = {};
    std::optional<QRectF> entree = {};
};

El tranche(const Def& d)
{
    El g(QStringLiteral("AXGroup"));
    if (d.entree)
        g.add(El(QStringLiteral("AXButton")).description(QStringLiteral("Input slot")).frame(*d.entree));
    if (d.sortie)
        g.add(El(QStringLiteral("AXButton")).description(QStringLiteral("Output slot")).frame(*d.sortie));
    g.add(El(QStringLiteral("AXTextField")).description(QStringLiteral("Name")).value(d.nom).frame(d.champ));
    return g;
}

// A strip with its name field at x (centre) and its output slot above it, both
// 40 points wide.
Def a(const QString& nom, qreal x, qreal y = 400)
{
    return Def{nom, QRectF(x - 20, y, 40, 16), QRectF(x - 20, y - 100, 40, 16)};
}

// An organiser holding a mixer of the test's own, in a window of Logic in front of
// the others. With a shift, a wheel event over the mixer moves every strip by that
// many times its horizontal delta at once.
struct Maison : test::OrganiserScene {
    sim::NodePtr pane;

    void monter(const QRectF& cadre, const QList<Def>& defs, std::optional<qreal> shift = std::nullopt)
    {
        El p = El(QStringLiteral("AXGroup")).frame(cadre);
        for (const Def& d : defs)
            p.add(tranche(d));
        pane = p;
        if (shift)
            pane->onScroll = [this, k = *shift](sim::Node& n, const InputEvent& e) {
                for (const sim::NodePtr& g : n.children)
                    for (const sim::NodePtr& c : g->children)
                        if (c->frame)
                            c->frame = c->frame->translated(k * e.wheelX, 0);
            };
        desk.addWindow(logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Table")).frame({0, 0, 6000, 1080}).add(pane));
        o.mixer = sim::handle(pane);
    }
    // The strip of that name in a fresh scan.
    Strip cible(const QString& nom)
    {
        for (const Strip& s : o.scanStrips())
            if (s.name == nom)
                return s;
        ADD_FAILURE() << "no strip " << nom.toStdString();
        return {};
    }
};

// An organiser holding the simulated Logic's mixer pane with these strips.
struct Table : test::OrganiserScene {
    explicit Table(const QList<MixerStrip>& strips, bool reversed = false)
        : OrganiserScene(options(strips, reversed))
    {
        o.mixer = sim::handle(logic.showMixerPane());
    }
    static sim::SimLogic::Options options(const QList<MixerStrip>& strips, bool reversed)
    {
        sim::SimLogic::Options opts;
        opts.mixer.strips = strips;
        opts.mixer.reversedWheel = reversed;
        return opts;
    }
    Strip cible(const QString& nom)
    {
        for (const Strip& s : o.scanStrips())
            if (s.name == nom)
                return s;
        ADD_FAILURE() << "no strip " << nom.toStdString();
        return {};
    }
    // Whether the strip of that name lies inside the pane's span (its name field's
    // middle more than 4 points inside the pane).
    bool montre(const QString& nom) const
    {
        const QRectF pane = *frame(o.mixer);
        const sim::NodePtr field = logic.mixerNameField(nom);
        const std::optional<QRectF> f = field ? frame(sim::handle(field)) : std::nullopt;
        return f && f->center().x() > pane.left() + 4 && f->center().x() < pane.right() - 4;
    }
};

QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

} // namespace

TEST(OrganiserReveal, AStripInsideTheSpanOrOneThatCannotBeFoundCausesNoEvent)
{
    const QRectF cadre(0, 100, 1000, 400);
    struct Case {
        const char* what;
        QList<Def> defs;
        QString cible;
    };
    const Case cases[] = {
        {"inside", {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 900)}, QStringLiteral("B")},
        // An instrument strip has no input slot: its output is enough.
        {"with an input slot only", {Def{QStringLiteral("A"), QRectF(80, 400, 40, 16), std::nullopt, QRectF(80, 300, 40, 16)}}, QStringLiteral("A")},
        // Just inside the 4-point margin.
        {"at the margin", {a(QStringLiteral("A"), 4.5)}, QStringLiteral("A")},
        // A name field without a frame: the group's frame is its place (here none).
        {"renamed and gone", {a(QStringLiteral("A"), 100)}, QStringLiteral("Z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maison s;
        s.monter(cadre, c.defs);
        Strip cible = c.cible == QStringLiteral("Z") ? Strip{} : s.cible(c.cible);
        if (c.cible == QStringLiteral("Z"))
            cible.name = c.cible;
        s.desk.clearEvents();
        s.o.reveal(cible);
        EXPECT_TRUE(s.desk.events().isEmpty());
        EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
        EXPECT_EQ(s.o.sensMolette, 1.0);
    }

    // No mixer, or a mixer without a frame: nothing either.
    Maison s;
    s.monter(cadre, {a(QStringLiteral("A"), 3000)});
    const Strip cible = s.cible(QStringLiteral("A"));
    s.desk.clearEvents();
    s.pane->frame.reset();
    s.o.reveal(cible);
    s.o.mixer = {};
    s.o.reveal(cible);
    EXPECT_TRUE(s.desk.events().isEmpty());
    EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
}

TEST(OrganiserReveal, EachStepMovesThePointerIntoTheMixerAndWheelsByEightTenthsOfItsWidthWithinFourHundredAndThreeThousand)
{
    struct Case {
        const char* what;
        QRectF cadre;
        QList<Def> defs;
        QPointF pointeur;
        qint32 delta;
    };
    const auto sansSlot = [](const QString& nom, qreal x) { return Def{nom, QRectF(x - 20, 400, 40, 16)}; };
    const Case cases[] = {
        // The first strip on show gives the height: its output slot, else its input slot.
        {"300 points wide", QRectF(0, 100, 300, 400), {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 900)}, {150, 308}, -400},
        {"2000 points wide", QRectF(0, 100, 2000, 400), {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 2500)}, {1000, 308}, -1600},
        {"5000 points wide", QRectF(0, 100, 5000, 400), {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 5500)}, {2500, 308}, -3000},
        {"the input slot when there is no output",
         QRectF(0, 100, 1000, 400),
         {Def{QStringLiteral("A"), QRectF(80, 400, 40, 16), std::nullopt, QRectF(80, 250, 40, 16)}, a(QStringLiteral("B"), 1500)},
         {500, 258},
         -800},
        // The target before the strips on show: toward lower indices, a positive delta.
        {"the target on the left", QRectF(0, 100, 1000, 400), {a(QStringLiteral("B"), -500), a(QStringLiteral("A"), 100)}, {500, 308}, 800},
        // No strip with a slot on show: toward higher indices; the height from the
        // first name field whose centre lies in the mixer.
        {"no strip on show", QRectF(0, 100, 1000, 400),
         {sansSlot(QStringLiteral("X"), 2000), sansSlot(QStringLiteral("Y"), 500), a(QStringLiteral("B"), -500)}, {500, 408}, -800},
        // Nor any name field in the mixer: 150 points above its bottom, or half the
        // height of a lower mixer.
        {"nothing in the mixer", QRectF(0, 100, 1000, 400), {a(QStringLiteral("B"), 3000, 700)}, {500, 350}, -800},
        {"a mixer 200 points high", QRectF(0, 100, 1000, 200), {a(QStringLiteral("B"), 3000, 700)}, {500, 200}, -800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maison s;
        s.monter(c.cadre, c.defs);
        const Strip cible = s.cible(QStringLiteral("B"));
        s.desk.clearEvents();
        s.desk.clock().schedule(1ms, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.o.reveal(cible); }), QStringLiteral("cancelled"));
        EXPECT_EQ(pointeurs(s.desk), QList<QPointF>{c.pointeur});
        EXPECT_EQ(molettes(s.desk), QList<qint32>{c.delta});
        // The pointer move first, then the wheel.
        ASSERT_EQ(s.desk.events().size(), 2);
        EXPECT_EQ(s.desk.events().first().event.kind, EventKind::MouseMoved);
    }
}

TEST(OrganiserReveal, AMixerThatNeverMovesGetsFortyStepsEachReadForASecondTheDirectionTriedBothWaysOnlyAtItsEnd)
{
    struct Case {
        const char* what;
        QList<Def> defs;
        bool alterne;
    };
    const Case cases[] = {
        // The view at the mixer's first strip and the target beyond: a step that
        // still moved nothing a second later pushed against that end.
        {"at the first strip", {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 3000)}, true},
        // A strip before the one on show: the view is not at an end, so nothing
        // tells the direction.
        {"between two strips", {a(QStringLiteral("Z"), -500), a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 3000)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maison s;
        s.monter(QRectF(0, 100, 1000, 400), c.defs);
        const Strip cible = s.cible(QStringLiteral("B"));
        s.desk.clearEvents();
        s.o.reveal(cible);
        QList<qint32> attendu;
        for (int i = 0; i < 40; ++i)
            attendu << (c.alterne && i % 2 == 1 ? 800 : -800);
        EXPECT_EQ(molettes(s.desk), attendu);
        EXPECT_EQ(pointeurs(s.desk).size(), 40);
        EXPECT_EQ(s.desk.clock().monotonicMs(), 40 * 4 * 250);
        EXPECT_EQ(s.o.sensMolette, 1.0);
    }
}

TEST(OrganiserReveal, TheWheelsDirectionIsLearntOnlyFromStepsWithStripsOnShowBeforeAndAfter)
{
    const QRectF cadre(0, 100, 1000, 400);
    struct Case {
        const char* what;
        QList<Def> defs;
        qreal shift;             // strips move by shift × the delta
        QList<qint32> deltas;
        double sens;
    };
    const Case cases[] = {
        // None on show before: the step teaches nothing even though the strips came.
        {"none before", {a(QStringLiteral("A"), 1500), a(QStringLiteral("C"), 1700), a(QStringLiteral("B"), 2000)}, 1, {-800, -800}, 1.0},
        // The smallest index on show went down while going up: the sign flips, and
        // the next step toward higher indices scrolls with a positive delta.
        {"gone the wrong way",
         {a(QStringLiteral("A"), -700), a(QStringLiteral("C"), 200), a(QStringLiteral("D"), 900), a(QStringLiteral("B"), 1500)}, -1, {-800, 800, 800}, -1.0},
        // All gone after the step: nothing learnt, and then nothing on show.
        {"none after", {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 1500)}, -10, QList<qint32>(40, -800), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maison s;
        s.monter(cadre, c.defs, c.shift);
        const Strip cible = s.cible(QStringLiteral("B"));
        s.desk.clearEvents();
        s.o.reveal(cible);
        EXPECT_EQ(molettes(s.desk), c.deltas);
        EXPECT_EQ(s.o.sensMolette, c.sens);
    }
}

TEST(OrganiserReveal, OnTheSimulatedMixerTheStripComesIntoViewAndTheLearntDirectionServesTheNextReveal)
{
    // The wheel as the organiser first guesses it: two steps to the 30th strip.
    {
        Table s(numbered(40));
        const Strip cible = s.cible(QStringLiteral("S30"));
        EXPECT_FALSE(s.montre(QStringLiteral("S30")));
        s.desk.clearEvents();
        s.o.reveal(cible);
        EXPECT_TRUE(s.montre(QStringLiteral("S30")));
        EXPECT_EQ(molettes(s.desk), (QList<qint32>{-984, -984}));
        EXPECT_EQ(s.o.sensMolette, 1.0);
        EXPECT_EQ(s.logic.mixerScrolls(), (QList<qint32>{-984, -984}));
        // The pointer level with the first strip's output slot, in the pane's middle.
        EXPECT_EQ(pointeurs(s.desk).first(), QPointF(825, 660));
    }
    // Reversed, scrolled to the middle: the first step shows earlier strips and is
    // learnt; the way back to the first strip uses the learnt sign at once.
    {
        Table s(numbered(40), true);
        s.logic.scrollMixerTo(1000);
        const Strip cible = s.cible(QStringLiteral("S38"));
        s.desk.clearEvents();
        s.o.reveal(cible);
        EXPECT_TRUE(s.montre(QStringLiteral("S38")));
        EXPECT_EQ(molettes(s.desk), (QList<qint32>{-984, 984, 984}));
        EXPECT_EQ(s.o.sensMolette, -1.0);
        s.desk.clearEvents();
        s.o.reveal(s.cible(QStringLiteral("S1")));
        EXPECT_TRUE(s.montre(QStringLiteral("S1")));
        EXPECT_EQ(molettes(s.desk), (QList<qint32>{-984, -984}));
        EXPECT_EQ(s.o.sensMolette, -1.0);
    }
    // Reversed, at the first strip: the first step pushes against that end and moves
    // nothing, which is learnt too.
    {
        Table s(numbered(40), true);
        s.o.reveal(s.cible(QStringLiteral("S30")));
        EXPECT_TRUE(s.montre(QStringLiteral("S30")));
        EXPECT_EQ(molettes(s.desk), (QList<qint32>{-984, 984, 984}));
        EXPECT_EQ(s.o.sensMolette, -1.0);
    }
}

TEST(OrganiserReveal, OnAMixerThatRedrawsLateTheStripComesIntoViewAndTheDirectionLearntIsRight)
{
    struct Depart {
        const char* what;
        bool reversed;
        double offset;
        QString cible;
        QList<qint32> deltas;
        double sens;
    };
    const Depart departs[] = {
        {"the first guess right", false, 0, QStringLiteral("S30"), {-984, -984}, 1.0},
        // The first step goes back toward the first strip: learnt from the strips on show.
        {"reversed, in the middle", true, 1000, QStringLiteral("S38"), {-984, 984, 984}, -1.0},
        // The first step pushes against the first strip: nothing moves, even after the redraw.
        {"reversed, at the first strip", true, 0, QStringLiteral("S30"), {-984, 984, 984}, -1.0},
    };
    for (const auto delai : {50ms, 200ms, 300ms, 400ms})
        for (const Depart& d : departs) {
            SCOPED_TRACE(testing::Message() << d.what << ", redrawn " << delai.count() << " ms after the wheel");
            Table s(numbered(40), d.reversed);
            s.logic.delays().scroll = delai;
            s.logic.scrollMixerTo(d.offset);
            s.desk.clearEvents();
            s.o.reveal(s.cible(d.cible));
            EXPECT_TRUE(s.montre(d.cible));
            EXPECT_EQ(molettes(s.desk), d.deltas);
            EXPECT_EQ(s.o.sensMolette, d.sens);
            // Nothing still on its way: the strip stays in view.
            s.desk.clock().advance(2s);
            EXPECT_TRUE(s.montre(d.cible));
            EXPECT_EQ(s.logic.mixerScrolls(), d.deltas);
            // The learnt direction serves the next reveal at once: back to the first strip.
            s.desk.clearEvents();
            s.o.reveal(s.cible(QStringLiteral("S1")));
            EXPECT_TRUE(s.montre(QStringLiteral("S1")));
            EXPECT_EQ(molettes(s.desk), (QList<qint32>{984 * qint32(d.sens), 984 * qint32(d.sens)}));
            EXPECT_EQ(s.o.sensMolette, d.sens);
            // A strip the mixer does not have: nothing is posted.
            s.desk.clearEvents();
            Strip absente;
            absente.name = QStringLiteral("S99");
            s.o.reveal(absente);
            EXPECT_TRUE(s.desk.events().isEmpty());
            EXPECT_EQ(s.o.sensMolette, d.sens);
        }
}

TEST(OrganiserReveal, ATargetRenamedSinceItsScanIsFoundByItsGroupAndOneWhoseGroupIsGoneByItsNameTheLastWinning)
{
    {
        // Its elements kept while it scrolls, the strip renamed: found by its group
        // at every step (by its old name it would not be found at all).
        Maison s;
        s.monter(QRectF(0, 100, 1000, 400), {a(QStringLiteral("A"), 100), a(QStringLiteral("B"), 1500)}, 1);
        const Strip cible = s.cible(QStringLiteral("B"));
        ASSERT_NE(sim::nodeOf(cible.nameField), nullptr);
        sim::nodeOf(cible.nameField)->attrs.insert(ax::Value, QStringLiteral("Renommée"));
        s.desk.clearEvents();
        s.o.reveal(cible);
        EXPECT_EQ(molettes(s.desk), QList<qint32>{-800});
        EXPECT_EQ(frame(cible.nameField)->center().x(), 700);
    }
    {
        QList<MixerStrip> strips = numbered(40);
        strips[5].name = QStringLiteral("Cors");
        strips[35].name = QStringLiteral("Cors");
        Table s(strips);
        const Strip cible = s.cible(QStringLiteral("Cors"));
        // Shown again: every element is new.
        s.logic.hideMixerPane();
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        s.o.reveal(cible);
        // The 36th strip, two steps away, not the 6th already on show.
        EXPECT_EQ(s.logic.mixerScrolls(), (QList<qint32>{-984, -984}));
        EXPECT_EQ(s.logic.mixerOffset(), s.logic.mixerMaxOffset());
    }
}

TEST(OrganiserReveal, ACancelledTidyEndsTheRevealDuringItsWait)
{
    Table s(numbered(40));
    const Strip cible = s.cible(QStringLiteral("S30"));
    s.desk.clearEvents();
    s.desk.clock().schedule(300ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.reveal(cible); }), QStringLiteral("cancelled"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 300);
    EXPECT_EQ(molettes(s.desk), (QList<qint32>{-984, -984}));
}
