#pragma once

// The plug-in state of a synth player made to open one preset: each player's rule
// rewrites the state dictionary of its reference patch (the Audio Unit state of the
// strip, see Synthes::remplacerEtat) in place.
//
//   serum      "vstdata" = the .fxp file (it must begin "CcnK")
//   pigments,  "Controller State" = the preset file; with a plug-in, "manufacturer"
//   arturia    and "subtype" name it and "data" goes (a dedicated Arturia reference
//              lends its MIDI configuration to presets that lack one)
//   keyscape   the first <SynthEngine> element of "data0" replaced by the block's
//   traveler   "jucePluginState" = "VC2!", length, the block as XML, a zero byte
//   modo       "jucePluginState" = the XML preset encoded as a value tree, with the
//              reference's property types
//   decent     "jucePluginState" = "VC2!", length, the preset's XML told its own
//              location, a zero byte
//   ezkeys,    the text of "vstdata" given the library, the preset name, its knob
//   ezdrummer  lines (and the kit's pieces)
//   engine     "jucePluginState" = the reference's layout around the .epi file and
//              its library path
//   glass      "jucePluginState" = the reference's JSON given the preset's settings
//
// then "name" = the preset's name (kept for a preset written from a dedicated
// Arturia reference).

#include "patches/lecteurs.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace Synthes {

// Rewrites the state for the preset. Throws Erreur: `format` when the reference's
// state lacks what the rule needs, `fichier` when the preset's own data is missing
// or unreadable. The dictionary may be partly changed when it throws.
void etat(Lecteur lecteur, const Preset& preset, QVariantMap& etat);

// The first synth engine element of a text: from the first "<SynthEngine" to the
// end of the first "</SynthEngine>" after it, as [begin, end); nothing when either
// is missing.
std::optional<std::pair<qsizetype, qsizetype>> premierMoteur(const QString& texte);

// A number as knob lines print it: the shortest digits that read back exactly, whole
// numbers with ".0" ("1.0"), an exponent below 1e-4 and above 2^54 ("1e-05").
QString texteDouble(double valeur);

} // namespace Synthes
