// The simulated Logic Pro answers what the drivers rely on, read and pressed
// through the automation layer only.

#include "automation/axlecture.h"
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Children of a role.
QList<AxElement> ofRole(const AxElement& e, const QString& role)
{
    QList<AxElement> out;
    for (const AxElement& k : kids(e))
        if (str(k, ax::Role) == role)
            out << k;
    return out;
}

// A walk through the menu bar by normalised labels, as the drivers do it.
AxElement menuPath(const AxElement& app, const QStringList& path)
{
    const AxElement bar = accessibility().attribute(app, ax::MenuBar).element();
    QList<AxElement> candidates = ofRole(bar, QStringLiteral("AXMenuBarItem"));
    AxElement match;
    for (const QString& label : path) {
        match = {};
        for (const AxElement& c : candidates)
            if (LogicBuilder::norm(axlecture::label(c)) == LogicBuilder::norm(label)) {
                match = c;
                break;
            }
        if (match.isNull())
            return {};
        candidates.clear();
        for (const AxElement& m : ofRole(match, QStringLiteral("AXMenu")))
            candidates << ofRole(m, QStringLiteral("AXMenuItem"));
    }
    return match;
}

} // namespace

TEST(SimLogic, EnglishLogicAnswersAMenuWalkAndSavesItsProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString package = home.home(QStringLiteral("Music/Essai.logicx"));
    sim::SimLogic::Options options;
    options.language = sim::SimLogic::Language::English;
    options.packagePath = package;
    sim::SimLogic logic(desk, options);
    const QString data = package + QStringLiteral("/Alternatives/000/ProjectData");
    const QDateTime before = QFileInfo(data).lastModified();

    // Found as the drivers find it: by bundle identifier, then its element.
    const QList<RunningApplication> running = workspace().runningApplications(QStringLiteral("com.apple.logic10"));
    ASSERT_EQ(running.size(), 1);
    LogicBuilder b;
    b.logic = running.first();
    b.app = accessibility().applicationElement(running.first().pid);
    EXPECT_EQ(accessibility().setMessagingTimeout(b.app, 4.0), AxStatus::Success);
    EXPECT_EQ(logic.app().messagingTimeout, 4.0);

    const QList<AxElement> windows = accessibility().attribute(b.app, ax::Windows).elements();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(str(windows.first(), ax::Title), QStringLiteral("Essai - Tracks"));

    // "Fichier" is not an English title; the English path is.
    EXPECT_TRUE(menuPath(b.app, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}).isNull());
    const AxElement save = menuPath(b.app, {QStringLiteral("File"), QStringLiteral("save")});
    ASSERT_FALSE(save.isNull());
    EXPECT_EQ(accessibility().performAction(save, ax::Press), AxStatus::Success);
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("File > Save")});

    // Logic gets to the command a little later; the ".bak" shows while it writes.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".bak")));
    b.pause(0.3);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral(".bak")));
    b.pause(0.5);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".bak")));
    EXPECT_GT(QFileInfo(data).lastModified(), before);

    // Ellipsis and check mark.
    EXPECT_FALSE(menuPath(b.app, {QStringLiteral("Track"), QStringLiteral("Assign Track Color")}).isNull());
    const AxElement library = menuPath(b.app, {QStringLiteral("View"), QStringLiteral("Show Library")});
    EXPECT_EQ(str(library, ax::MenuItemMarkChar), QString());
    accessibility().performAction(library, ax::Press);
    b.pause(0.2);
    EXPECT_FALSE(str(library, ax::MenuItemMarkChar).isEmpty());

    // The Window menu lists the tracks window; closing the project empties both.
    EXPECT_FALSE(menuPath(b.app, {QStringLiteral("Window"), QStringLiteral("Essai - Tracks")}).isNull());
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
    options.projectName = QStringLiteral("Projet");
    sim::SimLogic logic(desk, options);
    const AxElement app = accessibility().applicationElement(logic.pid());
    EXPECT_EQ(str(accessibility().attribute(app, ax::Windows).elements().value(0), ax::Title), QStringLiteral("Projet - Pistes"));
    EXPECT_FALSE(menuPath(app, {QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d'instrument logiciel")}).isNull());

    LogicBuilder b;
    b.logic = workspace().runningApplication(logic.pid());
    b.key(keys::S, keys::CommandFlag);
    b.pause(0.2);
    EXPECT_EQ(logic.saves(), 1);
    EXPECT_EQ(desk.events().first().frontmostPid, logic.pid());
}

TEST(SimLogic, AlertButtonsPopupSearchAndPluginWindows)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    const AxElement app = accessibility().applicationElement(logic.pid());

    sim::NodePtr alert = logic.showAlert({QStringLiteral("The Audio Unit “Kontakt 8” had a problem.")}, {QStringLiteral("Recover"), QStringLiteral("Cancel")});
    const AxElement alertEl = sim::handle(alert);
    EXPECT_EQ(str(alertEl, ax::Subrole), QStringLiteral("AXDialog"));
    EXPECT_EQ(str(alertEl, ax::Title), QString());
    const QList<AxElement> buttons = ofRole(alertEl, QStringLiteral("AXButton"));
    ASSERT_EQ(buttons.size(), 2);
    accessibility().performAction(buttons.first(), ax::Press);
    EXPECT_EQ(logic.alertAnswers(), QStringList{QStringLiteral("Recover")});
    EXPECT_EQ(accessibility().attribute(app, ax::Windows).elements().size(), 1);

    // Pop-up with a search field: typed text, Down, Return take the first hit.
    logic.openPopup({QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Bus 12")}, true);
    desk.clock().advance(300ms); // the field takes the focus a moment after the menu opens
    const AxElement focused = accessibility().attribute(app, ax::FocusedUIElement).element();
    EXPECT_EQ(str(focused, ax::Role), QStringLiteral("AXTextField"));
    EXPECT_EQ(ofRole(app, QStringLiteral("AXMenu")).size(), 1);
    KontaktResaver bot;
    bot.app = workspace().runningApplication(logic.pid());
    bot.type(QStringLiteral("Bus 12"));
    EXPECT_EQ(KontaktResaver::axValue(focused), QStringLiteral("Bus 12"));
    bot.key(keys::Down);
    bot.key(keys::Return);
    EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 120")});
    EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());

    // Plug-in window: a Compare control and a close button that closes it.
    sim::NodePtr plugin = logic.addPluginWindow(QStringLiteral("Inst 1"));
    const AxElement close = accessibility().attribute(sim::handle(plugin), ax::CloseButton).element();
    ASSERT_FALSE(close.isNull());
    EXPECT_TRUE(plugin->find(QStringLiteral("AXButton"), QStringLiteral("Compare")) != nullptr);
    accessibility().performAction(close, ax::Press);
    EXPECT_EQ(accessibility().attribute(app, ax::Windows).elements().size(), 1);
}

TEST(SimLogic, OpeningThePackageWithLogicStartsItAndShowsTheProject)
{
    test::TempHome home;
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    desk.registerLauncher(QStringLiteral("/Applications/Logic Pro.app"), [&](sim::SimDesktop& d) -> sim::SimApp& {
        sim::SimLogic::Options options;
        options.projectOpen = false;
        logic = std::make_unique<sim::SimLogic>(d, options);
        return logic->app();
    });
    const QString package = home.home(QStringLiteral("Music/Travail.logicx"));
    std::optional<RunningApplication> opened;
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, [&](std::optional<RunningApplication> a, QString) { opened = a; });
    ASSERT_TRUE(opened.has_value());
    // The request is answered before Logic has come forward and shown the project.
    EXPECT_FALSE(opened->active);
    const AxElement app = accessibility().applicationElement(opened->pid);
    EXPECT_TRUE(accessibility().attribute(app, ax::Windows).elements().isEmpty());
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
        options.chooserAtLaunch = true;
        sim::SimLogic logic(desk, options);
        const AxElement app = accessibility().applicationElement(logic.pid());
        QList<AxElement> windows = accessibility().attribute(app, ax::Windows).elements();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(str(windows.first(), ax::Title), QString::fromUtf8(c.chooser));

        // Opening a project closes the chooser; its inspector has the name field.
        logic.openProject(QStringLiteral("Essai"));
        windows = accessibility().attribute(app, ax::Windows).elements();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_TRUE(str(windows.first(), ax::Title).startsWith(QStringLiteral("Essai - ")));
        const AxElement field = sim::handle(logic.inspectorNameField());
        EXPECT_EQ(axlecture::label(field), QString::fromUtf8(c.name));
        EXPECT_EQ(str(field, ax::Role), QStringLiteral("AXTextField"));

        // The header area scrolls under the builder's wheel, 60 points in from its left edge.
        LogicBuilder b;
        b.headerArea = sim::handle(logic.headerArea());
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
        ASSERT_EQ(ranges.size(), 4);
        EXPECT_EQ(str(ranges[3], ax::Title), QStringLiteral("Bus 97 ") + c.dash + QStringLiteral(" 128"));
        EXPECT_TRUE(ofRole(ranges[3], QStringLiteral("AXMenu")).isEmpty());
        EXPECT_EQ(accessibility().setAttribute(ranges[3], ax::Selected, true), AxStatus::Success);
        const AxElement buses = ofRole(ranges[3], QStringLiteral("AXMenu")).value(0);
        const QList<AxElement> items = ofRole(buses, QStringLiteral("AXMenuItem"));
        ASSERT_EQ(items.size(), 32);
        EXPECT_EQ(accessibility().performAction(items[3], ax::Press), AxStatus::Success);
        EXPECT_EQ(logic.chosen(), QStringList{QStringLiteral("Bus 100")});
        EXPECT_TRUE(ofRole(app, QStringLiteral("AXMenu")).isEmpty());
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
    const AxElement popup = sim::handle(logic.openPopup(
        {QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Stereo Out"), QStringLiteral("Bus 12")}, true));
    desk.clock().advance(300ms); // the field takes the focus a moment after the menu opens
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
    const Step steps[] = {
        {"out", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Stereo Out")}},
        {"", {QStringLiteral("No Output"), QStringLiteral("Bus 120"), QStringLiteral("Stereo Out"), QStringLiteral("Bus 12")}},
        {"bus 12", {QStringLiteral("Bus 120"), QStringLiteral("Bus 12")}},
    };
    for (const Step& step : steps) {
        if (*step.typed)
            bot.type(QString::fromUtf8(step.typed));
        else
            bot.key(keys::Delete);
        EXPECT_EQ(shown(), step.expected) << step.typed;
    }
    EXPECT_EQ(ofRole(popup, QStringLiteral("AXTextField")).size(), 1);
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
        EXPECT_EQ(str(item, ax::Title), c.raw);
        desk.quit(logic.app());
    }
}
