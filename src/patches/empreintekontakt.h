#pragma once

// Fingerprinted Kontakt patches: for a Kontakt instrument of the template that has
// a fingerprint, "VK Kontakt ~ <name>" in "_VK Kontakt/Instruments", written from
// its family's template (or the empty Kontakt patch) with the fingerprint's
// articulation set, stereo panning and gain. The build writes one anew each time
// it asks for it.

#include "library/patch.h"

#include <QString>

#include <optional>

namespace Empreinte {

// The Kontakt templates' folder / "Instruments".
QString dossier();
// "VK Kontakt ~ " + the patch's name, cleaned into one file name.
QString nom(const Patch& patch);

// A fingerprinted patch written: its name (the bundle's, without extension) and the
// fingerprint's notes joined with ", ".
struct Preparation {
    QString nom;
    QString resume;
    friend bool operator==(const Preparation&, const Preparation&) = default;
};

// Writes the fingerprinted patch of a Kontakt patch, replacing the previous one.
// Nothing when the patch has no fingerprint, or one with neither gain nor
// articulation set, when neither its family's template nor the empty Kontakt patch
// exists, or when the bundle cannot be written.
std::optional<Preparation> preparer(const Patch& patch);

} // namespace Empreinte
