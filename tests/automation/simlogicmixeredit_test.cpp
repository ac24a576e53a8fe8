// The simulated Logic's mixer strips selected by a click, and their name and
// volume fields edited after a double-click, driven through the accessibility and
// input seams only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;
using FieldEdit = sim::SimLogic::FieldEdit;

// Posts a press and a release at the same point, both carrying the click count, so a count of 2
// marks the pair as the second click of a double-click.
void clickAt(QPointF p, int count = 1)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p, 0, count));
    input().post(InputEvent::mouse(EventKind::MouseUp, p, 0, count));
}

// A double-click is two press-release pairs at one point, counts 1 then 2, so the first pair alone
// already acts as a single click and selects the strip, as the NoField case checks.
void doubleClickAt(QPointF p)
{
    clickAt(p, 1);
    clickAt(p, 2);
}

// Non-character keys such as Return and Escape go with empty text; a typed key carries its text,
// e.g. keys::A with "x" puts an "x" at the caret.
void keyPress(quint16 code, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, 0, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, 0, text));
}

// A null node or one without a frame gives (-1, -1), so a missing field still yields a point to
// click instead of dereferencing null.
QPointF centre(const sim::NodePtr& node)
{
    return node && node->frame ? node->frame->center() : QPointF(-1, -1);
}

// Reads the focused element of the application found by logic's pid; the tests take a null result
// to mean no field is open.
AxElement focused(const sim::SimLogic& logic)
{
    return axlecture::elementOf(accessibility().applicationElement(logic.pid()), ax::FocusedUIElement);
}

// Selects the whole text of the focused field and writes text over it.
void replaceFocused(const sim::SimLogic& logic, const QString& text)
{
    // The selection runs from 0 over the field's whole current value, so the SelectedText write
    // replaces all of it. A failed ASSERT here returns from this helper only, and the calling test
    // goes on.
    const AxElement field = focused(logic);
    ASSERT_EQ(accessibility().setAttribute(field, ax::SelectedTextRange, AxRange{0, str(field, ax::Value).size()}), AxStatus::Success);
    ASSERT_EQ(accessibility().setAttribute(field, ax::SelectedText, text), AxStatus::Success);
}

// Names in the order logic.mixerStrips() returns them, so the tests compare positions too.
QStringList stripNames(const sim::SimLogic& logic)
{
    QStringList out;
    for (const MixerStrip& s : logic.mixerStrips())
        out << s.name;
    return out;
}

// Members are built in declaration order: home first, then desk, then logic, which is constructed
// with desk; they are destroyed in reverse.
struct Scene {
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;

    // Makes the app frontmost before any input is posted, gives it two tracks, Violons and Altos,
    // then shows the mixer pane.
    explicit Scene(sim::SimLogic::Options options)
        : logic(desk, with(std::move(options)))
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({{QStringLiteral("Violons")}, {QStringLiteral("Altos")}});
        logic.showMixerPane();
    }
    // Only a strip list of exactly one entry is replaced, with Violons, Altos and an aux strip Rev
    // on Bus 3 that matches no track; the volume test passes two strips, which stay as given.
    static sim::SimLogic::Options with(sim::SimLogic::Options options)
    {
        if (options.mixer.strips.size() == 1)
            options.mixer.strips = {QStringLiteral("Violons"), QStringLiteral("Altos"),
                                    MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"), {}, false)};
        return options;
    }
};

} // namespace

// Repeated for each language; only the name field's description changes with it.
TEST(SimLogicMixerFields, AClickSelectsAStripWithItsTrackAndADoubleClickOpensItsNameFieldForReturnOrEscape)
{
    struct Case {
        Language language;
        const char* label;
    };
    for (const Case c : {Case{Language::French, "Nom"}, Case{Language::English, "Name"}, Case{Language::Spanish, "Nombre"}}) {
        SCOPED_TRACE(c.label);
        sim::SimLogic::Options options{.language = c.language};
        options.mixer.view = sim::SimLogic::MixerView::All;
        Scene s(options);

        // One click: the strip is selected, with its track when it has one; no field opens.
        clickAt(centre(s.logic.mixerNameField(QStringLiteral("Altos"))));
        // Altos has a track, so selecting its strip selects that track as well.
        EXPECT_EQ(s.logic.mixerSelection(), QStringList{QStringLiteral("Altos")});
        EXPECT_EQ(s.logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
        EXPECT_TRUE(focused(s.logic).isNull());
        clickAt(centre(s.logic.mixerNameField(QStringLiteral("Rev"))));
        EXPECT_EQ(s.logic.mixerSelection(), QStringList{QStringLiteral("Rev")});
        // Rev matches no track, so the track selection stays on Altos while the strip selection
        // moves to Rev.
        EXPECT_EQ(s.logic.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});

        // A double-click opens the name field, the caret after the name.
        const sim::NodePtr violons = s.logic.mixerNameField(QStringLiteral("Violons"));
        doubleClickAt(centre(violons));
        AxElement field = focused(s.logic);
        EXPECT_EQ(field, sim::handle(violons));
        EXPECT_EQ(str(field, ax::Role), QStringLiteral("AXTextField"));
        EXPECT_EQ(str(field, ax::Description), QString::fromUtf8(c.label));
        EXPECT_EQ(str(field, ax::Value), QStringLiteral("Violons"));
        // "Violons" is 7 characters long, so location 7 with length 0 puts the caret just after
        // the name.
        EXPECT_EQ(accessibility().attribute(field, ax::SelectedTextRange).value, AxValue(AxRange{7, 0}));
        EXPECT_EQ(s.logic.mixerSelection(), QStringList{QStringLiteral("Violons")});

        // Written at the caret, then over the whole selection; Return renames the
        // strip and its track, lets the focus go and redraws the strips.
        accessibility().setAttribute(field, ax::SelectedText, QStringLiteral(" 1"));
        // The write goes in at the caret: "Violons" plus " 1".
        EXPECT_EQ(str(field, ax::Value), QStringLiteral("Violons 1"));
        // Leading and trailing spaces are dropped on Return, so "  Cordes 1 " becomes the name
        // "Cordes 1" for both the strip and its track.
        replaceFocused(s.logic, QStringLiteral("  Cordes 1 "));
        keyPress(keys::Return);
        EXPECT_EQ(stripNames(s.logic), (QStringList{QStringLiteral("Cordes 1"), QStringLiteral("Altos"), QStringLiteral("Rev")}));
        EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("Cordes 1"), QStringLiteral("Altos")}));
        EXPECT_TRUE(focused(s.logic).isNull());
        // The strips are redrawn, so the element that was the open field is no longer valid.
        EXPECT_EQ(accessibility().attribute(field, ax::Value).status, AxStatus::InvalidElement);
        ASSERT_NE(s.logic.mixerNameField(QStringLiteral("Cordes 1")), nullptr);

        // Typed keys go into an open field; Escape ends the edit unchanged.
        doubleClickAt(centre(s.logic.mixerNameField(QStringLiteral("Altos"))));
        // The caret sits at the end of "Altos", so the typed "x" is appended.
        keyPress(keys::A, QStringLiteral("x"));
        EXPECT_EQ(str(focused(s.logic), ax::Value), QStringLiteral("Altosx"));
        keyPress(keys::Escape);
        EXPECT_TRUE(focused(s.logic).isNull());
        EXPECT_EQ(stripNames(s.logic).at(1), QStringLiteral("Altos"));
        EXPECT_NE(s.logic.mixerNameField(QStringLiteral("Altos")), nullptr);

        // An empty name is refused; a strip without a track is renamed alone.
        doubleClickAt(centre(s.logic.mixerNameField(QStringLiteral("Altos"))));
        replaceFocused(s.logic, QStringLiteral(" "));
        keyPress(keys::Return);
        doubleClickAt(centre(s.logic.mixerNameField(QStringLiteral("Rev"))));
        // The name includes a character outside the Basic Multilingual Plane, which takes two
        // UTF-16 units, and it is kept whole.
        replaceFocused(s.logic, QStringLiteral("Réverbe \U0001D11E"));
        keyPress(keys::Return);
        EXPECT_EQ(stripNames(s.logic), (QStringList{QStringLiteral("Cordes 1"), QStringLiteral("Altos"), QStringLiteral("Réverbe \U0001D11E")}));
        EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("Cordes 1"), QStringLiteral("Altos")}));
    }
}

TEST(SimLogicMixerFields, ASceneCanMakeTheNameFieldKeepItsTextOrOpenNoField)
{
    {
        sim::SimLogic::Options options;
        options.mixer.nameEdit = FieldEdit::KeepsText;
        Scene s(options);
        doubleClickAt(centre(s.logic.mixerNameField(QStringLiteral("Altos"))));
        const AxElement field = focused(s.logic);
        ASSERT_FALSE(field.isNull());
        // Every write is taken, the text stays; so does a typed key.
        replaceFocused(s.logic, QStringLiteral("Cordes"));
        keyPress(keys::A, QStringLiteral("x"));
        EXPECT_EQ(str(field, ax::Value), QStringLiteral("Altos"));
        keyPress(keys::Return);
        EXPECT_EQ(stripNames(s.logic).at(1), QStringLiteral("Altos"));
        EXPECT_EQ(s.logic.tracks().names().at(1), QStringLiteral("Altos"));
    }
    {
        sim::SimLogic::Options options;
        options.mixer.nameEdit = FieldEdit::NoField;
        Scene s(options);
        doubleClickAt(centre(s.logic.mixerNameField(QStringLiteral("Altos"))));
        // With NoField a double-click opens nothing.
        EXPECT_TRUE(focused(s.logic).isNull());
        // The first click still selected it.
        EXPECT_EQ(s.logic.mixerSelection(), QStringList{QStringLiteral("Altos")});
    }
}

TEST(SimLogicMixerFields, ADoubleClickOnTheVolumeFieldOpensANumericFieldThatReturnSetsOrTheNameFieldAsTheSceneSays)
{
    struct Case {
        Language language;
        // French and Spanish show a decimal comma, English a point.
        const char* shown;       // -6.5 dB
    };
    for (const Case c : {Case{Language::French, "-6,5"}, Case{Language::English, "-6.5"}, Case{Language::Spanish, "-6,5"}}) {
        SCOPED_TRACE(c.shown);
        sim::SimLogic::Options options{.language = c.language};
        MixerStrip altos(QStringLiteral("Altos"));
        altos.volume = -6.5;
        options.mixer.strips = {QStringLiteral("Violons"), altos};
        Scene s(options);
        // Reads the strip list again on each call, since Return replaces the stored volume of
        // Altos at index 1.
        const auto volume = [&] { return s.logic.mixerStrips().at(1).volume; };
        const sim::NodePtr field = s.logic.mixerVolumeField(QStringLiteral("Altos"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(ax::Value), QString::fromUtf8(c.shown));
        EXPECT_EQ(s.logic.mixerVolumeField(QStringLiteral("Violons"))->text(ax::Value),
                  c.language == Language::English ? QStringLiteral("0.0") : QStringLiteral("0,0"));

        // One click opens nothing; a double-click opens it; "0" and Return: 0 dB.
        clickAt(centre(field));
        EXPECT_TRUE(focused(s.logic).isNull());
        doubleClickAt(centre(field));
        EXPECT_EQ(focused(s.logic), sim::handle(field));
        replaceFocused(s.logic, QStringLiteral("0"));
        // Writing the text does not change the fader yet; only Return applies it.
        EXPECT_EQ(volume(), -6.5);
        keyPress(keys::Return);
        EXPECT_EQ(volume(), 0.0);
        EXPECT_TRUE(focused(s.logic).isNull());
        EXPECT_EQ(s.logic.mixerVolumeField(QStringLiteral("Altos"))->text(ax::Value),
                  c.language == Language::English ? QStringLiteral("0.0") : QStringLiteral("0,0"));

        // A decimal comma is read; more than +6 dB is +6; a text that is no number,
        // or Escape, leaves the fader.
        struct Entry {
            const char* typed;
            quint16 key;
            double level;
        };
        // The entries run in order and each expected level depends on the one before: "-3,5" gives
        // -3.5 in every language, "12" is clamped to 6.0, "fort" is no number and leaves 6.0, and
        // "-20" with Escape also leaves 6.0.
        for (const Entry e : {Entry{"-3,5", keys::Return, -3.5}, Entry{"12", keys::Return, 6.0}, Entry{"fort", keys::Return, 6.0},
                              Entry{"-20", keys::Escape, 6.0}}) {
            doubleClickAt(centre(s.logic.mixerVolumeField(QStringLiteral("Altos"))));
            replaceFocused(s.logic, QString::fromUtf8(e.typed));
            keyPress(e.key);
            EXPECT_EQ(volume(), e.level) << e.typed;
            EXPECT_TRUE(focused(s.logic).isNull());
        }
    }

    // The scene's misdirected double-click, and a volume field that keeps its text.
    sim::SimLogic::Options options;
    // One options object serves all three scenes below, each change made on top of the previous
    // one.
    options.mixer.volumeOpensName = true;
    {
        Scene s(options);
        doubleClickAt(centre(s.logic.mixerVolumeField(QStringLiteral("Altos"))));
        // With this flag set, a double-click on the volume field opens the name field of the same
        // strip.
        EXPECT_EQ(focused(s.logic), sim::handle(s.logic.mixerNameField(QStringLiteral("Altos"))));
    }
    // Turned off again so that only the KeepsText behaviour is tested in the next scene.
    options.mixer.volumeOpensName = false;
    options.mixer.volumeEdit = FieldEdit::KeepsText;
    {
        Scene s(options);
        doubleClickAt(centre(s.logic.mixerVolumeField(QStringLiteral("Altos"))));
        replaceFocused(s.logic, QStringLiteral("-12"));
        // The write is taken, but the field keeps its "0.0" text.
        EXPECT_EQ(str(focused(s.logic), ax::Value), QStringLiteral("0.0"));
        keyPress(keys::Return);
        // Return applies the kept text, so the volume stays at 0 dB.
        EXPECT_EQ(s.logic.mixerStrips().at(1).volume, 0.0);
    }
    options.mixer.volumeEdit = FieldEdit::NoField;
    {
        Scene s(options);
        doubleClickAt(centre(s.logic.mixerVolumeField(QStringLiteral("Altos"))));
        // With NoField the volume field opens nothing either.
        EXPECT_TRUE(focused(s.logic).isNull());
    }
}
