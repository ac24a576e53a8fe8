// The simulated Logic opening a package through the workspace: a copy of the
// stems template shows its own tracks, read from the package's track list, once
// Logic gets to it, however long that takes.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/logicfixtures.h"
#include "support/modelestems.h"
#include "support/temphome.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Collects the title of every window the accessibility service lists for the simulated Logic's
// process, in the order it returns them, since the tests compare whole lists.
QStringList titres(sim::SimLogic& logic)
{
    QStringList out;
    for (const AxElement& w : accessibility().attribute(accessibility().applicationElement(logic.pid()), ax::Windows).elements())
        out << str(w, ax::Title);
    return out;
}

} // namespace

TEST(SimLogicOpening, AStemsVariantPackageShowsItsListedTracksWhenLogicGetsToIt)
{
    // Two open delays, one short and one long: either way the package must show only once the
    // whole delay has passed.
    for (const auto delai : {600ms, 31000ms}) {
        SCOPED_TRACE(delai.count());
        test::TempHome home;
        const QString package = home.home(QStringLiteral("Music/TesmoraTemplate/Stems/Stems-170-225.logicx"));
        ASSERT_TRUE(test::stems::copie(package));
        sim::SimDesktop desk;
        // Logic already has its own project "Essai" open, so its window is there before the
        // package arrives.
        sim::SimLogic logic(desk, {.projectName = QStringLiteral("Essai")});
        logic.delays().open = delai;
        bool fait = false;
        OpenConfiguration configuration;
        configuration.activates = true;
        workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), configuration,
                         [&](std::optional<RunningApplication> a, QString erreur) {
                             fait = a && a->pid == logic.pid() && erreur.isEmpty();
                         });
        EXPECT_TRUE(fait);
        // One millisecond short of the delay only the first window shows; the last millisecond
        // brings the package's window, listed ahead of it.
        desk.clock().advance(delai - 1ms);
        EXPECT_EQ(titres(logic), QStringList{QStringLiteral("Essai - Tracks")});
        desk.clock().advance(1ms);
        EXPECT_EQ(titres(logic), (QStringList{QStringLiteral("Stems-170-225 - Tracks"), QStringLiteral("Essai - Tracks")}));
        EXPECT_EQ(logic.projectName(), QStringLiteral("Stems-170-225"));
        QStringList attendus;
        for (const sim::SimTracks::Track& t : test::stems::tracks())
            attendus << t.name;
        // The expected names come from the stems fixture's track list, which must hold 13 tracks,
        // the first of them an auxiliary.
        ASSERT_EQ(attendus.size(), 13);
        EXPECT_EQ(logic.tracks().names(), attendus);
        EXPECT_EQ(logic.tracks().tracks().first().kind, sim::SimTracks::Kind::Auxiliary);
    }
}

TEST(SimLogicOpening, APackageWithoutATrackListShowsItsDataTracks)
{
    test::TempHome home;
    // The builder writes a package with two tracks but no track list, so trackList finds nothing
    // and Logic must read the tracks from the package's data.
    const QString package = test::logic::ProjectBuilder().addTracks(2).writePackage(home.home(QStringLiteral("Music")), QStringLiteral("Deux"));
    EXPECT_FALSE(sim::SimLogic::trackList(package));
    sim::SimDesktop desk;
    // No project is open and the open call passes no callback; advancing by exactly the open delay
    // is enough to show the tracks.
    sim::SimLogic logic(desk, {.projectOpen = false});
    workspace().open({QUrl::fromLocalFile(package)}, QStringLiteral("/Applications/Logic Pro.app"), {}, nullptr);
    desk.clock().advance(logic.delays().open);
    EXPECT_EQ(logic.tracks().names().size(), 2);
}
