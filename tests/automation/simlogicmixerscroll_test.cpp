// The simulated Logic's mixer pane scrolled sideways by the wheel, its strips'
// slot menus and the plug-in windows over it, read and driven through the
// automation layer and the input seam only.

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

void clickAt(QPointF p)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

void keyPress(quint16 code, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, 0, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, 0, text));
}

void typeText(const QString& text)
{
    for (const QChar c : text)
        keyPress(keys::A, QString(c));
}

// The pointer moved to p, then one wheel event.
void wheelAt(QPointF p, const InputEvent& wheel)
{
    input().post(InputEvent::mouse(EventKind::MouseMoved, p));
    input().post(wheel);
}

// Strips named "S1" ... "Sn": instrument strips of tracks.
QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// The strips the pane lists, by the value of each group's last text field.
QStringList listedStrips(const sim::SimLogic& logic)
{
    QStringList out;
    for (const sim::NodePtr& group : logic.mixerStripGroups())
        out << str(kids(sim::handle(group)).last(), ax::Value);
    return out;
}

// The left edge of the name field of the strip listed under that name; none when
// it is not in the tree.
std::optional<qreal> nameLeft(const sim::SimLogic& logic, const QString& strip)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    if (!field)
        return std::nullopt;
    const std::optional<QRectF> f = frame(sim::handle(field));
    return f ? std::optional<qreal>(f->left()) : std::nullopt;
}

QList<AxElement> openMenus(const sim::SimLogic& logic)
{
    return axlecture::enfantsDeRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu"));
}

QStringList itemTitles(const AxElement& menu)
{
    QStringList out;
    for (const AxElement& item : axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem")))
        out << str(item, ax::Title);
    return out;
}

AxElement itemTitled(const AxElement& menu, const QString& title)
{
    for (const AxElement& item : axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem")))
        if (str(item, ax::Title) == title)
            return item;
    return {};
}

AxElement submenu(const AxElement& item)
{
    return axlecture::enfantsDeRole(item, QStringLiteral("AXMenu")).value(0);
}

// A strip's slot buttons as the scene makes them: the plain buttons of its group
// whose label names the slot.
sim::NodePtr slotOf(const sim::SimLogic& logic, const QString& strip, const QString& label)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    const sim::NodePtr group = field ? field->parent.lock() : nullptr;
    if (!group)
        return nullptr;
    for (const sim::NodePtr& c : group->children)
        if (c->role() == QStringLiteral("AXButton") && (c->text(ax::Description) + c->text(ax::Help)) == label)
            return c;
    return nullptr;
}

// The aux strip "Rev" on the stereo output and two tracks, the second selected:
// the inspector's output slot, or Rev's in the mixer pane shown. The output
// menu's search field takes the focus at once.
struct SlotScene {
    sim::SimDesktop desk;
    sim::SimLogic logic;
    bool inspector;

    SlotScene(sim::SimLogic::Options options, bool inspector)
        : logic(desk, withRev(std::move(options))), inspector(inspector)
    {
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(sim::SimTracks::numbered(2));
        logic.tracks().select({1});
        if (!inspector)
            logic.showMixerPane();
    }
    static sim::SimLogic::Options withRev(sim::SimLogic::Options options)
    {
        options.mixer.strips = {MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))};
        return options;
    }

    sim::NodePtr slot() const { return inspector ? logic.outputSlot() : slotOf(logic, QStringLiteral("Rev"), QStringLiteral("Output slot")); }
    // Its text, wherever the scene puts it.
    QString texte() const
    {
        const AxElement el = sim::handle(slot());
        return str(el, ax::Title) + str(el, ax::Value);
    }
};

} // namespace

TEST(SimLogicMixerScroll, TwoWheelPixelEventsInTheStripsAreaScrollTheStripsLaterClampedToBothEnds)
{
    test::TempHome home;
    struct Case {
        bool reversed;
        qint32 later;   // the sign of a delta that shows later strips
    };
    for (const Case c : {Case{false, -1}, Case{true, 1}}) {
        SCOPED_TRACE(c.reversed);
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.mixer.strips = numbered(30);
        options.mixer.reversedWheel = c.reversed;
        sim::SimLogic logic(desk, options);
        const sim::NodePtr pane = logic.showMixerPane();
        ASSERT_NE(pane, nullptr);
        // 30 wide strips (76 points each, 4 before the first) in an area 1180 wide.
        EXPECT_EQ(logic.mixerMaxOffset(), 4 + 30 * 76 - 1180);
        const QPointF inside(825, 760);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76);

        // Taken at once, moved the scroll delay later, the frames following.
        wheelAt(inside, InputEvent::wheel(0, 400 * c.later, 2));
        EXPECT_EQ(logic.mixerOffset(), 0);
        desk.clock().advance(logic.delays().scroll - 1ms);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
        desk.clock().advance(1ms);
        EXPECT_EQ(logic.mixerOffset(), 400);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266 - 400);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76 - 400);
        // Out of view the strips keep their elements, framed outside the area.
        EXPECT_EQ(listedStrips(logic).size(), 30);

        // Back, then clamped at both ends.
        wheelAt(inside, InputEvent::wheel(0, -150 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 250);
        wheelAt(inside, InputEvent::wheel(0, 3000 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 1104);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S30")), 266 + 29 * 76 - 1104);
        wheelAt(inside, InputEvent::wheel(0, -5000 * c.later, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.mixerOffset(), 0);

        // Nothing moves for a vertical wheel, an event of one wheel, a pointer on
        // the row labels beside the area, or one on a plug-in window over it.
        wheelAt(inside, InputEvent::wheel(400 * c.later, 0, 2));
        wheelAt(inside, InputEvent::wheel(0, 400 * c.later, 1));
        wheelAt({230, 760}, InputEvent::wheel(0, 400 * c.later, 2));
        logic.addPluginWindow(QStringLiteral("S2"), {700, 700, 300, 150});
        wheelAt(inside, InputEvent::wheel(0, 400 * c.later, 2));
        desk.clock().advance(1s);
        EXPECT_EQ(logic.mixerOffset(), 0);
        EXPECT_EQ(logic.mixerScrolls(), (QList<qint32>{400 * c.later, -150 * c.later, 3000 * c.later, -5000 * c.later}));

        // The scene's own scrolling is at once; a pane shown again starts at its first strip.
        logic.scrollMixerTo(500);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266 - 500);
        logic.hideMixerPane();
        logic.showMixerPane();
        EXPECT_EQ(logic.mixerOffset(), 0);
        EXPECT_EQ(nameLeft(logic, QStringLiteral("S1")), 266);
    }
}

TEST(SimLogicMixerScroll, NarrowStripsClampTheScrollAgainAndStripsOutOfViewLeaveTheTreeWhenTheSceneSays)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options{.language = Language::French};
    options.mixer.strips = numbered(30);
    options.mixer.outOfViewInTree = false;
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    // Wide, the first 16 strips reach into the area (the 16th partly).
    EXPECT_EQ(listedStrips(logic).size(), 16);
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S16"));
    logic.scrollMixerTo(400);
    // 400 points further: S1 to S5 gone (S6 partly in view), S17 to S21 come.
    EXPECT_EQ(listedStrips(logic).first(), QStringLiteral("S6"));
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S21"));

    // Narrow strips take less room: the offset is clamped to the new end.
    const AxElement narrow = sim::handle(logic.mixerPane()->find(QStringLiteral("AXRadioButton"), QStringLiteral("Étroites")));
    accessibility().performAction(narrow, ax::Press);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(logic.mixerMaxOffset(), 4 + 30 * 46 - 1180);
    EXPECT_EQ(logic.mixerOffset(), 4 + 30 * 46 - 1180);
    EXPECT_EQ(listedStrips(logic).last(), QStringLiteral("S30"));
    EXPECT_FALSE(listedStrips(logic).contains(QStringLiteral("S1")));
}

TEST(SimLogicMixerSlots, AClickOnAStripsInputOrOutputSlotOpensItsMenuThereAndTheChoiceStaysOnTheStrip)
{
    test::TempHome home;
    using SlotLabel = sim::SimLogic::SlotLabel;
    using SlotText = sim::SimLogic::SlotText;
    struct Case {
        Language language;
        SlotText text;
        const char* inputLabel;
        const char* outputLabel;
        const char* inputs[3];
        const char* outputs[2];
        const char* stereoOut;
    };
    const Case cases[] = {
        {Language::French, SlotText::Value, "Slot d’entrée", "Slot de sortie", {"Pas d’entrée", "Entrée 1", "Entrée 2"}, {"Pas de sortie", "Sortie stéréo"}, "Sortie st"},
        {Language::English, SlotText::Title, "Input slot", "Output slot", {"No Input", "Input 1", "Input 2"}, {"No Output", "Stereo Output"}, "Stereo Out"},
        {Language::Spanish, SlotText::Value, "Ranura de entrada", "Ranura de salida", {"Sin entrada", "Entrada 1", "Entrada 2"}, {"Sin salida", "Salida estéreo"}, "Salida est"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputLabel);
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = c.language};
        options.mixer.strips = {QStringLiteral("Violons"), MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"), QStringLiteral("Bus 9"))};
        options.mixer.slotLabel = SlotLabel::Description;
        options.mixer.slotText = c.text;
        sim::SimLogic logic(desk, options);
        desk.setFrontmost(logic.pid());
        logic.showMixerPane();
        const QString inputLabel = QString::fromUtf8(c.inputLabel);
        const QString outputLabel = QString::fromUtf8(c.outputLabel);
        const auto shown = [&](const sim::NodePtr& slot) { return str(sim::handle(slot), c.text == SlotText::Value ? ax::Value : ax::Title); };

        // The input slot: its menu opens with its top row under the pointer.
        const sim::NodePtr input = slotOf(logic, QStringLiteral("Rev"), inputLabel);
        ASSERT_NE(input, nullptr);
        const QPointF p = input->frame->center();
        clickAt(p);
        QList<AxElement> menus = openMenus(logic);
        ASSERT_EQ(menus.size(), 1);
        EXPECT_TRUE(frame(menus.first())->contains(p));
        EXPECT_EQ(itemTitles(menus.first()), (QStringList{QString::fromUtf8(c.inputs[0]), QString::fromUtf8(c.inputs[1]), QString::fromUtf8(c.inputs[2]),
                                                          QStringLiteral("Bus")}));
        // Its buses lie in the output menu's ranges.
        const AxElement bus = itemTitled(menus.first(), QStringLiteral("Bus"));
        accessibility().setAttribute(bus, ax::Selected, true);
        const AxElement range = itemTitled(submenu(bus), QStringLiteral("Bus 1 \u2013 32"));
        accessibility().setAttribute(range, ax::Selected, true);
        accessibility().performAction(itemTitled(submenu(range), QStringLiteral("Bus 7")), ax::Press);
        EXPECT_TRUE(openMenus(logic).isEmpty());
        EXPECT_EQ(shown(input), QStringLiteral("Bus 7"));
        EXPECT_EQ(logic.mixerStrips().at(1).input, QStringLiteral("Bus 7"));

        // The output slot: the output menu; the stereo output shows as the strip's stereo-out text.
        const sim::NodePtr output = slotOf(logic, QStringLiteral("Rev"), outputLabel);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(shown(output), QStringLiteral("Bus 9"));
        clickAt(output->frame->center());
        menus = openMenus(logic);
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(itemTitles(menus.first()), (QStringList{QString::fromUtf8(c.outputs[0]), QString::fromUtf8(c.outputs[1]), QStringLiteral("Bus")}));
        accessibility().performAction(itemTitled(menus.first(), QString::fromUtf8(c.outputs[1])), ax::Press);
        EXPECT_EQ(shown(output), QString::fromUtf8(c.stereoOut));
        EXPECT_EQ(logic.mixerStrips().at(1).output, QString());
        EXPECT_EQ(logic.chosen(), (QStringList{QStringLiteral("Bus 7"), QString::fromUtf8(c.outputs[1])}));

        // An instrument strip's instrument slot opens none of these menus; its output slot does.
        const sim::NodePtr instrumentOutput = slotOf(logic, QStringLiteral("Violons"), outputLabel);
        ASSERT_NE(instrumentOutput, nullptr);
        const sim::NodePtr violons = logic.mixerNameField(QStringLiteral("Violons"))->parent.lock();
        for (const sim::NodePtr& b : violons->children)
            if (b->role() == QStringLiteral("AXButton") && b->text(ax::Subrole).isEmpty() && b != instrumentOutput && b->frame)
                clickAt(b->frame->center());
        EXPECT_TRUE(openMenus(logic).isEmpty());
        clickAt(instrumentOutput->frame->center());
        menus = openMenus(logic);
        ASSERT_EQ(menus.size(), 1);
        // Escape closes it and nothing is chosen.
        keyPress(keys::Escape);
        EXPECT_TRUE(openMenus(logic).isEmpty());
        EXPECT_EQ(logic.chosen().size(), 2);

        // The strips keep their routing when the pane is shown again.
        logic.hideMixerPane();
        logic.showMixerPane();
        EXPECT_EQ(shown(slotOf(logic, QStringLiteral("Rev"), inputLabel)), QStringLiteral("Bus 7"));
        EXPECT_EQ(shown(slotOf(logic, QStringLiteral("Rev"), outputLabel)), QString::fromUtf8(c.stereoOut));
    }
}

// The subrole of the element that has Logic's keyboard focus.
static QString focusedSubrole(const sim::SimLogic& logic)
{
    const AxElement f = accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
    return str(f, ax::Subrole);
}

TEST(SimLogicMixerSlots, TheSlotMenusSearchFieldFollowsTheOutputMenuSceneAndATypedBusShowsOnTheSlot)
{
    test::TempHome home;
    using Search = sim::SimLogic::MenuSearch;
    for (const Search search : {Search::AtOpen, Search::OnClick}) {
        SCOPED_TRACE(int(search));
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.mixer.strips = {MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))};
        sim::SimLogic logic(desk, options);
        logic.outputMenu().search = search;
        desk.setFrontmost(logic.pid());
        logic.showMixerPane();
        const sim::NodePtr output = slotOf(logic, QStringLiteral("Rev"), QStringLiteral("Output slot"));
        ASSERT_NE(output, nullptr);
        const auto focusedRole = [&] { return focusedSubrole(logic); };
        clickAt(output->frame->center());
        desk.clock().advance(1s);
        EXPECT_EQ(focusedRole() == QStringLiteral("AXSearchField"), search == Search::AtOpen);
        if (search == Search::OnClick) {
            clickAt(output->frame->center());
            desk.clock().advance(logic.delays().searchFocus);
            EXPECT_EQ(focusedRole(), QStringLiteral("AXSearchField"));
        }
        typeText(QStringLiteral("Bus 12"));
        keyPress(keys::Down);
        keyPress(keys::Return);
        EXPECT_TRUE(openMenus(logic).isEmpty());
        EXPECT_EQ(str(sim::handle(output), ax::Value), QStringLiteral("Bus 12"));
        EXPECT_EQ(logic.mixerStrips().first().output, QStringLiteral("Bus 12"));
    }
}

TEST(SimLogicMixerSlots, AfterAChoiceTheSlotShowsItAtOnceWhileTheMenuLingersWithItsSearchFieldFocused)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.strips = {MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))};
    options.mixer.slotMenuLingers = 800ms;
    sim::SimLogic logic(desk, options);
    logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
    desk.setFrontmost(logic.pid());
    logic.showMixerPane();
    const sim::NodePtr output = slotOf(logic, QStringLiteral("Rev"), QStringLiteral("Output slot"));
    ASSERT_NE(output, nullptr);
    const auto focusedRole = [&] { return focusedSubrole(logic); };
    clickAt(output->frame->center());
    desk.clock().advance(1s);
    typeText(QStringLiteral("Bus 12"));
    keyPress(keys::Down);
    keyPress(keys::Return);
    // Taken at once; the menu and its focused field still there.
    EXPECT_EQ(str(sim::handle(output), ax::Value), QStringLiteral("Bus 12"));
    EXPECT_EQ(logic.mixerStrips().first().output, QStringLiteral("Bus 12"));
    EXPECT_EQ(openMenus(logic).size(), 1);
    EXPECT_EQ(focusedRole(), QStringLiteral("AXSearchField"));
    desk.clock().advance(800ms - 1ms);
    EXPECT_EQ(openMenus(logic).size(), 1);
    desk.clock().advance(1ms);
    EXPECT_TRUE(openMenus(logic).isEmpty());
    EXPECT_EQ(focusedRole(), QString());

    // A menu closed without a choice goes at once.
    clickAt(output->frame->center());
    desk.clock().advance(1s);
    EXPECT_EQ(openMenus(logic).size(), 1);
    keyPress(keys::Escape);
    EXPECT_TRUE(openMenus(logic).isEmpty());
}

TEST(SimLogicMixerPluginWindows, APluginWindowOverTheMixerHidesTheSlotsUnderItUntilItsCloseButtonClosesIt)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options{.language = Language::French};
    options.mixer.strips = {MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3")), QStringLiteral("Altos")};
    sim::SimLogic logic(desk, options);
    desk.setFrontmost(logic.pid());
    logic.showMixerPane();
    const sim::NodePtr output = slotOf(logic, QStringLiteral("Rev"), QStringLiteral("Slot de sortie"));
    ASSERT_NE(output, nullptr);
    const QPointF p = output->frame->center();

    // Titled with its track's name, over the strips; a second one a dialog of that title.
    const sim::NodePtr window = logic.addPluginWindow(QStringLiteral("Rev"), {240, 600, 400, 250});
    const sim::NodePtr dialog = logic.addPluginWindow(QStringLiteral("Altos"), {900, 300, 300, 200}, true);
    const AxElement w = sim::handle(window);
    EXPECT_EQ(str(w, ax::Title), QStringLiteral("Rev"));
    EXPECT_EQ(str(w, ax::Subrole), QStringLiteral("AXStandardWindow"));
    EXPECT_EQ(frame(w), QRectF(240, 600, 400, 250));
    EXPECT_EQ(str(sim::handle(dialog), ax::Subrole), QStringLiteral("AXDialog"));
    const QList<AxElement> windows = accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::Windows).elements();
    QStringList titles;
    for (const AxElement& e : windows)
        titles << str(e, ax::Title);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Altos"), QStringLiteral("Rev"), QStringLiteral("Essai - Pistes")}));

    // Under the window the slot takes no click.
    clickAt(p);
    EXPECT_TRUE(openMenus(logic).isEmpty());

    // Its close button lies inside it, in its corner, and closes it; the dialog's too.
    const AxElement close = accessibility().attribute(w, ax::CloseButton).element();
    ASSERT_TRUE(frame(close).has_value());
    EXPECT_TRUE(QRectF(240, 600, 40, 40).contains(frame(close)->center()));
    EXPECT_EQ(accessibility().performAction(close, ax::Press), AxStatus::Success);
    clickAt(p);
    EXPECT_EQ(openMenus(logic).size(), 1);
    const AxElement dialogClose = accessibility().attribute(sim::handle(dialog), ax::CloseButton).element();
    EXPECT_EQ(accessibility().performAction(dialogClose, ax::Press), AxStatus::Success);
    EXPECT_EQ(accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::Windows).elements().size(), 1);
}

TEST(SimLogicSlotMenus, TheInspectorsOutputSlotAndAStripsShowATypedChoiceAsTheSceneSaysWhileTheMenuLingers)
{
    using SlotText = sim::SimLogic::SlotText;
    test::TempHome home;
    struct Case {
        const char* what;
        bool inspector;           // the inspector's output slot, else a strip's
        QString typed;
        std::chrono::milliseconds lingers;
        bool busNames;            // slots show a named bus by its name
        bool emptyReturnCloses;
        SlotText text;
        QString chosen;           // the entry taken; empty: none
        QString shown;            // what the slot's text attribute reads afterwards
        bool menuAfterReturn;     // the menu still listed right after Return
        std::chrono::milliseconds late{};   // the slot's text this long after the menu has gone
    };
    const QString named = QStringLiteral("Bus 12 STEM CORDES");
    const QString avant = QStringLiteral("Stereo Output");
    const QString avantTranche = QStringLiteral("Stereo Out");
    const Case cases[] = {
        {"inspector: taken at once, the menu lingering", true, QStringLiteral("Bus 12"), 800ms, false, false, SlotText::Title, named, named, true},
        {"strip: taken at once, the menu lingering", false, QStringLiteral("Bus 12"), 800ms, false, false, SlotText::Value, named, named, true},
        {"inspector: the bus by its name", true, QStringLiteral("Bus 12"), 0ms, true, false, SlotText::Title, named, QStringLiteral("STEM CORDES"), false},
        {"strip: the bus by its name", false, QStringLiteral("Bus 12"), 0ms, true, false, SlotText::Value, named, QStringLiteral("STEM CORDES"), false},
        {"inspector: an unnamed bus by its title", true, QStringLiteral("Bus 13"), 0ms, true, false, SlotText::Title, QStringLiteral("Bus 13"),
         QStringLiteral("Bus 13"), false},
        {"inspector: no hit, the menu stays", true, QStringLiteral("Bus 200"), 0ms, false, false, SlotText::Title, {}, avant, true},
        {"strip: no hit, the menu stays", false, QStringLiteral("Bus 200"), 0ms, false, false, SlotText::Value, {}, avantTranche, true},
        {"inspector: no hit, the menu closes", true, QStringLiteral("Bus 200"), 0ms, false, true, SlotText::Title, {}, avant, false},
        {"strip: no hit, the menu closes", false, QStringLiteral("Bus 200"), 800ms, false, true, SlotText::Value, {}, avantTranche, false},
        {"inspector: its text in its value", true, QStringLiteral("Bus 12"), 0ms, false, false, SlotText::Value, named, named, false},
        {"inspector: its text nowhere", true, QStringLiteral("Bus 12"), 0ms, false, false, SlotText::None, named, {}, false},
        {"strip: its text nowhere", false, QStringLiteral("Bus 12"), 0ms, false, false, SlotText::None, named, {}, false},
        // The routing kept at once, the slot's text a moment after the menu has gone.
        {"inspector: the text late", true, QStringLiteral("Bus 12"), 0ms, false, false, SlotText::Title, named, named, false, 150ms},
        {"strip: the text late after the lingering menu", false, QStringLiteral("Bus 12"), 800ms, false, false, SlotText::Value, named, named,
         true, 150ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.mixer.slotMenuLingers = c.inspector ? 0ms : c.lingers;
        options.inspector.outputMenuLingers = c.inspector ? c.lingers : 0ms;
        options.mixer.slotShowsLate = c.inspector ? 0ms : c.late;
        options.inspector.outputSlotShowsLate = c.inspector ? c.late : 0ms;
        (c.inspector ? options.inspector.outputSlotText : options.mixer.slotText) = c.text;
        SlotScene scene(options, c.inspector);
        sim::SimDesktop& desk = scene.desk;
        sim::SimLogic& logic = scene.logic;
        logic.outputMenu().emptyReturnCloses = c.emptyReturnCloses;
        logic.nameBus(12, QStringLiteral("STEM CORDES"));
        logic.showBusNamesOnSlots(c.busNames);
        const auto slot = [&] { return scene.slot(); };
        ASSERT_NE(slot(), nullptr);
        // Before: the stereo output, where the scene puts the text.
        const auto texte = [&] { return scene.texte(); };
        EXPECT_EQ(texte(), c.text == SlotText::None ? QString() : c.inspector ? avant : avantTranche);

        clickAt(slot()->frame->center());
        desk.clock().advance(1s);
        typeText(c.typed);
        keyPress(keys::Down);
        keyPress(keys::Return);
        EXPECT_EQ(logic.chosen(), c.chosen.isEmpty() ? QStringList() : QStringList{c.chosen});
        const QString avantChoix = c.inspector ? avant : avantTranche;
        EXPECT_EQ(texte(), c.late > 0ms ? avantChoix : c.shown);
        EXPECT_EQ(str(sim::handle(slot()), c.text == SlotText::Value ? ax::Title : ax::Value), QString());
        // The routing kept is the entry, whatever the slot shows.
        if (!c.chosen.isEmpty()) {
            EXPECT_EQ(c.inspector ? logic.tracks().tracks().at(1).output : logic.mixerStrips().first().output, c.chosen);
        }
        EXPECT_EQ(openMenus(logic).size(), c.menuAfterReturn ? 1 : 0);
        if (c.chosen.isEmpty())
            continue;
        // Lingering, the menu keeps its field focused, then goes.
        if (c.lingers > 0ms) {
            EXPECT_EQ(str(accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element(), ax::Subrole),
                      QStringLiteral("AXSearchField"));
            desk.clock().advance(c.lingers - 1ms);
            EXPECT_EQ(openMenus(logic).size(), 1);
            desk.clock().advance(1ms);
        }
        EXPECT_TRUE(openMenus(logic).isEmpty());
        if (c.late > 0ms) {
            EXPECT_EQ(texte(), avantChoix);
            desk.clock().advance(c.late - 1ms);
            EXPECT_EQ(texte(), avantChoix);
            desk.clock().advance(1ms);
        }
        EXPECT_EQ(texte(), c.shown);
    }
}

TEST(SimLogicSlotMenus, TheStereoOutputShowsOnTheInspectorAndOnAStripInTheFormTheSceneGives)
{
    test::TempHome home;
    struct Case {
        const char* what;
        bool inspector;
        QString form;       // the scene's form; empty: the default
        QString shown;      // what the slot shows on the stereo output
    };
    const Case cases[] = {
        {"inspector: its title", true, {}, QStringLiteral("Stereo Output")},
        {"inspector: by its pair", true, QStringLiteral("Output 1-2"), QStringLiteral("Output 1-2")},
        {"inspector: shortened", true, QStringLiteral("St Out"), QStringLiteral("St Out")},
        {"strip: its short title", false, {}, QStringLiteral("Stereo Out")},
        {"strip: by its pair", false, QStringLiteral("Output 1-2"), QStringLiteral("Output 1-2")},
        {"strip: shortened", false, QStringLiteral("St Out"), QStringLiteral("St Out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        (c.inspector ? options.inspector.stereoOutputShows : options.mixer.stereoOutputShows) = c.form;
        SlotScene scene(options, c.inspector);
        const auto choisir = [&](const QString& entree) {
            clickAt(scene.slot()->frame->center());
            scene.desk.clock().advance(1s);
            typeText(entree);
            keyPress(keys::Down);
            keyPress(keys::Return);
            scene.desk.clock().advance(1s);
        };
        // Shown so from the start, and again once chosen back from a bus.
        EXPECT_EQ(scene.texte(), c.shown);
        choisir(QStringLiteral("Bus 12"));
        EXPECT_EQ(scene.texte(), QStringLiteral("Bus 12"));
        choisir(QStringLiteral("Stereo Output"));
        EXPECT_EQ(scene.texte(), c.shown);
    }
}
