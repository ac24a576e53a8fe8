#pragma once

// The two scenes of the Logic driver's tests, on a simulated desktop in virtual
// time:
// - LogicConnectee: the simulated Logic, its project open and in front, and a
//   builder connected to it (its application and its accessibility element);
// - LogicFaite: a Logic of the test's own making, an application with one empty
//   tracks window "Essai - Tracks" that the test fills, and a builder connected
//   to it.
//
//   struct Banc : test::LogicConnectee { ... };   // banc.logic.tracks(), banc.b

#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"

namespace tt::test {

struct LogicConnectee {
    explicit LogicConnectee(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        desk.setFrontmost(logic.pid());
        b.logic = workspace().runningApplication(logic.pid());
        b.app = accessibility().applicationElement(logic.pid());
    }

    sim::SimDesktop desk;
    sim::SimLogic logic;
    LogicBuilder b;
};

struct LogicFaite {
    LogicFaite()
    {
        desk.setFrontmost(app.pid);
        b.logic = workspace().runningApplication(app.pid);
        b.app = accessibility().applicationElement(app.pid);
    }

    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    sim::NodePtr window = desk.addWindow(app, sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Tracks")).frame({0, 25, 1440, 875}));
    LogicBuilder b;
};

} // namespace tt::test
