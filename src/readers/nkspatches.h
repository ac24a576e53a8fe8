#pragma once

// NKS presets made into Logic patches without opening the instrument. Each patch
// is a copy of the NKS reference patch ("Synthes/REF NKS.patch" in the resources)
// whose Audio Unit takes the preset's saved state ("jucePluginState"), its name,
// and the identity of the installed plug-in that plays the bank. It serves
// plug-ins built with JUCE.

#include "readers/nks.h"

#include "patches/progression.h"
#include "patches/synthes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace NKS {

// The reference patch in the resources; nothing when the application has no
// resources folder. Whether the bundle exists is not checked.
std::optional<QString> reference();

// The plug-in state of a preset, from the bytes of its file: the body of its
// "PCHK" chunk (after the 4-byte version). A body beginning with "VC2!" is the state, whole; a VST 3
// preset file ("VST3", more than 48 bytes) gives the data of its first "Comp"
// entry, cut before the private data a JUCE plug-in appends (8 bytes before
// "JUCEPrivateData" when that text stands past index 7). Every offset and size is
// checked against the bytes. Nothing for any other body.
std::optional<QByteArray> etat(QByteArrayView fichier);
// The same, reading the preset file; nothing when it cannot be read.
std::optional<QByteArray> etatFichier(const QString& fichier);

// Progress of a run: presets done, presets in all.
using Progression = Synthes::Progression;

// Writes the patches of the bank's presets that have a format, are not in its
// `deja` and have nothing at their destination (NKS::destination), on the calling
// thread. Progress is posted to the main thread every 10 presets and once at the
// end with (total, total); nothing is posted when the reference is missing or the
// bank has no plug-in (the report then holds that error alone).
//
// Never throws. A preset whose patch cannot be written adds "name : reason" to the
// report and leaves nothing behind; a destination already there is counted in
// `deja` and never touched; a destination that would lie outside Logic's user
// patch folder (a link in the way) is refused.
Synthes::Bilan creer(const Banque& banque, const Progression& progression = {});

} // namespace NKS
