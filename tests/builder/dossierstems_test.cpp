// The "STEMS" folder stack: the stem tracks found on screen and down the list,
// their longest run of adjacent tracks made a folder stack, and every way the
// call ends, on the simulated Logic in virtual time.

#include "builder/dossierstems.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include "scenepistes.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;

namespace {

enum class Fin { Fait, Stop, Annule, Erreur };

struct AvecHome {
    test::TempHome home;
};

struct Banc : AvecHome, scenepistes::Banc {
    Banc() = default;

    // n tracks "T<number>", those given by number (from 1) named otherwise; stem
    // tracks are auxiliary ones.
    void pistes(int n, const QMap<int, QString>& noms)
    {
        QList<Track> out;
        for (int i = 1; i <= n; ++i) {
            const QString nom = noms.value(i, QStringLiteral("T%1").arg(i));
            out << Track{.name = nom, .kind = nom.startsWith(QStringLiteral("T")) ? Kind::Instrument : Kind::Auxiliary};
        }
        tracks().setTracks(out);
    }

    // Calls hook with the number of each wheel event the tracks area gets.
    void surMolette(std::function<void(int)> hook)
    {
        const sim::NodePtr area = logic.headerArea();
        auto avant = area->onScroll;
        auto n = std::make_shared<int>(0);
        area->onScroll = [avant, n, hook](sim::Node& node, const InputEvent& e) {
            hook(++*n);
            if (avant)
                avant(node, e);
        };
    }

    Fin grouper()
    {
        desk.clearEvents();
        try {
            Builder::groupStems(b);
            return Fin::Fait;
        } catch (const BuildError& e) {
            return e.isStop() ? Fin::Stop : Fin::Erreur;
        } catch (const TaskCancelled&) {
            return Fin::Annule;
        }
    }

    QStringList lignes() const { return journal.textes(); }
    QStringList noms() { return tracks().names(); }
    // The stacks "STEMS" of any case, with their members' names.
    QList<QStringList> dossiers()
    {
        QList<QStringList> out;
        const QList<Track> all = tracks().tracks();
        for (int i = 0; i < all.size(); ++i) {
            if (!all.at(i).isStack() || all.at(i).name.toUpper() != QStringLiteral("STEMS"))
                continue;
            QStringList membres;
            for (const int m : tracks().members(i))
                membres << all.at(m).name;
            out << membres;
        }
        return out;
    }
};

const QStringList kLabels{QStringLiteral("Cordes"), QStringLiteral("Cuivres"), QStringLiteral("Bois"), QStringLiteral("Percussions"),
                          QStringLiteral("Batterie"), QStringLiteral("Guitares / Basses"), QStringLiteral("Harpe & Claviers"),
                          QStringLiteral("Chœurs & Voix"), QStringLiteral("Synthés"), QStringLiteral("Sound design"),
                          QStringLiteral("Autres")};

// Stem tracks "STEM <label>" at the track numbers from first on.
QMap<int, QString> stems(int first, int count, const QString& prefixe = QStringLiteral("STEM "))
{
    QMap<int, QString> out;
    for (int i = 0; i < count; ++i)
        out.insert(first + i, prefixe + kLabels.value(i % kLabels.size()) + (i >= kLabels.size() ? QString::number(i) : QString()));
    return out;
}

QStringList valeurs(const QMap<int, QString>& m)
{
    return m.values();
}

const QString kDejaLa = QStringLiteral("pile « STEMS » déjà présente");
const QString kPasDePile = QStringLiteral("pistes STEM introuvables : pas de pile « STEMS »");

QStringList faite(int n)
{
    return {QStringLiteral("✓ Track Stack de dossiers : STEMS (%1 élément(s))").arg(n), QStringLiteral("✓ pile renommée « STEMS »"),
            QStringLiteral("✓ pile de dossiers « STEMS » (%1 stems)").arg(n)};
}

} // namespace

TEST(GroupStems, TheLongestRunOfAdjacentStemTracksBecomesTheFolder)
{
    struct Case {
        const char* what;
        int pistes;
        QMap<int, QString> noms;
        QStringList membres;    // of the one folder made; empty: none made
        QStringList lignes;
    };
    QMap<int, QString> deuxSuites = stems(40, 11);
    deuxSuites.insert(60, QStringLiteral("STEM Extra 1"));
    deuxSuites.insert(61, QStringLiteral("STEM Extra 2"));
    QMap<int, QString> egales = stems(10, 3);
    egales.insert(20, QStringLiteral("STEM Un"));
    egales.insert(21, QStringLiteral("STEM Deux"));
    egales.insert(22, QStringLiteral("STEM Trois"));
    const QMap<int, QString> casse{{3, QStringLiteral("Stem Cordes")}, {4, QStringLiteral("stem Bois")}, {5, QStringLiteral("STEMCordes")}};
    const QMap<int, QString> piste{{2, QStringLiteral("STEMS")}, {5, QStringLiteral("STEM Cordes")}, {6, QStringLiteral("STEM Bois")}};
    const Case cases[] = {
        {"40-50 and 60-61: the eleven", 61, deuxSuites, valeurs(stems(40, 11)), faite(11)},
        {"10-12 and 20-22: the first", 30, egales, valeurs(stems(10, 3)), faite(3)},
        {"one stem track: no folder", 30, {{25, QStringLiteral("STEM Cordes")}}, {}, {kPasDePile}},
        {"stem tracks apart: no folder", 30, {{4, QStringLiteral("STEM Cordes")}, {20, QStringLiteral("STEM Bois")}}, {}, {kPasDePile}},
        {"\"Stem \" in any case is one, \"STEMCordes\" is not", 8, casse, {QStringLiteral("Stem Cordes"), QStringLiteral("stem Bois")}, faite(2)},
        {"a track \"STEMS\" is not the folder", 8, piste, {QStringLiteral("STEM Cordes"), QStringLiteral("STEM Bois")}, faite(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.pistes(c.pistes, c.noms);
        const int avant = banc.tracks().count();
        EXPECT_EQ(banc.grouper(), Fin::Fait);
        EXPECT_EQ(banc.lignes(), c.lignes);
        EXPECT_FALSE(banc.b.sansCache);
        if (c.membres.isEmpty()) {
            EXPECT_TRUE(banc.dossiers().isEmpty());
            EXPECT_EQ(banc.tracks().count(), avant);
            EXPECT_TRUE(banc.logic.pressed().isEmpty());
            continue;
        }
        ASSERT_EQ(banc.dossiers(), QList<QStringList>{c.membres});
        const int pile = int(banc.noms().indexOf(QStringLiteral("STEMS"), banc.noms().indexOf(c.membres.first()) - 1));
        EXPECT_EQ(banc.tracks().tracks().at(pile).kind, Kind::FolderStack);
        EXPECT_EQ(banc.tracks().tracks().at(pile).output, QString());
        EXPECT_EQ(banc.tracks().count(), avant + 1);
    }
}

TEST(GroupStems, AStemsStackShownAtTheStartOrMetWhileScrollingEndsTheCallWithNothingMade)
{
    // Shown at the start, whatever its case: no scroll at all.
    for (const QString& nom : {QStringLiteral("STEMS"), QStringLiteral("stems"), QStringLiteral("Stems")}) {
        SCOPED_TRACE(nom.toStdString());
        Banc banc;
        banc.pistes(20, stems(10, 4));
        banc.tracks().addStack(nom, {QStringLiteral("STEM A"), QStringLiteral("STEM B")}, Kind::FolderStack);
        banc.tracks().setTracks([&] {
            QList<Track> t = banc.tracks().tracks();
            t.move(t.size() - 3, 0);
            t.move(t.size() - 2, 1);
            t.move(t.size() - 1, 2);
            return t;
        }());
        ASSERT_EQ(banc.noms().first(), nom);
        EXPECT_EQ(banc.grouper(), Fin::Fait);
        EXPECT_EQ(banc.lignes(), QStringList{kDejaLa});
        EXPECT_TRUE(banc.wheels().isEmpty());
        EXPECT_TRUE(banc.logic.pressed().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
    }
    // Scrolled out of view at the start: its open members are stem tracks the scan
    // meets, and so is the folder itself, before anything is made (no second
    // "STEMS" inside the first).
    Banc banc;
    QList<Track> t;
    for (int i = 1; i <= 29; ++i)
        t << Track{.name = QStringLiteral("T%1").arg(i)};
    t << Track{.name = QStringLiteral("STEMS"), .kind = Kind::FolderStack};
    for (const QString& nom : valeurs(stems(31, 11)))
        t << Track{.name = nom, .kind = Kind::Auxiliary, .level = 1};
    for (int i = 42; i <= 45; ++i)
        t << Track{.name = QStringLiteral("T%1").arg(i)};
    banc.tracks().setTracks(t);
    EXPECT_EQ(banc.grouper(), Fin::Fait);
    EXPECT_EQ(banc.lignes(), QStringList{kDejaLa});
    EXPECT_FALSE(banc.wheels().isEmpty());
    EXPECT_TRUE(banc.logic.pressed().isEmpty());
    EXPECT_EQ(banc.tracks().tracks(), t);
    EXPECT_FALSE(banc.b.sansCache);
}

TEST(GroupStems, TheScanEndsAtTheListsEndAndNeedsAReadableArea)
{
    // 20 tracks of 44 points in 700: the first step reaches the end, the second
    // shows the same tracks and ends the scan; the run is shown there. Each step
    // is 0.7 of the area's height, sent as a whole number (489.99… gives 489).
    {
        Banc banc;
        banc.pistes(20, stems(18, 2));
        EXPECT_EQ(banc.grouper(), Fin::Fait);
        EXPECT_EQ(banc.wheels(), (QList<qint32>{-489, -489}));
        EXPECT_EQ(banc.lignes(), faite(2));
    }
    // The area's frame cannot be read: no scan, only the tracks shown at the start
    // count (2-3, not the longer run 30-35 below).
    {
        Banc banc;
        QMap<int, QString> noms = stems(2, 2);
        noms.insert(stems(30, 6, QStringLiteral("STEM Bas ")));
        banc.pistes(40, noms);
        banc.logic.headerArea()->frame.reset();
        EXPECT_EQ(banc.grouper(), Fin::Fait);
        EXPECT_TRUE(banc.wheels().isEmpty());
        EXPECT_EQ(banc.dossiers(), QList<QStringList>{valeurs(stems(2, 2))});
        EXPECT_FALSE(banc.b.sansCache);
    }
}

TEST(GroupStems, WithoutAHeaderAreaOnlyTheHeadersShownAtTheStartCount)
{
    // A tracks window whose headers lie in no scroll area: no scan, the run shown
    // is the one asked for (this Logic has no Track menu to make it).
    test::TempHome home;
    scenepistes::Arbre a;
    sim::El liste(QStringLiteral("AXGroup"));
    liste.add(scenepistes::Arbre::header(1, QStringLiteral("T1"), {220, 140, 245, 44}))
        .add(scenepistes::Arbre::header(2, QStringLiteral("STEM Cordes"), {220, 184, 245, 44}))
        .add(scenepistes::Arbre::header(3, QStringLiteral("STEM Bois"), {220, 228, 245, 44}))
        .add(scenepistes::Arbre::header(4, QStringLiteral("T4"), {220, 272, 245, 44}));
    a.window->add(liste);
    test::Journal journal(a.b);
    Builder::groupStems(a.b);
    EXPECT_TRUE(a.b.headerArea.isNull());
    for (const sim::PostedEvent& e : a.desk.events())
        EXPECT_NE(e.event.kind, EventKind::ScrollWheel);
    EXPECT_EQ(journal.textes(), QStringList{QStringLiteral("✗ menu Piste › Créer une Track Stack… introuvable")});
    EXPECT_FALSE(a.b.sansCache);
}

TEST(GroupStems, ARunNotFoundAgainOrAStopEndsTheCallWithSansCacheCleared)
{
    // The run seen during the scan is renamed before it is looked for again.
    {
        Banc banc;
        banc.pistes(40, stems(30, 4));
        banc.surMolette([&](int n) {
            if (n == 3)
                banc.desk.clock().schedule(0ms, [&] {
                    banc.tracks().setTrack(31, Track{.name = QStringLiteral("Renommée"), .kind = Kind::Auxiliary});
                });
        });
        EXPECT_EQ(banc.grouper(), Fin::Fait);
        EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("⚠︎ pistes STEM introuvables")});
        EXPECT_TRUE(banc.dossiers().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
    }
    // The user's Escape during the scan.
    {
        Banc banc;
        banc.pistes(60, stems(50, 4));
        banc.b.sansCache = true;
        banc.surMolette([&](int n) {
            if (n == 2)
                banc.b.requestStop();
        });
        const Fin f = banc.grouper();
        EXPECT_TRUE(f == Fin::Stop || f == Fin::Annule);
        EXPECT_TRUE(banc.lignes().isEmpty());
        EXPECT_TRUE(banc.dossiers().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
    }
    // A stop already asked: activate throws it before anything.
    {
        Banc banc;
        banc.pistes(10, stems(2, 2));
        banc.b.stopRequested = true;
        EXPECT_EQ(banc.grouper(), Fin::Stop);
        EXPECT_TRUE(banc.wheels().isEmpty());
        EXPECT_FALSE(banc.b.sansCache);
    }
}

TEST(GroupStems, TheLongestRun)
{
    using L = QList<qint64>;
    EXPECT_EQ(Builder::plusLongueSuite({}), L{});
    EXPECT_EQ(Builder::plusLongueSuite({4}), L{4});
    EXPECT_EQ(Builder::plusLongueSuite({10, 11, 12, 20, 21, 22}), (L{10, 11, 12}));
    EXPECT_EQ(Builder::plusLongueSuite({1, 3, 4, 5, 6, 8, 9}), (L{3, 4, 5, 6}));
}
