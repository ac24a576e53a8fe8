#pragma once

// The simulated Logic the track-list benchmarks read: a main window of about
// 40,000 elements, an arrange area of regions beside a tracks area of 300
// headers, and the floor every walk of it is measured against.

#include "automation/axlecture.h"
#include "simdesktop/simlogic.h"

#include <QLatin1String>
#include <QList>
#include <QStringLiteral>

#include <memory>

namespace bench {

inline constexpr int kPistes = 300;
inline constexpr int kRegionsParPiste = 32; // each a group of a text, an image and a button

// Logic with every header in the tree and a row of regions per track.
inline std::unique_ptr<tt::sim::SimLogic> logicArrange(tt::sim::SimDesktop& desk)
{
    tt::sim::SimLogic::Options options;
    options.tracks.margin = 100000; // every header in the tree
    auto logic = std::make_unique<tt::sim::SimLogic>(desk, options);
    logic->tracks().setTracks(tt::sim::SimTracks::numbered(kPistes, QStringLiteral("Piste ")));

    tt::sim::El arrange(QStringLiteral("AXGroup"));
    for (int t = 0; t < kPistes; ++t) {
        tt::sim::El row(QStringLiteral("AXGroup"));
        for (int r = 0; r < kRegionsParPiste; ++r)
            row.add(tt::sim::El(QStringLiteral("AXGroup"))
                        .description(QStringLiteral("Région %1").arg(r))
                        .add(tt::sim::El(QStringLiteral("AXStaticText")).value(QStringLiteral("Région")))
                        .add(tt::sim::El(QStringLiteral("AXImage")))
                        .add(tt::sim::El(QStringLiteral("AXButton"))));
        arrange.add(row);
    }
    logic->tracksWindow()->add(arrange);
    return logic;
}

// The floor: the same walk reading only each element's role and children, the two
// reads no walk of another application's interface can avoid.
inline int plancherRoleEtEnfants(const tt::AxElement& fenetre)
{
    QList<tt::AxElement> stack{fenetre};
    int layoutItems = 0;
    while (!stack.isEmpty()) {
        const tt::AxElement e = stack.takeLast();
        layoutItems += str(e, tt::ax::Role) == QLatin1String("AXLayoutItem");
        const QList<tt::AxElement> children = kids(e);
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
    return layoutItems;
}

} // namespace bench
