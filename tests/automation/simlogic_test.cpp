// The simulated Logic Pro answers what the drivers rely on, read and pressed
// through the automation layer only.

#include "automation/axlecture.h"
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"
#include "automation/syntheticinput.h"

#include "library/ll.h"
#include "project/orchestral.h"
#include "project/pistes.h"

#include "simdesktop/simlogic.h"
#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Children of a role.
QList<AxElement> ofRole(const AxElement& e, const QString& role)
{
    // Direct children only. Called on the application element, it also finds open pop-up menus;
    // the tests expect one there while a menu is open and none once it closes.
    return axlecture::enfantsDeRole(e, role);
}

// A walk through the menu bar by normalised labels, as the drivers do it.
AxElement menuPath(const AxElement& app, const QStringList& path)
{
    // The walk starts from the menu bar items and matches each label against the candidates with
    // LogicBuilder::norm on both sides; the first match wins. The tests show that case, a trailing
    // ellipsis or three full stops, and a no-break space all compare equal this way. For example,
    // "save" finds "Save" and "Région" finds "Région…".
    const AxElement bar = accessibility().attribute(app, ax::MenuBar).element();
    QList<AxElement> candidates = ofRole(bar, QStringLiteral("AXMenuBarItem"));
    AxElement match;
    for (const QString& label : path) {
        // Cleared for each level, so a label with no match returns null rather than the previous
        // level's item.
        match = {};
        for (const AxElement& c : candidates)
            if (LogicBuilder::norm(axlecture::label(c)) == LogicBuilder::norm(label)) {
                match = c;
                break;
            }
        if (match.isNull())
            return {};
        // The next level's candidates are the items of every AXMenu child of the match, so
        // sub-menus can be walked at any depth.
        candidates.clear();
        for (const AxElement& m : ofRole(match, QStringLiteral("AXMenu")))
            candidates << ofRole(m, QStringLiteral("AXMenuItem"));
    }
    // For a one-label path this is the menu bar item itself; submenu() then gives its menu.
    return match;
}

QList<AxElement> windowsOf(const sim::SimLogic& logic)
{
    // The tests read this list as front to back: the window opened or raised last comes first.
    return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::Windows).elements();
}

QStringList titles(const QList<AxElement>& elements)
{
    // One title per element. An untitled window, such as an alert, gives an empty string.
    QStringList out;
    for (const AxElement& e : elements)
        out << str(e, ax::Title);
    return out;
}

// The item of a menu or sub-menu element whose title is given; null when none.
AxElement itemTitled(const AxElement& menu, const QString& title)
{
    // Exact titles with no normalising; the first item with that title wins.
    for (const AxElement& item : ofRole(menu, QStringLiteral("AXMenuItem")))
        if (str(item, ax::Title) == title)
            return item;
    return {};
}

AxElement submenu(const AxElement& item)
{
    // value(0) gives a null element when the item has no sub-menu, as for a bus range not yet
    // selected.
    return ofRole(item, QStringLiteral("AXMenu")).value(0);
}

QByteArray readAll(const QString& path)
{
    // A missing or unreadable file gives an empty array. The save test compares that empty result
    // against the builder's bytes.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void press(const AxElement& e)
{
    // The status is dropped; tests that care about it call performAction themselves.
    accessibility().performAction(e, ax::Press);
}

void commandS()
{
    // Posted to whatever app is frontmost, so callers bring the app forward first. Under an alert,
    // or without a project, the tests expect it to save nothing.
    input().post(InputEvent::key(EventKind::KeyDown, keys::S, keys::CommandFlag));
    input().post(InputEvent::key(EventKind::KeyUp, keys::S, keys::CommandFlag));
}

} // namespace

TEST(SimLogic, EnglishLogicAnswersAMenuWalkAndSavesItsProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // The package path lies inside the temporary home, and the app is told to use it for its
    // project.
    const QString package = home.home(QStringLiteral("Music/Essai.logicx"));
    sim::SimLogic::Options options;
    options.language = sim::SimLogic::Language::English;
    options.packagePath = package;
    sim::SimLogic logic(desk, options);
    const QString data = package + QStringLiteral("/Alternatives/000/ProjectData");
    // The data file's time stamp before the save, so the test can show the save rewrote it.
    const QDateTime before = QFileInfo(data).lastModified();

    // Found as the drivers find it: by bundle identifier, then its element.
    const QList<RunningApplication> running = workspace().runningApplications(QStringLiteral("com.apple.logic10"));
    ASSERT_EQ(running.size(), 1);
    LogicBuilder b;
    b.logic = running.first();
    // The application element comes from the pid of the running application found by bundle
    // identifier.
    b.app = accessibility().applicationElement(running.first().pid);
    EXPECT_EQ(accessibility().setMessagingTimeout(b.app, 4.0), AxStatus::Success);
    // The timeout set through the accessibility service is stored on the simulated app.
    EXPECT_EQ(logic.app().messagingTimeout, 4.0);

    const QList<AxElement> windows = accessibility().attribute(b.app, ax::Windows).elements();
    // One window: the project's tracks window, titled with the project name and the English word.
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(str(windows.first(), ax::Title), QStringLiteral("Essai - Tracks"));

    // "Fichier" is not an English title; the English path is.
    EXPECT_TRUE(menuPath(b.app, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}).isNull());
    // Lowercase "save" still matches "Save" after norm.
    const AxElement save = menuPath(b.app, {QStringLiteral("File"), QStringLiteral("save")});
    ASSERT_FALSE(save.isNull());
    EXPECT_EQ(accessibility().performAction(save, ax::Press), AxStatus::Success);
    // pressed() logs the item's real titles, not the ones searched with.
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("File > Save")});

    // Logic gets to the command a little later; the ".bak" shows while it writes.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".bak")));
    // Within 0.3 s the command has run and the save is under way, with its ".bak" present. By 0.8
    // s the save has finished, the ".bak" is gone and the data file is newer.
    b.pause(0.3);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral(".bak")));
    b.pause(0.5);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".bak")));
    EXPECT_GT(QFileInfo(data).lastModified(), before);

    // Ellipsis and check mark.
    EXPECT_FALSE(menuPath(b.app, {QStringLiteral("Track"), QStringLiteral("Assign Track Color")}).isNull());
    // The Track command above was matched without its ellipsis. Show Library carries no mark
    // before the press, and after the press and 0.2 s it carries one.
    const AxElement library = menuPath(b.app, {QStringLiteral("View"), QStringLiteral("Show Library")});
    EXPECT_EQ(str(library, ax::MenuItemMarkChar), QString());
    accessibility().performAction(library, ax::Press);
    b.pause(0.2);
    EXPECT_FALSE(str(library, ax::MenuItemMarkChar).isEmpty());

    // The Window menu lists the tracks window; closing the project empties both.
    EXPECT_FALSE(menuPath(b.app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")}).isNull());
    // Close Project empties both the window list and the Window menu within 0.4 s.
    accessibility().performAction(menuPath(b.app, {QStringLiteral("File"), QStringLiteral("Close Project")}), ax::Press);
    b.pause(0.4);
    EXPECT_TRUE(accessibility().attribute(b.app, ax::Windows).elements().isEmpty());
    EXPECT_TRUE(menuPath(b.app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")}).isNull());
}

TEST(SimLogic, FrenchTitlesAndCommandS)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.language = sim::SimLogic::Language::French;
    // projectName becomes the first part of the window title: "Projet - Pistes".
    options.projectName = QStringLiteral("Projet");
    sim::SimLogic logic(desk, options);
    const AxElement app = accessibility().applicationElement(logic.pid());
    EXPECT_EQ(str(accessibility().attribute(app, ax::Windows).elements().value(0), ax::Title), QStringLiteral("Projet - Pistes"));
    // The French menu holds the French title of the new software instrument track command.
    EXPECT_FALSE(menuPath(app, {QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d'instrument logiciel")}).isNull());

    LogicBuilder b;
    // The builder is pointed at the running app by pid.
    b.logic = workspace().runningApplication(logic.pid());
    b.key(keys::S, keys::CommandFlag);
    b.pause(0.2);
    // One Command-S gives exactly one save.
    EXPECT_EQ(logic.saves(), 1);
    // The desktop records the frontmost pid with each event, which shows the key went to the app
    // while it was in front.
    EXPECT_EQ(desk.events().first().frontmostPid, logic.pid());
}

TEST(SimLogic, AlertButtonsPopupSearchAndPluginWindows)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    const AxElement app = accessibility().applicationElement(logic.pid());

    // Message lines and button titles. The alert reads as a dialog with an empty title.
    sim::NodePtr alert = logic.showAlert({QStringLiteral("The Audio Unit “Kontakt 8” had a problem.")}, {QStringLiteral("Recover"), QStringLiteral("Cancel")});
    const AxElement alertEl = sim::handle(alert);
    EXPECT_EQ(str(alertEl, ax::Subrole), QStringLiteral("AXDialog"));
    EXPECT_EQ(str(alertEl, ax::Title), QString());
    const QList<AxElement> buttons = ofRole(alertEl, QStringLiteral("AXButton"));
    ASSERT_EQ(buttons.size(), 2);
    // Pressing the first button records "Recover" and removes the alert, leaving the tracks window
    // alone.
    accessibility().performAction(buttons.first(), ax::Press);
    EXPECT_EQ(logic.alertAnswers(), QStringList{QStringLiteral("Recover")});
    EXPECT_EQ(accessibility().attribute(app, ax::Windows).elements().size(), 1);

    // Pop-up with a search field: typed text, Down, Return take the first hit.
    logic.openPopup({QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Bus 12")}, true);
    desk.clock().advance(300ms); // the field takes the focus a moment after the menu opens
    // The pop-up was opened with a search field, which by now holds the focus as a text field.
    const AxElement focused = accessibility().attribute(app, ax::FocusedUIElement).element();
    EXPECT_EQ(str(focused, ax::Role), QStringLiteral("AXTextField"));
    EXPECT_EQ(ofRole(app, QStringLiteral("AXMenu")).size(), 1);
    KontaktResaver bot;
    bot.app = workspace().runningApplication(logic.pid());
    // The typed text goes to the app as key events through the bot, which is pointed at the app's
    // pid.
    bot.type(QStringLiteral("Bus 12"));
    EXPECT_EQ(KontaktResaver::axValue(focused), QStringLiteral("Bus 12"));
    // Typing "Bus 12" leaves "Bus 120" and "Bus 12" in list order. Down highlights the first hit
    // and Return chooses it, so the choice is "Bus 120", not the exact match.
    bot.key(keys::Down);
    bot.key(keys::Return);
    EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 120")});
    // Choosing an item closes the pop-up.
    EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());

    // Plug-in window: a Compare control and a close button that closes it.
    sim::NodePtr plugin = logic.addPluginWindow(QStringLiteral("Inst 1"));
    // The close button is read from the window's CloseButton attribute.
    const AxElement close = accessibility().attribute(sim::handle(plugin), ax::CloseButton).element();
    ASSERT_FALSE(close.isNull());
    EXPECT_TRUE(plugin->find(QStringLiteral("AXButton"), QStringLiteral("Compare")) != nullptr);
    accessibility().performAction(close, ax::Press);
    // Back to one window once the plug-in window closes.
    EXPECT_EQ(accessibility().attribute(app, ax::Windows).elements().size(), 1);
}

TEST(SimLogic, OpeningThePackageWithLogicStartsItAndShowsTheProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    // The desktop calls the launcher when the bundle is opened. It builds the app with no project,
    // and the unique_ptr keeps that app alive after the lambda returns.
    desk.registerLauncher(QStringLiteral("/Applications/Logic Pro.app"), [&](sim::SimDesktop& d) -> sim::SimApp& {
        sim::SimLogic::Options options;
        options.projectOpen = false;
        logic = std::make_unique<sim::SimLogic>(d, options);
        return logic->app();
    });
    const QString package = home.home(QStringLiteral("Music/Travail.logicx"));
    std::optional<RunningApplication> opened;
    // The completion runs before open returns, since the very next line already expects a value.
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, [&](std::optional<RunningApplication> a, QString) { opened = a; });
    ASSERT_TRUE(opened.has_value());
    // The request is answered before Logic has come forward and shown the project.
    EXPECT_FALSE(opened->active);
    const AxElement app = accessibility().applicationElement(opened->pid);
    EXPECT_TRUE(accessibility().attribute(app, ax::Windows).elements().isEmpty());
    // 600 ms later the app is frontmost and shows the package's project, and the project's data
    // file now exists inside the package.
    desk.clock().advance(600ms);
    EXPECT_EQ(workspace().frontmostApplication()->bundleIdentifier, QStringLiteral("com.apple.logic10"));
    EXPECT_EQ(str(accessibility().attribute(app, ax::Windows).elements().value(0), ax::Title), QStringLiteral("Travail - Tracks"));
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/Alternatives/000/ProjectData")));
}

TEST(SimLogic, ChooserInspectorHeaderAreaAndBusRanges)
{
    test::TempHome home;
    sim::SimDesktop desk;
    struct Case {
        sim::SimLogic::Language language;
        const char* chooser;
        const char* name;
        QChar dash;
    };
    // French range titles use a hyphen-minus, English and Spanish an en dash. The test passes that
    // character to openOutputMenu, which uses it in the range titles.
    const Case cases[] = {
        {sim::SimLogic::Language::French, "Choisir un projet", "Nom", QLatin1Char('-')},
        {sim::SimLogic::Language::English, "Choose a Project", "Name", QChar(0x2013)},
        {sim::SimLogic::Language::Spanish, "Seleccionar un proyecto", "Nombre", QChar(0x2013)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        sim::SimLogic::Options options;
        options.language = c.language;
        options.projectOpen = false;
        // With no project and the chooser on, the only window is the project chooser, titled in
        // the app's language.
        options.chooserAtLaunch = true;
        sim::SimLogic logic(desk, options);
        const AxElement app = accessibility().applicationElement(logic.pid());
        QList<AxElement> windows = accessibility().attribute(app, ax::Windows).elements();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(str(windows.first(), ax::Title), QString::fromUtf8(c.chooser));

        // Opening a project closes the chooser; its inspector has the name field.
        logic.openProject(QStringLiteral("Essai"));
        // Opening a project replaces the chooser with the project's window.
        windows = accessibility().attribute(app, ax::Windows).elements();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_TRUE(str(windows.first(), ax::Title).startsWith(QStringLiteral("Essai - ")));
        const AxElement field = sim::handle(logic.inspectorNameField());
        // The name field's label is the language's word for "Name".
        EXPECT_EQ(axlecture::label(field), QString::fromUtf8(c.name));
        EXPECT_EQ(str(field, ax::Role), QStringLiteral("AXTextField"));

        // The header area scrolls under the builder's wheel, 60 points in from its left edge.
        LogicBuilder b;
        b.headerArea = sim::handle(logic.headerArea());
        // A wheel of -240 is recorded as sent, while one of 9000 is recorded as 4000, so large
        // wheels are capped on the way to the header area.
        b.wheel(-240.0);
        b.wheel(9000.0);
        EXPECT_EQ(logic.headerScrolls(), (QList<qint32>{-240, 4000}));

        // Output menu: "Bus", once selected, groups ranges whose buses appear once
        // the range is selected.
        const AxElement menu = sim::handle(logic.openOutputMenu(128, c.dash));
        AxElement bus;
        for (const AxElement& item : ofRole(menu, QStringLiteral("AXMenuItem")))
            if (str(item, ax::Title) == QStringLiteral("Bus"))
                bus = item;
        ASSERT_FALSE(bus.isNull());
        EXPECT_EQ(accessibility().setAttribute(bus, ax::Selected, true), AxStatus::Success);
        const QList<AxElement> ranges = ofRole(ofRole(bus, QStringLiteral("AXMenu")).value(0), QStringLiteral("AXMenuItem"));
        // 128 buses split into four ranges of 32; the last is "Bus 97 – 128" with the case's dash.
        ASSERT_EQ(ranges.size(), 4);
        EXPECT_EQ(str(ranges[3], ax::Title), QStringLiteral("Bus 97 ") + c.dash + QStringLiteral(" 128"));
        // A range has no sub-menu until it is selected.
        EXPECT_TRUE(ofRole(ranges[3], QStringLiteral("AXMenu")).isEmpty());
        EXPECT_EQ(accessibility().setAttribute(ranges[3], ax::Selected, true), AxStatus::Success);
        const AxElement buses = ofRole(ranges[3], QStringLiteral("AXMenu")).value(0);
        const QList<AxElement> items = ofRole(buses, QStringLiteral("AXMenuItem"));
        // 32 buses in the range; items[3] is the fourth one, 97 + 3, so "Bus 100".
        ASSERT_EQ(items.size(), 32);
        EXPECT_EQ(accessibility().performAction(items[3], ax::Press), AxStatus::Success);
        EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 100")});
        // Pressing a bus closes every open menu.
        EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());
        // The desktop is shared across cases, so each case quits its app before the next one
        // starts.
        desk.quit(logic.app());
    }
}

TEST(SimLogic, TypingInAPopupSearchFieldFiltersItsItems)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    const AxElement app = accessibility().applicationElement(logic.pid());
    KontaktResaver bot;
    bot.app = workspace().runningApplication(logic.pid());
    // Four items and a search field.
    const AxElement popup = sim::handle(logic.openPopup(
        {QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Stereo Out"), QStringLiteral("Bus 12")}, true));
    desk.clock().advance(300ms); // the field takes the focus a moment after the menu opens
    // Reads the pop-up's current item titles after each step.
    auto shown = [&] {
        QStringList titles;
        for (const AxElement& item : ofRole(popup, QStringLiteral("AXMenuItem")))
            titles << str(item, ax::Title);
        return titles;
    };
    struct Step {
        const char* typed;   // typed text; empty: one Delete
        QStringList expected;
    };
    // "out" keeps "No Output" and "Stereo Out", case ignored. Each Delete removes one character:
    // "ou" and "o" keep the same two, and the emptied field brings back all four. "bus 12" then
    // keeps "Bus 120" and "Bus 12", in list order.
    const Step steps[] = {
        {"out", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Stereo Out"), QStringLiteral("Bus 12")}},
        {"bus 12", {QStringLiteral("Bus 120"), QStringLiteral("Bus 12")}},
    };
    for (const Step& step : steps) {
        // A non-empty string is typed; an empty one stands for a single Delete key.
        if (*step.typed)
            bot.type(QString::fromUtf8(step.typed));
        else
            bot.key(keys::Delete);
        EXPECT_EQ(shown(), step.expected) << step.typed;
    }
    // After all the filtering, the search field is still the pop-up's one text field.
    EXPECT_EQ(ofRole(popup, QStringLiteral("AXTextField")).size(), 1);
    // Down then Return chooses the first remaining hit, "Bus 120".
    bot.key(keys::Down);
    bot.key(keys::Return);
    EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 120")});
    EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());
}

TEST(SimLogic, LabelsWithFullStopsAndNoBreakSpacesMatchOnceNormalised)
{
    test::TempHome home;
    sim::SimDesktop desk;
    struct Case {
        sim::SimLogic::Language language;
        QStringList wanted;
        QString raw;
    };
    // The raw titles use three full stops, and the French one also a no-break space. The wanted
    // paths use an ellipsis or no dots at all and, in Spanish, lowercase.
    const QList<Case> cases = {
        {sim::SimLogic::Language::French, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer sous\u2026")}, QStringLiteral("Enregistrer\u00A0sous...")},
        {sim::SimLogic::Language::English, {QStringLiteral("File"), QStringLiteral("Save As\u2026")}, QStringLiteral("Save As...")},
        {sim::SimLogic::Language::Spanish, {QStringLiteral("Archivo"), QStringLiteral("guardar como")}, QStringLiteral("Guardar como...")},
    };
    for (const Case& c : cases) {
        sim::SimLogic::Options options;
        options.language = c.language;
        sim::SimLogic logic(desk, options);
        const AxElement app = accessibility().applicationElement(logic.pid());
        const AxElement item = menuPath(app, c.wanted);
        ASSERT_FALSE(item.isNull()) << c.raw.toStdString();
        // The title reads back raw: matching normalises, reading does not.
        EXPECT_EQ(str(item, ax::Title), c.raw);
        desk.quit(logic.app());
    }
}

TEST(SimLogicTime, EachRequestTakesEffectOnlyAfterItsDelay)
{
    test::TempHome home;
    // A package with two tracks, shared by every case; only the cases with a project open start
    // with it loaded.
    const QString package = test::logic::ProjectBuilder().addTracks(2).writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    const QString data = package + QStringLiteral("/Alternatives/000/ProjectData");
    // Each case names a request, whether a project is open at start, how to make the request, how
    // to tell it is done, and the delay it should take.
    struct Case {
        const char* request;
        bool projectOpen;
        std::function<void(sim::SimLogic&)> ask;
        std::function<bool(sim::SimLogic&)> done;
        std::function<std::chrono::milliseconds(sim::SimLogic&)> delay;
    };
    // An open counts as done once the tracks window is listed.
    const auto tracksShown = [](sim::SimLogic& l) { return titles(windowsOf(l)).contains(QStringLiteral("Essai - Tracks")); };
    const auto openPackage = [package](sim::SimLogic&) {
        workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    };
    // Each done check must be false right after the request and one millisecond before the delay
    // ends, and true exactly at it. Close Project counts as done when the tracks window has gone.
    // Save counts as done when its ".bak" appears, at the command delay. Command-S counts as done
    // at the first save.
    const Case cases[] = {
        {"open", false, openPackage, tracksShown, [](sim::SimLogic& l) { return l.delays().open; }},
        {"slow open", false,
         [openPackage](sim::SimLogic& l) {
             // The slow delay is set before the open is requested, so this request uses it.
             l.delays().open = sim::SimLogic::kSlowOpen;
             openPackage(l);
         },
         tracksShown, [](sim::SimLogic&) { return sim::SimLogic::kSlowOpen; }},
        {"close project", true, [](sim::SimLogic& l) { press(sim::handle(l.item({QStringLiteral("File"), QStringLiteral("Close Project")}))); },
         [&](sim::SimLogic& l) { return !tracksShown(l); }, [](sim::SimLogic& l) { return l.delays().close; }},
        {"save", true, [](sim::SimLogic& l) { press(sim::handle(l.item({QStringLiteral("File"), QStringLiteral("Save")}))); },
         [data](sim::SimLogic&) { return QFileInfo::exists(data + QStringLiteral(".bak")); }, [](sim::SimLogic& l) { return l.delays().command; }},
        {"Command-S", true, [](sim::SimLogic&) { commandS(); }, [](sim::SimLogic& l) { return l.saves() == 1; },
         [](sim::SimLogic& l) { return l.delays().command; }},
        {"show library", true, [](sim::SimLogic& l) { press(sim::handle(l.item({QStringLiteral("View"), QStringLiteral("Show Library")}))); },
         [](sim::SimLogic& l) { return l.libraryShown(); }, [](sim::SimLogic& l) { return l.delays().command; }},
        {"search field focus", true, [](sim::SimLogic& l) { l.openPopup({QStringLiteral("Bus 1")}, true); },
         [](sim::SimLogic& l) {
             // The pop-up's search field reads as focused, by its subrole, once searchFocus has
             // passed.
             const AxElement f = accessibility().attribute(accessibility().applicationElement(l.pid()), ax::FocusedUIElement).element();
             return str(f, ax::Subrole) == QStringLiteral("AXSearchField");
         },
         [](sim::SimLogic& l) { return l.delays().searchFocus; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // A fresh desktop per case gives each case its own clock.
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.packagePath = c.projectOpen ? package : QString(), .projectOpen = c.projectOpen});
        // Frontmost, so that Command-S reaches the app.
        desk.setFrontmost(logic.pid());
        c.ask(logic);
        const std::chrono::milliseconds delay = c.delay(logic);
        // The delay must exceed 1 ms so that delay minus 1 ms is a real moment before the effect.
        ASSERT_GT(delay.count(), 1);
        EXPECT_FALSE(c.done(logic));
        desk.clock().advance(delay - 1ms);
        EXPECT_FALSE(c.done(logic));
        desk.clock().advance(1ms);
        EXPECT_TRUE(c.done(logic));
    }
}

TEST(SimLogicModal, PressesKeysAndClicksAreIgnoredUnderAnAlertUntilItIsAnswered)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString package = test::logic::ProjectBuilder().writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    sim::SimLogic logic(desk, {.packagePath = package});
    desk.setFrontmost(logic.pid());
    // The alert blocks the app's input until it is answered.
    const sim::NodePtr alert = logic.showAlert({QStringLiteral("The project was modified by another application.")}, {QStringLiteral("OK")});

    const AxElement save = sim::handle(logic.item({QStringLiteral("File"), QStringLiteral("Save")}));
    // A menu press fails outright under the alert.
    EXPECT_EQ(accessibility().performAction(save, ax::Press), AxStatus::Failure);
    commandS();
    // The tracks window's close button, a click on it and the wheel over its track headers.
    EXPECT_EQ(accessibility().performAction(accessibility().attribute(sim::handle(logic.tracksWindow()), ax::CloseButton).element(), ax::Press),
              AxStatus::Success);
    input().post(InputEvent::mouse(EventKind::MouseDown, {15, 35}));
    input().post(InputEvent::mouse(EventKind::MouseUp, {15, 35}));
    input().post(InputEvent::mouse(EventKind::MouseMoved, {300, 400}));
    input().post(InputEvent::wheel(-120));
    // Two seconds is past every delay used here, so nothing is merely still pending.
    desk.clock().advance(2s);
    // Nothing was saved, pressed or scrolled. The close button answered Success, yet the tracks
    // window still lists behind the untitled alert.
    EXPECT_EQ(logic.saves(), 0);
    EXPECT_TRUE(logic.pressed().isEmpty());
    EXPECT_TRUE(logic.headerScrolls().isEmpty());
    EXPECT_EQ(titles(windowsOf(logic)), (QStringList{QString(), QStringLiteral("Essai - Tracks")}));

    // Answering the alert lifts the block. The menu press, Command-S and the wheel then all take
    // effect: two saves and one scroll of -120.
    press(sim::handle(alert->find(QStringLiteral("AXButton"), QStringLiteral("OK"))));
    EXPECT_EQ(logic.alertAnswers(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(accessibility().performAction(save, ax::Press), AxStatus::Success);
    commandS();
    input().post(InputEvent::wheel(-120));
    desk.clock().advance(1s);
    EXPECT_EQ(logic.saves(), 2);
    EXPECT_EQ(logic.headerScrolls(), QList<qint32>{-120});

    // Two alerts: the later one, listed first, holds the earlier one too.
    const sim::NodePtr first = logic.showAlert({QStringLiteral("first")}, {QStringLiteral("One")});
    const sim::NodePtr second = logic.showAlert({QStringLiteral("second")}, {QStringLiteral("Two")});
    // The later alert is listed first.
    EXPECT_EQ(windowsOf(logic).value(0), sim::handle(second));
    // The earlier alert's button does nothing while the later one is up, so only the "OK" answer
    // is recorded.
    press(sim::handle(first->find(QStringLiteral("AXButton"), QStringLiteral("One"))));
    EXPECT_EQ(logic.alertAnswers().size(), 1);
    press(sim::handle(second->find(QStringLiteral("AXButton"), QStringLiteral("Two"))));
    press(sim::handle(first->find(QStringLiteral("AXButton"), QStringLiteral("One"))));
    // Answers are logged in the order they took effect.
    EXPECT_EQ(logic.alertAnswers(), (QStringList{QStringLiteral("OK"), QStringLiteral("Two"), QStringLiteral("One")}));
}

TEST(SimLogicModal, AnAlertsDefaultButtonIsItsFirstOrTheOneTheSceneNamesOrNone)
{
    test::TempHome home;
    const QStringList buttons{QStringLiteral("Recover"), QStringLiteral("Cancel")};
    struct Case {
        const char* what;
        // An index into the button list, or none.
        std::optional<qsizetype> defaultButton;
        QString pressed;   // the button the attribute gives, pressed; empty: none
    };
    const Case cases[] = {
        {"the first", 0, QStringLiteral("Recover")},
        {"the second", 1, QStringLiteral("Cancel")},
        {"none", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        // The subrole and the default index are passed explicitly here.
        const sim::NodePtr alert = logic.showAlert({QStringLiteral("The Audio Unit “Kontakt 8” had a problem.")}, buttons,
                                                   QStringLiteral("AXDialog"), c.defaultButton);
        const AxReply r = accessibility().attribute(sim::handle(alert), ax::DefaultButton);
        if (c.pressed.isEmpty()) {
            // With no default, the attribute answers NoValue rather than a null element.
            EXPECT_EQ(r.status, AxStatus::NoValue);
            continue;
        }
        EXPECT_EQ(r.element(), sim::handle(alert->find(QStringLiteral("AXButton"), c.pressed)));
        EXPECT_EQ(str(r.element(), ax::Title), c.pressed);
        EXPECT_EQ(accessibility().performAction(r.element(), ax::Press), AxStatus::Success);
        EXPECT_EQ(logic.alertAnswers(), QStringList{c.pressed});
        // Pressing the default button answers the alert and leaves the app with no modal window.
        EXPECT_EQ(desk.modalWindow(logic.app()), nullptr);
    }
    // The system's OK word in each of Logic's languages.
    for (const auto& [language, ok] : {std::pair{sim::SimLogic::Language::French, "OK"}, std::pair{sim::SimLogic::Language::English, "OK"},
                                       std::pair{sim::SimLogic::Language::Spanish, "Aceptar"}}) {
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = language});
        // Spanish gives "Aceptar" where French and English give "OK".
        EXPECT_EQ(logic.okButton(), QString::fromUtf8(ok));
    }
}

TEST(SimLogicMenus, TheBusRangesOfTheOutputMenuExistOnlyOnceSelected)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    // The name is set before the menu opens and is appended to that bus's title.
    logic.nameBus(12, QStringLiteral("STEM CORDES"));
    const AxElement menu = sim::handle(logic.openOutputMenu(64, QChar(0x2013)));
    // With 64 buses the top level holds the no-output item, the stereo output item and "Bus".
    EXPECT_EQ(titles(ofRole(menu, QStringLiteral("AXMenuItem"))),
              (QStringList{QStringLiteral("No Output"), QStringLiteral("Stereo Output"), QStringLiteral("Bus")}));

    // "Bus" holds nothing while closed, and a press does not open it.
    const AxElement bus = itemTitled(menu, QStringLiteral("Bus"));
    // A press on "Bus" answers Success but opens nothing; only selecting it builds the ranges.
    EXPECT_TRUE(kids(bus).isEmpty());
    EXPECT_EQ(accessibility().performAction(bus, ax::Press), AxStatus::Success);
    EXPECT_TRUE(kids(bus).isEmpty());
    ASSERT_EQ(accessibility().setAttribute(bus, ax::Selected, true), AxStatus::Success);
    // 64 buses give two ranges of 32.
    const AxElement ranges = submenu(bus);
    EXPECT_EQ(titles(ofRole(ranges, QStringLiteral("AXMenuItem"))),
              (QStringList{QStringLiteral("Bus 1 \u2013 32"), QStringLiteral("Bus 33 \u2013 64")}));

    // One range open at a time; its buses carry their names.
    const AxElement low = itemTitled(ranges, QStringLiteral("Bus 1 \u2013 32"));
    const AxElement high = itemTitled(ranges, QStringLiteral("Bus 33 \u2013 64"));
    // A range has no sub-menu before it is selected.
    EXPECT_TRUE(submenu(high).isNull());
    accessibility().setAttribute(high, ax::Selected, true);
    // value(4) is the fifth bus of the range 33 to 64, which is "Bus 37".
    EXPECT_EQ(str(ofRole(submenu(high), QStringLiteral("AXMenuItem")).value(4), ax::Title), QStringLiteral("Bus 37"));
    // Selecting another range removes the first range's sub-menu and clears its Selected.
    accessibility().setAttribute(low, ax::Selected, true);
    EXPECT_TRUE(submenu(high).isNull());
    EXPECT_EQ(accessibility().attribute(high, ax::Selected).boolean(), false);
    // value(11) is the twelfth bus of the range 1 to 32, "Bus 12", with its name appended.
    const AxElement named = ofRole(submenu(low), QStringLiteral("AXMenuItem")).value(11);
    EXPECT_EQ(str(named, ax::Title), QStringLiteral("Bus 12 STEM CORDES"));
    press(named);
    // The choice records the full title, and the menu closes.
    EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 12 STEM CORDES")});
    EXPECT_TRUE(ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).isEmpty());
}

TEST(SimLogicMenus, SaveAndCloseAreDisabledWithoutAProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French, .projectOpen = false});
    desk.setFrontmost(logic.pid());
    const AxElement app = accessibility().applicationElement(logic.pid());
    // Both items exist without a project but read as disabled.
    const QList<QStringList> paths = {{QStringLiteral("Fichier"), QStringLiteral("Enregistrer")},
                                      {QStringLiteral("Fichier"), QStringLiteral("Fermer le projet")}};
    for (const QStringList& path : paths) {
        const AxElement item = menuPath(app, path);
        ASSERT_FALSE(item.isNull()) << path.join(QLatin1Char('>')).toStdString();
        EXPECT_EQ(accessibility().attribute(item, ax::Enabled).boolean(), false);
        // A disabled item refuses the press.
        EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Failure);
    }
    // Without a project, Command-S neither logs a press nor saves.
    commandS();
    desk.clock().advance(1s);
    EXPECT_TRUE(logic.pressed().isEmpty());
    EXPECT_EQ(logic.saves(), 0);

    // Opening a project enables both items, and the Save press then succeeds.
    logic.openProject(QStringLiteral("Essai"));
    for (const QStringList& path : paths)
        EXPECT_EQ(accessibility().attribute(menuPath(app, path), ax::Enabled).boolean(), true);
    EXPECT_EQ(accessibility().performAction(menuPath(app, paths.first()), ax::Press), AxStatus::Success);
}

TEST(SimLogicWindows, TheWindowMenuBringsBackAProjectWindowThatWasClosed)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    const AxElement app = accessibility().applicationElement(logic.pid());
    // The close button closes the window, not the project; the project name stays.
    press(accessibility().attribute(sim::handle(logic.tracksWindow()), ax::CloseButton).element());
    EXPECT_TRUE(windowsOf(logic).isEmpty());
    EXPECT_EQ(logic.projectName(), QStringLiteral("Essai"));

    // The Window menu keeps the closed window's title as an item.
    const AxElement item = menuPath(app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")});
    ASSERT_FALSE(item.isNull());
    // The press answers Success at once; the window comes back only after the command delay.
    EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Success);
    EXPECT_TRUE(windowsOf(logic).isEmpty());
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(titles(windowsOf(logic)), QStringList{QStringLiteral("Essai - Tracks")});
}

TEST(SimLogicWindows, PluginWindowsAreTitledWithTheirTrackAndCloseWithTheirProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::Spanish});
    // The plug-in window is titled with the track name alone.
    logic.addPluginWindow(QStringLiteral("Inst 1"));
    // showMixer opens the mixer window, titled with the project name and the Spanish word.
    logic.showMixer();
    // Front to back: the last opened first.
    EXPECT_EQ(titles(windowsOf(logic)),
              (QStringList{QStringLiteral("Essai - Mezclador"), QStringLiteral("Inst 1"), QStringLiteral("Essai - Pistas")}));
    // Closing the project also closes the plug-in window and the mixer window.
    logic.closeProject();
    EXPECT_TRUE(windowsOf(logic).isEmpty());
}

TEST(SimLogicWindows, ARegionWindowIsTitledInLogicsLanguageAndItsCloseButtonClosesIt)
{
    const struct {
        sim::SimLogic::Language language;
        const char* titre;
    } cases[] = {
        {sim::SimLogic::Language::French, "Essai - Violons - Région"},
        {sim::SimLogic::Language::English, "Essai - Violons - Region"},
        {sim::SimLogic::Language::Spanish, "Essai - Violons - Pasaje"},
    };
    // The title is built as project, region name, then the language's word for region, joined by "
    // - ".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titre);
        test::TempHome home;
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        // The region window opens in front of the tracks window.
        logic.showRegionWindow(QStringLiteral("Violons"));
        const QList<AxElement> fenetres = windowsOf(logic);
        ASSERT_EQ(titles(fenetres).value(0), QString::fromUtf8(c.titre));
        const AxElement fermer = accessibility().attribute(fenetres.first(), ax::CloseButton).element();
        ASSERT_FALSE(fermer.isNull());
        EXPECT_EQ(accessibility().performAction(fermer, ax::Press), AxStatus::Success);
        // The expected title is the tracks window's own title, since its wording changes with the
        // language.
        EXPECT_EQ(titles(windowsOf(logic)), QStringList{logic.tracksWindow()->text(ax::Title)});
    }
    // A region window belongs to its project: Close Project takes it along.
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.showRegionWindow(QStringLiteral("Cors"));
    logic.closeProject();
    EXPECT_TRUE(windowsOf(logic).isEmpty());
}

TEST(SimLogicProject, ASavedProjectReadsToItsLastByteAndADirectWriteSurvivesTheNextOpen)
{
    test::TempHome home;
    sim::SimDesktop desk;
    test::logic::ProjectBuilder builder;
    // Three tracks named from "Violons".
    builder.addTracks(3, QStringLiteral("Violons"));
    const QString package = builder.writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    const QString data = package + QStringLiteral("/Alternatives/000/ProjectData");
    // The bytes the builder wrote, for comparison with the app's save.
    const QByteArray original = readAll(data);
    sim::SimLogic logic(desk, {.projectOpen = false});
    desk.setFrontmost(logic.pid());

    // Opened in Logic, saved by Command-S: the file is Logic's project again.
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    // The open completes after the open delay.
    desk.clock().advance(logic.delays().open);
    ASSERT_EQ(logic.projectName(), QStringLiteral("Essai"));
    // The app holds as many chunks as the builder made.
    EXPECT_EQ(logic.projectData().morceaux.size(), builder.chunks().size());
    // Removing the file shows the save writes it from the app's memory.
    QFile::remove(data);
    commandS();
    // A Command-S save starts after the command delay and ends saveDone later, by which time the
    // ".bak" is gone.
    desk.clock().advance(logic.delays().command + logic.delays().saveDone);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".bak")));
    const QByteArray saved = readAll(data);
    // Byte for byte the same as the builder's file.
    EXPECT_EQ(saved, original);
    const ProjetDirect::Lecture read = ProjetDirect::lire(saved, ProjetDirect::kEnteteFichier);
    EXPECT_EQ(read.morceaux.size(), builder.chunks().size());
    // fin equals the size, so the reading consumed the file to its last byte.
    EXPECT_EQ(read.fin, saved.size());

    // Closed, written directly, opened again: Logic holds and saves the new chunks.
    press(sim::handle(logic.item({QStringLiteral("File"), QStringLiteral("Close Project")})));
    desk.clock().advance(logic.delays().close);
    ProjetDirect::Projet direct = ProjetDirect::ouvrirProjet(data);
    // One extra chunk is appended by the direct writer while the project is closed.
    direct.morceaux.push_back(test::logic::genm(77, 1000));
    ProjetDirect::enregistrerProjet(direct, data);
    const QByteArray written = readAll(data);
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    desk.clock().advance(logic.delays().open);
    // After the reopen, the app holds that extra chunk.
    EXPECT_EQ(logic.projectData().morceaux.size(), builder.chunks().size() + 1);
    logic.save();
    desk.clock().advance(logic.delays().saveDone);
    // save() is called directly and needs only saveDone. The file comes back byte for byte as it
    // was written directly.
    EXPECT_EQ(readAll(data), written);

    // A data file that is not a project is refused with an alert.
    logic.closeProject();
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a project");
    f.close();
    // The open with bad data leaves no project name, and the only window listed is untitled: the
    // alert.
    logic.openProject(QStringLiteral("Essai"), package);
    EXPECT_TRUE(logic.projectName().isEmpty());
    EXPECT_EQ(titles(windowsOf(logic)), QStringList{QString()});
}

TEST(SimLogicProjects, SeveralProjectsEachWithTheirWindowsAndCloseProjectClosesOnlyTheFrontOne)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString essai = test::logic::ProjectBuilder().writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    // Its name begins like the first project's, which the Close Project check below relies on.
    const QString essai2 = test::logic::ProjectBuilder().addTracks(1).writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai 2"));
    sim::SimLogic logic(desk, {.packagePath = essai});
    desk.setFrontmost(logic.pid());
    const AxElement app = accessibility().applicationElement(logic.pid());

    // A second project opens beside the first, in front of it.
    workspace().open({QUrl::fromLocalFile(essai2)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    desk.clock().advance(logic.delays().open);
    // Both projects are open, and the later one is the front project.
    EXPECT_EQ(logic.projectNames(), (QStringList{QStringLiteral("Essai"), QStringLiteral("Essai 2")}));
    EXPECT_EQ(logic.projectName(), QStringLiteral("Essai 2"));
    // The plug-in window comes first, in front of both tracks windows.
    logic.addPluginWindow(QStringLiteral("Inst 1"));
    EXPECT_EQ(titles(windowsOf(logic)),
              (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Essai 2 - Tracks"), QStringLiteral("Essai - Tracks")}));
    EXPECT_FALSE(menuPath(app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")}).isNull());
    EXPECT_FALSE(menuPath(app, {QStringLiteral("Window"), QStringLiteral("Essai 2 - Tracks")}).isNull());

    // Raising Essai's window makes it the front project: its mixer and its save.
    accessibility().performAction(windowsOf(logic).value(2), ax::Raise);
    // Index 2 is Essai's tracks window, behind the plug-in window and Essai 2's tracks window.
    EXPECT_EQ(logic.projectName(), QStringLiteral("Essai"));
    logic.showMixer();
    const QString data = essai + QStringLiteral("/Alternatives/000/ProjectData");
    const QString data2 = essai2 + QStringLiteral("/Alternatives/000/ProjectData");
    // Command-S saves only the front project: Essai's ".bak" appears and Essai 2's does not.
    commandS();
    desk.clock().advance(logic.delays().command);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral(".bak")));
    EXPECT_FALSE(QFileInfo::exists(data2 + QStringLiteral(".bak")));
    // The save is allowed to finish before the project is closed.
    desk.clock().advance(logic.delays().saveDone);

    // Close Project closes Essai and its windows only, not "Essai 2" whose name
    // begins the same way.
    press(sim::handle(logic.item({QStringLiteral("File"), QStringLiteral("Close Project")})));
    desk.clock().advance(logic.delays().close);
    EXPECT_EQ(logic.projectNames(), QStringList{QStringLiteral("Essai 2")});
    // The plug-in window, opened while Essai 2 was in front, stays with that project.
    EXPECT_EQ(titles(windowsOf(logic)), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Essai 2 - Tracks")}));
    EXPECT_TRUE(menuPath(app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")}).isNull());
    // The project data is now Essai 2's, one track's worth of chunks.
    EXPECT_EQ(logic.projectData().morceaux.size(), test::logic::ProjectBuilder().addTracks(1).chunks().size());

    // A project without a window shown stays the front one until another shows.
    press(accessibility().attribute(sim::handle(logic.tracksWindow()), ax::CloseButton).element());
    EXPECT_EQ(logic.projectName(), QStringLiteral("Essai 2"));
    // Close Project acts on Essai 2 even though none of its windows is shown.
    press(sim::handle(logic.item({QStringLiteral("File"), QStringLiteral("Close Project")})));
    desk.clock().advance(logic.delays().close);
    EXPECT_TRUE(logic.projectNames().isEmpty());
    EXPECT_TRUE(windowsOf(logic).isEmpty());
    EXPECT_TRUE(logic.projectName().isEmpty());
}

TEST(SimLogicDesktops, LogicOnAnotherDesktopKeepsItsWindowsButLeavesTheScreenUntilItsDesktopIsShown)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    // Names of the app's windows that the screen lists as on screen. A failed list read gives an
    // empty list.
    const auto onScreen = [&] {
        QStringList out;
        for (const WindowInfo& w : screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements).value_or(QList<WindowInfo>{}))
            if (w.ownerPid == logic.pid())
                out << w.name;
        return out;
    };
    ASSERT_EQ(onScreen(), QStringList{QStringLiteral("Essai - Tracks")});

    // Activation does not bring the desktop: Logic comes to the front unseen.
    logic.moveToOtherDesktop(false);
    // With false, activation alone will not bring the other desktop into view.
    EXPECT_TRUE(logic.onOtherDesktop());
    // Windows still lists the window; only the screen list leaves it out.
    EXPECT_EQ(titles(windowsOf(logic)), QStringList{QStringLiteral("Essai - Tracks")});
    EXPECT_TRUE(onScreen().isEmpty());
    const QList<WindowInfo> all = screen().windowList(0).value();
    // The full window list still holds one of the app's windows, marked as off screen.
    EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [&](const WindowInfo& w) { return w.ownerPid == logic.pid() && !w.onScreen; }));
    // Hit-testing finds nothing at that point while the window is off screen.
    EXPECT_EQ(desk.elementAt(QPointF(15, 35)), nullptr);
    // Activation makes the app frontmost but leaves its window off screen.
    workspace().activate(logic.pid());
    desk.clock().advance(1s);
    EXPECT_EQ(desk.frontmostPid(), logic.pid());
    EXPECT_TRUE(onScreen().isEmpty());

    // The user shows Logic's desktop at the time the test chose.
    logic.comeBackAfter(2500ms);
    // The desktop comes back at exactly 2500 ms: not on screen one millisecond before, on screen
    // at it.
    desk.clock().advance(2499ms);
    EXPECT_TRUE(onScreen().isEmpty());
    desk.clock().advance(1ms);
    EXPECT_EQ(onScreen(), QStringList{QStringLiteral("Essai - Tracks")});
    EXPECT_FALSE(logic.onOtherDesktop());
    EXPECT_NE(desk.elementAt(QPointF(15, 35)), nullptr);

    // Activation that brings the desktop into view, after the activation lag.
    desk.setFrontmost(desk.self().pid);
    // Another app was made frontmost just before, so this activation is a real change. With true,
    // the desktop comes into view once the activation lag has passed.
    logic.moveToOtherDesktop(true);
    workspace().activate(logic.pid());
    EXPECT_TRUE(onScreen().isEmpty());
    desk.clock().advance(desk.activationLag());
    EXPECT_EQ(onScreen(), QStringList{QStringLiteral("Essai - Tracks")});
}

namespace {

void clickAt(QPointF p)
{
    // Down then up without a move first.
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

QPointF centreOf(const sim::NodePtr& node)
{
    // The frame is dereferenced, so the node must have one.
    return node->frame->center();
}

QStringList itemTitles(const AxElement& menu)
{
    return titles(ofRole(menu, QStringLiteral("AXMenuItem")));
}

AxElement focusedOf(const sim::SimLogic& logic)
{
    // Null when nothing in the app has the focus.
    return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
}

} // namespace

TEST(SimLogicMenus, MenuBarSubmenusAtAnyDepthAreInTheTreeWhileClosed)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French});
    desk.setFrontmost(logic.pid());
    // Counts the runs of the deepest item's callback.
    int exports = 0;
    // Both items share "Fichier > Exporter"; the second call reuses the levels the first one made.
    logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…")});
    logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Sélection"), QStringLiteral("Région…")},
                      [&](sim::Node&) { ++exports; });
    const AxElement app = accessibility().applicationElement(logic.pid());

    // Nothing opened, nothing selected: every level is there, one "Exporter" only.
    const AxElement exporter = menuPath(app, {QStringLiteral("Fichier"), QStringLiteral("Exporter")});
    ASSERT_FALSE(exporter.isNull());
    EXPECT_EQ(itemTitles(submenu(exporter)), (QStringList{QStringLiteral("Piste en fichier audio…"), QStringLiteral("Sélection")}));
    // "Région" matches "Région…" through norm.
    const AxElement region = menuPath(app, {QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Sélection"), QStringLiteral("Région")});
    ASSERT_FALSE(region.isNull());
    // The Fichier menu holds a single "Exporter" despite the two additions.
    EXPECT_EQ(itemTitles(submenu(menuPath(app, {QStringLiteral("Fichier")}))).count(QStringLiteral("Exporter")), 1);

    // Selecting and unselecting an item of the menu bar leaves its sub-menu in place.
    EXPECT_EQ(accessibility().setAttribute(exporter, ax::Selected, true), AxStatus::Success);
    EXPECT_EQ(accessibility().setAttribute(exporter, ax::Selected, false), AxStatus::Success);
    EXPECT_FALSE(submenu(exporter).isNull());

    // The deepest item presses like any other: recorded at once, run when Logic gets to it.
    EXPECT_EQ(accessibility().performAction(region, ax::Press), AxStatus::Success);
    // The log holds the real title, with its ellipsis, although the item was found without it. The
    // callback waits for the command delay.
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("Fichier > Exporter > Sélection > Région…")});
    EXPECT_EQ(exports, 0);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(exports, 1);
    // nodeOf turns the element back into the app's node, which is the same node the app finds by
    // the item's titles.
    EXPECT_EQ(sim::nodeOf(region), logic.item({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Sélection"), QStringLiteral("Région…")}));
}

TEST(SimLogicOutputSlot, TheInspectorsOutputSlotOpensTheOutputMenuWhereItIsClicked)
{
    test::TempHome home;
    struct Case {
        sim::SimLogic::Language language;
        const char* help;
        const char* none;
        const char* stereo;
    };
    // The output slot's help text and the no-output and stereo titles, per language.
    const Case cases[] = {
        {sim::SimLogic::Language::French, "Slot de sortie", "Pas de sortie", "Sortie stéréo"},
        {sim::SimLogic::Language::English, "Output slot", "No Output", "Stereo Output"},
        {sim::SimLogic::Language::Spanish, "Ranura de salida", "Sin salida", "Salida estéreo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        desk.setFrontmost(logic.pid());
        const AxElement app = accessibility().applicationElement(logic.pid());
        // The inspector's output slot.
        const sim::NodePtr slot = logic.outputSlot();
        ASSERT_NE(slot, nullptr);
        const AxElement el = sim::handle(slot);
        EXPECT_EQ(str(el, ax::Role), QStringLiteral("AXButton"));
        EXPECT_EQ(str(el, ax::Help), QString::fromUtf8(c.help));
        EXPECT_TRUE(LL::aideSortie(str(el, ax::Help)));
        // The slot's title shows the current output, stereo at first.
        EXPECT_EQ(str(el, ax::Title), QString::fromUtf8(c.stereo));
        // The slot's Window attribute is the tracks window.
        EXPECT_EQ(accessibility().attribute(el, ax::Window).element(), sim::handle(logic.tracksWindow()));
        ASSERT_TRUE(frame(el).has_value());

        // A click opens the menu with its top row under the pointer.
        const QPointF p = frame(el)->center();
        EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());
        clickAt(p);
        const QList<AxElement> menus = ofRole(app, QStringLiteral("AXMenu"));
        ASSERT_EQ(menus.size(), 1);
        // The menu opens where the click was: its frame contains the point.
        EXPECT_TRUE(frame(menus.first())->contains(p));
        EXPECT_EQ(itemTitles(menus.first()), (QStringList{QString::fromUtf8(c.none), QString::fromUtf8(c.stereo), QStringLiteral("Bus")}));
        // No search field, because this scene does not ask for one.
        EXPECT_TRUE(ofRole(menus.first(), QStringLiteral("AXTextField")).isEmpty());
        // Without a search field, a second click lands on the menu and does nothing.
        clickAt(p);
        // After the second click, the one menu is still open.
        EXPECT_EQ(ofRole(app, QStringLiteral("AXMenu")).size(), 1);

        // Chosen through the Bus sub-menus: the slot shows the bus.
        const AxElement bus = itemTitled(menus.first(), QStringLiteral("Bus"));
        // Selecting "Bus", then the range, builds each sub-menu in turn before the bus can be
        // pressed.
        accessibility().setAttribute(bus, ax::Selected, true);
        const AxElement range = itemTitled(submenu(bus), QStringLiteral("Bus 1 \u2013 32"));
        accessibility().setAttribute(range, ax::Selected, true);
        press(itemTitled(submenu(range), QStringLiteral("Bus 5")));
        EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 5")});
        EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());
        // After the choice, the slot's title is the bus.
        EXPECT_EQ(str(el, ax::Title), QStringLiteral("Bus 5"));
    }
}

TEST(SimLogicOutputSlot, TheSearchFieldTakesTheFocusAtTheFirstClickOrOnlyAtTheSecondAsTheSceneChooses)
{
    test::TempHome home;
    using Search = sim::SimLogic::MenuSearch;
    // Three settings of MenuSearch: no field, a field focused once the menu opens, and a field
    // that takes the focus only when clicked.
    struct Case {
        const char* what;
        Search search;
        bool focusAfterFirst;    // the field has the focus a second after the first click
        bool focusAfterSecond;   // ... and after a second click on the slot
    };
    const Case cases[] = {
        {"none", Search::None, false, false},
        {"at the first click", Search::AtOpen, true, true},
        {"only at a second click", Search::OnClick, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        desk.setFrontmost(logic.pid());
        // The search setting is changed on the app's output menu scene before the click.
        logic.outputMenu().search = c.search;
        const sim::NodePtr name = logic.inspectorNameField();
        // The name field holds the focus first, so that cases without a focused search field can
        // show the focus was left alone.
        desk.setFocus(logic.app(), name);
        const QPointF p = centreOf(logic.outputSlot());
        const auto fieldFocused = [&] { return str(focusedOf(logic), ax::Subrole) == QStringLiteral("AXSearchField"); };

        clickAt(p);
        const AxElement menu = ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).value(0);
        ASSERT_FALSE(menu.isNull());
        // A field exists for AtOpen and OnClick, and none for None.
        EXPECT_EQ(ofRole(menu, QStringLiteral("AXTextField")).size(), c.search == Search::None ? 0 : 1);
        if (c.search == Search::AtOpen) {
            // With AtOpen the focus arrives at searchFocus, not before.
            desk.clock().advance(logic.delays().searchFocus - 1ms);
            EXPECT_FALSE(fieldFocused());
        }
        desk.clock().advance(1s);
        EXPECT_EQ(fieldFocused(), c.focusAfterFirst);

        // The second click lands on the menu's top row: the field, when there is one.
        clickAt(p);
        // With OnClick, the second click lands on the field and gives it the focus searchFocus
        // later.
        if (c.search == Search::OnClick) {
            desk.clock().advance(logic.delays().searchFocus - 1ms);
            EXPECT_FALSE(fieldFocused());
        }
        desk.clock().advance(1s);
        EXPECT_EQ(fieldFocused(), c.focusAfterSecond);
        // Neither click closes the menu or chooses anything.
        EXPECT_EQ(ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).size(), 1);
        EXPECT_TRUE(logic.chosen().isEmpty());
        if (!c.focusAfterSecond) {
            // Where the search field never took the focus, the name field still has it.
            EXPECT_EQ(focusedOf(logic), sim::handle(name));
        }
    }
}

TEST(SimLogicOutputSlot, TypingInTheSearchFieldFiltersEveryEntryOfTheMenuAndItsSubmenusIntoHits)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    // A search field focused at open, and 128 buses, so the ranges reach Bus 128.
    logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
    logic.outputMenu().busCount = 128;
    logic.nameBus(12, QStringLiteral("STEM CORDES"));
    clickAt(centreOf(logic.outputSlot()));
    // The focus lands after searchFocus.
    desk.clock().advance(logic.delays().searchFocus);
    const AxElement field = focusedOf(logic);
    ASSERT_EQ(str(field, ax::Subrole), QStringLiteral("AXSearchField"));
    const AxElement menu = ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).value(0);
    const QStringList closed{QStringLiteral("No Output"), QStringLiteral("Stereo Output"), QStringLiteral("Bus")};
    // Before any typing, only the three top-level items show.
    ASSERT_EQ(itemTitles(menu), closed);

    struct Step {
        const char* typed;   // typed text; empty: one Delete
        QStringList hits;    // the menu's items afterwards (first ones)
        qsizetype count;
    };
    // Worked through: "bus 12" hits Bus 12 and Bus 120 to 128, 1 + 9 = 10. One Delete leaves "bus
    // 1": Bus 1, Bus 10 to 19 and Bus 100 to 128, 1 + 10 + 29. The next four Deletes give "bus ",
    // "bus", "bu" and "b", which keep all 128 buses and neither output item. Emptied, the menu is
    // back to its three items. "OUT" and "OU" keep the two outputs; "O" adds "Bus 12 STEM CORDES"
    // through its O's.
    const Step steps[] = {
        // The buses of range sub-menus never opened are hits too, in menu order.
        {"bus 12", {QStringLiteral("Bus 12 STEM CORDES"), QStringLiteral("Bus 120"), QStringLiteral("Bus 121")}, 10},
        {"", {QStringLiteral("Bus 1"), QStringLiteral("Bus 10"), QStringLiteral("Bus 11"), QStringLiteral("Bus 12 STEM CORDES")}, 1 + 10 + 29},
        {"", {QStringLiteral("Bus 1"), QStringLiteral("Bus 2")}, 128},
        {"", {QStringLiteral("Bus 1"), QStringLiteral("Bus 2")}, 128},
        {"", {QStringLiteral("Bus 1"), QStringLiteral("Bus 2")}, 128},
        {"", {QStringLiteral("Bus 1"), QStringLiteral("Bus 2")}, 128},
        {"", closed, 3},
        {"OUT", {QStringLiteral("No Output"), QStringLiteral("Stereo Output")}, 2},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Output")}, 2},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Output"), QStringLiteral("Bus 12 STEM CORDES")}, 3},
        {"", closed, 3},
        {"STEM", {QStringLiteral("Bus 12 STEM CORDES")}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        // Typed to the app's pid; an empty step sends one Delete.
        if (*step.typed)
            synth::type(QString::fromUtf8(step.typed), logic.pid());
        else
            synth::key(keys::Delete, 0, logic.pid());
        const QStringList shown = itemTitles(menu);
        // Only the leading hits are compared, and the full count is checked separately.
        EXPECT_EQ(shown.mid(0, step.hits.size()), step.hits);
        EXPECT_EQ(shown.size(), step.count) << shown.mid(0, 5).join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("STEM"));

    // Return alone takes nothing; Down then Return takes the first hit.
    for (int i = 0; i < 4; ++i)
        synth::key(keys::Delete, 0, logic.pid());
    // The four Deletes cleared "STEM". "Bus 37" then leaves a single hit.
    synth::type(QStringLiteral("Bus 37"), logic.pid());
    // Return with nothing highlighted chooses nothing, and the menu stays open for the Down that
    // follows.
    synth::key(keys::Return, 0, logic.pid());
    EXPECT_TRUE(logic.chosen().isEmpty());
    synth::key(keys::Down, 0, logic.pid());
    synth::key(keys::Return, 0, logic.pid());
    EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 37")});
    EXPECT_TRUE(ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).isEmpty());
    // The slot now shows the chosen bus.
    EXPECT_EQ(str(sim::handle(logic.outputSlot()), ax::Title), QStringLiteral("Bus 37"));

    // Typed while a modifier is held, a letter filters nothing; Escape closes the menu.
    clickAt(centreOf(logic.outputSlot()));
    desk.clock().advance(logic.delays().searchFocus);
    // Command is held through a FlagsChanged event, and letters typed meanwhile do not reach the
    // field.
    input().post(InputEvent::key(EventKind::FlagsChanged, keys::Command, keys::CommandFlag));
    synth::type(QStringLiteral("Bus"), logic.pid());
    EXPECT_EQ(str(focusedOf(logic), ax::Value), QString());
    // The modifiers are released before Escape, which then closes the menu.
    synth::releaseModifiers();
    synth::key(keys::Escape, 0, logic.pid());
    EXPECT_TRUE(ofRole(accessibility().applicationElement(logic.pid()), QStringLiteral("AXMenu")).isEmpty());
}

TEST(SimLogic, LaunchedItRunsAtOnceAndShowsItsMenusAndWindowsOnlyAfterItsLaunchDelay)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString bundle = QStringLiteral("/Applications/Logic Pro.app");
    std::unique_ptr<sim::SimLogic> logic;
    // A launch delay of 5 s, and no project at start.
    desk.registerLauncher(bundle, [&](sim::SimDesktop& d) -> sim::SimApp& {
        sim::SimLogic::Options options;
        options.projectOpen = false;
        options.delays.launch = 5s;
        logic = std::make_unique<sim::SimLogic>(d, options);
        return logic->app();
    });
    const QString package = home.home(QStringLiteral("Music/Travail.logicx"));
    std::optional<RunningApplication> opened;
    workspace().open({QUrl::fromLocalFile(package)}, bundle, {}, [&](std::optional<RunningApplication> a, QString) { opened = a; });
    // The request is answered and the app is listed as running straight away.
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(workspace().runningApplications(QStringLiteral("com.apple.logic10")).size(), 1);
    const AxElement app = accessibility().applicationElement(opened->pid);
    const auto windows = [&] {
        QStringList out;
        for (const AxElement& w : accessibility().attribute(app, ax::Windows).elements())
            out << str(w, ax::Title);
        return out;
    };
    desk.clock().advance(4999ms);
    EXPECT_TRUE(windows().isEmpty());
    // Until the launch delay ends the app has no menu bar: the attribute reads NoValue.
    EXPECT_EQ(accessibility().attribute(app, ax::MenuBar).status, AxStatus::NoValue);
    EXPECT_TRUE(logic->projectNames().isEmpty());
    desk.clock().advance(1ms);
    // At 5 s the menu bar is there, but no window yet.
    EXPECT_EQ(accessibility().attribute(app, ax::MenuBar).status, AxStatus::Success);
    EXPECT_TRUE(windows().isEmpty());
    // The package opened during the launch shows its project once Logic is up.
    desk.clock().advance(599ms);
    EXPECT_TRUE(windows().isEmpty());
    desk.clock().advance(1ms);
    // The project of the package opened during the launch shows 600 ms after the launch ends.
    EXPECT_EQ(windows(), QStringList{QStringLiteral("Travail - Tracks")});

    // A Logic that starts with its project shows it after the delay too.
    logic.reset();
    sim::SimLogic::Options options;
    options.delays.launch = 3s;
    // reset above destroyed the first app. This one starts with its project and a 3 s launch delay
    // on the same desktop.
    sim::SimLogic withProject(desk, options);
    // No tracks window exists until the launch delay ends.
    EXPECT_FALSE(withProject.tracksWindow());
    desk.clock().advance(3s);
    ASSERT_TRUE(withProject.tracksWindow());
    EXPECT_EQ(withProject.projectNames(), QStringList{QStringLiteral("Essai")});
}

TEST(SimLogic, AnOpenRefusedByTheWorkspaceLaunchesNothingAndAnswersTheError)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString bundle = QStringLiteral("/Applications/Logic Pro.app");
    int launches = 0;
    std::unique_ptr<sim::SimLogic> logic;
    desk.registerLauncher(bundle, [&](sim::SimDesktop& d) -> sim::SimApp& {
        // Counts launches, so the test can show the refusals start nothing.
        ++launches;
        logic = std::make_unique<sim::SimLogic>(d, sim::SimLogic::Options{.projectOpen = false});
        return logic->app();
    });
    const QString refusal = QStringLiteral("The application “Logic Pro” can’t be opened.");
    const QString package = home.home(QStringLiteral("Music/Travail.logicx"));
    // Refused once by the bundle path and once with an empty path; both are expected to behave
    // alike.
    for (const QString& refused : {bundle, QString()}) {
        SCOPED_TRACE(refused.toStdString());
        // The refusal carries the error text the completion should receive.
        desk.refuseOpening(refused, refusal);
        bool done = false;
        std::optional<RunningApplication> opened;
        QString error;
        workspace().open({QUrl::fromLocalFile(package)}, bundle, {}, [&](std::optional<RunningApplication> a, QString e) {
            done = true;
            opened = a;
            error = e;
        });
        EXPECT_TRUE(done); // the request completes, with the error
        EXPECT_FALSE(opened.has_value());
        EXPECT_EQ(error, refusal);
        // Ten seconds later there is still no launch and no package created.
        desk.clock().advance(10s);
        EXPECT_EQ(launches, 0);
        EXPECT_FALSE(QFileInfo::exists(package));
        // An empty message lifts the refusal.
        desk.refuseOpening(refused, {});
    }
    // Both refused requests are still recorded by the desktop.
    EXPECT_EQ(desk.openRequests().size(), 2);
    // Lifted: Logic starts and opens the package.
    std::optional<RunningApplication> opened;
    workspace().open({QUrl::fromLocalFile(package)}, bundle, {}, [&](std::optional<RunningApplication> a, QString) { opened = a; });
    ASSERT_TRUE(opened.has_value());
    desk.clock().advance(1s);
    // The launcher ran this time.
    ASSERT_TRUE(logic);
    EXPECT_EQ(logic->projectNames(), QStringList{QStringLiteral("Travail")});
}

// ---------------------------------------------------------------- main window and mixer pane

namespace {

void keyPress(quint16 code)
{
    // No modifiers; the key goes to the frontmost app.
    input().post(InputEvent::key(EventKind::KeyDown, code));
    input().post(InputEvent::key(EventKind::KeyUp, code));
}

// How many levels below its window an element lies (the window's children: 1).
int depthBelowWindow(const AxElement& element)
{
    // A window gives 0. A chain with no window above it climbs until a null parent and counts
    // every level it passes.
    int depth = 0;
    for (AxElement e = element; !e.isNull() && str(e, ax::Role) != QStringLiteral("AXWindow");
         e = accessibility().attribute(e, ax::Parent).element())
        ++depth;
    return depth;
}

} // namespace

TEST(SimLogicWindows, OpenMainWindowBringsBackTheClosedTracksWindowAndIsDisabledWithoutAProject)
{
    test::TempHome home;
    const struct {
        sim::SimLogic::Language language;
        const char* window;
        const char* item;
    } cases[] = {
        {sim::SimLogic::Language::French, "Fenêtre", "Ouvrir la fenêtre principale"},
        {sim::SimLogic::Language::English, "Window", "Open Main Window"},
        {sim::SimLogic::Language::Spanish, "Ventana", "Abrir ventana principal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        const AxElement app = accessibility().applicationElement(logic.pid());
        const QString titre = logic.tracksWindow()->text(ax::Title);
        // The mixer window is shown before the tracks window is closed.
        logic.showMixer();
        press(accessibility().attribute(sim::handle(logic.tracksWindow()), ax::CloseButton).element());
        EXPECT_FALSE(titles(windowsOf(logic)).contains(titre));

        // The first item of the Window menu, before the projects' windows.
        const AxElement menu = submenu(menuPath(app, {QString::fromUtf8(c.window)}));
        const QList<AxElement> items = ofRole(menu, QStringLiteral("AXMenuItem"));
        // The command comes first, then the closed tracks window's title; the mixer window is not
        // listed.
        ASSERT_EQ(titles(items), (QStringList{QString::fromUtf8(c.item), titre}));
        EXPECT_EQ(accessibility().performAction(items.first(), ax::Press), AxStatus::Success);
        // The window returns at the command delay and comes in front.
        desk.clock().advance(logic.delays().command - 1ms);
        EXPECT_FALSE(titles(windowsOf(logic)).contains(titre));
        desk.clock().advance(1ms);
        EXPECT_EQ(titles(windowsOf(logic)).value(0), titre);
        // The press is logged under the language's titles.
        EXPECT_EQ(logic.pressed(), QStringList{QString::fromUtf8(c.window) + QStringLiteral(" > ") + QString::fromUtf8(c.item)});
    }
    // Without a project the item is there, disabled.
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.projectOpen = false});
    const AxElement item = menuPath(accessibility().applicationElement(logic.pid()), {QStringLiteral("Window"), QStringLiteral("Open Main Window")});
    ASSERT_FALSE(item.isNull());
    // Without a project the item refuses the press, and nothing opens or is logged.
    EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Failure);
    desk.clock().advance(1s);
    EXPECT_TRUE(windowsOf(logic).isEmpty());
    EXPECT_TRUE(logic.pressed().isEmpty());
}

TEST(SimLogicWindows, TheMixerWindowsCloseButtonClosesItAsTheSceneChooses)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French});
    // Shown by default without a close button.
    const sim::NodePtr sans = logic.showMixer();
    EXPECT_TRUE(accessibility().attribute(sim::handle(sans), ax::CloseButton).element().isNull());
    // detach removes that window before the next one is shown.
    sans->detach();
    // true asks for a close button.
    const sim::NodePtr avec = logic.showMixer(true);
    EXPECT_EQ(avec->text(ax::Title), QStringLiteral("Essai - Table de mixage"));
    const AxElement fermer = accessibility().attribute(sim::handle(avec), ax::CloseButton).element();
    ASSERT_FALSE(fermer.isNull());
    EXPECT_EQ(accessibility().performAction(fermer, ax::Press), AxStatus::Success);
    // Closing the mixer leaves only the French tracks window.
    EXPECT_EQ(titles(windowsOf(logic)), QStringList{QStringLiteral("Essai - Pistes")});
}

TEST(SimLogicMixerPane, TheKeyXShowsAndHidesThePaneInTheTracksWindowWithItsViewsAndStripNames)
{
    test::TempHome home;
    const struct {
        sim::SimLogic::Language language;
        const char* all;
        const char* name;
        const char* description;
    } cases[] = {
        {sim::SimLogic::Language::French, "Tout", "Nom", "Table de mixage"},
        {sim::SimLogic::Language::English, "All", "Name", "Mixer"},
        {sim::SimLogic::Language::Spanish, "Todo", "Nombre", "Mezclador"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all);
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = c.language};
        // Two strips, whose names the pane's name fields must show in order.
        options.mixer.strips = {QStringLiteral("Violons"), QStringLiteral("Altos")};
        sim::SimLogic logic(desk, options);
        desk.setFrontmost(logic.pid());
        // No pane at start.
        EXPECT_EQ(logic.mixerPane(), nullptr);

        // X toggles the pane after the command delay.
        keyPress(keys::X);
        desk.clock().advance(logic.delays().command - 1ms);
        EXPECT_EQ(logic.mixerPane(), nullptr);
        desk.clock().advance(1ms);
        const sim::NodePtr pane = logic.mixerPane();
        ASSERT_NE(pane, nullptr);
        // The pane lives inside the tracks window, not in a window of its own.
        EXPECT_EQ(pane->parent.lock(), logic.tracksWindow());
        EXPECT_EQ(pane->role(), QStringLiteral("AXGroup"));
        EXPECT_EQ(pane->text(ax::Description), QString::fromUtf8(c.description));

        // The view buttons within six levels of the window, the Tracks view selected;
        // a press selects another at once.
        const sim::NodePtr all = pane->find(QStringLiteral("AXRadioButton"), QString::fromUtf8(c.all));
        ASSERT_NE(all, nullptr);
        // No more than six levels below the window.
        EXPECT_LE(depthBelowWindow(sim::handle(all)), 6);
        const QList<sim::NodePtr> views = all->parent.lock()->children;
        ASSERT_EQ(views.size(), 3);
        // Index 1 is the Tracks view, selected at start with value 1, while All reads 0.
        EXPECT_EQ(views.at(1)->get(ax::Value), AxValue(1.0));
        EXPECT_EQ(all->get(ax::Value), AxValue(0.0));
        // The press selects All at once, with no delay, and clears Tracks.
        press(sim::handle(all));
        EXPECT_EQ(all->get(ax::Value), AxValue(1.0));
        EXPECT_EQ(views.at(1)->get(ax::Value), AxValue(0.0));

        // One name field per strip, in order, described with the name label, the
        // last control of its strip's group.
        QStringList names;
        // Only fields described with the name label count, and each must be the last child of its
        // strip's group.
        for (const sim::NodePtr& f : pane->findAll(QStringLiteral("AXTextField"))) {
            if (f->text(ax::Description) != QString::fromUtf8(c.name))
                continue;
            EXPECT_EQ(f->parent.lock()->children.last(), f);
            names << f->text(ax::Value);
        }
        EXPECT_EQ(names, (QStringList{QStringLiteral("Violons"), QStringLiteral("Altos")}));

        // A second X hides the pane again.
        keyPress(keys::X);
        desk.clock().advance(logic.delays().command);
        EXPECT_EQ(logic.mixerPane(), nullptr);
    }
}

TEST(SimLogicMixerPane, XReachesThePaneOnlyWithLogicInFrontAndNoTextFieldFocused)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    // The pane is shown directly, while another app is in front.
    const sim::NodePtr pane = logic.showMixerPane();
    ASSERT_NE(pane, nullptr);

    // Another application in front takes the key.
    keyPress(keys::X);
    desk.clock().advance(1s);
    EXPECT_EQ(logic.mixerPane(), pane);

    // A focused name field takes X as typing; Escape ends the edit, name back, focus gone.
    desk.setFrontmost(logic.pid());
    const sim::NodePtr field = logic.mixerNameField(QStringLiteral("Inst 1"));
    desk.setFocus(logic.app(), field);
    // The key down carries the text "z", which lands in the focused field. The X that follows is
    // taken by the field and does not toggle the pane.
    input().post(InputEvent::key(EventKind::KeyDown, keys::A, 0, QStringLiteral("z")));
    keyPress(keys::X);
    desk.clock().advance(1s);
    EXPECT_EQ(logic.mixerPane(), pane);
    EXPECT_EQ(field->text(ax::Value), QStringLiteral("Inst 1z"));
    // Escape restores the name the field held before the edit and leaves nothing focused.
    keyPress(keys::Escape);
    EXPECT_EQ(field->text(ax::Value), QStringLiteral("Inst 1"));
    EXPECT_TRUE(accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element().isNull());
    // With nothing focused, X toggles the pane again.
    keyPress(keys::X);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(logic.mixerPane(), nullptr);

    // Another text field keeps the focus on Escape and takes X too.
    const sim::NodePtr other = sim::El(QStringLiteral("AXTextField")).editable().frame({20, 60, 100, 20});
    // A plain editable text field, added to the tracks window.
    logic.tracksWindow()->add(other);
    desk.setFocus(logic.app(), other);
    // Escape does not take the focus from this field, so the X goes to it and the pane stays
    // hidden.
    keyPress(keys::Escape);
    keyPress(keys::X);
    desk.clock().advance(1s);
    EXPECT_EQ(logic.mixerPane(), nullptr);
    // The focus is still on that field.
    EXPECT_EQ(logic.app().focused.lock(), other);

    // Without a project, X does nothing.
    logic.closeProject();
    // The focus is cleared so that no field can be what takes the X.
    desk.setFocus(logic.app(), nullptr);
    keyPress(keys::X);
    desk.clock().advance(1s);
    EXPECT_EQ(logic.mixerPane(), nullptr);
}

TEST(SimLogicMixerPane, TheViewMenusItemShowsAndHidesThePaneAsTheSceneNamesIt)
{
    test::TempHome home;
    using MixerItem = sim::SimLogic::MixerItem;
    const struct {
        sim::SimLogic::Language language;
        MixerItem item;
        const char* hidden;   // the item's title while the pane is hidden
        const char* shown;    // while it shows
        bool checked;         // checked while it shows
    } cases[] = {
        {sim::SimLogic::Language::French, MixerItem::ShowHide, "Afficher la table de mixage", "Masquer la table de mixage", false},
        {sim::SimLogic::Language::English, MixerItem::ShowHide, "Show Mixer", "Hide Mixer", false},
        {sim::SimLogic::Language::Spanish, MixerItem::ShowHide, "Mostrar mezclador", "Ocultar mezclador", false},
        {sim::SimLogic::Language::French, MixerItem::Single, "Table de mixage", "Table de mixage", true},
        {sim::SimLogic::Language::English, MixerItem::Single, "Mixer", "Mixer", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = c.language};
        options.mixer.item = c.item;
        sim::SimLogic logic(desk, options);
        // The item is taken from the app and then checked to be what a menu walk finds under its
        // hidden title.
        const AxElement item = sim::handle(logic.mixerItem());
        const QString view = logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
        EXPECT_EQ(menuPath(accessibility().applicationElement(logic.pid()), {view, QString::fromUtf8(c.hidden)}), item);
        EXPECT_EQ(str(item, ax::MenuItemMarkChar), QString());
        // The French labels of the drivers name them in every language.
        EXPECT_TRUE(LL::est(str(item, ax::Title), c.item == MixerItem::Single ? QStringLiteral("Table de mixage") : QStringLiteral("Afficher Table de mixage")));

        // The press changes nothing until the command delay.
        press(item);
        EXPECT_EQ(logic.mixerPane(), nullptr);
        desk.clock().advance(logic.delays().command);
        EXPECT_NE(logic.mixerPane(), nullptr);
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.shown));
        // Only the Single form carries a mark while the pane shows.
        EXPECT_EQ(!str(item, ax::MenuItemMarkChar).isEmpty(), c.checked);
        if (c.item == MixerItem::ShowHide) {
            EXPECT_TRUE(LL::est(str(item, ax::Title), QStringLiteral("Masquer Table de mixage")));
        }

        press(item);
        desk.clock().advance(logic.delays().command);
        EXPECT_EQ(logic.mixerPane(), nullptr);
        EXPECT_EQ(str(item, ax::Title), QString::fromUtf8(c.hidden));
        // pressed() logs the hidden title, then the shown one.
        EXPECT_EQ(logic.pressed(), (QStringList{view + QStringLiteral(" > ") + QString::fromUtf8(c.hidden), view + QStringLiteral(" > ") + QString::fromUtf8(c.shown)}));
    }
}

// ---------------------------------------------------------------- the tracks area

namespace {

using Track = sim::SimTracks::Track;
using Kind = sim::SimTracks::Kind;

// The headers' elements in the list's child order, read through the accessibility layer.
QList<AxElement> headerElements(const sim::SimLogic& logic)
{
    // The header area, then its first AXLayoutArea, then that list's AXLayoutItem children. The
    // tests show these children leave track order once headers come and go.
    const AxElement area = sim::handle(logic.headerArea());
    const AxElement list = ofRole(area, QStringLiteral("AXLayoutArea")).value(0);
    return ofRole(list, QStringLiteral("AXLayoutItem"));
}

QStringList headerLabels(const sim::SimLogic& logic)
{
    // One label per header, in child order.
    QStringList out;
    for (const AxElement& h : headerElements(logic))
        out << axlecture::label(h);
    return out;
}

// The header element whose label starts "<word> <number> ".
AxElement headerNumbered(const sim::SimLogic& logic, int number)
{
    // Splits the label on spaces and compares the second word: "Track 2 “Cors”" gives "2". The
    // first header that matches wins, and the result is null when the track has no header in the
    // tree.
    for (const AxElement& h : headerElements(logic))
        if (axlecture::label(h).section(QLatin1Char(' '), 1, 1) == QString::number(number))
            return h;
    return {};
}

// A click as the builder makes it: the pointer moved there, then down and up.
void clickWith(QPointF p, quint64 flags = 0)
{
    // The move comes first, so the desktop sees the pointer there before the button goes down.
    input().post(InputEvent::mouse(EventKind::MouseMoved, p));
    input().post(InputEvent::mouse(EventKind::MouseDown, p, flags));
    input().post(InputEvent::mouse(EventKind::MouseUp, p, flags));
}

void wheelAt(QPointF p, qint32 delta)
{
    // The wheel event carries no point of its own, so the move before it places the pointer over
    // the area meant to scroll.
    input().post(InputEvent::mouse(EventKind::MouseMoved, p));
    input().post(InputEvent::wheel(delta));
}

QList<int> numbersOf(const QStringList& labels)
{
    QList<int> out;
    // The second word read as a number; a non-number gives 0.
    for (const QString& l : labels)
        out << l.section(QLatin1Char(' '), 1, 1).toInt();
    return out;
}

} // namespace

TEST(SimLogicTracks, ATestBuildsOrderedTracksWithStacksAndReadsThemBack)
{
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    sim::SimTracks& tracks = logic.tracks();
    // Indices as built: 0 Piano; 1 Cordes with 2 and 3; 4 Bois, closed, with 5 Flûtes, 6 Banque
    // and 7 Hautbois; 8 Voix.
    tracks.add({.name = QStringLiteral("Piano"), .kind = Kind::Instrument});
    const int cordes = tracks.addStack(QStringLiteral("Cordes"), {QStringLiteral("Violons 1"), QStringLiteral("Altos")});
    // A closed folder stack; its members' levels are set by hand.
    const int bois = tracks.add({.name = QStringLiteral("Bois"), .kind = Kind::FolderStack, .level = 0, .open = false});
    tracks.add({.name = QStringLiteral("Flûtes"), .level = 1});
    const int bank = tracks.add({.name = QStringLiteral("Banque"), .kind = Kind::SummingStack, .level = 1});
    tracks.add({.name = QStringLiteral("Hautbois"), .level = 2});
    tracks.add({.name = QStringLiteral("Voix"), .kind = Kind::Audio});

    EXPECT_EQ(tracks.names(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Cordes"), QStringLiteral("Violons 1"), QStringLiteral("Altos"),
                                           QStringLiteral("Bois"), QStringLiteral("Flûtes"), QStringLiteral("Banque"), QStringLiteral("Hautbois"),
                                           QStringLiteral("Voix")}));
    EXPECT_EQ(cordes, 1);
    EXPECT_EQ(tracks.members(cordes), (QList<int>{2, 3}));
    // A stack's members include nested ones, so Bois holds 5, 6 and 7.
    EXPECT_EQ(tracks.members(bois), (QList<int>{5, 6, 7}));
    EXPECT_EQ(tracks.members(bank), QList<int>{7});
    EXPECT_TRUE(tracks.members(0).isEmpty());
    EXPECT_EQ(tracks.stackOf(3), cordes);
    // stackOf gives the innermost stack: Hautbois belongs to Banque, not Bois. A top-level track
    // gives -1.
    EXPECT_EQ(tracks.stackOf(7), bank);
    EXPECT_EQ(tracks.stackOf(6), bois);
    EXPECT_EQ(tracks.stackOf(8), -1);
    EXPECT_EQ(tracks.tracks().at(bois).kind, Kind::FolderStack);

    // Track numbers count every track: the closed stack's members are not shown and
    // the numbers after it skip.
    EXPECT_EQ(tracks.shown(), (QList<int>{0, 1, 2, 3, 4, 8}));
    EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 2, 3, 4, 5, 9}));
    // Opening and closing keep the headers shown; those that come are the list's
    // last children.
    tracks.setOpen(bois, true);
    // Opening Bois adds headers 6, 7 and 8 at the end of the list, not in track order.
    EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 2, 3, 4, 5, 9, 6, 7, 8}));
    tracks.setOpen(bank, false);
    // Closing Banque removes only Hautbois, number 8.
    EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 2, 3, 4, 5, 9, 6, 7}));
    // Building tracks selects none of them.
    EXPECT_EQ(tracks.selectedNames(), QStringList{});
}

TEST(SimLogicTracks, HeaderLabelsFollowLogicsLanguageAndTheScene)
{
    test::TempHome home;
    sim::SimDesktop desk;
    using Label = sim::SimTracks::Label;
    struct Case {
        sim::SimLogic::Language language;
        Label label;
        bool straight;
        const char* more;
        const char* expected;
    };
    // French wraps the name in guillemets with no-break spaces; English and Spanish use curly
    // quotes; straightQuotes gives plain quotes. Any "more" text follows after a comma.
    const Case cases[] = {
        {sim::SimLogic::Language::French, Label::Description, false, "", "Piste 2 «\u00A0Cors\u00A0»"},
        {sim::SimLogic::Language::English, Label::Title, false, "", "Track 2 \u201CCors\u201D"},
        {sim::SimLogic::Language::Spanish, Label::Description, false, "muted", "Pista 2 \u201CCors\u201D, muted"},
        {sim::SimLogic::Language::English, Label::Description, true, "", "Track 2 \"Cors\""},
        {sim::SimLogic::Language::French, Label::Title, true, "sélectionnée, muette", "Piste 2 \"Cors\", sélectionnée, muette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        sim::SimLogic::Options options;
        options.language = c.language;
        options.tracks.label = c.label;
        options.tracks.straightQuotes = c.straight;
        sim::SimLogic logic(desk, options);
        logic.tracks().setTracks({{.name = QStringLiteral("Piano")}, {.name = QStringLiteral("Cors"), .more = QString::fromUtf8(c.more)}});
        const AxElement h = headerNumbered(logic, 2);
        ASSERT_FALSE(h.isNull());
        // The label lies in Title or Description as the scene chooses, and axlecture::label reads
        // it either way.
        EXPECT_EQ(str(h, c.label == Label::Title ? ax::Title : ax::Description), QString::fromUtf8(c.expected));
        EXPECT_EQ(axlecture::label(h), QString::fromUtf8(c.expected));
        // label takes a track index, so 1 is track number 2.
        EXPECT_EQ(logic.tracks().label(1), QString::fromUtf8(c.expected));
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, TheHeadersLieInAScrollAreaWithTheirFrameNameButtonsAndTheStacksDisclosureControl)
{
    sim::SimDesktop desk;
    struct Case {
        sim::SimTracks::Disclosure disclosure;
        const char* role;
    };
    // Each case is taken by value; the two disclosure forms.
    for (const Case c : {Case{sim::SimTracks::Disclosure::Triangle, "AXDisclosureTriangle"}, Case{sim::SimTracks::Disclosure::Button, "AXButton"}}) {
        SCOPED_TRACE(c.role);
        sim::SimLogic::Options options;
        options.tracks.disclosure = c.disclosure;
        sim::SimLogic logic(desk, options);
        logic.tracks().add({.name = QStringLiteral("Piano")});
        logic.tracks().addStack(QStringLiteral("Cuivres"), {QStringLiteral("Cors")});

        // Window > scroll area > list > headers: the area is the one the wheel aims at.
        const AxElement area = sim::handle(logic.headerArea());
        EXPECT_EQ(str(area, ax::Role), QStringLiteral("AXScrollArea"));
        EXPECT_EQ(accessibility().attribute(area, ax::Parent).element(), sim::handle(logic.tracksWindow()));
        const QList<AxElement> headers = headerElements(logic);
        // Piano, Cuivres and its member Cors give three headers.
        ASSERT_EQ(headers.size(), 3);
        const AxElement list = accessibility().attribute(headers[0], ax::Parent).element();
        EXPECT_EQ(str(list, ax::Role), QStringLiteral("AXLayoutArea"));
        EXPECT_EQ(accessibility().attribute(list, ax::Parent).element(), area);
        // Headers are 245 × 44 from (220, 140); the second one starts 44 lower, at 184.
        EXPECT_EQ(frame(headers[0]), QRectF(220, 140, 245, 44));
        EXPECT_EQ(frame(headers[1]), QRectF(220, 184, 245, 44));

        // A track: its icon where a stack has its control, its name text and its
        // buttons.
        QStringList roles;
        for (const AxElement& k : kids(headers[0]))
            roles << str(k, ax::Role);
        // A plain track's header holds an icon, the name text and two buttons.
        EXPECT_EQ(roles, (QStringList{QStringLiteral("AXImage"), QStringLiteral("AXStaticText"), QStringLiteral("AXButton"), QStringLiteral("AXButton")}));
        // The icon sits 6 points in and 13 down, 14 × 14.
        EXPECT_EQ(frame(kids(headers[0]).at(0)), QRectF(226, 153, 14, 14));
        EXPECT_EQ(str(kids(headers[0]).at(1), ax::Value), QStringLiteral("Piano"));
        // A stack: its disclosure control first, on the line a click aims at.
        const AxElement control = kids(headers[1]).value(0);
        EXPECT_EQ(str(control, ax::Role), QString::fromUtf8(c.role));
        // The stack's control sits where a track's icon would: x 226, y 184 + 13 = 197.
        EXPECT_EQ(frame(control), QRectF(226, 197, 14, 14));
        if (c.disclosure == sim::SimTracks::Disclosure::Button) {
            // The button form's help names the track stack, case ignored.
            EXPECT_TRUE(str(control, ax::Help).toLower().contains(QStringLiteral("track stack")));
        }
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, APackagesDataShowsItsTracksAndStacks)
{
    test::TempHome home;
    sim::SimDesktop desk;
    test::logic::ProjectBuilder builder;
    builder.addTracks(2, QStringLiteral("Violons"));
    builder.addStack(QStringLiteral("Cuivres"), {QStringLiteral("Cors"), QStringLiteral("Trompettes")});
    // A track with instrument false; the shown list leaves it out.
    builder.addTrack(QStringLiteral("Bus FX"), {.instrument = false});
    const QString package = builder.writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French, .projectOpen = false});

    // Opened through the workspace: the tracks the direct writer wrote show.
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    desk.clock().advance(logic.delays().open);
    ASSERT_EQ(logic.projectName(), QStringLiteral("Essai"));
    // Five names, with "Bus FX" missing.
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Violons 1"), QStringLiteral("Violons 2"), QStringLiteral("Cuivres"),
                                                   QStringLiteral("Cors"), QStringLiteral("Trompettes")}));
    EXPECT_EQ(logic.tracks().members(2), (QList<int>{3, 4}));
    // Header 4 is Cors, labelled in French.
    EXPECT_EQ(headerLabels(logic).value(3), QStringLiteral("Piste 4 «\u00A0Cors\u00A0»"));

    // New data in Logic's memory shows its tracks instead.
    logic.setProjectData(test::logic::ProjectBuilder().addTracks(1, QStringLiteral("Harpe")).projet());
    // New project data replaces the shown tracks at once.
    EXPECT_EQ(logic.tracks().names(), QStringList{QStringLiteral("Harpe 1")});
    EXPECT_EQ(headerLabels(logic), QStringList{QStringLiteral("Piste 1 «\u00A0Harpe 1\u00A0»")});

    // Without a project there are no tracks to ask for.
    logic.closeProject();
    // tracks() throws once no project is open.
    EXPECT_THROW(logic.tracks(), std::logic_error);
}

TEST(SimLogicTracks, OnlyTheHeadersInViewAndTheScenesMarginAreInTheTree)
{
    sim::SimDesktop desk;
    struct Case {
        double margin;
        QList<int> numbers;
    };
    // 40 tracks of 44 points in a 700-point area: 16 in view, the 16th in part.
    QList<int> inView;
    // Track n starts at 140 + (n − 1) × 44. With no margin, a header is listed while its top is
    // above 840, the area's bottom, so n ≤ 16. A margin of 100 moves that limit to 940, giving n ≤
    // 19.
    for (int n = 1; n <= 16; ++n)
        inView << n;
    const Case cases[] = {{0, inView}, {100, inView + QList<int>{17, 18, 19}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        sim::SimLogic::Options options;
        options.tracks.margin = c.margin;
        sim::SimLogic logic(desk, options);
        logic.tracks().setTracks(sim::SimTracks::numbered(40));
        EXPECT_EQ(numbersOf(headerLabels(logic)), c.numbers);
        EXPECT_NE(logic.tracks().header(15), nullptr);
        // Track index 30 has no header, yet its frame still computes: 140 + 30 × 44 = 1460.
        EXPECT_EQ(logic.tracks().header(30), nullptr);
        EXPECT_EQ(logic.tracks().headerFrame(30), QRectF(220, 140 + 30 * 44, 245, 44));
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, PixelWheelEventsOverTheAreaScrollTheListClampedToItsEnds)
{
    sim::SimDesktop desk;
    struct Case {
        bool reversed;
        qint32 later;   // the delta that shows later tracks
    };
    // Plain wheels show later tracks with negative deltas, reversed wheels with positive ones.
    for (const Case c : {Case{false, -1}, Case{true, 1}}) {
        SCOPED_TRACE(c.reversed);
        sim::SimLogic::Options options;
        options.tracks.reversedWheel = c.reversed;
        sim::SimLogic logic(desk, options);
        QList<Track> list = sim::SimTracks::numbered(40);
        // Track 5 is 80 points tall, which the clamping figures below include.
        list[4].height = 80;
        logic.tracks().setTracks(list);
        const QPointF inside(280, 490);
        const AxElement first = headerNumbered(logic, 1);
        const AxElement third = headerNumbered(logic, 3);

        // Taken at once, moved the scroll delay later, the frames following.
        wheelAt(inside, 100 * c.later);
        // The wheel is recorded at once, but the offset changes only after the scroll delay.
        EXPECT_EQ(logic.tracks().offset(), 0);
        EXPECT_EQ(frame(third), QRectF(220, 228, 245, 44));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.tracks().offset(), 100);
        // Offset 100 moves track 3 from 228 up to 128.
        EXPECT_EQ(frame(third), QRectF(220, 128, 245, 44));

        // Track 1 left the view: its element vanished. A header that comes back into
        // view is the list's last child: the children are not in track order.
        EXPECT_EQ(accessibility().attribute(first, ax::Role).status, AxStatus::InvalidElement);
        // At offset 100, tracks 1 and 2 end above 140. Track 18 starts at 4 × 44 + 80 + 12 × 44 =
        // 784 and shows at 824, inside the area. Track 19 would show at 868, past 840, so tracks 3
        // to 18 show.
        EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
        wheelAt(inside, -50 * c.later);
        desk.clock().advance(logic.delays().scroll);
        // Back by 50 to offset 50, track 2 spans 134 to 178 and returns as the last child. Track
        // 18 moves to 874 and leaves.
        EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2}));
        EXPECT_EQ(frame(third), QRectF(220, 178, 245, 44));

        // Clamped at both ends: 40 tracks (one of 80 points) are 1796 points, 1096
        // beyond the area.
        wheelAt(inside, 4000 * c.later);
        desk.clock().advance(logic.delays().scroll);
        // The list totals 39 × 44 + 80 = 1796; less the 700-point area, that allows an offset of
        // 1096 at most. Track 40 starts at 1752 and shows at 1752 − 1096 + 140 = 796.
        EXPECT_EQ(logic.tracks().offset(), 1096);
        EXPECT_EQ(numbersOf(headerLabels(logic)).contains(40), true);
        EXPECT_EQ(frame(headerNumbered(logic, 40)), QRectF(220, 796, 245, 44));
        wheelAt(inside, -4000 * c.later);
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.tracks().offset(), 0);
        EXPECT_EQ(frame(headerNumbered(logic, 1)), QRectF(220, 140, 245, 44));

        // Outside the area, or a horizontal wheel, nothing moves.
        wheelAt({600, 490}, 100 * c.later);
        input().post(InputEvent::wheel(0, -100, 2));
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.tracks().offset(), 0);
        // Only the four vertical wheels over the area are recorded.
        EXPECT_EQ(logic.headerScrolls(), (QList<qint32>{100 * c.later, -50 * c.later, 4000 * c.later, -4000 * c.later}));
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, AWheelThatMovesNothingAndAnAreaWhoseFrameIsLostAfterSomeWheelEvents)
{
    sim::SimDesktop desk;
    const QPointF inside(280, 490);
    {
        SCOPED_TRACE("the wheel moves nothing");
        sim::SimLogic::Options options;
        // The app takes the wheels, but the list does not move.
        options.tracks.wheelMovesNothing = true;
        sim::SimLogic logic(desk, options);
        logic.tracks().setTracks(sim::SimTracks::numbered(40));
        // Taken as ever, the list stays where it was; the scene still scrolls it.
        wheelAt(inside, -300);
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(logic.headerScrolls(), QList<qint32>{-300});
        EXPECT_EQ(logic.tracks().offset(), 0);
        EXPECT_EQ(frame(headerNumbered(logic, 3)), QRectF(220, 228, 245, 44));
        // scrollTo moves the list directly.
        logic.tracks().scrollTo(100);
        EXPECT_EQ(frame(headerNumbered(logic, 3)), QRectF(220, 128, 245, 44));
        desk.quit(logic.app());
    }
    {
        SCOPED_TRACE("the area's frame lost after two wheel events");
        sim::SimLogic logic(desk, {});
        logic.tracks().setTracks(sim::SimTracks::numbered(40));
        const AxElement area = sim::handle(logic.headerArea());
        const AxElement list = sim::handle(logic.tracks().list());
        const AxElement eighth = headerNumbered(logic, 8);
        // The area loses its frame on the second wheel from now.
        logic.tracks().loseAreaFrameAfter(2);

        wheelAt(inside, -100);
        desk.clock().advance(logic.delays().scroll);
        EXPECT_EQ(frame(area), QRectF(220, 140, 260, 700));
        // Track 8 starts at 140 + 7 × 44 = 448 and is moved up 100, to 348.
        EXPECT_EQ(frame(eighth), QRectF(220, 348, 245, 44));

        // The second is handled as usual, and from then on the area tells no
        // position or size; it is still there, holding the list, which moved.
        wheelAt(inside, -100);
        // The frame is lost as soon as the second wheel arrives, before its scroll delay has run.
        EXPECT_EQ(accessibility().attribute(area, ax::Position).status, AxStatus::NoValue);
        EXPECT_EQ(accessibility().attribute(area, ax::Size).status, AxStatus::NoValue);
        EXPECT_EQ(str(area, ax::Role), QStringLiteral("AXScrollArea"));
        EXPECT_EQ(accessibility().attribute(list, ax::Parent).element(), area);
        desk.clock().advance(logic.delays().scroll);
        // The second wheel's scroll still happens: 348 − 100 = 248.
        EXPECT_EQ(frame(eighth), QRectF(220, 248, 245, 44));

        // A wheel over its rows still scrolls it; moved, it still tells no frame
        // while the headers follow.
        wheelAt(inside, 200);
        desk.clock().advance(logic.delays().scroll);
        // A wheel of 200 scrolls back to offset 0, putting track 8 at 448 again.
        EXPECT_EQ(frame(eighth), QRectF(220, 448, 245, 44));
        EXPECT_EQ(logic.headerScrolls(), (QList<qint32>{-100, -100, 200}));
        logic.tracks().setAreaFrame(QRectF(260, 140, 260, 700));
        EXPECT_FALSE(frame(area));
        // setAreaFrame moves the headers to x 260, though the area still tells no frame.
        EXPECT_EQ(frame(eighth), QRectF(260, 448, 245, 44));
        desk.quit(logic.app());
    }
    {
        SCOPED_TRACE("none to wait for: at once");
        sim::SimLogic logic(desk, {});
        // With zero wheels to wait for, the frame is lost straight away.
        logic.tracks().loseAreaFrameAfter(0);
        EXPECT_FALSE(frame(sim::handle(logic.headerArea())));
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, ClicksSelectOneTrackARangeWithShiftAndAddOrRemoveWithCommand)
{
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    sim::SimTracks& tracks = logic.tracks();
    tracks.add({.name = QStringLiteral("A")});
    // A closed summing stack, so its members B and C are hidden.
    const int stack = tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("B"), QStringLiteral("C")}, Kind::SummingStack, false);
    tracks.add({.name = QStringLiteral("D")});
    tracks.add({.name = QStringLiteral("E")});
    // Shown: 1 A, 2 Pile (closed), 5 D, 6 E.
    const auto at = [&](int index, double dx) {
        // A point dx in from the header's left edge and 20 down, inside the header's row.
        const QRectF r = *tracks.headerFrame(index);
        return QPointF(r.left() + dx, r.top() + 20);
    };

    struct Step {
        const char* what;
        QPointF point;
        quint64 flags;
        QStringList selected;
    };
    // Indices: 0 A, 1 Pile, 2 B, 3 C, 4 D, 5 E. Shift from A to D covers only the shown tracks, so
    // the hidden B and C stay out. dx 12 hits the disclosure control and dx 188 a button, and
    // neither changes the selection.
    const Step steps[] = {
        {"a click on the name text selects its track alone", at(0, 50), 0, {QStringLiteral("A")}},
        {"Shift extends from the last plain click, over the shown tracks", at(4, 50), keys::ShiftFlag,
         {QStringLiteral("A"), QStringLiteral("Pile"), QStringLiteral("D")}},
        {"Command adds one", at(5, 50), keys::CommandFlag, {QStringLiteral("A"), QStringLiteral("Pile"), QStringLiteral("D"), QStringLiteral("E")}},
        {"Command removes one", at(1, 50), keys::CommandFlag, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("E")}},
        {"the header's empty part selects too", at(4, 176), 0, {QStringLiteral("D")}},
        {"Shift ranges from that click, upwards", at(1, 50), keys::ShiftFlag, {QStringLiteral("Pile"), QStringLiteral("D")}},
        {"the disclosure control selects nothing", at(1, 12), 0, {QStringLiteral("Pile"), QStringLiteral("D")}},
        {"the mute button selects nothing", at(0, 188), 0, {QStringLiteral("Pile"), QStringLiteral("D")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        clickWith(s.point, s.flags);
        EXPECT_EQ(tracks.selectedNames(), s.selected);
        QStringList answered;
        // Cross-checks through accessibility. A selected header's name text is its third child
        // from the end, before its two buttons.
        for (const AxElement& h : headerElements(logic)) {
            const AxValue v = accessibility().attribute(h, ax::Selected).value;
            if (const bool* on = std::get_if<bool>(&v); on && *on)
                answered << str(kids(h).value(kids(h).size() - 3), ax::Value);
        }
        EXPECT_EQ(answered, s.selected);
    }

    // Headers refuse writes: a track is selected by clicking.
    EXPECT_EQ(accessibility().setAttribute(headerNumbered(logic, 1), ax::Selected, true), AxStatus::AttributeUnsupported);
    EXPECT_EQ(tracks.selectedNames(), (QStringList{QStringLiteral("Pile"), QStringLiteral("D")}));
    // Opening the stack keeps the headers read before, its members come last; the
    // selection stays. Adding a track rebuilds the list: the headers read before
    // vanish.
    const AxElement before = headerNumbered(logic, 1);
    // Opening the stack keeps the existing header elements valid, and members 3 and 4 come last.
    tracks.setOpen(stack, true);
    EXPECT_EQ(accessibility().attribute(before, ax::Role).status, AxStatus::Success);
    EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 2, 5, 6, 3, 4}));
    EXPECT_EQ(tracks.selectedNames(), (QStringList{QStringLiteral("Pile"), QStringLiteral("D")}));
    // Adding a track rebuilds the list: the old elements become invalid and the order is back to 1
    // to 7.
    tracks.add({.name = QStringLiteral("F")});
    EXPECT_EQ(accessibility().attribute(before, ax::Role).status, AxStatus::InvalidElement);
    EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tracks.selectedNames(), (QStringList{QStringLiteral("Pile"), QStringLiteral("D")}));
    // With Logic in the background a click only brings it forward.
    desk.setFrontmost(desk.self().pid);
    // With the app in the background, the click only brings it forward.
    clickWith(at(5, 50));
    EXPECT_EQ(tracks.selectedNames(), (QStringList{QStringLiteral("Pile"), QStringLiteral("D")}));
}

TEST(SimLogicTracks, TheTracksAreaEndsWhereTheMixerPaneBegins)
{
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.tracks().setTracks(sim::SimTracks::numbered(40));
    // Scrolled to the end: offset 40 × 44 − 700 = 1060.
    logic.tracks().scrollTo(logic.tracks().maxOffset());
    EXPECT_EQ(frame(sim::handle(logic.headerArea())), QRectF(220, 140, 260, 700));

    // The pane takes the window's lower part: the list keeps its position, the
    // last tracks now lie under the pane, out of view, until the list scrolls on.
    const sim::NodePtr pane = logic.showMixerPane();
    const double top = pane->frame->top();
    // The area now ends at the pane's top.
    EXPECT_EQ(frame(sim::handle(logic.headerArea())), QRectF(220, 140, 260, top - 140));
    // The maximum offset grows by the height the pane covers. The offset stays at 1060, so the
    // last track lies under the pane and has no header.
    EXPECT_EQ(logic.tracks().maxOffset(), 40 * 44 - (top - 140));
    EXPECT_EQ(logic.tracks().offset(), 40 * 44 - 700);
    EXPECT_EQ(logic.tracks().header(39), nullptr);
    for (const AxElement& h : headerElements(logic))
        EXPECT_LT(frame(h)->top(), top);
    // A large wheel through the tracks scene scrolls to the new maximum, and the last header ends
    // at the pane's top.
    logic.tracks().wheel(-4000);
    EXPECT_EQ(logic.tracks().headerFrame(39)->bottom(), top);

    logic.hideMixerPane();
    EXPECT_EQ(frame(sim::handle(logic.headerArea())), QRectF(220, 140, 260, 700));
    // Hiding the pane brings the offset back within the old maximum of 1060, so the last header
    // ends at 140 + 700 = 840.
    EXPECT_EQ(logic.tracks().headerFrame(39)->bottom(), 840);
}

// ---------------------------------------------------------------- the left inspector, plug-in windows and the palette

namespace {

// The elements of a subtree, depth first in document order, read through the
// accessibility layer.
QList<AxElement> subtree(const AxElement& root)
{
    QList<AxElement> out;
    // The root comes first; at most 10000 elements are gathered.
    axlecture::parcourir(root, 10000, [&](const AxElement& e) {
        out << e;
        return true;
    });
    return out;
}

AxElement firstOfRole(const AxElement& root, const QString& role)
{
    // The first element of that role in document order, or null.
    for (const AxElement& e : subtree(root))
        if (str(e, ax::Role) == role)
            return e;
    return {};
}

QString valueOf(const AxElement& e)
{
    return str(e, ax::Value);
}

} // namespace

TEST(SimLogicInspector, TheLeftInspectorShowsTheInspectedTracksStripInLogicsLanguage)
{
    test::TempHome home;
    struct Case {
        sim::SimLogic::Language language;
        const char* help;
        const char* label;
        const char* open;
    };
    const Case cases[] = {
        {sim::SimLogic::Language::French, "Inspecteur gauche", "Piste\u00A0:", "ouvrir"},
        {sim::SimLogic::Language::English, "Left inspector", "Track:", "open"},
        {sim::SimLogic::Language::Spanish, "Inspector izquierdo", "Pista:", "abrir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        desk.setFrontmost(logic.pid());
        // The inspector is a layout item with help text in the app's language.
        const AxElement inspector = sim::handle(logic.inspector());
        EXPECT_EQ(str(inspector, ax::Role), QStringLiteral("AXLayoutItem"));
        EXPECT_EQ(str(inspector, ax::Help), QString::fromUtf8(c.help));
        EXPECT_EQ(accessibility().attribute(inspector, ax::Window).element(), sim::handle(logic.tracksWindow()));

        // The label, then the name field on its line to its right, then the strip
        // with the output slot; until a track is inspected, the strip "Inst 1".
        const QList<AxElement> inside = subtree(inspector);
        const AxElement label = firstOfRole(inspector, QStringLiteral("AXStaticText"));
        const AxElement field = sim::handle(logic.inspectorNameField());
        EXPECT_EQ(valueOf(label), QString::fromUtf8(c.label));
        EXPECT_TRUE(inside.contains(field));
        EXPECT_TRUE(inside.contains(sim::handle(logic.outputSlot())));
        // In document order the label comes before the field.
        EXPECT_LT(inside.indexOf(label), inside.indexOf(field));
        const QRectF l = *frame(label);
        const QRectF f = *frame(field);
        // Label and field share a vertical centre, with the field to the right.
        EXPECT_EQ(l.center().y(), f.center().y());
        EXPECT_GE(f.left(), l.right());
        EXPECT_EQ(valueOf(field), QStringLiteral("Inst 1"));
        // No instrument slot until a track with a plug-in is inspected.
        EXPECT_EQ(logic.instrumentSlot(), nullptr);

        // A click on a header shows its track; a track with a plug-in shows its
        // instrument slot, a group titled with the plug-in holding the open button.
        sim::SimTracks& tracks = logic.tracks();
        tracks.setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")}, {.name = QStringLiteral("Cors")}});
        // Header 1 is Cors, clicked 50 points in and 20 down.
        clickWith(tracks.headerFrame(1)->topLeft() + QPointF(50, 20));
        EXPECT_EQ(valueOf(field), QStringLiteral("Cors"));
        EXPECT_EQ(logic.instrumentSlot(), nullptr);
        // select inspects a track just as a click does.
        tracks.select({0});
        EXPECT_EQ(valueOf(field), QStringLiteral("Violons"));
        const AxElement slot = sim::handle(logic.instrumentSlot());
        ASSERT_FALSE(slot.isNull());
        EXPECT_EQ(str(slot, ax::Title), QStringLiteral("Kontakt 8"));
        EXPECT_TRUE(subtree(inspector).contains(slot));
        const QList<AxElement> buttons = ofRole(slot, QStringLiteral("AXButton"));
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(str(buttons.first(), ax::Title), QString::fromUtf8(c.open));
        // The instrument slot comes before the output slot in document order.
        EXPECT_LT(subtree(inspector).indexOf(slot), subtree(inspector).indexOf(sim::handle(logic.outputSlot())));

        // With several selected, the first; with none, the track inspected last,
        // also after the list changed, until it goes.
        tracks.select({1, 0});
        // The first selected track in list order is inspected, whatever order the indices are
        // given in, so Violons.
        EXPECT_EQ(valueOf(field), QStringLiteral("Violons"));
        tracks.select({});
        // With nothing selected, the inspected index stays 0 after a track is added. The slot is
        // redrawn: the old element is invalid and a new one exists.
        tracks.add({.name = QStringLiteral("Flûte")});
        EXPECT_EQ(tracks.inspected(), 0);
        EXPECT_EQ(valueOf(field), QStringLiteral("Violons"));
        EXPECT_EQ(accessibility().attribute(slot, ax::Role).status, AxStatus::InvalidElement); // redrawn
        EXPECT_FALSE(sim::handle(logic.instrumentSlot()).isNull());
        // A new list drops the inspected track, and the field keeps its last name.
        tracks.setTracks({{.name = QStringLiteral("Harpe")}});
        EXPECT_EQ(tracks.inspected(), -1);
        EXPECT_EQ(valueOf(field), QStringLiteral("Violons"));

        // Beside the Library the inspector stands further right, its slot drawn
        // inside it, the label and field still on one line.
        tracks.setTracks({{.name = QStringLiteral("Cor"), .plugin = QStringLiteral("Sampler")}});
        // Shown through the View menu, using the language's titles.
        press(menuPath(accessibility().applicationElement(logic.pid()),
                       {logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")),
                        logic.L3(QStringLiteral("Afficher la bibliothèque"), QStringLiteral("Show Library"), QStringLiteral("Mostrar biblioteca"))}));
        desk.clock().advance(1s);
        ASSERT_TRUE(logic.libraryShown());
        tracks.select({0});
        const QRectF moved = *frame(inspector);
        // Beside the Library, the inspector moves off the window's left edge.
        EXPECT_GT(moved.left(), 0);
        EXPECT_TRUE(moved.contains(*frame(sim::handle(logic.instrumentSlot()))));
        EXPECT_EQ(frame(label)->center().y(), frame(field)->center().y());
        EXPECT_GE(frame(field)->left(), frame(label)->right());
    }
}

TEST(SimLogicInspector, ConfirmingTheNameFieldRenamesTheInspectedTrackWithoutTheBlanksAround)
{
    test::TempHome home;
    struct Case {
        const char* what;
        bool inspected;     // a track is inspected
        const char* value;  // written into the field
        bool confirm;
        const char* track;  // the track's name afterwards
        const char* shown;  // what the field shows afterwards
    };
    // Spaces and tabs around the name are trimmed, and a blank name is refused. A write without
    // Confirm changes only the field. With no inspected track the confirm is refused and the field
    // shows "Inst 1".
    const Case cases[] = {
        {"a name kept as written", true, "Altos", true, "Altos", "Altos"},
        {"blanks and tabs around are trimmed", true, " \tAltos  ", true, "Altos", "Altos"},
        {"the case as written", true, "ALTOS div", true, "ALTOS div", "ALTOS div"},
        {"an empty name is refused", true, "   ", true, "Violons", "Violons"},
        {"written without confirming: nothing renamed", true, "Altos", false, "Violons", "Altos"},
        {"no track inspected: refused", false, "Altos", true, "Violons", "Inst 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        logic.tracks().setTracks({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Cors")}});
        if (c.inspected)
            logic.tracks().select({0});
        const AxElement field = sim::handle(logic.inspectorNameField());
        // The write succeeds in every case; refusals show only in the results.
        EXPECT_EQ(accessibility().setAttribute(field, ax::Value, QString::fromUtf8(c.value)), AxStatus::Success);
        if (c.confirm) {
            EXPECT_EQ(accessibility().performAction(field, ax::Confirm), AxStatus::Success);
        }
        EXPECT_EQ(logic.tracks().names(), (QStringList{QString::fromUtf8(c.track), QStringLiteral("Cors")}));
        EXPECT_EQ(valueOf(field), QString::fromUtf8(c.shown));
        // The header label follows the track's name.
        EXPECT_EQ(axlecture::label(headerNumbered(logic, 1)), QStringLiteral("Track 1 “%1”").arg(QString::fromUtf8(c.track)));
    }
}

TEST(SimLogicInspector, TheOpenButtonOpensThePluginWindowTitledWithTheTrackLaterOrNever)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    // Two tracks, each with a plug-in; the first one is inspected.
    logic.tracks().setTracks({{.name = QStringLiteral("VK Kontakt - cordes"), .plugin = QStringLiteral("Kontakt 8")},
                              {.name = QStringLiteral("Piano"), .plugin = QStringLiteral("Sampler")}});
    logic.tracks().select({0});
    // Reads the first button of the current instrument slot. It is called afresh each time, since
    // the slot may be redrawn.
    const auto openButton = [&] { return ofRole(sim::handle(logic.instrumentSlot()), QStringLiteral("AXButton")).value(0); };

    // Pressed: the window comes the scene's delay later, titled with the track,
    // holding a Compare control.
    EXPECT_EQ(accessibility().performAction(openButton(), ax::Press), AxStatus::Success);
    // The scene's pluginWindow holds the delay, dereferenced because it is set in this scene.
    desk.clock().advance(*logic.inspectorScene().pluginWindow - 1ms);
    EXPECT_EQ(windowsOf(logic).size(), 1);
    desk.clock().advance(1ms);
    // The plug-in window comes in front, titled with the track name.
    ASSERT_EQ(titles(windowsOf(logic)), (QStringList{QStringLiteral("VK Kontakt - cordes"), QStringLiteral("Essai - Tracks")}));
    const AxElement window = windowsOf(logic).first();
    EXPECT_TRUE(titles(subtree(window)).contains(QStringLiteral("Compare")));
    EXPECT_FALSE(accessibility().attribute(window, ax::CloseButton).element().isNull());

    // Pressed again once behind the tracks window: the same window comes forward.
    accessibility().performAction(sim::handle(logic.tracksWindow()), ax::Raise);
    accessibility().performAction(openButton(), ax::Press);
    desk.clock().advance(1s);
    // The second press brings the same window back in front and opens no second one.
    EXPECT_EQ(windowsOf(logic), (QList<AxElement>{window, sim::handle(logic.tracksWindow())}));

    // A click on another track's open button opens its window too.
    logic.tracks().select({1});
    // A click on Piano's open button opens that track's window.
    clickAt(frame(openButton())->center());
    desk.clock().advance(1s);
    EXPECT_EQ(titles(windowsOf(logic)).first(), QStringLiteral("Piano"));

    // The plug-in windows belong to their project: Close Project takes them along.
    logic.closeProject();
    EXPECT_TRUE(windowsOf(logic).isEmpty());

    // A scene where the window never opens.
    sim::SimLogic::Options options;
    options.projectName = QStringLiteral("Autre");
    // With nullopt the plug-in window never opens.
    options.inspector.pluginWindow = std::nullopt;
    // A second app on the same desktop, with its own project name.
    sim::SimLogic other(desk, options);
    other.tracks().setTracks({{.name = QStringLiteral("K"), .plugin = QStringLiteral("Kontakt 8")}});
    other.tracks().select({0});
    accessibility().performAction(ofRole(sim::handle(other.instrumentSlot()), QStringLiteral("AXButton")).value(0), ax::Press);
    desk.clock().advance(60s);
    EXPECT_EQ(titles(windowsOf(other)), QStringList{QStringLiteral("Autre - Tracks")});
}

TEST(SimLogicPalette, TheTrackMenuOpensThePaletteLaterInLogicsLanguageAboveTheTracksWindow)
{
    test::TempHome home;
    struct Case {
        sim::SimLogic::Language language;
        const char* item;
        const char* title;
    };
    const Case cases[] = {
        {sim::SimLogic::Language::French, "Attribuer une couleur de piste…", "Couleur"},
        {sim::SimLogic::Language::English, "Assign Track Color…", "Colors"},
        {sim::SimLogic::Language::Spanish, "Asignar color de pista…", "Colores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        const AxElement app = accessibility().applicationElement(logic.pid());
        // The Track menu is found by its language title and the item by its full title.
        const AxElement item = menuPath(app, {logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")), QString::fromUtf8(c.item)});
        ASSERT_FALSE(item.isNull());
        EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Success);
        // The palette arrives its own delay after the command delay.
        const std::chrono::milliseconds late = logic.delays().command + *logic.inspectorScene().palette;
        desk.clock().advance(late - 1ms);
        EXPECT_EQ(logic.palette(), nullptr);
        desk.clock().advance(1ms);
        const AxElement palette = sim::handle(logic.palette());
        ASSERT_FALSE(palette.isNull());
        EXPECT_TRUE(LL::est(str(palette, ax::Title), QStringLiteral("couleur")));
        EXPECT_EQ(str(palette, ax::Title), QString::fromUtf8(c.title));
        // 737 × 134 by default.
        EXPECT_EQ(frame(palette)->size(), QSizeF(737, 134));

        // A floating window: it stays above the tracks window raised after it.
        accessibility().performAction(sim::handle(logic.tracksWindow()), ax::Raise);
        EXPECT_EQ(windowsOf(logic).first(), palette);
        // Hit-testing at its centre reaches the palette.
        EXPECT_EQ(desk.elementAt(frame(palette)->center()), logic.palette());

        // The item again brings it forward, without a second one.
        accessibility().performAction(item, ax::Press);
        desk.clock().advance(1s);
        // Still two windows: the palette and the tracks window.
        EXPECT_EQ(windowsOf(logic).size(), 2);

        // Its close button closes it.
        accessibility().performAction(accessibility().attribute(palette, ax::CloseButton).element(), ax::Press);
        // Its close button removes it at once.
        EXPECT_EQ(logic.palette(), nullptr);
        EXPECT_EQ(windowsOf(logic).size(), 1);
    }

    // A scene's title, or a palette that never opens.
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    // A title given by the scene replaces the language's title.
    options.inspector.paletteTitle = QStringLiteral("Color");
    sim::SimLogic logic(desk, options);
    const AxElement item = menuPath(accessibility().applicationElement(logic.pid()), {QStringLiteral("Track"), QStringLiteral("Assign Track Color…")});
    accessibility().performAction(item, ax::Press);
    desk.clock().advance(1s);
    EXPECT_EQ(str(sim::handle(logic.palette()), ax::Title), QStringLiteral("Color"));
    // With nullopt there is no palette, even after a minute. The same options are reused, with a
    // new project name, for a second app.
    options.inspector.palette = std::nullopt;
    options.projectName = QStringLiteral("Autre");
    sim::SimLogic never(desk, options);
    accessibility().performAction(menuPath(accessibility().applicationElement(never.pid()), {QStringLiteral("Track"), QStringLiteral("Assign Track Color…")}),
                                  ax::Press);
    desk.clock().advance(60s);
    EXPECT_EQ(never.palette(), nullptr);
}

TEST(SimLogicPalette, AClickInACellGivesTheSelectedTracksItsColourAndNoneElsewhere)
{
    test::TempHome home;
    struct Case {
        const char* what;
        QRectF palette;
        QPointF plan;       // where the click lands on the 737 × 134 plan
        int colour;         // the selected tracks' colour afterwards
    };
    const QRectF reference(0, 0, 737, 134);
    const QRectF twice(100, 200, 1474, 268);
    // Read from the cases: rows 1 to 3 run 1 to 72, 24 per row, and row 0 holds 73 to 95, then 0
    // in column 23. Columns are 27.96 apart from x 60. A point half a column or half a row off, or
    // outside the grid, gives no colour, -1.
    const Case cases[] = {
        {"row 1, column 0: 1", reference, {60, 67}, 1},
        {"row 0, column 23: 0", reference, {60 + 27.96 * 23, 46}, 0},
        {"row 0, column 0: 73", reference, {60, 46}, 73},
        {"row 0, column 22: 95", reference, {60 + 27.96 * 22, 46}, 95},
        {"row 1, column 23: 24", reference, {60 + 27.96 * 23, 67}, 24},
        {"row 2, column 0: 25", reference, {60, 86}, 25},
        {"row 3, column 23: 72", reference, {60 + 27.96 * 23, 106}, 72},
        {"within the cell's edge", reference, {60 + 12, 67 + 8}, 1},
        {"between two columns", reference, {60 + 13.98, 67}, -1},
        {"between two rows", reference, {60, 76.5}, -1},
        {"left of the grid", reference, {30, 67}, -1},
        {"right of the grid", reference, {60 + 27.96 * 24, 67}, -1},
        {"above the grid", reference, {60, 20}, -1},
        {"twice the size: the plan scaled", twice, {60, 86}, 25},
        {"twice the size, between rows", twice, {60, 76.5}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        // The palette's frame is set by the scene; the twice case doubles its size and moves it.
        options.inspector.paletteFrame = c.palette;
        sim::SimLogic logic(desk, options);
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{.name = QStringLiteral("A")}, {.name = QStringLiteral("B")}, {.name = QStringLiteral("C")}});
        logic.tracks().select({0, 2});
        press(menuPath(accessibility().applicationElement(logic.pid()), {QStringLiteral("Track"), QStringLiteral("Assign Track Color…")}));
        desk.clock().advance(1s);
        ASSERT_NE(logic.palette(), nullptr);
        // Plan points scale with the frame. In the twice case, (60, 86) becomes (100 + 120, 200 +
        // 172) = (220, 372).
        const QPointF at(c.palette.left() + c.plan.x() * c.palette.width() / 737, c.palette.top() + c.plan.y() * c.palette.height() / 134);
        clickWith(at);
        QList<int> colours;
        for (const Track& t : logic.tracks().tracks())
            colours << t.color;
        // Only the selected A and C take the colour; B keeps -1.
        EXPECT_EQ(colours, (QList<int>{c.colour, -1, c.colour}));
        EXPECT_NE(logic.palette(), nullptr); // it stays open
    }
}
namespace {

// A drag as the builder makes it: the pointer moved there, the button down,
// dragged events along the way, the button up.
void dragWith(QPointF from, QPointF to)
{
    // Move, button down, five dragged steps at fifths of the way, then button up at the target.
    input().post(InputEvent::mouse(EventKind::MouseMoved, from));
    input().post(InputEvent::mouse(EventKind::MouseDown, from));
    for (int i = 1; i <= 5; ++i)
        input().post(InputEvent::mouse(EventKind::MouseDragged, from + (to - from) * i / 5.0));
    input().post(InputEvent::mouse(EventKind::MouseUp, to));
}

// The smallest left edge of a header's children: where its contents start.
double contentsLeft(const AxElement& header)
{
    // Starts at the largest double, which is returned unchanged if no child has a frame.
    double left = std::numeric_limits<double>::max();
    for (const AxElement& k : kids(header))
        if (const std::optional<QRectF> r = frame(k))
            left = std::min(left, r->left());
    return left;
}

// The header numbered so anywhere in the tracks area (members' groups included).
AxElement headerAnywhere(const sim::SimLogic& logic, int number)
{
    AxElement found;
    // Walks the whole area, members' groups included. The callback returns false once a match is
    // found, which ends the walk.
    axlecture::parcourir(sim::handle(logic.headerArea()), 10000, [&](const AxElement& e) {
        // Matches on the label's second word, as headerNumbered does.
        if (str(e, ax::Role) == QLatin1String("AXLayoutItem") && axlecture::label(e).section(QLatin1Char(' '), 1, 1) == QString::number(number))
            found = e;
        return found.isNull();
    });
    return found;
}

AxElement parentOf(const AxElement& e)
{
    return accessibility().attribute(e, ax::Parent).element();
}

QList<int> levels(const sim::SimTracks& tracks)
{
    QList<int> out;
    for (const Track& t : tracks.tracks())
        out << t.level;
    return out;
}

} // namespace
TEST(SimLogicPalette, ThePaletteMayShowOnlyAtTheSecondPressAndClosesThroughItsCloseControlOrNot)
{
    test::TempHome home;
    using Close = sim::SimLogic::InspectorScene::PaletteClose;
    {
        SCOPED_TRACE("second press");
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        // The first press shows nothing, even after a minute; the second press brings the palette
        // within a second.
        options.inspector.paletteSecondPress = true;
        sim::SimLogic logic(desk, options);
        const AxElement item = menuPath(accessibility().applicationElement(logic.pid()), {QStringLiteral("Track"), QStringLiteral("Assign Track Color…")});
        ASSERT_FALSE(item.isNull());
        accessibility().performAction(item, ax::Press);
        desk.clock().advance(60s);
        EXPECT_EQ(logic.palette(), nullptr);
        accessibility().performAction(item, ax::Press);
        desk.clock().advance(1s);
        EXPECT_NE(logic.palette(), nullptr);
    }
    const struct {
        Close close;
        sim::SimLogic::Language language;
        const char* title;     // the close control's title; empty: none to press
    } cases[] = {
        {Close::TitledButton, sim::SimLogic::Language::French, "Fermer"},
        {Close::TitledButton, sim::SimLogic::Language::English, "Close"},
        {Close::TitledButton, sim::SimLogic::Language::Spanish, "Cerrar"},
        {Close::None, sim::SimLogic::Language::French, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.inspector.paletteClose = c.close;
        options.language = c.language;
        sim::SimLogic logic(desk, options);
        const AxElement item = menuPath(accessibility().applicationElement(logic.pid()),
                                        {logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                                         logic.L3(QStringLiteral("Attribuer une couleur de piste…"), QStringLiteral("Assign Track Color…"),
                                                  QStringLiteral("Asignar color de pista…"))});
        accessibility().performAction(item, ax::Press);
        desk.clock().advance(1s);
        const AxElement palette = sim::handle(logic.palette());
        ASSERT_FALSE(palette.isNull());
        // No close button of the window's own.
        EXPECT_TRUE(accessibility().attribute(palette, ax::CloseButton).element().isNull());
        AxElement bouton;
        // The last child that has the close subrole, or any title at all, is kept.
        for (const AxElement& k : kids(palette))
            if (str(k, ax::Subrole) == QStringLiteral("AXCloseButton") || !str(k, ax::Title).isEmpty())
                bouton = k;
        if (*c.title == 0) {
            EXPECT_TRUE(bouton.isNull());
            continue;
        }
        ASSERT_FALSE(bouton.isNull());
        EXPECT_EQ(str(bouton, ax::Title), QString::fromUtf8(c.title));
        // The titled button is not a window close button.
        EXPECT_NE(str(bouton, ax::Subrole), QStringLiteral("AXCloseButton"));
        EXPECT_EQ(accessibility().performAction(bouton, ax::Press), AxStatus::Success);
        // Pressing it closes the palette at once.
        EXPECT_EQ(logic.palette(), nullptr);
    }
}


TEST(SimLogicIconPicker, TheTrackMenuOpensThePickerAsAPopoverOfTheTracksWindowAndEscapeClosesIt)
{
    test::TempHome home;
    struct Case {
        sim::SimLogic::Language language;
        const char* track;
        const char* item;
    };
    const Case cases[] = {
        {sim::SimLogic::Language::French, "Piste", "Attribuer une icône de piste…"},
        {sim::SimLogic::Language::English, "Track", "Assign Track Icon…"},
        {sim::SimLogic::Language::Spanish, "Pista", "Asignar icono de pista…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        desk.setFrontmost(logic.pid());
        const AxElement item = menuPath(accessibility().applicationElement(logic.pid()), {QString::fromUtf8(c.track), QString::fromUtf8(c.item)});
        ASSERT_FALSE(item.isNull());
        EXPECT_EQ(accessibility().performAction(item, ax::Press), AxStatus::Success);
        desk.clock().advance(logic.delays().command - 1ms);
        EXPECT_EQ(logic.iconPicker(), nullptr);
        desk.clock().advance(1ms);
        const AxElement picker = sim::handle(logic.iconPicker());
        ASSERT_FALSE(picker.isNull());
        // A popover, not a window.
        EXPECT_EQ(str(picker, ax::Role), QStringLiteral("AXPopover"));
        // Inside the tracks window, no window of its own.
        EXPECT_EQ(logic.iconPicker()->parent.lock(), logic.tracksWindow());
        EXPECT_EQ(windowsOf(logic).size(), 1);
        const QList<AxElement> cells = kids(picker);
        // 48 cells; the first is identified "icone.0", and every cell lies inside the picker.
        ASSERT_EQ(cells.size(), 48);
        EXPECT_EQ(str(cells.first(), QStringLiteral("AXIdentifier")), QStringLiteral("icone.0"));
        EXPECT_TRUE(frame(picker)->contains(*frame(cells.last())));

        // The item again: still one picker.
        accessibility().performAction(item, ax::Press);
        desk.clock().advance(1s);
        // A second press keeps the same picker, which appears only once among the window's
        // children.
        EXPECT_EQ(sim::handle(logic.iconPicker()), picker);
        EXPECT_EQ(kids(sim::handle(logic.tracksWindow())).count(picker), 1);

        // A key other than Escape leaves it; Escape closes it.
        input().post(InputEvent::key(EventKind::KeyDown, keys::Return, 0));
        // Return, sent as a key down only, leaves the picker open; Escape removes it at once.
        EXPECT_NE(logic.iconPicker(), nullptr);
        input().post(InputEvent::key(EventKind::KeyDown, keys::Escape, 0));
        EXPECT_EQ(logic.iconPicker(), nullptr);
    }
}

TEST(SimLogicTracks, TheDisclosureControlOpensAndClosesItsStackByClickPressOrValueAfterTheCommandDelay)
{
    sim::SimDesktop desk;
    using State = sim::SimTracks::DisclosureState;
    using Toggles = sim::SimTracks::Toggles;
    enum class Way { Click, Press, Value };
    struct Case {
        const char* what;
        State state;
        Toggles toggles;
        Way way;
        bool acts;
    };
    // A Value control tells 0 or 1, an Expanded control tells a bool, and a Nothing control tells
    // neither. Toggles switch off clicks, presses or value writes one at a time; a case acting
    // through a switched-off way expects no change.
    const Case cases[] = {
        {"a click (down and up on the control)", State::Value, {}, Way::Click, true},
        {"AXPress", State::Value, {}, Way::Press, true},
        {"AXValue set", State::Value, {}, Way::Value, true},
        {"a control telling only AXExpanded, clicked", State::Expanded, {}, Way::Click, true},
        {"a control telling nothing, pressed", State::Nothing, {}, Way::Press, true},
        {"deaf to clicks, clicked", State::Value, {.click = false}, Way::Click, false},
        {"deaf to clicks, pressed", State::Value, {.click = false}, Way::Press, true},
        {"deaf to presses, pressed", State::Value, {.press = false}, Way::Press, false},
        {"deaf to writes, AXValue set", State::Value, {.value = false}, Way::Value, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.tracks.state = c.state;
        options.tracks.toggles = c.toggles;
        sim::SimLogic logic(desk, options);
        desk.setFrontmost(logic.pid());
        sim::SimTracks& tracks = logic.tracks();
        // Cordes is closed, with Violons and Altos at 1 and 2; Harpe at 3 is numbered 4.
        const int stack = tracks.addStack(QStringLiteral("Cordes"), {QStringLiteral("Violons"), QStringLiteral("Altos")}, Kind::SummingStack, false);
        tracks.add({.name = QStringLiteral("Harpe")});
        const AxElement header = headerNumbered(logic, 1);
        const AxElement control = kids(header).value(0);

        // What the control tells of the closed stack.
        const auto tells = [&](std::optional<bool> open) {
            // number() and boolean() give optionals, so an attribute that does not answer compares
            // as nullopt.
            const AxReply value = accessibility().attribute(control, ax::Value);
            const AxReply expanded = accessibility().attribute(control, ax::Expanded);
            EXPECT_EQ(value.ok() ? value.number() : std::nullopt,
                      c.state == State::Value && open ? std::optional<double>(*open ? 1.0 : 0.0) : std::nullopt);
            EXPECT_EQ(expanded.ok() ? expanded.boolean() : std::nullopt, c.state == State::Expanded ? open : std::nullopt);
        };
        tells(false);
        const auto act = [&](bool open) {
            switch (c.way) {
            case Way::Click:
                clickWith(frame(control)->center());
                break;
            case Way::Press:
                EXPECT_EQ(accessibility().performAction(control, ax::Press), AxStatus::Success);
                break;
            case Way::Value:
                // 2.0 is written to open and 0.0 to close.
                EXPECT_EQ(accessibility().setAttribute(control, ax::Value, open ? 2.0 : 0.0), AxStatus::Success);
                break;
            }
        };

        // Opened the command delay later, the members shown, the control the same
        // element telling the new state; the stack's header selects nothing.
        act(true);
        // Nothing changes until the command delay.
        EXPECT_FALSE(tracks.tracks().at(stack).open);
        EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 4}));
        desk.clock().advance(logic.delays().command);
        EXPECT_EQ(tracks.tracks().at(stack).open, c.acts);
        // Once open, the members' headers 2 and 3 come after 4.
        EXPECT_EQ(numbersOf(headerLabels(logic)), c.acts ? (QList<int>{1, 4, 2, 3}) : (QList<int>{1, 4}));
        tells(c.acts);
        // Acting on the control selects no track.
        EXPECT_TRUE(tracks.selected().isEmpty());
        if (!c.acts) {
            desk.quit(logic.app());
            continue;
        }
        // And closed again the same way.
        act(false);
        desk.clock().advance(logic.delays().command);
        EXPECT_FALSE(tracks.tracks().at(stack).open);
        EXPECT_EQ(numbersOf(headerLabels(logic)), (QList<int>{1, 4}));
        tells(false);

        // A control that tells no value takes none; a value must be a number.
        const AxStatus write = accessibility().setAttribute(control, ax::Value, 1.0);
        // Written directly with 1.0, a Value control opens the stack after the delay; the other
        // controls refuse the write.
        EXPECT_EQ(write, c.state == State::Value ? AxStatus::Success : AxStatus::AttributeUnsupported);
        // A string is refused by type on a Value control, and refused as unsupported on the
        // others.
        EXPECT_EQ(accessibility().setAttribute(control, ax::Value, QStringLiteral("1")),
                  c.state == State::Value ? AxStatus::IllegalArgument : AxStatus::AttributeUnsupported);
        desk.clock().advance(logic.delays().command);
        EXPECT_EQ(tracks.tracks().at(stack).open, c.state == State::Value);
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, UnderAnAlertTheDisclosureControlDoesNothing)
{
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    sim::SimTracks& tracks = logic.tracks();
    const int stack = tracks.addStack(QStringLiteral("Cordes"), {QStringLiteral("Violons")}, Kind::SummingStack, false);
    const AxElement control = kids(headerNumbered(logic, 1)).value(0);
    // The alert blocks the control.
    logic.showAlert({QStringLiteral("Plug-in crashed")}, {QStringLiteral("OK")});

    clickWith(frame(control)->center());
    // The press and the write answer Success, yet nothing opens.
    EXPECT_EQ(accessibility().performAction(control, ax::Press), AxStatus::Success);
    EXPECT_EQ(accessibility().setAttribute(control, ax::Value, 1.0), AxStatus::Success);
    desk.clock().advance(logic.delays().command);
    EXPECT_FALSE(tracks.tracks().at(stack).open);
}

TEST(SimLogicTracks, MembersAreIndentedAndAsTheSceneChoosesHeldInAGroupOfTheirStack)
{
    sim::SimDesktop desk;
    for (const bool groups : {false, true}) {
        SCOPED_TRACE(groups);
        sim::SimLogic::Options options;
        options.tracks.memberGroups = groups;
        // Each level indents 20 points.
        options.tracks.indent = 20;
        sim::SimLogic logic(desk, options);
        sim::SimTracks& tracks = logic.tracks();
        tracks.setTracks({{.name = QStringLiteral("Piano")},
                          {.name = QStringLiteral("Bois"), .kind = Kind::FolderStack},
                          {.name = QStringLiteral("Flûtes"), .level = 1},
                          {.name = QStringLiteral("Banque"), .kind = Kind::SummingStack, .level = 1},
                          {.name = QStringLiteral("Hautbois"), .level = 2},
                          {.name = QStringLiteral("Harpe")}});

        // Each header's contents start at its level's indentation (its control or
        // its icon first), whatever it is.
        QList<double> lefts;
        for (int n = 1; n <= 6; ++n)
            lefts << contentsLeft(headerAnywhere(logic, n));
        // 226 at level 0, 246 at level 1 and 266 at level 2: 226 + 20 × level.
        EXPECT_EQ(lefts, (QList<double>{226, 226, 246, 246, 266, 226}));

        // The members' parent: the list beside their stack, or a group of their
        // stack's inside the one that holds the stack.
        const AxElement list = parentOf(headerAnywhere(logic, 1));
        EXPECT_EQ(str(list, ax::Role), QStringLiteral("AXLayoutArea"));
        EXPECT_EQ(parentOf(headerAnywhere(logic, 2)), list);
        EXPECT_EQ(parentOf(headerAnywhere(logic, 6)), list);
        const AxElement ofBois = parentOf(headerAnywhere(logic, 3));
        const AxElement ofBanque = parentOf(headerAnywhere(logic, 5));
        EXPECT_EQ(parentOf(headerAnywhere(logic, 4)), ofBois);
        // With groups, Bois's members sit in a group inside the list, and Banque's member in a
        // group inside Bois's group.
        if (groups) {
            EXPECT_EQ(str(ofBois, ax::Role), QStringLiteral("AXGroup"));
            EXPECT_EQ(parentOf(ofBois), list);
            EXPECT_EQ(str(ofBanque, ax::Role), QStringLiteral("AXGroup"));
            EXPECT_EQ(parentOf(ofBanque), ofBois);
        } else {
            EXPECT_EQ(ofBois, list);
            EXPECT_EQ(ofBanque, list);
        }

        // Closed, a stack's group goes with its members' headers.
        tracks.setOpen(3, false);
        // Closing Banque drops its group when groups are on. Banque's own header stays in Bois's
        // group.
        EXPECT_EQ(accessibility().attribute(ofBanque, ax::Role).status, groups ? AxStatus::InvalidElement : AxStatus::Success);
        EXPECT_EQ(parentOf(headerAnywhere(logic, 4)), ofBois);
        desk.quit(logic.app());
    }
}

TEST(SimLogicTracks, ADragFromAHeadersNameAreaMovesItsTrackWithWhatItHoldsBeforeOrAfterTheHeaderItEndsOn)
{
    sim::SimDesktop desk;
    // Indices: 0 A; 1 Cordes with 2 Violons and 3 Altos; 4 Banque with 5 X and 6 Y; 7 Z.
    const QList<Track> start{{.name = QStringLiteral("A")},
                             {.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack},
                             {.name = QStringLiteral("Violons"), .level = 1},
                             {.name = QStringLiteral("Altos"), .level = 1},
                             {.name = QStringLiteral("Banque"), .kind = Kind::SummingStack},
                             {.name = QStringLiteral("X"), .level = 1},
                             {.name = QStringLiteral("Y"), .level = 1},
                             {.name = QStringLiteral("Z")}};
    enum class Part { Name, Upper, Lower, Control, Below };
    struct Case {
        const char* what;
        int from;
        Part grab;
        int onto;
        Part drop;
        const char* names;   // empty: nothing moves
        QList<int> levels;
    };
    // Dropping on a header's upper part puts the track before that header. Dropping on the lower
    // part puts it after that header, or after everything a stack holds. Banque dropped on
    // Violons's upper part goes first in Cordes, with its members at level 2. Dropping on its own
    // member, below every header, or starting from the control moves nothing.
    const Case cases[] = {
        {"a stack onto the upper part of a member: first in that stack", 4, Part::Name, 2, Part::Upper,
         "A Cordes Banque X Y Violons Altos Z", {0, 0, 1, 2, 2, 1, 1, 0}},
        {"onto a track at the top level", 4, Part::Name, 0, Part::Upper, "Banque X Y A Cordes Violons Altos Z", {0, 1, 1, 0, 0, 1, 1, 0}},
        {"onto the lower part of a member: right after it", 4, Part::Name, 2, Part::Lower,
         "A Cordes Violons Banque X Y Altos Z", {0, 0, 1, 1, 2, 2, 1, 0}},
        {"a track onto the lower part of a stack: after what it holds", 0, Part::Name, 1, Part::Lower,
         "Cordes Violons Altos A Banque X Y Z", {0, 1, 1, 0, 0, 1, 1, 0}},
        {"a member out of its stack", 2, Part::Name, 7, Part::Upper, "A Cordes Altos Banque X Y Violons Z", {0, 0, 1, 0, 1, 1, 0, 0}},
        {"onto its own member", 4, Part::Name, 5, Part::Upper, "", {}},
        {"where no header is", 4, Part::Name, 7, Part::Below, "", {}},
        {"from the disclosure control", 4, Part::Control, 2, Part::Upper, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic logic(desk, {});
        desk.setFrontmost(logic.pid());
        sim::SimTracks& tracks = logic.tracks();
        tracks.setTracks(start);
        // Name is the name area. Upper and Lower are 3 points inside the top and bottom edges.
        // Control is the disclosure control. Below is 30 points under the header.
        const auto at = [&](int index, Part part) {
            const QRectF r = *tracks.headerFrame(index);
            switch (part) {
            case Part::Name:
                return QPointF(r.left() + 50, r.top() + 20);
            case Part::Upper:
                return QPointF(r.left() + 50, r.top() + 3);
            case Part::Lower:
                return QPointF(r.left() + 50, r.bottom() - 3);
            case Part::Control:
                return QPointF(r.left() + 12, r.top() + 20);
            case Part::Below:
                return QPointF(r.left() + 50, r.bottom() + 30);
            }
            return QPointF();
        };
        // The first header's element, used to show the list is rebuilt only when something moves.
        const AxElement before = headerNumbered(logic, 1);
        dragWith(at(c.from, c.grab), at(c.onto, c.drop));

        // Moved the command delay later; the list rebuilt.
        const QStringList was{QStringLiteral("A"), QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("Altos"),
                              QStringLiteral("Banque"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        const QList<int> wasLevels{0, 0, 1, 1, 0, 1, 1, 0};
        // Nothing moves before the command delay.
        EXPECT_EQ(tracks.names(), was);
        EXPECT_EQ(levels(tracks), wasLevels);
        desk.clock().advance(logic.delays().command);
        const QString expected = QString::fromUtf8(c.names);
        EXPECT_EQ(tracks.names(), expected.isEmpty() ? was : expected.split(QLatin1Char(' ')));
        EXPECT_EQ(levels(tracks), c.levels.isEmpty() ? wasLevels : c.levels);
        EXPECT_EQ(accessibility().attribute(before, ax::Role).status, expected.isEmpty() ? AxStatus::Success : AxStatus::InvalidElement);
        // No stack was opened or closed by the drag.
        for (const Track& t : tracks.tracks())
            EXPECT_TRUE(!t.isStack() || t.open);
        desk.quit(logic.app());
    }
}

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// The vertical middle of an element's frame.
qreal middleY(const AxElement& e)
{
    // 0 when the element has no frame.
    return frame(e).value_or(QRectF()).center().y();
}

// The strips the pane lists, read as a driver reads them: the value of each
// group's last text field.
QStringList listedStrips(const sim::SimLogic& logic)
{
    QStringList out;
    // Each strip's name is the value of its group's last child.
    for (const sim::NodePtr& group : logic.mixerStripGroups())
        out << str(kids(sim::handle(group)).last(), ax::Value);
    return out;
}

// The pane's radio button of that title.
AxElement radio(const sim::SimLogic& logic, const QString& title)
{
    const sim::NodePtr pane = logic.mixerPane();
    // Null when no pane shows or no radio button has that title.
    const sim::NodePtr b = pane ? pane->find(QStringLiteral("AXRadioButton"), title) : nullptr;
    return b ? sim::handle(b) : AxElement();
}

} // namespace

TEST(SimLogicMixerPane, EachStripShowsItsSlotsOnTheLabelledRowsWithItsVolumeSwitchesAndName)
{
    test::TempHome home;
    using SlotLabel = sim::SimLogic::SlotLabel;
    using SlotText = sim::SimLogic::SlotText;
    using Language = sim::SimLogic::Language;
    // Slot labels go in Description, in Help, or nowhere, and slot texts in Value or Title. The
    // stereo entries are the start of the expected output titles.
    const struct {
        Language language;
        SlotLabel label;
        SlotText text;
        const char* open;
        const char* inputLabel;
        const char* outputLabel;
        const char* rows[2];
        const char* stereo;
    } cases[] = {
        {Language::French, SlotLabel::Description, SlotText::Value, "ouvrir", "Slot d’entrée", "Slot de sortie", {"Entrée", "Sortie"}, "Sortie st"},
        {Language::English, SlotLabel::Help, SlotText::Title, "open", "Input slot", "Output slot", {"Input", "Output"}, "Stereo Out"},
        {Language::Spanish, SlotLabel::Description, SlotText::Title, "abrir", "Ranura de entrada", "Ranura de salida", {"Entrada", "Salida"}, "Salida est"},
        {Language::English, SlotLabel::None, SlotText::Value, "open", "", "", {"Input", "Output"}, "Stereo Out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputLabel);
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = c.language};
        // An instrument strip with a plug-in and output Bus 100, an aux strip with input Bus 3,
        // and an audio strip with input In 1.
        options.mixer.strips = {MixerStrip(QStringLiteral("Violons"), StripKind::Instrument, QStringLiteral("Kontakt 8"), QStringLiteral("Bus 100")),
                                MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3")),
                                MixerStrip(QStringLiteral("Voix"), StripKind::Audio, QStringLiteral("In 1"))};
        options.mixer.slotLabel = c.label;
        options.mixer.slotText = c.text;
        sim::SimLogic logic(desk, options);
        const AxElement pane = sim::handle(logic.showMixerPane());
        EXPECT_EQ(listedStrips(logic), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev"), QStringLiteral("Voix")}));

        // The row labels: static texts valued with the row's name.
        std::optional<qreal> inputRow;
        std::optional<qreal> outputRow;
        // The row labels are found by their values, and their vertical middles mark the rows.
        axlecture::parcourir(pane, 600, [&](const AxElement& e) {
            if (str(e, ax::Role) == QStringLiteral("AXStaticText")) {
                if (str(e, ax::Value) == QString::fromUtf8(c.rows[0]))
                    inputRow = middleY(e);
                if (str(e, ax::Value) == QString::fromUtf8(c.rows[1]))
                    outputRow = middleY(e);
            }
            return true;
        });
        ASSERT_TRUE(inputRow && outputRow);
        EXPECT_LT(*inputRow, *outputRow);

        // The slot text is read from whichever attribute the scene chose.
        const auto slotText = [&](const AxElement& b) { return str(b, c.text == SlotText::Value ? ax::Value : ax::Title); };
        // The label is read from both attributes; at most one of them is set.
        const auto slotLabel = [&](const AxElement& b) { return str(b, ax::Description) + str(b, ax::Help); };
        const QList<sim::NodePtr> groups = logic.mixerStripGroups();
        ASSERT_EQ(groups.size(), 3);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            SCOPED_TRACE(i);
            const QList<AxElement> controls = kids(sim::handle(groups.at(i)));
            QList<AxElement> buttons;      // buttons that are no switch
            QList<AxElement> onInputRow;
            QList<AxElement> fields;
            int switches = 0;
            // Switches are counted separately. Other buttons are gathered, and those on the input
            // row are noted.
            for (const AxElement& e : controls) {
                const QString role = str(e, ax::Role);
                if (role == QStringLiteral("AXTextField"))
                    fields << e;
                if (role != QStringLiteral("AXButton") && role != QStringLiteral("AXMenuButton"))
                    continue;
                if (str(e, ax::Subrole) == QStringLiteral("AXSwitch")) {
                    ++switches;
                    continue;
                }
                buttons << e;
                // Within one point of the input row's middle.
                if (qAbs(middleY(e) - *inputRow) < 1)
                    onInputRow << e;
            }
            EXPECT_EQ(switches, 3); // the slot's, mute and solo
            // The volume field, then the name field, last of the strip.
            ASSERT_EQ(fields.size(), 2);
            // The name field is the strip's last control.
            EXPECT_EQ(fields.last(), controls.last());
            EXPECT_FALSE(LL::est(axlecture::label(fields.first()), QStringLiteral("nom")));
            EXPECT_TRUE(LL::est(axlecture::label(fields.last()), QStringLiteral("nom")));

            // The output slot on the Output row.
            QList<AxElement> outputs;
            for (const AxElement& b : buttons)
                if (qAbs(middleY(b) - *outputRow) < 1)
                    outputs << b;
            ASSERT_EQ(outputs.size(), 1);
            EXPECT_EQ(slotLabel(outputs.first()), QString::fromUtf8(c.outputLabel));
            // The instrument strip outputs to Bus 100; the others show the stereo output.
            EXPECT_EQ(slotText(outputs.first()), i == 0 ? QStringLiteral("Bus 100") : QString::fromUtf8(c.stereo));

            if (i == 0) {
                // The instrument slot and its open button, no input slot.
                ASSERT_EQ(onInputRow.size(), 2);
                EXPECT_EQ(slotText(onInputRow.first()), QStringLiteral("Kontakt 8"));
                EXPECT_EQ(str(onInputRow.last(), ax::Title), QString::fromUtf8(c.open));
                // When the scene gives no input label, "-" is compared instead, because an empty
                // label would equal every unlabelled button.
                for (const AxElement& b : buttons)
                    EXPECT_NE(slotLabel(b), QString::fromUtf8(c.inputLabel).isEmpty() ? QStringLiteral("-") : QString::fromUtf8(c.inputLabel));
            } else {
                // The other strips each have a single, labelled input slot.
                ASSERT_EQ(onInputRow.size(), 1);
                EXPECT_EQ(slotLabel(onInputRow.first()), QString::fromUtf8(c.inputLabel));
                EXPECT_EQ(slotText(onInputRow.first()), i == 1 ? QStringLiteral("Bus 3") : QStringLiteral("In 1"));
            }
            // Without a label, no button says "slot" or "ranura" anywhere.
            if (c.label == SlotLabel::None)
                for (const AxElement& b : buttons) {
                    const QString all = (str(b, ax::Description) + str(b, ax::Help) + str(b, ax::Title)).toLower();
                    EXPECT_FALSE(all.contains(QStringLiteral("slot")) || all.contains(QStringLiteral("ranura"))) << all.toStdString();
                }
        }
    }
}

TEST(SimLogicMixerPane, TheTracksViewListsTheTracksStripsUntilAllIsPressedAndNarrowStripsTakeLessRoom)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options{.language = sim::SimLogic::Language::French};
    // Rev is an aux strip built with false as its last argument, and the Tracks view does not list
    // it.
    options.mixer.strips = {QStringLiteral("Violons"), MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"), {}, false),
                            QStringLiteral("Altos")};
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    const QStringList tracks{QStringLiteral("Violons"), QStringLiteral("Altos")};
    EXPECT_EQ(listedStrips(logic), tracks);
    EXPECT_EQ(logic.mixerView(), sim::SimLogic::MixerView::Tracks);
    // The width of a wide strip, for comparison with the narrow ones.
    const qreal wide = frame(sim::handle(logic.mixerStripGroups().first()))->width();

    // Tout: selected at once, the strips follow Logic's pace.
    press(radio(logic, QStringLiteral("Tout")));
    // The radio button is selected at once; the strips follow after the command delay.
    EXPECT_EQ(accessibility().attribute(radio(logic, QStringLiteral("Tout")), ax::Value).number(), 1.0);
    desk.clock().advance(logic.delays().command - 1ms);
    EXPECT_EQ(listedStrips(logic), tracks);
    desk.clock().advance(1ms);
    EXPECT_EQ(listedStrips(logic), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev"), QStringLiteral("Altos")}));

    // Pressing the selected view again redraws nothing: the strips keep their elements.
    const AxElement first = sim::handle(logic.mixerStripGroups().first());
    press(radio(logic, QStringLiteral("Tout")));
    desk.clock().advance(1s);
    // The second press keeps the same group elements.
    EXPECT_EQ(sim::handle(logic.mixerStripGroups().first()), first);
    EXPECT_EQ(str(first, ax::Role), QStringLiteral("AXGroup"));

    // Étroites: the same strips, narrower and closer together.
    press(radio(logic, QStringLiteral("Étroites")));
    desk.clock().advance(logic.delays().command);
    EXPECT_TRUE(logic.mixerNarrow());
    EXPECT_EQ(listedStrips(logic).size(), 3);
    const QList<sim::NodePtr> groups = logic.mixerStripGroups();
    const QRectF a = *frame(sim::handle(groups.at(0)));
    const QRectF b = *frame(sim::handle(groups.at(1)));
    // Narrow strips are narrower and closer together.
    EXPECT_LT(a.width(), wide);
    EXPECT_LT(b.left() - a.left(), wide);
    // The old strips' elements are gone.
    EXPECT_EQ(str(first, ax::Role), QString());

    // The view and width outlive the pane; Unique lists one track's strip.
    logic.hideMixerPane();
    logic.showMixerPane();
    // The view and the width come back with the pane.
    EXPECT_EQ(listedStrips(logic).size(), 3);
    EXPECT_EQ(accessibility().attribute(radio(logic, QStringLiteral("Étroites")), ax::Value).number(), 1.0);
    press(radio(logic, QStringLiteral("Unique")));
    desk.clock().advance(logic.delays().command);
    // Unique lists a single strip.
    EXPECT_EQ(listedStrips(logic), QStringList{QStringLiteral("Violons")});
}

TEST(SimLogicMixerPane, AStripMadeWhileThePaneShowsIsListedOnlyOnceThePaneIsShownAgain)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic::Options options;
    options.mixer.view = sim::SimLogic::MixerView::All;
    sim::SimLogic logic(desk, options);
    logic.showMixerPane();
    // A new aux strip is added while the pane shows. The app knows two strips, but the pane still
    // lists one.
    logic.addMixerStrip(MixerStrip(QStringLiteral("Aux 1"), StripKind::Aux, QStringLiteral("Bus 1"), {}, false));
    EXPECT_EQ(logic.mixerStrips().size(), 2);
    EXPECT_EQ(listedStrips(logic), QStringList{QStringLiteral("Inst 1")});
    // Not even when the strips are redrawn.
    press(radio(logic, QStringLiteral("Narrow")));
    desk.clock().advance(logic.delays().command);
    // Even a redraw by a view button leaves the new strip out.
    EXPECT_EQ(listedStrips(logic), QStringList{QStringLiteral("Inst 1")});

    // Hidden and shown again through X, as a user would.
    desk.setFrontmost(logic.pid());
    keyPress(keys::X);
    desk.clock().advance(logic.delays().command);
    // Hidden, the pane lists no groups; shown again, it lists both strips.
    EXPECT_TRUE(logic.mixerStripGroups().isEmpty());
    keyPress(keys::X);
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(listedStrips(logic), (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Aux 1")}));
}

TEST(SimLogicProject, TheSaveWritesTheTrackListItsInterfaceShows)
{
    test::TempHome home;
    sim::SimDesktop desk;
    namespace fx = test::logic;
    fx::ProjectBuilder builder;
    // Violons carries one plug-in.
    builder.addTrack(QStringLiteral("Violons"), {.plugins = {3}});
    builder.addTrack(QStringLiteral("Altos"));
    builder.addTrack(QStringLiteral("Vide"));
    const QString package = builder.writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    const QString data = package + QStringLiteral("/Alternatives/000/ProjectData");
    sim::SimLogic logic(desk, {.projectOpen = false});
    // Opened directly, without the open delay.
    logic.openProject(QStringLiteral("Essai"), package);

    // Through the interface: a stack made of two tracks, a folder of a stem track,
    // a new track, and the last one deleted.
    using Kind = sim::SimTracks::Kind;
    using Track = sim::SimTracks::Track;
    // Vide is left out, so it is deleted, and Cors is new.
    logic.tracks().setTracks({Track{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack},
                              Track{.name = QStringLiteral("Violons"), .level = 1},
                              Track{.name = QStringLiteral("Altos"), .level = 1},
                              Track{.name = QStringLiteral("STEMS"), .kind = Kind::FolderStack},
                              Track{.name = QStringLiteral("STEM Cordes"), .kind = Kind::Auxiliary, .level = 1},
                              Track{.name = QStringLiteral("Cors")}});
    logic.save();
    // save() needs only saveDone.
    desk.clock().advance(logic.delays().saveDone);

    // Read back as a user's project: every track by its place, its name and level.
    const ProjetDirect::Projet saved = ProjetDirect::ouvrirProjet(data);
    // The saved project is read back with ProjetDirect, and the trak chunks are sorted by position
    // to give the list order.
    const QHash<qint64, ProjetDirect::MorceauPtr> envis = ProjetDirect::enviParObjet(saved.morceaux);
    QList<std::pair<qint64, QString>> traks;
    for (const ProjetDirect::MorceauPtr& m : saved.morceaux)
        if (m->est(ProjetDirect::Tag::trak))
            traks << std::pair{ProjetDirect::positionPiste(*m), ProjetDirect::nomEnvi(*envis.value(ProjetDirect::enviDePiste(*m)))};
    std::sort(traks.begin(), traks.end());
    QStringList noms;
    for (const auto& t : traks)
        noms << t.second;
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("Altos"), QStringLiteral("STEMS"),
                                 QStringLiteral("STEM Cordes"), QStringLiteral("Cors")}));
    // The instrument tracks with their stacks (the stem track is an auxiliary one).
    using PM = ProjetDirect::PisteModele;
    // The auxiliary track STEM Cordes is not among the instrument tracks.
    EXPECT_EQ(ProjetDirect::modelePistes(ProjetDirect::pistesInstrument(saved.morceaux), saved.morceaux),
              (QList<PM>{PM{QStringLiteral("Cordes"), 0, true}, PM{QStringLiteral("Violons"), 1, false}, PM{QStringLiteral("Altos"), 1, false},
                         PM{QStringLiteral("STEMS"), 0, true}, PM{QStringLiteral("Cors"), 0, false}}));
    // A kept track keeps its strip and plug-in; the deleted one's records are gone.
    EXPECT_EQ(fx::withTag(saved.morceaux, ProjetDirect::Tag::aucu).size(), 1u);
    for (const ProjetDirect::MorceauPtr& e : envis)
        EXPECT_NE(ProjetDirect::nomEnvi(*e), QStringLiteral("Vide"));
    // The file holds exactly the bytes of the app's project data.
    EXPECT_EQ(ProjetDirect::octetsProjet(logic.projectData()), readAll(data));

    // Opened again, Logic shows what it saved.
    logic.closeProject();
    logic.openProject(QStringLiteral("Essai"), package);
    // After reopening, the shown list leaves out the auxiliary track.
    EXPECT_EQ(logic.tracks().names(), (QStringList{QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("Altos"),
                                                   QStringLiteral("STEMS"), QStringLiteral("Cors")}));
}

TEST(SimLogicTracks, TheShownHeadersMoveSidewaysWithTheAreaWhenTheLibraryShows)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    logic.tracks().setTracks(sim::SimTracks::numbered(30));
    // 30 tracks scrolled by 200, so the first few headers are out of view.
    logic.tracks().scrollTo(200);
    // The area's left edge before the Library shows.
    const double avant = logic.tracks().areaFrame().left();

    // View › Show Library: the pane takes the window's left part, the tracks area
    // moves right, and so does every header it shows, read or not before.
    press(sim::handle(logic.item({QStringLiteral("View"), QStringLiteral("Show Library")})));
    // After the command delay, the Library takes the window's left part.
    desk.clock().advance(logic.delays().command);
    const QRectF area = logic.tracks().areaFrame();
    ASSERT_GT(area.left(), avant);
    const QList<AxElement> headers = ofRole(sim::handle(logic.tracks().list()), QStringLiteral("AXLayoutItem"));
    ASSERT_FALSE(headers.isEmpty());
    for (const AxElement& h : headers) {
        const std::optional<QRectF> f = frame(h);
        ASSERT_TRUE(f);
        // Every listed header starts at the area's new left edge, and none of its children lies
        // left of it.
        EXPECT_EQ(f->left(), area.left());
        for (const AxElement& k : kids(h))
            if (const std::optional<QRectF> kf = frame(k)) {
                EXPECT_GE(kf->left(), area.left());
            }
    }
    // Scrolled afterwards, the headers that stay keep to the area too.
    logic.tracks().scrollTo(0);
    // Headers that come into view at offset 0 line up with the area too.
    for (const AxElement& h : ofRole(sim::handle(logic.tracks().list()), QStringLiteral("AXLayoutItem")))
        EXPECT_EQ(frame(h)->left(), area.left());
    // A click where a header shows selects its track.
    const QList<AxElement> shown = ofRole(sim::handle(logic.tracks().list()), QStringLiteral("AXLayoutItem"));
    const QRectF premier = *frame(shown.first());
    // A click 60 points in and 10 down on the first shown header selects one track.
    input().post(InputEvent::mouse(EventKind::MouseDown, premier.topLeft() + QPointF(60, 10)));
    input().post(InputEvent::mouse(EventKind::MouseUp, premier.topLeft() + QPointF(60, 10)));
    EXPECT_EQ(logic.tracks().selected().size(), 1);
}
