#pragma once

// The scenes of the track list's tests: the simulated Logic with its project open
// and in front and a builder connected to it (its log recorded), or a Logic-like
// application whose tracks window a test builds node by node.

#include "automation/logicbuilder.h"
#include "builder/operations.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"

#include <QList>
#include <QStringList>

namespace scenepistes {

using Builder::Header;

inline QList<qint64> indexes(const QList<Header>& headers)
{
    QList<qint64> out;
    for (const Header& h : headers)
        out << h.index;
    return out;
}

inline QStringList names(const QList<Header>& headers)
{
    QStringList out;
    for (const Header& h : headers)
        out << h.name;
    return out;
}

// The simulated Logic with its project open and in front, and a builder connected
// to it.
struct Banc {
    explicit Banc(tt::sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        desk.setFrontmost(logic.pid());
        b.logic = tt::workspace().runningApplication(logic.pid());
        b.app = tt::accessibility().applicationElement(logic.pid());
    }

    tt::sim::SimTracks& tracks() { return logic.tracks(); }

    // The posted events of one kind since the last clear.
    QList<tt::sim::PostedEvent> events(tt::EventKind kind) const
    {
        QList<tt::sim::PostedEvent> out;
        for (const tt::sim::PostedEvent& e : desk.events())
            if (e.event.kind == kind)
                out << e;
        return out;
    }

    // The wheel deltas posted since the last clear.
    QList<qint32> wheels() const
    {
        QList<qint32> out;
        for (const tt::sim::PostedEvent& e : events(tt::EventKind::ScrollWheel))
            out << e.event.wheelY;
        return out;
    }

    tt::sim::SimDesktop desk;
    tt::sim::SimLogic logic;
    LogicBuilder b;
    tt::test::Journal journal{b};
};

// A Logic of our own making: a tracks window whose tree a test builds.
struct Arbre {
    Arbre()
    {
        desk.setFrontmost(app.pid);
        b.logic = tt::workspace().runningApplication(app.pid);
        b.app = tt::accessibility().applicationElement(app.pid);
    }

    static tt::sim::NodePtr header(qint64 number, const QString& name, const QRectF& frame)
    {
        return tt::sim::El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track %1 “%2”").arg(number).arg(name)).frame(frame);
    }

    tt::sim::SimDesktop desk;
    tt::sim::SimApp& app = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    tt::sim::NodePtr window = desk.addWindow(app, tt::sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Tracks")).frame({0, 25, 1440, 875}));
    LogicBuilder b;
};

} // namespace scenepistes
