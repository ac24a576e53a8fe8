#pragma once

// The skeleton projects the application carries under its resources' "Squelettes"
// folder, made here from the chunk layouts the direct writer relies on (no byte of
// them comes from Logic):
//
// - "Squelette orchestral.logicx", the instant template's skeleton: one Track Stack
//   per stem, in stem order, each holding kSousPiles bank sub-stacks of kMembres
//   tracks and then kDirectes direct tracks, every track of a stem's stack sent to
//   that stem's bus; a "Réserve" stack; a "Stems" folder with one track
//   "Stem <label>" per stem.
// - "Squelette N.logicx" for each N of numerotes(): N free instrument tracks
//   "Piste 1" … "Piste N" at the top level, for the build run's direct mode.
//
// Each package holds "Alternatives/000/ProjectData", "Alternatives/000/MetaData.plist"
// and "Resources/ProjectInformation.plist". The generator tt_ressources_squelettes
// writes them; a test checks that the files under resources/ are what it makes.

#include "project/projectdata.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tt::test::squelettes {

// The orchestral skeleton's layout, per stem's stack.
inline constexpr int kSousPiles = 8;  // bank sub-stacks
inline constexpr int kMembres = 6;    // tracks in each sub-stack
inline constexpr int kDirectes = 8;   // direct tracks after the sub-stacks
inline constexpr int kLibresParFamille = kSousPiles * kMembres + kDirectes;

inline constexpr char kOrchestral[] = "Squelette orchestral";

// The numbers of the numbered skeletons, ascending.
const QList<int>& numerotes();

// Names of the generated packages (without ".logicx"), orchestral first.
QStringList paquets();

// The channel strip's output routing to a bus, as these skeletons write it: the
// bus number at body bytes 92..93 and in the 16-byte block at end − 32.
QByteArray blocSortie(int bus);

// The project data of each skeleton.
ProjetDirect::Projet orchestral();
ProjetDirect::Projet numerote(int n);

// Writes every skeleton package into "<resources>/Squelettes" (replacing what
// is there). False when a file cannot be written.
bool ecrireRessources(const QString& resources);

} // namespace tt::test::squelettes
