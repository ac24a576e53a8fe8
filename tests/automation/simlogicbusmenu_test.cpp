// The simulated Logic's searched slot menu as drawn: its bus hits are text on the
// screen only, each bus followed by what the mixer's strips make of it, with the
// other things the scene draws on its rows, read through the display's lines.

#include "automation/axlecture.h"
#include "platform/services.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// Posts a key-down and then a key-up with the same code and text, so each call makes one full
// keystroke.
void keyPress(quint16 code, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, 0, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, 0, text));
}

// Every character goes as keys::A carrying that character as its text; the field takes what is
// typed from the text, as the "Bus 1" value read back later shows.
void typeText(const QString& text)
{
    for (const QChar c : text)
        keyPress(keys::A, QString(c));
}

// Climbs from the strip's name field to its parent group and returns the first AXButton whose
// description and help, joined, read "Output slot", so the label may sit in either attribute; it
// returns nullptr when the field, its parent or such a button is missing.
sim::NodePtr outputSlotOf(const sim::SimLogic& logic, const QString& strip)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    const sim::NodePtr group = field ? field->parent.lock() : nullptr;
    if (!group)
        return nullptr;
    for (const sim::NodePtr& c : group->children)
        if (c->role() == QStringLiteral("AXButton") && (c->text(ax::Description) + c->text(ax::Help)) == QStringLiteral("Output slot"))
            return c;
    return nullptr;
}

// One recognized line and its box in fractions of the capture, with y rising upward: a larger y +
// height is a higher line on the screen.
struct Lu {
    QString text;
    QRectF box;
};

// What a capture of the whole (tall) display reads, in fractions of it.
QList<Lu> surEcran()
{
    QList<Lu> out;
    // The area matches the 1920 by 3000 display the fixtures set, so every row of the long menu is
    // read; an empty result leaves the list empty, and a text without a box gets a null rectangle.
    const auto lines = textRecognizer().recognize(screen().captureDisplay(1, QRectF(0, 0, 1920, 3000), 1).image, {});
    if (lines)
        for (const TextCandidatePtr& c : *lines)
            out << Lu{c->text(), c->boxFor(0, c->text().size()).value_or(QRectF())};
    return out;
}

// The texts on the screen, top to bottom (then left to right).
QStringList drawn()
{
    QList<Lu> lines = surEcran();
    // Sorts on each line's top edge, highest first, and on an exact tie by x, so pieces drawn
    // apart on one row, such as "Bus 12 →" and "Strings", come in reading order; the stable sort
    // keeps the recognizer's order when both keys tie.
    std::stable_sort(lines.begin(), lines.end(), [](const Lu& a, const Lu& b) {
        const double ya = a.box.y() + a.box.height();
        const double yb = b.box.y() + b.box.height();
        return ya != yb ? ya > yb : a.box.x() < b.box.x();
    });
    QStringList out;
    for (const Lu& l : lines)
        out << l.text;
    return out;
}

// Opens the output menu of "Violins" in a mixer where only "Strings" receives Bus 12 and both
// "Low" and "High" receive Bus 15, so a test sees a single receiver and two joined ones.
struct Ouvert {
    sim::SimDesktop desk;
    sim::SimLogic logic;
    sim::NodePtr slot;

    // The scene callback runs before the display is set and the menu opens, so its settings are in
    // place when the menu first draws; desk is declared before logic because logic is built from
    // it.
    explicit Ouvert(const std::function<void(sim::SimLogic&)>& scene = {})
        : logic(desk, [] {
              sim::SimLogic::Options o;
              o.mixer.strips = {MixerStrip(QStringLiteral("Violins")),
                                MixerStrip(QStringLiteral("Strings"), StripKind::Aux, QStringLiteral("Bus 12")),
                                MixerStrip(QStringLiteral("Low"), StripKind::Aux, QStringLiteral("Bus 15")),
                                MixerStrip(QStringLiteral("High"), StripKind::Aux, QStringLiteral("Bus 15"))};
              return o;
          }())
    {
        // With the search there at open, typed keys land in the menu's search field, which is the
        // focused element the tests read back.
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        if (scene)
            scene(logic);
        desk.setDisplay(QRectF(0, 0, 1920, 3000));
        desk.setFrontmost(logic.pid());
        logic.showMixerPane();
        slot = outputSlotOf(logic, QStringLiteral("Violins"));
        input().post(InputEvent::mouse(EventKind::MouseDown, slot->frame->center()));
        input().post(InputEvent::mouse(EventKind::MouseUp, slot->frame->center()));
        desk.clock().advance(1s);
    }
};

} // namespace

TEST(SimLogicBusMenu, ASearchedMenuDrawsItsBusHitsWithWhatReceivesThemAndErasingTakesThemAway)
{
    test::TempHome home;
    Ouvert o;
    // The opened menu draws no text for an empty query, so only search hits put rows on the
    // screen.
    EXPECT_TRUE(drawn().isEmpty()) << "nothing drawn before a search";
    typeText(QStringLiteral("Bus 1"));
    const QStringList lus = drawn();
    // Bus 1, 10 to 19, 100 to 128: longer than the menu's frame and the screen.
    ASSERT_EQ(lus.size(), 40);
    // A bus with receivers is followed by an arrow and their names joined with ", " in strip
    // order, as Bus 15 shows; a bus with none shows its bare title.
    EXPECT_EQ(lus.mid(0, 7), (QStringList{QStringLiteral("Bus 1"), QStringLiteral("Bus 10"), QStringLiteral("Bus 11"),
                                          QStringLiteral("Bus 12 \u2192 Strings"), QStringLiteral("Bus 13"), QStringLiteral("Bus 14"),
                                          QStringLiteral("Bus 15 \u2192 Low, High")}));
    EXPECT_EQ(lus.last(), QStringLiteral("Bus 128"));
    // The items stay elements without the users: only the pixels tell.
    const AxElement champ = accessibility().attribute(accessibility().applicationElement(o.logic.pid()), ax::FocusedUIElement).element();
    // The focused search field holds the query alone, not the rows drawn for it.
    EXPECT_EQ(str(champ, ax::Value), QStringLiteral("Bus 1"));

    // Five deletes remove the five characters of "Bus 1", and the emptied query draws nothing.
    keyPress(keys::Delete);
    keyPress(keys::Delete);
    keyPress(keys::Delete);
    keyPress(keys::Delete);
    keyPress(keys::Delete);
    EXPECT_TRUE(drawn().isEmpty());
}

TEST(SimLogicBusMenu, TheSceneDrawsMarksNamesApartOtherColumnsAndAFieldThatKeepsAnOlderText)
{
    test::TempHome home;
    // The scene puts marks "Read" and "C" on Bus 14's row, draws Bus 12's and Bus 15's receivers
    // apart from their titles in two different ways, draws one more line elsewhere, and keeps an
    // older text in the field.
    Ouvert o([](sim::SimLogic& logic) {
        sim::SimLogic::BusMenuScene& s = logic.busMenuScene();
        s.marks.insert(14, {QStringLiteral("Read"), QStringLiteral("C")});
        s.nameApart.insert(12, 0);
        s.nameApart.insert(15, 11);
        s.others << qMakePair(QStringLiteral("Bus 99 elsewhere"), QPointF(900, 40));
        s.keptText = QStringLiteral("Bus 2");
    });
    typeText(QStringLiteral("Bus 1"));
    QMap<QString, QRectF> boxes;
    // A text drawn twice would keep only its last box in the map, so these checks rely on each
    // text appearing once.
    for (const Lu& l : surEcran())
        boxes.insert(l.text, l.box);
    ASSERT_TRUE(boxes.contains(QStringLiteral("Bus 12 \u2192")));
    ASSERT_TRUE(boxes.contains(QStringLiteral("Strings")));
    EXPECT_DOUBLE_EQ(boxes.value(QStringLiteral("Strings")).y(), boxes.value(QStringLiteral("Bus 12 \u2192")).y()) << "on its row";
    EXPECT_GT(boxes.value(QStringLiteral("Strings")).x(), boxes.value(QStringLiteral("Bus 12 \u2192")).x());
    ASSERT_TRUE(boxes.contains(QStringLiteral("Low, High")));
    // A smaller y is lower on the screen, since the fractions rise upward.
    EXPECT_LT(boxes.value(QStringLiteral("Low, High")).y(), boxes.value(QStringLiteral("Bus 15 \u2192")).y()) << "drawn lower";
    ASSERT_TRUE(boxes.contains(QStringLiteral("Read")));
    EXPECT_DOUBLE_EQ(boxes.value(QStringLiteral("Read")).y(), boxes.value(QStringLiteral("Bus 14")).y());
    EXPECT_TRUE(boxes.contains(QStringLiteral("C")));
    EXPECT_TRUE(boxes.contains(QStringLiteral("Bus 99 elsewhere")));
    const AxElement champ = accessibility().attribute(accessibility().applicationElement(o.logic.pid()), ax::FocusedUIElement).element();
    // The field shows the kept "Bus 2" while the rows drawn are the hits for the typed "Bus 1".
    EXPECT_EQ(str(champ, ax::Value), QStringLiteral("Bus 2"));
}

namespace {

// The search finding buses by the strips that receive them, as a scene asks: the
// menu's items and the rows it draws follow the same hits.
// A mixer whose strips receive Bus 104 (an app stem and a user strip), 105 and
// 255, the menu of "Lead"'s output opened and searched.
struct Cherche {
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;

    Cherche(bool searchesUsers, const QString& query)
        : logic(desk, [] {
              sim::SimLogic::Options o;
              // "STEM Cordes" is built with Bus 104 and Bus 255, yet the cases expect Bus 255 to
              // list only "PREMASTER", so only its first bus counts as one it receives.
              o.mixer.strips = {MixerStrip(QStringLiteral("Lead")),
                                MixerStrip(QStringLiteral("STEM Cordes"), StripKind::Aux, QStringLiteral("Bus 104"), QStringLiteral("Bus 255")),
                                MixerStrip(QStringLiteral("Voix"), StripKind::Aux, QStringLiteral("Bus 104")),
                                MixerStrip(QStringLiteral("Chœur stem"), StripKind::Aux, QStringLiteral("Bus 105")),
                                MixerStrip(QStringLiteral("PREMASTER"), StripKind::Aux, QStringLiteral("Bus 255"))};
              return o;
          }())
    {
        logic.outputMenu().busCount = 256;
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        // When this is off, only bus titles match; when it is on, the receivers' joined names
        // match too.
        logic.busMenuScene().searchesUsers = searchesUsers;
        desk.setDisplay(QRectF(0, 0, 1920, 3000));
        desk.setFrontmost(logic.pid());
        logic.showMixerPane();
        const sim::NodePtr slot = outputSlotOf(logic, QStringLiteral("Lead"));
        input().post(InputEvent::mouse(EventKind::MouseDown, slot->frame->center()));
        input().post(InputEvent::mouse(EventKind::MouseUp, slot->frame->center()));
        desk.clock().advance(1s);
        typeText(query);
    }

    // The items the searched menu lists, after its search field.
    QStringList items()
    {
        // Only AXMenuItem children of the application's menus are collected, which leaves the
        // search field out.
        QStringList out;
        for (const sim::NodePtr& c : logic.app().element->children)
            if (c->role() == QStringLiteral("AXMenu"))
                for (const sim::NodePtr& i : c->children)
                    if (i->role() == QStringLiteral("AXMenuItem"))
                        out << i->text(ax::Title);
        return out;
    }
};

} // namespace

TEST(SimLogicBusSearch, ASceneLetsTheSearchFindABusByTheStripsReceivingIt)
{
    struct Cas {
        const char* nom;
        bool searchesUsers;
        QString query;
        QStringList items;
        QStringList lines;
    };
    // "STEM" matches no bus title, so with receivers off both lists are empty; with them on it
    // finds "STEM Cordes" and "Chœur stem" regardless of case.
    const QList<Cas> cas{
        {"by title only", false, QStringLiteral("STEM"), {}, {}},
        {"by the receivers, in any case", true, QStringLiteral("STEM"), {QStringLiteral("Bus 104"), QStringLiteral("Bus 105")},
         {QStringLiteral("Bus 104 \u2192 STEM Cordes, Voix"), QStringLiteral("Bus 105 \u2192 Chœur stem")}},
        {"the premaster", true, QStringLiteral("PREMASTER"), {QStringLiteral("Bus 255")}, {QStringLiteral("Bus 255 \u2192 PREMASTER")}},
        {"across the joined names", true, QStringLiteral("Cordes, Vo"), {QStringLiteral("Bus 104")},
         {QStringLiteral("Bus 104 \u2192 STEM Cordes, Voix")}},
        {"a title still finds its buses", true, QStringLiteral("Bus 25"), {QStringLiteral("Bus 25"), QStringLiteral("Bus 250"),
                                                                             QStringLiteral("Bus 251"), QStringLiteral("Bus 252"),
                                                                             QStringLiteral("Bus 253"), QStringLiteral("Bus 254"),
                                                                             QStringLiteral("Bus 255"), QStringLiteral("Bus 256")},
         {QStringLiteral("Bus 25"), QStringLiteral("Bus 250"), QStringLiteral("Bus 251"), QStringLiteral("Bus 252"), QStringLiteral("Bus 253"),
          QStringLiteral("Bus 254"), QStringLiteral("Bus 255 \u2192 PREMASTER"), QStringLiteral("Bus 256")}},
    };
    for (const Cas& c : cas) {
        Cherche ch(c.searchesUsers, c.query);
        EXPECT_EQ(ch.items(), c.items) << c.nom;
        EXPECT_EQ(drawn(), c.lines) << c.nom;
        EXPECT_EQ(ch.logic.busUsers(104), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("Voix")})) << c.nom;
        // The lowercase "stem" finds Bus 105 through "Chœur stem" only when receivers are
        // searched.
        EXPECT_EQ(ch.logic.busFound(105, QStringLiteral("stem")), c.searchesUsers) << c.nom;
    }
}
