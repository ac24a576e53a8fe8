// The simulated Logic's new aux strips: what makes one (the Options item,
// Control-N), when the pane lists it and the name Logic gives it, driven through
// the accessibility and input seams only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using NewAux = sim::SimLogic::MixerScene::NewAux;

// Posts a key down then a key up with the same modifier flags, so each call counts as one
// keystroke with those modifiers.
void keyPress(quint16 code, quint64 flags)
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags));
}

// Presses the Options menu's first item, "Create New Auxiliary Channel Strip".
void optionsItem(const sim::SimLogic& logic)
{
    // The menu is looked up as an AXMenu child of the Options button. If none is there, value(0)
    // yields an empty element and the title assert fails. Being inside a void helper, that assert
    // only returns from this helper, not from the test.
    accessibility().performAction(sim::handle(logic.mixerOptionsButton()), ax::Press);
    const AxElement menu = axlecture::enfantsDeRole(sim::handle(logic.mixerOptionsButton()), QStringLiteral("AXMenu")).value(0);
    const AxElement first = axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem")).value(0);
    ASSERT_EQ(str(first, ax::Title), QStringLiteral("Create New Auxiliary Channel Strip"));
    ASSERT_EQ(accessibility().performAction(first, ax::Press), AxStatus::Success);
}

// Reads the model's strips rather than what the pane lists, so a new aux counts here as soon as it
// is made, listed or not.
QStringList stripNames(const sim::SimLogic& logic)
{
    QStringList out;
    for (const MixerStrip& s : logic.mixerStrips())
        out << s.name;
    return out;
}

// Logic in front with its mixer pane shown in the All view, Violons and Aux 4.
struct Scene {
    // Declared first, so the temporary home exists before the desktop and Logic are built and
    // outlives them when they are destroyed.
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    // The optional callback edits the mixer scene before Logic is constructed. An empty callback
    // keeps the defaults built in options.
    explicit Scene(const std::function<void(sim::SimLogic::MixerScene&)>& set = {})
        : logic(desk, options(set))
    {
        // Logic must be frontmost for the posted Control-N keys to reach it.
        desk.setFrontmost(logic.pid());
        logic.showMixerPane();
    }
    static sim::SimLogic::Options options(const std::function<void(sim::SimLogic::MixerScene&)>& set)
    {
        sim::SimLogic::Options o;
        // The existing aux is "Aux 4", without a track, and the tests expect the first new one to
        // be named "Aux 5".
        o.mixer.strips = {QStringLiteral("Violons"), MixerStrip(QStringLiteral("Aux 4"), StripKind::Aux, QStringLiteral("Bus 4"), {}, false)};
        o.mixer.view = sim::SimLogic::MixerView::All;
        if (set)
            set(o.mixer);
        return o;
    }
    // Hiding then showing rebuilds the pane's list. By default this is the only way a newly made
    // aux gets a name field.
    void reshow()
    {
        logic.hideMixerPane();
        logic.showMixerPane();
    }
};

} // namespace

TEST(SimLogicMixerNewAux, TheOptionsItemAndControlNEachMakeANumberedAuxTheCommandDelayLaterListedOnceThePaneShowsAgain)
{
    Scene s;
    optionsItem(s.logic);
    // One millisecond short of the command delay nothing exists yet; the next advance of 1ms makes
    // exactly one strip.
    s.desk.clock().advance(s.logic.delays().command - 1ms);
    EXPECT_TRUE(s.logic.newAuxStrips().isEmpty());
    s.desk.clock().advance(1ms);
    EXPECT_EQ(s.logic.newAuxStrips(), QStringList{QStringLiteral("Aux 5")});
    EXPECT_EQ(s.logic.mixerStrips().last().kind, StripKind::Aux);
    EXPECT_FALSE(s.logic.mixerStrips().last().track);
    // The strip exists in the model but the pane has not listed it, so it has no name field.
    EXPECT_EQ(s.logic.mixerNameField(QStringLiteral("Aux 5")), nullptr);

    // Control alone with N, Logic in front: another one, in its own time.
    keyPress(keys::N, keys::ControlFlag);
    // Straight after the keystroke the count is still 1; the second aux comes only after the
    // command delay.
    EXPECT_EQ(s.logic.newAuxStrips().size(), 1);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.logic.newAuxStrips(), (QStringList{QStringLiteral("Aux 5"), QStringLiteral("Aux 6")}));
    EXPECT_EQ(s.logic.mixerNameField(QStringLiteral("Aux 6")), nullptr);
    // After the pane is shown again, both new strips have name fields.
    s.reshow();
    EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Aux 5")), nullptr);
    EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Aux 6")), nullptr);

    // N alone, Command-N and Control-Shift-N are other keys; Control-N without a
    // project makes nothing.
    for (const quint64 flags : {quint64(0), keys::CommandFlag, keys::ControlFlag | keys::ShiftFlag})
        keyPress(keys::N, flags);
    // A full second passes and none of the three other key combinations has made a strip, so the
    // count stays at 2.
    s.desk.clock().advance(1s);
    EXPECT_EQ(s.logic.newAuxStrips().size(), 2);
    s.logic.closeProject();
    keyPress(keys::N, keys::ControlFlag);
    s.desk.clock().advance(1s);
    // With the project closed, Control-N makes nothing: the four are Violons, Aux 4, Aux 5 and Aux
    // 6.
    EXPECT_EQ(stripNames(s.logic).size(), 4);
}

TEST(SimLogicMixerNewAux, AListingSceneShowsTheNewAuxInThePaneAtOnceWithEveryStripLogicHas)
{
    // newAuxListed makes the pane list a new aux as soon as it is made, with no reshow needed.
    Scene s([](sim::SimLogic::MixerScene& m) { m.newAuxListed = true; });
    // A strip Logic made meanwhile comes in with it.
    s.logic.addMixerStrip(MixerStrip(QStringLiteral("Audio 1"), StripKind::Audio, QStringLiteral("Entrée 1")));
    // A strip added through addMixerStrip is in the model but not yet in the pane.
    EXPECT_EQ(s.logic.mixerNameField(QStringLiteral("Audio 1")), nullptr);
    optionsItem(s.logic);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Aux 5")), nullptr);
    EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Audio 1")), nullptr);
    // Four groups: Violons, Aux 4, Audio 1 and Aux 5. The listing scene re-lists every strip Logic
    // has, not just the new one.
    EXPECT_EQ(s.logic.mixerStripGroups().size(), 4);

    // Hidden, the pane lists nothing new until shown again.
    s.logic.hideMixerPane();
    // With the pane hidden, Control-N still makes Aux 6 in the model; the pane lists it only at
    // the next show.
    keyPress(keys::N, keys::ControlFlag);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.logic.newAuxStrips(), (QStringList{QStringLiteral("Aux 5"), QStringLiteral("Aux 6")}));
    s.logic.showMixerPane();
    EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Aux 6")), nullptr);
}

TEST(SimLogicMixerNewAux, AScenesMakerAndNameDecideWhatComes)
{
    {
        SCOPED_TRACE("Control-N alone makes one");
        // ShortcutOnly: the menu item press is still recorded in mixerOptionsPressed but makes no
        // strip, while Control-N does.
        Scene s([](sim::SimLogic::MixerScene& m) { m.newAux = NewAux::ShortcutOnly; });
        optionsItem(s.logic);
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.logic.mixerOptionsPressed().size(), 1);
        EXPECT_TRUE(s.logic.newAuxStrips().isEmpty());
        keyPress(keys::N, keys::ControlFlag);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_EQ(s.logic.newAuxStrips(), QStringList{QStringLiteral("Aux 5")});
    }
    {
        SCOPED_TRACE("nothing makes one");
        // Never: neither the item nor the shortcut changes the model's two strips.
        Scene s([](sim::SimLogic::MixerScene& m) { m.newAux = NewAux::Never; });
        optionsItem(s.logic);
        keyPress(keys::N, keys::ControlFlag);
        s.desk.clock().advance(1s);
        EXPECT_TRUE(s.logic.newAuxStrips().isEmpty());
        EXPECT_EQ(stripNames(s.logic), (QStringList{QStringLiteral("Violons"), QStringLiteral("Aux 4")}));
    }
    {
        SCOPED_TRACE("a name of blanks");
        Scene s([](sim::SimLogic::MixerScene& m) {
            // The blank name is kept as given, neither trimmed nor replaced by a number, and the
            // listing scene gives it a name field.
            m.newAuxName = QStringLiteral("  ");
            m.newAuxListed = true;
        });
        optionsItem(s.logic);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_EQ(stripNames(s.logic).last(), QStringLiteral("  "));
        EXPECT_NE(s.logic.mixerNameField(QStringLiteral("  ")), nullptr);
    }
}
