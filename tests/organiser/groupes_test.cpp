// The selected tracks put in a Logic group through the inspector's group slot:
// the menu line that names the label's group, and on the simulated Logic the
// group chosen, made and named, and what is said when it cannot be.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Naming = sim::SimLogic::GroupNaming;

// The assertion shows that groupKey lowercases, drops accents and removes spaces and punctuation:
// "Cordes Graves-É" becomes "cordesgravese".
TEST(OrganiserGroups, AMenuLineNamesTheLabelsGroupByItsKey)
{
    EXPECT_EQ(ProjectOrganizer::groupKey(QStringLiteral("Cordes Graves-É")), QStringLiteral("cordesgravese"));
    // A line counts as a group only when it has a group word in French, English or Spanish, a
    // colon and a name; its name is then compared with the label's key, as each case shows.
    const struct {
        const char* ligne;
        const char* label;
        bool groupe;
    } cas[] = {
        {"Groupe 2 : Cordes", "cORDÉS", true},
        {"Group 2: Cordes graves", "cordes  graves!", true},
        {"Grupo 3: Cord", "Cordes", true},        // shortened, more than three
        {"Group 3: Cor", "Cordes", false},        // shortened to three
        {"Group 3: Cordes", "Cor", false},        // a short key matches only an equal name
        {"Group 3: Cor", "Cor", true},
        {"Group 3: Cordes graves", "Cordes", true}, // a key of four or more begins the name
        {"Groupe 2 Cordes", "Cordes", false},     // no colon
        {"Ensemble 2 : Cordes", "Cordes", false}, // no group word
        {"Groupe 2 :", "Cordes", false},
    };
    // Each line is compared with the key of its label, so "cORDÉS" is tested as "cordes" and
    // "cordes  graves!" as "cordesgraves".
    for (const auto& c : cas)
        EXPECT_EQ(ProjectOrganizer::isGroupLine(QString::fromUtf8(c.ligne), ProjectOrganizer::groupKey(QString::fromUtf8(c.label))),
                  c.groupe)
            << c.ligne << " / " << c.label;
}

namespace {

// Groupes sets up the groups Bois and Cordes, numbered 1 and 2, with the first two of three tracks
// selected; a group made here should therefore be number 3.
struct Groupes : test::OrganiserScene {
    explicit Groupes(Naming naming = Naming::ValueAndConfirm, sim::SimLogic::Language language = sim::SimLogic::Language::French)
        : OrganiserScene(sim::SimLogic::Options{.language = language})
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Altos"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Cors"), .plugin = QStringLiteral("SINE Player")}});
        logic.groupMenuScene().groups = {QStringLiteral("Bois"), QStringLiteral("Cordes")};
        logic.groupMenuScene().naming = naming;
        logic.tracks().select({0, 1});
    }
    // Returns the key codes from touches() in order, without their second field.
    QList<quint16> touchesSeules() const
    {
        QList<quint16> out;
        for (const auto& [code, front] : touches())
            out << code;
        return out;
    }
};

} // namespace

TEST(OrganiserGroups, AnExistingGroupOfTheLabelIsChosenElseANewOneIsMadeAndNamed)
{
    {
        SCOPED_TRACE("existing");
        Groupes s;
        // "CORDÉS" keys to "cordes", which matches the existing group 2, so both selected tracks
        // join it and no group is added.
        s.o.assignGroup(QStringLiteral("CORDÉS"));
        EXPECT_EQ(s.logic.groupOf(0), 2);
        EXPECT_EQ(s.logic.groupOf(1), 2);
        EXPECT_EQ(s.logic.groupNames().size(), 2);
        EXPECT_TRUE(s.textes().isEmpty());
    }
    {
        SCOPED_TRACE("new, named through its field");
        Groupes s(Naming::ValueAndConfirm, sim::SimLogic::Language::English);
        s.o.assignGroup(QStringLiteral("Cuivres"));
        // Cuivres matches no group, so group 3 is made; its name sits at index 2 of groupNames.
        EXPECT_EQ(s.logic.groupOf(0), 3);
        EXPECT_EQ(s.logic.groupNames().value(2), QStringLiteral("Cuivres"));
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe créé : « Cuivres »")});
        // With ValueAndConfirm the name is set through the field, so Return is never sent.
        EXPECT_FALSE(s.touchesSeules().contains(keys::Return));
    }
    {
        SCOPED_TRACE("Nuevo alone, a field keeping its value: typed unit by unit, then Return");
        Groupes s(Naming::TypingOnly, sim::SimLogic::Language::Spanish);
        // U+1D11E takes two UTF-16 units, so label.size() is 7; the loop below checks that one
        // unit is typed per key event.
        const QString label = QStringLiteral("Perc \U0001D11E");
        s.o.assignGroup(label);
        EXPECT_EQ(s.logic.groupNames().value(2), label);
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe créé : « ") + label + QStringLiteral(" »")});
        int unites = 0;
        for (const sim::PostedEvent& e : s.desk.events())
            if (e.event.kind == EventKind::KeyDown && e.event.keyCode == 0 && !e.event.text.isEmpty()) {
                EXPECT_EQ(e.event.text.size(), 1);
                ++unites;
            }
        EXPECT_EQ(unites, label.size());
        EXPECT_EQ(s.touchesSeules().last(), keys::Return);
    }
}

TEST(OrganiserGroups, WhatCannotBeDoneIsLoggedAndAnUnnamedGroupIsToCheck)
{
    {
        SCOPED_TRACE("no name field");
        Groupes s(Naming::NoField);
        s.o.assignGroup(QStringLiteral("Cuivres"));
        // Without a name field the group is still made, giving three names; it is logged and added
        // to aVerifier so the user can name it by hand.
        EXPECT_EQ(s.logic.groupNames().size(), 3);
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe créé pour « Cuivres » mais pas nommé (champ du nom introuvable)")});
        EXPECT_EQ(s.o.aVerifier, QStringList{QStringLiteral("Groupe « Cuivres » créé sans nom : à nommer dans l’inspecteur")});
    }
    {
        SCOPED_TRACE("no group of that name and no new entry read");
        Groupes s;
        // The menu, once open, shows only lines that name no group of the label.
        s.desk.clock().schedule(500ms, [&] {
            for (const sim::NodePtr& n : s.logic.app().element->children)
                if (n->role() == QStringLiteral("AXMenu")) {
                    sim::SimLine l;
                    l.text = QStringLiteral("Groupe 1 : Bois");
                    l.box = QRectF(0.05, 0.5, 0.6, 0.2);
                    sim::SimLine autre = l;
                    autre.text = QStringLiteral("Cordes");
                    autre.box = QRectF(0.05, 0.2, 0.6, 0.2);
                    s.desk.setRecognizedLines(n, {l, autre});
                }
        });
        s.o.assignGroup(QStringLiteral("Cordes"));
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe « Cordes » : aucun groupe libre dans le menu (lu : Groupe 1 : Bois | Cordes)")});
        // Only Escape is sent, so the menu is closed without choosing anything.
        EXPECT_EQ(s.touchesSeules(), QList<quint16>{keys::Escape});
        EXPECT_EQ(s.logic.groupOf(0), 0);
        EXPECT_EQ(s.logic.groupNames().size(), 2);
    }
    {
        SCOPED_TRACE("no group slot");
        Groupes s;
        // Changing the slot's role to AXButton makes the inspector's group slot impossible to
        // find.
        s.logic.groupSlot()->attrs.insert(ax::Role, QStringLiteral("AXButton"));
        s.o.assignGroup(QStringLiteral("Cordes"));
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe « Cordes » : emplacement de groupe introuvable dans l’inspecteur")});
    }
    {
        SCOPED_TRACE("a slot without frame");
        Groupes s;
        // A slot without a frame ends the assignment with no log line and no capture.
        s.logic.groupSlot()->frame.reset();
        s.o.assignGroup(QStringLiteral("Cordes"));
        EXPECT_TRUE(s.textes().isEmpty());
        EXPECT_EQ(s.logic.groupOf(0), 0);
        EXPECT_TRUE(s.desk.captureLog().isEmpty());
    }
    {
        SCOPED_TRACE("no inspector");
        Groupes s;
        // With the inspector hidden, nothing can be searched, so only the log line is left.
        s.logic.setInspectorShown(false);
        s.o.assignGroup(QStringLiteral("Cordes"));
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("groupe « Cordes » : inspecteur introuvable")});
        EXPECT_EQ(s.logic.groupOf(0), 0);
    }
}

TEST(OrganiserGroups, ACancelledTidyEndsTheAssignmentAtItsNextPause)
{
    Groupes s;
    // The cancel at 100 ms lands on the assignment's first pause, before any capture or any change
    // to the groups.
    s.desk.clock().schedule(100ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.assignGroup(QStringLiteral("Cordes")); }), QStringLiteral("cancelled"));
    EXPECT_EQ(s.logic.groupOf(0), 0);
    EXPECT_TRUE(s.desk.captureLog().isEmpty());
    EXPECT_TRUE(s.textes().isEmpty());
}
