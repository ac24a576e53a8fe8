// A new software-instrument track loaded with a Logic patch through the Library's
// search, on the simulated Logic in virtual time.

#include "builder/nouvellepiste.h"

#include "library/patch.h"

#include "bibliobanc.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using namespace bibliobanc;

namespace {

// Tests Builder::createTrack against the simulated Logic in virtual time. Each test builds a
// Scene, adjusts the simulator (catalogue, track creation, index or patch load delays, detached
// menu items, scheduled events), calls create, then checks the tracks, pressed menu items, journal
// lines, steps, clicks and the clock. The two constants are the menu paths that pressed() reports,
// so comparing against them shows how many new-track and delete commands each call issued. Cases
// cover a normal load with duplicate-name warnings, retries when no track appears, a patch not
// found, refused row selection, slow loads, missing UI and stop requests during each wait.
const QString kNouvellePiste = QStringLiteral("Piste > Nouvelle piste d’instrument logiciel");
const QString kSupprimer = QStringLiteral("Piste > Supprimer la piste");

// Only the name varies between tests; the path is built as "/p/<name>.patch" and every other
// argument is the same for all patches.
Patch patch(const QString& name)
{
    return Patch(QStringLiteral("/p/") + name + QStringLiteral(".patch"), QStringLiteral("Acme"), QStringLiteral("Alpha"), name,
                 QStringLiteral("violon"), 1);
}

// Logic with its Library shown, the catalogue given, tracks T1 to T3 and T3 selected.
struct Scene : Banc {
    // Banc must be built from the options before the body runs, so an immediately invoked lambda
    // copies options() and replaces only the library catalogue. The body then shows the Library
    // and installs T1..Tn. It selects the last index only when there is a track, because with zero
    // tracks index -1 would be selected.
    explicit Scene(const QStringList& catalogue, int tracks = 3)
        : Banc([&] {
              sim::SimLogic::Options o = options();
              o.library.patches = catalogue;
              return o;
          }())
    {
        showLibrary();
        logic.tracks().setTracks(sim::SimTracks::numbered(tracks));
        if (tracks > 0)
            logic.tracks().select({tracks - 1});
    }

    // Returns createTrack's result unchanged, and any BuildError or TaskCancelled reaches the
    // test, which catches it.
    bool create(const QString& name, bool enDouble = false, bool discret = false)
    {
        return Builder::createTrack(b, patch(name), enDouble, discret);
    }

    // The field's confirmations counted from now on; with refuseSelectedText, the
    // field refuses its selected text.
    void countConfirmations(bool refuseSelectedText = false)
    {
        const sim::NodePtr field = logic.libraryField();
        // The counter is shared between the Scene and the Confirm action installed on the field,
        // so confirmed() sees increments made inside the simulator. The wrapper calls the previous
        // action, so the field behaves as before apart from counting.
        auto count = std::make_shared<int>(0);
        const sim::Node::Action confirm = field->actions.value(ax::Confirm);
        field->actions.insert(ax::Confirm, [count, confirm](sim::Node& n) {
            ++*count;
            return confirm(n);
        });
        if (refuseSelectedText) {
            const sim::Node::Setter set = field->onSet;
            // Only SelectedText is refused with AttributeUnsupported; every other attribute still
            // goes through the previous setter.
            field->onSet = [set](sim::Node& n, const QString& name, const AxValue& value) {
                return name == ax::SelectedText ? AxStatus::AttributeUnsupported : set(n, name, value);
            };
        }
        m_confirmations = count;
    }
    // Reads 0 until countConfirmations has installed a counter.
    int confirmed() const { return m_confirmations ? *m_confirmations : 0; }

private:
    std::shared_ptr<int> m_confirmations;
};

} // namespace

TEST(NouvellePiste, ThePatchIsLoadedOnANewTrackAfterTheSelectedOne)
{
    // Each case gives the catalogue, the extra tracks put before T1..T3, the enDouble flag and the
    // expected journal lines. Two identical rows and a single row with enDouble both produce the
    // same first-row warning.
    const struct {
        const char* what;
        QStringList catalogue;
        QStringList tracks;
        bool enDouble;
        QStringList lines;
    } cases[] = {
        {"one row", {QStringLiteral("Violin Ensemble"), QStringLiteral("Violin Solo")}, {}, false, {}},
        {"two rows: the first, with a warning", {QStringLiteral("Violin Ensemble"), QStringLiteral("Violin Ensemble")}, {}, false,
         {QStringLiteral("⚠︎ « Violin Ensemble » : plusieurs patches portent ce nom, le premier de la liste a été pris")}},
        {"a shared name with one row", {QStringLiteral("Violin Ensemble")}, {}, true,
         {QStringLiteral("⚠︎ « Violin Ensemble » : plusieurs patches portent ce nom, le premier de la liste a été pris")}},
        {"tracks of that name already", {QStringLiteral("Violin Ensemble")}, {QStringLiteral("Violin Ensemble"), QStringLiteral("Violin Ensemble")}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.catalogue);
        QList<sim::SimTracks::Track> tracks = s.logic.tracks().tracks();
        // Extra tracks are prepended so that T3 stays last and selected. For example, with two
        // extras there are 5 tracks, index 4 (T3) is selected, and the new track must come right
        // after it at the end.
        for (const QString& t : c.tracks)
            tracks.prepend({.name = t});
        s.logic.tracks().setTracks(tracks);
        s.logic.tracks().select({int(tracks.size()) - 1});
        s.countConfirmations();
        EXPECT_TRUE(s.create(QStringLiteral("Violin Ensemble"), c.enDouble));
        EXPECT_EQ(s.logic.tracks().names(), c.tracks + (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
                                                                    QStringLiteral("Violin Ensemble")}));
        // Exactly two presses, showing the Library and creating the track: no retry and no delete.
        EXPECT_EQ(s.logic.pressed(), (QStringList{QStringLiteral("Présentation > Afficher la bibliothèque"), kNouvellePiste}));
        EXPECT_EQ(s.journal.textes(), c.lines);
        EXPECT_TRUE(s.etapes().isEmpty());
        // Typed over the field's text: no confirmation needed; the first row chosen.
        EXPECT_EQ(str(sim::handle(s.logic.libraryField()), ax::Value), QStringLiteral("Violin Ensemble"));
        EXPECT_EQ(s.confirmed(), 0);
        EXPECT_EQ(s.logic.libraryRows().value(0)->get(ax::Selected), AxValue(true));
        EXPECT_EQ(s.logic.loadedPatches(), QStringList{QStringLiteral("Violin Ensemble")});
        // After a success the builder keeps the handle of the search field it used.
        EXPECT_EQ(s.b.libField, sim::handle(s.logic.libraryField()));
    }
}

TEST(NouvellePiste, AFieldThatDoesNotReadTheNameBackIsWrittenAndConfirmed)
{
    Scene s({QStringLiteral("Cello")});
    s.countConfirmations(true);
    EXPECT_TRUE(s.create(QStringLiteral("Cello")));
    EXPECT_EQ(s.confirmed(), 1);
    EXPECT_EQ(s.logic.tracks().names().last(), QStringLiteral("Cello"));
}

TEST(NouvellePiste, WhenLogicMakesNoTrackNothingIsEnteredIntoTheLibrary)
{
    const struct {
        const char* what;
        int tracks;
    } cases[] = {
        {"three tracks", 3},
        {"no track at all: an empty reading is never a new track", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s({QStringLiteral("Harp")}, c.tracks);
        // The new-track item is still pressed, but Logic adds no track, so every attempt sees the
        // same track list.
        s.logic.library().addsTracks = false;
        const QStringList before = s.logic.tracks().names();
        EXPECT_FALSE(s.create(QStringLiteral("Harp")));
        // mid(1) skips the Library press. Three attempts each press the new-track item once.
        EXPECT_EQ(s.logic.pressed().mid(1), QStringList(3, kNouvellePiste));
        EXPECT_EQ(s.etapes(), (QStringList{QStringLiteral("nouvelle piste pas encore visible (essai 1) pour « Harp »"),
                                           QStringLiteral("nouvelle piste pas encore visible (essai 2) pour « Harp »"),
                                           QStringLiteral("nouvelle piste pas encore visible (essai 3) pour « Harp »")}));
        EXPECT_EQ(s.journal.textes(), QStringList{QStringLiteral("✗ « Harp » : Logic n’a pas créé de nouvelle piste, patch non chargé (pour ne pas "
                                                                 "remplacer la piste précédente)")});
        // The field stays empty and no rows appear, because no name is typed when no track was
        // created.
        EXPECT_EQ(str(sim::handle(s.logic.libraryField()), ax::Value), QString());
        EXPECT_TRUE(s.logic.libraryRows().isEmpty());
        // With zero tracks the reading before and after is empty, and the call still reports
        // failure instead of taking the empty list as a new track.
        EXPECT_EQ(s.logic.tracks().names(), before);
        // The activation, then three times 20 readings of 150 ms and 0.5 s.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 150 + 3 * (20 * 150 + 500));
    }
}

TEST(NouvellePiste, APatchFoundOnlyAtTheSecondEntryLoadsWithoutAFailureLine)
{
    // The index still loads when the name is first entered.
    Scene s({QStringLiteral("Glockenspiel")});
    // A 3 s index load makes the first entry find nothing. Success then needs a second entry, with
    // no failure line and a single new-track press.
    s.logic.library().indexLoading = 3s;
    s.countConfirmations();
    EXPECT_TRUE(s.create(QStringLiteral("Glockenspiel")));
    EXPECT_TRUE(s.journal.textes().isEmpty());
    EXPECT_EQ(s.confirmed(), 1);   // the emptied field confirmed
    EXPECT_EQ(s.logic.tracks().names().last(), QStringLiteral("Glockenspiel"));
    EXPECT_EQ(s.logic.pressed().mid(1), QStringList{kNouvellePiste});
}

TEST(NouvellePiste, APatchTheSearchDoesNotFindLeavesNoTrackBehind)
{
    // None of the seven "Violin n" rows equals "Violin", so the search fails. Only the first six
    // rows are listed in the line.
    const QString ligneVues = QStringLiteral("✗ « Violin » : introuvable par la recherche (champ : « Violin » ; lignes vues : Violin 1 | Violin 2 | "
                                             "Violin 3 | Violin 4 | Violin 5 | Violin 6)");
    const QString ligneAucune = QStringLiteral("✗ « Violin » : introuvable par la recherche (champ : « Violin » ; lignes vues : aucune)");
    const QString supprimee = QStringLiteral("  piste vide supprimée");
    QStringList sept;
    for (int i = 1; i <= 7; ++i)
        sept << QStringLiteral("Violin %1").arg(i);
    const struct {
        const char* what;
        QStringList catalogue;
        bool discret;
        bool deleteItem;
        QStringList lines;
        bool deleted;
    } cases[] = {
        {"rows of other names: at most six listed", sept, false, true, {ligneVues, supprimee}, true},
        {"no row at all", {}, false, true, {ligneAucune, supprimee}, true},
        {"quietly", sept, true, true, {}, true},
        {"no delete item: the empty track stays", sept, false, false, {ligneVues}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.catalogue);
        // Without the delete item the empty track Logic made, "Inst 1", stays, and only the
        // new-track item is pressed.
        if (!c.deleteItem)
            s.logic.item({QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")})->detach();
        // The discret case still deletes the empty track but writes no journal line, not even the
        // deletion note.
        EXPECT_FALSE(s.create(QStringLiteral("Violin"), false, c.discret));
        EXPECT_EQ(s.journal.textes(), c.lines);
        // The track list is read only after a further second of virtual time.
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.logic.tracks().names(), c.deleted ? (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")})
                                                      : (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
                                                                     QStringLiteral("Inst 1")}));
        EXPECT_EQ(s.logic.pressed().mid(1), c.deleteItem ? (QStringList{kNouvellePiste, kSupprimer}) : QStringList{kNouvellePiste});
        EXPECT_TRUE(s.logic.loadedPatches().isEmpty());
    }
}

TEST(NouvellePiste, ARefusedRowIsClickedAtItsCentreAndATrackThatNeverTakesTheNameStays)
{
    // The cases differ in refused selection, whether rows keep a frame, and load time. A 30 s load
    // outlasts the 80 checks of 250 ms, which is 20 s.
    const QString pasPris = QStringLiteral("✗ « Bassoon » : la piste n’a pas pris le nom du patch (chargement trop long ?)");
    const struct {
        const char* what;
        bool refuses;
        bool frames;
        std::chrono::milliseconds load;
        bool result;
        int clicks;
        QStringList lines;
    } cases[] = {
        {"AXSelected refused: a click at the centre", true, true, 800ms, true, 1, {}},
        {"refused, without a frame: no click", true, false, 800ms, false, 0, {pasPris}},
        {"a load slower than 80 checks", false, true, 30s, false, 0, {pasPris}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s({QStringLiteral("Bassoon")});
        s.logic.library().refusesRowSelection = c.refuses;
        s.logic.library().load = c.load;
        if (!c.frames)
            for (int t = 50; t < 30000; t += 50)
                s.desk.clock().schedule(std::chrono::milliseconds(t), [&s] {
                    for (const sim::NodePtr& row : s.logic.libraryRows())
                        row->frame.reset();
                });
        // Earlier events are cleared so clicks() counts only the clicks made by this call.
        s.desk.clearEvents();
        const qint64 t0 = s.desk.clock().monotonicMs();
        // When AXSelected is refused but the row has a frame, one click selects it and the load
        // succeeds with no journal line.
        EXPECT_EQ(s.create(QStringLiteral("Bassoon")), c.result);
        EXPECT_EQ(s.clicks().size(), c.clicks);
        if (c.clicks) {
            EXPECT_EQ(s.clicks().first(), QPointF(105, 176 + 11));
        }
        EXPECT_EQ(s.journal.textes(), c.lines);
        if (!c.result) {
            // 80 checks of 0.25 s after the row; the track stays, named as Logic named it.
            EXPECT_GE(s.desk.clock().monotonicMs() - t0, 80 * 250);
            EXPECT_EQ(s.logic.tracks().names().last(), QStringLiteral("Inst 1"));
            EXPECT_EQ(s.logic.pressed().mid(1), QStringList{kNouvellePiste});
        }
    }
}

TEST(NouvellePiste, AMissingMenuItemOrSearchFieldEndsTheCallWithItsError)
{
    // Each case changes the scene, then expects a BuildError that is not a stop and whose
    // description matches exactly.
    const struct {
        const char* what;
        std::function<void(Scene&)> scene;
        QString error;
    } cases[] = {
        {"no new-track item",
         [](Scene& s) { s.logic.item({QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d’instrument logiciel")})->detach(); },
         QStringLiteral("Menu Piste › Nouvelle piste d’instrument logiciel introuvable.")},
        {"the item gone at the second attempt",
         [](Scene& s) {
             // With no track appearing, the call must retry. Detaching the item at 1 s, during the
             // first attempt's readings, leaves the retry without a new-track item.
             s.logic.library().addsTracks = false;
             s.desk.clock().schedule(1s, [&s] {
                 s.logic.item({QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d’instrument logiciel")})->detach();
             });
         },
         QStringLiteral("Menu Piste › Nouvelle piste d’instrument logiciel introuvable.")},
        {"no Library to show",
         [](Scene& s) {
             // The Library menu item is detached after this extra showLibrary call, and the error
             // names the Présentation path as the way to bring the search field back.
             s.showLibrary();
             s.libraryItem()->detach();
         },
         QStringLiteral("Champ « Rechercher des sons » de la Bibliothèque introuvable (Présentation › Afficher la bibliothèque).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s({QStringLiteral("Oboe")});
        c.scene(s);
        try {
            s.create(QStringLiteral("Oboe"));
            ADD_FAILURE() << "no error";
        } catch (const BuildError& e) {
            EXPECT_FALSE(e.isStop());
            EXPECT_EQ(e.description(), c.error);
        }
    }
}

TEST(NouvellePiste, EscapeDuringAnyWaitEndsTheCallAndNoMenuCommandFollows)
{
    // Each time falls inside one wait of the call. For example, 150 + 3000 + 250 ms is the
    // activation, the first attempt's 20 readings of 150 ms, then 250 ms into the 500 ms pause
    // before the retry.
    const struct {
        const char* wait;
        std::chrono::milliseconds at;
        std::function<void(Scene&)> scene;
    } cases[] = {
        {"the activation", 100ms, {}},
        {"the new track's readings", 300ms, {}},
        {"between two attempts", 150ms + 3000ms + 250ms, [](Scene& s) { s.logic.library().addsTracks = false; }},
        {"before the search", 600ms, {}},
        {"the Library's recovery", 1500ms, [](Scene& s) { s.showLibrary(); }},
        {"the rows' readings", 1100ms, {}},
        {"before the second entry", 850ms + 4000ms + 200ms, [](Scene& s) { s.logic.library().indexLoading = 60s; }},
        {"the name checks", 1600ms, {}},
        {"after the deletion", 850ms + 8400ms + 200ms, [](Scene& s) { s.logic.library().patches.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        Scene s({QStringLiteral("Flute")});
        if (c.scene)
            c.scene(s);
        QStringList atStop;
        // The stop is requested from inside the clock, during create's own waits. The presses made
        // up to that moment are recorded for comparison.
        s.desk.clock().schedule(c.at, [&s, &atStop] {
            atStop = s.logic.pressed();
            s.b.requestStop();
        });
        EXPECT_THROW(s.create(QStringLiteral("Flute")), TaskCancelled);
        // Thirty more seconds of virtual time would reveal any press issued after the stop.
        s.desk.clock().advance(30s);
        EXPECT_EQ(s.logic.pressed(), atStop);
    }

    // Already asked: nothing is pressed.
    Scene s({QStringLiteral("Flute")});
    // If a stop is already requested before the call, create throws a BuildError whose isStop is
    // true, and no menu command follows the Library press.
    s.b.stopRequested = true;
    try {
        s.create(QStringLiteral("Flute"));
        ADD_FAILURE() << "no stop";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
    EXPECT_EQ(s.logic.pressed().mid(1), QStringList{});
}
