#pragma once

// NKS preset files (".nksf"): a RIFF form of type "NIKS" whose chunks hold the
// preset's metadata ("NISI", a MessagePack map), the identity of the plug-in that
// plays it ("PLID", a MessagePack map) and the plug-in's saved state ("PCHK").
// Each of the three starts with a 4-byte version, which is skipped.
//
// Readers never fail loudly: a file they cannot use gives nothing.

#include "patches/identite.h" // NKS::Plugin

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace NKS {

// The form of a preset's saved state.
enum class Format {
    juceVST2, // a JUCE plug-in's state in its VST form, beginning with "VC2!"
    juceVST3, // a VST 3 preset file of a JUCE plug-in
};

// One instrument preset.
struct Preset {
    QString fichier = {};   // the preset file, as given to the reader
    QString nom = {};       // preset name
    QString editeur = {};   // vendor; "NKS" when the file names none
    QString banque = {};    // bank
    QString categorie = {}; // the sub-bank, else the first type label, else "Divers"
    QString famille = {};   // the classifier's family key, or empty
    quint32 magic = 0;      // the plug-in's four-character code (the Audio Unit subtype)
    std::optional<quint32> fabricant = {}; // maker code, only when the identity came from "VST3.uid"
    std::optional<Format> format = {};     // none: the state cannot become a patch
    friend bool operator==(const Preset&, const Preset&) = default;
};

size_t qHash(const Preset& p, size_t seed = 0);

// The presets of one plug-in and bank. The detection fills plugin, deja and
// nouveaux; callers update them after writing patches.
struct Banque {
    quint32 magic = 0;
    QString editeur = {};        // vendor of the first preset met
    QString banque = {};
    QList<Preset> presets = {};
    std::optional<Plugin> plugin = {}; // the installed Audio Unit that plays the bank
    QSet<QString> deja = {};     // paths of the presets that already have a patch
    int nouveaux = 0;            // presets whose patch remains to be written

    // Decimal magic, a tab, then the bank: banks of one plug-in and bank name
    // but different makers share it.
    QString id() const;
    // At least one preset has a format.
    bool prisEnCharge() const;

    friend bool operator==(const Banque&, const Banque&) = default;
};

// The chunks of a RIFF "NIKS" form: id -> data (without id, size and pad byte).
// A chunk whose size runs past the end ends the list; a later chunk with the same
// id replaces an earlier one. Empty for anything that is not such a form.
QHash<QString, QByteArray> morceaux(QByteArrayView octets);

// Preset files larger than this are not read: a preset holds its metadata and one
// plug-in state, and a file of that size is no preset.
inline constexpr qint64 kTailleMax = qint64(512) * 1024 * 1024;

// The bytes of a preset file; nothing when it cannot be read or is larger than
// kTailleMax.
std::optional<QByteArray> octetsFichier(const QString& fichier);

// Reads a preset from the bytes of its file; `fichier` is the file's path (its
// name and folders stand in for a missing name or bank). Nothing unless the bytes
// are an instrument preset of a plug-in that can be identified.
std::optional<Preset> lire(QByteArrayView octets, const QString& fichier);
// The same, reading the file (octetsFichier); nothing when it cannot be read.
std::optional<Preset> lireFichier(const QString& fichier);

} // namespace NKS
