// The simulated Logic's import of another project's tracks: File › Import › Logic
// Projects…, its file chooser and go-to sheet, Logic's refusals and the import
// browser, read and driven through the accessibility service and posted events
// only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Focus = sim::SimLogic::ImportScene::Focus;

namespace {

// Tests drive a simulated Logic's import of another project's tracks only through accessibility
// calls and posted key events, with a fake clock. Each test builds its own Scene, which is a
// desktop plus a Logic with three numbered tracks. Scene's helpers must run in order: press the
// menu item, advance past the command delay and the chooser delay, open the go-to sheet with
// Command-Shift-G, write the path into the focused field, press Return, then press Return again to
// confirm and wait out the browser delay. Timing checks stop one millisecond short of each delay,
// then advance the last millisecond.
constexpr quint64 kCommandShift = keys::CommandFlag | keys::ShiftFlag;

// Posts a key-down and then a key-up with the same code, flags and text, so a whole keystroke
// reaches Logic. The text is the character typed; the trailing-slash test relies on it to append
// "/" to the field's value.
void key(quint16 code, quint64 flags = 0, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags, text));
}

// Sends the Press action to the node's handle and returns the status, so tests can expect Success
// or Failure.
AxStatus press(const sim::NodePtr& node)
{
    return accessibility().performAction(sim::handle(node), ax::Press);
}

// Asks Logic's application element for its focused UI element. When nothing has focus, the go-to
// test expects this element's role to read empty.
AxElement focused(const sim::SimLogic& logic)
{
    return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
}

QString role(const AxElement& e)
{
    return str(e, ax::Role);
}

// The template's tracks: two instrument tracks, an audio track and three auxiliaries.
QList<Track> modele()
{
    // The rows are numbered in this order, 1 to 6. A track given no kind is listed as "Inst." in
    // the browser.
    return {Track{.name = QStringLiteral("Piano")},
            Track{.name = QStringLiteral("STEM Cordes"), .kind = Kind::Auxiliary},
            Track{.name = QStringLiteral("Voix"), .kind = Kind::Audio},
            Track{.name = QStringLiteral("STEM Bois"), .kind = Kind::Auxiliary},
            Track{.name = QStringLiteral("Cordes")},
            Track{.name = QStringLiteral("Reverb"), .kind = Kind::Auxiliary}};
}

// Members are built in the order they are declared: home, then desk, then logic, which takes desk
// in its constructor. So desk must stay declared before logic.
struct Scene {
    // French is the default, so titles such as "Importer", "Ajouter" and "Fermer" match in tests
    // that pass no language.
    explicit Scene(sim::SimLogic::Options options = {.language = Language::French})
        : logic(desk, std::move(options))
    {
        // Logic is made frontmost before any key is posted to it.
        desk.setFrontmost(logic.pid());
        // Three numbered tracks read T1, T2 and T3; the Close test expects exactly these names
        // once nothing has been added.
        logic.tracks().setTracks(sim::SimTracks::numbered(3));
    }

    // L3 picks the French, English or Spanish string according to Logic's language, in that
    // argument order.
    QString file() const { return logic.L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")); }
    // The menu path File › Import › Logic Projects… in Logic's language. pressed() records it
    // joined with " > ".
    QStringList path() const
    {
        return {file(), logic.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")),
                logic.L3(QStringLiteral("Projets Logic…"), QStringLiteral("Logic Projects…"), QStringLiteral("Proyectos de Logic…"))};
    }

    // The chooser open: the menu item pressed and the time gone by.
    sim::NodePtr chooser()
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_EQ(press(logic.item(path())), AxStatus::Success);
        // The chooser delay is an optional; here it is left set, whereas the test that keeps the
        // chooser shut clears it.
        desk.clock().advance(logic.delays().command + *logic.importScene().chooser);
        // Null when the chooser has not appeared after the delays.
        return logic.importChooser();
    }

    // The path gone to through the go-to sheet, as a user would: Command-Shift-G,
    // the path typed, Return.
    void goTo(const QString& where)
    {
        // Only this exact modifier set opens the sheet. G alone, Command-G and
        // Command-Option-Shift-G do nothing.
        key(keys::G, kCommandShift);
        // Focus reaches the sheet's field only after the scene's go-to delay.
        desk.clock().advance(logic.importScene().goTo);
        // With the scene's default focus this is a text field, as the Return-and-Escape test
        // checks.
        const AxElement field = focused(logic);
        // In this void helper a fatal failure returns from goTo only; the calling test carries on.
        ASSERT_EQ(accessibility().setAttribute(field, ax::Value, where), AxStatus::Success);
        // Return in the field goes to the path as typed, closes the sheet and puts the focus back
        // on the file list.
        key(keys::Return);
    }

    // A template at that path, gone to and confirmed; the browser shown.
    sim::NodePtr browser(const QString& package, const QList<Track>& tracks = modele())
    {
        // Writes a template package holding the given tracks at that path.
        EXPECT_TRUE(sim::SimLogic::makeTemplate(package, tracks));
        chooser();
        goTo(package);
        // This second Return, with the focus now back on the file list, confirms the path.
        key(keys::Return);
        // The browser appears only after the scene's browser delay.
        desk.clock().advance(logic.importScene().browser);
        return logic.importBrowser();
    }

    // Returns the value of the first static text in Logic's modal window. It returns an empty
    // string when there is no modal window or it has no text.
    QString alertText()
    {
        const sim::NodePtr alert = desk.modalWindow(logic.app());
        if (!alert)
            return {};
        const sim::NodePtr text = alert->find(QStringLiteral("AXStaticText"));
        return text ? text->text(ax::Value) : QString();
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

// The browser's elements of one role, in order.
QList<sim::NodePtr> of(const sim::NodePtr& browser, const QString& r)
{
    QList<sim::NodePtr> out;
    for (const sim::NodePtr& c : browser->children)
        if (c->role() == r)
            out << c;
    return out;
}

// The rows shown: "<number> <type> <name> [boxes]" with each box's value.
QStringList rows(const sim::NodePtr& browser)
{
    QStringList out;
    const QList<sim::NodePtr> texts = of(browser, QStringLiteral("AXStaticText"));
    const QList<sim::NodePtr> boxes = of(browser, QStringLiteral("AXCheckBox"));
    // Groups the static texts in threes (number, type, name). The i + 2 < size guard drops a
    // trailing partial group; for example, seven texts give two rows and the seventh is ignored.
    for (qsizetype i = 0; i + 2 < texts.size(); i += 3) {
        QString row = texts.at(i)->text(ax::Value) + QLatin1Char(' ') + texts.at(i + 1)->text(ax::Value) + QLatin1Char(' ')
                    + texts.at(i + 2)->text(ax::Value) + QStringLiteral(" [");
        for (const sim::NodePtr& b : boxes)
            if (b->title().isEmpty() && b->frame && std::abs(b->frame->center().y() - texts.at(i)->frame->center().y()) < 1)
                row += QString::number(num(sim::handle(b)));
        out << row + QLatin1Char(']');
    }
    return out;
}

// The boxes of the row that names the track.
QList<sim::NodePtr> boxesOf(const sim::NodePtr& browser, const QString& name)
{
    // Uses a 4 px tolerance, looser than rows() uses, and matches the row by its name text.
    QList<sim::NodePtr> out;
    for (const sim::NodePtr& t : of(browser, QStringLiteral("AXStaticText")))
        if (t->text(ax::Value) == name)
            for (const sim::NodePtr& b : of(browser, QStringLiteral("AXCheckBox")))
                if (b->title().isEmpty() && std::abs(b->frame->center().y() - t->frame->center().y()) < 4)
                    out << b;
    return out;
}

// Returns the first check box with that title, or null if none has it.
sim::NodePtr category(const sim::NodePtr& browser, const QString& title)
{
    for (const sim::NodePtr& b : of(browser, QStringLiteral("AXCheckBox")))
        if (b->title() == title)
            return b;
    return nullptr;
}

// A null root gives null, so this can be called on a chooser or alert that has already closed.
sim::NodePtr button(const sim::NodePtr& root, const QString& title)
{
    return root ? root->find(QStringLiteral("AXButton"), title) : nullptr;
}

} // namespace

// ---- The menu item and the chooser ------------------------------------------------------

TEST(SimLogicImport, TheMenuItemOpensAModalChooserTitledImportAfterItsDelaysInEachLanguage)
{
    // Each language gets a fresh Scene, so nothing carries over between iterations.
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        Scene s({.language = language});
        // The trace names the File menu in the current language, which identifies the failing
        // iteration.
        SCOPED_TRACE(s.file().toStdString());
        // The menu item that the localized path resolves to is the same node as importItem().
        ASSERT_EQ(s.logic.item(s.path()), s.logic.importItem());
        EXPECT_EQ(press(s.logic.importItem()), AxStatus::Success);
        EXPECT_EQ(s.logic.pressed(), QStringList{s.path().join(QStringLiteral(" > "))});
        // One millisecond before the command delay plus the chooser delay have passed, no chooser
        // exists yet.
        s.desk.clock().advance(s.logic.delays().command + *s.logic.importScene().chooser - 1ms);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
        s.desk.clock().advance(1ms);
        const sim::NodePtr chooser = s.logic.importChooser();
        ASSERT_NE(chooser, nullptr);
        const QString title = s.logic.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar"));
        EXPECT_EQ(str(sim::handle(chooser), ax::Title), title);
        EXPECT_EQ(str(sim::handle(chooser), ax::Subrole), QStringLiteral("AXDialog"));
        EXPECT_EQ(s.desk.modalWindow(s.logic.app()), chooser);
        // Its file list has the focus; Logic answers nothing else meanwhile.
        EXPECT_EQ(role(focused(s.logic)), QStringLiteral("AXOutline"));
        // While the chooser is modal, pressing another menu item fails.
        EXPECT_EQ(press(s.logic.item({s.file(), s.logic.L3(QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar"))})),
                  AxStatus::Failure);
        // Its Import button waits for a path.
        const sim::NodePtr importer = button(chooser, title);
        ASSERT_NE(importer, nullptr);
        // With no path chosen yet, Import refuses the press.
        EXPECT_EQ(press(importer), AxStatus::Failure);
        // Cancel closes it.
        EXPECT_EQ(press(button(chooser, s.logic.L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar")))),
                  AxStatus::Success);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
        EXPECT_EQ(s.desk.modalWindow(s.logic.app()), nullptr);
    }
}

// Two separate Scenes: one with no project open, and one whose scene keeps the chooser from ever
// appearing.
TEST(SimLogicImport, NoChooserWithoutAProjectOrWhenTheSceneKeepsItShut)
{
    {
        Scene s;
        // With no project open, the import item reads as disabled and refuses presses.
        s.logic.closeProject();
        EXPECT_EQ(accessibility().attribute(sim::handle(s.logic.importItem()), ax::Enabled).boolean(), false);
        EXPECT_EQ(press(s.logic.importItem()), AxStatus::Failure);
    }
    {
        Scene s;
        // With no chooser delay set, the press succeeds but no chooser appears even after 60 s.
        s.logic.importScene().chooser = std::nullopt;
        EXPECT_EQ(press(s.logic.importItem()), AxStatus::Success);
        s.desk.clock().advance(60s);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
    }
}

// ---- The go-to sheet ----------------------------------------------------------------------

TEST(SimLogicImport, CommandShiftGShowsTheGoToSheetWithTheFocusWhereTheSceneSays)
{
    // Each case pairs a focus setting with the role expected to hold the focus once the sheet is
    // shown.
    const struct {
        Focus focus;
        QString focusedRole;   // empty: nothing focused
    } cases[] = {
        {Focus::TextField, QStringLiteral("AXTextField")},
        {Focus::ComboBox, QStringLiteral("AXComboBox")},
        {Focus::FileList, QStringLiteral("AXOutline")},
        {Focus::Nothing, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focusedRole.toStdString());
        Scene s;
        // Set before the chooser opens, so the sheet uses it when it appears.
        s.logic.importScene().goToFocus = c.focus;
        const sim::NodePtr chooser = s.chooser();
        ASSERT_NE(chooser, nullptr);
        // G alone, Command-G or Command-Option-Shift-G do not open it.
        key(keys::G);
        key(keys::G, keys::CommandFlag);
        key(keys::G, kCommandShift | keys::OptionFlag);
        // Five seconds are far longer than the go-to delay, so a sheet opened by any of these keys
        // would show here.
        s.desk.clock().advance(5s);
        EXPECT_EQ(s.logic.goToSheet(), nullptr);
        key(keys::G, kCommandShift);
        // One millisecond before the go-to delay ends, the sheet is not there yet.
        s.desk.clock().advance(s.logic.importScene().goTo - 1ms);
        EXPECT_EQ(s.logic.goToSheet(), nullptr);
        s.desk.clock().advance(1ms);
        const sim::NodePtr sheet = s.logic.goToSheet();
        ASSERT_NE(sheet, nullptr);
        // The sheet hangs from the chooser itself.
        EXPECT_EQ(sheet->parent.lock(), chooser);
        EXPECT_EQ(role(focused(s.logic)), c.focusedRole);
        // Reading the focused element succeeds only when something is focused, that is, for every
        // case except Focus::Nothing.
        EXPECT_EQ(accessibility().attribute(accessibility().applicationElement(s.logic.pid()), ax::FocusedUIElement).status == AxStatus::Success,
                  !c.focusedRole.isEmpty());
    }
}

TEST(SimLogicImport, ReturnInTheFieldGoesToThePathAsItStandsAndEscapeClosesTheSheetThenTheChooser)
{
    Scene s;
    const sim::NodePtr chooser = s.chooser();
    ASSERT_NE(chooser, nullptr);
    // Found by its French title, since the Scene defaults to French.
    const sim::NodePtr importer = button(chooser, QStringLiteral("Importer"));

    // Return before any path confirms nothing.
    key(keys::Return);
    EXPECT_EQ(s.logic.importChooser(), chooser);

    // Escape in the field closes the sheet and goes nowhere.
    key(keys::G, kCommandShift);
    s.desk.clock().advance(s.logic.importScene().goTo);
    ASSERT_NE(s.logic.goToSheet(), nullptr);
    // A value written and then abandoned with Escape sets no path, and Import stays disabled.
    ASSERT_EQ(accessibility().setAttribute(focused(s.logic), ax::Value, QStringLiteral("/nulle/part")), AxStatus::Success);
    key(keys::Escape);
    EXPECT_EQ(s.logic.goToSheet(), nullptr);
    EXPECT_EQ(s.logic.chooserPath(), QString());
    EXPECT_EQ(s.logic.importChooser(), chooser);
    EXPECT_EQ(accessibility().attribute(sim::handle(importer), ax::Enabled).boolean(), false);

    // A value written, then typed to: the path as it stands, trailing slash included.
    key(keys::G, kCommandShift);
    s.desk.clock().advance(s.logic.importScene().goTo);
    const AxElement field = focused(s.logic);
    EXPECT_EQ(role(field), QStringLiteral("AXTextField"));
    // Writing the Value attribute replaces the field's text; the typed "/" that follows is
    // appended after it.
    ASSERT_EQ(accessibility().setAttribute(field, ax::Value, QStringLiteral("/Users/moi/Stems.logicx")), AxStatus::Success);
    EXPECT_EQ(str(field, ax::Value), QStringLiteral("/Users/moi/Stems.logicx"));
    key(keys::A, 0, QStringLiteral("/"));
    key(keys::Return);
    EXPECT_EQ(s.logic.goToSheet(), nullptr);
    // The path is kept exactly as it stands, trailing slash included.
    EXPECT_EQ(s.logic.chooserPath(), QStringLiteral("/Users/moi/Stems.logicx/"));
    EXPECT_EQ(role(focused(s.logic)), QStringLiteral("AXOutline"));
    // Import becomes enabled once a path has been gone to.
    EXPECT_EQ(accessibility().attribute(sim::handle(importer), ax::Enabled).boolean(), true);

    // Escape with the sheet closed cancels the chooser.
    key(keys::Escape);
    EXPECT_EQ(s.logic.importChooser(), nullptr);
    s.desk.clock().advance(10s);
    EXPECT_EQ(s.logic.importBrowser(), nullptr);
    EXPECT_EQ(s.desk.modalWindow(s.logic.app()), nullptr);
}

// ---- Refusals -------------------------------------------------------------------------------

TEST(SimLogicImport, APathThatIsNoReadableProjectOrAProjectOpenInLogicIsRefusedWithAnAlert)
{
    const struct {
        const char* what;
        Language language;
        // Indexes the paths array built in each iteration.
        int path;   // 0 missing, 1 a folder without data, 2 the open project's package
        QString text;
    } cases[] = {
        {"missing", Language::French, 0, QStringLiteral("Importation impossible : « Absent.logicx » est introuvable.")},
        {"no data", Language::French, 1, QStringLiteral("Importation impossible : « Vide.logicx » n’est pas un projet lisible.")},
        {"open", Language::French, 2, QStringLiteral("Le projet « Essai.logicx » est déjà ouvert.")},
        {"missing, English", Language::English, 0, QStringLiteral("Import impossible: “Absent.logicx” cannot be found.")},
        {"open, English", Language::English, 2, QStringLiteral("The project “Essai.logicx” is already open.")},
        {"no data, Spanish", Language::Spanish, 1, QStringLiteral("No se puede importar: «Vide.logicx» no es un proyecto legible.")},
        {"open, Spanish", Language::Spanish, 2, QStringLiteral("El proyecto «Essai.logicx» ya está abierto.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, so the Essai and Vide packages never leak between cases.
        test::TempHome home;
        const QString essai = home.home(QStringLiteral("Essai.logicx"));
        ASSERT_TRUE(QDir().mkpath(essai));
        // packagePath makes Essai the open project, which is what the "open" cases try to import.
        Scene s({.language = c.language, .packagePath = essai});
        const QString vide = home.home(QStringLiteral("Vide.logicx"));
        // Vide has the Alternatives/000 folder but no ProjectData in it, which makes it the "no
        // data" case.
        QDir().mkpath(vide + QStringLiteral("/Alternatives/000"));
        const QString paths[] = {home.home(QStringLiteral("Absent.logicx")), vide, essai};
        s.chooser();
        s.goTo(paths[c.path]);
        // The Import press succeeds and the chooser closes at once; the refusal comes later, as an
        // alert.
        EXPECT_EQ(press(button(s.logic.importChooser(), s.logic.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")))),
                  AxStatus::Success);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
        // The alert appears only when the refusal delay has fully run.
        s.desk.clock().advance(s.logic.importScene().refusal - 1ms);
        EXPECT_EQ(s.alertText(), QString());
        s.desk.clock().advance(1ms);
        EXPECT_EQ(s.alertText(), c.text);
        // Its one button, the system's OK in Logic's language ("Aceptar" in
        // Spanish), is its default.
        const sim::NodePtr alert = s.desk.modalWindow(s.logic.app());
        const QString ok = c.language == Language::Spanish ? QStringLiteral("Aceptar") : QStringLiteral("OK");
        // In Spanish the only button is "Aceptar", so no "OK" button exists there.
        EXPECT_EQ(button(alert, QStringLiteral("OK")) == nullptr, c.language == Language::Spanish);
        ASSERT_NE(button(alert, ok), nullptr);
        EXPECT_EQ(accessibility().attribute(sim::handle(alert), ax::DefaultButton).element(), sim::handle(button(alert, ok)));
        EXPECT_EQ(press(button(alert, ok)), AxStatus::Success);
        // alertAnswers records the title of the button pressed.
        EXPECT_EQ(s.logic.alertAnswers(), QStringList{ok});
        s.desk.clock().advance(10s);
        EXPECT_EQ(s.logic.importBrowser(), nullptr);
        // No refused path is ever recorded as read.
        EXPECT_TRUE(s.logic.importsRead().isEmpty());
        // Nothing was written into the folder without data.
        EXPECT_FALSE(QFile::exists(vide + QStringLiteral("/Alternatives/000/ProjectData")));
    }
}

// ---- The browser ----------------------------------------------------------------------------

TEST(SimLogicImport, TheBrowserListsTheTracksOfTheProjectConfirmedUnderCategoryBoxesOnOneRow)
{
    Scene s;
    // A package in a subfolder, with a space in its name, goes through the go-to sheet unchanged.
    const QString package = s.home.home(QStringLiteral("_import/Stems 1700000000.logicx"));
    const sim::NodePtr browser = s.browser(package);
    ASSERT_NE(browser, nullptr);
    // The browser hangs from the tracks window and is not modal, unlike the chooser.
    EXPECT_EQ(browser->parent.lock(), s.logic.tracksWindow());
    // importsRead records the confirmed path once.
    EXPECT_EQ(s.logic.importsRead(), QStringList{package});
    EXPECT_EQ(s.desk.modalWindow(s.logic.app()), nullptr);

    // The categories on one row, all ticked.
    const QStringList titles{QStringLiteral("Global"), QStringLiteral("Audio"), QStringLiteral("Inst."), QStringLiteral("Aux.")};
    for (const QString& t : titles) {
        const sim::NodePtr box = category(browser, t);
        ASSERT_NE(box, nullptr) << t.toStdString();
        EXPECT_EQ(num(sim::handle(box)), 1);
        // Each category box shares the Global box's vertical center, which puts them all on one
        // row.
        EXPECT_EQ(frame(sim::handle(box))->center().y(), frame(sim::handle(category(browser, QStringLiteral("Global"))))->center().y());
    }
    // One row per track, in order, below the categories, each with six boxes right of its name.
    EXPECT_EQ(rows(browser), (QStringList{QStringLiteral("1 Inst. Piano [000000]"), QStringLiteral("2 Aux. STEM Cordes [000000]"),
                                          QStringLiteral("3 Audio Voix [000000]"), QStringLiteral("4 Aux. STEM Bois [000000]"),
                                          QStringLiteral("5 Inst. Cordes [000000]"), QStringLiteral("6 Aux. Reverb [000000]")}));
    // The Aux. category box's frame is the reference for where the rows and the Add button must
    // lie.
    const QRectF aux = *frame(sim::handle(category(browser, QStringLiteral("Aux."))));
    for (const sim::NodePtr& t : of(browser, QStringLiteral("AXStaticText"))) {
        // Every track text sits below the category row and no more than 400 px left of the Aux.
        // box.
        EXPECT_GT(t->frame->top(), aux.bottom());
        EXPECT_GT(t->frame->left(), aux.left() - 400);
    }
    const QList<sim::NodePtr> cordes = boxesOf(browser, QStringLiteral("STEM Cordes"));
    ASSERT_EQ(cordes.size(), 6);
    // Each of a row's six boxes lies right of x = 1145.
    for (const sim::NodePtr& b : cordes)
        EXPECT_GT(b->frame->left(), 975 + 170);
    // Add waits for a ticked box; Close and Add lie below the rows.
    const sim::NodePtr add = button(browser, QStringLiteral("Ajouter"));
    ASSERT_NE(add, nullptr);
    // With every box unticked, Add reads as disabled.
    EXPECT_EQ(accessibility().attribute(sim::handle(add), ax::Enabled).boolean(), false);
    EXPECT_GT(add->frame->top(), aux.bottom());
    EXPECT_NE(button(browser, QStringLiteral("Fermer")), nullptr);
}

TEST(SimLogicImport, ReturnConfirmsWhenTheChooserHasNoImportButtonAndAProjectWithoutTrackListOffersItsInstrumentTracks)
{
    Scene s({.language = Language::English});
    // With no Import button, Return in the file list is the only way left to confirm.
    s.logic.importScene().importButton = false;
    const QString package = s.home.home(QStringLiteral("Written.logicx"));
    // A project built and written as ProjectData directly, with no template track list: one track,
    // plus a stack named Cuivres holding Cors.
    test::logic::ProjectBuilder projet;
    projet.addTrack(QStringLiteral("Violons"));
    projet.addStack(QStringLiteral("Cuivres"), {QStringLiteral("Cors")});
    QDir().mkpath(package + QStringLiteral("/Alternatives/000"));
    ProjetDirect::enregistrerProjet(projet.projet(), package + QStringLiteral("/Alternatives/000/ProjectData"));
    const sim::NodePtr chooser = s.chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(button(chooser, QStringLiteral("Import")), nullptr);
    s.goTo(package);
    key(keys::Return);
    EXPECT_EQ(s.logic.importChooser(), nullptr);
    s.desk.clock().advance(s.logic.importScene().browser - 1ms);
    EXPECT_EQ(s.logic.importBrowser(), nullptr);
    s.desk.clock().advance(1ms);
    const sim::NodePtr browser = s.logic.importBrowser();
    ASSERT_NE(browser, nullptr);
    // Only instrument tracks are offered: the plain track and the stack's member, not the stack
    // itself.
    EXPECT_EQ(rows(browser), (QStringList{QStringLiteral("1 Inst. Violons [000000]"), QStringLiteral("2 Inst. Cors [000000]")}));
    EXPECT_NE(button(browser, QStringLiteral("Add")), nullptr);
    EXPECT_NE(button(browser, QStringLiteral("Close")), nullptr);
}

TEST(SimLogicImport, AnUntickedCategoryHidesItsRowsUntilPressedWhichListsThemTheCommandDelayLater)
{
    Scene s;
    // The Aux. category starts unticked. Reverb's boxes 0 and 5 are preset, so they read [100001]
    // once its row is shown.
    s.logic.importScene().auxTicked = false;
    s.logic.importScene().ticked = {{QStringLiteral("Reverb"), {0, 5}}};
    const sim::NodePtr browser = s.browser(s.home.home(QStringLiteral("Stems.logicx")));
    ASSERT_NE(browser, nullptr);
    const sim::NodePtr aux = category(browser, QStringLiteral("Aux."));
    EXPECT_EQ(num(sim::handle(aux)), 0);
    // Hidden rows keep the numbers they have in the template, so the list reads 1, 3, 5.
    EXPECT_EQ(rows(browser), (QStringList{QStringLiteral("1 Inst. Piano [000000]"), QStringLiteral("3 Audio Voix [000000]"),
                                          QStringLiteral("5 Inst. Cordes [000000]")}));
    // A row's box ticked meanwhile stays ticked when the rows are listed again.
    ASSERT_EQ(press(boxesOf(browser, QStringLiteral("Voix")).at(1)), AxStatus::Success);
    // The category box's value changes at once, but the rows change only after the command delay;
    // until then there are still three.
    EXPECT_EQ(press(aux), AxStatus::Success);
    EXPECT_EQ(num(sim::handle(aux)), 1);
    EXPECT_EQ(rows(browser).size(), 3);
    s.desk.clock().advance(s.logic.delays().command);
    // Listing the rows again keeps the same category element.
    EXPECT_EQ(category(browser, QStringLiteral("Aux.")), aux);
    EXPECT_EQ(rows(browser), (QStringList{QStringLiteral("1 Inst. Piano [000000]"), QStringLiteral("2 Aux. STEM Cordes [000000]"),
                                          QStringLiteral("3 Audio Voix [010000]"), QStringLiteral("4 Aux. STEM Bois [000000]"),
                                          QStringLiteral("5 Inst. Cordes [000000]"), QStringLiteral("6 Aux. Reverb [100001]")}));
    // Pressed again: the Aux. rows go.
    EXPECT_EQ(press(aux), AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(rows(browser).size(), 3);
}

TEST(SimLogicImport, BoxesTickAtOnceExceptDeafOnesAndAddIsEnabledOnlyWhileOneIsTicked)
{
    Scene s;
    // Per-track box counts replace the default six: STEM Bois gets 5 and Reverb gets 8.
    s.logic.importScene().boxesOf = {{QStringLiteral("STEM Bois"), 5}, {QStringLiteral("Reverb"), 8}};
    // STEM Cordes' box 3 is deaf: it accepts a press but keeps its value.
    s.logic.importScene().deaf = {{QStringLiteral("STEM Cordes"), {3}}};
    const sim::NodePtr browser = s.browser(s.home.home(QStringLiteral("Stems.logicx")));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(boxesOf(browser, QStringLiteral("STEM Bois")).size(), 5);
    EXPECT_EQ(boxesOf(browser, QStringLiteral("Reverb")).size(), 8);
    const QList<sim::NodePtr> cordes = boxesOf(browser, QStringLiteral("STEM Cordes"));
    const sim::NodePtr add = button(browser, QStringLiteral("Ajouter"));
    const auto enabled = [&add] { return accessibility().attribute(sim::handle(add), ax::Enabled).boolean(); };

    // A deaf box takes the press and stays.
    EXPECT_EQ(press(cordes.at(3)), AxStatus::Success);
    EXPECT_EQ(num(sim::handle(cordes.at(3))), 0);
    EXPECT_EQ(enabled(), false);
    // A disabled Add refuses the press.
    EXPECT_EQ(press(add), AxStatus::Failure);
    // A box ticked: Add enabled; unticked: disabled again.
    EXPECT_EQ(press(cordes.at(2)), AxStatus::Success);
    EXPECT_EQ(num(sim::handle(cordes.at(2))), 1);
    EXPECT_EQ(enabled(), true);
    EXPECT_EQ(press(cordes.at(2)), AxStatus::Success);
    EXPECT_EQ(num(sim::handle(cordes.at(2))), 0);
    EXPECT_EQ(enabled(), false);
}

TEST(SimLogicImport, AddBringsTheTickedTracksAfterTheSelectedTrackAndWhatItHoldsThenClosesTheBrowser)
{
    // Each case gives the tracks selected before Add, and the names and levels expected
    // afterwards.
    const struct {
        const char* what;
        QList<int> selected;
        QStringList names;
        QList<int> levels;
    } cases[] = {
        {"after a plain track", {0}, {QStringLiteral("T1"), QStringLiteral("STEM Cordes"), QStringLiteral("Reverb"), QStringLiteral("T2"),
                                      QStringLiteral("Pile"), QStringLiteral("A"), QStringLiteral("T5")},
         {0, 0, 0, 0, 0, 1, 0}},
        {"after a stack and its member", {2}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("A"),
                                                QStringLiteral("STEM Cordes"), QStringLiteral("Reverb"), QStringLiteral("T5")},
         {0, 0, 0, 1, 0, 0, 0}},
        {"after a member, at its level", {3}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("A"),
                                                 QStringLiteral("STEM Cordes"), QStringLiteral("Reverb"), QStringLiteral("T5")},
         {0, 0, 0, 1, 1, 1, 0}},
        {"at the end without a selection", {}, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Pile"), QStringLiteral("A"),
                                                  QStringLiteral("T5"), QStringLiteral("STEM Cordes"), QStringLiteral("Reverb")},
         {0, 0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic.importScene().ticked = {{QStringLiteral("Reverb"), {4}}};
        sim::SimTracks& tracks = s.logic.tracks();
        // The tracks before Add, by index: 0 T1, 1 T2, 2 the stack Pile, 3 its member A at level
        // 1, 4 T5.
        tracks.setTracks(sim::SimTracks::numbered(2));
        tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("A")});
        tracks.add({.name = QStringLiteral("T5")});
        // An empty selection puts the added tracks at the end.
        tracks.select(c.selected);
        const sim::NodePtr browser = s.browser(s.home.home(QStringLiteral("Stems.logicx")));
        ASSERT_NE(browser, nullptr);
        // With STEM Cordes' box 2 pressed and Reverb's box 4 preset, two tracks are added, in
        // template order.
        ASSERT_EQ(press(boxesOf(browser, QStringLiteral("STEM Cordes")).at(2)), AxStatus::Success);
        ASSERT_EQ(press(button(browser, QStringLiteral("Ajouter"))), AxStatus::Success);
        s.desk.clock().advance(s.logic.delays().command - 1ms);
        // One millisecond before the command delay ends, nothing has been added and the browser is
        // still open.
        EXPECT_EQ(tracks.count(), 5);
        EXPECT_EQ(s.logic.importBrowser(), browser);
        s.desk.clock().advance(1ms);
        EXPECT_EQ(tracks.names(), c.names);
        QList<int> levels;
        for (const Track& t : tracks.tracks())
            levels << t.level;
        EXPECT_EQ(levels, c.levels);
        // The added Reverb keeps its Auxiliary kind from the template.
        EXPECT_EQ(tracks.tracks().at(c.names.indexOf(QStringLiteral("Reverb"))).kind, Kind::Auxiliary);
        // Afterwards the selection is the added tracks.
        EXPECT_EQ(tracks.selectedNames(), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("Reverb")}));
        EXPECT_EQ(s.logic.importBrowser(), nullptr);
        // The closed browser is also detached from its parent.
        EXPECT_EQ(browser->parent.lock(), nullptr);
    }
}

TEST(SimLogicImport, CloseClosesTheBrowserWithoutAddingAndABrowserWithoutAddHasOnlyClose)
{
    Scene s;
    // With no Add button, the browser offers only Close, although Reverb is ticked.
    s.logic.importScene().addButton = false;
    s.logic.importScene().ticked = {{QStringLiteral("Reverb"), {2}}};
    const sim::NodePtr browser = s.browser(s.home.home(QStringLiteral("Stems.logicx")));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(button(browser, QStringLiteral("Ajouter")), nullptr);
    EXPECT_EQ(press(button(browser, QStringLiteral("Fermer"))), AxStatus::Success);
    EXPECT_EQ(s.logic.importBrowser(), nullptr);
    s.desk.clock().advance(5s);
    // Five seconds later, the three tracks are unchanged.
    EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
}

TEST(SimLogicImport, OnlyTheRowsThatFitInTheBrowserAreListed)
{
    Scene s;
    QList<Track> many;
    for (int i = 1; i <= 40; ++i)
        many << Track{.name = QStringLiteral("Aux %1").arg(i), .kind = Kind::Auxiliary};
    const sim::NodePtr browser = s.browser(s.home.home(QStringLiteral("Grand.logicx")), many);
    ASSERT_NE(browser, nullptr);
    const QStringList shown = rows(browser);
    ASSERT_FALSE(shown.isEmpty());
    // Of the forty tracks, 32 rows are listed, and the last one shown is the 32nd.
    EXPECT_EQ(shown.size(), 32);
    EXPECT_EQ(shown.last(), QStringLiteral("32 Aux. Aux 32 [000000]"));
    for (const sim::NodePtr& t : of(browser, QStringLiteral("AXStaticText")))
        EXPECT_LT(t->frame->bottom(), browser->frame->bottom());
}
