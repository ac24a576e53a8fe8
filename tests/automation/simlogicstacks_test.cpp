// The simulated Logic makes Track Stacks as the drivers rely on it: the Track
// menu's item, the stack sheet, the stack made of the selected tracks, each
// track's own output, and the scenes that make it harder (a late sheet, late
// options, a selection read back partly, names kept after a rename). Read and
// pressed through the automation layer only.

#include "automation/axlecture.h"
#include "automation/syntheticinput.h"
#include "library/ll.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Language = sim::SimLogic::Language;
using Shown = sim::SimTracks::SelectionShown;

namespace {

// Builds a desktop and a Logic made frontmost. Unlike the other helpers it holds no TempHome, so
// each test makes its own before the scene.
struct Scene {
    explicit Scene(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        desk.setFrontmost(logic.pid());
    }

    sim::SimTracks& tracks() { return logic.tracks(); }
    // Logic's application element, under which the output menu is searched.
    AxElement app() const { return accessibility().applicationElement(logic.pid()); }

    // Presses the Track menu's item; whether Logic took the press.
    bool pressItem() { return accessibility().performAction(sim::handle(logic.createStackItem()), ax::Press) == AxStatus::Success; }

    // The sheets of the tracks window, as read.
    QList<AxElement> sheets() const { return axlecture::enfantsDeRole(sim::handle(logic.tracksWindow()), QStringLiteral("AXSheet")); }

    // The controls of the sheet of that role, in document order.
    QList<AxElement> controls(const QString& role) const
    {
        // Walks each sheet with axlecture::parcourir, whose callback returns true to go on, and
        // gathers the matching controls of every sheet into one list.
        QList<AxElement> out;
        for (const AxElement& sheet : sheets())
            axlecture::parcourir(sheet, 400, [&](const AxElement& e) {
                if (str(e, ax::Role) == role)
                    out << e;
                return true;
            });
        return out;
    }

    // Opens the sheet: the item pressed, then the command and sheet delays.
    void openSheet()
    {
        // A failed ASSERT here returns from openSheet only, and the calling test goes on.
        ASSERT_TRUE(pressItem());
        // The stack scene's sheet delay is an optional; this dereference needs the scene to give
        // one.
        desk.clock().advance(logic.delays().command + *logic.stacksScene().sheet);
        ASSERT_EQ(sheets().size(), 1);
    }

    // The sheet's control whose label is the French word's (any language).
    AxElement control(const QString& role, const QString& label) const
    {
        // LL::est compares the control's label with the French word. The first match wins, and a
        // null element comes back when none matches.
        for (const AxElement& c : controls(role))
            if (LL::est(axlecture::label(c), label))
                return c;
        return {};
    }

    sim::SimDesktop desk;
    sim::SimLogic logic;
};

QList<int> levels(const QList<Track>& tracks)
{
    QList<int> out;
    // One nesting level per track, in list order: 0 at the top, 1 inside one stack, 2 inside a
    // stack within a stack.
    for (const Track& t : tracks)
        out << t.level;
    return out;
}

bool enabled(const AxElement& e)
{
    // A missing or non-boolean Enabled reads as false.
    return accessibility().attribute(e, ax::Enabled).boolean().value_or(false);
}

double valueOf(const AxElement& e)
{
    // A missing Value reads as -1, so it never equals a radio button's 0 or 1.
    return accessibility().attribute(e, ax::Value).number().value_or(-1);
}

void clickAt(QPointF p)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

} // namespace

TEST(SimLogicStacks, TheTrackMenusItemInEachLanguageIsEnabledOnlyWhileTracksAreSelected)
{
    test::TempHome home;
    struct Case {
        Language language;
        const char* bar;
        const char* title;
    };
    // Each case gives a language's menu bar title and item title. LL::est must match every title
    // to the French one.
    const Case cases[] = {
        {Language::French, "Piste", "Créer une Track Stack…"},
        {Language::English, "Track", "Create Track Stack…"},
        {Language::Spanish, "Pista", "Crear Track Stack…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s({.language = c.language});
        s.tracks().setTracks(sim::SimTracks::numbered(4));
        const AxElement item = sim::handle(s.logic.createStackItem());
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.title));
        EXPECT_TRUE(LL::est(str(item, ax::Title), QStringLiteral("Créer une Track Stack…")));
        // The item found by its localised menu path is the same node as createStackItem().
        EXPECT_EQ(s.logic.item({QString::fromUtf8(c.bar), QString::fromUtf8(c.title)}), s.logic.createStackItem());

        // Nothing selected: disabled, a press refused, no sheet.
        EXPECT_FALSE(enabled(item));
        EXPECT_FALSE(s.pressItem());
        s.desk.clock().advance(5s);
        EXPECT_TRUE(s.sheets().isEmpty());

        // A track selected: the sheet comes the command and sheet delays later.
        s.tracks().select({1});
        EXPECT_TRUE(enabled(item));
        EXPECT_TRUE(s.pressItem());
        // The sheet comes exactly command plus sheet delay after the press: it is absent 1ms
        // earlier and present at the mark.
        s.desk.clock().advance(s.logic.delays().command + *s.logic.stacksScene().sheet - 1ms);
        EXPECT_TRUE(s.sheets().isEmpty());
        s.desk.clock().advance(1ms);
        EXPECT_EQ(s.sheets().size(), 1);
        // While it shows, the item is disabled.
        EXPECT_FALSE(enabled(item));
        EXPECT_FALSE(s.pressItem());

        // Escape closes it; a selection gone by the time Logic gets to the
        // command shows none.
        synth::key(keys::Escape, 0, s.logic.pid());
        EXPECT_TRUE(s.sheets().isEmpty());
        EXPECT_TRUE(enabled(item));
        EXPECT_TRUE(s.pressItem());
        // The press was accepted, but emptying the selection before the command delay passes means
        // no sheet shows and no track is made.
        s.tracks().select({});
        s.desk.clock().advance(5s);
        EXPECT_TRUE(s.sheets().isEmpty());
        EXPECT_EQ(s.tracks().names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")}));
    }
}

TEST(SimLogicStacks, TheSheetOffersBothKindsInLogicsWordsWithCreateAndCancelAndHoldsTheKeyboard)
{
    test::TempHome home;
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        SCOPED_TRACE(int(language));
        Scene s({.language = language});
        s.tracks().setTracks(sim::SimTracks::numbered(3));
        s.tracks().select({0, 1});
        s.openSheet();
        const AxElement sheet = s.sheets().first();
        // The sheet's Window attribute is the tracks window it hangs from.
        EXPECT_EQ(accessibility().attribute(sheet, ax::Window).element(), sim::handle(s.logic.tracksWindow()));

        const QList<AxElement> radios = s.controls(QStringLiteral("AXRadioButton"));
        ASSERT_EQ(radios.size(), 2);
        const AxElement folder = s.control(QStringLiteral("AXRadioButton"), QStringLiteral("pile de dossiers"));
        const AxElement summing = s.control(QStringLiteral("AXRadioButton"), QStringLiteral("pile de sommation"));
        ASSERT_FALSE(folder.isNull());
        ASSERT_FALSE(summing.isNull());
        // Their titles are the vocabulary's forms as they stand, once normalised.
        EXPECT_TRUE(LL::v(QStringLiteral("pile de sommation")).contains(str(summing, ax::Title), Qt::CaseInsensitive));
        // Folder is chosen at first. Pressing summing turns folder off, and a mouse click on
        // folder turns summing off again.
        EXPECT_EQ(valueOf(folder), 1.0);
        EXPECT_EQ(valueOf(summing), 0.0);
        accessibility().performAction(summing, ax::Press);
        EXPECT_EQ(valueOf(folder), 0.0);
        EXPECT_EQ(valueOf(summing), 1.0);
        clickAt(frame(folder)->center());
        EXPECT_EQ(valueOf(folder), 1.0);
        EXPECT_EQ(valueOf(summing), 0.0);
        ASSERT_FALSE(s.control(QStringLiteral("AXButton"), QStringLiteral("créer")).isNull());
        const AxElement cancel = s.control(QStringLiteral("AXButton"), QStringLiteral("annuler"));
        ASSERT_FALSE(cancel.isNull());

        // The sheet holds the keyboard: X does not reach the mixer.
        synth::key(keys::X, 0, s.logic.pid());
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.logic.mixerPane(), nullptr);

        // Cancel closes it and makes nothing; Escape as well.
        accessibility().performAction(cancel, ax::Press);
        EXPECT_TRUE(s.sheets().isEmpty());
        s.openSheet();
        synth::key(keys::Escape, 0, s.logic.pid());
        EXPECT_TRUE(s.sheets().isEmpty());
        s.desk.clock().advance(2s);
        EXPECT_EQ(s.tracks().names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
        EXPECT_EQ(s.tracks().selected(), (QList<int>{0, 1}));
    }
}

TEST(SimLogicStacks, TheScenesDelaysHoldTheSheetOrItsOptionsBack)
{
    test::TempHome home;
    // A slow sheet.
    {
        Scene s;
        s.tracks().setTracks(sim::SimTracks::numbered(2));
        s.tracks().select({0});
        // The sheet delay is read at the press, so setting it after the scene is built still
        // applies. At command plus 2900ms there is no sheet, and at command plus 3000ms there is
        // one.
        s.logic.stacksScene().sheet = 3s;
        ASSERT_TRUE(s.pressItem());
        s.desk.clock().advance(s.logic.delays().command + 2900ms);
        EXPECT_TRUE(s.sheets().isEmpty());
        s.desk.clock().advance(100ms);
        EXPECT_EQ(s.sheets().size(), 1);
    }
    // A sheet that never comes.
    {
        Scene s;
        s.tracks().setTracks(sim::SimTracks::numbered(2));
        s.tracks().select({0});
        // With nullopt the sheet never shows, though the press is still recorded in pressed()
        // under its English path.
        s.logic.stacksScene().sheet = std::nullopt;
        ASSERT_TRUE(s.pressItem());
        s.desk.clock().advance(30s);
        EXPECT_TRUE(s.sheets().isEmpty());
        EXPECT_EQ(s.logic.pressed().last(), QStringLiteral("Track > Create Track Stack…"));
    }
    // Options that come late, or never: the buttons show at once.
    using Delay = std::optional<std::chrono::milliseconds>;
    // With a 1s delay the radio buttons appear 1s after the sheet, and with nullopt they never do;
    // Create and Cancel are there from the start either way.
    for (const Delay options : {Delay(1s), Delay()}) {
        Scene s;
        s.tracks().setTracks(sim::SimTracks::numbered(2));
        s.tracks().select({0});
        s.logic.stacksScene().options = options;
        s.openSheet();
        EXPECT_TRUE(s.controls(QStringLiteral("AXRadioButton")).isEmpty());
        EXPECT_EQ(s.controls(QStringLiteral("AXButton")).size(), 2);
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.controls(QStringLiteral("AXRadioButton")).size(), options ? 2 : 0);
    }
}

TEST(SimLogicStacks, CreateMakesAStackOfTheSelectedTracksOfTheChosenKindNamedAndNumberedAsLogicDoes)
{
    test::TempHome home;
    const QList<Track> five = sim::SimTracks::numbered(5);
    // A, the summing stack S holding M1 and M2, then B.
    const QList<Track> withStack{{.name = QStringLiteral("A")},
                                 {.name = QStringLiteral("S"), .kind = Kind::SummingStack},
                                 {.name = QStringLiteral("M1"), .level = 1},
                                 {.name = QStringLiteral("M2"), .level = 1},
                                 {.name = QStringLiteral("B")}};
    struct Case {
        const char* what;
        Language language;
        QList<Track> tracks;
        QList<int> selected;
        bool summing;           // the summing stack's button pressed
        QString words;          // the scene's words; empty: Logic's
        QStringList names;      // afterwards
        QList<int> levels;
        int stack;              // the new stack's index
    };
    // For "apart", five tracks with T1, T3 and T5 selected make Folder 1 at index 0. T1, T3 and T5
    // move under it in order at level 1, and T2 and T4 follow at level 0. With S already a summing
    // stack, the French summing case is numbered 2, while the French folder case is numbered 1.
    const Case cases[] = {
        {"English summing", Language::English, five, {1, 2, 3}, true, {}, {"T1", "Sum 1", "T2", "T3", "T4", "T5"}, {0, 0, 1, 1, 1, 0}, 1},
        {"English folder: the first chosen", Language::English, five, {4}, false, {}, {"T1", "T2", "T3", "T4", "Folder 1", "T5"}, {0, 0, 0, 0, 0, 1}, 4},
        {"French summing beside one", Language::French, withStack, {4}, true, {}, {"A", "S", "M1", "M2", "Pile de sommation 2", "B"}, {0, 0, 1, 1, 0, 1}, 4},
        {"French folder: summing stacks not counted", Language::French, withStack, {0}, false, {}, {"Pile de dossiers 1", "A", "S", "M1", "M2", "B"}, {0, 1, 0, 1, 1, 0}, 0},
        {"Spanish summing", Language::Spanish, five, {0, 1}, true, {}, {"Sum 1", "T1", "T2", "T3", "T4", "T5"}, {0, 1, 1, 0, 0, 0}, 0},
        {"apart: gathered in order at the first", Language::English, five, {0, 2, 4}, false, {}, {"Folder 1", "T1", "T3", "T5", "T2", "T4"}, {0, 1, 1, 1, 0, 0}, 0},
        {"a selected stack goes with its members", Language::English, withStack, {1, 4}, true, {}, {"A", "Sum 2", "S", "M1", "M2", "B"}, {0, 0, 1, 2, 2, 1}, 1},
        {"a member: the stack inside its stack", Language::English, withStack, {2}, false, {}, {"A", "S", "Folder 1", "M1", "M2", "B"}, {0, 0, 1, 2, 1, 0}, 2},
        {"the scene's words", Language::Spanish, five, {2}, true, QStringLiteral("Grupo"), {"T1", "T2", "Grupo 1", "T3", "T4", "T5"}, {0, 0, 0, 1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s({.language = c.language});
        // Only the last case gives the scene a word, Grupo, which names its summing stack Grupo 1.
        s.logic.stacksScene().summingName = c.words;
        s.tracks().setTracks(c.tracks);
        s.tracks().select(c.selected);
        s.openSheet();
        if (c.summing)
            accessibility().performAction(s.control(QStringLiteral("AXRadioButton"), QStringLiteral("pile de sommation")), ax::Press);
        // Create is found by the French word créer in every language.
        ASSERT_EQ(accessibility().performAction(s.control(QStringLiteral("AXButton"), QStringLiteral("créer")), ax::Press), AxStatus::Success);
        // The sheet goes at once; the stack comes the command delay later.
        EXPECT_TRUE(s.sheets().isEmpty());
        // The track count stays as it was until the command delay's last millisecond passes.
        s.desk.clock().advance(s.logic.delays().command - 1ms);
        EXPECT_EQ(s.tracks().count(), c.tracks.size());
        s.desk.clock().advance(1ms);

        EXPECT_EQ(s.tracks().names(), c.names);
        EXPECT_EQ(levels(s.tracks().tracks()), c.levels);
        const Track made = s.tracks().tracks().at(c.stack);
        EXPECT_EQ(made.kind, c.summing ? Kind::SummingStack : Kind::FolderStack);
        EXPECT_TRUE(made.open);
        // The one track selected; the inspector shows it; its header right above its
        // first member's, with a disclosure control.
        EXPECT_EQ(s.tracks().selected(), QList<int>{c.stack});
        EXPECT_EQ(s.logic.inspectorNameField()->text(ax::Value), made.name);
        const std::optional<QRectF> header = s.tracks().headerFrame(c.stack);
        const std::optional<QRectF> member = s.tracks().headerFrame(c.stack + 1);
        ASSERT_TRUE(header && member);
        EXPECT_EQ(header->bottom(), member->top());
        ASSERT_NE(s.tracks().header(c.stack), nullptr);
        EXPECT_NE(s.tracks().header(c.stack)->find(QStringLiteral("AXDisclosureTriangle")), nullptr);
        EXPECT_TRUE(s.tracks().label(c.stack).contains(made.name));
    }
}

TEST(SimLogicStacks, ReturnCreatesAndANewStackIsNumberedAfterTheStacksOfItsKind)
{
    test::TempHome home;
    Scene s;
    s.tracks().setTracks(sim::SimTracks::numbered(4));
    s.tracks().select({0});
    // Return in the sheet acts as Create with the default kind, folder.
    s.openSheet();
    synth::key(keys::Return, 0, s.logic.pid());
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.tracks().names().first(), QStringLiteral("Folder 1"));
    // T3 then T4, each a folder of its own: 2 and 3.
    for (const QString& name : {QStringLiteral("T3"), QStringLiteral("T4")}) {
        // Indices are looked up by name each time, because each new stack shifts the tracks below
        // it. T3 gets Folder 2 and T4 gets Folder 3, numbered after the folders already there.
        s.tracks().select({int(s.tracks().names().indexOf(name))});
        s.openSheet();
        synth::key(keys::Return, 0, s.logic.pid());
        s.desk.clock().advance(s.logic.delays().command);
    }
    EXPECT_EQ(s.tracks().names(), (QStringList{QStringLiteral("Folder 1"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Folder 2"),
                                               QStringLiteral("T3"), QStringLiteral("Folder 3"), QStringLiteral("T4")}));
}

TEST(SimLogicStacks, EachTrackKeepsItsOwnOutputChosenThroughTheInspectorsSlot)
{
    test::TempHome home;
    Scene s;
    s.logic.outputMenu().ranges = {};
    s.tracks().setTracks(sim::SimTracks::numbered(2));
    // Clicks the output slot, takes the application's first AXMenu, selects its Bus item to show
    // the submenu, then presses the entry titled bus. The ASSERT returns from the lambda only.
    const auto choose = [&](const QString& bus) {
        clickAt(s.logic.outputSlot()->frame->center());
        const AxElement menu = axlecture::enfantsDeRole(s.app(), QStringLiteral("AXMenu")).value(0);
        ASSERT_FALSE(menu.isNull());
        AxElement busItem;
        for (const AxElement& i : axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem")))
            if (str(i, ax::Title) == QStringLiteral("Bus"))
                busItem = i;
        accessibility().setAttribute(busItem, ax::Selected, true);
        const AxElement sub = axlecture::enfantsDeRole(busItem, QStringLiteral("AXMenu")).value(0);
        for (const AxElement& i : axlecture::enfantsDeRole(sub, QStringLiteral("AXMenuItem")))
            if (str(i, ax::Title) == bus)
                accessibility().performAction(i, ax::Press);
    };
    const auto slot = [&] { return s.logic.outputSlot()->text(ax::Title); };

    // A track never given an output shows Stereo Output. Each choice sticks to the track inspected
    // at the time, shows again when that track is reselected, and leaves the selection as it was.
    s.tracks().select({0});
    EXPECT_EQ(slot(), QStringLiteral("Stereo Output"));
    choose(QStringLiteral("Bus 5"));
    EXPECT_EQ(slot(), QStringLiteral("Bus 5"));
    s.tracks().select({1});
    EXPECT_EQ(slot(), QStringLiteral("Stereo Output"));
    choose(QStringLiteral("Bus 7"));
    s.tracks().select({0});
    EXPECT_EQ(slot(), QStringLiteral("Bus 5"));
    EXPECT_EQ(s.tracks().tracks().at(0).output, QStringLiteral("Bus 5"));
    EXPECT_EQ(s.tracks().tracks().at(1).output, QStringLiteral("Bus 7"));
    EXPECT_EQ(s.tracks().selected(), QList<int>{0});
}

TEST(SimLogicStacks, ASceneReadsTheSelectionBackPartlyOrNotAtAll)
{
    test::TempHome home;
    struct Case {
        Shown shown;
        QList<bool> selected;   // AXSelected of the headers T1 … T5
    };
    const Case cases[] = {
        {Shown::All, {false, true, true, true, false}},
        {Shown::First, {false, true, false, false, false}},
        {Shown::None, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shown));
        sim::SimLogic::Options options;
        options.tracks.selectionShown = c.shown;
        Scene s(options);
        s.tracks().setTracks(sim::SimTracks::numbered(5));
        // Selected by clicks: T2, then Shift on T4.
        clickAt(s.tracks().headerFrame(1)->center());
        input().post(InputEvent::mouse(EventKind::MouseDown, s.tracks().headerFrame(3)->center(), keys::ShiftFlag));
        input().post(InputEvent::mouse(EventKind::MouseUp, s.tracks().headerFrame(3)->center(), keys::ShiftFlag));
        ASSERT_EQ(s.tracks().selected(), (QList<int>{1, 2, 3}));
        // As read, also once the list is rebuilt.
        for (int round = 0; round < 2; ++round) {
            QList<bool> read;
            for (int i = 0; i < 5; ++i)
                read << accessibility().attribute(sim::handle(s.tracks().header(i)), ax::Selected).boolean().value_or(false);
            EXPECT_EQ(read, c.selected);
            s.tracks().setTrack(4, Track{.name = QStringLiteral("T5b")});
        }
    }
}

TEST(SimLogicStacks, ASceneKeepsAStacksNameAfterARenameThroughTheInspector)
{
    test::TempHome home;
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        Scene s;
        // With keepsNames, the field still shows the typed name at once, but the stack keeps Sum
        // 1; when inspected again, the field shows the kept name.
        s.logic.stacksScene().keepsNames = keeps;
        s.tracks().setTracks({{.name = QStringLiteral("Sum 1"), .kind = Kind::SummingStack}, {.name = QStringLiteral("T1"), .level = 1},
                              {.name = QStringLiteral("T2")}});
        const AxElement field = sim::handle(s.logic.inspectorNameField());
        // The track is selected first, so the inspector's name field edits that track.
        const auto rename = [&](int index, const QString& name) {
            s.tracks().select({index});
            accessibility().setAttribute(field, ax::Value, name);
            accessibility().performAction(field, ax::Confirm);
        };
        rename(0, QStringLiteral("Cordes"));
        EXPECT_EQ(str(field, ax::Value), QStringLiteral("Cordes"));
        EXPECT_EQ(s.tracks().names().first(), keeps ? QStringLiteral("Sum 1") : QStringLiteral("Cordes"));
        // A track that is no stack is renamed either way.
        rename(2, QStringLiteral("Violons"));
        EXPECT_EQ(s.tracks().names().last(), QStringLiteral("Violons"));
        // Inspected again, the stack shows the name it kept.
        s.tracks().select({0});
        EXPECT_EQ(str(field, ax::Value), keeps ? QStringLiteral("Sum 1") : QStringLiteral("Cordes"));
    }
}
