// The simulated Logic's mixer Options menu and what its items make, driven
// through the accessibility and input seams only.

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

// A press and release at the same point, so one click lands on whatever lies under p.
void clickAt(QPointF p)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

// Posts a key down and key up with no modifier flags.
void keyPress(quint16 code)
{
    input().post(InputEvent::key(EventKind::KeyDown, code));
    input().post(InputEvent::key(EventKind::KeyUp, code));
}

// The menu buttons of the pane's bar (its first child), by title, in order.
QStringList menuButtons(const sim::SimLogic& logic)
{
    // The bar is taken as the pane's first child; value(0) gives an empty element if the pane has
    // no children, and then the list comes back empty.
    QStringList out;
    for (const AxElement& b : axlecture::enfantsDeRole(kids(sim::handle(logic.mixerPane())).value(0), QStringLiteral("AXMenuButton")))
        out << str(b, ax::Title);
    return out;
}

// The open menus: those under the Options button, then the application's pop-ups.
QList<AxElement> menus(const sim::SimLogic& logic)
{
    // Menus under the Options button come first, then menus at the application level. A size of 1
    // therefore means exactly one menu open in either place.
    QList<AxElement> out = axlecture::enfantsDeRole(sim::handle(logic.mixerOptionsButton()), QStringLiteral("AXMenu"));
    out << axlecture::enfantsDeRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu"));
    return out;
}

QStringList titles(const AxElement& menu)
{
    QStringList out;
    for (const AxElement& item : axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem")))
        out << str(item, ax::Title);
    return out;
}

// Returns an item of the first open menu by position; out of range, value gives an empty element.
AxElement item(const sim::SimLogic& logic, qsizetype index)
{
    return axlecture::enfantsDeRole(menus(logic).value(0), QStringLiteral("AXMenuItem")).value(index);
}

// Names from the model's strips, in order, whether or not the pane lists them.
QStringList stripNames(const sim::SimLogic& logic)
{
    QStringList out;
    for (const MixerStrip& s : logic.mixerStrips())
        out << s.name;
    return out;
}

} // namespace

TEST(SimLogicMixerOptions, TheOptionsButtonOpensItsMenuInTheInterfaceLanguageUnderItOrAmongThePopUpsAndEscapeClosesIt)
{
    test::TempHome home;
    struct Case {
        Language language;
        QStringList buttons;
        QStringList items;
    };
    const Case cases[] = {
        {Language::French,
         {QStringLiteral("Édition"), QStringLiteral("Options")},
         {QStringLiteral("Créer une tranche de console auxiliaire"), QStringLiteral("Créer des pistes pour les tranches de console sélectionnées"),
          QStringLiteral("Sélectionner les tranches de console inutilisées")}},
        {Language::English,
         {QStringLiteral("Edit"), QStringLiteral("Options")},
         {QStringLiteral("Create New Auxiliary Channel Strip"), QStringLiteral("Create Tracks for Selected Channel Strips"),
          QStringLiteral("Select Unused Channel Strips")}},
        {Language::Spanish,
         {QStringLiteral("Edición"), QStringLiteral("Opciones")},
         {QStringLiteral("Crear nuevo canal auxiliar"), QStringLiteral("Crear pistas para canales seleccionados"),
          QStringLiteral("Seleccionar canales no utilizados")}},
    };
    // 3 languages × 2 menu placements × 3 suffixes = 18 runs, each with its own desktop and Logic.
    for (const Case& c : cases)
        for (const bool under : {true, false})
            for (const QString& suffix : {QString(), QStringLiteral("\u2026"), QStringLiteral(" \u2303N")}) {
                SCOPED_TRACE(c.items.first().toStdString() + (under ? " under" : " pop-up") + suffix.toStdString());
                sim::SimDesktop desk;
                sim::SimLogic::Options options{.language = c.language};
                options.mixer.optionsMenuUnderButton = under;
                options.mixer.optionsSuffix = suffix;
                sim::SimLogic logic(desk, options);
                // Frontmost so the posted Escape key reaches Logic.
                desk.setFrontmost(logic.pid());
                logic.showMixerPane();
                EXPECT_EQ(menuButtons(logic), c.buttons);
                const AxElement button = sim::handle(logic.mixerOptionsButton());
                EXPECT_EQ(str(button, ax::Role), QStringLiteral("AXMenuButton"));
                EXPECT_TRUE(menus(logic).isEmpty());

                // Pressed: one menu, where the scene puts it, its items followed by the suffix.
                ASSERT_EQ(accessibility().performAction(button, ax::Press), AxStatus::Success);
                const QList<AxElement> open = menus(logic);
                ASSERT_EQ(open.size(), 1);
                // The menu's parent is the button exactly when the scene places the menu under it;
                // otherwise the menu sits among the application's pop-ups.
                EXPECT_EQ(axlecture::elementOf(open.first(), ax::Parent) == button, under);
                QStringList expected;
                for (const QString& t : c.items)
                    expected << t + suffix;
                EXPECT_EQ(titles(open.first()), expected);
                EXPECT_EQ(sim::handle(logic.mixerOptionsMenu()), open.first());
                // Pressed again, it stays the one menu; Escape closes it.
                accessibility().performAction(button, ax::Press);
                EXPECT_EQ(menus(logic).size(), 1);
                keyPress(keys::Escape);
                EXPECT_TRUE(menus(logic).isEmpty());
                // Once closed, mixerOptionsMenu reports no menu.
                EXPECT_EQ(logic.mixerOptionsMenu(), nullptr);

                // A click opens it too.
                clickAt(logic.mixerOptionsButton()->frame->center());
                EXPECT_EQ(menus(logic).size(), 1);
            }
}

TEST(SimLogicMixerOptions, AnItemCreatesANumberedAuxWithoutTrackAndAnotherGivesTheSelectedStripsTheirTracks)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options{.language = Language::French};
    // Violons, Aux 2 on Bus 2 without a track, and "Aux x", which has no number. The test expects
    // the new aux to be "Aux 3", one past Aux 2.
    options.mixer.strips = {QStringLiteral("Violons"), MixerStrip(QStringLiteral("Aux 2"), StripKind::Aux, QStringLiteral("Bus 2"), {}, false),
                            MixerStrip(QStringLiteral("Aux x"), StripKind::Aux, {}, {}, false)};
    options.mixer.view = sim::SimLogic::MixerView::All;
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    // Only Violons has a track, which the last section relies on when it presses the tracks item
    // with Violons selected.
    logic.tracks().setTracks({{QStringLiteral("Violons")}});
    logic.showMixerPane();

    // Pressed: the menu closes, the strip comes the command delay later and the
    // pane lists it once shown again.
    accessibility().performAction(sim::handle(logic.mixerOptionsButton()), ax::Press);
    // Item 0 is the create-aux item in every language.
    ASSERT_EQ(accessibility().performAction(item(logic, 0), ax::Press), AxStatus::Success);
    EXPECT_TRUE(menus(logic).isEmpty());
    // The press is recorded by its title in the interface language, here French.
    EXPECT_EQ(logic.mixerOptionsPressed(), QStringList{QStringLiteral("Créer une tranche de console auxiliaire")});
    desk.clock().advance(logic.delays().command - 1ms);
    // At 1ms short of the command delay the model still has three strips.
    EXPECT_EQ(logic.mixerStrips().size(), 3);
    desk.clock().advance(1ms);
    EXPECT_EQ(stripNames(logic), (QStringList{QStringLiteral("Violons"), QStringLiteral("Aux 2"), QStringLiteral("Aux x"), QStringLiteral("Aux 3")}));
    EXPECT_EQ(logic.mixerStrips().last().kind, StripKind::Aux);
    EXPECT_FALSE(logic.mixerStrips().last().track);
    // Without a listing scene the pane gives Aux 3 no name field until it is shown again.
    EXPECT_EQ(logic.mixerNameField(QStringLiteral("Aux 3")), nullptr);
    logic.hideMixerPane();
    logic.showMixerPane();
    ASSERT_NE(logic.mixerNameField(QStringLiteral("Aux 3")), nullptr);

    // The selected strip without a track gets one, selected; one that has a track
    // gets none more.
    clickAt(logic.mixerNameField(QStringLiteral("Aux 3"))->frame->center());
    // The click on Aux 3's name field selected that strip, so item 1 acts on it.
    accessibility().performAction(sim::handle(logic.mixerOptionsButton()), ax::Press);
    accessibility().performAction(item(logic, 1), ax::Press);
    desk.clock().advance(logic.delays().command);
    // The new track is appended after Violons, takes the Auxiliary kind and becomes the only
    // selected track.
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Aux 3")}));
    EXPECT_EQ(logic.tracks().tracks().last().kind, sim::SimTracks::Kind::Auxiliary);
    EXPECT_EQ(logic.tracks().selectedNames(), QStringList{QStringLiteral("Aux 3")});
    EXPECT_TRUE(logic.mixerStrips().last().track);
    // Violons already has a track, so pressing item 1 with it selected adds no track.
    clickAt(logic.mixerNameField(QStringLiteral("Violons"))->frame->center());
    accessibility().performAction(sim::handle(logic.mixerOptionsButton()), ax::Press);
    accessibility().performAction(item(logic, 1), ax::Press);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Aux 3")}));

    // The Tracks view now lists the strip that got its track.
    accessibility().performAction(sim::handle(logic.mixerPane()->find(QStringLiteral("AXRadioButton"), QStringLiteral("Pistes"))), ax::Press);
    // The "Pistes" radio button switches to the Tracks view after the command delay. That view
    // lists Aux 3, which now has a track, but not Aux 2, which has none.
    desk.clock().advance(logic.delays().command);
    EXPECT_NE(logic.mixerNameField(QStringLiteral("Aux 3")), nullptr);
    EXPECT_EQ(logic.mixerNameField(QStringLiteral("Aux 2")), nullptr);
}

TEST(SimLogicMixerOptions, AFailingPressChangesNothingAndLeavesTheMenuOpenAndAMixerMayHaveNoOptionsButton)
{
    test::TempHome home;
    {
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        // With optionsItemsFail, the item press returns Failure.
        options.mixer.optionsItemsFail = true;
        sim::SimLogic logic(desk, options);
        logic.showMixerPane();
        accessibility().performAction(sim::handle(logic.mixerOptionsButton()), ax::Press);
        EXPECT_EQ(accessibility().performAction(item(logic, 0), ax::Press), AxStatus::Failure);
        desk.clock().advance(1s);
        // After the failing press the menu is still open a second later, no press is recorded, and
        // the default scene's single strip is unchanged.
        EXPECT_EQ(menus(logic).size(), 1);
        EXPECT_TRUE(logic.mixerOptionsPressed().isEmpty());
        EXPECT_EQ(logic.mixerStrips().size(), 1);
    }
    {
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        // Without the Options button, the bar holds only the Edit menu button.
        options.mixer.optionsButton = false;
        sim::SimLogic logic(desk, options);
        logic.showMixerPane();
        EXPECT_EQ(logic.mixerOptionsButton(), nullptr);
        EXPECT_EQ(menuButtons(logic), QStringList{QStringLiteral("Edit")});
    }
}
