#pragma once

// Kontakt instruments found on disk as tracks of the project open in Logic: a track
// made from a patch that holds an empty Kontakt 8, the instrument loaded into it
// through the Kontakt bridge (kontakt/logiccapturer.h), the track named and
// coloured, and, when patches are made, its channel strip saved as a Logic patch
// filed under the instrument's vendor and bank. In patch-making mode one track
// serves a whole family: it is kept (LogicBuilder::pisteKontakt) and the next
// instrument of the family is loaded into it.
//
// They act through the run's LogicBuilder: its operations on tracks
// (builder/nouvellepiste.h, builder/pisteselectionnee.h, builder/corvees.h), its loader
// (chargeur), its alerts, menus and pause. A stop ends a call with
// BuildError::stop, a cancelled run with tt::TaskCancelled.

#include <QString>

#include <optional>

class LogicBuilder;
class LogicCapturer;
struct Patch;

namespace Builder {

// The instrument's name: the last component of patch.instrument without its
// extension ("…/Violin Ensemble.nki" gives "Violin Ensemble").
QString nomInstrument(const Patch& patch);

// A patch name or a folder name as Logic's save sheet and the patch library take
// it: every "/" and ":" made "-", blanks and tabs trimmed at both ends.
QString nomNettoye(const QString& nom);

// The folder a saved patch is filed in: Logic's user patch folder, then the
// cleaned vendor and the cleaned bank, each when not empty, each made one safe
// file-name component (never "." or "..", no leading dot).
QString dossierDuPatch(const Patch& patch);

// Saves the selected track, its plug-in windows closed, as a Logic patch: the
// Library's "Save…" button, its sheet filled with the cleaned name, the bundle
// Logic wrote found, then moved into dossierDuPatch (an older bundle of that name
// there going to the Trash first; nothing moved when Logic saved it there). When
// that folder would not lie inside Logic's patch folder, the bundle is filed in the
// patch folder itself. True once filed, with patchesEnregistres one higher and its
// "✓" line. False after any failure, the open save sheet cancelled and the two
// failure lines written; the bundle Logic may have written stays where it is.
// Throws only tt::TaskCancelled.
bool enregistrerEnPatch(LogicBuilder& b, const Patch& patch, LogicCapturer& chargeur);

// Loads a Kontakt instrument into the track kept for its family, and saves it.
// None, touching nothing, outside patch-making mode, without a kept track of the
// patch's family, for an instrument with a fingerprint entry, or without a loader;
// none too when the Kontakt window does not open (the track stays kept) or the
// instrument does not load (the track released). True once loaded and saved (the
// track kept under the new instrument's name); false when Kontakt 8 crashed or the
// save failed (the track released). A stop met while opening the window or loading
// counts as a load failure; the release that follows ends the build.
std::optional<bool> kontaktSuivantSurLaMemePiste(LogicBuilder& b, const Patch& patch);

// Puts a Kontakt instrument on a track: the kept track when it can serve
// (kontaktSuivantSurLaMemePiste); otherwise a new track from the instrument's
// fingerprint patch, else its family's template, else the empty "VK Kontakt" patch,
// the Kontakt window opened, the instrument loaded through the bridge, Kontakt 8's
// crashes looked for after loading and after closing its window, the track named
// after the patch and (unless made from a fingerprint patch or template) coloured
// by family, and saved as a patch in patch-making mode or when the user default
// "enregistrerPatches" holds true. In patch-making mode the saved track is kept for
// the next instrument of the family, or deleted when made from a fingerprint
// patch. True when the instrument loaded (a failed save included); false after its
// "✗" line, the track left where it is.
bool creerKontakt(LogicBuilder& b, const Patch& patch);

} // namespace Builder
