// The simulated Logic's go-to sheet of the import chooser as a scene varies it:
// its Go button with the focus, and a path field that reads back otherwise than
// written; read and driven through the accessibility service and posted events
// only.

#include "automation/axlecture.h"

#include "platform/roots.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Track = sim::SimTracks::Track;
using ReadBack = sim::SimLogic::ImportScene::ReadBack;

namespace {

// Posts a whole keystroke, key-down then key-up, with the same code and flags. The clock is not
// advanced here, so callers advance it when the app needs time to react.
void key(quint16 code, quint64 flags = 0)
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags));
}

// Reads the simulated app's focused element through its application element. The tests compare it
// with the sheet's field or Go button to learn where the focus landed.
AxElement focused(const sim::SimLogic& logic)
{
    return accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
}

// Members are built in declaration order: home, then desk, then logic. The desk therefore already
// exists when the Logic constructor receives it, so keep that order.
struct Scene {
    explicit Scene(Language language = Language::French)
        : logic(desk, {.language = language})
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(sim::SimTracks::numbered(2));
    }

    // The chooser open and Command-Shift-G given time to show the sheet.
    void sheet()
    {
        // Each menu level gives its French, English and Spanish title, so the same path serves any
        // scene language.
        const QStringList path{logic.L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                               logic.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")),
                               logic.L3(QStringLiteral("Projets Logic…"), QStringLiteral("Logic Projects…"),
                                        QStringLiteral("Proyectos de Logic…"))};
        // An ASSERT in this helper returns from sheet() only. The calling test keeps running, and
        // its later checks then fail on an absent chooser or sheet.
        ASSERT_EQ(accessibility().performAction(sim::handle(logic.item(path)), ax::Press), AxStatus::Success);
        // The chooser needs the command delay plus the scene's chooser delay. That delay is
        // dereferenced here, so it must be set.
        desk.clock().advance(logic.delays().command + *logic.importScene().chooser);
        ASSERT_NE(logic.importChooser(), nullptr);
        key(keys::G, keys::CommandFlag | keys::ShiftFlag);
        desk.clock().advance(logic.importScene().goTo);
        ASSERT_NE(logic.goToSheet(), nullptr);
    }

    // Null when no sheet is up. Otherwise it returns the sheet's text field, or its combo box when
    // it has none, so callers find the path field under either role.
    sim::NodePtr field() const
    {
        const sim::NodePtr s = logic.goToSheet();
        if (!s)
            return nullptr;
        if (const sim::NodePtr f = s->find(QStringLiteral("AXTextField")))
            return f;
        return s->find(QStringLiteral("AXComboBox"));
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicImportGoTo, TheFieldReadsBackWhatTheSceneSays)
{
    const QString chemin = QStringLiteral("/Users/moi/Music/TesmoraTemplate/_import/Stems 1700000000.logicx");
    const struct {
        ReadBack mode;
        QString ecrit;
        QString relu;
    } cas[] = {
        {ReadBack::AsWritten, chemin, chemin},
        {ReadBack::AsWritten, QStringLiteral("~/Music"), QStringLiteral("~/Music")},
        {ReadBack::TildeExpanded, chemin, chemin},
        {ReadBack::TildeExpanded, QStringLiteral("~/Music"), QString()},   // the home folder, below
        {ReadBack::SlashAdded, chemin, chemin + QLatin1Char('/')},
        {ReadBack::SlashAdded, QStringLiteral("/tmp/"), QStringLiteral("/tmp/")},
        {ReadBack::LastCharacterChanged, chemin, chemin.chopped(1) + QLatin1Char('y')},
        {ReadBack::LastCharacterChanged, QStringLiteral("/tmp/x"), QStringLiteral("/tmp/y")},
    };
    for (const auto& c : cas) {
        // A fresh Scene per case, so one case's read-back mode and chooser path never reach the
        // next.
        Scene s;
        SCOPED_TRACE(c.ecrit.toStdString());
        // The mode is set before sheet(), so the sheet that opens already behaves by it.
        s.logic.importScene().goToReadBack = c.mode;
        s.sheet();
        const AxElement champ = focused(s.logic);
        // Without the button scene, the focus lands on the path field itself.
        ASSERT_EQ(champ, sim::handle(s.field()));
        ASSERT_EQ(accessibility().setAttribute(champ, ax::Value, c.ecrit), AxStatus::Success);
        // An empty relu marks the tilde case. With TildeExpanded, "~/Music" reads back as the temp
        // home's path plus "/Music"; for example, a home of "/h" gives "/h/Music".
        const QString attendu = c.relu.isEmpty() ? homePath() + QStringLiteral("/Music") : c.relu;
        EXPECT_EQ(str(champ, ax::Value), attendu);
        // Where the field reads back otherwise, a value that is no text is refused
        // and changes nothing.
        if (c.mode != ReadBack::AsWritten) {
            // A double instead of text must be refused and must leave the shown value as it was.
            EXPECT_NE(accessibility().setAttribute(champ, ax::Value, 3.0), AxStatus::Success);
            EXPECT_EQ(str(champ, ax::Value), attendu);
        }
        // Return goes to what the field shows.
        key(keys::Return);
        EXPECT_EQ(s.logic.goToSheet(), nullptr);
        // The chooser goes to what the field shows, not to what was written. With SlashAdded, for
        // example, chemin ends up with a trailing slash.
        EXPECT_EQ(s.logic.chooserPath(), attendu);
    }
}

TEST(SimLogicImportGoTo, TheFocusMayBeOnTheSheetsGoButtonInEachLanguage)
{
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        Scene s(language);
        // Set before sheet(), so the new sheet puts the focus on its Go button.
        s.logic.importScene().goToFocusOnButton = true;
        s.sheet();
        const AxElement bouton = focused(s.logic);
        EXPECT_EQ(str(bouton, ax::Role), QStringLiteral("AXButton"));
        EXPECT_EQ(str(bouton, ax::Title), s.logic.L3(QStringLiteral("Aller"), QStringLiteral("Go"), QStringLiteral("Ir")));
        // The field is still there and takes a path; the button goes to it.
        const sim::NodePtr champ = s.field();
        ASSERT_NE(champ, nullptr);
        // The value is set through the field's own handle, since the focused element is now the
        // button.
        ASSERT_EQ(accessibility().setAttribute(sim::handle(champ), ax::Value, QStringLiteral("/tmp/Projet.logicx")), AxStatus::Success);
        EXPECT_EQ(accessibility().performAction(bouton, ax::Press), AxStatus::Success);
        EXPECT_EQ(s.logic.goToSheet(), nullptr);
        EXPECT_EQ(s.logic.chooserPath(), QStringLiteral("/tmp/Projet.logicx"));
    }
    // Escape with the focus on the button closes the sheet, a second one the chooser.
    Scene s;
    s.logic.importScene().goToFocusOnButton = true;
    s.sheet();
    key(keys::Escape);
    EXPECT_EQ(s.logic.goToSheet(), nullptr);
    EXPECT_NE(s.logic.importChooser(), nullptr);
    key(keys::Escape);
    EXPECT_EQ(s.logic.importChooser(), nullptr);
}

TEST(SimLogicImportGoTo, WithoutTheSceneTheSheetIsAsBefore)
{
    Scene s;
    s.sheet();
    // By default the sheet has no button at all, and the field takes the focus.
    EXPECT_EQ(s.logic.goToSheet()->find(QStringLiteral("AXButton")), nullptr);
    const AxElement champ = focused(s.logic);
    EXPECT_EQ(str(champ, ax::Role), QStringLiteral("AXTextField"));
    ASSERT_EQ(accessibility().setAttribute(champ, ax::Value, QStringLiteral("~/x/")), AxStatus::Success);
    // With no read-back scene, the value comes back exactly as written, keeping both the tilde and
    // the trailing slash.
    EXPECT_EQ(str(champ, ax::Value), QStringLiteral("~/x/"));
}
