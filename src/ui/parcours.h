#pragma once

// The work modes of the main window and the developer gate.
//
// The work mode is a text kept in the user default "modeApp": "patches" (step 1,
// the user's patches), "instant" (step 2, the template written directly), "build"
// (the template built inside Logic) and "tidy" (the open project tidied); "scan"
// is an older value read as "patches". The last two are offered only in the
// developer configuration: an item at "DEV APP HB/OLD/TesmoraPatch" in the home
// folder when the program started, unless the client view ("modeClient") masks it.
//
// The patch-library signature lives here too: a short text that changes when the
// set of patch bundles in Logic's user patch folder, or the application's version,
// changes (see SurveillancePatches, ui/surveillance.h).

#include <QByteArrayView>
#include <QString>

namespace Parcours {

inline const QString kPatches = QStringLiteral("patches");
inline const QString kInstant = QStringLiteral("instant");
inline const QString kBuild = QStringLiteral("build");
inline const QString kTidy = QStringLiteral("tidy");
inline const QString kScan = QStringLiteral("scan");

// User defaults.
inline const QString kCleMode = QStringLiteral("modeApp");     // the work mode, "patches" when unset
inline const QString kCleClient = QStringLiteral("modeClient"); // the client view, false when unset

// Where the developer item lies: the home folder's path followed by
// "/DEV APP HB/OLD/TesmoraPatch".
QString cheminDev();
// Whether an item (file, folder or link) exists there now.
bool devPresent();

// The developer flag: devPresent() as it was at the first call of the process,
// never tested again. A test sets it with a Developpeur value in the registry.
bool dev();
struct Developpeur {
    bool actif = false;
};

// The complete configuration: dev() and the client view off (read at every call).
bool complet();

// Any stored value made a valid work mode: "scan" gives "patches"; "build" and
// "tidy" give "instant" unless complet(); the four modes stay as they are;
// anything else (the empty text, "Patches") gives "patches".
QString modeValide(const QString& mode);

// The screen the main window shows for a work mode (exact comparisons).
enum class Ecran {
    ranger,     // "tidy": the tidy screen
    mesPatches, // "patches" and "scan": the My patches page
    modele,     // anything else: the template screen (library and template panel)
};
Ecran ecran(const QString& mode);
// Whether a screen shows a summary set from the screen of the mode `origine`: its
// own screen only (any screen while the origin is unknown).
bool bilanIci(const QString& origine, Ecran ici);

// ---- The patch-library signature ------------------------------------------------

// The seed of the path hashes (not the published FNV-1a basis, one digit shorter:
// stored signatures are made with it).
inline constexpr quint64 kGraine = 1469598103934665603ULL;
// The hash of one bundle path: FNV-1a over its UTF-8 bytes from kGraine.
quint64 hacherChemin(QByteArrayView utf8);

// "count-hash-version" for the patch bundles (entries whose extension is exactly
// "patch") under racine: hidden entries skipped, bundles and other packages never
// entered; hash the XOR of every bundle's path hash over kGraine. "0" when the
// folder cannot be listed at all.
QString signaturePatches(const QString& racine, const QString& version);
// The signature of Logic's user patch folder for this version of the application.
QString signaturePatches();

} // namespace Parcours
