// The simulated Logic's group slot in the inspector: a pop-up button whose menu
// is drawn as text only, a group chosen for the selected tracks, and a new group
// named through its field (which stays, showing it) as the scene says, driven through the accessibility,
// screen and input services only.

#include "automation/axlecture.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Naming = sim::SimLogic::GroupNaming;

namespace {

// A press and a release at the same point make one click.
void clickAt(QPointF point)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, point));
    input().post(InputEvent::mouse(EventKind::MouseUp, point));
}

// A key-down and then a key-up with the same code and text.
void keyPress(quint16 code, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, 0, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, 0, text));
}

// centre is in screen points with y growing downward, converted from the recognizer's upward
// fractions.
struct Lu {
    QString text;
    QPointF centre;   // on screen
};

// The lines the display shows, their centres in screen points.
QList<Lu> surEcran()
{
    const QRectF area(0, 0, 1920, 1080);
    QList<Lu> out;
    const auto lines = textRecognizer().recognize(screen().captureDisplay(1, area, 1).image, {});
    if (lines)
        for (const TextCandidatePtr& c : *lines) {
            const QRectF b = c->boxFor(0, c->text().size()).value_or(QRectF());
            // The box centre is a fraction of the area with y rising upward, so it is flipped: a
            // centre at (0.5, 0.75) lands at (960, 270).
            out << Lu{c->text(), QPointF(area.x() + b.center().x() * area.width(), area.y() + (1 - b.center().y()) * area.height())};
        }
    return out;
}

struct Scene {
    // Three tracks with the first two selected, so a chosen group goes to "Violons" and "Altos"
    // and leaves "Cors" at 0; the members declared below are still built in the order home, desk,
    // logic.
    explicit Scene(Naming naming = Naming::ValueAndConfirm, sim::SimLogic::Language language = sim::SimLogic::Language::French)
        : logic(desk, sim::SimLogic::Options{.language = language})
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Altos"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Cors"), .plugin = QStringLiteral("SINE Player")}});
        // The two groups are numbered 1 and 2 in the menu, so a new one becomes group 3 and index
        // 2 of groupNames.
        logic.groupMenuScene().groups = {QStringLiteral("Cordes"), QStringLiteral("Cuivres")};
        logic.groupMenuScene().naming = naming;
        logic.tracks().select({0, 1});
    }
    QPointF ligne(const QString& texte) const
    {
        for (const Lu& l : surEcran())
            if (l.text == texte)
                return l.centre;
        // A missing line records a non-fatal failure and returns the origin, so the test goes on
        // with a click at (0, 0).
        ADD_FAILURE() << "no line " << texte.toStdString();
        return {};
    }
    // Clicks the centre of the slot's frame to open its menu.
    void ouvrir() { clickAt(frame(sim::handle(logic.groupSlot()))->center()); }
    AxElement focused() const
    {
        return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
    }
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicGroupMenu, TheSlotIsAPopUpButtonWhoseMenuIsDrawnAndAGroupLineGroupsTheSelectedTracks)
{
    Scene s;
    EXPECT_EQ(str(sim::handle(s.logic.groupSlot()), ax::Role), QStringLiteral("AXPopUpButton"));
    // Before the menu opens, nothing on this display is read as text.
    EXPECT_TRUE(surEcran().isEmpty());
    s.ouvrir();
    QStringList textes;
    for (const Lu& l : surEcran())
        textes << l.text;
    // Each group row reads "Groupe N : name", followed by the French new entry.
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Groupe 1 : Cordes"), QStringLiteral("Groupe 2 : Cuivres"), QStringLiteral("Nouveau\u2026")}));
    clickAt(s.ligne(QStringLiteral("Groupe 2 : Cuivres")));
    EXPECT_EQ(s.logic.groupOf(0), 2);
    EXPECT_EQ(s.logic.groupOf(1), 2);
    // groupOf gives 0 for a track in no group, here the unselected "Cors".
    EXPECT_EQ(s.logic.groupOf(2), 0);
    EXPECT_TRUE(surEcran().isEmpty()) << "the menu closed";

    // Escape closes the menu without a choice.
    s.ouvrir();
    keyPress(keys::Escape);
    EXPECT_TRUE(surEcran().isEmpty());
}

TEST(SimLogicGroupMenu, TheNewEntryMakesAGroupWhoseNameFieldTakesTheNameAsTheSceneSays)
{
    {
        SCOPED_TRACE("value and confirm, in English");
        Scene s(Naming::ValueAndConfirm, sim::SimLogic::Language::English);
        s.ouvrir();
        clickAt(s.ligne(QStringLiteral("(New)")));
        // Choosing the new entry makes group 3 at once, before any name is given.
        EXPECT_EQ(s.logic.groupOf(0), 3);
        const AxElement champ = s.focused();
        EXPECT_EQ(str(champ, ax::Role), QStringLiteral("AXTextField"));
        EXPECT_TRUE(str(champ, ax::PlaceholderValue).contains(QStringLiteral("member")));
        EXPECT_EQ(accessibility().setAttribute(champ, ax::Value, QStringLiteral("Bois")), AxStatus::Success);
        EXPECT_EQ(accessibility().performAction(champ, ax::Confirm), AxStatus::Success);
        // With ValueAndConfirm, setting the value and confirming names the group; the field keeps
        // showing the name but no longer holds focus.
        EXPECT_EQ(s.logic.groupNames().value(2), QStringLiteral("Bois"));
        EXPECT_EQ(str(champ, ax::Value), QStringLiteral("Bois"));
        EXPECT_NE(str(s.focused(), ax::Role), QStringLiteral("AXTextField"));
    }
    {
        SCOPED_TRACE("typing only, in Spanish");
        Scene s(Naming::TypingOnly, sim::SimLogic::Language::Spanish);
        s.ouvrir();
        clickAt(s.ligne(QStringLiteral("Nuevo")));
        const AxElement champ = s.focused();
        EXPECT_TRUE(str(champ, ax::PlaceholderValue).contains(QStringLiteral("miembro")));
        accessibility().setAttribute(champ, ax::Value, QStringLiteral("Bois"));
        accessibility().performAction(champ, ax::Confirm);
        // With TypingOnly, the value set through accessibility is dropped, and only typed keys
        // ended by Return name the group.
        EXPECT_EQ(str(champ, ax::Value), QString());
        EXPECT_EQ(s.logic.groupNames().value(2), QString());
        for (const QChar c : QStringLiteral("Bois"))
            keyPress(keys::A, QString(c));
        keyPress(keys::Return);
        EXPECT_EQ(s.logic.groupNames().value(2), QStringLiteral("Bois"));
    }
    {
        SCOPED_TRACE("no field");
        Scene s(Naming::NoField);
        s.ouvrir();
        clickAt(s.ligne(QStringLiteral("Nouveau\u2026")));
        // NoField still adds a third group but offers no field, and focus stays off any text
        // field.
        EXPECT_EQ(s.logic.groupNames().size(), 3);
        EXPECT_EQ(s.logic.groupNameField(), nullptr);
        EXPECT_NE(str(s.focused(), ax::Role), QStringLiteral("AXTextField"));
    }
}
