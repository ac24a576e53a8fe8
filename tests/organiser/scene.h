#pragma once

// An organiser bound to the simulated Logic as the tidy binds it, with its log
// lines kept and the virtual time of each.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"

#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QStringList>

namespace tt::test {

struct OrganiserScene {
    struct Ligne {
        QString texte;
        qint64 atMs = 0;
    };

    TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    ProjectOrganizer o;
    QList<Ligne> lignes;

    explicit OrganiserScene(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        o.setLogic(workspace().runningApplication(logic.pid()));
        o.app = accessibility().applicationElement(logic.pid());
        o.log = [this](const QString& ligne) { lignes << Ligne{ligne, desk.clock().monotonicMs()}; };
    }

    QStringList textes() const
    {
        QStringList out;
        for (const Ligne& l : lignes)
            out << l.texte;
        return out;
    }

    // The key codes posted down, with the application in front when each was.
    QList<QPair<quint16, qint64>> touches() const
    {
        QList<QPair<quint16, qint64>> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::KeyDown)
                out << qMakePair(e.event.keyCode, e.frontmostPid);
        return out;
    }
};

// What a call ended with: "cancelled" for the tidy's cancellation, else nothing.
template <typename F>
QString fin(F&& f)
{
    try {
        f();
    } catch (const TaskCancelled&) {
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace tt::test
