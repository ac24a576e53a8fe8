// The selected track through Logic's left inspector: reading it, renaming the
// track, colouring it from the palette and opening its instrument's plug-in window,
// on the simulated Logic in virtual time.

#include "builder/pisteselectionnee.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/logicscenes.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Track = sim::SimTracks::Track;
using Language = sim::SimLogic::Language;

namespace {

// How a call ended.
enum class Fin { Retour, Stop, Annule };

// Runs fn and sorts how it ended. A stop BuildError gives Stop, TaskCancelled gives Annule, and
// any other BuildError counts as a plain return. Any other exception propagates to the test.
Fin appeler(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const BuildError& e) {
        // A failing BuildError that is not a stop is folded into Retour. The tests only need to
        // tell a requested stop apart from a cancelled wait.
        return e.isStop() ? Fin::Stop : Fin::Retour;
    } catch (const TaskCancelled&) {
        return Fin::Annule;
    }
    return Fin::Retour;
}

// A temporary home first: the step log goes there.
struct AvecHome {
    // AvecHome is Banc's first base, so this home is built before LogicConnectee and destroyed
    // after it.
    test::TempHome home;
};

// The simulated Logic in front, its project open, and a builder connected to it.
struct Banc : AvecHome, test::LogicConnectee {
    using LogicConnectee::LogicConnectee;

    // Tracks, the first one selected.
    void pistes(const QList<Track>& tracks)
    {
        // Replaces every track of the simulated project, then selects index 0. Callers that want
        // another selection re-select afterwards.
        logic.tracks().setTracks(tracks);
        logic.tracks().select({0});
    }

    // Gathers the point of every MouseDown posted to the simulated desktop, in posting order. Key
    // and other events are ignored, so an empty list means nothing was clicked.
    QList<QPointF> clics() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }

    // The simulated clock's virtual time. The tests compare it with exact sums of the builder's
    // waits, e.g. 150 + 12 × 250.
    qint64 ms() { return desk.clock().monotonicMs(); }

    // Bound to b, which comes from the LogicConnectee base and so already exists when this member
    // is built.
    test::Journal journal{b};
};

// A Logic of our own making: a tracks window whose tree a test builds.
struct Arbre : test::LogicFaite {
    // The node the builder takes for the left inspector, recognised by its help text. Its 0,100 /
    // 210×800 frame encloses the labels and fields placed in it.
    static sim::NodePtr racine(const QString& help = QStringLiteral("Left inspector"))
    {
        return El(QStringLiteral("AXLayoutItem")).help(help).frame({0, 100, 210, 800});
    }
    // Default frame 10,120 / 40×20: right edge at x 50, vertical middle at y 130. The field
    // placements in the tests are measured against these.
    static sim::NodePtr etiquette(const QString& value, const QRectF& frame = {10, 120, 40, 20})
    {
        return El(QStringLiteral("AXStaticText")).value(value).frame(frame);
    }
    static sim::NodePtr champ(const QString& value, const QRectF& frame)
    {
        return El(QStringLiteral("AXTextField")).value(value).frame(frame);
    }
    // A button whose help names the output slot, placed low in the inspector so it is found after
    // any label and field.
    static sim::NodePtr sortie()
    {
        return El(QStringLiteral("AXButton")).help(QStringLiteral("Output slot")).frame({20, 520, 160, 18});
    }
};

} // namespace

// ---------------------------------------------------------------- inspector

TEST(Inspector, TheSelectedTracksNameFieldAndOutputSlotInEachOfLogicsLanguages)
{
    // Each language gets a fresh simulated Logic. The same lookup must work whatever the localised
    // labels are.
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        SCOPED_TRACE(int(language));
        Banc banc({.language = language});
        banc.pistes({{.name = QStringLiteral("Cors")}, {.name = QStringLiteral("Violons")}});
        // Selecting the second track shows the name comes from the selection, not from the first
        // track.
        banc.logic.tracks().select({1});
        const std::optional<LogicBuilder::Insp> insp = Builder::inspector(banc.b);
        ASSERT_TRUE(insp.has_value());
        EXPECT_EQ(insp->name, QStringLiteral("Violons"));
        EXPECT_EQ(insp->nameField, sim::handle(banc.logic.inspectorNameField()));
        EXPECT_EQ(insp->output, sim::handle(banc.logic.outputSlot()));
    }

    // Without a main window: none.
    Banc banc;
    // With the tracks window detached there is no inspector at all, so the result is empty rather
    // than an Insp with null handles.
    banc.logic.tracksWindow()->detach();
    EXPECT_FALSE(Builder::inspector(banc.b).has_value());
}

TEST(Inspector, TheFieldMustStandOnTheFirstLabelsLineElseTheNameIsTheInspectorsOwn)
{
    using Nodes = QList<sim::NodePtr>;
    struct Case {
        const char* what;
        Nodes inspecteur;   // inside the inspector, in order
        Nodes avant;        // in the window, before the inspector
        const char* name;
        bool field;
    };
    // Starts at x 52, 2 points right of the label's right edge (50), with the same middle y 130.
    // This is the placement every accepted case starts from.
    const QRectF beside(52, 120, 148, 20);
    const auto track = [] { return Arbre::etiquette(QStringLiteral("Track:")); };
    const auto cors = [](const QRectF& frame) { return Arbre::champ(QStringLiteral("Cors"), frame); };
    // Each case varies one thing from "a field beside the label". With label middle 130, a field
    // at y 125.9 has middle 135.9 (5.9 apart, kept), and one at y 126 has middle 136 (6 apart,
    // refused). When refused, the name falls back to the inspector's title "Strip" and nameField
    // stays null.
    const Case cases[] = {
        {"a field beside the label", {track(), cors(beside)}, {}, "Cors", true},
        {"the French label with its no-break space", {Arbre::etiquette(QStringLiteral("Piste\u00A0:")), cors(beside)}, {}, "Cors", true},
        {"the Spanish label", {Arbre::etiquette(QStringLiteral("Pista:")), cors(beside)}, {}, "Cors", true},
        {"middles 5.9 points apart", {track(), cors({52, 125.9, 148, 20})}, {}, "Cors", true},
        {"middles 6 points apart", {track(), cors({52, 126, 148, 20})}, {}, "Strip", false},
        {"a field below the label", {track(), cors({10, 150, 180, 20})}, {}, "Strip", false},
        {"a field starting 3 points left of the label's right edge", {track(), cors({47, 120, 148, 20})}, {}, "Strip", false},
        {"the field first in the window, the label in the inspector", {track()}, {cors(beside)}, "Cors", true},
        {"only the first label is tried", {track(), Arbre::etiquette(QStringLiteral("Track:"), {10, 300, 40, 20}), cors({52, 300, 148, 20})}, {}, "Strip", false},
        {"a label holding the track's name too", {Arbre::etiquette(QStringLiteral("Track: Cors")), cors(beside)}, {}, "Strip", false},
        {"a label without a frame", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("Track:")), cors(beside)}, {}, "Strip", false},
        {"no label", {cors(beside)}, {}, "Strip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arbre a;
        for (const sim::NodePtr& n : c.avant)
            a.window->add(n);
        // Nodes in avant go in before the inspector, so they come first in the window. This lets a
        // test check that a field outside the inspector can still pair with its label.
        const sim::NodePtr racine = a.window->add(Arbre::racine());
        // The title is the fallback name whenever no field qualifies.
        racine->attrs.insert(ax::Title, QStringLiteral("Strip"));
        for (const sim::NodePtr& n : c.inspecteur)
            racine->add(n);
        // Added last in every case, so output is always found and only the name and field vary.
        racine->add(Arbre::sortie());
        const std::optional<LogicBuilder::Insp> insp = Builder::inspector(a.b);
        ASSERT_TRUE(insp.has_value());
        EXPECT_EQ(insp->name, QString::fromUtf8(c.name));
        // nameField is null exactly when the case expects no qualifying field.
        EXPECT_EQ(insp->nameField.isNull(), !c.field);
        EXPECT_FALSE(insp->output.isNull());
    }

    // The inspector's own label: its title, else its description.
    Arbre a;
    // Here the inspector has no title, no children and no output slot.
    const sim::NodePtr racine = Arbre::racine();
    racine->attrs.insert(ax::Description, QStringLiteral("Violons"));
    a.window->add(racine);
    const std::optional<LogicBuilder::Insp> insp = Builder::inspector(a.b);
    ASSERT_TRUE(insp.has_value());
    // With no title, the description supplies the name.
    EXPECT_EQ(insp->name, QStringLiteral("Violons"));
    EXPECT_TRUE(insp->nameField.isNull());
    // No slot was added, so output stays null while the Insp itself exists.
    EXPECT_TRUE(insp->output.isNull());
}

TEST(Inspector, NoneWithoutTheLeftInspectorAndAnOutputSlotOnlyAmongItsFirst800Elements)
{
    // A label and its field, but no element whose help names the left inspector.
    for (const QString& help : {QStringLiteral("Inspector"), QString()}) {
        Arbre a;
        // A layout item whose help is "Inspector" or empty does not count as the left inspector,
        // even holding a valid label and field.
        const sim::NodePtr item = a.window->add(El(QStringLiteral("AXLayoutItem")).help(help).frame({0, 100, 210, 800}));
        item->add(Arbre::etiquette(QStringLiteral("Track:")));
        item->add(Arbre::champ(QStringLiteral("Cors"), {52, 120, 148, 20}));
        EXPECT_FALSE(Builder::inspector(a.b).has_value()) << help.toStdString();
    }

    // The inspector first, 798 groups, then the slot: the 800th element examined;
    // one group more and it lies beyond.
    Arbre a;
    const sim::NodePtr racine = Arbre::racine();
    a.window->add(racine);
    // Count of elements examined: the inspector is the 1st, the groups the 2nd to 799th, and the
    // slot the 800th, still within reach.
    for (int i = 0; i < 798; ++i)
        racine->add(El(QStringLiteral("AXGroup")));
    // Found by a Spanish help text, so the slot match is not tied to the English wording.
    const sim::NodePtr slot = racine->add(El(QStringLiteral("AXButton")).help(QStringLiteral("ranura de salida")));
    EXPECT_EQ(Builder::inspector(a.b)->output, sim::handle(slot));
    // Prepending straight into children bypasses add, so the parent link is set by hand. The slot
    // is now the 801st element and no longer found.
    racine->children.prepend(El(QStringLiteral("AXGroup")));
    racine->children.first()->parent = racine;
    EXPECT_TRUE(Builder::inspector(a.b)->output.isNull());
}

// ---------------------------------------------------------------- renameSelected

TEST(RenameSelected, TrueOnlyWhenLogicShowsExactlyTheNameElseTheWarningWithTheOldName)
{
    struct Case {
        const char* what;
        const char* nom;
        // When true, the Confirm action below stores the typed value upper-cased, so what Logic
        // shows differs from what was typed.
        bool upperCase;     // Logic shows the name upper-cased
        bool kept;
        const char* track;  // the track's name afterwards
    };
    const Case cases[] = {
        {"a kept name", "Altos div.", false, true, "Altos div."},
        {"Logic trims the spaces around it", " Altos ", false, false, "Altos"},
        {"Logic shows it in another case", "Altos", true, false, "ALTOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.pistes({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Cors")}});
        if (c.upperCase) {
            const sim::NodePtr field = banc.logic.inspectorNameField();
            // Replaces the field's Confirm action. Track 0 takes the field's text upper-cased,
            // e.g. "Altos" becomes "ALTOS".
            field->actions.insert(ax::Confirm, [&banc](sim::Node& f) {
                Track t = banc.logic.tracks().tracks().at(0);
                t.name = f.text(ax::Value).toUpper();
                banc.logic.tracks().setTrack(0, t);
                return AxStatus::Success;
            });
        }
        const LogicBuilder::Insp insp = *Builder::inspector(banc.b);
        // True only when Logic's shown name equals the requested one exactly. " Altos " shown as
        // "Altos" and "Altos" shown as "ALTOS" both give false.
        EXPECT_EQ(Builder::renameSelected(banc.b, insp, QString::fromUtf8(c.nom)), c.kept);
        EXPECT_EQ(banc.logic.tracks().names(), (QStringList{QString::fromUtf8(c.track), QStringLiteral("Cors")}));
        // Every attempt, kept or refused, takes the same 200 ms pause.
        EXPECT_EQ(banc.ms(), 200);
        // The warning quotes the name the track had before, not the requested one.
        EXPECT_EQ(banc.journal.textes(),
                  c.kept ? QStringList() : QStringList{QStringLiteral("⚠︎ renommage refusé par Logic (« Violons »)")});
    }
}

TEST(RenameSelected, WithoutANameFieldItWarnsAndAStopDuringThePauseEndsIt)
{
    Banc banc;
    banc.pistes({{.name = QStringLiteral("Violons")}});
    // An Insp with no name field warns and returns false at once, with no pause (clock stays at
    // 0).
    EXPECT_FALSE(Builder::renameSelected(banc.b, LogicBuilder::Insp{QStringLiteral("Violons"), {}, {}}, QStringLiteral("Altos")));
    EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("⚠︎ champ du nom introuvable dans l’inspecteur")});
    EXPECT_EQ(banc.ms(), 0);

    // The Escape during the pause: the name already set.
    const LogicBuilder::Insp insp = *Builder::inspector(banc.b);
    // The stop fires at 100 ms, inside the 200 ms pause. The wait is cancelled, but the name was
    // already typed and confirmed.
    banc.desk.clock().schedule(100ms, [&] { banc.b.requestStop(); });
    EXPECT_EQ(appeler([&] { Builder::renameSelected(banc.b, insp, QStringLiteral("Altos")); }), Fin::Annule);
    EXPECT_EQ(banc.logic.tracks().names(), QStringList{QStringLiteral("Altos")});
    // Still only the earlier warning: a cancelled rename logs nothing.
    EXPECT_EQ(banc.journal.textes().size(), 1);
    // Already asked before the pause.
    Banc deja;
    deja.pistes({{.name = QStringLiteral("Violons")}});
    // A stop already requested before the call ends it with a stop BuildError instead of a
    // cancelled wait.
    deja.b.stopRequested = true;
    EXPECT_EQ(appeler([&] { Builder::renameSelected(deja.b, *Builder::inspector(deja.b), QStringLiteral("Altos")); }), Fin::Stop);
}

// ---------------------------------------------------------------- couleurPiste

TEST(CouleurPiste, EachIndexClicksItsCellAndTheTrackTakesTheColour)
{
    struct Case {
        int index;
        QRectF palette;
        QPointF point;
    };
    // The palette frame the click points below are measured in. A palette at another place or size
    // shifts and scales them.
    const QRectF reference(0, 0, 737, 134);
    // The last two cases use a palette twice as large at 100,200. Index 1's reference point 60,67
    // becomes 100 + 2×60 = 220 and 200 + 2×67 = 334.
    const Case cases[] = {
        {1, reference, {60, 67}},
        {0, reference, {703.08, 46}},
        {24, reference, {703.08, 67}},
        {73, reference, {60, 46}},
        {95, reference, {675.12, 46}},
        {1, QRectF(100, 200, 1474, 268), {220, 334}},
        {25, QRectF(100, 200, 1474, 268), {220, 372}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        sim::SimLogic::Options options;
        // Only the palette frame changes; every other part of the simulated Logic keeps its
        // defaults.
        options.inspector.paletteFrame = c.palette;
        Banc banc(options);
        banc.pistes({{.name = QStringLiteral("Violons")}, {.name = QStringLiteral("Cors")}});
        Builder::couleurPiste(banc.b, c.index);
        const QList<QPointF> clics = banc.clics();
        // Exactly one click, on the colour's cell.
        ASSERT_EQ(clics.size(), 1);
        EXPECT_NEAR(clics.first().x(), c.point.x(), 1e-9);
        EXPECT_NEAR(clics.first().y(), c.point.y(), 1e-9);
        // Only the selected track 0 takes the colour; track 1 keeps -1, the no-colour value.
        EXPECT_EQ(banc.logic.tracks().tracks().at(0).color, c.index);
        EXPECT_EQ(banc.logic.tracks().tracks().at(1).color, -1);
        // The palette closed, the tracks window in front, nothing logged.
        EXPECT_EQ(banc.logic.palette(), nullptr);
        EXPECT_EQ(banc.b.windows().value(0), sim::handle(banc.logic.tracksWindow()));
        // The menu item is pressed once, recorded here under its English labels.
        EXPECT_EQ(banc.logic.pressed(), QStringList{QStringLiteral("Track > Assign Track Color…")});
        EXPECT_TRUE(banc.journal.textes().isEmpty());
    }
}

TEST(CouleurPiste, NoColourWantedOrNoneSuchDoesNothingAtAll)
{
    // -1 (no colour) and 96 lie just outside the indexes 0 to 95 accepted above.
    for (const int index : {-1, 96}) {
        SCOPED_TRACE(index);
        Banc banc;
        banc.pistes({{.name = QStringLiteral("Violons")}});
        // Logic answers slowly: any read would take time.
        banc.logic.app().element->answerDelay = 1s;
        Builder::couleurPiste(banc.b, index);
        EXPECT_EQ(banc.ms(), 0);
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
        EXPECT_TRUE(banc.desk.events().isEmpty());
        EXPECT_EQ(banc.logic.tracks().tracks().at(0).color, -1);
    }
}

TEST(CouleurPiste, AnOpenPaletteIsUsedAsItIsAndClosedAfter)
{
    Banc banc;
    banc.pistes({{.name = QStringLiteral("Violons")}});
    // The palette is opened beforehand through the French menu path, and the clock is advanced so
    // it has time to appear.
    ASSERT_TRUE(banc.b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste…")}));
    banc.desk.clock().advance(1s);
    ASSERT_NE(banc.logic.palette(), nullptr);
    // The open palette is used directly. The single press counted below is the test's own, so
    // couleurPiste did not press the menu again.
    Builder::couleurPiste(banc.b, 30);
    EXPECT_EQ(banc.logic.pressed().size(), 1);
    EXPECT_EQ(banc.logic.tracks().tracks().at(0).color, 30);
    EXPECT_EQ(banc.logic.palette(), nullptr);
}

TEST(CouleurPiste, AMissingMenuOrAPaletteThatNeverShowsIsLoggedAndNothingClicked)
{
    // The item missing: neither path presses.
    for (const Language language : {Language::French, Language::English}) {
        Banc banc({.language = language});
        banc.pistes({{.name = QStringLiteral("Violons")}});
        // Detaching the menu item removes it in whichever language Logic runs. L3 takes the
        // French, English and third labels in that order.
        banc.logic.item({banc.logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QString()),
                         banc.logic.L3(QStringLiteral("Attribuer une couleur de piste…"), QStringLiteral("Assign Track Color…"), QString())})
            ->detach();
        Builder::couleurPiste(banc.b, 5);
        EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("couleur : menu Piste › Attribuer une couleur… indisponible")});
        EXPECT_TRUE(banc.clics().isEmpty());
        // Only the 150 ms activation passes before the missing item is noticed; no palette wait
        // follows.
        EXPECT_EQ(banc.ms(), 150); // activate only
    }

    // Pressed, but the palette never shows: 12 looks a quarter of a second apart.
    sim::SimLogic::Options options;
    options.inspector.palette = std::nullopt;
    Banc banc(options);
    banc.pistes({{.name = QStringLiteral("Violons")}});
    Builder::couleurPiste(banc.b, 5);
    EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("palette de couleurs introuvable")});
    EXPECT_EQ(banc.logic.pressed(), QStringList{QStringLiteral("Track > Assign Track Color…")});
    // 150 ms to activate, then 12 looks at 250 ms each for the palette: 3150 ms in all.
    EXPECT_EQ(banc.ms(), 150 + 12 * 250);
    EXPECT_TRUE(banc.clics().isEmpty());
}

TEST(CouleurPiste, WithoutLogicsApplicationNothingIsClickedAndThePaletteCloses)
{
    Banc banc;
    banc.pistes({{.name = QStringLiteral("Violons")}});
    // Clears the builder's handle on Logic's application after connecting. The menu is still
    // pressed, but no click follows and the palette is closed again.
    banc.b.logic.reset();
    Builder::couleurPiste(banc.b, 5);
    EXPECT_TRUE(banc.clics().isEmpty());
    EXPECT_EQ(banc.logic.tracks().tracks().at(0).color, -1);
    EXPECT_EQ(banc.logic.pressed().size(), 1);
    EXPECT_EQ(banc.logic.palette(), nullptr);
}

TEST(CouleurPiste, AStopDuringActivateEndsItBeforeAnything)
{
    Banc banc;
    banc.pistes({{.name = QStringLiteral("Violons")}});
    // The stop fires at 100 ms, inside the 150 ms activation wait, so the call is cancelled before
    // any menu press.
    banc.desk.clock().schedule(100ms, [&] { banc.b.requestStop(); });
    EXPECT_EQ(appeler([&] { Builder::couleurPiste(banc.b, 5); }), Fin::Annule);
    Banc deja;
    // A stop requested before the call gives Stop rather than Annule. Neither path presses
    // anything.
    deja.b.stopRequested = true;
    EXPECT_EQ(appeler([&] { Builder::couleurPiste(deja.b, 5); }), Fin::Stop);
    for (const Banc* b : {&banc, &deja})
        EXPECT_TRUE(b->logic.pressed().isEmpty());
}

// ---------------------------------------------------------------- ouvrirInstrument

TEST(OuvrirInstrument, ThePluginWordIsTheFirstWordLowerCased)
{
    // A blank or empty name falls back to "kontakt"; otherwise the first whitespace-separated word
    // is lower-cased, e.g. "  Alchemy  Pro" gives "alchemy".
    const std::pair<const char*, const char*> cases[] = {
        {"Kontakt 8", "kontakt"}, {"   ", "kontakt"}, {"", "kontakt"}, {"Sampler", "sampler"}, {"  Alchemy  Pro", "alchemy"}, {"KONTAKT", "kontakt"},
    };
    for (const auto& [plugin, mot] : cases)
        EXPECT_EQ(Builder::motPlugin(QString::fromUtf8(plugin)), QString::fromUtf8(mot)) << plugin;
}

namespace {

// A Kontakt track selected, named after the empty Kontakt patch.
struct BancKontakt : Banc {
    // Track 0 holds Kontakt and is selected; track 1 holds Sampler. Any "etapes.txt" left in the
    // diagnostic directory is removed, so the step-log lines checked later start from none.
    explicit BancKontakt(sim::SimLogic::Options options = {}, const QString& nom = QStringLiteral("VK Kontakt - cordes"))
        : Banc(std::move(options))
    {
        pistes({{.name = nom, .plugin = QStringLiteral("Kontakt 8")}, {.name = QStringLiteral("Piano"), .plugin = QStringLiteral("Sampler")}});
        QFile::remove(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
    }
    // The first button found inside the instrument slot: the one ouvrirInstrument presses.
    sim::NodePtr bouton() { return logic.instrumentSlot()->find(QStringLiteral("AXButton")); }
};

} // namespace

TEST(OuvrirInstrument, TheSlotFoundAtOnceIsPressedWithoutAPauseAndTheNewWindowCounts)
{
    // A track not named after the empty patch: only the count tells.
    BancKontakt banc({}, QStringLiteral("Violons"));
    std::optional<qint64> presse;
    const sim::NodePtr bouton = banc.bouton();
    const auto press = bouton->actions.value(ax::Press);
    // Wraps the original Press action to record the virtual time of the press, then performs it
    // unchanged.
    bouton->actions.insert(ax::Press, [&, press](sim::Node& n) {
        presse = banc.ms();
        return press(n);
    });
    EXPECT_TRUE(Builder::ouvrirInstrument(banc.b, QStringLiteral("Kontakt 8")));
    // Pressed at 0; the window 500 ms later, seen at the second check, then 0.8 s.
    EXPECT_EQ(presse, 0);
    // The window appears 500 ms after the press. Checks every 250 ms see it on the second one,
    // then an 800 ms settle follows.
    EXPECT_EQ(banc.ms(), 500 + 800);
    EXPECT_EQ(str(banc.b.windows().value(0), ax::Title), QStringLiteral("Violons"));
    EXPECT_TRUE(test::etapes().isEmpty());
    EXPECT_TRUE(banc.journal.textes().isEmpty());
}

TEST(OuvrirInstrument, ASlotNamedInItsDescriptionAndAWindowTitledAfterTheEmptyPatchWithoutANewWindow)
{
    BancKontakt banc;
    const sim::NodePtr slot = banc.logic.instrumentSlot();
    // With the title emptied, the slot must be recognised from its description "Kontakt 8".
    slot->attrs.insert(ax::Title, QString());
    slot->attrs.insert(ax::Description, QStringLiteral("Kontakt 8"));
    // Its window already open behind the tracks window: the press brings it
    // forward, the count stays.
    banc.logic.addPluginWindow(QStringLiteral("VK Kontakt - cordes"));
    // Raises the tracks window so the plug-in window sits behind it before the call.
    accessibility().performAction(sim::handle(banc.logic.tracksWindow()), ax::Raise);
    const qsizetype avant = banc.b.windows().size();
    // The plug-in word is given already lower-cased.
    EXPECT_TRUE(Builder::ouvrirInstrument(banc.b, QStringLiteral("kontakt")));
    EXPECT_EQ(banc.b.windows().size(), avant);
    // The window titled after the track's name "VK Kontakt - cordes" is accepted at the first
    // check (250 ms) even though the count does not change, then 800 ms settle.
    EXPECT_EQ(banc.ms(), 250 + 800);
    EXPECT_EQ(slot->find(QStringLiteral("AXButton"))->presses, 1);
}

TEST(OuvrirInstrument, ThreePressesWithoutAWindowGiveFalseAndThreeStepLogLines)
{
    sim::SimLogic::Options options;
    // No plug-in window ever appears in this simulated Logic.
    options.inspector.pluginWindow = std::nullopt;
    BancKontakt banc(options, QStringLiteral("Violons"));
    EXPECT_FALSE(Builder::ouvrirInstrument(banc.b, QStringLiteral("Kontakt 8")));
    EXPECT_EQ(banc.bouton()->presses, 3);
    // Three presses, each followed by 24 checks of 250 ms (6 s): 18 s in all.
    EXPECT_EQ(banc.ms(), 3 * 24 * 250);
    EXPECT_EQ(test::etapes(), (QStringList{QStringLiteral("fenêtre de Kontakt pas encore ouverte (essai 1)"),
                                     QStringLiteral("fenêtre de Kontakt pas encore ouverte (essai 2)"),
                                     QStringLiteral("fenêtre de Kontakt pas encore ouverte (essai 3)")}));
    // The failed tries go to the step log only, not to the journal.
    EXPECT_TRUE(banc.journal.textes().isEmpty());
}

TEST(OuvrirInstrument, NoSlotAfterTwentyLooksIsLoggedForKontaktOnly)
{
    struct Case {
        const char* what;
        const char* plugin;
        // Alters the bench before the call.
        std::function<void(BancKontakt&)> scene;
        QStringList lignes;
    };
    const QStringList introuvable{QStringLiteral("emplacement Kontakt introuvable dans l’inspecteur")};
    // In the "no inspector" case the empty plug-in name turns into the word "kontakt", which is
    // why that failure is logged too. With "Alchemy" nothing is logged.
    const Case cases[] = {
        {"a button titled Open is not an open button", "Kontakt 8",
         [](BancKontakt& b) { b.bouton()->attrs.insert(ax::Title, QStringLiteral("Open")); }, introuvable},
        {"no slot of that plug-in, another word: silence", "Alchemy", [](BancKontakt&) {}, {}},
        {"the selected track has no plug-in", "Kontakt", [](BancKontakt& b) { b.logic.tracks().setTrack(0, {.name = QStringLiteral("Cors")}); },
         introuvable},
        {"no inspector", "", [](BancKontakt& b) { b.logic.inspector()->attrs.remove(ax::Help); }, introuvable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BancKontakt banc;
        c.scene(banc);
        EXPECT_FALSE(Builder::ouvrirInstrument(banc.b, QString::fromUtf8(c.plugin)));
        // Twenty looks of 250 ms for the slot: 5000 ms, and nothing is pressed or posted.
        EXPECT_EQ(banc.ms(), 20 * 250);
        EXPECT_EQ(banc.journal.textes(), c.lignes);
        EXPECT_TRUE(banc.desk.events().isEmpty());
        EXPECT_EQ(banc.b.windows().size(), 1);
    }

    // The other plug-in's slot is found by its word.
    BancKontakt banc;
    // Selecting the Sampler track shows the slot is matched by the word "sampler", not only
    // "kontakt".
    banc.logic.tracks().select({1});
    EXPECT_TRUE(Builder::ouvrirInstrument(banc.b, QStringLiteral("Sampler")));
    EXPECT_EQ(str(banc.b.windows().value(0), ax::Title), QStringLiteral("Piano"));
}

TEST(OuvrirInstrument, AWindowListThatCannotBeReadShowsNoWindow)
{
    // Right after the press Logic stops answering for 1.9 s; its window came at
    // 0.5 s and counts only once read, at the check of 2 s.
    BancKontakt banc({}, QStringLiteral("Violons"));
    const sim::NodePtr bouton = banc.bouton();
    const auto press = bouton->actions.value(ax::Press);
    // The press also makes the application unreadable until 1.9 s later.
    bouton->actions.insert(ax::Press, [&, press](sim::Node& n) {
        banc.logic.app().element->unreadable = true;
        banc.desk.clock().schedule(1900ms, [&] { banc.logic.app().element->unreadable = false; });
        return press(n);
    });
    EXPECT_TRUE(Builder::ouvrirInstrument(banc.b, QStringLiteral("Kontakt 8")));
    // The checks at 250 ms to 1750 ms read nothing. The one at 2000 ms sees the window, then 800
    // ms settle: 2800 ms.
    EXPECT_EQ(banc.ms(), 2000 + 800);
}

TEST(OuvrirInstrument, AStopBetweenTwoChecksAndNothingBeforeAConnection)
{
    sim::SimLogic::Options options;
    options.inspector.pluginWindow = std::nullopt;
    BancKontakt banc(options);
    // requestStop interrupts the running wait at once, so the call is cancelled at exactly 600 ms.
    banc.desk.clock().schedule(600ms, [&] { banc.b.requestStop(); });
    EXPECT_EQ(appeler([&] { Builder::ouvrirInstrument(banc.b, QStringLiteral("Kontakt 8")); }), Fin::Annule);
    EXPECT_EQ(banc.ms(), 600);
    // The flag alone, as the monitor sets it between two waits: the next check.
    BancKontakt drapeau(options);
    // Setting only the flag does not interrupt the wait. It is seen at the next check, 750 ms, as
    // a stop error.
    drapeau.desk.clock().schedule(600ms, [&] { drapeau.b.stopRequested = true; });
    EXPECT_EQ(appeler([&] { Builder::ouvrirInstrument(drapeau.b, QStringLiteral("Kontakt 8")); }), Fin::Stop);
    EXPECT_EQ(drapeau.ms(), 750);

    BancKontakt sansApp;
    // With no application handle the call returns false at once, with no time spent and no press.
    sansApp.b.app = {};
    EXPECT_FALSE(Builder::ouvrirInstrument(sansApp.b, QStringLiteral("Kontakt 8")));
    EXPECT_EQ(sansApp.ms(), 0);
    EXPECT_EQ(sansApp.bouton()->presses, 0);
}
