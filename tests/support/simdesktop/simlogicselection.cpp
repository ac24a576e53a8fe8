// The simulated Logic with several tracks selected: a setting made in the
// inspector applies to each of them (simlogic.h, several tracks selected).

#include "simdesktop/simlogic.h"

namespace tt::sim {

void SimLogic::routeSelected(const ProjectPtr& project, const QString& chosen)
{
    SimTracks& t = *project->tracks;
    const QList<int> selected = t.selected();
    if (selected.isEmpty()) {
        routeInspected(project, chosen);
        return;
    }
    for (const int i : selected) {
        SimTracks::Track track = t.tracks().at(i);
        if (track.output == chosen)
            continue;
        track.output = chosen;
        t.setTrack(i, track);
    }
}

} // namespace tt::sim
