#pragma once

// The bench of the Library and new-track tests: a temporary home, the simulated
// Logic in front with its project "Essai" (its Library item in the form that
// shows and hides), and a builder connected to it whose log is recorded; the step
// log read back without its times.

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/temphome.h"


namespace bibliobanc {

using namespace tt;
using Language = sim::SimLogic::Language;
using LibraryItem = sim::SimLogic::LibraryItem;

inline sim::SimLogic::Options options(Language language = Language::French, LibraryItem item = LibraryItem::ShowHide)
{
    sim::SimLogic::Options o;
    o.language = language;
    o.libraryItem = item;
    return o;
}

struct Banc {
    explicit Banc(sim::SimLogic::Options o = options())
        : logic(desk, std::move(o))
    {
        desk.setFrontmost(logic.pid());
        b.logic = workspace().runningApplication(logic.pid());
        b.app = accessibility().applicationElement(logic.pid());
    }

    QString view() const { return logic.L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")); }
    // The View menu's Library item, as the scene made it.
    sim::NodePtr libraryItem() const { return logic.menu(view())->children.value(0); }
    // The Library shown through its item, at once.
    void showLibrary()
    {
        const std::chrono::milliseconds delay = logic.delays().command;
        logic.delays().command = std::chrono::milliseconds(0);
        accessibility().performAction(sim::handle(libraryItem()), ax::Press);
        logic.delays().command = delay;
    }

    // The step log's lines without their time.
    static QStringList etapes() { return test::etapes(); }

    // The clicks posted (button-down points).
    QList<QPointF> clicks() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    LogicBuilder b;
    test::Journal journal{b};
};

} // namespace bibliobanc
