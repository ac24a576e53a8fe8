#pragma once

// The synth players whose presets become Logic patches, and the preset record the
// preset readers fill and the synth patch writer consumes.
//
// A player's identity is its raw value ("serum", "pigments" ...); the players are
// listed in the order the quick-patches page walks them. Every table here is a
// constant built once, on first use, safely from any thread.

#include "patches/identite.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

namespace Synthes {

enum class Lecteur { serum, pigments, arturia, keyscape, traveler, modo, decent, ezkeys, ezdrummer, engine, glass };

// Every player, in their declared order.
const QList<Lecteur>& lecteurs();

// The raw value ("serum" ...), and the player of a raw value.
QString id(Lecteur lecteur);
std::optional<Lecteur> lecteur(const QString& id);

// The display name ("Serum", "MODO BASS 2" ...; the Arturia instruments' one is
// translated): the title of the player's row and the default sub-folder of its
// patches.
QString nom(Lecteur lecteur);
// The maker ("Xfer Records" ...): the folder of the player's patches.
QString editeur(Lecteur lecteur);
// The name of the player's reference patch ("REF SERUM" ...), without ".patch".
QString ref(Lecteur lecteur);

// One preset of one player. Readers fill what their player has; the rest keeps
// these defaults.
struct Preset {
    QString nom;       // becomes the patch name
    QString categorie; // the player's own filing ("Divers" when it has none); the category folder
    QString famille;   // classifier family key for colour and icon; may be empty
    std::optional<QString> fichier = std::nullopt;  // the preset file, when the preset is a file
    std::optional<QByteArray> bloc = std::nullopt;  // the preset's bytes, when cut out of a larger file
    std::optional<QString> dossier = std::nullopt;  // sub-folder under the maker; none: the display name
    std::optional<NKS::Plugin> plugin = std::nullopt; // the Audio Unit that plays it, when not the player's
    quint32 sousType = 0;                           // that Audio Unit's subtype code
    qint64 version = 0;                             // that Audio Unit's version
    std::optional<QString> lib = std::nullopt;      // how the player's state names the preset's library
    QMap<qint64, double> knobs = {};                // knob number → value (Toontrack players)
    QList<QPair<QString, QString>> pieces = {};     // the drum kit's pieces, in file order (EZdrummer)

    friend bool operator==(const Preset&, const Preset&) = default;
};

} // namespace Synthes
