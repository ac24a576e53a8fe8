#pragma once

// The builder's direct writes: a new project from a numbered skeleton with one
// track per patch (creer), and patches loaded afterwards into the tracks that carry
// their names (injecter).

#include "project/bilan.h"

#include "library/patch.h"

#include <QList>
#include <QString>

namespace ProjetDirect {

// Copies the numbered skeleton chosen for the Logic patches to `destination`
// (which must not exist) and gives each patch a free track: its channel strip
// loaded when `instruments`, else the track only named after it. Entries that are
// not Logic patches are listed in `ignores` and need no track. The free tracks
// left are listed in `restes`.
// Throws Erreur::squelette (no skeleton), ErreurFichier (copy, read or write),
// Erreur::illisible("gnoS") or Erreur::tropDePistes(free tracks). A failure after
// the copy removes the copy; nothing that existed before is ever removed.
Bilan creer(const QList<Patch>& patches, const QString& destination, bool instruments);

// Loads each Logic patch into the first free track of the project (the newest
// "ProjectData" among its alternatives) whose name is the patch's name; patches
// without such a track, or that cannot be loaded, go to `ignores`. The file is
// saved in one atomic write.
// Throws Erreur::illisible("ProjectData") (no alternative holds project data),
// ErreurFichier, or Erreur::illisible("gnoS"); the project is then unchanged.
Bilan injecter(const QList<Patch>& patches, const QString& projet);

} // namespace ProjetDirect
