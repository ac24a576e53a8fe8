// The simulated Logic's Library browser, its View menu item, the Track menu's new
// and delete commands, the Setting button and a main window dead to
// accessibility, read and driven through the accessibility service and posted
// events only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using LibraryItem = sim::SimLogic::LibraryItem;

namespace {

// Every read starts from the application element for the simulated app's process id. The
// accessibility service is asked again on each call, so nothing is cached between the steps of a
// test.
AxElement appOf(const sim::SimLogic& logic)
{
    return accessibility().applicationElement(logic.pid());
}

// Returns the first window whose title begins with "Essai - ", the project name these scenes use.
// It returns a null element when no such window is listed. The windows are read again on each
// call, so a window closed in between drops out.
AxElement tracksWindowOf(const sim::SimLogic& logic)
{
    for (const AxElement& w : accessibility().attribute(appOf(logic), ax::Windows).elements())
        if (str(w, ax::Title).startsWith(QStringLiteral("Essai - ")))
            return w;
    return {};
}

// Every element of a window's subtree with one of the roles, in document order.
QList<AxElement> findRoles(const AxElement& root, const QStringList& roles, int budget = 100000)
{
    // The budget is handed to axlecture::parcourir unchanged. Roles are compared as exact strings,
    // so naming "AXSearchField" does not pick up a text field whose subrole alone says search
    // field.
    QList<AxElement> out;
    axlecture::parcourir(root, budget, [&](const AxElement& e) {
        if (roles.contains(str(e, ax::Role)))
            out << e;
        // Returning true keeps the walk going over the whole subtree, so every match is collected
        // in document order.
        return true;
    });
    return out;
}

// The item of the View menu that deals with the Library.
AxElement libraryItem(const sim::SimLogic& logic)
{
    // The View menu is picked by its exact title in the app's language. Its item is then picked by
    // a case-insensitive "contains" test, because the item's title changes with its form and
    // state. "Afficher la bibliothèque", "Masquer la bibliothèque" and "Bibliothèque" all contain
    // "biblioth".
    const AxElement bar = accessibility().attribute(appOf(logic), ax::MenuBar).element();
    for (const AxElement& title : kids(bar))
        if (str(title, ax::Title) == logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")))
            for (const AxElement& menu : kids(title))
                for (const AxElement& item : kids(menu))
                    if (str(item, ax::Title).contains(logic.L3(QStringLiteral("biblioth"), QStringLiteral("Library"), QStringLiteral("biblioteca")),
                                                      Qt::CaseInsensitive))
                        return item;
    // Null when the View menu or the item is missing; a press on that null element then does
    // nothing.
    return {};
}

AxElement menuItem(const sim::SimLogic& logic, const QStringList& path)
{
    // The node is looked up by its literal titles in SimLogic's own tree and wrapped as an
    // element. No menu-bar walk or label normalising happens, so the path must be written in the
    // app's language; the Delete Track cases pass "Piste" or "Pista" for that reason.
    return sim::handle(logic.item(path));
}

// The texts of the rows shown, as a walk from four parents above the field reads them.
QStringList rowTexts(const AxElement& field)
{
    // Climbing lets the walk reach the rows, which lie outside the field's own subtree. A null
    // parent leaves top where it is, so a field fewer than four levels deep still works and simply
    // walks from its highest ancestor.
    AxElement top = field;
    for (int i = 0; i < 4; ++i)
        if (const AxElement up = axlecture::elementOf(top, ax::Parent); !up.isNull())
            top = up;
    QStringList out;
    // Each row adds the value of every static text beneath it, in walk order. A row holding one
    // text "Viola" adds one entry, and no rows at all gives an empty list, which the tests read as
    // "nothing found yet".
    for (const AxElement& row : findRoles(top, {QStringLiteral("AXRow")}))
        for (const AxElement& t : findRoles(row, {QStringLiteral("AXStaticText")}))
            out << str(t, ax::Value);
    return out;
}

void click(QPointF p)
{
    // Down then up at one point with no move first. The simulated desktop hands the click to
    // whatever lies under p.
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

// Logic in front with its Library shown, the View menu's item pressed and carried out.
struct Scene {
    // Members are built in declaration order, so home and desk exist before logic's initialiser
    // receives desk. With show false the Library stays hidden, so a test can check the hidden
    // state before its first press.
    explicit Scene(sim::SimLogic::Options options = {}, bool show = true)
        : logic(desk, std::move(options))
    {
        // Posted keys and clicks reach only the frontmost app, so the app is brought forward
        // before anything is sent.
        desk.setFrontmost(logic.pid());
        if (show) {
            // The press only schedules the command. Advancing the clock by exactly the command
            // delay is what makes the Library appear.
            accessibility().performAction(libraryItem(logic), ax::Press);
            desk.clock().advance(logic.delays().command);
        }
    }

    AxElement field() const
    {
        // Both roles are searched because the Library's field reads as either one, depending on
        // the scene's SearchFieldRole. The inspector's name field is also a text field in this
        // window; the non-empty placeholder is what picks out the Library's field.
        const QList<AxElement> fields = findRoles(tracksWindowOf(logic), {QStringLiteral("AXSearchField"), QStringLiteral("AXTextField")});
        for (const AxElement& f : fields)
            if (!str(f, ax::PlaceholderValue).isEmpty())
                return f;
        // Null while the Library is hidden, which the first test checks before and after its
        // presses.
        return {};
    }

    // Declared first, so the temporary home is made before the desktop and the app, and removed
    // after both.
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

sim::SimLogic::Options withPatches(const QStringList& patches)
{
    // The patches form the Library's catalogue in the order given. Duplicates are kept, and the
    // search test relies on a repeated name showing twice.
    sim::SimLogic::Options options;
    options.library.patches = patches;
    return options;
}

} // namespace

TEST(SimLogicLibrary, TheSearchFieldShowsItsPlaceholderInLogicsLanguageAndItsRoleAsTheSceneChooses)
{
    // In English the field reads as an AXTextField with an AXSearchField subrole. In French and
    // Spanish it reads as AXSearchField with no subrole, so a caller must look at both attributes
    // to recognise it.
    const struct {
        Language language;
        sim::SimLogic::SearchFieldRole role;
        const char* placeholder;
        const char* readRole;
        const char* subrole;
    } cases[] = {
        {Language::French, sim::SimLogic::SearchFieldRole::SearchField, "Rechercher des sons", "AXSearchField", ""},
        {Language::English, sim::SimLogic::SearchFieldRole::TextField, "Search Sounds", "AXTextField", "AXSearchField"},
        {Language::Spanish, sim::SimLogic::SearchFieldRole::SearchField, "Buscar sonidos", "AXSearchField", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        sim::SimLogic::Options options{.language = c.language};
        options.library.field = c.role;
        // Built with the Library hidden, so the field must be absent until the press below.
        Scene s(options, false);
        EXPECT_TRUE(s.field().isNull());
        // The app's own pointer to the field is null too, not just the accessibility view of it.
        EXPECT_EQ(s.logic.libraryField(), nullptr);

        accessibility().performAction(libraryItem(s.logic), ax::Press);
        s.desk.clock().advance(s.logic.delays().command);
        const AxElement field = s.field();
        ASSERT_FALSE(field.isNull());
        // The element found by walking the window is the same handle as the node the app reports.
        // Both ways of reaching the field agree.
        EXPECT_EQ(field, sim::handle(s.logic.libraryField()));
        EXPECT_EQ(str(field, ax::Role), QString::fromUtf8(c.readRole));
        EXPECT_EQ(str(field, ax::Subrole), QString::fromUtf8(c.subrole));
        EXPECT_EQ(str(field, ax::PlaceholderValue), QString::fromUtf8(c.placeholder));
        // A readable frame means the field is laid out on screen and can be clicked.
        EXPECT_TRUE(frame(field).has_value());
        // The "Save…" button stays in the pane.
        EXPECT_NE(s.logic.libraryPane()->find(QStringLiteral("AXButton"),
                                              s.logic.L3(QStringLiteral("Enregistrer…"), QStringLiteral("Save…"), QStringLiteral("Guardar…"))),
                  nullptr);

        // Hidden again: the field leaves the tree and its frame no longer reads.
        accessibility().performAction(libraryItem(s.logic), ax::Press);
        // After the second press and its delay, the element obtained earlier still exists as a
        // handle, but its frame no longer reads.
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_FALSE(frame(field).has_value());
        EXPECT_TRUE(s.field().isNull());
    }
}

TEST(SimLogicLibrary, TheInspectorTracksAreaAndMixerPaneMoveRightWhileTheLibraryShows)
{
    // The tracks are set while the Library is hidden, so the frames captured next are the
    // reference positions.
    Scene s({}, false);
    s.logic.tracks().setTracks(sim::SimTracks::numbered(3));
    const QRectF area = s.logic.tracks().areaFrame();
    const QRectF setting = *frame(sim::handle(s.logic.settingButton()));
    const QRectF name = *frame(sim::handle(s.logic.inspectorNameField()));

    accessibility().performAction(libraryItem(s.logic), ax::Press);
    s.desk.clock().advance(s.logic.delays().command);
    // The pane's frame is read from the node itself rather than through accessibility.
    const QRectF pane = *s.logic.libraryPane()->frame;
    // The pane starts at the window's left edge, so everything laid out to its right shifts by its
    // width.
    EXPECT_EQ(pane.left(), 0);
    EXPECT_EQ(frame(sim::handle(s.logic.headerArea())), area.translated(pane.width(), 0));
    EXPECT_EQ(frame(sim::handle(s.logic.settingButton())), setting.translated(pane.width(), 0));
    EXPECT_EQ(frame(sim::handle(s.logic.inspectorNameField())), name.translated(pane.width(), 0));
    const sim::NodePtr mixer = s.logic.showMixerPane();
    // With a Library pane of width w, the mixer pane is expected to start at 2w. The tracks area
    // is expected to end exactly at the mixer pane's top.
    EXPECT_EQ(mixer->frame->left(), 2 * pane.width());
    EXPECT_EQ(s.logic.tracks().areaFrame().bottom(), mixer->frame->top());
    // Clicks reach the inspector's name field and the Library's field, each where it shows.
    EXPECT_EQ(s.desk.elementAt(frame(sim::handle(s.logic.inspectorNameField()))->center()), s.logic.inspectorNameField());
    EXPECT_EQ(s.desk.elementAt(frame(s.field())->center()), s.logic.libraryField());

    // The mixer pane is hidden before the Library, so the final frames compare with those taken
    // when neither pane showed.
    s.logic.hideMixerPane();
    accessibility().performAction(libraryItem(s.logic), ax::Press);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(frame(sim::handle(s.logic.headerArea())), area);
    EXPECT_EQ(frame(sim::handle(s.logic.settingButton())), setting);
}

TEST(SimLogicLibrary, TheFieldTakesFocusSelectionAndTextAndTheRowsFollowEachSearchAfterADelay)
{
    // "Violin Ensemble" appears twice so that the results can show repeated names kept in
    // catalogue order.
    Scene s(withPatches({QStringLiteral("Violin Ensemble"), QStringLiteral("Viola"), QStringLiteral("Solo Violin"),
                         QStringLiteral("Violin Ensemble"), QStringLiteral("Cello")}));
    const AxElement field = s.field();
    // Held by reference, so scene.search is read from the app's current settings each time it is
    // used.
    const sim::SimLogic::LibraryScene& scene = s.logic.library();

    // Writing Focused makes the field the app's focused element. The posted key events further
    // down rely on that focus.
    EXPECT_EQ(accessibility().setAttribute(field, ax::Focused, true), AxStatus::Success);
    EXPECT_EQ(accessibility().attribute(field, ax::Focused).boolean(), true);
    EXPECT_EQ(accessibility().attribute(appOf(s.logic), ax::FocusedUIElement).element(), field);

    // The selected text replaced, as if typed: the search follows.
    EXPECT_EQ(accessibility().setAttribute(field, ax::SelectedText, QStringLiteral("old text")), AxStatus::Success);
    // The range {0, 8} covers all eight characters of "old text", so the next SelectedText write
    // replaces the whole value. Afterwards the caret sits at 6 with length 0, right after the six
    // letters of "violin".
    EXPECT_EQ(accessibility().setAttribute(field, ax::SelectedTextRange, AxRange{0, 8}), AxStatus::Success);
    EXPECT_EQ(accessibility().setAttribute(field, ax::SelectedText, QStringLiteral("violin")), AxStatus::Success);
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("violin"));
    EXPECT_EQ(accessibility().attribute(field, ax::SelectedTextRange).value, AxValue(AxRange{6, 0}));
    // The search runs scene.search after the text changes. No rows show until then, not even one
    // millisecond before.
    EXPECT_TRUE(rowTexts(field).isEmpty());
    s.desk.clock().advance(scene.search - 1ms);
    EXPECT_TRUE(rowTexts(field).isEmpty());
    s.desk.clock().advance(1ms);
    // Every patch holding the words, case ignored, in the catalogue's order; names repeat.
    EXPECT_EQ(rowTexts(field), (QStringList{QStringLiteral("Violin Ensemble"), QStringLiteral("Solo Violin"), QStringLiteral("Violin Ensemble")}));
    // The app's own row list agrees with the accessibility reading: three rows.
    EXPECT_EQ(s.logic.libraryRows().size(), 3);

    // A value written is not searched until confirmed.
    EXPECT_EQ(accessibility().setAttribute(field, ax::Value, QStringLiteral("ensemble VIOLIN")), AxStatus::Success);
    // A full search delay after a plain Value write still shows the earlier three rows, because
    // nothing has been searched.
    s.desk.clock().advance(scene.search);
    EXPECT_EQ(rowTexts(field).size(), 3);
    // Confirm starts the search. "ensemble VIOLIN" matches both "Violin Ensemble" entries, with
    // word order and case ignored, but not "Solo Violin", which lacks "ensemble".
    EXPECT_EQ(accessibility().performAction(field, ax::Confirm), AxStatus::Success);
    s.desk.clock().advance(scene.search);
    EXPECT_EQ(rowTexts(field), (QStringList{QStringLiteral("Violin Ensemble"), QStringLiteral("Violin Ensemble")}));

    // An empty search shows no row; two searches in a row show the last one.
    accessibility().setAttribute(field, ax::Value, QString());
    accessibility().performAction(field, ax::Confirm);
    s.desk.clock().advance(scene.search);
    EXPECT_TRUE(rowTexts(field).isEmpty());
    // Both searches are confirmed before either delay runs out. Only the later one shows: "viola"
    // matches "Viola" but none of the "Violin" patches.
    accessibility().setAttribute(field, ax::Value, QStringLiteral("cello"));
    accessibility().performAction(field, ax::Confirm);
    accessibility().setAttribute(field, ax::Value, QStringLiteral("viola"));
    accessibility().performAction(field, ax::Confirm);
    s.desk.clock().advance(scene.search);
    EXPECT_EQ(rowTexts(field), QStringList{QStringLiteral("Viola")});

    // Keys typed into the focused field search as they come; Return searches again.
    accessibility().setAttribute(field, ax::Value, QString());
    for (const QChar ch : QStringLiteral("cel")) {
        // Key code 0 carrying the character in its text. Only key downs are posted, and each
        // character lands in the focused field.
        InputEvent down = InputEvent::key(EventKind::KeyDown, 0);
        down.text = ch;
        input().post(down);
    }
    // A typed search follows without any Confirm; "cel" matches only "Cello".
    s.desk.clock().advance(scene.search);
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("cel"));
    EXPECT_EQ(rowTexts(field), QStringList{QStringLiteral("Cello")});

    // Writes of the wrong type are refused.
    EXPECT_EQ(accessibility().setAttribute(field, ax::Value, 3.0), AxStatus::IllegalArgument);
    // Title cannot be written on the field at all, which reads as AttributeUnsupported rather than
    // a type error.
    EXPECT_EQ(accessibility().setAttribute(field, ax::Title, QStringLiteral("x")), AxStatus::AttributeUnsupported);
}

TEST(SimLogicLibrary, ASearchWhileTheIndexLoadsShowsNothingUntilTheNextSearch)
{
    sim::SimLogic::Options options = withPatches({QStringLiteral("Harp")});
    // The index takes five seconds to load. The write below happens at time zero, inside that
    // loading window.
    options.library.indexLoading = 5s;
    Scene s(options);
    const AxElement field = s.field();
    accessibility().setAttribute(field, ax::SelectedText, QStringLiteral("Harp"));
    s.desk.clock().advance(5s);
    // Even once loading has ended, the search made during it shows nothing. Only a fresh Confirm
    // searches again, and then "Harp" appears after one search delay.
    EXPECT_TRUE(rowTexts(field).isEmpty());
    accessibility().performAction(field, ax::Confirm);
    s.desk.clock().advance(s.logic.library().search);
    EXPECT_EQ(rowTexts(field), QStringList{QStringLiteral("Harp")});
}

TEST(SimLogicLibrary, AChosenRowLoadsItsPatchOnTheSelectedTrackAfterTheLoadDelay)
{
    // Three ways are tried. In the first, AXSelected is written and accepted. In the second, the
    // scene refuses the write. In the third, the write is refused but a click on the row follows,
    // and the click still loads the patch.
    const struct {
        const char* how;
        bool refuses;
        bool byClick;
        AxStatus answer;
        QStringList names;
    } cases[] = {
        {"AXSelected", false, false, AxStatus::Success, {QStringLiteral("T1"), QStringLiteral("Cello Solo"), QStringLiteral("T3")}},
        {"refused", true, false, AxStatus::Failure, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}},
        {"a click when refused", true, true, AxStatus::Failure, {QStringLiteral("T1"), QStringLiteral("Cello Solo"), QStringLiteral("T3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        sim::SimLogic::Options options = withPatches({QStringLiteral("Cello Ensemble"), QStringLiteral("Cello Solo")});
        // refusesRowSelection makes the AXSelected write answer Failure and load nothing.
        options.library.refusesRowSelection = c.refuses;
        Scene s(options);
        s.logic.tracks().setTracks(sim::SimTracks::numbered(3));
        // Index 1 selects "T2", the track the chosen patch is expected to replace.
        s.logic.tracks().select({1});
        const AxElement field = s.field();
        accessibility().setAttribute(field, ax::SelectedText, QStringLiteral("cello"));
        s.desk.clock().advance(s.logic.library().search);
        const QList<AxElement> rows = findRoles(tracksWindowOf(s.logic), {QStringLiteral("AXRow")});
        // "cello" matches both patches; rows.at(1) is "Cello Solo".
        ASSERT_EQ(rows.size(), 2);

        EXPECT_EQ(accessibility().setAttribute(rows.at(1), ax::Selected, true), c.answer);
        // The click goes to the row's centre and works where the attribute write was refused.
        if (c.byClick)
            click(frame(rows.at(1))->center());
        // One millisecond before the load delay ends, the track names are unchanged.
        s.desk.clock().advance(s.logic.library().load - 1ms);
        EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
        s.desk.clock().advance(1ms);
        // A loaded patch renames the selected track after itself, so T2 becomes "Cello Solo".
        EXPECT_EQ(s.logic.tracks().names(), c.names);
        // Whether a load happened is derived from the case's expected names rather than from a
        // separate flag.
        const bool loaded = c.names.contains(QStringLiteral("Cello Solo"));
        EXPECT_EQ(s.logic.loadedPatches(), loaded ? QStringList{QStringLiteral("Cello Solo")} : QStringList{});
        if (loaded) {
            EXPECT_EQ(s.logic.tracks().selectedNames(), QStringList{QStringLiteral("Cello Solo")});
            // After a load the chosen row reads as selected and the other one does not.
            EXPECT_EQ(accessibility().attribute(rows.at(1), ax::Selected).boolean(), true);
            EXPECT_EQ(accessibility().attribute(rows.at(0), ax::Selected).boolean(), false);
        }
    }
}

TEST(SimLogicLibrary, TheViewMenusLibraryItemInItsThreeForms)
{
    // The ShowHide form swaps its title and shows no mark. The Library and ShowLibrary forms keep
    // one title and carry a mark while the Library shows.
    const struct {
        const char* form;
        LibraryItem item;
        Language language;
        const char* hidden;
        const char* shown;
        bool marked;
    } cases[] = {
        {"show and hide", LibraryItem::ShowHide, Language::French, "Afficher la bibliothèque", "Masquer la bibliothèque", false},
        {"show and hide", LibraryItem::ShowHide, Language::English, "Show Library", "Hide Library", false},
        {"show and hide", LibraryItem::ShowHide, Language::Spanish, "Mostrar biblioteca", "Ocultar biblioteca", false},
        {"checkable", LibraryItem::Library, Language::French, "Bibliothèque", "Bibliothèque", true},
        {"checked show", LibraryItem::ShowLibrary, Language::English, "Show Library", "Show Library", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.hidden);
        Scene s({.language = c.language, .libraryItem = c.item}, false);
        const AxElement item = libraryItem(s.logic);
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.hidden));
        // No form carries a mark while the Library is hidden.
        EXPECT_EQ(str(item, ax::MenuItemMarkChar), QString());
        accessibility().performAction(item, ax::Press);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_TRUE(s.logic.libraryShown());
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.shown));
        EXPECT_EQ(str(item, ax::MenuItemMarkChar).isEmpty(), !c.marked);
        accessibility().performAction(item, ax::Press);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_FALSE(s.logic.libraryShown());
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.hidden));
        // pressed() records each press under the title the item had at that moment: the hidden
        // title, then the shown one. For the two fixed-title forms both entries are the same.
        const QString view = s.logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
        EXPECT_EQ(s.logic.pressed(), (QStringList{view + QStringLiteral(" > ") + QString::fromUtf8(c.hidden),
                                                  view + QStringLiteral(" > ") + QString::fromUtf8(c.shown)}));
    }
}

TEST(SimLogicTrackCommands, NewSoftwareInstrumentTrackAddsAnInstTrackAfterTheSelectedOneAndSelectsIt)
{
    using Track = sim::SimTracks::Track;
    using Kind = sim::SimTracks::Kind;
    // The list starts as Inst 4 at index 0 and the stack Pile at 1, with members A and B at 2 and
    // 3. A selected plain track or stack gets the new track after itself and after everything it
    // holds. A selected member gets it right after itself, inside the stack at level 1. With no
    // selection it goes last, at level 0.
    const struct {
        const char* where;
        QList<int> selected;
        QStringList names;
        QList<int> levels;
    } cases[] = {
        {"after the selected track", {0}, {QStringLiteral("Inst 4"), QStringLiteral("Inst 5"), QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("B")},
         {0, 0, 0, 1, 1}},
        {"inside the stack after a member", {2}, {QStringLiteral("Inst 4"), QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("Inst 5"), QStringLiteral("B")},
         {0, 0, 1, 1, 1}},
        {"after a stack's members", {1}, {QStringLiteral("Inst 4"), QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Inst 5")},
         {0, 0, 1, 1, 0}},
        {"at the end without a selection", {}, {QStringLiteral("Inst 4"), QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Inst 5")},
         {0, 0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Scene s({}, false);
        sim::SimTracks& tracks = s.logic.tracks();
        tracks.add(Track{.name = QStringLiteral("Inst 4")});
        tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("A"), QStringLiteral("B")}, Kind::SummingStack);
        tracks.select(c.selected);
        accessibility().performAction(menuItem(s.logic, {QStringLiteral("Track"), QStringLiteral("New Software Instrument Track")}), ax::Press);
        // One millisecond before the command delay, the four tracks built above are still the only
        // ones.
        s.desk.clock().advance(s.logic.delays().command - 1ms);
        EXPECT_EQ(tracks.count(), 4);
        s.desk.clock().advance(1ms);
        EXPECT_EQ(tracks.names(), c.names);
        QList<int> levels;
        for (const Track& t : tracks.tracks())
            levels << t.level;
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(tracks.selectedNames(), QStringList{QStringLiteral("Inst 5")});
        // The new track is found at its expected position, and its kind must be Instrument.
        EXPECT_EQ(tracks.tracks().at(c.names.indexOf(QStringLiteral("Inst 5"))).kind, Kind::Instrument);
    }

    // Far down a long list, the new track is scrolled into view; a Logic that adds
    // nothing leaves the list as it was.
    Scene s({}, false);
    sim::SimTracks& tracks = s.logic.tracks();
    // With 40 tracks the last one lies out of view. Selecting it puts the new track at index 40.
    tracks.setTracks(sim::SimTracks::numbered(40));
    tracks.select({39});
    const AxElement item = menuItem(s.logic, {QStringLiteral("Track"), QStringLiteral("New Software Instrument Track")});
    accessibility().performAction(item, ax::Press);
    s.desk.clock().advance(s.logic.delays().command);
    ASSERT_EQ(tracks.count(), 41);
    // In this list the new track is named "Inst 1".
    EXPECT_EQ(tracks.names().last(), QStringLiteral("Inst 1"));
    // A header exists only for tracks in view, so a non-null header here means the list scrolled
    // to show the new track.
    ASSERT_NE(tracks.header(40), nullptr);
    EXPECT_LE(tracks.headerFrame(40)->bottom(), tracks.areaFrame().bottom());
    // With addsTracks off, the command is still pressed and logged but adds no track.
    s.logic.library().addsTracks = false;
    accessibility().performAction(item, ax::Press);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(tracks.count(), 41);
    // Both presses are logged under the English path, the one that added a track and the one that
    // did not.
    EXPECT_EQ(s.logic.pressed(), (QStringList(2, QStringLiteral("Track > New Software Instrument Track"))));
}

TEST(SimLogicTrackCommands, DeleteTrackDeletesTheSelectedTracksAStackWithItsMembers)
{
    using Kind = sim::SimTracks::Kind;
    // The list built below is T1, T2, Pile with member A, then T5. Deleting T2 selects the
    // following Pile. Deleting Pile takes A too and selects T5. Deleting T1 and T5 selects T2.
    // Deleting the last track selects A, the track before it.
    const struct {
        Language language;
        QStringList path;
        QList<int> selected;
        QStringList left;
        QStringList selectedAfter;
    } cases[] = {
        {Language::French, {QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")}, {1}, {QStringLiteral("T1"), QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("T5")}, {QStringLiteral("Pile")}},
        {Language::English, {QStringLiteral("Track"), QStringLiteral("Delete Track")}, {2}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T5")}, {QStringLiteral("T5")}},
        {Language::Spanish, {QStringLiteral("Pista"), QStringLiteral("Eliminar pista")}, {0, 5}, {QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("A")}, {QStringLiteral("T2")}},
        {Language::English, {QStringLiteral("Track"), QStringLiteral("Delete Track")}, {5}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("A")}, {QStringLiteral("A")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString());
        Scene s({.language = c.language}, false);
        sim::SimTracks& tracks = s.logic.tracks();
        tracks.setTracks(sim::SimTracks::numbered(2));
        tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("A")}, Kind::SummingStack);
        tracks.add({.name = QStringLiteral("T5")});
        // 0 T1, 1 T2, 2 Pile, 3 A, 4 T5; index 5 stands for the last track.
        QList<int> selected;
        // Index 5 in the cases maps to 4, the list's real last index.
        for (int i : c.selected)
            selected << (i == 5 ? 4 : i);
        tracks.select(selected);
        const AxElement item = menuItem(s.logic, c.path);
        ASSERT_FALSE(item.isNull());
        // The press answers Success at once, while the deletion waits for the command delay, so
        // the count is still five.
        EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Success);
        EXPECT_EQ(tracks.count(), 5);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_EQ(tracks.names(), c.left);
        EXPECT_EQ(tracks.selectedNames(), c.selectedAfter);
    }
}

TEST(SimLogicInspector, TheSettingButtonsHelpFollowsLogicsLanguage)
{
    const struct {
        Language language;
        const char* help;
    } cases[] = {
        {Language::French, "Bouton reglage"},
        {Language::English, "Setting button"},
        {Language::Spanish, "Boton ajuste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help);
        Scene s({.language = c.language}, false);
        QList<AxElement> found;
        // Every button in the tracks window is checked. Exactly one must carry the help text, and
        // it must be the button the app reports as its Setting button.
        for (const AxElement& b : findRoles(tracksWindowOf(s.logic), {QStringLiteral("AXButton")}))
            if (str(b, ax::Help) == QString::fromUtf8(c.help))
                found << b;
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first(), sim::handle(s.logic.settingButton()));
        // A readable frame: the button is laid out on screen.
        EXPECT_TRUE(frame(found.first()).has_value());
    }
}

namespace {
// The elements a walk of 400 sees in a window, the window included.
int elementsIn(const AxElement& window)
{
    // Counts every element the walk visits, the root included, up to the limit of 400 passed to
    // the walk.
    int seen = 0;
    axlecture::parcourir(window, 400, [&](const AxElement&) {
        ++seen;
        return true;
    });
    return seen;
}
} // namespace

TEST(SimLogicWindows, ADeadMainWindowAnswersWithOneChildAndFewerThanTenElementsUntilRevived)
{
    Scene s;
    s.logic.tracks().setTracks(sim::SimTracks::numbered(5));
    // The frame is read while the window is still alive, for comparison once it is dead.
    const QRectF before = *frame(tracksWindowOf(s.logic));

    // A dead window still lists in Windows with its title and frame. It holds at most one child
    // and fewer than ten elements, so a driver walking it finds almost nothing.
    s.logic.setMainWindowDead(true);
    const AxElement dead = tracksWindowOf(s.logic);
    ASSERT_FALSE(dead.isNull());
    EXPECT_EQ(str(dead, ax::Title), QStringLiteral("Essai - Tracks"));
    EXPECT_EQ(frame(dead), before);
    EXPECT_LE(kids(dead).size(), 1);
    EXPECT_LT(elementsIn(dead), 10);
    // Hiding the Library changes nothing of it.
    accessibility().performAction(libraryItem(s.logic), ax::Press);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_LE(kids(tracksWindowOf(s.logic)).size(), 1);

    // Reviving restores the full tree: more than two children and at least ten elements within the
    // walk's limit.
    s.logic.setMainWindowDead(false);
    const AxElement alive = tracksWindowOf(s.logic);
    EXPECT_GT(kids(alive).size(), 2);
    EXPECT_GE(elementsIn(alive), 10);
}
