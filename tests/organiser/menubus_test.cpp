// The bus menu as the organiser reads it: the rows rebuilt from lines recognised
// in a known rectangle of the screen, and the menu opened, searched and read on
// the simulated Logic, with the occupancy kept by groups of ten buses.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using Line = ProjectOrganizer::Line;

// The rectangle the lines are read in, and a line placed by its left edge and
// vertical centre in screen points, 20 points high, 100 wide.
const QRectF kRect(100, 50, 1500, 2000);

Line posee(const QString& text, double gauche, double centre, double hauteur = 20)
{
    // Converts screen points to fractions of kRect, with the vertical axis flipped so 0 is the
    // bottom edge. For example, gauche 500 and centre 300 give fx = 400/1500 ≈ 0.267, fmid = 1 −
    // 250/2000 = 0.875 and fh = 20/2000 = 0.01, so the line spans 0.87 to 0.88 in height.
    const double fx = (gauche - kRect.x()) / kRect.width();
    const double fh = hauteur / kRect.height();
    const double fmid = 1.0 - (centre - kRect.y()) / kRect.height();
    return Line{text, QRectF(fx, fmid - fh / 2, 100 / kRect.width(), fh)};
}

// One table row: a label printed on failure, the recognised lines fed in, the bus numbers expected
// as seen (sorted ascending), and the names expected per used bus.
struct Cas {
    const char* nom;
    QList<Line> lignes;
    QList<int> vus;
    QMap<int, QString> attribues;
};

} // namespace

TEST(MenuBus, RowsRebuiltFromTheRecognisedLines)
{
    // As the expected values show, only the bus just before an arrow takes the name, and a name
    // without an arrow gets the "(?) " prefix. A name 3 points off the bus's centre joins its row,
    // but 10 points off starts a row of its own. Left edges at 471 and 1199 are kept, while 470
    // and 1200 are dropped. A lower-case "bus" is not a bus line, and "Read" or "C" alone does not
    // count as a name.
    const QList<Cas> cas{
        {"arrow and name", {posee(QStringLiteral("Bus 12 \u2192 Strings "), 500, 300)}, {12}, {{12, QStringLiteral("Strings")}}},
        {"ascii arrows", {posee(QStringLiteral("Bus 12 -> Strings"), 500, 300), posee(QStringLiteral("Bus 13>Brass"), 500, 330)}, {12, 13},
         {{12, QStringLiteral("Strings")}, {13, QStringLiteral("Brass")}}},
        {"bare bus", {posee(QStringLiteral("Bus 13"), 500, 300)}, {13}, {}},
        {"automation words only",
         {posee(QStringLiteral("Bus 14"), 500, 300), posee(QStringLiteral("Read"), 600, 302), posee(QStringLiteral("C"), 700, 299)}, {14}, {}},
        {"a name without arrow", {posee(QStringLiteral("Bus 15"), 500, 300), posee(QStringLiteral("Violins"), 600, 300)}, {15},
         {{15, QStringLiteral("(?) Violins")}}},
        {"two buses in one row", {posee(QStringLiteral("Bus 16 Bus 17 \u2192 Horns"), 500, 300)}, {16, 17},
         {{17, QStringLiteral("Horns")}}},
        {"two buses, no arrow", {posee(QStringLiteral("Bus 16 Bus 17 Horns"), 500, 300)}, {16, 17}, {}},
        {"name joined, read after its bus",
         {posee(QStringLiteral("Strings"), 560, 303), posee(QStringLiteral("Bus 18 \u2192"), 500, 300)}, {18},
         {{18, QStringLiteral("Strings")}}},
        {"name half a line lower: a row of its own",
         {posee(QStringLiteral("Bus 18"), 500, 300), posee(QStringLiteral("Strings"), 560, 310)}, {18}, {}},
        {"lines left of the column or far right ignored",
         {posee(QStringLiteral("Bus 20"), 500, 300), posee(QStringLiteral("Bus 21"), 500, 330), posee(QStringLiteral("Bus 22"), 500, 360),
          posee(QStringLiteral("Bus 30 \u2192 Left"), 470, 390), posee(QStringLiteral("Bus 31 \u2192 Right"), 1200, 420),
          posee(QStringLiteral("Violins"), 1200, 300), posee(QStringLiteral("Bus 32"), 471, 450), posee(QStringLiteral("Bus 33"), 1199, 480)},
         {20, 21, 22, 32, 33}, {}},
        {"no bus line", {posee(QStringLiteral("Sortie stéréo"), 500, 300), posee(QStringLiteral("Bus"), 500, 330)}, {}, {}},
        {"a lower-case bus is no bus line", {posee(QStringLiteral("bus 12 \u2192 Strings"), 500, 300)}, {}, {}},
    };
    // Each case is read against the same kRect used to place its lines, so the fractions map back
    // to the intended screen points.
    for (const Cas& c : cas) {
        const ProjectOrganizer::BusMenu lu = ProjectOrganizer::readBusMenu(c.lignes, kRect);
        // seen is a set with no defined order, so it is sorted before being compared with the
        // ascending expected list.
        QList<int> vus = lu.seen.values();
        std::sort(vus.begin(), vus.end());
        EXPECT_EQ(vus, c.vus) << c.nom;
        EXPECT_EQ(lu.used, c.attribues) << c.nom;
    }
}

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Search = sim::SimLogic::MenuSearch;

// The organiser holding the simulated mixer: an instrument strip "Violins", the
// aux "Strings" receiving Bus 12, and buses 1 to busCount in the output menu,
// whose search field takes the focus as the scene says.
struct Bus : test::OrganiserScene {
    // The output menu's size and search behaviour are set before the mixer pane is shown. The
    // mixer's handle is then stored in the organiser, so every later call works on that pane.
    explicit Bus(int busCount = 15, Search search = Search::AtOpen, QList<MixerStrip> strips = {},
                 sim::SimLogic::SlotLabel slotLabel = sim::SimLogic::SlotLabel::Description)
        : OrganiserScene(options(strips, slotLabel))
    {
        logic.outputMenu().busCount = busCount;
        logic.outputMenu().search = search;
        desk.setFrontmost(logic.pid());
        o.mixer = sim::handle(logic.showMixerPane());
    }
    // An empty list is replaced by the default pair, so tests that pass their own strips fully
    // replace Violins and the Strings aux on Bus 12.
    static sim::SimLogic::Options options(QList<MixerStrip> strips, sim::SimLogic::SlotLabel slotLabel)
    {
        sim::SimLogic::Options opts;
        opts.mixer.slotLabel = slotLabel;
        if (strips.isEmpty())
            strips = {MixerStrip(QStringLiteral("Violins")), MixerStrip(QStringLiteral("Strings"), StripKind::Aux, QStringLiteral("Bus 12"))};
        opts.mixer.strips = strips;
        return opts;
    }
    // The points of mouse-down events only, in posting order, so first() is the click that opened
    // the menu.
    QList<QPointF> clics() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }
    // Counts every Escape among the sent keys, whatever the front value it came with.
    int escapes() const
    {
        int n = 0;
        for (const auto& [code, front] : touches())
            n += code == keys::Escape ? 1 : 0;
        return n;
    }
    // The menu counts as open while any child of Logic's application element has the AXMenu role.
    bool menuOuvert()
    {
        const QList<sim::NodePtr> c = logic.app().element->children;
        return std::any_of(c.cbegin(), c.cend(), [](const sim::NodePtr& n) { return n->role() == QStringLiteral("AXMenu"); });
    }
    // Takes the frame of the output button of the first strip named nom, from a fresh scan. It
    // returns nullopt when no strip has that name.
    std::optional<QRectF> slotDe(const QString& nom)
    {
        for (const Strip& s : o.scanStrips())
            if (s.name == nom)
                return frame(s.outputButton);
        return std::nullopt;
    }
    // What busPris ended with: "true", "false", "cancelled" or the error's text.
    QString pris(int bus)
    {
        // An empty result from test::fin means busPris returned normally, so its bool is reported.
        // Otherwise test::fin's text is passed on, and a ProjetError becomes its description.
        try {
            bool r = false;
            const QString fin = test::fin([&] { r = o.busPris(bus); });
            return fin.isEmpty() ? (r ? QStringLiteral("true") : QStringLiteral("false")) : fin;
        } catch (const ProjetError& e) {
            return e.description();
        }
    }
};

// Sorts a set into a list so it can be compared with a literal list.
QList<int> tries(const QSet<int>& s)
{
    QList<int> l = s.values();
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

TEST(MenuBus, TheMenuOfAStripWellInsideIsSearchedReadAroundItsButtonAndClosed)
{
    // With 15 buses, searching "Bus 1" hits 1 and 10 to 15: seven rows, and the seventh is Bus 15,
    // drawn at y = 30 + 22 × 6 = 162.
    Bus s;
    // A user drawn beside Bus 15 without an arrow (the row of the seventh hit).
    s.logic.busMenuScene().others << qMakePair(QStringLiteral("Violins"), QPointF(200, 30 + 22 * 6));
    const std::optional<ProjectOrganizer::BusMenu> lu = s.o.searchBusMenu(QStringLiteral("Bus 1"));
    // The strips as the mixer shows them since it was opened (narrow strips).
    const std::optional<QRectF> bouton = s.slotDe(QStringLiteral("Violins"));
    ASSERT_TRUE(bouton);
    const QRectF mixer = *frame(s.o.mixer);
    // The clicked strip must have its button more than 80 points inside both mixer edges, with the
    // right edge capped at the 1920-point display. If Violins is not that far inside, Strings is
    // expected instead.
    const bool dedans = bouton->left() > mixer.left() + 80 && bouton->right() < std::min(mixer.right(), 1920.0) - 80;
    const QRectF attendu = *s.slotDe(dedans ? QStringLiteral("Violins") : QStringLiteral("Strings"));
    ASSERT_TRUE(lu);
    EXPECT_EQ(tries(lu->seen), (QList<int>{1, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(lu->used, (QMap<int, QString>{{12, QStringLiteral("Strings")}, {15, QStringLiteral("(?) Violins")}}));
    ASSERT_FALSE(s.clics().isEmpty());
    EXPECT_EQ(s.clics().first(), attendu.center());
    // The rectangle around the button, on the display.
    const QRectF rect(attendu.center().x() - 750, attendu.top() - 1000, 1500, 2000);
    ASSERT_FALSE(s.desk.captureLog().isEmpty());
    EXPECT_EQ(s.desk.captureLog().last().rect, rect.intersected(QRectF(0, 0, 1920, 1080)));
    // One Escape closes the menu and its field: no second one.
    EXPECT_FALSE(s.menuOuvert());
    EXPECT_EQ(s.escapes(), 1);
    // The trace step lists the seen buses and only the numbers of the used ones.
    EXPECT_TRUE(test::etapes().contains(QStringLiteral("menu des bus « Bus 1 » : vus [1, 10, 11, 12, 13, 14, 15], attribués [12, 15]")));
}

TEST(MenuBus, WithoutASearchFieldOrAnEchoThereIsNoReading)
{
    {
        SCOPED_TRACE("no search field after ten looks");
        // With no search field ever appearing, the menu is still opened by one click and closed by
        // one Escape, and nothing is captured.
        Bus s(15, Search::None);
        const qint64 debut = s.desk.clock().monotonicMs();
        EXPECT_FALSE(s.o.searchBusMenu(QStringLiteral("Bus 1")));
        EXPECT_EQ(s.clics().size(), 1);
        EXPECT_EQ(s.escapes(), 1);
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_TRUE(s.desk.captureLog().isEmpty());
        // The simulated clock must advance at least 200 + 150 + 9 × 150 = 1700 ms, which shows the
        // field was looked for repeatedly before giving up.
        EXPECT_GE(s.desk.clock().monotonicMs() - debut, 200 + 150 + 9 * 150);
        const QStringList e = test::etapes();
        EXPECT_TRUE(std::any_of(e.cbegin(), e.cend(), [](const QString& l) {
            return l.startsWith(QStringLiteral("menu des bus : champ de recherche absent (tranche « ")) && l.endsWith(QStringLiteral(" »)"));
        })) << e.join(u'\n').toStdString();
    }
    {
        SCOPED_TRACE("a field keeping an older text");
        Bus s;
        // The field keeps "Bus 2" instead of echoing the typed "Bus 1", so the reading is refused
        // without a capture.
        s.logic.busMenuScene().keptText = QStringLiteral("Bus 2");
        EXPECT_FALSE(s.o.searchBusMenu(QStringLiteral("Bus 1")));
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_TRUE(s.desk.captureLog().isEmpty());
        // The first Escape closed the menu: no second one.
        EXPECT_EQ(s.escapes(), 1);
    }
}

TEST(MenuBus, BusPrisReadsOneMenuPerGroupOfTenAndKeepsOnlyCompleteReadings)
{
    {
        SCOPED_TRACE("57 then 53: one opening");
        // 57 and 53 are in the same group of ten (key 5). The second query is answered from the
        // kept group, so only one capture happens.
        Bus s(64, Search::AtOpen, {MixerStrip(QStringLiteral("Violins")), MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 57"))});
        EXPECT_EQ(s.pris(57), QStringLiteral("true"));
        EXPECT_EQ(s.pris(53), QStringLiteral("false"));
        EXPECT_EQ(s.desk.captureLog().size(), 1);
        // The kept group holds only the used buses: 57 is taken, 53 is not.
        EXPECT_EQ(tries(s.o.decennies.value(5)), QList<int>{57});
    }
    {
        SCOPED_TRACE("50 to 58 only");
        Bus s(58);
        // Bus 59 never appears, so group 50–59 is incomplete. The error is raised, nothing is
        // kept, and the second call reads the menu again, which makes two captures.
        EXPECT_EQ(s.pris(57), QStringLiteral("Lecture incomplète des Bus 50-59 dans le menu de Logic. Rien n’a été créé."));
        EXPECT_TRUE(s.o.decennies.isEmpty());
        EXPECT_EQ(s.pris(57), QStringLiteral("Lecture incomplète des Bus 50-59 dans le menu de Logic. Rien n’a été créé."));
        EXPECT_EQ(s.desk.captureLog().size(), 2);
    }
    {
        SCOPED_TRACE("no reading");
        Bus s(64, Search::None);
        EXPECT_EQ(s.pris(57), QStringLiteral("Je n’ai pas pu lire la liste des bus dans le menu de Logic. Rien n’a été créé."));
        EXPECT_TRUE(s.o.decennies.isEmpty());
    }
    {
        SCOPED_TRACE("the last group ends at 256");
        // With 256 buses, group 25 is complete at 250–256 even though it has fewer than ten
        // members.
        Bus s(256);
        EXPECT_EQ(s.pris(256), QStringLiteral("false"));
        EXPECT_TRUE(s.o.decennies.contains(25));
    }
    {
        SCOPED_TRACE("a bus below ten read alone");
        // A bus below ten is kept under the negative key −3. Its search also hits 30 to 39, and
        // those are seen but not used.
        Bus s(64, Search::AtOpen, {MixerStrip(QStringLiteral("Violins")), MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        EXPECT_EQ(s.pris(3), QStringLiteral("true"));
        EXPECT_TRUE(s.o.decennies.contains(-3));
        EXPECT_EQ(s.pris(3), QStringLiteral("true"));
        EXPECT_EQ(s.desk.captureLog().size(), 1);
        EXPECT_TRUE(test::etapes().contains(QStringLiteral("menu des bus « Bus 3 » : vus [3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39], attribués [3]")));
    }
    {
        SCOPED_TRACE("a bus below ten missing");
        // With only two buses, Bus 3 is never seen, so its single-bus reading counts as
        // incomplete.
        Bus s(2);
        EXPECT_EQ(s.pris(3), QStringLiteral("Lecture incomplète du Bus 3 dans le menu de Logic. Rien n’a été créé."));
        EXPECT_TRUE(s.o.decennies.isEmpty());
    }
    {
        SCOPED_TRACE("cancelled during a wait");
        Bus s(64);
        // The cancel fires at 300 ms on the simulated clock, during a wait before any capture, so
        // no group is kept.
        s.desk.clock().schedule(300ms, [&] { s.o.task.cancel(); });
        EXPECT_EQ(s.pris(57), QStringLiteral("cancelled"));
        EXPECT_TRUE(s.o.decennies.isEmpty());
        EXPECT_TRUE(s.desk.captureLog().isEmpty());
    }
}

TEST(MenuBus, AMixerWithoutAStripToOpenGivesNoReadingAndClicksNothing)
{
    sim::SimLogic::Options opts;
    opts.mixer.strips = {};
    // Built directly rather than through Bus, so the empty strip list is not replaced by the
    // default pair.
    test::OrganiserScene s(opts);
    s.logic.outputMenu().busCount = 15;
    s.desk.setFrontmost(s.logic.pid());
    s.o.mixer = sim::handle(s.logic.showMixerPane());
    ASSERT_TRUE(s.o.scanStrips().isEmpty());
    // With no strip to open, searchBusMenu returns empty and no mouse-down is posted at all.
    EXPECT_FALSE(s.o.searchBusMenu(QStringLiteral("Bus 1")));
    for (const sim::PostedEvent& e : s.desk.events())
        EXPECT_NE(e.event.kind, EventKind::MouseDown);
}

TEST(MenuBus, TheStripIsChosenEightyPointsInsideTheMixerElseAnyWithAnOutputButton)
{
    // The mixer's left edge lies 56 points left of the first strip's output button.
    for (const int n : {3, 1}) {
        SCOPED_TRACE(n);
        QList<MixerStrip> strips;
        for (int i = 1; i <= n; ++i)
            strips << MixerStrip(QStringLiteral("S%1").arg(i));
        Bus s(15, Search::AtOpen, strips);
        ASSERT_TRUE(s.o.searchBusMenu(QStringLiteral("Bus 1")));
        const QRectF mixer = *frame(s.o.mixer);
        const QRectF premier = *s.slotDe(QStringLiteral("S1"));
        ASSERT_LE(premier.left(), mixer.left() + 80);
        const QRectF attendu = n == 1 ? premier : *s.slotDe(QStringLiteral("S2"));
        if (n > 1) {
            ASSERT_GT(attendu.left(), mixer.left() + 80);
        }
        ASSERT_FALSE(s.clics().isEmpty());
        EXPECT_EQ(s.clics().first(), attendu.center());
    }
}
