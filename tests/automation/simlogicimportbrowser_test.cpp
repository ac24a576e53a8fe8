// The simulated Logic's import browser as a scene shapes it: the Aux. category box
// off its row, several Add buttons, Add disabled for a while, boxes in the mixed
// state, what the browser does after Add, and the aux tracks Add brings in
// becoming mixer strips; read and driven through the accessibility service and
// posted events only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using AfterAdd = sim::SimLogic::ImportScene::AfterAdd;
using MixerStrip = sim::SimLogic::MixerStrip;

namespace {

// Tests shape the simulated Logic's import browser through ImportScene settings, then read and
// drive it only through accessibility calls and posted keys. Scene starts Logic in French with two
// tracks and two instrument mixer strips. Its browser() writes a template whose tracks carry bus
// slots, then reaches the browser through the menu item, the chooser delay, Command-Shift-G, the
// path written into the focused field, and two Returns. Box values read 0 for unticked, 1 for
// ticked and 2 for mixed. names().mid(2) and mixerStrips().mid(2) skip what existed before Add.
constexpr quint64 kCommandShift = keys::CommandFlag | keys::ShiftFlag;

// Posts a key-down and then a key-up with no text, enough for G, Return and Escape.
void key(quint16 code, quint64 flags = 0)
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags));
}

AxStatus press(const sim::NodePtr& node)
{
    return accessibility().performAction(sim::handle(node), ax::Press);
}

QList<Track> modele()
{
    // STEM Cordes sends to Bus 255; the strips test expects this as its strip's output.
    return {Track{.name = QStringLiteral("Piano")},
            Track{.name = QStringLiteral("STEM Cordes"), .kind = Kind::Auxiliary, .output = QStringLiteral("Bus 255")},
            Track{.name = QStringLiteral("Voix"), .kind = Kind::Audio},
            Track{.name = QStringLiteral("Reverb"), .kind = Kind::Auxiliary},
            Track{.name = QStringLiteral("PREMASTER"), .kind = Kind::Auxiliary}};
}

// home is declared before package, whose initializer calls it, and desk before logic, which takes
// desk in its constructor.
struct Scene {
    explicit Scene()
        : logic(desk, options())
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(sim::SimTracks::numbered(2));
    }
    // Static, so the constructor's initializer list can call it before any member exists.
    static sim::SimLogic::Options options()
    {
        sim::SimLogic::Options o{.language = Language::French};
        // These two strips come first; the aux strips Add creates follow them.
        o.mixer.strips = {MixerStrip(QStringLiteral("Inst 1")), MixerStrip(QStringLiteral("Inst 2"))};
        return o;
    }

    // The template listed in the browser, through the menu, the chooser and its go-to sheet.
    sim::NodePtr browser()
    {
        // The third argument pairs track names with buses, which the strips test reads as each
        // strip's input.
        EXPECT_TRUE(sim::SimLogic::makeTemplate(package, modele(),
                                                {{QStringLiteral("STEM Cordes"), QStringLiteral("Bus 100")},
                                                 {QStringLiteral("PREMASTER"), QStringLiteral("Bus 255")}}));
        EXPECT_EQ(press(logic.importItem()), AxStatus::Success);
        desk.clock().advance(logic.delays().command + *logic.importScene().chooser);
        key(keys::G, kCommandShift);
        desk.clock().advance(logic.importScene().goTo);
        const AxElement field = accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement).element();
        EXPECT_EQ(accessibility().setAttribute(field, ax::Value, package), AxStatus::Success);
        // The first Return goes to the path; the second, with the focus back on the file list,
        // confirms it.
        key(keys::Return);
        key(keys::Return);
        desk.clock().advance(logic.importScene().browser);
        return logic.importBrowser();
    }

    // Each strip as name|input|output; an unset field stays empty, as in "Reverb||".
    QStringList strips() const
    {
        QStringList out;
        for (const MixerStrip& s : logic.mixerStrips())
            out << s.name + QLatin1Char('|') + s.input + QLatin1Char('|') + s.output;
        return out;
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    QString package = home.home(QStringLiteral("Modele.logicx"));
};

// A default title is a null QString and matches any title; an empty but non-null title matches
// only untitled children.
QList<sim::NodePtr> of(const sim::NodePtr& browser, const QString& role, const QString& title = {})
{
    QList<sim::NodePtr> out;
    for (const sim::NodePtr& c : browser->children)
        if (c->role() == role && (title.isNull() || c->title() == title))
            out << c;
    return out;
}

QList<sim::NodePtr> boxesOf(const sim::NodePtr& browser, const QString& name)
{
    QList<sim::NodePtr> out;
    for (const sim::NodePtr& t : of(browser, QStringLiteral("AXStaticText")))
        if (t->text(ax::Value) == name)
            for (const sim::NodePtr& b : of(browser, QStringLiteral("AXCheckBox")))
                if (b->title().isEmpty() && std::abs(b->frame->center().y() - t->frame->center().y()) < 4)
                    out << b;
    return out;
}

QList<int> values(const QList<sim::NodePtr>& boxes)
{
    QList<int> out;
    for (const sim::NodePtr& b : boxes)
        out << num(sim::handle(b));
    return out;
}

bool enabled(const sim::NodePtr& n)
{
    const AxReply r = accessibility().attribute(sim::handle(n), ax::Enabled);
    // Reads false when the reply holds no bool, for example when the button has gone.
    const bool* b = std::get_if<bool>(&r.value);
    return b && *b;
}

} // namespace

TEST(SimLogicImportBrowser, TheAuxBoxOffItsRowAndTheAddButtonsWhereTheSceneSays)
{
    Scene s;
    sim::SimLogic::ImportScene& scene = s.logic.importScene();
    // Puts the Aux. category box 7 px below the Global box's center, off the category row.
    scene.auxBoxBelow = 7;
    // Two Add buttons at these frames, both titled "Ajouter".
    scene.addButtons = {QRectF(1000, 850, 90, 22), QRectF(1300, 850, 90, 22)};
    const sim::NodePtr browser = s.browser();
    ASSERT_NE(browser, nullptr);
    const QRectF global = *frame(sim::handle(of(browser, QStringLiteral("AXCheckBox"), QStringLiteral("Global")).value(0)));
    const QRectF aux = *frame(sim::handle(of(browser, QStringLiteral("AXCheckBox"), QStringLiteral("Aux.")).value(0)));
    EXPECT_EQ(aux.center().y() - global.center().y(), 7);
    const QList<sim::NodePtr> ajouter = of(browser, QStringLiteral("AXButton"), QStringLiteral("Ajouter"));
    ASSERT_EQ(ajouter.size(), 2);
    EXPECT_EQ(*frame(sim::handle(ajouter.at(0))), QRectF(1000, 850, 90, 22));
    EXPECT_EQ(*frame(sim::handle(ajouter.at(1))), QRectF(1300, 850, 90, 22));
    // Both disabled until a box is ticked; either adds.
    EXPECT_FALSE(enabled(ajouter.at(0)));
    EXPECT_FALSE(enabled(ajouter.at(1)));
    EXPECT_EQ(press(boxesOf(browser, QStringLiteral("Reverb")).at(2)), AxStatus::Success);
    EXPECT_TRUE(enabled(ajouter.at(0)));
    EXPECT_TRUE(enabled(ajouter.at(1)));
    // The second Add button adds just as the first would, and the browser then closes.
    EXPECT_EQ(press(ajouter.at(1)), AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.logic.importBrowser(), nullptr);
    EXPECT_EQ(s.logic.tracks().names().mid(2), QStringList{QStringLiteral("Reverb")});
}

TEST(SimLogicImportBrowser, AMixedBoxReadsTwoBringsItsTrackAndTicksWhenPressed)
{
    Scene s;
    // Reverb's box 3 and PREMASTER's box 4 start in the mixed state.
    s.logic.importScene().mixed = {{QStringLiteral("Reverb"), {3}}, {QStringLiteral("PREMASTER"), {4}}};
    const sim::NodePtr browser = s.browser();
    ASSERT_NE(browser, nullptr);
    // Reverb's mixed box reads 2.
    EXPECT_EQ(values(boxesOf(browser, QStringLiteral("Reverb"))), (QList<int>{0, 0, 0, 2, 0, 0}));
    // Add is enabled by a mixed box alone.
    const sim::NodePtr ajouter = of(browser, QStringLiteral("AXButton"), QStringLiteral("Ajouter")).value(0);
    EXPECT_TRUE(enabled(ajouter));
    // Pressing a mixed box ticks it, and pressing it again unticks it.
    EXPECT_EQ(press(boxesOf(browser, QStringLiteral("Reverb")).at(3)), AxStatus::Success);
    EXPECT_EQ(values(boxesOf(browser, QStringLiteral("Reverb"))), (QList<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(press(boxesOf(browser, QStringLiteral("Reverb")).at(3)), AxStatus::Success);
    EXPECT_EQ(values(boxesOf(browser, QStringLiteral("Reverb"))), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(press(ajouter), AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    // Only PREMASTER is added: Reverb was unticked, while PREMASTER's box stayed mixed.
    EXPECT_EQ(s.logic.tracks().names().mid(2), QStringList{QStringLiteral("PREMASTER")});
}

TEST(SimLogicImportBrowser, AddStaysDisabledForTheScenesTimeWhateverIsTicked)
{
    Scene s;
    // Add stays disabled for 1000 ms, even with Reverb preset as ticked.
    s.logic.importScene().addDisabledFor = 1000ms;
    s.logic.importScene().ticked = {{QStringLiteral("Reverb"), {2}}};
    const sim::NodePtr browser = s.browser();
    ASSERT_NE(browser, nullptr);
    const sim::NodePtr ajouter = of(browser, QStringLiteral("AXButton"), QStringLiteral("Ajouter")).value(0);
    EXPECT_FALSE(enabled(ajouter));
    EXPECT_EQ(press(boxesOf(browser, QStringLiteral("STEM Cordes")).at(2)), AxStatus::Success);
    EXPECT_FALSE(enabled(ajouter));
    // Counted from when browser() returns: 999 ms later, Add is still disabled and refuses
    // presses.
    s.desk.clock().advance(999ms);
    EXPECT_FALSE(enabled(ajouter));
    EXPECT_NE(press(ajouter), AxStatus::Success);
    s.desk.clock().advance(1ms);
    // At exactly 1000 ms, Add becomes enabled.
    EXPECT_TRUE(enabled(ajouter));
    EXPECT_EQ(press(ajouter), AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.logic.tracks().names().mid(2), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("Reverb")}));
}

TEST(SimLogicImportBrowser, AfterAddTheBrowserClosesUnticksWhereItStandsOrStays)
{
    // Each AfterAdd mode runs in its own Scene.
    for (const AfterAdd apres : {AfterAdd::Closes, AfterAdd::ClearsTicks, AfterAdd::KeepsTicks}) {
        SCOPED_TRACE(int(apres));
        Scene s;
        s.logic.importScene().afterAdd = apres;
        s.logic.importScene().mixed = {{QStringLiteral("PREMASTER"), {4}}};
        const sim::NodePtr browser = s.browser();
        ASSERT_NE(browser, nullptr);
        const QList<sim::NodePtr> reverb = boxesOf(browser, QStringLiteral("Reverb"));
        const QList<sim::NodePtr> premaster = boxesOf(browser, QStringLiteral("PREMASTER"));
        // Ticks Reverb's boxes 2 to 5.
        for (int i = 2; i <= 5; ++i)
            EXPECT_EQ(press(reverb.at(i)), AxStatus::Success);
        const sim::NodePtr ajouter = of(browser, QStringLiteral("AXButton"), QStringLiteral("Ajouter")).value(0);
        EXPECT_EQ(press(ajouter), AxStatus::Success);
        s.desk.clock().advance(s.logic.delays().command - 1ms);
        EXPECT_EQ(s.logic.importBrowser(), browser);
        // One millisecond before the command delay ends, the ticks are untouched.
        EXPECT_EQ(values(reverb), (QList<int>{0, 0, 1, 1, 1, 1}));
        s.desk.clock().advance(1ms);
        EXPECT_EQ(s.logic.tracks().names().mid(2), (QStringList{QStringLiteral("Reverb"), QStringLiteral("PREMASTER")}));
        switch (apres) {
        case AfterAdd::Closes:
            EXPECT_EQ(s.logic.importBrowser(), nullptr);
            // A closed browser's elements no longer have frames.
            EXPECT_FALSE(frame(sim::handle(reverb.at(2))).has_value());
            break;
        case AfterAdd::ClearsTicks:
            // The same elements, every box unticked, Add disabled.
            EXPECT_EQ(s.logic.importBrowser(), browser);
            EXPECT_EQ(values(reverb), (QList<int>{0, 0, 0, 0, 0, 0}));
            // ClearsTicks also clears PREMASTER's mixed box.
            EXPECT_EQ(values(premaster), (QList<int>{0, 0, 0, 0, 0, 0}));
            EXPECT_FALSE(enabled(ajouter));
            break;
        case AfterAdd::KeepsTicks:
            EXPECT_EQ(s.logic.importBrowser(), browser);
            EXPECT_EQ(values(reverb), (QList<int>{0, 0, 1, 1, 1, 1}));
            // KeepsTicks keeps PREMASTER's box mixed.
            EXPECT_EQ(values(premaster), (QList<int>{0, 0, 0, 0, 2, 0}));
            break;
        }
    }
}

TEST(SimLogicImportBrowser, TheAuxTracksAddedBecomeStripsAfterTheMixersWithTheirTemplatesSlots)
{
    Scene s;
    const sim::NodePtr browser = s.browser();
    ASSERT_NE(browser, nullptr);
    // An instrument, an audio track and three aux tracks ticked.
    for (const QString& n : {QStringLiteral("Piano"), QStringLiteral("Voix"), QStringLiteral("STEM Cordes"), QStringLiteral("Reverb"),
                             QStringLiteral("PREMASTER")})
        EXPECT_EQ(press(boxesOf(browser, n).at(3)), AxStatus::Success);
    EXPECT_EQ(press(of(browser, QStringLiteral("AXButton"), QStringLiteral("Ajouter")).value(0)), AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    // Only the three aux tracks become strips, after the two existing ones. Each takes its
    // template bus as input and its track output as output.
    EXPECT_EQ(s.strips(), (QStringList{QStringLiteral("Inst 1||"), QStringLiteral("Inst 2||"), QStringLiteral("STEM Cordes|Bus 100|Bus 255"),
                                       QStringLiteral("Reverb||"), QStringLiteral("PREMASTER|Bus 255|")}));
    for (const MixerStrip& m : s.logic.mixerStrips().mid(2))
        EXPECT_EQ(m.kind, MixerStrip::Kind::Aux);
    // The bus menu names them with the buses they receive.
    QStringList lues;
    // The lines that busMenuLines gives for this rectangle and "Bus 10" name each aux strip after
    // the bus it receives.
    for (const sim::SimLine& l : s.logic.busMenuLines(QRectF(0, 0, 400, 800), QStringLiteral("Bus 10")))
        lues << l.text;
    EXPECT_TRUE(lues.contains(QStringLiteral("Bus 100 \u2192 STEM Cordes"))) << lues.join(u'|').toStdString();
}
