#pragma once

// The disk scan and the disk index.
//
// The scan walks the scan roots (other volumes, a few fixed folders, the library
// folders the vendors' software records, the folders the user added) and finds
// sampled instruments by file extension and path shape alone: Kontakt ".nki",
// SINE Player ".otmeta", Spitfire ".zmulti" under a "Patches" folder. On the way
// it reads the bank sheets of Native Instruments libraries (".nicnt") and lists the
// preset files of three other players for their readers. A naming pass gives every
// instrument its final vendor and bank, and the index is kept in "disques.json" in
// the application's support folder.
//
// Disques is a namespace: nothing here keeps state between calls except the list
// of roots the last scan could not read. Everything is synchronous and may run on
// any thread; the disk index state (disks/etatdisques.h) runs the scan off the
// main thread.

#include "disks/banquedisque.h"
#include "library/instrumentdisque.h"
#include "library/noms.h"
#include "library/patch.h"
#include "library/services.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Disques {

// ---- The scan -----------------------------------------------------------------

using Progression = std::function<void(const QString& texte)>;
using Arret = std::function<bool()>;

// Scans the roots in order and returns the instruments found, named, without
// duplicates (one per player, bank and name: the first found). progress receives
// the status texts (once per root, then every 400 folders entered); stop is asked
// before every file and folder, and when it answers true the scan ends at once and
// returns what it found so far as it stands (not named, duplicates kept), storing
// neither bank sheets nor preset lists. interrompue, when given, tells whether the
// scan ended that way. Roots that cannot be listed are recorded in inaccessibles().
QList<InstrumentDisque> analyser(const QStringList& racines, const Progression& progress = {},
                                 const Arret& stop = {}, bool* interrompue = nullptr);

// The roots the last scan could not read, in root order.
QStringList inaccessibles();
void setInaccessibles(const QStringList& chemins);

// Folders never entered: names holding documentation, manual, backup ... words,
// and names that are exactly samples, data, presets ... (both case-insensitive).
const QRegularExpression& sauterDossier();
const QRegularExpression& sauterNom();
// A folder name ending in a SINE Player identifier of 2 to 6 digits, alone or after
// "_"; capture 1 is the identifier.
const QRegularExpression& idSine();

// ---- Scan roots -----------------------------------------------------------------

// The roots of a scan: other mounted volumes (no links, no Time Machine, no
// system volumes), the fixed folders that exist, the vendors' library folders and
// the user's folders; without duplicates and nesting, in ascending path order.
QStringList racinesParDefaut();
// The library folders named in the vendors' preference and settings files, in
// ascending order.
QStringList racinesDesLecteurs();
// Standard paths, duplicates and folders inside another one removed, ascending.
QStringList sansDoublons(const QStringList& chemins);
// The folders the user added (user default "vkmDossiersBanques").
QStringList dossiersAjoutes();
void setDossiersAjoutes(const QStringList& dossiers);

// ---- First names, by player ------------------------------------------------------

struct Noms {
    QString editeur;
    QString banque;
    friend bool operator==(const Noms&, const Noms&) = default;
};

// Vendor and bank of a Kontakt instrument from the folders above it; the vendor may
// be empty, the bank falls back to "Banque".
Noms nomsKontakt(const QString& fichier);
// The folder names that never name a vendor or a bank.
const QSet<QString>& generiques();
// Whether a folder name can name a vendor or a bank.
bool significatif(const QString& dossier);
// The bank of a Spitfire library from the folder holding its "Patches" folder.
QString banqueSpitfire(const QString& dossier);
// An instrument name from a Spitfire file name without extension ("XYZ_Violins_Long"
// gives "Violins Long").
QString nomSpitfire(const QString& nom);

// One entry of SINE Player's library.
struct TitresSine {
    QString collection;
    QString instrument;
    friend bool operator==(const TitresSine&, const TitresSine&) = default;
};
using IndexSine = QHash<QString, TitresSine>;
// SINE Player's library file, by instrument identifier; empty when there is none
// or it does not read.
IndexSine indexSine();

// ---- Bank sheets -----------------------------------------------------------------

// A Native Instruments library's own names, keyed by the folder holding its
// ".nicnt" file (the path without a trailing "/").
using Fiches = QHash<QString, Noms>;

// The vendor ("Company") and bank ("Name") in the header of a ".nicnt" file;
// nothing without a usable name.
std::optional<Noms> identite(const QString& fichier);
// The same read from the first bytes of such a file.
std::optional<Noms> identiteDansEntete(const QByteArray& entete);
// "fiches-banques.json" in the support folder.
QString fichierFiches();
// Replaces the sheets file (compact JSON, atomic); failures are silent.
void enregistrerFiches(const Fiches& fiches);
// The sheets file; empty when missing or unusable; entries that are not exactly two
// texts are dropped.
Fiches chargerFiches();

// ---- The index file and banks ------------------------------------------------------

// The application's support folder, which holds the disk index and its companions.
QString dossierSupport();
// "disques.json" in the support folder.
QString fichierCache();
// Replaces the disk index (compact JSON, atomic); failures are silent and leave
// the previous file.
void enregistrer(const QList<InstrumentDisque>& instruments);
// The disk index named again with the stored bank sheets; empty when the file is
// missing, unreadable or holds one record that does not read.
QList<InstrumentDisque> charger();
// Groups instruments by player, vendor and bank (exact texts), each bank's
// instruments in Finder order of their names, banks by player, then vendor and
// bank in lower case.
QList<BanqueDisque> banques(const QList<InstrumentDisque>& instruments);

// ---- Vendor and bank naming ----------------------------------------------------------

// The built-in vendor table, name key to vendor.
const QMap<QString, QString>& alias();
// UJAM's product codes.
const QMap<QString, QString>& produitsUJAM();
// Final vendor and bank names (same list, same order; only editeur and banque
// change): bank sheets, vendor table and prefixes for Kontakt instruments, the
// UJAM rule for the others, the typographic clean-up for all.
QList<InstrumentDisque> ranger(const QList<InstrumentDisque>& instruments, const Fiches& fiches);
// A UJAM bank: "VG-iron_2" gives "Virtual Guitarist Iron 2".
QString banqueUJAM(const QString& banque);

// ---- Patches of a bank ---------------------------------------------------------------

// Whether the banks window turns Spitfire instruments into patches (the builder
// cannot load them yet).
inline constexpr bool kSpitfireActif = false;

// The patches to create for a bank: one per Kontakt or SINE instrument (Spitfire
// ones only while kSpitfireActif), vendor resolved through the vendor table.
QList<Patch> aCreer(const BanqueDisque& banque);
// The same with a vendor table read once by the caller.
QList<Patch> aCreer(const BanqueDisque& banque, const QMap<QString, QString>& tableEditeurs);

} // namespace Disques
