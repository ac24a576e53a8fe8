#pragma once

// Putting patches into the free tracks of a project, in memory: loading a patch's
// channel strip (charger), only naming a track after a patch (nommer), and reading
// the channel dictionary of a patch's "data.plist" (donneesPatch).
//
// A patch bundle is a folder holding "#Root.cst" (its channel strip as a chunk run:
// one AuCO, then the AuCU states of its plug-ins) and "data.plist" (whose first
// "channels" entry is the channel dictionary).

#include "project/morceau.h"
#include "project/pistes.h"

#include <QString>
#include <QVariantMap>

namespace ProjetDirect {

// The channel dictionary of a patch bundle; empty on any failure.
QVariantMap donneesPatch(const QString& patch);

// Names the first free track that this build has neither named nor loaded after
// the patch (name, icon, colour) and records it in the context. Throws
// Erreur::tropDePistes(0) when none is left; the list is then unchanged.
void nommer(const QString& patch, const QString& nom, Morceaux& liste, Contexte& contexte);

// Loads a patch into `cible` (an AuCO of the list), or into the first free strip
// not loaded yet in this build when `cible` is null: the patch's strip replaces the
// target's body (converted to format version 14), its plug-in states follow the
// target, the track takes the patch's name, icon and colour, and its articulation
// set becomes a GenM chunk. All or nothing: on failure the list is unchanged.
// Throws Erreur::tropDePistes(0) (no strip left, or the target was already loaded
// in this build) or Erreur::patch(nom, raison) (unreadable or unsupported patch, a
// target that cannot take one, or an articulation set that cannot be archived; the
// reason tells which). A strip of a version other than 11, 14 and 16 is refused as
// such, whatever its length.
void charger(const QString& patch, const QString& nom, const MorceauPtr& cible, Morceaux& liste, Contexte& contexte);

// Largest GenM object number of the list (0 when there is none) plus 4.
qint64 prochainGenM(const Morceaux& liste);

// The GenM chunk holding an articulation archive for the Envi of object number E.
MorceauPtr morceauGenM(qint64 numero, qint64 objetEnvi, const QByteArray& archive);

// The keyed archive Logic stores for an articulation set: {"ArticulationHandler":
// articulation} after a round trip through a binary property list. Empty when it
// cannot be made.
QByteArray archiveArticulation(const QVariantMap& articulation);

} // namespace ProjetDirect
