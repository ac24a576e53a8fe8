#pragma once

// A window's state on the simulated desktop, for the tests of its runs: every
// service the runs call is faked (fakes.h), dialogs are scripted, the home is
// temporary and the interface is in French. The state is made last, once its
// first library load has ended.

#include "state/etat.h"
#include "state/hud.h"

#include "fakes.h"

#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fakes {

class Environnement {
public:
    Environnement()
    {
        scope.install<tt::IKeyMonitor>(touches);
        scope.install<IFabriquePanneaux>(panneaux);
        scope.install<Hud>(hud);
        scope.install<tt::IConstructeur>(constructeur);
        scope.install<tt::IKontaktIntegre>(kontakt);
        scope.install<tt::IOrganisateur>(organisateur);
        scope.install<tt::IPatchsSINE>(sine);
        scope.install<tt::IParcours>(parcours);
        scope.install<tt::IModelesKontakt>(preparations);
        kontakt.estDisponible = false;
        etat = std::make_unique<Etat>();
        attendreChargement();
    }

    void attendreChargement()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !etat->bib().chargement(); }, 20000));
    }

    void attendreFin()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !etat->enCours(); }, 20000));
    }

    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    tt::test::ScriptedDialogs dialogues;
    tt::test::Language francais{"fr"};
    Touches touches;
    Panneaux panneaux;
    std::shared_ptr<Hud> hud = std::make_shared<Hud>();
    Constructeur constructeur;
    Kontakt kontakt;
    Organisateur organisateur;
    SINE sine;
    Parcours parcours;
    ModelesKontakt preparations;
    tt::ScopedServices scope;
    std::unique_ptr<Etat> etat;
};

} // namespace fakes
