// The simulated Logic's mixer filter row, driven through the accessibility seam
// only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;

// The filter boxes below the pane, in document order.
QList<AxElement> boxes(const sim::SimLogic& logic)
{
    // Walks the pane's subtree and keeps only AXCheckBox elements; the callback returns true so
    // the walk goes on past each match. The tests index the result as Audio, Inst, Aux., Bus and
    // so on, so they depend on this visit order.
    QList<AxElement> out;
    axlecture::parcourir(sim::handle(logic.mixerPane()), 100000, [&out](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXCheckBox"))
            out << e;
        return true;
    });
    return out;
}

// Reads each strip group's last child, the name field, straight from the scene's nodes. It
// reflects what the pane lists now, so after a press it still shows the old list until the command
// delay has passed.
QStringList listed(const sim::SimLogic& logic)
{
    QStringList out;
    for (const sim::NodePtr& group : logic.mixerStripGroups())
        out << group->children.last()->text(ax::Value);
    return out;
}

// One strip each of the Audio and Aux kinds, plus two of the default kind. The next test expects
// "Inst 1" and "Violins" to stay when Audio and Aux. are off and to go when the Inst box is off,
// so default-kind strips are filtered by box 1.
QList<MixerStrip> strips()
{
    return {MixerStrip(QStringLiteral("Inst 1")), MixerStrip(QStringLiteral("Audio 1"), StripKind::Audio, QStringLiteral("Entrée 1")),
            MixerStrip(QStringLiteral("Aux 1"), StripKind::Aux, QStringLiteral("Bus 3")), MixerStrip(QStringLiteral("Violins"))};
}

} // namespace

TEST(SimLogicMixerFilter, TheRowShowsEightBoxesInTheInterfaceLanguageWithTheScenesInstrumentLabel)
{
    test::TempHome home;
    struct Case {
        Language language;
        QString instr;
        QStringList labels;
    };
    // Only the second label, the instrument box, comes from the scene's instrFilterLabel. The
    // other seven come from the interface language, so the expected lists differ in the Inst slot
    // and in the input, output and master labels.
    const Case cases[] = {
        {Language::French, QStringLiteral("Inst."),
         {QStringLiteral("Audio"), QStringLiteral("Inst."), QStringLiteral("Aux."), QStringLiteral("Bus"), QStringLiteral("Entrée"),
          QStringLiteral("Sortie"), QStringLiteral("Maître/VCA"), QStringLiteral("MIDI")}},
        {Language::English, QStringLiteral("Instr"),
         {QStringLiteral("Audio"), QStringLiteral("Instr"), QStringLiteral("Aux."), QStringLiteral("Bus"), QStringLiteral("Input"),
          QStringLiteral("Output"), QStringLiteral("Master/VCA"), QStringLiteral("MIDI")}},
        {Language::Spanish, QStringLiteral("Inst"),
         {QStringLiteral("Audio"), QStringLiteral("Inst"), QStringLiteral("Aux."), QStringLiteral("Bus"), QStringLiteral("Entrada"),
          QStringLiteral("Salida"), QStringLiteral("Maestro/VCA"), QStringLiteral("MIDI")}},
    };
    for (const Case& c : cases) {
        // A fresh desktop and Logic for each case, so no box state carries over from the previous
        // language.
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = c.language};
        options.mixer.filterRow = true;
        options.mixer.instrFilterLabel = c.instr;
        sim::SimLogic logic(desk, options);
        logic.showMixerPane();
        QStringList labels;
        for (const AxElement& b : boxes(logic)) {
            labels << str(b, ax::Title);
            // Every box starts checked, with a numeric value of 1.
            EXPECT_EQ(num(b), 1);
        }
        EXPECT_EQ(labels, c.labels);
    }
    // Without the scene's row, no box.
    sim::SimDesktop desk;
    // Default Options leave filterRow off, so the pane has no check boxes at all.
    sim::SimLogic logic(desk, {});
    logic.showMixerPane();
    EXPECT_TRUE(boxes(logic).isEmpty());
}

TEST(SimLogicMixerFilter, APressTogglesTheBoxAtOnceAndThePaneListsOnlyTheKindsOnTheCommandDelayLater)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.filterRow = true;
    options.mixer.strips = strips();
    options.mixer.view = sim::SimLogic::MixerView::All;
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    // A fatal assert, because the counts checked after the presses assume all four strips are
    // listed in the All view to begin with.
    ASSERT_EQ(listed(logic), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Audio 1"), QStringLiteral("Aux 1"), QStringLiteral("Violins")}));
    const QList<AxElement> b = boxes(logic);
    // Checked before indexing b[0] to b[7].
    ASSERT_EQ(b.size(), 8);
    // Audio and Aux. switched off: the boxes at once, the strips the command delay later.
    EXPECT_EQ(accessibility().performAction(b[0], QStringLiteral("AXPress")), AxStatus::Success);
    EXPECT_EQ(accessibility().performAction(b[2], QStringLiteral("AXPress")), AxStatus::Success);
    // The boxes read 0 at once, while the pane below still lists all four strips until the clock
    // moves.
    EXPECT_EQ(num(b[0]), 0);
    EXPECT_EQ(num(b[2]), 0);
    EXPECT_EQ(listed(logic).size(), 4);
    // Advancing exactly the command delay is enough for the filters to reach the listed strips.
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(listed(logic), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Violins")}));
    // mixerFilters follows box order: Audio off, Inst on, Aux. off, and the five other kinds still
    // on.
    EXPECT_EQ(logic.mixerFilters(), (QList<bool>{false, true, false, true, true, true, true, true}));
    // Instruments off, audio on again.
    accessibility().performAction(b[1], QStringLiteral("AXPress"));
    // Box 0 goes back on and box 1 goes off, leaving only the audio strip. That makes four presses
    // in all: b[0], b[2], b[1] and b[0].
    accessibility().performAction(b[0], QStringLiteral("AXPress"));
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(listed(logic), QStringList{QStringLiteral("Audio 1")});
    EXPECT_EQ(logic.mixerFilterPresses(), 4);
    // A box of a kind the mixer has no strip of changes no strip.
    accessibility().performAction(b[7], QStringLiteral("AXPress"));
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(listed(logic), QStringList{QStringLiteral("Audio 1")});
    EXPECT_EQ(num(b[7]), 0);
}

TEST(SimLogicMixerFilter, TheScenesSettingAndABoxWhoseStateIsNotExposed)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.filterRow = true;
    options.mixer.strips = strips();
    options.mixer.view = sim::SimLogic::MixerView::All;
    // The box labelled "Audio" is set up so that reading its Value attribute fails, which the next
    // line checks on b[0].
    options.mixer.unreadableFilter = QStringLiteral("Audio");
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    const QList<AxElement> b = boxes(logic);
    ASSERT_EQ(b.size(), 8);
    EXPECT_FALSE(accessibility().attribute(b[0], ax::Value).ok());
    // Pressed, it still toggles what the pane lists.
    accessibility().performAction(b[0], QStringLiteral("AXPress"));
    desk.clock().advance(logic.delays().command);
    EXPECT_FALSE(accessibility().attribute(b[0], ax::Value).ok());
    EXPECT_FALSE(listed(logic).contains(QStringLiteral("Audio 1")));
    // The scene's own setting: at once, boxes and strips.
    logic.setMixerFilters({false, true, false, false, false, false, false, false});
    EXPECT_EQ(listed(logic), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Violins")}));
    EXPECT_EQ(num(b[1]), 1);
    EXPECT_EQ(num(b[2]), 0);
}
