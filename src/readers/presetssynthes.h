#pragma once

// The preset readers of the synth players: for each player (Synthes::Lecteur), the
// presets installed on this machine as Synthes::Preset records, ready for the synth
// patch writer (patches/creationsynthes.h).
//
// Readers never fail: a missing or unreadable store, file or entry gives fewer
// presets, possibly none. Each call reads the disk afresh; nothing is kept between
// calls but constant tables. Every path starts from the roots in force
// (platform/roots.h); "/Users/Shared" is the "Shared" folder beside the home folder.

#include "patches/lecteurs.h"

#include "platform/audiounits.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace Synthes {

// ---- Common ground ------------------------------------------------------------

// The player's installed instrument Audio Unit: the first music device, in the
// catalog's order, that the player's rule matches (on the lower-cased name; for
// "arturia" on the maker's name too); nothing when the player is not installed.
std::optional<tt::AudioComponentInfo> composant(Lecteur lecteur);

// The installed music devices whose maker's name holds "arturia", in the catalog's
// order.
QList<tt::AudioComponentInfo> composantsArturia();

// A four-character code as its 32-bit value ("Xfer" → 0x58666572); 0 for any other
// text.
quint32 code4(const QString& code);

// The presets of one player, from its reader, with names (nom, categorie, dossier)
// in canonical composition (NFC).
QList<Preset> presets(Lecteur lecteur);

// Every file below a folder (links in its path resolved, hidden entries skipped,
// package contents entered) whose extension in lower case is `ext`, sorted by path
// in code-point order; empty when nothing is at the path.
QStringList fichiers(const QString& dossier, const QString& ext);

// The text with its XML character references decoded: the five named ones, decimal
// ones naming a valid code point (not hexadecimal ones), "&amp;" last.
QString deHTML(const QString& texte);

// The user's home folder in force.
QString home();

// ---- The readers, one per player ---------------------------------------------

QList<Preset> serum();
QList<Preset> pigments();
QList<Preset> arturia();
QList<Preset> keyscape();
QList<Preset> traveler();
QList<Preset> modo();
QList<Preset> decent();
QList<Preset> ezkeys();
QList<Preset> ezdrummer();
QList<Preset> engine();
QList<Preset> glass();

// ---- Their tables and parts ---------------------------------------------------

// Family of a Serum category folder, looked up in lower case.
const QHash<QString, QString>& catsSerum();
// Family of an Arturia preset type, exact text: the Pigments table, and the one
// consulted before it for the other instruments.
const QHash<QString, QString>& typesPigments();
const QHash<QString, QString>& typesArturia();
// Family of a Traveler category, looked up in lower case.
const QHash<QString, QString>& catsTraveler();

// Keyscape's library database ("Keyscape Library.db", the most recently modified
// one found); nothing when there is none.
std::optional<QString> baseKeyscape();

// The library root of an Engine Player preset: the nearest folder, from the file's
// own up through at most six folders, that holds an entry ending in ".content".
std::optional<QString> racineEngine(const QString& fichier);

// The text of a section of a Toontrack "Configs" container; nothing when the bytes
// are no container or hold no such section within them.
std::optional<QString> sectionTTFS(const QByteArray& octets, const QString& nom);

// The presets of a Toontrack preset configuration text, in text order.
struct PresetEZ {
    QString nom;
    QMap<qint64, double> knobs = {};
    QList<QPair<QString, QString>> pieces = {}; // EZdrummer's kit
    friend bool operator==(const PresetEZ&, const PresetEZ&) = default;
};
QList<PresetEZ> presetsEZ(const QString& texte);
QList<PresetEZ> presetsEZD(const QString& texte);

} // namespace Synthes
