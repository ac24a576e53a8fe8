// The selected track's inspector as the tidy reads it: the inspector item by its
// help, the name field beside the track label, the open button chosen by player or
// height, the output slot; the cached root kept, refused or replaced.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

using Insp = ProjectOrganizer::Insp;

// A hand-made inspector in a window of its own: its item's help, the track label
// and the name field's frame, and the open buttons (their slot's title and top).
struct Fait {
    QString help = QStringLiteral("Left inspector");
    QString label = QStringLiteral("Track:");
    QRectF labelFrame = QRectF(10, 120, 40, 20);      // middle at 130, right edge at 50
    std::optional<QRectF> field = QRectF(52, 120, 148, 20);
    QList<QPair<QString, double>> slots{{QStringLiteral("Kontakt 8"), 480}};
    bool outputSlot = true;
};

sim::NodePtr fenetre(sim::SimDesktop& desk, sim::SimApp& app, const Fait& f)
{
    El strip = El(QStringLiteral("AXGroup")).description(QStringLiteral("Channel Strip")).frame({10, 440, 190, 440});
    for (const auto& [titre, haut] : f.slots)
        strip.add(El(QStringLiteral("AXGroup"))
                      .title(titre)
                      .frame({20, haut, 160, 18})
                      .add(El(QStringLiteral("AXButton")).title(QStringLiteral("open")).frame({20, haut, 24, 18}).action(ax::Press, [](sim::Node&) {
                          return AxStatus::Success;
                      })));
    if (f.outputSlot)
        strip.add(El(QStringLiteral("AXButton")).title(QStringLiteral("Bus 12")).help(QStringLiteral("Output slot")).frame({20, 520, 160, 18}));
    El item = El(QStringLiteral("AXLayoutItem")).help(f.help).title(QStringLiteral("Inspector title")).frame({0, 100, 210, 800});
    item.add(El(QStringLiteral("AXStaticText")).value(f.label).frame(f.labelFrame));
    if (f.field)
        item.add(El(QStringLiteral("AXTextField"))
                     .description(QStringLiteral("Name"))
                     .value(QStringLiteral("Violons"))
                     .frame(*f.field)
                     .action(ax::Confirm, [](sim::Node&) { return AxStatus::Success; }));
    item.add(strip);
    return desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Autre")).frame({0, 25, 1400, 875}).add(item));
}

} // namespace

TEST(OrganiserInspector, TheItemByItsHelpTheFieldOnTheLabelsLineTheOpenButtonByPlayerElseHighest)
{
    test::OrganiserScene s;
    const struct {
        const char* quoi;
        Fait fait;
        bool trouve;
        QString nom;         // the name read; "Inspector title" without field
        QString plugin;
    } cas[] = {
        {"English help with capitals and more words", {.help = QStringLiteral("Shows the LEFT Inspector of the track")}, true,
         QStringLiteral("Violons"), QStringLiteral("Kontakt 8")},
        {"Spanish help", {.help = QStringLiteral("inspector izquierdo")}, true, QStringLiteral("Violons"), QStringLiteral("Kontakt 8")},
        {"an inspector, not the left one", {.help = QStringLiteral("Inspector")}, false, {}, {}},
        {"French label, narrow no-break space", {.label = QStringLiteral("Piste\u202F:")}, true, QStringLiteral("Violons"),
         QStringLiteral("Kontakt 8")},
        {"label and name in one text", {.label = QStringLiteral("Track: Violons")}, true, QStringLiteral("Inspector title"),
         QStringLiteral("Kontakt 8")},
        {"field 6 points below the label's middle", {.field = QRectF(52, 126, 148, 20)}, true, QStringLiteral("Inspector title"),
         QStringLiteral("Kontakt 8")},
        {"field 5.9 points below", {.field = QRectF(52, 125.9, 148, 20)}, true, QStringLiteral("Violons"), QStringLiteral("Kontakt 8")},
        {"field 6 points above", {.field = QRectF(52, 114, 148, 20)}, true, QStringLiteral("Inspector title"), QStringLiteral("Kontakt 8")},
        {"field starting 3 points left of the label's right edge", {.field = QRectF(47, 120, 148, 20)}, true,
         QStringLiteral("Inspector title"), QStringLiteral("Kontakt 8")},
        {"field starting 2 points left of it", {.field = QRectF(48, 120, 148, 20)}, true, QStringLiteral("Violons"),
         QStringLiteral("Kontakt 8")},
        {"no field", {.field = std::nullopt}, true, QStringLiteral("Inspector title"), QStringLiteral("Kontakt 8")},
        {"the lower slot names the player",
         {.slots = {{QStringLiteral("Channel EQ"), 458}, {QStringLiteral("Kontakt 8"), 480}}}, true, QStringLiteral("Violons"),
         QStringLiteral("Kontakt 8")},
        {"no slot names a player: the upper one",
         {.slots = {{QStringLiteral("Sampler"), 500}, {QStringLiteral("Channel EQ"), 458}}}, true, QStringLiteral("Violons"),
         QStringLiteral("Channel EQ")},
        {"no open button", {.slots = {}}, true, QStringLiteral("Violons"), QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const sim::NodePtr w = fenetre(s.desk, s.logic.app(), c.fait);
        s.o.inspStrip = {};
        const std::optional<Insp> lu = s.o.readInspector(sim::handle(w), 80000);
        ASSERT_EQ(lu.has_value(), c.trouve);
        if (!lu) {
            EXPECT_TRUE(s.o.inspStrip.isNull());
            continue;
        }
        EXPECT_EQ(s.o.inspStrip, sim::handle(w->find(QStringLiteral("AXLayoutItem"))));
        EXPECT_EQ(lu->name, c.nom);
        EXPECT_EQ(lu->nameField.isNull(), c.nom != QStringLiteral("Violons"));
        EXPECT_EQ(lu->plugin, c.plugin);
        if (c.plugin.isEmpty())
            EXPECT_TRUE(lu->open.isNull());
        else
            EXPECT_EQ(axlecture::label(axlecture::elementOf(lu->open, ax::Parent)), c.plugin);
        // The output slot and what it shows are read whatever else is missing.
        EXPECT_EQ(str(lu->output, ax::Help), QStringLiteral("Output slot"));
        EXPECT_EQ(lu->outputText, QStringLiteral("Bus 12"));
        w->detach();
    }

    // No output slot: no text either; a walk too short finds no item.
    const sim::NodePtr w = fenetre(s.desk, s.logic.app(), {.outputSlot = false});
    const std::optional<Insp> lu = s.o.readInspector(sim::handle(w), 80000);
    ASSERT_TRUE(lu);
    EXPECT_TRUE(lu->output.isNull());
    EXPECT_TRUE(lu->outputText.isEmpty());
    // The walk takes the last child first: the window, the item, the strip ...
    EXPECT_FALSE(s.o.readInspector(sim::handle(w), 1));
    EXPECT_TRUE(s.o.readInspector(sim::handle(w), 2));
}

TEST(OrganiserInspector, OnTheSimulatedLogicTheRootIsCachedReplacedWhenItLostItsFrameAndNeverTakenWithoutField)
{
    sim::SimLogic::Options options;
    options.inspector.effectsAbove = QStringList{QStringLiteral("Channel EQ")};
    options.inspector.effectsBelow = QStringList{QStringLiteral("Compressor")};
    test::OrganiserScene s(options);
    s.logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                {.name = QStringLiteral("Piano"), .plugin = QStringLiteral("Sampler")}});
    s.logic.tracks().select({0});

    // Read from the main window: the instrument below an effect, chosen by its
    // player; the root the item, which holds the name field.
    std::optional<Insp> lu = s.o.inspector();
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->name, QStringLiteral("Violons"));
    EXPECT_EQ(lu->nameField, sim::handle(s.logic.inspectorNameField()));
    EXPECT_EQ(lu->plugin, QStringLiteral("Kontakt 8"));
    EXPECT_EQ(axlecture::elementOf(lu->open, ax::Parent), sim::handle(s.logic.instrumentSlot()));
    EXPECT_EQ(lu->output, sim::handle(s.logic.outputSlot()));
    EXPECT_EQ(lu->outputText, QStringLiteral("Stereo Output"));
    const AxElement item = sim::handle(s.logic.inspector());
    EXPECT_EQ(s.o.inspStrip, item);
    EXPECT_EQ(s.o.inspRoot, item);

    // No player named: the highest open button, the effect above.
    s.logic.tracks().select({1});
    lu = s.o.inspector();
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->name, QStringLiteral("Piano"));
    EXPECT_EQ(lu->plugin, QStringLiteral("Channel EQ"));

    // A cached root without frame: the main window read again, a new root.
    const sim::NodePtr perdu = El(QStringLiteral("AXGroup"));
    s.desk.addWindow(s.logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("x")).add(perdu));
    s.o.inspRoot = sim::handle(perdu);
    lu = s.o.inspector();
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->name, QStringLiteral("Piano"));
    EXPECT_EQ(s.o.inspRoot, item);

    // A cached reading without name field is never taken; the main window's is
    // returned as it is, the root kept.
    s.logic.setInspectorNameField(false);
    lu = s.o.inspector();
    ASSERT_TRUE(lu);
    EXPECT_TRUE(lu->nameField.isNull());
    EXPECT_EQ(lu->name, QString());   // the item has neither title nor description
    EXPECT_EQ(lu->plugin, QStringLiteral("Channel EQ"));
    EXPECT_EQ(s.o.inspRoot, item);

    // The inspector hidden: nothing.
    s.logic.setInspectorNameField(true);
    s.logic.setInspectorShown(false);
    EXPECT_FALSE(s.o.inspector());
    s.logic.setInspectorShown(true);
    EXPECT_TRUE(s.o.inspector());
}

TEST(OrganiserInspector, WithoutMainWindowNothing)
{
    sim::SimLogic::Options options;
    options.projectOpen = false;
    test::OrganiserScene s(options);
    EXPECT_FALSE(s.o.inspector());
    EXPECT_TRUE(s.o.inspRoot.isNull());
}
