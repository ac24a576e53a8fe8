// A tidy's arrangement of the open project's tracks into stacks as the
// executable wires it: the window state's tidy with the fake organiser (its
// tracks), then the real arrangement over the simulated Logic.

#include "app/cablage.h"

#include "state/environnement.h"

#include "platform/registry.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = tt::sim::SimTracks::Kind;
using Track = tt::sim::SimTracks::Track;

// The executable's wiring first, its arrangement kept; then the window state's
// environment on the simulated desktop, whose services replace the wiring's,
// and the wiring's arrangement installed again over the fake one.
struct Cablee {
    tt::test::TempHome home;
    App::Cablage cablage;
    std::shared_ptr<tt::IConstructeur> reel = tt::registry().find<tt::IConstructeur>();
};

struct Rangement : Cablee, fakes::Environnement {
    Rangement()
    {
        scope2.install<tt::IConstructeur>(reel);
        desk.setFrontmost(logic.pid());
    }
    tt::sim::SimLogic logic{desk, {.language = tt::sim::SimLogic::Language::French}};
    tt::ScopedServices scope2;
};

} // namespace

TEST(RangementCable, TheTidysTracksAreStackedByFamilyAndTheReportJoinsItsSummary)
{
    Rangement r;
    r.logic.tracks().setTracks({Track{.name = QStringLiteral("Violons")}, Track{.name = QStringLiteral("Altos")},
                                Track{.name = QStringLiteral("Cors")}, Track{.name = QStringLiteral("Flûte")},
                                Track{.name = QStringLiteral("Trompettes")}});
    // What the organiser read and classified.
    r.organisateur.bilan.renommees = 2;
    r.organisateur.bilan.pistes = {{QStringLiteral("Violons"), QStringLiteral("violon"), QStringLiteral("Alpha")},
                                   {QStringLiteral("Altos"), QStringLiteral("alto"), QStringLiteral("Alpha")},
                                   {QStringLiteral("Cors"), QStringLiteral("cor"), QStringLiteral("Beta")},
                                   {QStringLiteral("Flûte"), QStringLiteral("flute"), QString()},
                                   {QStringLiteral("Trompettes"), QStringLiteral("trompette"), QStringLiteral("Beta")}};
    r.etat->setRangerNom(true);
    r.etat->setRangerCouleur(true);
    r.etat->setRangerRouting(false);
    r.etat->setTrackStacks(true);
    r.etat->setParBanque(true);
    r.etat->setStems(false);
    r.etat->organiser();
    r.attendreFin();

    // The Cordes stack with its bank stack inside, the Bois stack; the brass
    // tracks are not side by side.
    const QList<Track> pistes = r.logic.tracks().tracks();
    QStringList noms;
    QList<int> niveaux;
    for (const Track& t : pistes) {
        noms << t.name;
        niveaux << t.level;
    }
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Cordes"), QStringLiteral("Alpha"), QStringLiteral("Violons"), QStringLiteral("Altos"),
                                 QStringLiteral("Cors"), QStringLiteral("Bois"), QStringLiteral("Flûte"), QStringLiteral("Trompettes")}));
    EXPECT_EQ(niveaux, (QList<int>{0, 1, 2, 2, 0, 0, 1, 0}));
    EXPECT_TRUE(pistes.first().isStack() && pistes.at(1).isStack() && pistes.at(5).isStack());
    EXPECT_EQ(pistes.first().output, QString());

    ASSERT_TRUE(r.etat->bilan());
    EXPECT_EQ(*r.etat->bilan(), QStringLiteral("Projet rangé : 2 piste(s) renommée(s), 0 routée(s), 3 Track Stack(s). Track Stack « Cuivres » à "
                                               "faire à la main (pistes pas côte à côte)."));
    EXPECT_TRUE(r.etat->journal().contains(QStringLiteral("✗ pile « Cuivres » : pistes introuvables ou pas côte à côte")))
        << r.etat->journal().join("\n").toStdString();
}
