#pragma once

// A fingerprint applied to a channel strip while a patch is written (inside the
// bundle writer's hook): the articulation set attached to the channel, stereo
// panning switched on, a Gain plug-in set to the measured gain and, when the set
// is installed and the fingerprint corrects articulations, a Scripter plug-in.
//
// Two strip layouts are known, told apart by the strip's body length (u32 at 28):
//   257: plug-ins from 293, Gain in slot 6, Scripter in slot 7 (the older layout);
//   245: plug-ins from 281, Gain in slot 3, Scripter in slot 4.

#include "patches/empreinte.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace Empreinte {

// The layout of a strip.
struct Format {
    qint64 entete = 0; // where the plug-in chunks begin (36 + the strip's body length)
    int gain = 0;      // insert slot of the Gain plug-in
    int scripter = 0;  // insert slot of the Scripter plug-in
    bool ancien = false;

    friend bool operator==(const Format&, const Format&) = default;
};

// The layout of a "#Root.cst" (at least 301 bytes beginning with "OCuA"), or nothing.
std::optional<Format> format(const QByteArray& cst);

// The articulation set of that file name (extension included) in the user's
// articulation settings folder, or nothing. A set outside a folder named for
// Logic 10 is preferred to one inside. The table is built once per home folder.
std::optional<QString> jeu(const QString& nom);

// What regler() did: the notes shown in progress lines, and the same as flags.
struct Reglage {
    QStringList notes;
    bool jeu = false;         // the articulation set was attached to the channel
    bool panoramique = false; // stereo panning was switched on
    bool gain = false;        // a Gain plug-in was inserted
    bool scripter = false;    // a Scripter plug-in was inserted
};

// Applies a fingerprint to the strip bytes and the channel dictionary. Never fails:
// whatever cannot be done is left out and said in a note.
Reglage regler(const Fiche& fiche, QByteArray& cst, QVariantMap& canal);

} // namespace Empreinte
