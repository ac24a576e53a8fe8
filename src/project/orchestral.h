#pragma once

// The instant template: a new Logic project copied from an orchestral skeleton, in
// which every chosen Logic patch is loaded on its own track inside its family's
// Track Stack, written without Logic.

#include "project/bilan.h"
#include "project/disposition.h"
#include "project/morceau.h"

#include "library/patch.h"

#include <QList>
#include <QString>

namespace ProjetDirect {

// Writes the project into `destination` (which must not exist), trying the
// orchestral skeletons in order until one holds every bank in a sub-stack of its
// own and every patch in a track; the last one's project is kept in any case.
// `couleur` only sets what the description file announces for unused tracks.
// Throws Erreur::squelette when there is no skeleton, or the first error of a try.
Bilan creerOrchestral(const QList<Patch>& patches, const QString& destination, bool couleur);

// One try with one skeleton. The destination is created by the copy; when the try
// fails after that, what it created is removed again and the error is thrown:
// ErreurFichier, Erreur::illisible("gnoS"), ("piles") or ("ordre des pistes (n/m)").
Bilan creerOrchestralDepuis(const QList<Patch>& patches, const QString& squelette, const QString& destination,
                            bool couleur);

// The instrument tracks of a chunk list in track order (by position, equal
// positions in chunk order), and their model for the layout.
Morceaux pistesInstrument(const Morceaux& liste);
QList<PisteModele> modelePistes(const Morceaux& pistes, const Morceaux& liste);

} // namespace ProjetDirect
