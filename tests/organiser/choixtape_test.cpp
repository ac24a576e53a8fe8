// A choice typed into a slot's pop-up menu, judged once the menu has closed by
// what the slot shows, one rule for the builder's output pop-up and the
// organiser's strip slots: the same table run on both, against the simulated
// Logic in virtual time.

#include "scene.h"

#include "automation/logicbuilder.h"
#include "automation/logicui.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using SlotText = sim::SimLogic::SlotText;

// How Logic answers the choice.
struct Logique {
    std::chrono::milliseconds lingers = 0ms;   // the menu on show after a choice
    bool busNames = false;                     // a named bus shown by its name alone
    bool emptyReturnCloses = false;            // Return on no hit closes the menu
    bool unreadable = false;                   // the slot shows its text to the eye only
    std::chrono::milliseconds late = 0ms;      // the slot's new text this long after the menu has gone
    std::chrono::milliseconds slowLook = 0ms;  // every read of Logic's element and of the mixer costs this
    QString stereo{};                          // how the slots show the stereo output; empty: the default
    QString busName = QStringLiteral("STEM CORDES");   // bus 12's name
    QString input = QStringLiteral("Bus 3");           // what the aux strip's input slot shows
};

struct Issue {
    QString builder;     // the builder's error; empty: chosen
    QString organiser;   // the organiser's error; empty: chosen
};

// One side: the builder on the inspector's output slot, or the organiser on a
// strip's output slot, the menu's search field taking the focus at once.
struct Cote {
    test::OrganiserScene s;
    LogicBuilder b;
    bool builder;
    bool entree;   // the organiser on the strip's input slot

    Cote(bool builder, const Logique& l, bool entree = false)
        : s(options(l)), builder(builder), entree(entree)
    {
        s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        s.logic.outputMenu().busCount = 128;
        s.logic.outputMenu().emptyReturnCloses = l.emptyReturnCloses;
        s.logic.nameBus(12, l.busName);
        s.logic.showBusNamesOnSlots(l.busNames);
        if (builder) {
            // The inspector shows the selected track's strip.
            s.logic.tracks().setTracks(sim::SimTracks::numbered(2));
            s.logic.tracks().select({1});
            b.logic = workspace().runningApplication(s.logic.pid());
            b.app = accessibility().applicationElement(s.logic.pid());
        } else {
            s.o.mixer = sim::handle(s.logic.showMixerPane());
        }
    }
    static sim::SimLogic::Options options(const Logique& l)
    {
        sim::SimLogic::Options opts;
        opts.mixer.strips = {MixerStrip(QStringLiteral("Rev"), MixerStrip::Kind::Aux, l.input)};
        opts.mixer.stereoOutputShows = l.stereo;
        opts.inspector.stereoOutputShows = l.stereo;
        opts.mixer.slotMenuLingers = l.lingers;
        opts.inspector.outputMenuLingers = l.lingers;
        opts.mixer.slotShowsLate = l.late;
        opts.inspector.outputSlotShowsLate = l.late;
        if (l.unreadable) {
            opts.mixer.slotText = SlotText::None;
            opts.inspector.outputSlotText = SlotText::None;
        }
        return opts;
    }

    Strip rev()
    {
        for (const Strip& strip : s.o.scanStrips())
            if (strip.name == QStringLiteral("Rev"))
                return strip;
        ADD_FAILURE() << "no strip Rev";
        return {};
    }

    // What the choice ended with: nothing, or the error's text.
    QString choisir(const QString& item)
    {
        if (builder) {
            try {
                b.chooseInMenu(sim::handle(s.logic.outputSlot()), item);
            } catch (const BuildError& e) {
                return e.isStop() ? QStringLiteral("stop") : e.description();
            }
            return {};
        }
        const Strip r = rev();
        try {
            return test::fin([&] { s.o.chooseInMenu(entree ? r.inputButton : r.outputButton, item, r); });
        } catch (const ProjetError& e) {
            return e.description();
        }
    }

    // What the slot shows now, as the side reads it.
    std::optional<QString> slot()
    {
        return logicui::popupText(builder ? sim::handle(s.logic.outputSlot()) : entree ? rev().inputButton : rev().outputButton);
    }

    // Looks at Logic's element (its menus) and the organiser's walks of the
    // mixer made slow from now on.
    void slowLooks(std::chrono::milliseconds cost)
    {
        s.logic.app().element->answerDelay = cost;
        if (!builder)
            s.logic.mixerPane()->answerDelay = cost;
    }

    // The key-downs of a key since a time.
    QList<qint64> touches(quint16 code, qint64 sinceMs = 0) const
    {
        QList<qint64> out;
        for (const sim::PostedEvent& e : s.desk.events())
            if (e.event.kind == EventKind::KeyDown && e.event.keyCode == code && e.atMs >= sinceMs)
                out << e.atMs;
        return out;
    }
};

} // namespace

TEST(TypedChoice, OnTheBuildersOutputPopupAndTheOrganisersSlotTheChoiceIsJudgedOnceTheMenuHasClosed)
{
    const QString introuvable = QStringLiteral("« %1 » introuvable dans le menu de sortie");
    const QString rienModifie =
        QStringLiteral("Je n’ai pas trouvé « %1 » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.");
    // From Return's key-down: its own 190 ms and the 0.5 s pause; then the looks
    // for the menu 0.1 s apart; a slot as before read again 0.2 s later; a
    // failure's Escape (190 ms) and 0.2 s.
    constexpr qint64 kRetour = 190 + 500;
    constexpr qint64 kRelu = 200;
    constexpr qint64 kEchec = 190 + 200;
    struct Case {
        const char* what;
        Logique logique;
        QString item;
        bool chosen;            // Logic took the entry
        bool erreur;            // the not-found error on both sides
        std::optional<QString> apres;   // what the slot shows afterwards (none: unread)
        qint64 depuisRetour;    // from Return's key-down to the end of the call; -1: see below
        bool deja = false;      // the slot already routed to "Bus 12" by a first choice
        bool entree = false;    // the aux strip's input slot: the organiser only
    };
    const QString named = QStringLiteral("Bus 12 STEM CORDES");
    const QString nommeB2 = QStringLiteral("STEM B2");
    const Case cases[] = {
        {"the menu closed at once", {}, QStringLiteral("Bus 12"), true, false, named, kRetour},
        // Closed 1 s after Return: seen at the fifth look.
        {"the menu lingering 1 s after a choice Logic made", {.lingers = 1000ms}, QStringLiteral("Bus 12"), true, false, named, kRetour + 400},
        {"the slot showing the bus by its name only", {.busNames = true}, QStringLiteral("Bus 12"), true, false, QStringLiteral("STEM CORDES"),
         kRetour},
        {"the bus by its name, the menu lingering", {.lingers = 1000ms, .busNames = true}, QStringLiteral("Bus 12"), true, false,
         QStringLiteral("STEM CORDES"), kRetour + 400},
        // Nothing matched: the menu stays, 2 s of looks, then Escape.
        {"the menu staying open: nothing matched", {}, QStringLiteral("Bus 200"), false, true, std::nullopt, kRetour + 2000 + kEchec},
        // The same routing read twice: "Bus 3" on the strip, the stereo output on the inspector.
        {"the menu closing with the slot as before", {.emptyReturnCloses = true}, QStringLiteral("Bus 200"), false, true, std::nullopt,
         kRetour + kRelu + kEchec},
        // A slot that does not read: the choice taken at its word, made or not.
        {"an unreadable slot", {.unreadable = true}, QStringLiteral("Bus 12"), true, false, std::nullopt, kRetour},
        {"an unreadable slot, nothing matched", {.emptyReturnCloses = true, .unreadable = true}, QStringLiteral("Bus 200"), false, false,
         std::nullopt, kRetour},
        // Already on the bus, shown by its name: the same text cannot tell, the choice stands.
        {"the slot already on the bus shown by its name, chosen again", {.busNames = true}, QStringLiteral("Bus 12"), true, false,
         QStringLiteral("STEM CORDES"), kRetour + kRelu, true},
        {"a named slot as before after a Return that chose nothing", {.busNames = true, .emptyReturnCloses = true}, QStringLiteral("Bus 200"),
         false, false, QStringLiteral("STEM CORDES"), kRetour + kRelu, true},
        // The slot shows the new routing 0.15 s after the menu has gone (1 s after
        // Return): the menu seen closed at the fifth look, the slot as before, read again.
        {"the slot's text 0.15 s after the menu has gone", {.lingers = 1000ms, .late = 150ms}, QStringLiteral("Bus 12"), true, false, named,
         kRetour + 400 + kRelu},
        // Every look slow: the wait ends on the clock, not after twenty looks.
        {"the menu staying open, every look slow", {.slowLook = 300ms}, QStringLiteral("Bus 200"), false, true, std::nullopt, -1},
        // Inputs and outputs shown by number or pair, the stereo output shortened:
        // routings, so the same text after a Return that chose nothing is a miss.
        {"an input showing Entrée 1 as before after a miss", {.emptyReturnCloses = true, .input = QStringLiteral("Entrée 1")},
         QStringLiteral("Bus 200"), false, true, QStringLiteral("Entrée 1"), kRetour + kRelu + kEchec, false, true},
        {"an output showing Sortie 1-2 as before after a miss", {.emptyReturnCloses = true, .stereo = QStringLiteral("Sortie 1-2")},
         QStringLiteral("Bus 200"), false, true, QStringLiteral("Sortie 1-2"), kRetour + kRelu + kEchec},
        {"an output showing St Out as before after a miss", {.emptyReturnCloses = true, .stereo = QStringLiteral("St Out")},
         QStringLiteral("Bus 200"), false, true, QStringLiteral("St Out"), kRetour + kRelu + kEchec},
        // A name holding "B2" is a name, not bus 2.
        {"the slot already on a bus shown by the name STEM B2, chosen again", {.busNames = true, .busName = nommeB2},
         QStringLiteral("Bus 12"), true, false, nommeB2, kRetour + kRelu, true},
    };
    for (const bool builder : {true, false}) {
        for (const Case& c : cases) {
            if (builder && c.entree)
                continue;
            SCOPED_TRACE(std::string(builder ? "builder: " : "organiser: ") + c.what);
            Cote cote(builder, c.logique, c.entree);
            const QString entreeNommee = QStringLiteral("Bus 12 ") + c.logique.busName;
            if (c.deja) {
                ASSERT_EQ(cote.choisir(QStringLiteral("Bus 12")), QString());
                cote.s.desk.clock().advance(2s);
            }
            const std::optional<QString> avant = cote.slot();
            cote.s.lignes.clear();
            if (c.logique.slowLook > 0ms)
                cote.slowLooks(c.logique.slowLook);
            const qint64 debut = cote.s.desk.clock().monotonicMs();
            const QString erreur = cote.choisir(c.item);
            const qint64 finMs = cote.s.desk.clock().monotonicMs();
            cote.slowLooks(0ms);
            const QString derniereLigne = cote.s.textes().value(cote.s.textes().size() - 1);

            EXPECT_EQ(erreur, !c.erreur ? QString() : (builder ? introuvable : rienModifie).arg(c.item));
            QStringList choisis;
            if (c.deja)
                choisis << entreeNommee;
            if (c.chosen)
                choisis << entreeNommee;
            EXPECT_EQ(cote.s.logic.chosen(), choisis);
            // Down and Return once; Escape only after a failure, once the menu is closed.
            ASSERT_EQ(cote.touches(keys::Return, debut).size(), 1);
            EXPECT_EQ(cote.touches(keys::Down, debut).size(), 1);
            EXPECT_EQ(cote.touches(keys::Escape, debut).size(), c.erreur ? 1 : 0);
            const qint64 retour = cote.touches(keys::Return, debut).first();
            if (c.depuisRetour >= 0) {
                EXPECT_EQ(finMs - retour, c.depuisRetour);
            } else {
                // The menu's 2 s are over by the end of the look under way; Escape
                // follows after one more look and the failure's reads. A look reads
                // Logic's element once, and the organiser's also walks the mixer
                // (two more slow reads): twenty looks would take 8 or 20 s.
                ASSERT_EQ(cote.touches(keys::Escape, debut).size(), 1);
                const qint64 escape = cote.touches(keys::Escape, debut).first();
                const qint64 look = c.logique.slowLook.count() * (builder ? 1 : 3);
                EXPECT_GE(escape - retour, kRetour + 2000);
                EXPECT_LE(escape - retour, kRetour + 2000 + 3 * look) << escape - retour;
            }
            EXPECT_TRUE(cote.s.o.openMenus().isEmpty());
            if (c.apres) {
                EXPECT_EQ(cote.slot(), c.apres);
            } else if (!c.logique.unreadable) {
                EXPECT_EQ(cote.slot(), avant);
            } else {
                EXPECT_EQ(cote.slot(), std::nullopt);
            }
            if (!builder) {
                EXPECT_TRUE(derniereLigne.startsWith(QStringLiteral("menu : « %1 » ").arg(c.item)
                                                     + (c.erreur ? QStringLiteral("introuvable") : QStringLiteral("choisi (recherche)"))))
                    << derniereLigne.toStdString();
            }
        }
    }
}
