// The track-list chores around the tracks a build adds: the last track selected
// before the stems, the empty tracks of a directly written project deleted, and
// the kept Kontakt track released, on the simulated Logic in virtual time.

#include "builder/corvees.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "builder/listepistes.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"

#include "scenepistes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tt;
using namespace std::chrono_literals;
using scenepistes::Arbre;
using scenepistes::Banc;
using sim::El;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Language = sim::SimLogic::Language;

namespace {

// The builder's progress lines.
struct Progres {
    explicit Progres(LogicBuilder& b)
    {
        b.progress = [lignes = m_lignes](const QString& l) { lignes->append(l); };
    }
    QStringList lignes() const { return *m_lignes; }

private:
    std::shared_ptr<QStringList> m_lignes = std::make_shared<QStringList>();
};

// n instrument tracks T1 … Tn, then the eleven stems, "PREMASTER" and a reverb return.
QList<Track> modeleAvecStems(int n)
{
    QList<Track> out = sim::SimTracks::numbered(n);
    out << sim::SimLogic::stemTracks();
    out << Track{.name = QStringLiteral("PREMASTER"), .kind = Kind::Auxiliary}
        << Track{.name = QStringLiteral("Reverb"), .kind = Kind::Auxiliary};
    return out;
}

QList<sim::PostedEvent> clics(const Banc& banc)
{
    return banc.events(EventKind::MouseDown);
}

// The tracks named so, in order, among plain ones.
QList<Track> pistes(const QStringList& noms)
{
    QList<Track> out;
    for (const QString& n : noms)
        out << Track{.name = n};
    return out;
}

QStringList noms(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* n : l)
        out << QString::fromUtf8(n);
    return out;
}

// Each time the scene's selection is exactly these tracks, Logic (the user's hand)
// adds the track extra to it, looked at every 20 ms.
void ajouterALaSelection(sim::SimDesktop& desk, sim::SimTracks& tracks, QStringList exacte, QString extra)
{
    desk.clock().schedule(20ms, [&desk, &tracks, exacte, extra] {
        if (tracks.selectedNames() == exacte) {
            QList<int> s = tracks.selected();
            s << int(tracks.names().indexOf(extra));
            tracks.select(s);
        }
        ajouterALaSelection(desk, tracks, exacte, extra);
    });
}

// Once the scene's selection is exactly these tracks, looked at every 20 ms: the
// action, once.
void quandSelectionnees(sim::SimDesktop& desk, sim::SimTracks& tracks, QStringList exacte, std::function<void()> action)
{
    desk.clock().schedule(20ms, [&desk, &tracks, exacte, action] {
        if (tracks.selectedNames() == exacte)
            action();
        else
            quandSelectionnees(desk, tracks, exacte, action);
    });
}

} // namespace

// ---- selectLastTrack ------------------------------------------------------------------

TEST(SelectLastTrack, TheLastInstrumentTrackBeforeTheStemsOrTheVeryLast)
{
    struct Case {
        const char* what;
        QList<Track> tracks;
        bool avantStems;
        const char* attendu;
    };
    const QList<Track> stemsSeuls = modeleAvecStems(0);
    const Case cases[] = {
        {"before the stems, the premaster and the return", modeleAvecStems(30), true, "T30"},
        {"the very last track", modeleAvecStems(30), false, "Reverb"},
        {"every track skipped: the last", stemsSeuls, true, "Reverb"},
        {"a return with a number and stems in any case", pistes(noms({"Cors", "Stem Bois", "premaster 2", "Delay 2"})), true, "Cors"},
        {"an effect-like name that is no return", pistes(noms({"Cors", "Reverb Hall"})), true, "Reverb Hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(c.tracks);
        banc.tracks().select({0});
        Builder::selectLastTrack(banc.b, c.avantStems);
        EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QString::fromUtf8(c.attendu)});
        EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("dernière piste sélectionnée : « %1 »").arg(QString::fromUtf8(c.attendu))});
        EXPECT_EQ(clics(banc).size(), 1);
        EXPECT_EQ(clics(banc).first().event.flags, 0u);
        EXPECT_EQ(banc.b.wheelSign, -1.0);
    }
}

TEST(SelectLastTrack, OnePassToTheEndInStepsOfFourFifthsOfTheAreaUntilTheListStops)
{
    Banc banc;
    // 43 tracks of 44 points in an area of 700: the list goes 1192 points down.
    banc.tracks().setTracks(modeleAvecStems(30));
    Builder::selectLastTrack(banc.b, true);
    // 560, 560, 72 (the end), then a step that moves nothing ends the pass.
    EXPECT_EQ(banc.wheels(), QList<qint32>(4, -560));
    EXPECT_EQ(banc.tracks().offset(), banc.tracks().maxOffset());
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("T30")});
    // The pointer over the area's left part for every step.
    for (const sim::PostedEvent& e : banc.events(EventKind::MouseMoved).mid(0, 4))
        EXPECT_EQ(e.event.point, QPointF(280, 490));
    // Each step waits 0.2 s; activate and the click's pause too.
    EXPECT_GE(banc.desk.clock().monotonicMs(), 4 * 200 + 150 + 150);
}

TEST(SelectLastTrack, AHeaderCutByTheAreasTopIsScrolledIntoViewBeforeItsClick)
{
    // 585 points: at the list's end the thirteen tracks that close the template
    // take 572, and T30's header shows only its lowest 13 points.
    sim::SimLogic::Options options;
    options.tracks.area = QRectF(220, 140, 260, 585);
    Banc banc(options);
    banc.tracks().setTracks(modeleAvecStems(30));
    Builder::selectLastTrack(banc.b, true);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("T30")});
    const QList<sim::PostedEvent> downs = clics(banc);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_GE(downs.first().event.point.y(), 140);
    // After the passes, one step back up by the header's distance from the top line.
    EXPECT_EQ(banc.wheels().last(), 41);
}

TEST(SelectLastTrack, AWheelThatScrollsToTheTopIsTurnedRoundOnceKeptAndTheListScrolledAgain)
{
    sim::SimLogic::Options options;
    options.tracks.reversedWheel = true;
    Banc banc(options);
    banc.tracks().setTracks(modeleAvecStems(30));
    // The middle of the list: tracks 10 to 25 show.
    banc.tracks().scrollTo(9 * 44);
    Builder::selectLastTrack(banc.b, true);
    // The first pass ends at the top (396 points up: 560 clamped, then a step that
    // moves nothing); the second goes to the end with the sign turned.
    EXPECT_EQ(banc.wheels(), (QList<qint32>{-560, -560, 560, 560, 560, 560}));
    EXPECT_EQ(banc.b.wheelSign, 1.0);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("T30")});

    // The sign learnt is kept: the next call goes to the end at once.
    banc.desk.clearEvents();
    banc.tracks().scrollTo(0);
    Builder::selectLastTrack(banc.b, false);
    EXPECT_EQ(banc.wheels(), QList<qint32>(4, 560));
    EXPECT_EQ(banc.b.wheelSign, 1.0);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("Reverb")});
}

TEST(SelectLastTrack, AListThatCannotMoveIsNotTurnedRoundAndTheHeadersShownFromTheStartServe)
{
    Banc banc;
    banc.tracks().setTracks(pistes(noms({"Violons", "Altos", "STEM Cordes", "Reverb"})));
    Builder::selectLastTrack(banc.b, true);
    // Two steps: the first compares with nothing, the second sees the same list.
    EXPECT_EQ(banc.wheels(), QList<qint32>(2, -560));
    EXPECT_EQ(banc.b.wheelSign, -1.0);
    EXPECT_EQ(banc.tracks().selectedNames(), QStringList{QStringLiteral("Altos")});
}

TEST(SelectLastTrack, AnEmptyProjectGetsNoClickAndNoLine)
{
    for (const bool aireConnue : {false, true}) {
        SCOPED_TRACE(aireConnue ? "the area known from an earlier reading" : "no area known");
        Banc banc;
        banc.tracks().setTracks({});
        if (aireConnue)
            banc.b.headerArea = sim::handle(banc.logic.headerArea());
        Builder::selectLastTrack(banc.b, true);
        EXPECT_TRUE(clics(banc).isEmpty());
        EXPECT_TRUE(banc.journal.textes().isEmpty());
        // With the area, one step reads nothing twice: the pass ends, no second one.
        EXPECT_EQ(banc.wheels().size(), aireConnue ? 1 : 0);
        EXPECT_EQ(banc.b.wheelSign, -1.0);
    }
}

TEST(SelectLastTrack, WithoutAHeaderAreaTheHeadersShownNowAreUsedWithoutScrolling)
{
    Arbre a;
    El liste(QStringLiteral("AXGroup"));
    liste.add(Arbre::header(7, QStringLiteral("Cors"), {220, 140, 245, 44}))
        .add(Arbre::header(8, QStringLiteral("Tuba"), {220, 184, 245, 44}))
        .add(Arbre::header(9, QStringLiteral("STEM Cuivres"), {220, 228, 245, 44}));
    a.window->add(liste);
    test::Journal journal(a.b);
    Builder::selectLastTrack(a.b, true);
    EXPECT_TRUE(a.b.headerArea.isNull());
    QList<QPointF> points;
    for (const sim::PostedEvent& e : a.desk.events()) {
        EXPECT_NE(e.event.kind, EventKind::ScrollWheel);
        if (e.event.kind == EventKind::MouseDown)
            points << e.event.point;
    }
    EXPECT_EQ(points, QList<QPointF>{QPointF(270, 204)});
    EXPECT_EQ(journal.textes(), QStringList{QStringLiteral("dernière piste sélectionnée : « Tuba »")});
}

TEST(SelectLastTrack, AStopDuringAStepEndsTheCallWithoutAClick)
{
    Banc banc;
    banc.tracks().setTracks(modeleAvecStems(30));
    banc.desk.clock().schedule(400ms, [&] { banc.b.requestStop(); });
    EXPECT_THROW(Builder::selectLastTrack(banc.b, true), TaskCancelled);
    EXPECT_TRUE(clics(banc).isEmpty());
    EXPECT_TRUE(banc.journal.textes().isEmpty());
}

// ---- supprimerPistesVides ---------------------------------------------------------------

TEST(SupprimerPistesVides, NoNamesDoesNothingNotEvenTheProgressLine)
{
    Banc banc;
    Progres progres(banc.b);
    banc.tracks().setTracks(sim::SimTracks::numbered(3));
    Builder::supprimerPistesVides(banc.b, {});
    EXPECT_TRUE(progres.lignes().isEmpty());
    EXPECT_TRUE(banc.journal.textes().isEmpty());
    EXPECT_TRUE(banc.desk.events().isEmpty());
    EXPECT_EQ(banc.desk.clock().sleptMs(), 0);
    EXPECT_EQ(banc.tracks().count(), 3);
}

TEST(SupprimerPistesVides, TheRunClickedThenShiftClickedAndDeletedThroughTheFirstDeleteItemLogicHas)
{
    struct Case {
        const char* what;
        Language language;
        bool plural;
        QStringList vides;
        QString presse;
        QString ligne;
    };
    const Case cases[] = {
        {"one name: the same header clicked then Shift-clicked", Language::English, true, noms({"Inst 2"}), QStringLiteral("Track > Delete Tracks"),
         QStringLiteral("✓ 1 pistes vides supprimées")},
        {"three side by side, Delete Tracks in French", Language::French, true, noms({"Inst 1", "Inst 2", "Inst 3"}),
         QStringLiteral("Piste > Supprimer les pistes"), QStringLiteral("✓ 3 pistes vides supprimées")},
        {"three side by side, Delete Track when the plural is missing", Language::French, false, noms({"Inst 1", "Inst 2", "Inst 3"}),
         QStringLiteral("Piste > Supprimer la piste"), QStringLiteral("✓ 3 pistes vides supprimées")},
        {"Spanish: the singular's own name", Language::Spanish, false, noms({"Inst 1", "Inst 2"}), QStringLiteral("Pista > Eliminar pista"),
         QStringLiteral("✓ 2 pistes vides supprimées")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.language = c.language;
        options.chores.deleteTracksItem = c.plural;
        Banc banc(options);
        Progres progres(banc.b);
        const QStringList avant = noms({"Violons", "Inst 1", "Inst 2", "Inst 3", "Cors"});
        banc.tracks().setTracks(pistes(avant));
        Builder::supprimerPistesVides(banc.b, c.vides);

        QStringList reste = avant;
        for (const QString& v : c.vides)
            reste.removeOne(v);
        EXPECT_EQ(banc.tracks().names(), reste);
        EXPECT_EQ(banc.logic.pressed(), QStringList{c.presse});
        EXPECT_EQ(progres.lignes(), QStringList{QStringLiteral("Suppression des %1 pistes vides").arg(c.vides.size())});
        EXPECT_EQ(banc.journal.textes(), QStringList{c.ligne});
        // A plain click on the run's first header, Shift on its last, then every
        // modifier let go.
        const QList<sim::PostedEvent> downs = clics(banc);
        ASSERT_EQ(downs.size(), 2);
        EXPECT_EQ(downs.at(0).event.flags, 0u);
        EXPECT_EQ(downs.at(1).event.flags, keys::ShiftFlag);
        const QList<sim::PostedEvent> relachements = banc.events(EventKind::FlagsChanged);
        ASSERT_EQ(relachements.size(), 8);
        QList<quint16> codes;
        for (const sim::PostedEvent& e : relachements) {
            codes << e.event.keyCode;
            EXPECT_EQ(e.event.flags, 0u);
        }
        EXPECT_EQ(codes, (QList<quint16>{55, 54, 56, 60, 58, 61, 59, 62}));
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_TRUE(banc.b.headerParent.isNull());
    }
}

TEST(SupprimerPistesVides, TheRunFoundByScrollingAndShownBeforeItsClicks)
{
    sim::SimLogic::Options options;
    options.chores.deleteTrackItem = false;
    Banc banc(options);
    QList<Track> tracks = sim::SimTracks::numbered(40);
    tracks.insert(30, Track{.name = QStringLiteral("Inst 1")});
    tracks.insert(31, Track{.name = QStringLiteral("Inst 2")});
    banc.tracks().setTracks(tracks);
    Builder::supprimerPistesVides(banc.b, noms({"Inst 1", "Inst 2"}));
    QStringList reste;
    for (const Track& t : sim::SimTracks::numbered(40))
        reste << t.name;
    EXPECT_EQ(banc.tracks().names(), reste);
    EXPECT_EQ(banc.logic.pressed(), QStringList{QStringLiteral("Track > Delete Tracks")});
    EXPECT_FALSE(banc.wheels().isEmpty());
    EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("✓ 2 pistes vides supprimées")});
}

TEST(SupprimerPistesVides, WithoutADeleteItemCommandBackspaceGoesOnlyToLogicInFront)
{
    sim::SimLogic::Options options;
    options.chores.deleteTracksItem = false;
    options.chores.deleteTrackItem = false;
    {
        SCOPED_TRACE("Logic in front");
        Banc banc(options);
        banc.tracks().setTracks(pistes(noms({"Violons", "Inst 1", "Inst 2", "Cors"})));
        Builder::supprimerPistesVides(banc.b, noms({"Inst 1", "Inst 2"}));
        const QList<sim::PostedEvent> touches = banc.events(EventKind::KeyDown);
        ASSERT_EQ(touches.size(), 1);
        EXPECT_EQ(touches.first().event.keyCode, keys::Delete);
        EXPECT_EQ(touches.first().event.flags, keys::CommandFlag);
        EXPECT_EQ(touches.first().frontmostPid, banc.logic.pid());
        EXPECT_EQ(banc.tracks().names(), noms({"Violons", "Cors"}));
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
        EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("✓ 2 pistes vides supprimées (⌘⌫)")});
    }
    {
        SCOPED_TRACE("the Finder in front, Logic refusing to come");
        Banc banc(options);
        banc.tracks().setTracks(pistes(noms({"Violons", "Inst 1", "Inst 2", "Cors"})));
        sim::SimApp& finder = banc.desk.addApp(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
        banc.desk.setFrontmost(finder.pid);
        banc.logic.app().refusesActivation = true;
        Builder::supprimerPistesVides(banc.b, noms({"Inst 1", "Inst 2"}));
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        EXPECT_EQ(banc.tracks().count(), 4);
        EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("⚠︎ Logic n’est pas au premier plan : pistes vides à supprimer à la main")});
        EXPECT_FALSE(banc.b.sansCache);
    }
}

TEST(SupprimerPistesVides, NamesThatAreNotOneRunOrASelectionThatIsNotTheRunsDeleteNothing)
{
    const QString attention = QStringLiteral("⚠︎ pistes vides introuvables : à supprimer à la main");
    struct Case {
        const char* what;
        QStringList pistes;
        QStringList vides;
        QString ajout;        // a track Logic adds to the selection once the run is selected
        QStringList reste;    // empty: every track kept
        QStringList lignes;
    };
    const Case cases[] = {
        {"an Inst 1 also borne by a loaded track further down: the run alone goes", noms({"Inst 1", "Inst 2", "Violons", "Cors", "Inst 1"}),
         noms({"Inst 1", "Inst 2"}), {}, noms({"Violons", "Cors", "Inst 1"}), {QStringLiteral("✓ 2 pistes vides supprimées")}},
        {"empty tracks separated by a loaded one", noms({"Inst 1", "Inst 2", "Violons", "Inst 3"}), noms({"Inst 1", "Inst 2", "Inst 3"}), {}, {},
         {attention}},
        {"both: separated, and the first name borne below", noms({"Inst 1", "Violons", "Inst 2", "Cors", "Inst 1"}), noms({"Inst 1", "Inst 2"}), {}, {},
         {attention}},
        {"a name not in the project", noms({"Violons", "Inst 1"}), noms({"Inst 9"}), {}, {}, {attention}},
        {"Logic's selection holds another track as well", noms({"Violons", "Inst 1", "Inst 2", "Cors"}), noms({"Inst 1", "Inst 2"}),
         QStringLiteral("Violons"), {}, {attention}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(pistes(c.pistes));
        if (!c.ajout.isEmpty())
            ajouterALaSelection(banc.desk, banc.tracks(), c.vides, c.ajout);
        Builder::supprimerPistesVides(banc.b, c.vides);
        EXPECT_EQ(banc.tracks().names(), c.reste.isEmpty() ? c.pistes : c.reste);
        EXPECT_EQ(banc.journal.textes(), c.lignes);
        if (c.reste.isEmpty()) {
            EXPECT_TRUE(banc.logic.pressed().isEmpty());
            EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        }
        EXPECT_FALSE(banc.b.sansCache);
    }
}

namespace {

// Fifteen rows of 44 points in view.
sim::SimLogic::Options quinzeRangees()
{
    sim::SimLogic::Options options;
    options.tracks.area = QRectF(220, 140, 260, 15 * 44);
    return options;
}

QStringList vides(int n, int depuis = 1)
{
    QStringList out;
    for (int i = depuis; i < depuis + n; ++i)
        out << QStringLiteral("Vide %1").arg(i);
    return out;
}

// Twelve loaded tracks, the empty ones, then loaded ones (five unless told).
QStringList autourDe(const QStringList& milieu, int apres = 5)
{
    QStringList out;
    for (int i = 1; i <= 12; ++i)
        out << QStringLiteral("T%1").arg(i);
    out << milieu;
    for (int i = 1; i <= apres; ++i)
        out << QStringLiteral("S%1").arg(i);
    return out;
}

} // namespace

TEST(SupprimerPistesVides, ARunTallerThanTheTracksAreaIsTakenByItsEndsAndDeletedWhenTheWholeListAgrees)
{
    const QString attention = QStringLiteral("⚠︎ pistes vides introuvables : à supprimer à la main");
    struct Case {
        const char* what;
        QStringList pistes;     // the project
        QStringList noms;       // the empty tracks named
        QString ajout;          // a track Logic adds to the selection once the run is selected
        bool supprime;
        QStringList selection;  // left selected when nothing is deleted; empty: not looked at
        int clics = 1;          // with the selection: the clicks made
        bool roueMorte = false;         // the wheel moves nothing
        bool cadrePerdu = false;        // the area's frame lost after the whole list's first step
    };
    QStringList brisee = vides(20);
    brisee.insert(10, QStringLiteral("Violons"));
    QStringList sansDernier = vides(16);
    sansDernier << QStringLiteral("Vide 99");
    const Case cases[] = {
        {"3", autourDe(vides(3)), vides(3), {}, true, {}},
        {"15, the rows in view", autourDe(vides(15)), vides(15), {}, true, {}},
        {"16, one more than in view", autourDe(vides(16)), vides(16), {}, true, {}},
        {"40", autourDe(vides(40)), vides(40), {}, true, {}},
        {"58, as 70 patches leave in a skeleton of 128", autourDe(vides(58)), vides(58), {}, true, {}},
        {"a run broken by a loaded track", autourDe(brisee), vides(20), {}, false, {}},
        {"the last name missing: the first stays selected", autourDe(vides(16)), sansDernier, {}, false, {QStringLiteral("Vide 1")}},
        {"a selection grown beyond the run, out of view", autourDe(vides(20)), vides(20), QStringLiteral("T2"), false, {}},
        // The whole list is read in passes of 60 steps of 461 points (0.7 of the
        // area). 633 tracks of 44 points, 15 in view: the end comes in 59 steps
        // and the 60th sees the list stopped. One more: the end comes only in the
        // 60th, and the read cannot tell it from a list going on.
        {"633 tracks, read to the end in the last step", autourDe(vides(3), 618), vides(3), {}, true, {}},
        {"634 tracks, more than the read's steps reach: left selected", autourDe(vides(3), 619), vides(3), {}, false, vides(3), 2},
        // The read fails closed while it reads: the area gone before a step, or a
        // list that never moves and fills the area.
        {"the area's frame lost after the read's first step: left selected", autourDe(vides(3)), vides(3), {}, false, vides(3), 2, false, true},
        {"20 tracks under a wheel that moves nothing, 15 in view: left selected", autourDe(vides(3)), vides(3), {}, false, vides(3), 2, true},
        {"5 tracks under a wheel that moves nothing, all in view", QStringList{QStringLiteral("Violons")} << vides(3) << QStringLiteral("Cors"),
         vides(3), {}, true, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options = quinzeRangees();
        options.tracks.wheelMovesNothing = c.roueMorte;
        Banc banc(options);
        banc.tracks().setTracks(pistes(c.pistes));
        if (!c.ajout.isEmpty())
            ajouterALaSelection(banc.desk, banc.tracks(), c.noms, c.ajout);
        if (c.cadrePerdu)
            quandSelectionnees(banc.desk, banc.tracks(), c.noms, [&banc] { banc.tracks().loseAreaFrameAfter(1); });
        Builder::supprimerPistesVides(banc.b, c.noms);
        EXPECT_FALSE(banc.b.sansCache);
        if (c.supprime) {
            QStringList reste = c.pistes;
            for (const QString& n : c.noms)
                reste.removeOne(n);
            EXPECT_EQ(banc.tracks().names(), reste);
            EXPECT_EQ(banc.logic.pressed(), QStringList{QStringLiteral("Track > Delete Tracks")});
            EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("✓ %1 pistes vides supprimées").arg(c.noms.size())});
            // One plain click, one Shift-click.
            const QList<sim::PostedEvent> downs = clics(banc);
            ASSERT_EQ(downs.size(), 2);
            EXPECT_EQ(downs.at(0).event.flags, 0u);
            EXPECT_EQ(downs.at(1).event.flags, keys::ShiftFlag);
            continue;
        }
        EXPECT_EQ(banc.tracks().names(), c.pistes);
        EXPECT_EQ(banc.journal.textes(), QStringList{attention});
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        if (!c.selection.isEmpty()) {
            EXPECT_EQ(banc.tracks().selectedNames(), c.selection);
            EXPECT_EQ(clics(banc).size(), c.clics);
        }
    }
}

TEST(SupprimerPistesVides, EscapeDuringAScrollDeletesNothingAndPutsSansCacheBack)
{
    struct Case {
        const char* what;
        bool apresLeShiftClic;  // during the reading of the whole list; else while the last is looked for
    };
    for (const Case c : {Case{"looking for the last", false}, Case{"reading the whole list", true}}) {
        SCOPED_TRACE(c.what);
        Banc banc(quinzeRangees());
        banc.tracks().setTracks(pistes(autourDe(vides(40))));
        if (c.apresLeShiftClic) {
            // Once the run is selected, 0.3 s of pause, then the scroll steps.
            quandSelectionnees(banc.desk, banc.tracks(), vides(40), [&banc] {
                banc.desk.clock().schedule(700ms, [&banc] { banc.b.requestStop(); });
            });
        } else {
            // The first click comes at once: the run's last is looked for after it.
            banc.desk.clock().schedule(900ms, [&banc] { banc.b.requestStop(); });
        }
        EXPECT_THROW(Builder::supprimerPistesVides(banc.b, vides(40)), TaskCancelled);
        EXPECT_FALSE(banc.wheels().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_EQ(banc.tracks().count(), 12 + 40 + 5);
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        EXPECT_EQ(clics(banc).size(), c.apresLeShiftClic ? 2 : 1);
    }
}

TEST(SupprimerPistesVides, WhenNoHeaderReadsSelectedTheDeleteGoesAheadOnceTheWholeListIsRead)
{
    // A Logic whose headers tell no selection, with the Track menu's plural item.
    // The list read whole only in a scroll area: without one, or with one cached
    // that is gone, the rows out of view cannot be checked.
    const struct {
        const char* what;
        bool aire;      // the headers in a scroll area
        bool perimee;   // the area cached from before, gone since
    } cases[] = {
        {"in a scroll area", true, false},
        {"no scroll area", false, false},
        {"a stale scroll area", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arbre a;
        test::Journal journal(a.b);
        El liste(QStringLiteral("AXGroup"));
        liste.add(Arbre::header(1, QStringLiteral("Violons"), {220, 140, 245, 44}))
            .add(Arbre::header(2, QStringLiteral("Inst 1"), {220, 184, 245, 44}))
            .add(Arbre::header(3, QStringLiteral("Inst 2"), {220, 228, 245, 44}));
        if (c.aire)
            a.window->add(El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700}).add(liste));
        else
            a.window->add(liste);
        const sim::NodePtr ancienne = El(QStringLiteral("AXScrollArea")).frame({220, 140, 260, 700});
        if (c.perimee)
            a.b.headerArea = sim::handle(ancienne);
        int pressions = 0;
        a.app.element->add(El(QStringLiteral("AXMenuBar"))
                               .add(El(QStringLiteral("AXMenuBarItem"))
                                        .title(QStringLiteral("Track"))
                                        .add(El(QStringLiteral("AXMenu")).add(El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Delete Tracks")).onPress([&](sim::Node&) {
                                            ++pressions;
                                        })))));
        Builder::supprimerPistesVides(a.b, noms({"Inst 1", "Inst 2"}));
        EXPECT_EQ(pressions, c.aire ? 1 : 0);
        EXPECT_EQ(journal.textes(), QStringList{c.aire ? QStringLiteral("✓ 2 pistes vides supprimées")
                                                       : QStringLiteral("⚠︎ pistes vides introuvables : à supprimer à la main")});
        if (!c.aire) {
            for (const sim::PostedEvent& e : a.desk.events())
                EXPECT_NE(e.event.kind, EventKind::KeyDown);
        }
    }
}

TEST(SupprimerPistesVides, AStopPutsSansCacheBack)
{
    {
        SCOPED_TRACE("during a scroll");
        Banc banc;
        QList<Track> tracks = sim::SimTracks::numbered(40);
        tracks << Track{.name = QStringLiteral("Inst 1")};
        banc.tracks().setTracks(tracks);
        banc.desk.clock().schedule(500ms, [&] { banc.b.requestStop(); });
        EXPECT_THROW(Builder::supprimerPistesVides(banc.b, noms({"Inst 1"})), TaskCancelled);
        EXPECT_FALSE(banc.wheels().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_EQ(banc.tracks().count(), 41);
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
    }
    {
        SCOPED_TRACE("already asked");
        Banc banc;
        banc.tracks().setTracks(pistes(noms({"Inst 1"})));
        banc.b.stopRequested = true;
        try {
            Builder::supprimerPistesVides(banc.b, noms({"Inst 1"}));
            ADD_FAILURE() << "no stop";
        } catch (const BuildError& e) {
            EXPECT_TRUE(e.isStop());
        }
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_EQ(banc.tracks().count(), 1);
    }
}

// ---- libererPisteKontakt ---------------------------------------------------------------

TEST(LibererPisteKontakt, NothingKeptNothingDone)
{
    Banc banc;
    banc.tracks().setTracks(pistes(noms({"Violons", "Kontakt"})));
    banc.tracks().select({1});
    banc.logic.addPluginWindow(QStringLiteral("Kontakt"));
    const qsizetype fenetres = banc.b.windows().size();
    Builder::libererPisteKontakt(banc.b);
    EXPECT_EQ(banc.b.windows().size(), fenetres);
    EXPECT_EQ(banc.tracks().count(), 2);
    EXPECT_TRUE(banc.logic.pressed().isEmpty());
    EXPECT_EQ(banc.desk.clock().sleptMs(), 0);
}

TEST(LibererPisteKontakt, TheKeptTrackForgottenFirstItsWindowsClosedThenDeleted)
{
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "Delete Track in the menu" : "no Delete Track");
        sim::SimLogic::Options options;
        options.language = Language::French;
        options.chores.deleteTrackItem = menu;
        Banc banc(options);
        banc.tracks().setTracks(pistes(noms({"Violons", "Kontakt"})));
        banc.tracks().select({1});
        banc.logic.addPluginWindow(QStringLiteral("Kontakt"));
        const qsizetype fenetres = banc.b.windows().size();
        banc.b.pisteKontakt = LogicBuilder::PisteKontakt{QStringLiteral("cordes"), QStringLiteral("Violons")};
        bool oublieeAvant = false;
        banc.desk.clock().schedule(100ms, [&] { oublieeAvant = !banc.b.pisteKontakt.has_value(); });
        Builder::libererPisteKontakt(banc.b);
        EXPECT_TRUE(oublieeAvant);
        EXPECT_FALSE(banc.b.pisteKontakt);
        EXPECT_EQ(banc.b.windows().size(), fenetres - 1);
        if (menu) {
            EXPECT_EQ(banc.tracks().names(), noms({"Violons"}));
            EXPECT_EQ(banc.logic.pressed(), QStringList{QStringLiteral("Piste > Supprimer la piste")});
            // 0.2 s after the window closed, 0.5 s after the press.
            EXPECT_EQ(banc.desk.clock().sleptMs(), 700);
        } else {
            EXPECT_EQ(banc.tracks().count(), 2);
            EXPECT_TRUE(banc.logic.pressed().isEmpty());
            EXPECT_EQ(banc.desk.clock().sleptMs(), 200);
        }
    }
}
