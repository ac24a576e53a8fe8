// Saving the selected track's channel strip as a patch through the simulated
// Logic's Library, and finding the patch folder it wrote.

#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Language = sim::SimLogic::Language;
using LibraryItem = sim::SimLogic::LibraryItem;

namespace {

// Builds a path under the home's Logic patch folder, where findSaved is seen to search in the last
// test.
QString patches(const QString& relative)
{
    return homePath(QStringLiteral("Music/Audio Music Apps/Patches/") + relative);
}

// A channel strip file dated at a virtual time.
void strip(const QString& folder, const QDateTime& date)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/#Root.cst"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("cst");
    // Flushing before setFileTime keeps the buffered write, done at close, from replacing the date
    // just set.
    f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
}

// Counts KeyDown events posted to the desktop, to prove that nothing was typed.
int keyDowns(const sim::SimDesktop& desk)
{
    int n = 0;
    for (const sim::PostedEvent& e : desk.events())
        n += e.event.kind == EventKind::KeyDown;
    return n;
}

// Logic is built in start(), not in the fixture, so each case can choose the language, the Library
// menu item and whether the Library is already shown.
class Enregistrement : public ::testing::Test {
protected:
    test::TempHome home;
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    LogicCapturer capturer;

    void start(Language language = Language::English, LibraryItem item = LibraryItem::Library, bool libraryShown = true)
    {
        sim::SimLogic::Options options;
        options.language = language;
        options.libraryItem = item;
        logic = std::make_unique<sim::SimLogic>(desk, options);
        if (libraryShown) {
            // Shown beforehand through its View menu item.
            const QString view = logic->L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
            accessibility().performAction(sim::handle(logic->menu(view)->children.value(0)), ax::Press);
            desk.clock().advance(500ms); // Logic carries out its menu commands a little later
        }
        // The capturer is prepared only after Logic exists.
        capturer.prepare();
    }

    // The Library's "Save…" pressed, and the sheet it shows a little later.
    sim::NodePtr openSheet()
    {
        capturer.pressSaveInLibrary();
        desk.clock().advance(500ms);
        return logic->saveSheet();
    }
};

} // namespace

// pressSaveInLibrary presses Save at once when the Library is shown. Otherwise it opens View >
// Library in Logic's language, which takes 1500 ms. A Library item named otherwise is not found,
// so it throws SaveButtonMissing and presses no menu.
TEST_F(Enregistrement, TheSaveButtonIsPressedAtOnceOrAfterShowingTheLibrary)
{
    const struct {
        const char* what;
        Language language;
        LibraryItem item;
        bool shown;
        QStringList menuPressed;  // by the driver
        bool sheet;
    } cases[] = {
        {"already shown", Language::English, LibraryItem::Library, true, {}, true},
        {"English", Language::English, LibraryItem::Library, false, {QStringLiteral("View > Library")}, true},
        {"French", Language::French, LibraryItem::Library, false, {QStringLiteral("Présentation > Bibliothèque")}, true},
        {"Spanish", Language::Spanish, LibraryItem::Library, false, {QStringLiteral("Visualización > Biblioteca")}, true},
        {"an item named otherwise", Language::English, LibraryItem::ShowLibrary, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.language, c.item, c.shown);
        // Only presses made after this point are compared, so those from start() do not count as
        // the driver's.
        const QStringList before = logic->pressed();
        const qint64 t0 = desk.clock().monotonicMs();
        if (c.sheet) {
            capturer.pressSaveInLibrary();
            EXPECT_EQ(desk.clock().monotonicMs() - t0, c.shown ? 0 : 1500);
        } else {
            try {
                capturer.pressSaveInLibrary();
                FAIL() << "pressed a button that is not there";
            } catch (const CaptureError& e) {
                EXPECT_EQ(e.kind(), CaptureError::Kind::SaveButtonMissing);
            }
        }
        EXPECT_EQ(logic->pressed().mid(before.size()), c.menuPressed);
        desk.clock().advance(500ms);
        EXPECT_EQ(logic->saveSheet() != nullptr, c.sheet);
        // Logic is quit so the next case's start() builds a fresh one.
        desk.quit(logic->app());
    }

    // Both calls throw on a capturer that was never prepared.
    LogicCapturer unprepared;
    EXPECT_THROW(unprepared.pressSaveInLibrary(), CaptureError);
    EXPECT_THROW(unprepared.fillSaveSheet(QStringLiteral("x")), CaptureError);
}

// In French, typing the name and Return alone saves the patch and closes the sheet. Neither of the
// sheet's buttons is pressed, and every event goes to Logic while it is frontmost.
TEST_F(Enregistrement, ReturnAloneSavesAndClosesTheSheet)
{
    start(Language::French);
    const QDateTime since = desk.clock().now();
    sim::NodePtr sheet = openSheet();
    ASSERT_TRUE(sheet);
    capturer.fillSaveSheet(QStringLiteral("Violin Ensemble"));

    const QString folder = sim::SimLogic::patchFolder() + QStringLiteral("/Violin Ensemble.patch");
    EXPECT_EQ(logic->savedPatches(), QStringList{folder});
    EXPECT_EQ(logic->saveSheet(), nullptr);
    EXPECT_EQ(sheet->find(QStringLiteral("AXButton"), QStringLiteral("Enregistrer"))->presses, 0);
    EXPECT_EQ(sheet->find(QStringLiteral("AXButton"), QStringLiteral("Annuler"))->presses, 0);
    // The name replaced the strip's own in the field.
    EXPECT_EQ(sheet->find(QStringLiteral("AXTextField"))->text(ax::Value), QStringLiteral("Violin Ensemble"));
    for (const sim::PostedEvent& e : desk.events())
        EXPECT_EQ(e.frontmostPid, logic->pid());

    // The patch was written after `since`, so findSaved returns its folder at once.
    EXPECT_EQ(capturer.findSaved(QStringLiteral("Violin Ensemble"), since), folder);
}

// The patch folder already exists, dated three days back. Saving raises Logic's replace question
// as a second sheet, whose Reemplazar is pressed once while Guardar never is. The rewritten strip
// is then newer than `since`.
TEST_F(Enregistrement, AnExistingNameIsReplacedThroughLogicsQuestion)
{
    start(Language::Spanish);
    const QString folder = sim::SimLogic::patchFolder() + QStringLiteral("/Violin Ensemble.patch");
    const QDateTime old = desk.clock().now().addDays(-3);
    strip(folder, old);
    const QDateTime since = desk.clock().now();

    sim::NodePtr sheet = openSheet();
    ASSERT_TRUE(sheet);
    capturer.fillSaveSheet(QStringLiteral("Violin Ensemble"));

    sim::NodePtr question = sheet->findAll(QStringLiteral("AXSheet")).value(1);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->find(QStringLiteral("AXButton"), QStringLiteral("Reemplazar"))->presses, 1);
    EXPECT_EQ(sheet->find(QStringLiteral("AXButton"), QStringLiteral("Guardar"))->presses, 0);
    EXPECT_EQ(logic->saveSheet(), nullptr);
    EXPECT_GT(QFileInfo(folder + QStringLiteral("/#Root.cst")).lastModified(), since);
    EXPECT_EQ(capturer.findSaved(QStringLiteral("Violin Ensemble"), since), folder);
}

TEST_F(Enregistrement, WithoutASheetNothingIsTyped)
{
    start();
    const qint64 t0 = desk.clock().monotonicMs();
    try {
        capturer.fillSaveSheet(QStringLiteral("Violin"));
        FAIL();
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::SaveSheetMissing);
        EXPECT_EQ(e.description(), QStringLiteral("Logic\u2019s patch save window did not open."));
    }
    // With no sheet, fillSaveSheet looks 30 times, 300 ms apart, for 9 s in all. It then throws
    // SaveSheetMissing without posting a key.
    EXPECT_EQ(desk.clock().monotonicMs() - t0, 30 * 300);
    EXPECT_EQ(keyDowns(desk), 0);
    capturer.cancelSaveDialog(); // nothing to cancel
}

TEST_F(Enregistrement, ASheetThatStaysOpenGetsItsSaveButtonPressed)
{
    // A field that takes no key: Return does nothing and the sheet stays.
    start();
    sim::NodePtr sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->find(QStringLiteral("AXTextField"))->onKey = [](sim::Node&, const InputEvent&) { return true; };
    // The field swallows every key, so Return leaves the sheet open and the Save button is pressed
    // once.
    capturer.fillSaveSheet(QStringLiteral("Violin"));
    EXPECT_EQ(sheet->find(QStringLiteral("AXButton"), QStringLiteral("Save"))->presses, 1);
    // The strip's own name was saved: what the field held.
    EXPECT_EQ(logic->savedPatches(), QStringList{sim::SimLogic::patchFolder() + QStringLiteral("/Inst 1.patch")});
}

// cancelSaveDialog presses Cancel on Logic's sheet, or on a window that looks like a save window.
// That means a title starting with a save word in any case or language, or a dialog holding a save
// button. "Autosave", and a standard window holding Save, are left alone.
TEST_F(Enregistrement, CancelPressesTheCancelButtonOfWhatLooksLikeASaveWindow)
{
    start();
    sim::NodePtr sheet = openSheet();
    capturer.cancelSaveDialog();
    EXPECT_EQ(sheet->find(QStringLiteral("AXButton"), QStringLiteral("Cancel"))->presses, 1);
    EXPECT_EQ(logic->saveSheet(), nullptr);

    const struct {
        const char* what;
        QString title;
        QString subrole;
        QString save;
        bool cancelled;
    } cases[] = {
        {"a title beginning with save", QStringLiteral("SAVE patch"), QStringLiteral("AXStandardWindow"), {}, true},
        {"a Spanish title", QStringLiteral("Guardar patch"), QStringLiteral("AXStandardWindow"), {}, true},
        {"a dialog with a save button", QStringLiteral("Patch"), QStringLiteral("AXDialog"), QStringLiteral("Enregistrer"), true},
        {"save not at the start", QStringLiteral("Autosave"), QStringLiteral("AXStandardWindow"), {}, false},
        {"a save button outside a dialog", QStringLiteral("Essai - Mixer"), QStringLiteral("AXStandardWindow"), QStringLiteral("Save"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        El window = El(QStringLiteral("AXWindow")).title(c.title).subrole(c.subrole).frame({100, 100, 400, 300});
        sim::NodePtr cancel = El(QStringLiteral("AXButton")).title(QStringLiteral("Cancelar")).onPress([](sim::Node&) {});
        window.add(cancel);
        if (!c.save.isEmpty())
            window.add(El(QStringLiteral("AXButton")).title(c.save));
        desk.addWindow(logic->app(), window);
        capturer.cancelSaveDialog();
        EXPECT_EQ(cancel->presses, c.cancelled ? 1 : 0);
        // The window is removed so the next case sees only its own.
        window.node()->detach();
    }

    // Any sheet of Logic is taken for the save sheet (a known risk).
    sim::NodePtr other = El(QStringLiteral("AXSheet")).add(El(QStringLiteral("AXButton")).title(QStringLiteral("Cancel")).onPress([](sim::Node&) {}));
    logic->tracksWindow()->add(other);
    capturer.cancelSaveDialog();
    EXPECT_EQ(other->find(QStringLiteral("AXButton"))->presses, 1);
}

// findSaved wants a .patch folder of exactly that name, in the same case, holding #Root.cst and
// strictly newer than `since`. The folder must not be hidden or inside another package. Each strip
// above fails one of these, and "Exact", dated at `since` itself, is not newer.
TEST_F(Enregistrement, TheSavedPatchIsTheFirstNewerOneOfThatExactName)
{
    start();
    const QDateTime since = desk.clock().now();
    strip(patches(QStringLiteral("Instrument/Strings/Violin.patch")), since.addSecs(-60)); // older
    strip(patches(QStringLiteral("Instrument/violin.patch")), since.addSecs(1));           // another case
    strip(patches(QStringLiteral("Instrument/.old/Violin.patch")), since.addSecs(1));      // hidden
    strip(patches(QStringLiteral("Instrument/Set.patch/Violin.patch")), since.addSecs(1)); // inside a package
    QDir().mkpath(patches(QStringLiteral("Instrument/Bare/Violin.patch")));                // no channel strip
    strip(patches(QStringLiteral("Instrument/Exact.patch")), since);                       // not newer
    EXPECT_THROW(capturer.findSaved(QStringLiteral("Exact"), since), CaptureError);

    // Written 3 s later, in two sub-folders: the first in name order.
    desk.clock().schedule(3s, [&] {
        strip(patches(QStringLiteral("Instrument/Woodwinds/Violin.patch")), desk.clock().now());
        strip(patches(QStringLiteral("Instrument/Brass/Violin.patch")), desk.clock().now());
    });
    const qint64 t0 = desk.clock().monotonicMs();
    // Both folders appear 3 s in, and Brass is returned since it comes first in name order.
    EXPECT_EQ(capturer.findSaved(QStringLiteral("Violin"), since), patches(QStringLiteral("Instrument/Brass/Violin.patch")));
    EXPECT_EQ(desk.clock().monotonicMs() - t0, 3000);

    const qint64 t1 = desk.clock().monotonicMs();
    try {
        capturer.findSaved(QStringLiteral("Cello"), since);
        FAIL();
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::PatchNotSaved);
    }
    // With nothing matching, findSaved gives up after 24 tries 500 ms apart, 12 s in all, and
    // throws PatchNotSaved.
    EXPECT_EQ(desk.clock().monotonicMs() - t1, 24 * 500);
}
