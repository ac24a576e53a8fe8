// The simulated Logic's strips of the aux tracks its import browser adds: made
// when the scene says, or never, and listed by the mixer pane once shown again
// enough times. Driven through the accessibility service and posted events only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;

// Posts a key-down and a key-up with the same code and flags; the clock is not advanced.
void key(quint16 code, quint64 flags = 0)
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags));
}

// The strips the pane lists, by their name fields.
QStringList listed(const sim::SimLogic& logic)
{
    QStringList out;
    // Each group's last child is read as the strip's name field. This relies on the name field
    // coming last among a group's children.
    for (const sim::NodePtr& group : logic.mixerStripGroups())
        out << str(kids(sim::handle(group)).last(), ax::Value);
    return out;
}

// The model's strip names, in order. They are compared with listed(), which reads what the pane
// shows instead.
QStringList names(const QList<MixerStrip>& strips)
{
    QStringList out;
    for (const MixerStrip& s : strips)
        out << s.name;
    return out;
}

} // namespace

TEST(SimLogicImportStrips, AddedTracksBringTheirStripsWhenTheSceneSaysAndThePaneListsThemAfterTheShowingsItLeavesThemOut)
{
    test::TempHome home;
    // The template package sits in the temp home, so each run writes its own.
    const QString package = QDir::homePath() + QStringLiteral("/Stems.logicx");
    using Track = sim::SimTracks::Track;
    const QList<Track> modele{Track{.name = QStringLiteral("PREMASTER"), .kind = sim::SimTracks::Kind::Auxiliary},
                              Track{.name = QStringLiteral("STEM Cordes"), .kind = sim::SimTracks::Kind::Auxiliary, .output = QStringLiteral("Bus 255")},
                              Track{.name = QStringLiteral("STEM Bois"), .kind = sim::SimTracks::Kind::Auxiliary, .output = QStringLiteral("Bus 255")}};
    // The second argument pairs each track with an input. PREMASTER takes Bus 255, where both
    // stems send, and the stems take Bus 100 and Bus 101; the strips at the end check this.
    ASSERT_TRUE(sim::SimLogic::makeTemplate(package, modele,
                                            {{QStringLiteral("PREMASTER"), QStringLiteral("Bus 255")},
                                             {QStringLiteral("STEM Cordes"), QStringLiteral("Bus 100")},
                                             {QStringLiteral("STEM Bois"), QStringLiteral("Bus 101")}}));

    struct Case {
        const char* what;
        // made is the delay after adding before the strips exist, with none meaning never. leftOut
        // is how many further hide-and-show cycles the pane still omits them.
        std::optional<std::chrono::milliseconds> made;
        int leftOut;
    };
    const Case cases[] = {
        {"at once", 0ms, 0},
        {"after 3 s", 3000ms, 0},
        {"left out of two showings", 0ms, 2},
        {"never", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh desk and Logic per case, so one case's strips and scene never carry into the
        // next. The temp home and the template are shared by all cases.
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = Language::French};
        options.mixer.view = sim::SimLogic::MixerView::All;
        // The All view with a single Piano strip, so before the import both the model and the pane
        // hold only Piano.
        options.mixer.strips = {QStringLiteral("Piano")};
        sim::SimLogic logic(desk, options);
        desk.setFrontmost(logic.pid());
        logic.importStripsScene() = {.made = c.made, .showingsLeftOut = c.leftOut};
        // The Premaster and STEM Cordes ticked; STEM Bois stays out.
        logic.importScene().ticked = {{QStringLiteral("PREMASTER"), {0}}, {QStringLiteral("STEM Cordes"), {0}}};
        // The pane is shown before the import. It is the pane "shown before" whose list lags
        // behind the model.
        logic.showMixerPane();

        const sim::NodePtr item = logic.item({QStringLiteral("Fichier"), QStringLiteral("Importer"), QStringLiteral("Projets Logic…")});
        ASSERT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::Success);
        desk.clock().advance(logic.delays().command + *logic.importScene().chooser);
        key(keys::G, keys::CommandFlag | keys::ShiftFlag);
        desk.clock().advance(logic.importScene().goTo);
        const AxElement field = accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
        ASSERT_EQ(accessibility().setAttribute(field, ax::Value, package), AxStatus::Success);
        // Two Returns are posted back to back; the browser delay then lets the import browser
        // appear.
        key(keys::Return);
        key(keys::Return);
        desk.clock().advance(logic.importScene().browser);
        const sim::NodePtr browser = logic.importBrowser();
        ASSERT_NE(browser, nullptr);
        // The add button carries its French title, since the scene is French.
        const sim::NodePtr add = browser->find(QStringLiteral("AXButton"), QStringLiteral("Ajouter"));
        ASSERT_NE(add, nullptr);
        ASSERT_EQ(accessibility().performAction(sim::handle(add), ax::Press), AxStatus::Success);
        desk.clock().advance(logic.delays().command);
        // The tracks are there at once.
        EXPECT_TRUE(logic.tracks().names().contains(QStringLiteral("STEM Cordes")));

        // STEM Bois is absent because it was not ticked.
        const QStringList all{QStringLiteral("Piano"), QStringLiteral("PREMASTER"), QStringLiteral("STEM Cordes")};
        if (!c.made) {
            // Sixty seconds and four hide-and-show cycles go well past the longest delay (3 s) and
            // the largest leftOut (2) of the other cases. Only Piano must still be there.
            desk.clock().advance(60s);
            for (int i = 0; i < 4; ++i) {
                logic.hideMixerPane();
                logic.showMixerPane();
            }
            EXPECT_EQ(names(logic.mixerStrips()), QStringList{QStringLiteral("Piano")});
            EXPECT_EQ(listed(logic), QStringList{QStringLiteral("Piano")});
            continue;
        }
        if (*c.made > 0ms) {
            // With made = 3000 ms, the model still holds only Piano at 2999 ms, and the last
            // millisecond makes the strips.
            desk.clock().advance(*c.made - 1ms);
            EXPECT_EQ(names(logic.mixerStrips()), QStringList{QStringLiteral("Piano")});
            desk.clock().advance(1ms);
        }
        // Made: the pane shown before lists them only once shown again (and again).
        EXPECT_EQ(listed(logic), QStringList{QStringLiteral("Piano")});
        // With leftOut = 2, two cycles still list only Piano, and the third cycle below lists all
        // three. With leftOut = 0, that first cycle below already does.
        for (int i = 0; i < c.leftOut; ++i) {
            logic.hideMixerPane();
            logic.showMixerPane();
            EXPECT_EQ(listed(logic), QStringList{QStringLiteral("Piano")});
        }
        logic.hideMixerPane();
        logic.showMixerPane();
        EXPECT_EQ(listed(logic), all);
        // Each strip has the slots its track list gives it.
        const QList<MixerStrip> strips = logic.mixerStrips();
        ASSERT_EQ(names(strips), all);
        // Index 1 is PREMASTER: an aux whose input is Bus 255 from the template, with no output
        // because its track has none. Index 2, STEM Cordes, takes Bus 100 and sends to Bus 255.
        EXPECT_EQ(strips.at(1).kind, StripKind::Aux);
        EXPECT_EQ(strips.at(1).input, QStringLiteral("Bus 255"));
        EXPECT_EQ(strips.at(1).output, QString());
        EXPECT_EQ(strips.at(2).input, QStringLiteral("Bus 100"));
        EXPECT_EQ(strips.at(2).output, QStringLiteral("Bus 255"));
    }
}
