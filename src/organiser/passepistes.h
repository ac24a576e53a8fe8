#pragma once

// The track pass of a tidy: which tracks it handles, whether it renames and reads
// each, and the pass itself over a table of the organiser's operations, so that a
// test can run it on fakes and the tidy on Logic (ProjectOrganizer::fastRename).
//
//   auto ops = tt::passepistes::Operations::of(organizer);
//   QList<ProjectOrganizer::Lecture> lectures = tt::passepistes::passe(organizer, ops, options, classify, bilan);

#include "organiser/projectorganizer.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace tt::passepistes {

using Header = ProjectOrganizer::Header;
using Insp = ProjectOrganizer::Insp;
using Lu = ProjectOrganizer::Lu;
using Lecture = ProjectOrganizer::Lecture;

// Whether the pass asks the mixer for the instrument tracks' names: colours or
// routing with (ecraser or pistesSansRegion); without both, icons with (ecraser or
// pistesSansRegion). renommer plays no part.
bool demandeNomsInstruments(const ProjetOptions& options);

// Whether a track name is one the pass may handle without ecraser: blank, or a
// default name that is no audio or aux one.
bool nomACibler(const QString& name);

// Whether the regions of a track must be counted before renaming it: renommer, a
// default name, and pistesSansRegion off.
bool regionsACompter(const ProjetOptions& options, bool nomParDefaut);

// What the pass does with one track.
struct Decision {
    bool renommer = false; // give it its instrument's name
    bool lire = false;     // a reading for the family pass
    bool sansRegion = false; // kept its name for want of regions (the two lines written)

    friend bool operator==(const Decision&, const Decision&) = default;
};

// The decision for a track: its name a default one, its output free (no bus, or
// bus 255), and its regions when they were counted (none: not counted; 0 and the
// unreadable count -1 both mean the track holds no region).
Decision decider(const ProjetOptions& options, bool nomParDefaut, bool sortieLibre, std::optional<int> regions);

// The operations the pass calls; of() gives the organiser's own.
struct Operations {
    std::function<std::optional<QSet<QString>>()> instrumentNames;
    // The project window made ready (mixer restored and hidden, main window and
    // Logic in front, stacks opened, zoomed out when renaming) and every header.
    std::function<QList<Header>(bool renommer)> preparer;
    std::function<QList<Header>()> visibleHeaders;
    std::function<void(const Header&)> clickHeader;
    std::function<std::optional<Insp>()> inspector;
    std::function<void()> closePluginWindows;
    std::function<void()> mettreDevant;
    std::function<void(double)> dormir;
    std::function<int(const Header&)> regionsSur;
    std::function<std::optional<Lu>(const Insp&)> readPlugin;
    std::function<bool(const Insp&, const QString&)> renameSelected;
    std::function<void(const QString&)> trace;

    static Operations of(ProjectOrganizer& organizer);
};

// The pass: the readings for the family pass, bilan filled as it goes (pistes
// replaced at the end), aVerifier and lastInstrNames of the organiser used.
QList<Lecture> passe(ProjectOrganizer& organizer, const Operations& ops, const ProjetOptions& options,
                     const ProjectOrganizer::Classify& classify, ProjetBilan& bilan);

} // namespace tt::passepistes
