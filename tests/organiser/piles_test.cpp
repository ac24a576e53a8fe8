// The Track Stacks the organiser opens before reading the tracks and closes again
// at the end, on the simulated Logic's tracks area, in virtual time.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Header = ProjectOrganizer::Header;

namespace {

struct Piles : test::OrganiserScene {
    explicit Piles(const QList<Track>& pistes, bool groupes = false)
        : test::OrganiserScene([groupes] {
            sim::SimLogic::Options o;
            o.tracks.memberGroups = groupes;
            return o;
        }())
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(pistes);
        // Every opening and closing as Logic makes it: "+name" or "-name".
        logic.tracks().addViewObserver([this] {
            const QList<Track> t = logic.tracks().tracks();
            for (int i = 0; i < t.size(); ++i)
                if (t.at(i).isStack() && etats.value(i, t.at(i).open) != t.at(i).open)
                    changements << (t.at(i).open ? QStringLiteral("+") : QStringLiteral("-")) + t.at(i).name;
            etats.clear();
            for (int i = 0; i < t.size(); ++i)
                etats.insert(i, t.at(i).open);
        });
        const QList<Track> t = logic.tracks().tracks();
        for (int i = 0; i < t.size(); ++i)
            etats.insert(i, t.at(i).open);
    }

    // The lines of the organiser's log.
    QStringList journal() const { return textes(); }
    // How many whole readings of the list were made.
    static qsizetype lectures() { return test::etapes().filter(QStringLiteral("en-têtes parcourus")).size(); }

    QHash<int, bool> etats;
    QStringList changements;
};

Track pile(const QString& nom, int niveau = 0, bool ouverte = false, bool coincee = false)
{
    return Track{.name = nom, .kind = Kind::SummingStack, .level = niveau, .open = ouverte, .stuck = coincee};
}

Track piste(const QString& nom, int niveau = 0)
{
    return Track{.name = nom, .level = niveau};
}

} // namespace

TEST(ExpandStacks, NoStackOnePassNothingLoggedAndNothingToClose)
{
    Piles s({piste(QStringLiteral("A")), piste(QStringLiteral("B"))});
    test::oublierEtapes();
    EXPECT_EQ(s.o.expandStacks(), 0);
    EXPECT_EQ(Piles::lectures(), 1);
    EXPECT_TRUE(s.journal().isEmpty());
    EXPECT_TRUE(s.o.stacksOuvertes.isEmpty());
    test::oublierEtapes();
    s.o.collapseStacks();
    EXPECT_EQ(Piles::lectures(), 0);
    EXPECT_TRUE(s.journal().isEmpty());
}

TEST(ExpandStacks, NestedStacksOpenPassAfterPassAndAStuckOneIsPressedInEachPass)
{
    for (const bool groupes : {false, true}) {
        SCOPED_TRACE(groupes);
        // 1 Coincée (stuck) holding 2; 3 Cordes holding 4 Banque holding 5; 6 Ouverte
        // (open already) holding 7; 8 Harpe.
        Piles s({pile(QStringLiteral("Coincée"), 0, false, true), piste(QStringLiteral("Dedans"), 1), pile(QStringLiteral("Cordes")),
                 pile(QStringLiteral("Banque"), 1), piste(QStringLiteral("Violons"), 2), pile(QStringLiteral("Ouverte"), 0, true),
                 piste(QStringLiteral("Alto"), 1), piste(QStringLiteral("Harpe"))},
                groupes);
        const sim::NodePtr coincee = s.logic.tracks().header(0)->children.first();
        test::oublierEtapes();
        EXPECT_EQ(s.o.expandStacks(), 2);
        EXPECT_EQ(s.o.stacksOuvertes, (QList<int>{3, 4}));
        EXPECT_EQ(s.journal(), (QStringList{QStringLiteral("Track Stack ouverte : « Cordes »"), QStringLiteral("Track Stack ouverte : « Banque »")}));
        EXPECT_EQ(s.changements, (QStringList{QStringLiteral("+Cordes"), QStringLiteral("+Banque")}));
        // Three passes: Cordes, then Banque, then none; the stuck stack pressed in each.
        EXPECT_EQ(Piles::lectures(), 3);
        EXPECT_EQ(coincee->presses, 3);

        // Closed again from the highest number down; the user's open stack stays.
        s.lignes.clear();
        s.o.collapseStacks();
        EXPECT_EQ(s.changements.mid(2), (QStringList{QStringLiteral("-Banque"), QStringLiteral("-Cordes")}));
        EXPECT_EQ(s.journal(), QStringList{QStringLiteral("Track Stacks refermées : 2")});
        EXPECT_TRUE(s.o.stacksOuvertes.isEmpty());
        EXPECT_TRUE(s.logic.tracks().tracks().at(5).open);
    }
}

TEST(ExpandStacks, TwentyPassesAtMost)
{
    // 22 stacks, each inside the one before: one more shows after each pass.
    QList<Track> pistes;
    for (int i = 0; i < 22; ++i)
        pistes << pile(QStringLiteral("P%1").arg(i + 1), i);
    pistes << piste(QStringLiteral("Fond"), 22);
    Piles s(pistes);
    test::oublierEtapes();
    EXPECT_EQ(s.o.expandStacks(), 20);
    EXPECT_EQ(Piles::lectures(), 20);
    EXPECT_EQ(s.o.stacksOuvertes.size(), 20);
    EXPECT_EQ(s.o.stacksOuvertes.last(), 20);
}

TEST(CollapseStacks, StacksGoneOrClosedAreSkippedButCounted)
{
    // 1 A open, 3 B closed, 5 C open.
    Piles s({pile(QStringLiteral("A"), 0, true), piste(QStringLiteral("a"), 1), pile(QStringLiteral("B")), piste(QStringLiteral("b"), 1),
             pile(QStringLiteral("C"), 0, true), piste(QStringLiteral("c"), 1)});
    s.o.stacksOuvertes = {1, 99, 3, 5};
    s.o.collapseStacks();
    EXPECT_EQ(s.changements, (QStringList{QStringLiteral("-C"), QStringLiteral("-A")}));
    EXPECT_EQ(s.journal(), QStringList{QStringLiteral("Track Stacks refermées : 4")});
    EXPECT_TRUE(s.o.stacksOuvertes.isEmpty());
}

TEST(ExpandStacks, StacksBeyondTheViewAreReachedAgain)
{
    // The list is long: once collected, the top stack's header has left the tree.
    QList<Track> pistes{pile(QStringLiteral("Haut")), piste(QStringLiteral("h"), 1)};
    pistes << sim::SimTracks::numbered(40);
    pistes << pile(QStringLiteral("Bas")) << piste(QStringLiteral("b"), 1);
    Piles s(pistes);
    EXPECT_EQ(s.o.expandStacks(), 2);
    EXPECT_EQ(s.o.stacksOuvertes, (QList<int>{1, 43}));
    s.o.collapseStacks();
    EXPECT_EQ(s.changements, (QStringList{QStringLiteral("+Haut"), QStringLiteral("+Bas"), QStringLiteral("-Bas"), QStringLiteral("-Haut")}));
}

TEST(ExpandStacks, ACancellationKeepsWhatWasRecorded)
{
    Piles s({pile(QStringLiteral("A")), piste(QStringLiteral("a"), 1), pile(QStringLiteral("B")), piste(QStringLiteral("b"), 1)});
    // A opens; the task is cancelled while B's press is awaited, as B opens.
    s.logic.tracks().addViewObserver([&] {
        if (s.changements.size() == 2)
            s.o.task.cancel();
    });
    EXPECT_EQ(test::fin([&] { s.o.expandStacks(); }), QStringLiteral("cancelled"));
    EXPECT_EQ(s.o.stacksOuvertes, QList<int>{1});
    EXPECT_EQ(s.journal(), QStringList{QStringLiteral("Track Stack ouverte : « A »")});
    // An interrupted closing keeps the list too.
    ProjectOrganizer o2;
    o2.setLogic(s.o.logic());
    o2.app = s.o.app;
    o2.stacksOuvertes = {1};
    o2.task.cancel();
    EXPECT_EQ(test::fin([&] { o2.collapseStacks(); }), QStringLiteral("cancelled"));
    EXPECT_EQ(o2.stacksOuvertes, QList<int>{1});
}

TEST(StackTriangle, TheHeadersDisclosureControl)
{
    test::OrganiserScene s;
    El h = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 1 “Cordes”")).frame({0, 0, 245, 44});
    h.add(El(QStringLiteral("AXButton")).help(QStringLiteral("Show the tRaCk StAcK"))).add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXDisclosureTriangle"))));
    s.logic.tracksWindow()->add(h);
    const Header header{sim::handle(h), {0, 0, 245, 44}, 1, QStringLiteral("Cordes")};
    EXPECT_EQ(ProjectOrganizer::stackTriangle(header), sim::handle(h.node()->children.first()));
    El simple = El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track 2 “Harpe”")).frame({0, 44, 245, 44});
    simple.add(El(QStringLiteral("AXButton")).title(QStringLiteral("M")));
    s.logic.tracksWindow()->add(simple);
    EXPECT_TRUE(ProjectOrganizer::stackTriangle(Header{sim::handle(simple), {}, 2, {}}).isNull());
}
