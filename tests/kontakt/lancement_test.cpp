// Running the load script in the Kontakt plug-in shown by the simulated Logic:
// the recent list, the file dialog, the FILE button, "Kontakt File Menu" and the
// logo, and closing Kontakt's instrument browser.

#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "automation/kontaktresaver.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

// Reads the whole step log in the debug folder; an empty string when it does not exist.
QString stepLog()
{
    QFile f(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Keeps the events of one kind in their posted order.
QList<sim::PostedEvent> ofKind(const QList<sim::PostedEvent>& events, EventKind kind)
{
    QList<sim::PostedEvent> out;
    for (const sim::PostedEvent& e : events)
        if (e.event.kind == kind)
            out << e;
    return out;
}

// The keys pressed, as "code/flags" or the text typed.
QStringList keysPressed(const QList<sim::PostedEvent>& events)
{
    QStringList out;
    // A key down without text gives its code in decimal and its flags in hex, e.g. code 5 with
    // flags 0x120000 gives "5/120000"; a typed character gives the character itself.
    for (const sim::PostedEvent& e : ofKind(events, EventKind::KeyDown))
        out << (e.event.text.isEmpty() ? QStringLiteral("%1/%2").arg(e.event.keyCode).arg(e.event.flags, 0, 16) : e.event.text);
    return out;
}

// Each test gets its own temporary home, desktop and capturer; Logic and Kontakt's view are made
// by start().
class Lancement : public ::testing::Test {
protected:
    test::TempHome home;
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    std::shared_ptr<sim::SimKontaktView> kontakt;
    LogicCapturer capturer;
    QString nki;

    // Logic with a project, Kontakt's window open; the script and request written.
    void start(sim::KontaktViewOptions options = {})
    {
        // Logic is rebuilt on every call, so a test looping over cases starts each case with a new
        // Logic and Kontakt view.
        logic = std::make_unique<sim::SimLogic>(desk, sim::SimLogic::Options());
        kontakt = logic->showKontakt(std::move(options));
        capturer.prepare();
        nki = home.write(home.home(QStringLiteral("Kontakt/Violin Ensemble.nki")), "nki");
        LogicCapturer::writeScript(nki);
        // Cleared after setup, so later checks see only the input posted by runScriptOnce.
        desk.clearEvents();
    }

    // Every key and click went to Logic in front.
    void expectLogicInFront()
    {
        // Only key downs and button downs are checked, each against the front process recorded
        // when it was posted.
        for (const sim::PostedEvent& e : desk.events()) {
            if (e.event.kind == EventKind::KeyDown || e.event.kind == EventKind::MouseDown) {
                EXPECT_EQ(e.frontmostPid, logic->pid()) << int(e.event.kind) << " at " << e.atMs;
            }
        }
    }
};

} // namespace

TEST_F(Lancement, TheRecentListRunsTheScriptWithOneClickWhateverTheWayToTheMenu)
{
    // The routes differ only in how Kontakt's menu is reached; the logo route first clicks "Files"
    // to get to the same entries.
    const struct {
        const char* what;
        sim::KontaktFileAccess access;
        QStringList clicked;
    } cases[] = {
        {"FILE", sim::KontaktFileAccess::FileButton, {QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratemplate.lua")}},
        {"Kontakt File Menu", sim::KontaktFileAccess::FileMenuButton, {QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratemplate.lua")}},
        {"the logo", sim::KontaktFileAccess::LogoOnly, {QStringLiteral("Files"), QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratemplate.lua")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::KontaktViewOptions options;
        options.fileAccess = c.access;
        // The capture script is listed second, after another script, so the entry is found by its
        // file name rather than its place in the list.
        options.recentScripts = {QStringLiteral("/Users/me/other.lua"), home.home(QStringLiteral("Music/TesmoraTemplate/capture/tesmoratemplate.lua"))};
        start(options);

        capturer.runScriptOnce();
        EXPECT_EQ(kontakt->scriptsRun(), QStringList{LogicCapturer::luaScript()});
        EXPECT_EQ(kontakt->instrument(), QStringLiteral("Violin Ensemble"));
        EXPECT_EQ(kontakt->entriesClicked(), c.clicked);
        // The recent route needs clicks only, no keys.
        EXPECT_TRUE(keysPressed(desk.events()).isEmpty());
        EXPECT_TRUE(stepLog().contains(QStringLiteral("script relancé depuis « Run recent Lua script »")));
        expectLogicInFront();
        // Logic is quit at the end of each case; the next start() builds a new one.
        desk.quit(logic->app());
    }
}

TEST_F(Lancement, WithoutTheScriptInTheRecentListTheFileDialogTakesItsPath)
{
    const struct {
        const char* what;
        sim::KontaktFileAccess access;
        QStringList clicked;
    } cases[] = {
        {"FILE", sim::KontaktFileAccess::FileButton, {QStringLiteral("Run recent Lua script"), QStringLiteral("Run Lua Script\u2026")}},
        {"the logo", sim::KontaktFileAccess::LogoOnly,
         {QStringLiteral("Files"), QStringLiteral("Run recent Lua script"), QStringLiteral("Files"), QStringLiteral("Run Lua Script\u2026")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::KontaktViewOptions options;
        options.fileAccess = c.access;
        // The recent list lacks the capture script, so the driver falls back to the file dialog;
        // on the logo route "Files" is clicked twice because the menu is opened again for the
        // second entry.
        options.recentScripts = {QStringLiteral("/Users/me/other.lua")};
        start(options);

        capturer.runScriptOnce();
        EXPECT_TRUE(stepLog().contains(QStringLiteral("tesmoratemplate.lua absent de « Run recent Lua script »")));
        EXPECT_TRUE(stepLog().contains(QStringLiteral("script lancé par « Run Lua Script… » : ") + LogicCapturer::luaScript()));
        EXPECT_EQ(kontakt->entriesClicked(), c.clicked);
        // The keys of the go-to field, then Return twice.
        QStringList expected{QStringLiteral("5/120000"), QStringLiteral("0/100000")};
        for (const QChar ch : LogicCapturer::luaScript())
            expected << QString(ch);
        // Code 36 with no flags is Return, pressed twice after the path is typed character by
        // character.
        expected << QStringLiteral("36/0") << QStringLiteral("36/0");
        EXPECT_EQ(keysPressed(desk.events()), expected);
        expectLogicInFront();
        // Kontakt ran the file chosen in its dialog.
        EXPECT_TRUE(kontakt->fileDialog() == nullptr);
        EXPECT_EQ(kontakt->scriptsRun(), QStringList{LogicCapturer::luaScript()});
        EXPECT_EQ(kontakt->instrument(), QStringLiteral("Violin Ensemble"));
        EXPECT_TRUE(kontakt->openMenus().isEmpty());
        desk.quit(logic->app());
    }
}

TEST_F(Lancement, TheRecentMenuIsClosedByItsOwnButtonBeforeTheDialogRoute)
{
    sim::KontaktViewOptions options;
    options.recentScripts = {QStringLiteral("/Users/me/other.lua")};
    start(options);
    // The FILE button's centre, taken before the run, to tell its clicks apart from clicks on menu
    // entries.
    const QPointF button = kontakt->fileButton()->frame->center();
    capturer.runScriptOnce();
    // Clicks: the button, the recent entry, the button again (closing), the button
    // (opening), the dialog entry.
    const QList<sim::PostedEvent> ups = ofKind(desk.events(), EventKind::MouseUp);
    // ups[1] is the recent entry and ups[4] the dialog entry; the other three are clicks on the
    // button itself.
    ASSERT_EQ(ups.size(), 5);
    EXPECT_EQ(ups[0].event.point, button);
    EXPECT_NE(ups[1].event.point, button);
    EXPECT_EQ(ups[2].event.point, button);
    EXPECT_EQ(ups[3].event.point, button);
    EXPECT_NE(ups[4].event.point, button);
}

TEST_F(Lancement, NoButtonAndNoLogoEndInNotFoundForEachRoute)
{
    sim::KontaktViewOptions options;
    options.fileAccess = sim::KontaktFileAccess::LogoOnly;
    options.logoText.clear();   // the logo is not read
    start(options);
    // Read from the simulated clock, so the waits below are counted exactly.
    const qint64 before = desk.clock().monotonicMs();
    try {
        capturer.runScriptOnce();
        FAIL() << "ran without a way to Kontakt's menu";
    } catch (const ResaveError& e) {
        // The error names the dialog route's entry, though the recent route failed as well.
        EXPECT_EQ(e.kind(), ResaveError::Kind::NotFound);
        EXPECT_EQ(e.text(), QStringLiteral("Run Lua Script\u2026"));
    }
    // Per route: 13 lookups of the button 0.5 s apart, then three logo tries of 1.5 s.
    EXPECT_EQ(desk.clock().monotonicMs() - before, 2 * (12 * 500 + 3 * 1500));
    const QString log = stepLog();
    // Each logo attempt is logged twice, once for each route.
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_EQ(log.count(QStringLiteral("menu du logo KONTAKT : logo introuvable à l'écran (essai %1)").arg(attempt)), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Run recent : Step \u201cRun recent Lua script\u201d: not found in the Kontakt window.")));
    // Nothing was clicked or typed in Logic.
    EXPECT_TRUE(ofKind(desk.events(), EventKind::MouseDown).isEmpty());
    EXPECT_TRUE(keysPressed(desk.events()).isEmpty());
}

TEST_F(Lancement, AButtonWhoseSizeCannotBeReadMeansNoKontaktWindowAndNoClick)
{
    start();
    // The frame is dropped and only the position kept, so the button's size cannot be read.
    sim::NodePtr button = kontakt->fileButton();
    const QPointF position = button->frame->topLeft();
    button->frame.reset();
    button->attrs.insert(ax::Position, position);
    try {
        capturer.runScriptOnce();
        FAIL();
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::KontaktWindowMissing);
    }
    EXPECT_TRUE(stepLog().contains(QStringLiteral("Run recent : Can\u2019t see the Kontakt window in Logic.")));
    // Fails before posting a single event.
    EXPECT_TRUE(desk.events().isEmpty());
}

TEST_F(Lancement, WithoutPrepareNothingIsFoundOrRead)
{
    start();
    LogicCapturer other;
    // A capturer that was never prepared fails without capturing the screen or posting any event.
    EXPECT_THROW(other.runScriptOnce(), ResaveError);
    EXPECT_EQ(desk.captures(), 0);
    EXPECT_TRUE(desk.events().isEmpty());
}

TEST_F(Lancement, AMenuThatShowsNoEntryIsTriedThreeTimesEachClosedAgain)
{
    // Kontakt's menu takes longer to show than the driver waits: every reading
    // finds it still closed.
    sim::KontaktViewOptions options;
    // 5000 ms is longer than the driver waits, so every reading of the menu finds it closed.
    options.menuDelay = std::chrono::milliseconds(5000);
    start(options);
    EXPECT_THROW(capturer.runScriptOnce(), ResaveError);
    const QString log = stepLog();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_TRUE(log.contains(QStringLiteral("menu FILE : « Run recent Lua script » introuvable (essai %1)").arg(attempt)));
        EXPECT_TRUE(log.contains(QStringLiteral("menu FILE : « Run Lua Script… » introuvable (essai %1)").arg(attempt)));
    }
    EXPECT_FALSE(log.contains(QStringLiteral("(essai 4)")));
    // Each try: one click to open, one to close.
    EXPECT_EQ(ofKind(desk.events(), EventKind::MouseUp).size(), 12);
}

// ---------------------------------------------------------------- recognition rules

namespace {

// A plug-in window whose recognised lines a test writes. A click on a line's box
// records it; a click on the line taken for the opener (the FILE button or a logo
// line) shows the menu lines, a second one hides them; a click on the submenu
// opener shows the submenu lines.
class ScriptedKontakt {
public:
    // The window spans (200, 100) 1000 × 680; any click on it goes to clickAt. The FILE button is
    // added only when asked for, and its click toggles the menu directly.
    ScriptedKontakt(sim::SimDesktop& desk, sim::SimApp& logic, bool fileButton)
        : m_desk(desk)
    {
        m_window = El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Inst 1")).frame({200, 100, 1000, 680}).onClick([this](sim::Node&, const InputEvent& e) {
            clickAt(e.point);
        });
        if (fileButton)
            m_window->add(El(QStringLiteral("AXButton")).title(QStringLiteral("FILE")).frame({330, 170, 48, 20}).onClick([this](sim::Node&, const InputEvent&) {
                toggle();
            }));
        // Added under Logic's app, so the capturer takes it for a Logic window.
        desk.addWindow(logic, m_window);
    }

    QStringList base;      // always shown
    QString opener;        // a line that opens the menu (empty: only the button)
    QStringList menu;
    QString subOpener;     // a menu line that opens the submenu
    QStringList submenu;
    QStringList clicked;

    // Must be called after the lists are set, since the desktop's lines change only here. Line i
    // gets the box at y = 0.9 − 0.04·i, 0.03 high, x from 0.1 to 0.4 of the window; e.g. i = 2
    // spans y 0.82 to 0.85. m_shown and m_lines stay parallel so clickAt maps a box back to its
    // text.
    void refresh()
    {
        QStringList shown = base;
        if (m_open)
            shown << menu;
        if (m_subOpen)
            shown << submenu;
        QList<sim::SimLine> lines;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            sim::SimLine line;
            line.text = shown.at(i);
            line.box = QRectF(0.1, 0.9 - 0.04 * double(i), 0.3, 0.03);
            lines << line;
        }
        m_shown = shown;
        m_lines = lines;
        m_desk.setRecognizedLines(m_window, lines);
    }

private:
    void toggle()
    {
        // Opening or closing the menu also hides the submenu.
        m_open = !m_open;
        m_subOpen = false;
        refresh();
    }
    void clickAt(const QPointF& p)
    {
        const QRectF w = *m_window->frame;
        const QPointF n((p.x() - w.x()) / w.width(), 1.0 - (p.y() - w.y()) / w.height());
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (m_lines.at(i).box.contains(n)) {
                const QString text = m_shown.at(i);
                clicked << text;
                if (text == opener)
                    toggle();
                else if (m_open && text == subOpener) {
                    m_subOpen = true;
                    refresh();
                }
                return;
            }
    }

    sim::SimDesktop& m_desk;
    sim::NodePtr m_window;
    bool m_open = false;
    bool m_subOpen = false;
    QStringList m_shown;
    QList<sim::SimLine> m_lines;
};

// One scene per case: Logic, the scripted Kontakt window, a prepared capturer.
struct RulesScene {
    // k is built after desk and logic because the members are declared in that order.
    explicit RulesScene(bool fileButton) : k(desk, logic.app(), fileButton) {}

    // Whether runScriptOnce ended without ResaveError.
    bool run()
    {
        // Refreshed here so the lists a test set take effect; a new prepared capturer runs each
        // time. Only ResaveError turns into false; any other exception escapes.
        k.refresh();
        LogicCapturer capturer;
        capturer.prepare();
        try {
            capturer.runScriptOnce();
            return true;
        } catch (const ResaveError&) {
            return false;
        }
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic{desk, {}};
    ScriptedKontakt k;
};

} // namespace

TEST(LancementRules, MenuEntriesMatchByTheirFirstWords)
{
    const struct {
        QString line;
        bool clicked;
    } cases[] = {
        {QStringLiteral("Run Lua Script\u2026"), true},
        {QStringLiteral("  Run Lua Script\u2026\t"), true},
        {QStringLiteral("RUN LUA"), true},
        {QStringLiteral("run recent Lua script"), true},
        {QStringLiteral("\tRun Recent"), true},
        {QStringLiteral("Rerun last Lua Script"), false},
        {QStringLiteral("File Run Lua Script\u2026"), false},
        {QStringLiteral("Run  Lua Script"), false},
        {QStringLiteral("Runs Lua"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        RulesScene scene(true);
        // The tested line is the second menu entry, after an entry that must never match.
        scene.k.menu = {QStringLiteral("New Instrument"), c.line};
        scene.run();
        // The cases expect case and surrounding whitespace to be ignored, while a doubled space, a
        // leading extra word or a longer first word ("Runs") prevents a match.
        EXPECT_EQ(scene.k.clicked.contains(c.line), c.clicked);
    }
}

TEST(LancementRules, TheLogoAndTheFilesEntryAreReadAsTheyStand)
{
    const struct {
        QString logo;
        bool logoClicked;
    } logos[] = {
        {QStringLiteral("KONTAKT"), true},
        {QStringLiteral("  KONTAKT 8 "), true},
        {QStringLiteral("KONTAKTXYZ"), true},
        {QStringLiteral("KONTAKT 8.2"), false},   // 11 characters
        {QStringLiteral("Kontakt"), false},
        {QStringLiteral("KONTAKt 8"), false},
    };
    for (const auto& c : logos) {
        SCOPED_TRACE(c.logo.toStdString());
        RulesScene scene(false);
        // "CPU 2%" is shown beside the logo as a line that must not be taken for it.
        scene.k.base = {QStringLiteral("CPU 2%"), c.logo};
        scene.k.opener = c.logo;
        scene.k.menu = {QStringLiteral("Library")};
        // The menu has no script entry, so every run fails; only the logo click is checked.
        EXPECT_FALSE(scene.run());
        EXPECT_EQ(scene.k.clicked.contains(c.logo), c.logoClicked);
    }

    const struct {
        QString entry;
        bool opens;
    } files[] = {
        {QStringLiteral("Files"), true},
        {QStringLiteral(" FILE "), true},
        {QStringLiteral("file"), true},
        {QStringLiteral("Files\u2026"), false},
        {QStringLiteral("File menu"), false},
        {QStringLiteral("Profiles"), false},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.entry.toStdString());
        RulesScene scene(false);
        scene.k.base = {QStringLiteral("KONTAKT")};
        scene.k.opener = QStringLiteral("KONTAKT");
        // The tested entry opens the submenu holding "Run Lua Script…"; when it is not recognised,
        // that entry is never seen and the run fails.
        scene.k.menu = {c.entry, QStringLiteral("Library")};
        scene.k.subOpener = c.entry;
        scene.k.submenu = {QStringLiteral("Run Lua Script\u2026")};
        EXPECT_EQ(scene.run(), c.opens);
        EXPECT_EQ(scene.k.clicked.contains(QStringLiteral("Run Lua Script\u2026")), c.opens);
    }
}

TEST(LancementRules, AFailedLogoTryQuotesAtMostFortyTexts)
{
    RulesScene scene(false);
    scene.k.base = {QStringLiteral("KONTAKT")};
    scene.k.opener = QStringLiteral("KONTAKT");
    // 45 menu entries plus the logo are more texts than one failure line quotes.
    for (int i = 1; i <= 45; ++i)
        scene.k.menu << QStringLiteral("item %1").arg(i);
    EXPECT_FALSE(scene.run());
    const QString log = stepLog();
    // The first failure line quotes what was read, starting with KONTAKT and item 1.
    const qsizetype at = log.indexOf(QStringLiteral("« Run Lua Script… » introuvable (essai 1) \u2014 vu : KONTAKT | item 1 | "));
    ASSERT_GE(at, 0);
    const QString line = log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at);
    // KONTAKT plus items 1 to 39 makes forty texts; the rest are left out.
    EXPECT_TRUE(line.endsWith(QStringLiteral(" | item 39")));
}

// ---------------------------------------------------------------- the browser

TEST(BrowserOverlay, TheCloseButtonFirstThenASmallUntitledIconAtTheTopRight)
{
    // Window (100, 50) 1000 × 600: the icon's centre must lie beyond x = 1030 and
    // strictly between y = 107 and y = 146.
    const struct {
        // Window (100, 50) 1000 × 600: 93 % of the width ends at x = 1030, 9.5 % of the height at
        // y = 107, 16 % at y = 146. E.g. (1020, 115) 20 × 20 has its centre at x = 1030, not
        // beyond it, so it is not pressed.
        const char* what;
        QRectF icon;
        QString title;
        bool pressed;
    } cases[] = {
        {"20 points", QRectF(1055, 115, 20, 20), {}, true},
        {"24 points", QRectF(1053, 113, 24, 24), {}, true},
        {"25 points wide", QRectF(1053, 113, 25, 24), {}, false},
        {"25 points high", QRectF(1053, 113, 24, 25), {}, false},
        {"exactly 93 %", QRectF(1020, 115, 20, 20), {}, false},
        {"just beyond 93 %", QRectF(1020.5, 115, 20, 20), {}, true},
        {"at 9.5 % of the height", QRectF(1055, 97, 20, 20), {}, false},
        {"just below 9.5 %", QRectF(1055, 97.5, 20, 20), {}, true},
        {"at 16 %", QRectF(1055, 136, 20, 20), {}, false},
        {"titled", QRectF(1055, 115, 20, 20), QStringLiteral("x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {});
        // onPress makes the button pressable and counts its presses in the node.
        El icon = El(QStringLiteral("AXButton")).frame(c.icon).onPress([](sim::Node&) {});
        if (!c.title.isEmpty())
            icon.title(c.title);
        desk.addWindow(logic.app(), El(QStringLiteral("AXWindow"))
                                        .title(QStringLiteral("Essai - Inst 1"))
                                        .frame({100, 50, 1000, 600})
                                        .add(El(QStringLiteral("AXButton")).title(QStringLiteral("FILE")).frame({120, 120, 40, 20}))
                                        .add(icon));
        LogicCapturer capturer;
        // Without prepare the call does nothing at all.
        capturer.closeBrowserOverlay(); // not prepared: nothing
        EXPECT_EQ(icon.node()->presses, 0);
        capturer.prepare();
        capturer.closeBrowserOverlay();
        // When pressed, the icon is pressed exactly once.
        EXPECT_EQ(icon.node()->presses, c.pressed ? 1 : 0);
        EXPECT_EQ(stepLog().contains(QStringLiteral("navigateur de Kontakt fermé")), c.pressed);
    }
}

TEST(BrowserOverlay, TheCloseBrowserButtonWinsInWhicheverWindowAndTheIconNeedsTheFileButton)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    // A window with the icon but no FILE button: its icon is never pressed.
    sim::NodePtr lone = El(QStringLiteral("AXButton")).frame({1055, 115, 20, 20}).onPress([](sim::Node&) {});
    desk.addWindow(logic.app(), El(QStringLiteral("AXWindow")).frame({100, 50, 1000, 600}).add(lone));
    LogicCapturer capturer;
    capturer.prepare();
    capturer.closeBrowserOverlay();
    EXPECT_EQ(lone->presses, 0);

    // The Kontakt window with its icon, and another with "Close Browser".
    auto view = logic.showKontakt();
    sim::NodePtr closeBrowser = El(QStringLiteral("AXButton")).title(QStringLiteral("Close Browser")).onPress([](sim::Node&) {});
    // A second Logic window, apart from Kontakt's, holding a "Close Browser" button.
    desk.addWindow(logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Inst 2")).frame({0, 0, 400, 300}).add(closeBrowser));
    capturer.closeBrowserOverlay();
    EXPECT_EQ(closeBrowser->presses, 1);
    // With "Close Browser" present, the Kontakt window's icon is left alone.
    EXPECT_EQ(view->browserIcon()->presses, 0);
    EXPECT_TRUE(stepLog().contains(QStringLiteral("navigateur de Kontakt fermé (Close Browser)")));

    // Without it, the Kontakt window's icon closes the browser; the look-alikes stay.
    closeBrowser->detach();
    capturer.closeBrowserOverlay();
    EXPECT_EQ(view->browserIcon()->presses, 1);
    // The view's look-alike icons were never pressed.
    EXPECT_EQ(view->decoyPresses(), 0);
    // The browser is hidden only after simulated time passes, so the clock is moved 200 ms first.
    desk.clock().advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(view->browserShown());
}
