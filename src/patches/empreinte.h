#pragma once

// Instrument fingerprints: measured settings of a sampled instrument (a gain in dB,
// per-articulation corrections, the Logic articulation set that fits it), read
// from "empreintes.json".
//
// Two files can exist: the user's ("Library/Application Support/TesmoraTemplate/
// empreintes.json" in the home folder), then the one among the resources. The
// first that reads is used alone. Its instruments are cached for the life of the
// process (one lock around the cache) until an import replaces the user's file.
//
// File layout: {"instruments": {"<key>": {"patch": name, "banque": bank,
// "gain": {"patch_db": dB, "articulations": {"<id>": dB, …}}, "jeu": "<set>.plist"}}}.
// A key is "sine:<id>" for SINE Player, otherwise "<bank>/…/<name>".

#include "patches/erreur.h"

#include "library/patch.h"
#include "library/services.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace Empreinte {

// The fingerprint of one instrument.
struct Fiche {
    QString cle;                        // the instrument's key in the file
    std::optional<double> gainDb;       // gain correction in dB
    QMap<qint64, double> articulations; // articulation id → correction, non-zero values only
    std::optional<QString> jeu;         // articulation set file name, extension included

    friend bool operator==(const Fiche&, const Fiche&) = default;
};

// The "instruments" object of the file in use: key → entry.
using Base = QMap<QString, QJsonObject>;

// The user's file, whether or not it exists.
QString fichierUtilisateur();
// The fingerprint files that exist, the user's first.
QStringList fichiers();

// The instruments of the first valid file (a non-empty object whose "instruments"
// is an object of objects); empty when none is valid. Loaded once, then cached.
Base charger();
// Empties the cache; the next lookup reads the files again.
void viderCache();

// The fingerprint of a patch, matched by its name (with and without a leading code
// of 2 to 5 capitals or digits); between homonyms, the one whose bank occurs in
// the patch's instrument file (or path). Nothing when none or several match.
std::optional<Fiche> fiche(const Patch& patch);

// The name keys of the fingerprinted instruments in the first file whose root
// holds an "instruments" object: SINE identifiers apart, the other names as
// Disques::cle keys with and without a leading code. Read afresh at each call.
Disques::ClesEmpreintes cles();

// Errors of an import; the text is translated when the error is made.
class ErreurImport : public Patches::ErreurTexte {
public:
    enum class Cas { introuvable, illisible };

    explicit ErreurImport(Cas cas);

    Cas cas() const { return m_cas; }

    friend bool operator==(const ErreurImport& a, const ErreurImport& b) { return a.m_cas == b.m_cas; }

private:
    Cas m_cas;
};

// Installs a fingerprint file (a file, or the first "empreintes.json" found in a
// folder) as the user's file and answers how many instruments it lists. The
// user's previous file is kept as "empreintes-<yyyyMMdd-HHmmss>.json" beside it.
// Throws ErreurImport (none found, not a fingerprint file) or
// ProjetDirect::ErreurFichier (the folder or the file cannot be written).
qsizetype importer(const QString& url);

} // namespace Empreinte
