// The mixer's strips read by the organiser: their slots by label, row or title, the
// texts they show, the volume field, the summary line and the one-time dump, on
// panes built for each case and on the simulated Logic's own.

#include "scene.h"

#include "automation/kontaktresaver.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Language = sim::SimLogic::Language;

namespace {

const QString kGroupe = QStringLiteral("AXGroup");
const QString kBouton = QStringLiteral("AXButton");

// An element marked for the test to tell it apart.
El marque(El e, const QString& id)
{
    // Sets ax::Identifier, which id() reads back, so a case can tell which element the organiser
    // picked; an element that was never passed through here reads back as an empty identifier.
    return e.attr(ax::Identifier, id);
}

// A button-role element with a frame; the role parameter lets a case build menu or pop-up buttons
// with the same geometry.
El bouton(const QRectF& f, const QString& role = kBouton)
{
    return El(role).frame(f);
}

// A button with the AXSwitch subrole; the slot cases expect such elements never to be taken as a
// slot or an open button.
El interrupteur(const QRectF& f)
{
    return El(kBouton).subrole(QStringLiteral("AXSwitch")).frame(f);
}

El nom(const QString& nom)
{
    // The text field that stripNameFields is expected to find, and from which scanStrips takes a
    // strip's name.
    return El(QStringLiteral("AXTextField")).description(QStringLiteral("Name")).value(nom);
}

// A row label: a static text valued text, its middle at y.
El rangee(const QString& text, qreal y)
{
    // The frame starts 7 above y and is 14 high, so its middle is at y: rangee("Input", 100) spans
    // 93 to 107.
    return El(QStringLiteral("AXStaticText")).value(text).frame({0, y - 7, 40, 14});
}

QString id(const AxElement& e)
{
    // On a null element this yields an empty string, so the cases also check isNull to tell
    // "found, unmarked" from "not found".
    return str(e, ax::Identifier);
}

// An organiser holding a pane of the test's own in the main window.
struct Tranches : test::OrganiserScene {
    // Kept so that monter can detach the previous pane and so that later steps can add or detach
    // strips in place.
    sim::NodePtr pane;

    // Detaching the previous pane first keeps a single test pane in the tracks window; o.mixer is
    // pointed at the new pane after it is added, so every scan reads only this pane.
    void monter(const El& contenu)
    {
        if (pane)
            pane->detach();
        pane = contenu;
        logic.tracksWindow()->add(pane);
        o.mixer = sim::handle(pane);
    }
    QString dump() const
    {
        // A missing or unreadable file yields "<absent>", which tells "not written" apart from an
        // empty dump.
        QFile f(KontaktResaver::debugDir() + QStringLiteral("/tranches.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
    }
};

} // namespace

TEST(OrganiserStrips, BusNumbersAreTheFirstBOrBusWordFollowedByOneToThreeDigits)
{
    // "Bus 012" gives 12 because the leading zero is one of the three digits; "Bus 1234" gives
    // none because it has four. "Bus 3 → Bus 4" gives only the first, and "Bass 1" and "Sub 5"
    // give none because the word before the digits is neither b nor bus. The Arabic-Indic digit is
    // not counted.
    const struct {
        const char* text;
        std::optional<int> bus;
    } cases[] = {
        {"Bus 12", 12}, {"b7", 7}, {"B 256", 256}, {"bus3", 3}, {"Bus 012", 12},
        {"Bus 255 \u2192 Premaster", 255}, {"Bus 3 \u2192 Bus 4", 3}, {"STEM CORDES Bus 100", 100},
        {"Bus 1234", std::nullopt}, {"Sub 5", std::nullopt}, {"Tab 3", std::nullopt}, {"Bass 1", std::nullopt},
        {"Stereo Out", std::nullopt}, {"Bus", std::nullopt}, {"", std::nullopt}, {"Bus \u0663", std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels each failure with the text being parsed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Strip::bus(QString::fromUtf8(c.text)), c.bus);
    }
    // inputBus and outputBus apply the same parse to inputText and outputText; "Sortie st" carries
    // no bus, hence nullopt.
    Strip s;
    s.inputText = QStringLiteral("Bus 3");
    s.outputText = QStringLiteral("Sortie st");
    EXPECT_EQ(s.inputBus(), 3);
    EXPECT_EQ(s.outputBus(), std::nullopt);
}

TEST(OrganiserStrips, SlotLabelsAndShownTextsLeaveSlotPlaceholdersAside)
{
    test::OrganiserScene s;
    // The label is the lower-cased slot word found in the description, help or title. The shown
    // text is another attribute that is not a placeholder: with only "slot" in the value, nothing
    // is shown. The numeric 0.5 value is not taken, so "Volume" is shown instead.
    const struct {
        const char* what;
        El element;
        QString label;
        QString shown;
    } cases[] = {
        {"a labelled slot", El(kBouton).description(QStringLiteral("Slot de sortie")).value(QStringLiteral("Bus 4")), QStringLiteral("slot de sortie"), QStringLiteral("Bus 4")},
        {"the help, lower-cased", El(kBouton).help(QStringLiteral("Output SLOT")).title(QStringLiteral("Stereo Out")), QStringLiteral("output slot"), QStringLiteral("Stereo Out")},
        {"ranura in the title", El(kBouton).title(QStringLiteral("Ranura de entrada")).description(QStringLiteral("Bus 2")), QStringLiteral("ranura de entrada"), QStringLiteral("Bus 2")},
        {"value empty, title a slot, description the text", El(kBouton).value(QString()).title(QStringLiteral("Input slot")).description(QStringLiteral("Bus 4")),
         QStringLiteral("input slot"), QStringLiteral("Bus 4")},
        {"only placeholders", El(kBouton).value(QStringLiteral("slot")).title(QStringLiteral("Slot d’entrée")), QStringLiteral("slot d’entrée"), QString()},
        {"no slot word", El(kBouton).description(QStringLiteral("Volume")).value(0.5), QString(), QStringLiteral("Volume")},
        {"nothing", El(kBouton), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every element stays in the shared scene's tracks window across cases; each is read
        // through its own handle.
        const sim::NodePtr n = c.element;
        s.logic.tracksWindow()->add(n);
        EXPECT_EQ(ProjectOrganizer::slotLabel(sim::handle(n)), c.label);
        EXPECT_EQ(ProjectOrganizer::shown(sim::handle(n)), c.shown);
    }
    // Labels with slot or ranura followed by more words are accepted, even in the middle ("audio
    // fx slot 1"). "la ranura", where the word ends the text, and a bare capitalised "Slot" are
    // refused.
    EXPECT_TRUE(ProjectOrganizer::estSlot(QStringLiteral("slot d’instrument")));
    EXPECT_TRUE(ProjectOrganizer::estSlot(QStringLiteral("audio fx slot 1")));
    EXPECT_TRUE(ProjectOrganizer::estSlot(QStringLiteral("ranura de salida")));
    EXPECT_FALSE(ProjectOrganizer::estSlot(QStringLiteral("la ranura")));
    EXPECT_FALSE(ProjectOrganizer::estSlot(QStringLiteral("Slot")));
}

TEST(OrganiserStrips, NameFieldsAreOnePerElementAndTheRestOfItsStripIsNotSearched)
{
    Tranches s;
    const auto champ = [](const QString& name, const QString& id) { return marque(nom(name), id); };
    // The first strip holds three name fields (a direct child, a sibling and a nested one), but
    // only "a" is expected, so each strip yields its first only. "b" is titled "Nombre" after a
    // button, and "c" has an empty title with the description "nom".
    s.monter(El(kGroupe)
                 .add(El(kGroupe).add(champ(QStringLiteral("A"), QStringLiteral("a")))
                          // A second name field of the same strip, beside or below its first.
                          .add(champ(QStringLiteral("A2"), QStringLiteral("a2")))
                          .add(El(kGroupe).add(champ(QStringLiteral("A3"), QStringLiteral("a3")))))
                 .add(El(kGroupe).add(El(kBouton)).add(marque(El(QStringLiteral("AXTextField")).title(QStringLiteral("Nombre")), QStringLiteral("b"))))
                 .add(El(kGroupe).add(marque(El(QStringLiteral("AXTextField")).title(QString()).description(QStringLiteral("nom")), QStringLiteral("c"))))
                 // Not a name: another text field, a name that is no text field.
                 .add(El(kGroupe).add(El(QStringLiteral("AXTextField")).description(QStringLiteral("Volume"))))
                 .add(El(kGroupe).add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("Name")))));
    QStringList ids;
    for (const AxElement& f : ProjectOrganizer::stripNameFields(s.o.mixer))
        ids << id(f);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The header area holds no name field, so the list is empty rather than null or failing.
    EXPECT_TRUE(ProjectOrganizer::stripNameFields(sim::handle(s.logic.headerArea())).isEmpty());
}

TEST(OrganiserStrips, SlotsAreTakenByLabelElseByRowElseByTitleAndSwitchesNever)
{
    // The Input row's middle at 100, the Output row's at 200, when the case has them.
    struct Case {
        const char* what;
        bool rows;
        std::function<void(El& strip)> fill;
        QString input, open, output, db;   // identifiers; empty: none
        QString inputText, outputText;
    };
    // A 14-high button centred on y, with its label in the description and its text in the value,
    // 60 wide unless told otherwise.
    const auto slot = [](const QString& label, const QString& text, qreal y, qreal width = 60) {
        return bouton({0, y - 7, width, 14}).description(label).value(text);
    };
    const Case cases[] = {
        {"labelled input and output", false,
         [&](El& t) {
             t.add(marque(slot(QStringLiteral("Slot d’entrée"), QStringLiteral("Bus 3"), 100), QStringLiteral("in")))
                 .add(marque(slot(QStringLiteral("Output slot"), QStringLiteral("Stereo Out"), 200), QStringLiteral("out")));
         },
         QStringLiteral("in"), {}, QStringLiteral("out"), {}, QStringLiteral("Bus 3"), QStringLiteral("Stereo Out")},
        {"an instrument: no input even labelled, and no row fallback", true,
         [&](El& t) {
             // The "Sampler" and "open" buttons sit on the Input row (93 to 107). The test expects
             // the open button to be found, and no input even though an "Input slot" labelled
             // button exists. The row's widest button is not used as an input either.
             t.add(marque(bouton({0, 93, 80, 14}).title(QStringLiteral("Sampler")), QStringLiteral("row")))
                 .add(marque(bouton({80, 93, 10, 14}).title(QStringLiteral("open")), QStringLiteral("open")))
                 .add(slot(QStringLiteral("Input slot"), QStringLiteral("Bus 9"), 100))
                 .add(marque(slot(QStringLiteral("Slot de sortie"), QStringLiteral("Bus 100"), 200), QStringLiteral("out")));
         },
         {}, QStringLiteral("open"), QStringLiteral("out"), {}, {}, QStringLiteral("Bus 100")},
        {"the Input row: the widest within 9 points", true,
         [&](El& t) {
             // With the Input row's middle at 100: the 30-wide button (middle 100) and the 50-wide
             // one (middle 108.9) are in range. The switch is skipped, and the 80-wide one at
             // middle 109 is exactly 9 away and left out. The widest in range, 50, wins.
             t.add(bouton({0, 93, 30, 14}).value(QStringLiteral("a")))
                 .add(interrupteur({0, 93, 100, 14}))
                 .add(bouton({0, 190, 90, 14}))
                 .add(marque(bouton({0, 101.9, 50, 14}).value(QStringLiteral("Bus 2")), QStringLiteral("in")))   // middle at 108.9
                 .add(bouton({0, 102, 80, 14}))                                                                   // middle at 109
                 .add(marque(slot(QStringLiteral("Output slot"), QStringLiteral("Bus 4"), 200), QStringLiteral("out")));
         },
         QStringLiteral("in"), {}, QStringLiteral("out"), {}, QStringLiteral("Bus 2"), QStringLiteral("Bus 4")},
        {"equal widths: the first", true,
         [&](El& t) {
             // Both buttons are 40 wide, with middles at 102 and 96, each within 9 of 100; the
             // first in order wins, and its title becomes the input text.
             t.add(marque(bouton({0, 95, 40, 14}, QStringLiteral("AXMenuButton")).title(QStringLiteral("Entrée 1")), QStringLiteral("in")))
                 .add(bouton({0, 89, 40, 14}, QStringLiteral("AXPopUpButton")));
         },
         QStringLiteral("in"), {}, {}, {}, QStringLiteral("Entrée 1"), {}},
        {"no Input row: no input", false, [&](El& t) { t.add(bouton({0, 93, 30, 14})); }, {}, {}, {}, {}, {}, {}},
        {"the Output row: its first button", true,
         [&](El& t) {
             // With the Output row's middle at 200: middle 157 is too far, and middle 191.5 is 8.5
             // away and taken. The later, wider button at middle 200 is not taken, so on this row
             // the first in order counts, not the widest.
             t.add(bouton({0, 150, 30, 14}).title(QStringLiteral("Stereo Out")))
                 .add(marque(bouton({0, 184.5, 30, 14}).title(QStringLiteral("Sortie st")), QStringLiteral("out")))   // middle at 191.5
                 .add(bouton({0, 193, 90, 14}));
         },
         {}, {}, QStringLiteral("out"), {}, {}, QStringLiteral("Sortie st")},
        {"no Output row: the first title that reads as an output", false,
         [&](El& t) {
             // "Stereo" and a bare "Bus" do not read as outputs, and the switch is skipped;
             // "Sortie st…" is taken over the later "bus 4" because it comes first.
             t.add(bouton({0, 150, 30, 14}).title(QStringLiteral("Stereo")))
                 .add(bouton({0, 150, 30, 14}).title(QStringLiteral("Bus")))
                 .add(interrupteur({0, 150, 30, 14}).title(QStringLiteral("bus 4")))
                 .add(marque(bouton({0, 170, 30, 14}).title(QStringLiteral("Sortie st\u2026")), QStringLiteral("out")))
                 .add(bouton({0, 200, 30, 14}).title(QStringLiteral("bus 4")));
         },
         {}, {}, QStringLiteral("out"), {}, {}, QStringLiteral("Sortie st\u2026")},
        {"no Output row: bus 4", false,
         [&](El& t) { t.add(bouton({0, 150, 30, 14}).title(QStringLiteral("Outline"))).add(marque(bouton({0, 170, 30, 14}).title(QStringLiteral("bus 4")), QStringLiteral("out"))); },
         {}, {}, QStringLiteral("out"), {}, {}, QStringLiteral("bus 4")},
        {"nothing on the Output row: by title", true,
         [&](El& t) { t.add(bouton({0, 150, 30, 14}).title(QStringLiteral("Out")).attr(ax::Identifier, QStringLiteral("out"))); },
         {}, {}, QStringLiteral("out"), {}, {}, QStringLiteral("Out")},
        {"switches are never slots nor open buttons", true,
         [&](El& t) {
             // Each switch carries a slot label or an "open" title, yet only the plain labelled
             // buttons at 100 and 200 are expected, and no open button at all.
             t.add(interrupteur({0, 193, 60, 14}).description(QStringLiteral("Output slot")).value(QStringLiteral("Bus 1")))
                 .add(interrupteur({0, 93, 60, 14}).title(QStringLiteral("open")))
                 .add(interrupteur({0, 93, 90, 14}).description(QStringLiteral("Input slot")))
                 .add(marque(slot(QStringLiteral("Input slot"), QStringLiteral("Bus 7"), 100), QStringLiteral("in")))
                 .add(marque(slot(QStringLiteral("Output slot"), QStringLiteral("Bus 8"), 200), QStringLiteral("out")));
         },
         QStringLiteral("in"), {}, QStringLiteral("out"), {}, QStringLiteral("Bus 7"), QStringLiteral("Bus 8")},
        {"the kind is told in the label's first 40 characters", false,
         [&](El& t) {
             // In the first label, "entrée" starts past the 40th character, so that slot is not
             // taken as an input; the second one is, even though both sit at the same height.
             t.add(slot(QStringLiteral("slot de la tranche avec un texte assez long : entrée"), QStringLiteral("Bus 1"), 100))
                 .add(marque(slot(QStringLiteral("ranura de entrada"), QStringLiteral("Bus 2"), 100), QStringLiteral("in")));
         },
         QStringLiteral("in"), {}, {}, {}, QStringLiteral("Bus 2"), {}},
        {"the volume field: a text field not named", false,
         [&](El& t) {
             // The fields titled "nombre" and described "name" are name fields and are skipped;
             // the "Volume" field is expected as dbField. The strip's name still comes from its
             // first field, "Violons".
             t.add(El(QStringLiteral("AXTextField")).title(QStringLiteral("nombre")))
                 .add(El(QStringLiteral("AXTextField")).description(QStringLiteral("name")))
                 .add(marque(El(QStringLiteral("AXTextField")).description(QStringLiteral("Volume")).value(QStringLiteral("-6,0")), QStringLiteral("db")));
         },
         {}, {}, {}, QStringLiteral("db"), {}, {}},
    };
    // Each case gets a fresh scene. The rows are siblings of the strip inside the pane, not
    // children of it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tranches s;
        // The name field first: labelled "Name", it is never the volume field.
        El tranche = El(kGroupe).add(nom(QStringLiteral("Violons")));
        c.fill(tranche);
        El pane = El(kGroupe);
        if (c.rows)
            pane.add(rangee(QStringLiteral("Input"), 100)).add(rangee(QStringLiteral("Output"), 200));
        s.monter(pane.add(tranche));
        // A single strip is expected, whose group is the node the case filled.
        const QList<Strip> strips = s.o.scanStrips();
        ASSERT_EQ(strips.size(), 1);
        const Strip& t = strips.first();
        EXPECT_EQ(t.name, QStringLiteral("Violons"));
        EXPECT_EQ(t.group, sim::handle(tranche.node()));
        EXPECT_EQ(str(t.nameField, ax::Value), QStringLiteral("Violons"));
        EXPECT_EQ(id(t.inputButton), c.input);
        // Paired with the identifier check, this fails both when an unmarked element is picked and
        // when nothing is picked where one was expected.
        EXPECT_EQ(t.inputButton.isNull(), c.input.isEmpty());
        EXPECT_EQ(id(t.openButton), c.open);
        EXPECT_EQ(t.openButton.isNull(), c.open.isEmpty());
        EXPECT_EQ(id(t.outputButton), c.output);
        EXPECT_EQ(t.outputButton.isNull(), c.output.isEmpty());
        EXPECT_EQ(id(t.dbField), c.db);
        EXPECT_EQ(t.dbField.isNull(), c.db.isEmpty());
        EXPECT_EQ(t.inputText, c.inputText);
        EXPECT_EQ(t.outputText, c.outputText);
    }
}

TEST(OrganiserStrips, TheSummaryIsLoggedWhenItChangesAndAnEmptyScanKeepsTheNames)
{
    Tranches s;
    // "violons" has an "ouvrir" button at the Input row's height and an output slot labelled by
    // help, with its text in the title. "rev" has an input slot labelled by help with "Bus 3" in
    // its value, and no output.
    const sim::NodePtr violons = El(kGroupe)
                                     .add(bouton({0, 93, 10, 14}).title(QStringLiteral("ouvrir")))
                                     .add(bouton({0, 193, 60, 14}).help(QStringLiteral("Slot de sortie")).title(QStringLiteral("Bus 100")))
                                     .add(nom(QStringLiteral("Violons")));
    const sim::NodePtr rev = El(kGroupe).add(bouton({80, 93, 60, 14}).help(QStringLiteral("Slot d’entrée")).value(QStringLiteral("Bus 3"))).add(nom(QStringLiteral("Rev")));
    s.monter(El(kGroupe).add(violons).add(rev));
    // The count, then each strip as its name, its input text or [instr], an arrow and its output
    // text or "?", joined by " ; ".
    const QString resume = QStringLiteral("table de mixage : 2 tranche(s) \u2014 Violons [instr] \u2192 Bus 100 ; Rev [Bus 3] \u2192 ?");
    // The second scan gives the same summary, so only one line is logged.
    EXPECT_EQ(s.o.scanStrips().size(), 2);
    EXPECT_EQ(s.o.scanStrips().size(), 2);
    // s.textes() is read here as the lines logged so far.
    EXPECT_EQ(s.textes(), QStringList{resume});
    EXPECT_EQ(s.o.lastScan, resume);
    EXPECT_EQ(s.o.lastNames, (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev")}));
    EXPECT_EQ(s.o.lastInstrNames, QStringList{QStringLiteral("Violons")});
    // A scan reads and waits for nothing.
    EXPECT_EQ(s.desk.clock().monotonicMs(), 0);

    // No strip: the summary with none, once; the names of the last strips stay.
    violons->detach();
    rev->detach();
    const QString vide = QStringLiteral("table de mixage : 0 tranche(s) \u2014 ");
    EXPECT_TRUE(s.o.scanStrips().isEmpty());
    EXPECT_TRUE(s.o.scanStrips().isEmpty());
    EXPECT_EQ(s.textes(), (QStringList{resume, vide}));
    EXPECT_EQ(s.o.lastNames, (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev")}));
    EXPECT_EQ(s.o.lastInstrNames, QStringList{QStringLiteral("Violons")});

    // One strip again: the names follow it.
    s.pane->add(rev);
    EXPECT_EQ(s.o.scanStrips().size(), 1);
    EXPECT_EQ(s.o.lastNames, QStringList{QStringLiteral("Rev")});
    EXPECT_TRUE(s.o.lastInstrNames.isEmpty());
    EXPECT_EQ(s.textes().last(), QStringLiteral("table de mixage : 1 tranche(s) \u2014 Rev [Bus 3] \u2192 ?"));
    // refreshed finds a strip by its exact name: "rev" in lower case finds nothing.
    EXPECT_EQ(s.o.refreshed(QStringLiteral("Rev"))->group, sim::handle(rev));
    EXPECT_FALSE(s.o.refreshed(QStringLiteral("rev")).has_value());

    // No mixer: nothing read, nothing logged, nothing kept.
    const qsizetype lignes = s.lignes.size();
    // With a null mixer, scanStrips and rowY return nothing, and neither the log nor lastNames
    // changes.
    s.o.mixer = {};
    EXPECT_TRUE(s.o.scanStrips().isEmpty());
    EXPECT_FALSE(s.o.rowY({QStringLiteral("Input")}).has_value());
    EXPECT_EQ(s.lignes.size(), lignes);
    EXPECT_EQ(s.o.lastNames, QStringList{QStringLiteral("Rev")});
}

TEST(OrganiserStrips, TheDumpIsWrittenOnceByTheFirstScanThatFindsStripsEvenWhenItsWriteFailed)
{
    // This help is longer than 50 characters; the dump keeps only its first 50, ending on "entré".
    const QString aide = QStringLiteral("Choisit l’entrée de la tranche : un bus, une entrée audio ou rien du tout.");
    const auto scene = [&](Tranches& s) {
        s.monter(El(kGroupe)
                     .add(El(kGroupe).frame({10.9, -3.7, 70, 300})
                              .add(bouton({12, 50, 10, 14}).title(QStringLiteral("open")))
                              .add(bouton({12.5, 90.99, 60, 14}, QStringLiteral("AXPopUpButton")).description(QStringLiteral("Output slot")).value(QStringLiteral("Bus 100")))
                              .add(nom(QStringLiteral("Violons")).frame({12, 280, 66, 18})))
                     .add(El(kGroupe)
                              .add(bouton({90, 50, 60, 14}).help(aide).value(QStringLiteral("Bus 3")))
                              .add(El(QStringLiteral("AXSlider")).value(0.5).frame({90, 140, 60, 120}))
                              .add(interrupteur({90, 265, 30, 14}).title(QStringLiteral("M")))
                              .add(El(QStringLiteral("AXTextField")).description(QStringLiteral("Name")).value(QStringLiteral("Rév")))));
    };
    // Each strip opens with "=== name". Then comes one line per element: role/subrole, then [x,y]
    // truncated toward zero, so 10.9,-3.7 gives 10,-3 and 12.5,90.99 gives 12,90. Empty brackets
    // mark an element without a frame, followed by title, description, value and help. The
    // slider's numeric value prints empty, and there is no final newline.
    const QString attendu = QStringLiteral(
        "=== Violons\n"
        "AXGroup/ [10,-3] T= D= V= H=\n"
        "AXButton/ [12,50] T=open D= V= H=\n"
        "AXPopUpButton/ [12,90] T= D=Output slot V=Bus 100 H=\n"
        "AXTextField/ [12,280] T= D=Name V=Violons H=\n"
        "=== Rév\n"
        "AXGroup/ [] T= D= V= H=\n"
        "AXButton/ [90,50] T= D= V=Bus 3 H=Choisit l’entrée de la tranche : un bus, une entré\n"
        "AXSlider/ [90,140] T= D= V= H=\n"
        "AXButton/AXSwitch [90,265] T=M D= V= H=\n"
        "AXTextField/ [] T= D=Name V=Rév H=");
    {
        Tranches s;
        // A scan without strips writes nothing.
        s.monter(El(kGroupe));
        s.o.scanStrips();
        EXPECT_FALSE(s.o.stripDumped);
        EXPECT_EQ(s.dump(), QStringLiteral("<absent>"));

        scene(s);
        EXPECT_EQ(s.o.scanStrips().size(), 2);
        EXPECT_TRUE(s.o.stripDumped);
        EXPECT_EQ(s.dump(), attendu);
        // Comparing bytes as well checks that ’ and é are written as UTF-8.
        EXPECT_EQ(s.dump().toUtf8(), attendu.toUtf8());
        // The folder is its owner's alone.
        EXPECT_EQ(QFile::permissions(KontaktResaver::debugDir()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // Never again in this tidy.
        QFile::remove(KontaktResaver::debugDir() + QStringLiteral("/tranches.txt"));
        s.pane->children.first()->detach();
        EXPECT_EQ(s.o.scanStrips().size(), 1);
        EXPECT_EQ(s.dump(), QStringLiteral("<absent>"));
    }
    {
        // A dump that cannot be written is not tried again.
        Tranches s;
        // A plain file is made at the debug folder's own path, so the dump cannot be written
        // there.
        QDir().mkpath(QFileInfo(KontaktResaver::debugDir()).path());
        QFile bloque(KontaktResaver::debugDir());
        ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
        bloque.close();
        scene(s);
        EXPECT_EQ(s.o.scanStrips().size(), 2);
        // The flag is set even though the write failed, so the next scan does not retry.
        EXPECT_TRUE(s.o.stripDumped);
        QFile::remove(KontaktResaver::debugDir());
        EXPECT_EQ(s.o.scanStrips().size(), 2);
        // Once the blocking file is gone, the scan still does not write.
        EXPECT_EQ(s.dump(), QStringLiteral("<absent>"));
        // A new organiser, a new tidy: written again.
        ProjectOrganizer autre;
        autre.log = [](const QString&) {};
        autre.mixer = s.o.mixer;
        autre.scanStrips();
        EXPECT_EQ(s.dump(), attendu);
    }
}

TEST(OrganiserStrips, TheSimulatedLogicsStripsReadTheSameWhereverItsSlotsCarryTheirLabelsAndTexts)
{
    using MixerStrip = sim::SimLogic::MixerStrip;
    using SlotLabel = sim::SimLogic::SlotLabel;
    using SlotText = sim::SimLogic::SlotText;
    const struct {
        Language language;
        SlotLabel label;
        SlotText text;
        const char* stereo;
    } cases[] = {
        {Language::French, SlotLabel::Description, SlotText::Value, "Sortie st"},
        {Language::English, SlotLabel::Help, SlotText::Title, "Stereo Out"},
        {Language::Spanish, SlotLabel::None, SlotText::Value, "Salida est"},
        {Language::English, SlotLabel::None, SlotText::Title, "Stereo Out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stereo);
        // Each case varies the language, the attribute that carries a slot's label and the one
        // that carries its text.
        sim::SimLogic::Options options{.language = c.language};
        // Violons is an instrument strip sending to Bus 100, Voix is an audio strip fed from Bus
        // 12, and Rev is an aux strip fed from Bus 3.
        options.mixer.strips = {MixerStrip(QStringLiteral("Violons"), MixerStrip::Kind::Instrument, QStringLiteral("Kontakt 8"), QStringLiteral("Bus 100")),
                                MixerStrip(QStringLiteral("Voix"), MixerStrip::Kind::Audio, QStringLiteral("Bus 12")),
                                MixerStrip(QStringLiteral("Rev"), MixerStrip::Kind::Aux, QStringLiteral("Bus 3"), {}, false)};
        options.mixer.slotLabel = c.label;
        options.mixer.slotText = c.text;
        test::OrganiserScene s(options);
        // The mixer must open without throwing before its strips can be scanned.
        ASSERT_NO_THROW(s.o.openMixer(false));
        const QList<Strip> strips = s.o.scanStrips();
        ASSERT_EQ(strips.size(), 3);
        QStringList lus;
        for (const Strip& t : strips) {
            // Each strip flattens to name|input|output|instr, where the last field is set only
            // when an open button was found.
            lus << t.name + QLatin1Char('|') + t.inputText + QLatin1Char('|') + t.outputText + QLatin1Char('|') + (t.openButton.isNull() ? QString() : QStringLiteral("instr"));
            EXPECT_FALSE(t.outputButton.isNull());
            EXPECT_FALSE(t.dbField.isNull());
            EXPECT_NE(t.dbField, t.nameField);
            // The name field's parent is expected to be the strip's group itself.
            EXPECT_EQ(axlecture::elementOf(t.nameField, ax::Parent), t.group);
        }
        const QString stereo = QString::fromUtf8(c.stereo);
        // Violons shows no input text as an instrument. Voix and Rev show the language's stereo
        // output text, whatever attributes carry the labels and texts.
        EXPECT_EQ(lus, (QStringList{QStringLiteral("Violons||Bus 100|instr"), QStringLiteral("Voix|Bus 12|") + stereo + QLatin1Char('|'),
                                    QStringLiteral("Rev|Bus 3|") + stereo + QLatin1Char('|')}));
        EXPECT_EQ(strips.at(0).outputBus(), 100);
        EXPECT_EQ(strips.at(1).inputBus(), 12);
        // The stereo text carries no bus number, hence nullopt.
        EXPECT_EQ(strips.at(2).outputBus(), std::nullopt);
        EXPECT_EQ(s.o.lastInstrNames, QStringList{QStringLiteral("Violons")});
        // refreshed("Voix") is expected to return that strip with "Bus 12" as its input text.
        EXPECT_EQ(s.o.refreshed(QStringLiteral("Voix"))->inputText, QStringLiteral("Bus 12"));
    }
}
