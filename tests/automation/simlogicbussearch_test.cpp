// The simulated Logic's searched slot menu finding buses by the strips that
// receive them, as a scene asks: the menu's items and the rows it draws follow
// the same hits.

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

// Sends every character as keys::A down and up, with the character itself carried in the event's
// text.
void typeText(const QString& text)
{
    for (const QChar c : text) {
        input().post(InputEvent::key(EventKind::KeyDown, keys::A, 0, QString(c)));
        input().post(InputEvent::key(EventKind::KeyUp, keys::A, 0, QString(c)));
    }
}

// Returns the first AXButton in the strip's group whose description and help, joined, read "Output
// slot", or nullptr when the field, its parent or such a button is missing.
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

// The texts drawn on the (tall) display, top to bottom.
QStringList drawn()
{
    // top is y + height of the line's box in capture fractions that rise upward, so the largest
    // top is the highest line.
    struct Lu {
        QString text;
        double top = 0;
    };
    QList<Lu> lines;
    // Captures the whole 1920 by 3000 display the fixture sets, so no row of the searched menu
    // falls outside it.
    const auto lu = textRecognizer().recognize(screen().captureDisplay(1, QRectF(0, 0, 1920, 3000), 1).image, {});
    if (lu)
        for (const TextCandidatePtr& c : *lu) {
            const QRectF b = c->boxFor(0, c->text().size()).value_or(QRectF());
            lines << Lu{c->text(), b.y() + b.height()};
        }
    // Only the top edge is compared; lines on one row keep the recognizer's order through the
    // stable sort.
    std::stable_sort(lines.begin(), lines.end(), [](const Lu& a, const Lu& b) { return a.top > b.top; });
    QStringList out;
    for (const Lu& l : lines)
        out << l.text;
    return out;
}

// A mixer whose strips receive Bus 104 (an app stem and a user strip), 105 and
// 255, the menu of "Lead"'s output opened and searched.
struct Cherche {
    // The temporary home is declared first, so it exists before the desktop and the Logic are
    // built and outlives them.
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;

    Cherche(bool searchesUsers, const QString& query)
        : logic(desk, [] {
              sim::SimLogic::Options o;
              o.mixer.strips = {MixerStrip(QStringLiteral("Lead")),
                                MixerStrip(QStringLiteral("STEM Cordes"), StripKind::Aux, QStringLiteral("Bus 104"), QStringLiteral("Bus 255")),
                                MixerStrip(QStringLiteral("Voix"), StripKind::Aux, QStringLiteral("Bus 104")),
                                MixerStrip(QStringLiteral("Chœur stem"), StripKind::Aux, QStringLiteral("Bus 105")),
                                MixerStrip(QStringLiteral("PREMASTER"), StripKind::Aux, QStringLiteral("Bus 255"))};
              return o;
          }())
    {
        // With 256 buses, "Bus 25" matches Bus 25 and Bus 250 to Bus 256, eight titles in all.
        logic.outputMenu().busCount = 256;
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        // When this is on, a bus also matches by its receivers' names joined with ", ", so
        // "Cordes, Vo" spans the two strips of Bus 104.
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
        // Only AXMenuItem children of menus count, which leaves the search field out of the list.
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
    // Bus 255 lists only "PREMASTER" though "STEM Cordes" is built with Bus 255, so that strip's
    // second bus is not one it receives; "STEM" finding "Chœur stem" shows the match ignores case.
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
        // Each case builds a new temporary home, desktop and Logic.
        Cherche ch(c.searchesUsers, c.query);
        EXPECT_EQ(ch.items(), c.items) << c.nom;
        EXPECT_EQ(drawn(), c.lines) << c.nom;
        // busUsers gives Bus 104's receivers in strip order, whatever the search setting.
        EXPECT_EQ(ch.logic.busUsers(104), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("Voix")})) << c.nom;
        // The lowercase "stem" finds Bus 105 only when receivers are searched.
        EXPECT_EQ(ch.logic.busFound(105, QStringLiteral("stem")), c.searchesUsers) << c.nom;
    }
}
