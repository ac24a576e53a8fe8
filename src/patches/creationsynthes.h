#pragma once

// The synth patch writing run: one Logic patch per preset of a player, copied from
// the player's reference patch with its plug-in state rewritten for the preset
// (Synthes::etat), without opening Logic.
//
// Patches go to Logic's user patch folder / maker / preset folder (or the player's
// display name) / category / name.patch, each level cleaned by Synthes::propre.
// Within one run, names that clean to the same file name in one folder (letter case
// aside) are numbered: Bass, Bass 2, Bass 3; with the same presets in the same
// order a later run meets the same files and counts them as already made.

#include "patches/lecteurs.h"
#include "patches/progression.h"
#include "patches/synthes.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Synthes {

// The player's reference patch: the first "<ref>.patch" met walking Logic's user
// patch folder (hidden entries skipped, patches and links not entered), else
// "Synthes/<ref>.patch" in the application's resources; nothing when neither is.
std::optional<QString> reference(Lecteur lecteur);

// A dedicated reference for a preset's plug-in: "Synthes/REF ARTURIA <NAME>.patch"
// in the application's resources, NAME being the plug-in's name in capitals;
// nothing for a preset without a plug-in, or when there is no such patch.
std::optional<QString> referenceArturia(const Preset& preset);

// Where the preset's patch goes (before the run numbers duplicates).
QString destination(Lecteur lecteur, const Preset& preset);

// How many of the presets have nothing at their destination yet.
qint64 nouveaux(Lecteur lecteur, const QList<Preset>& presets);


// Writes the patches of the presets that have none, on the calling thread. Progress
// is posted to the main thread (queued) every 10 presets and once at the end with
// (total, total); nothing is posted when the player has no reference. Never throws:
// a preset that fails leaves nothing behind and adds "name : reason" to the report.
Bilan creer(Lecteur lecteur, const QList<Preset>& presets, const Progression& progression = {});

} // namespace Synthes
