#pragma once

// The patch-library watch: notices cheaply that patch bundles were added to or
// removed from Logic's user patch folder behind the program's back, and then
// reloads the library (a full scan) and the disk index's list of instruments that
// have a patch. It compares the folder's signature (Parcours::signaturePatches,
// which also carries the application's version) with the one stored at the
// previous check, in the user default "signaturePatchesLogic".
//
// The main window checks when it appears and whenever the application becomes
// active; never while a run of that window is under way.

#include <QString>

class Bibliotheque;

namespace SurveillancePatches {

inline const QString kCle = QStringLiteral("signaturePatchesLogic");

// The stored signature; empty when none was stored.
QString dernierCompte();
void setDernierCompte(const QString& signature);

// Starts one check and returns at once; nothing at all when occupe (a run is
// under way). The signature is computed on a low-priority pool thread; the
// comparison and what follows run on the main thread, in one step, unless the
// library is gone by then.
void verifier(Bibliotheque& bib, bool occupe);

// The main-thread step of a check, for a signature just computed: when it differs
// from the stored one, a full reload of the library and the disk index's patch
// list again; in every case the signature is stored. Answers whether it reloaded.
bool appliquer(Bibliotheque& bib, const QString& signature);

} // namespace SurveillancePatches
