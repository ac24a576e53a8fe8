// The simulated Logic's Kontakt tracks: the Kontakt patches of its Library, the
// Kontakt 8 a track gets from one and its plug-in window, Kontakt 8's crashes with
// Logic's alert, and the folder its save sheet files a patch in; read and driven
// through the accessibility service and posted events only.

#include "automation/axlecture.h"
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"

#include "platform/roots.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using LibraryItem = sim::SimLogic::LibraryItem;
using Track = sim::SimTracks::Track;

namespace {

// The accessibility element of the simulated app's process, the root of every query in these
// tests.
AxElement appOf(const sim::SimLogic& logic)
{
    return accessibility().applicationElement(logic.pid());
}

QList<AxElement> windowsOf(const sim::SimLogic& logic)
{
    return accessibility().attribute(appOf(logic), ax::Windows).elements();
}

// Window titles in the order the app lists them. Tests compare their count before and after
// opening a window or a crash.
QStringList titles(const sim::SimLogic& logic)
{
    QStringList out;
    for (const AxElement& w : windowsOf(logic))
        out << str(w, ax::Title);
    return out;
}

// The first window with exactly that title, or a null element when none has it, which tests check
// with isNull().
AxElement windowTitled(const sim::SimLogic& logic, const QString& title)
{
    for (const AxElement& w : windowsOf(logic))
        if (str(w, ax::Title) == title)
            return w;
    return {};
}

// Every element of a subtree with the role, in document order.
QList<AxElement> findRole(const AxElement& root, const QString& role, int budget = 100000)
{
    QList<AxElement> out;
    // Every element the walk visits is tested against the role. The callback always returns true,
    // so it never stops the walk itself.
    axlecture::parcourir(root, budget, [&](const AxElement& e) {
        if (str(e, ax::Role) == role)
            out << e;
        return true;
    });
    return out;
}

// The first button in document order with exactly that title, or a null element.
AxElement buttonTitled(const AxElement& root, const QString& title)
{
    for (const AxElement& b : findRole(root, QStringLiteral("AXButton")))
        if (str(b, ax::Title) == title)
            return b;
    return {};
}

// An unreadable or absent file gives an empty string, just as an empty file does.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Logic in front with its Library shown ("Library" item), a project with two
// plain tracks, the second selected.
struct Scene {
    // The options pass through withLibraryItem, so every Scene uses the Library item whatever the
    // caller set.
    explicit Scene(sim::SimLogic::Options options = {})
        : logic(desk, withLibraryItem(std::move(options)))
    {
        desk.setFrontmost(logic.pid());
        const QString view = logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
        // The View menu's first child is pressed. QList::value gives a null node when the menu has
        // no children.
        accessibility().performAction(sim::handle(logic.menu(view)->children.value(0)), ax::Press);
        desk.clock().advance(logic.delays().command);
        // Two tracks with index 1 selected, so loads land on "Inst 2" unless a test selects
        // another track.
        logic.tracks().setTracks({{.name = QStringLiteral("Piano")}, {.name = QStringLiteral("Inst 2")}});
        logic.tracks().select({1});
    }

    static sim::SimLogic::Options withLibraryItem(sim::SimLogic::Options options)
    {
        options.libraryItem = LibraryItem::Library;
        return options;
    }

    // The patch searched in the Library and its row of that exact name chosen,
    // loaded on the selected track after the load delay. Whether the row showed.
    bool load(const QString& patch)
    {
        // Only a row whose static text equals the patch exactly is chosen. So "VK Kontakt" never
        // picks "VK Kontakt - violon", even though the search lists both.
        search(patch);
        for (const sim::NodePtr& row : logic.libraryRows()) {
            const sim::NodePtr text = row->find(QStringLiteral("AXStaticText"));
            if (text && text->text(ax::Value) == patch) {
                // Selecting the row is what loads it; the library's load delay then lets the track
                // take the patch.
                accessibility().setAttribute(sim::handle(row), ax::Selected, true);
                desk.clock().advance(logic.library().load);
                return true;
            }
        }
        // False when no row matched, so callers ASSERT on the result.
        return false;
    }

    // The text typed over the field's text, and the rows given their time.
    void search(const QString& text)
    {
        const AxElement field = sim::handle(logic.libraryField());
        // Clearing the field and then setting its selected text puts the search into an empty
        // field, as typing over its text would.
        accessibility().setAttribute(field, ax::Value, QString());
        accessibility().setAttribute(field, ax::SelectedText, text);
        desk.clock().advance(logic.library().search);
    }

    QStringList rows(const QString& text)
    {
        search(text);
        QStringList out;
        // Each row's first static text is taken; rows without one are left out of the list.
        for (const sim::NodePtr& row : logic.libraryRows())
            if (const sim::NodePtr text = row->find(QStringLiteral("AXStaticText")))
                out << text->text(ax::Value);
        return out;
    }

    // The selected track's instrument slot's open button, pressed, and the window
    // given its time.
    void openWindow()
    {
        const sim::NodePtr slot = logic.instrumentSlot();
        // As in sheet-style helpers, an ASSERT here returns from openWindow() only, not from the
        // test.
        ASSERT_TRUE(slot);
        const sim::NodePtr open = slot->find(QStringLiteral("AXButton"));
        ASSERT_TRUE(open);
        EXPECT_EQ(accessibility().performAction(sim::handle(open), ax::Press), AxStatus::Success);
        // The window gets the inspector scene's plug-in window delay. That delay is dereferenced,
        // so it must be set.
        desk.clock().advance(*logic.inspectorScene().pluginWindow);
    }

    // A load script for the Lua stand-in, loading that instrument file.
    QString script(const QString& nki, const QString& name = QStringLiteral("charge.lua"))
    {
        // The instrument path sits inside Lua long brackets, so quotes and backslashes in it need
        // no escaping. With the default name, each call overwrites Scripts/charge.lua. The value
        // home.write returns is what runScript and recentScripts use as the script's path.
        return home.write(home.home(QStringLiteral("Scripts/") + name),
                          QStringLiteral("Kontakt.reset_multi()\nKontakt.load_instrument([==[%1]==])\n").arg(nki).toUtf8());
    }

    QString instrument(const QString& name)
    {
        // Writes a file holding just "nki" under Libraries/, named after the instrument. The
        // loaded instrument is later reported by that name.
        return home.write(home.home(QStringLiteral("Libraries/") + name + QStringLiteral(".nki")), "nki");
    }

    // Presses a window's close button.
    static void close(const AxElement& window)
    {
        EXPECT_EQ(accessibility().performAction(accessibility().attribute(window, ax::CloseButton).element(), ax::Press), AxStatus::Success);
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicKontaktTracks, TheLibraryHoldsTheEmptyKontaktPatchAndTheInstalledOnesAndEachGivesItsTrackKontakt8)
{
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        SCOPED_TRACE(int(language));
        sim::SimLogic::Options options;
        options.language = language;
        options.library.patches = {QStringLiteral("Steinway Grand")};
        // Each Kontakt patch is paired with a number that the loaded track later carries as its
        // colour, such as 13 for the violin template checked below.
        options.kontaktTracks.patches = {{QStringLiteral("VK Kontakt - violon"), 13}, {QStringLiteral("Violins (TT)"), 40}};
        Scene s(options);

        // The search ignores case and matches within names. "kontakt" lists the empty patch and
        // the violin template, but neither "Violins (TT)" nor the Steinway.
        EXPECT_EQ(s.rows(QStringLiteral("kontakt")), (QStringList{QStringLiteral("VK Kontakt"), QStringLiteral("VK Kontakt - violon")}));
        EXPECT_EQ(s.rows(QStringLiteral("violins")), QStringList{QStringLiteral("Violins (TT)")});

        // The empty patch: its name and Kontakt 8, the track's colour untouched.
        ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
        Track t = s.logic.tracks().tracks().at(1);
        EXPECT_EQ(t.name, QStringLiteral("VK Kontakt"));
        EXPECT_EQ(t.plugin, QStringLiteral("Kontakt 8"));
        // A colour of -1 shows that the empty patch left the track's colour alone.
        EXPECT_EQ(t.color, -1);
        EXPECT_NE(t.pluginInstance, 0);
        // A template on the next track: the colour it carries.
        s.logic.tracks().select({0});
        ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt - violon")));
        t = s.logic.tracks().tracks().at(0);
        EXPECT_EQ(t.name, QStringLiteral("VK Kontakt - violon"));
        EXPECT_EQ(t.plugin, QStringLiteral("Kontakt 8"));
        EXPECT_EQ(t.color, 13);
        // Each track gets its own Kontakt instance, so the two instance numbers differ.
        EXPECT_NE(t.pluginInstance, s.logic.tracks().tracks().at(1).pluginInstance);

        // The inspector's instrument slot names Kontakt 8; its open button opens
        // the plug-in window, titled with the track, holding Kontakt's view.
        const sim::NodePtr slot = s.logic.instrumentSlot();
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->title(), QStringLiteral("Kontakt 8"));
        // The titles are taken before opening, so exactly one new window must appear.
        const QStringList before = titles(s.logic);
        s.openWindow();
        EXPECT_EQ(titles(s.logic).size(), before.size() + 1);
        const AxElement window = windowTitled(s.logic, QStringLiteral("VK Kontakt - violon"));
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(buttonTitled(window, QStringLiteral("FILE")).isNull());
        EXPECT_FALSE(buttonTitled(window, s.logic.L3(QStringLiteral("Comparer"), QStringLiteral("Compare"), QStringLiteral("Comparar"))).isNull());
        ASSERT_TRUE(s.logic.trackKontakt(0));
        EXPECT_EQ(s.logic.trackKontakt(0)->window(), sim::nodeOf(window));
        // kontakt() gives the same view as the one on track 0, whose window was just opened.
        EXPECT_EQ(s.logic.kontakt(), s.logic.trackKontakt(0));
        // The view exists but holds no instrument yet, so the track's instrument reads empty.
        EXPECT_EQ(s.logic.trackInstrument(0), QString());
        EXPECT_FALSE(s.logic.trackKontakt(1)); // its window never opened
    }

    // A Library without the empty patch; a plain patch over a Kontakt track takes
    // Kontakt away.
    sim::SimLogic::Options options;
    options.library.patches = {QStringLiteral("Steinway Grand")};
    // With emptyPatch off, searching "kontakt" lists nothing, since no other Kontakt patches are
    // given.
    options.kontaktTracks.emptyPatch = false;
    Scene s(options);
    EXPECT_EQ(s.rows(QStringLiteral("kontakt")), QStringList{});
    // Turned on through kontaktTracks() after the Scene exists, and the next search and load see
    // the change.
    s.logic.kontaktTracks().emptyPatch = true;
    ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
    s.openWindow();
    // Loading a plain patch over the Kontakt track clears its plug-in and instance, and closes its
    // window.
    ASSERT_TRUE(s.load(QStringLiteral("Steinway Grand")));
    const Track t = s.logic.tracks().tracks().at(1);
    EXPECT_EQ(t.plugin, QString());
    EXPECT_EQ(t.pluginInstance, 0);
    EXPECT_TRUE(windowTitled(s.logic, QStringLiteral("VK Kontakt")).isNull());
}

TEST(SimLogicKontaktTracks, AClosedWindowOpensAgainOnTheSameKontaktAndRecentScriptsAreKontaktsOwn)
{
    Scene s;
    ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
    s.openWindow();
    const std::shared_ptr<sim::SimKontaktView> view = s.logic.trackKontakt(1);
    ASSERT_TRUE(view);
    const QString script = s.script(s.instrument(QStringLiteral("Violin Ensemble")));
    // The script runs on the view; one millisecond lets its load reach the track.
    view->runScript(script);
    s.desk.clock().advance(1ms);
    EXPECT_EQ(s.logic.trackInstrument(1), QStringLiteral("Violin Ensemble"));

    // Closed: the window goes, the instance keeps its instrument.
    Scene::close(windowTitled(s.logic, QStringLiteral("VK Kontakt")));
    EXPECT_TRUE(windowTitled(s.logic, QStringLiteral("VK Kontakt")).isNull());
    EXPECT_EQ(s.logic.trackInstrument(1), QStringLiteral("Violin Ensemble"));
    EXPECT_TRUE(s.logic.kontaktCrashes().isEmpty());

    // Renamed, opened again: the same view, under the track's new name, still read
    // on screen.
    Track t = s.logic.tracks().tracks().at(1);
    t.name = QStringLiteral("Violin Ensemble");
    // The rename goes through setTrack, so the window reopened below is looked up under the new
    // name.
    s.logic.tracks().setTrack(1, t);
    s.openWindow();
    const AxElement window = windowTitled(s.logic, QStringLiteral("Violin Ensemble"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(s.logic.trackKontakt(1), view);
    EXPECT_EQ(view->window(), sim::nodeOf(window));
    // The resaver reads the screen of the running Logic, with debug output off. This shows that
    // the renamed window's text still appears on screen.
    KontaktResaver bot;
    bot.debug = false;
    bot.app = workspace().runningApplication(s.logic.pid());
    QStringList read;
    for (const KontaktResaver::Seen& seen : bot.readScreen(false))
        read << seen.text;
    // On failure, every text read is printed, joined by " | ".
    EXPECT_TRUE(read.contains(QStringLiteral("Violin Ensemble"))) << read.join(QStringLiteral(" | ")).toStdString();

    // Another Kontakt track's view lists the script among its recent ones.
    s.logic.tracks().select({0});
    // The first track gets its own Kontakt. Its recent scripts already hold the script run on
    // track 1's view, while its instrument stays empty.
    ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
    s.openWindow();
    ASSERT_TRUE(s.logic.trackKontakt(0));
    EXPECT_EQ(s.logic.trackKontakt(0)->recentScripts(), QStringList{script});
    EXPECT_EQ(s.logic.trackInstrument(0), QString());
}

TEST(SimLogicKontaktTracks, Kontakt8CrashesAfterLoadingAListedInstrumentAndLogicReloadsItEmptyThenAlerts)
{
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        SCOPED_TRACE(int(language));
        sim::SimLogic::Options options;
        options.language = language;
        // Loading "Violin Ensemble" crashes Kontakt 8, and Logic's alert follows 300 ms later.
        options.kontaktTracks.crashWhileLoading = {QStringLiteral("Violin Ensemble")};
        options.kontaktTracks.crashAlert = 300ms;
        Scene s(options);
        ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
        s.openWindow();
        const std::shared_ptr<sim::SimKontaktView> before = s.logic.trackKontakt(1);
        ASSERT_TRUE(before);
        // The window count before the crash; afterwards, the new window must take the old one's
        // place.
        const qsizetype windows = titles(s.logic).size();

        // An instrument that is not listed loads as usual.
        before->runScript(s.script(s.instrument(QStringLiteral("Cellos"))));
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.logic.trackInstrument(1), QStringLiteral("Cellos"));
        EXPECT_EQ(s.logic.trackKontakt(1), before);

        // The listed one: the script answered, then Kontakt 8 crashed and came
        // back empty, in a new window in place of the old.
        before->runScript(s.script(s.instrument(QStringLiteral("Violin Ensemble"))));
        // Read right after runScript, before any clock advance: the old view has already taken the
        // instrument, so the script answered before the crash.
        EXPECT_EQ(before->instrument(), QStringLiteral("Violin Ensemble"));
        // One millisecond brings both the crash and the empty reload.
        s.desk.clock().advance(1ms);
        const std::shared_ptr<sim::SimKontaktView> after = s.logic.trackKontakt(1);
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
        EXPECT_EQ(s.logic.trackInstrument(1), QString());
        EXPECT_EQ(titles(s.logic).size(), windows);
        // The old view's window is detached from the app, since its parent is gone.
        EXPECT_FALSE(before->window()->parent.lock());
        EXPECT_EQ(after->window(), sim::nodeOf(windowTitled(s.logic, QStringLiteral("VK Kontakt"))));
        EXPECT_EQ(s.logic.kontaktCrashes(), QStringList{QStringLiteral("Violin Ensemble")});

        // Logic's alert, the scene's delay later: modal, answered by the driver's
        // crash handling with its recover button.
        LogicBuilder b;
        b.app = appOf(s.logic);
        // Counting from the script run, 1 + 298 = 299 ms is still short of the scene's 300 ms, so
        // no alert shows yet. The next millisecond reaches it.
        s.desk.clock().advance(298ms);
        // nullopt here, because no alert is up to answer.
        EXPECT_EQ(b.gererAlertesLogic(), std::nullopt);
        s.desk.clock().advance(1ms);
        QString text;
        // The texts of every dialog window are joined, and together they must give exactly the
        // localised message.
        for (const AxElement& w : windowsOf(s.logic))
            if (str(w, ax::Subrole) == QLatin1String("AXDialog"))
                for (const AxElement& t : findRole(w, QStringLiteral("AXStaticText")))
                    text += str(t, ax::Value);
        EXPECT_EQ(text, s.logic.L3(QStringLiteral("L’Audio Unit « Kontakt 8 » a rencontré un problème."),
                                   QStringLiteral("The Audio Unit “Kontakt 8” had a problem."),
                                   QStringLiteral("La Audio Unit «Kontakt 8» ha tenido un problema.")));
        // Nothing else answers meanwhile.
        const QString track = s.logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista"));
        const QString del = s.logic.L3(QStringLiteral("Supprimer la piste"), QStringLiteral("Delete Track"), QStringLiteral("Eliminar pista"));
        // Pressing the Delete Track item is refused while the modal alert is up.
        EXPECT_NE(accessibility().performAction(sim::handle(s.logic.item({track, del})), ax::Press), AxStatus::Success);
        // The builder answers the alert with Recover, which alertAnswers() records. A second call
        // finds nothing left and gives nullopt.
        EXPECT_EQ(b.gererAlertesLogic(), LogicBuilder::kPluginRecupere);
        EXPECT_EQ(s.logic.alertAnswers(), QStringList{s.logic.L3(QStringLiteral("Récupérer"), QStringLiteral("Recover"), QStringLiteral("Recuperar"))});
        EXPECT_EQ(b.gererAlertesLogic(), std::nullopt);
    }
}

TEST(SimLogicKontaktTracks, Kontakt8CrashesWhenTheWindowOfAListedInstrumentClosesAndComesBackEmpty)
{
    sim::SimLogic::Options options;
    // Only closing the window while "Violin Ensemble" is loaded crashes; loading it does not.
    options.kontaktTracks.crashOnClose = {QStringLiteral("Violin Ensemble")};
    Scene s(options);
    ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
    s.openWindow();

    // Holding another instrument, the window closes quietly.
    s.logic.trackKontakt(1)->runScript(s.script(s.instrument(QStringLiteral("Cellos"))));
    s.desk.clock().advance(1ms);
    // Closed while holding Cellos: no crash, and the instrument stays.
    Scene::close(windowTitled(s.logic, QStringLiteral("VK Kontakt")));
    EXPECT_TRUE(s.logic.kontaktCrashes().isEmpty());
    EXPECT_EQ(s.logic.trackInstrument(1), QStringLiteral("Cellos"));

    s.openWindow();
    s.logic.trackKontakt(1)->runScript(s.script(s.instrument(QStringLiteral("Violin Ensemble"))));
    s.desk.clock().advance(1ms);
    // Under crashOnClose, loading the listed instrument crashes nothing by itself.
    EXPECT_TRUE(s.logic.kontaktCrashes().isEmpty());
    Scene::close(windowTitled(s.logic, QStringLiteral("VK Kontakt")));
    // Closing it now crashes: the instrument's name is recorded, and the window does not come back
    // on its own.
    EXPECT_EQ(s.logic.kontaktCrashes(), QStringList{QStringLiteral("Violin Ensemble")});
    EXPECT_TRUE(windowTitled(s.logic, QStringLiteral("VK Kontakt")).isNull());
    LogicBuilder b;
    b.app = appOf(s.logic);
    // The same alert as after a load crash is answered with Recover.
    EXPECT_EQ(b.gererAlertesLogic(), LogicBuilder::kPluginRecupere);

    // Opened again: Kontakt with nothing loaded.
    s.openWindow();
    ASSERT_FALSE(windowTitled(s.logic, QStringLiteral("VK Kontakt")).isNull());
    ASSERT_TRUE(s.logic.trackKontakt(1));
    EXPECT_EQ(s.logic.trackInstrument(1), QString());
}

TEST(SimLogicKontaktTracks, TheSaveSheetWritesInTheScenesFolderDatedInVirtualTimeNamingTheTracksInstrument)
{
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        {"the patch folder", QString()},
        {"where the user saved last", QStringLiteral("Acme/Strings")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        // An empty folder means the patch folder itself. Otherwise the path is joined under it, as
        // with Acme/Strings.
        options.kontaktTracks.saveFolder = c.folder;
        Scene s(options);
        ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
        s.openWindow();
        s.logic.trackKontakt(1)->runScript(s.script(s.instrument(QStringLiteral("Violin Ensemble"))));
        s.desk.clock().advance(1ms);
        // The plug-in window is closed first. The Save… button is then searched over the whole app
        // tree from its accessibility element.
        Scene::close(windowTitled(s.logic, QStringLiteral("VK Kontakt")));

        const AxElement save = buttonTitled(appOf(s.logic), QStringLiteral("Save\u2026"));
        ASSERT_FALSE(save.isNull());
        accessibility().performAction(save, ax::Press);
        s.desk.clock().advance(s.logic.delays().saveSheet);
        ASSERT_TRUE(s.logic.saveSheet());
        // The sheet's Save press starts the write, which takes the scene's patchWrite delay.
        accessibility().performAction(sim::handle(s.logic.saveSheet()->find(QStringLiteral("AXButton"), QStringLiteral("Save"))), ax::Press);
        // The expected modification time is the virtual clock's now plus patchWrite, taken before
        // advancing. The file is therefore dated in virtual time, not wall time.
        const QDateTime written = s.desk.clock().now().addMSecs(s.logic.delays().patchWrite.count());
        s.desk.clock().advance(s.logic.delays().patchWrite);

        // The bundle is named after the loaded patch, "VK Kontakt".
        const QString bundle = joinPath(c.folder.isEmpty() ? sim::SimLogic::patchFolder() : joinPath(sim::SimLogic::patchFolder(), c.folder),
                                        QStringLiteral("VK Kontakt.patch"));
        EXPECT_EQ(s.logic.savedPatches(), QStringList{bundle});
        const QFileInfo root(joinPath(bundle, QStringLiteral("#Root.cst")));
        ASSERT_TRUE(root.exists());
        EXPECT_EQ(root.lastModified(), written);
        // The root file names the channel strip and the instrument that Kontakt 8 holds.
        EXPECT_EQ(readText(root.filePath()), QStringLiteral("channel strip: VK Kontakt\nKontakt 8: Violin Ensemble\n"));
    }
}

TEST(SimLogicKontaktTracks, ASaveSheetCancelledBeforeItsWriteWritesNothing)
{
    Scene s(sim::SimLogic::Options{});
    ASSERT_TRUE(s.load(QStringLiteral("VK Kontakt")));
    const AxElement save = buttonTitled(appOf(s.logic), QStringLiteral("Save\u2026"));
    ASSERT_FALSE(save.isNull());
    accessibility().performAction(save, ax::Press);
    s.desk.clock().advance(s.logic.delays().saveSheet);
    ASSERT_TRUE(s.logic.saveSheet());
    accessibility().performAction(sim::handle(s.logic.saveSheet()->find(QStringLiteral("AXButton"), QStringLiteral("Save"))), ax::Press);
    // Cancelled while the name is still being written: the sheet goes, and so does the save.
    accessibility().performAction(sim::handle(s.logic.saveSheet()->find(QStringLiteral("AXButton"), QStringLiteral("Cancel"))), ax::Press);
    // Cancel was pressed right after Save with no clock advance, so the write was still pending;
    // the sheet is gone at once.
    EXPECT_FALSE(s.logic.saveSheet());
    // Advancing twice the write delay means that even a late write would have landed by now.
    s.desk.clock().advance(s.logic.delays().patchWrite * 2);
    EXPECT_TRUE(s.logic.savedPatches().isEmpty());
    // Neither the model's saved list nor the file system holds the bundle.
    EXPECT_FALSE(QFileInfo::exists(joinPath(sim::SimLogic::patchFolder(), QStringLiteral("VK Kontakt.patch"))));
}
