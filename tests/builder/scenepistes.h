#pragma once

// The scenes of the track list's tests: the simulated Logic with its project open
// and in front and a builder connected to it (its log recorded), or a Logic-like
// application whose tracks window a test builds node by node.

#include "builder/operations.h"
#include "support/logichooks.h"
#include "support/logicscenes.h"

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
struct Banc : tt::test::LogicConnectee {
    using LogicConnectee::LogicConnectee;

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

    tt::test::Journal journal{b};
};

// A Logic of our own making: a tracks window whose tree a test builds.
struct Arbre : tt::test::LogicFaite {
    static tt::sim::NodePtr header(qint64 number, const QString& name, const QRectF& frame)
    {
        return tt::sim::El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("Track %1 “%2”").arg(number).arg(name)).frame(frame);
    }
};

} // namespace scenepistes
