// The stem tracks of the stems template renamed into Logic's interface language,
// on the simulated Logic in virtual time.

#include "builder/traductionstems.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"

#include "scenepistes.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using scenepistes::Banc;
using Track = sim::SimTracks::Track;

namespace {

// Same order as kAnglais: the second test pairs the two lists index by index in its expected log,
// and expects the tracks after the rename to be the twenty numbered tracks followed by these
// eleven names in English.
const QStringList kFrancais{QStringLiteral("STEM Cordes"),        QStringLiteral("STEM Cuivres"),         QStringLiteral("STEM Bois"),
                            QStringLiteral("STEM Percussions"),   QStringLiteral("STEM Batterie"),        QStringLiteral("STEM Guitares / Basses"),
                            QStringLiteral("STEM Harpe & Claviers"), QStringLiteral("STEM Chœurs & Voix"), QStringLiteral("STEM Synthés"),
                            QStringLiteral("STEM Sound design"),  QStringLiteral("STEM Autres")};
// renommes reads apres.at(i) for each index of avant, so this list must be at least as long as
// kFrancais.
const QStringList kAnglais{QStringLiteral("STEM Strings"),       QStringLiteral("STEM Brass"),           QStringLiteral("STEM Woodwinds"),
                           QStringLiteral("STEM Percussion"),    QStringLiteral("STEM Drums"),           QStringLiteral("STEM Guitars / Basses"),
                           QStringLiteral("STEM Harp & Keys"),   QStringLiteral("STEM Choirs & Voices"), QStringLiteral("STEM Synths"),
                           QStringLiteral("STEM Sound Design"),  QStringLiteral("STEM Other")};

// Twenty instrument tracks, then the stems as the template names them, then a return.
QList<Track> projet()
{
    // The numbered tracks take indexes 0 to 19, so the first stem sits at 20; removeAt(21),
    // tracks[23] and mid(20, 2) in the tests below count on this layout.
    QList<Track> out = sim::SimTracks::numbered(20);
    out << sim::SimLogic::stemTracks();
    out << Track{.name = QStringLiteral("Reverb"), .kind = sim::SimTracks::Kind::Auxiliary};
    return out;
}

// The journal lines an English interface writes for a run where every stem is found, one "✓" line
// for each pair, in the order of avant.
QStringList renommes(const QStringList& avant, const QStringList& apres)
{
    QStringList out;
    for (qsizetype i = 0; i < avant.size(); ++i)
        out << QStringLiteral("✓ “%1” renamed “%2”").arg(avant.at(i), apres.at(i));
    return out;
}

} // namespace

// No test::Language is set here: the run spends 800 ms of virtual time, posts no event, writes no
// line and renames nothing.
TEST(TraduireStems, AFrenchInterfaceReturnsAfterItsPauseTouchingNothing)
{
    Banc banc;
    banc.tracks().setTracks(projet());
    const QStringList avant = banc.tracks().names();
    // Set beforehand so that the check below shows the call clears headerParent even when it
    // touches no track.
    banc.b.headerParent = sim::handle(banc.tracks().list());
    Builder::traduireStems(banc.b);
    EXPECT_EQ(banc.desk.clock().sleptMs(), 800);
    EXPECT_TRUE(banc.desk.events().isEmpty());
    EXPECT_TRUE(banc.journal.textes().isEmpty());
    EXPECT_EQ(banc.tracks().names(), avant);
    EXPECT_TRUE(banc.b.headerParent.isNull());
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(TraduireStems, AnEnglishInterfaceRenamesEachStemFoundAndLogsIt)
{
    // Held until the end of the test, so the whole run sees an English interface.
    const test::Language anglais("en");
    Banc banc;
    banc.tracks().setTracks(projet());
    Builder::traduireStems(banc.b);
    QStringList attendu;
    // Rebuilt from numbered(20) rather than read from the tracks, so a numbered track renamed by
    // mistake would fail the comparison.
    for (const Track& t : sim::SimTracks::numbered(20))
        attendu << t.name;
    attendu << kAnglais << QStringLiteral("Reverb");
    EXPECT_EQ(banc.tracks().names(), attendu);
    EXPECT_EQ(banc.journal.textes(), renommes(kFrancais, kAnglais));
    EXPECT_TRUE(banc.b.headerParent.isNull());
    EXPECT_FALSE(banc.b.sansCache);
    // Each stem's header clicked plainly.
    for (const sim::PostedEvent& e : banc.events(EventKind::MouseDown))
        EXPECT_EQ(e.event.flags, 0u);
}

// Eleven stems, minus the missing brass, minus the drums already named in Spanish, leave 9 lines;
// the second line is the woodwinds because brass is gone.
TEST(TraduireStems, AStemNotFoundIsPassedOverSilentlyAndTheOthersRenamed)
{
    const test::Language espagnol("es");
    Banc banc;
    QList<Track> tracks = projet();
    // No brass stem; the drums stem already in Spanish.
    tracks.removeAt(21);
    // After removeAt(21) each later track moves down one, so the drums stem, at 24 before, is now
    // at 23.
    tracks[23].name = QStringLiteral("STEM Batería");
    banc.tracks().setTracks(tracks);
    Builder::traduireStems(banc.b);
    const QStringList lignes = banc.journal.textes();
    EXPECT_EQ(lignes.size(), 9);
    EXPECT_EQ(lignes.first(), QStringLiteral("✓ «STEM Cordes» renombrado «STEM Cuerdas»"));
    EXPECT_EQ(lignes.at(1), QStringLiteral("✓ «STEM Bois» renombrado «STEM Maderas»"));
    EXPECT_TRUE(banc.tracks().names().contains(QStringLiteral("STEM Batería")));
    EXPECT_FALSE(banc.tracks().names().contains(QStringLiteral("STEM Cordes")));
}

TEST(TraduireStems, WithoutAnInspectorEachStemWarnsAndKeepsItsName)
{
    const test::Language anglais("en");
    Banc banc;
    QList<Track> tracks = sim::SimTracks::numbered(3);
    tracks << Track{.name = QStringLiteral("STEM Cordes")} << Track{.name = QStringLiteral("STEM Bois")};
    banc.tracks().setTracks(tracks);
    banc.logic.inspector()->detach();
    Builder::traduireStems(banc.b);
    EXPECT_EQ(banc.journal.textes(), (QStringList{QStringLiteral("⚠︎ inspector not found: “STEM Cordes” keeps its name"),
                                                  QStringLiteral("⚠︎ inspector not found: “STEM Bois” keeps its name")}));
    // mid(3) skips the three numbered tracks; both stems keep their French names.
    EXPECT_EQ(banc.tracks().names().mid(3), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("STEM Bois")}));
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(TraduireStems, ARenameLogicRefusesGivesNoLineOfItsOwn)
{
    const test::Language anglais("en");
    Banc banc;
    QList<Track> tracks = sim::SimTracks::numbered(3);
    tracks << Track{.name = QStringLiteral("STEM Cordes")};
    banc.tracks().setTracks(tracks);
    // Logic puts the name back when the field is confirmed.
    banc.logic.inspectorNameField()->actions.insert(ax::Confirm, [](sim::Node& field) {
        field.attrs.insert(ax::Value, QStringLiteral("STEM Cordes"));
        return AxStatus::Success;
    });
    Builder::traduireStems(banc.b);
    EXPECT_EQ(banc.tracks().names().last(), QStringLiteral("STEM Cordes"));
    // The rename's own warning, no "✓".
    EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("⚠︎ renaming refused by Logic (“STEM Cordes”)")});
}

TEST(TraduireStems, AClickThatSelectsNothingRenamesNoOtherTrack)
{
    const test::Language anglais("en");
    Banc banc;
    QList<Track> tracks = sim::SimTracks::numbered(3);
    tracks << Track{.name = QStringLiteral("STEM Cordes")};
    banc.tracks().setTracks(tracks);
    // Track 0 is selected before the run, so a rename that followed the selection instead of the
    // clicked stem would land on T1, which the expected names rule out.
    banc.tracks().select({0});
    // A plug-in window over the track list takes the click.
    banc.logic.addPluginWindow(QStringLiteral("T1"));
    Builder::traduireStems(banc.b);
    EXPECT_EQ(banc.tracks().names(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("STEM Cordes")}));
    EXPECT_EQ(banc.journal.textes(), QStringList{QStringLiteral("⚠︎ “STEM Cordes” could not be selected: it keeps its name")});
}

TEST(TraduireStems, AStopMidWayPutsSansCacheBack)
{
    const test::Language anglais("en");
    {
        SCOPED_TRACE("once the first stem is renamed");
        Banc banc;
        banc.tracks().setTracks(projet());
        // The Escape comes once the first line is written, wherever the run is.
        std::function<void()> guetter = [&] {
            if (!banc.journal.textes().isEmpty())
                banc.b.requestStop();
            else
                banc.desk.clock().schedule(10ms, guetter);
        };
        banc.desk.clock().schedule(10ms, guetter);
        bool arrete = false;
        // Where the run is when the stop comes decides its form: a BuildError marked as a stop or
        // a TaskCancelled; both count.
        try {
            Builder::traduireStems(banc.b);
        } catch (const BuildError& e) {
            arrete = e.isStop();
        } catch (const TaskCancelled&) {
            arrete = true;
        }
        EXPECT_TRUE(arrete);
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_EQ(banc.journal.textes().size(), 1);
        // Index 20 (strings) is already in English, index 21 (brass) still in French: the run
        // stopped after one rename.
        EXPECT_EQ(banc.tracks().names().mid(20, 2), (QStringList{QStringLiteral("STEM Strings"), QStringLiteral("STEM Cuivres")}));
    }
    {
        SCOPED_TRACE("during a wait");
        Banc banc;
        banc.tracks().setTracks(projet());
        banc.b.sansCache = false;
        // The stop comes 900 ms into virtual time, during a wait; the run must throw TaskCancelled
        // before writing any line.
        banc.desk.clock().schedule(900ms, [&] { banc.b.requestStop(); });
        EXPECT_THROW(Builder::traduireStems(banc.b), TaskCancelled);
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_TRUE(banc.journal.textes().isEmpty());
    }
    {
        SCOPED_TRACE("already asked");
        Banc banc;
        banc.tracks().setTracks(projet());
        // Asked before the call: the run must stop with a BuildError and post no event.
        banc.b.stopRequested = true;
        try {
            Builder::traduireStems(banc.b);
            ADD_FAILURE() << "no stop";
        } catch (const BuildError& e) {
            EXPECT_TRUE(e.isStop());
        }
        EXPECT_FALSE(banc.b.sansCache);
        EXPECT_TRUE(banc.desk.events().isEmpty());
    }
}
