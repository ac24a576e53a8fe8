#pragma once

// What every patch-writing run shares: its report (Bilan), its errors (Erreur), the
// cleaning of names into file names (propre), and the edit of the Audio Unit state
// that a patch's channel strip carries (remplacerEtat).
//
// The state chunk ("UCuA") holds 172 body bytes, the state (an XML property list,
// starting 208 bytes after the tag, possibly followed by filler up to its length L)
// and 20 more bytes; its state length (u32 at state − 20) is L and the low half of
// its body length (u32 at state − 180) is L + 192.

#include "patches/erreur.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace Synthes {

// The report of one writing run; Bilan{} is the empty report.
struct Bilan {
    qint64 faits = 0;       // patches written
    qint64 deja = 0;        // presets skipped because their patch already existed
    QStringList erreurs{};  // "name : description" per failed preset, or the reference error alone
    QStringList noms{};     // names of the patches written, in writing order

    friend bool operator==(const Bilan&, const Bilan&) = default;
};

// The errors of synth and NKS patch writing. The text is translated when the error
// is made.
class Erreur : public Patches::ErreurTexte {
public:
    enum class Cas { reference, format, fichier };

    explicit Erreur(Cas cas);

    Cas cas() const { return m_cas; }

    friend bool operator==(const Erreur& a, const Erreur& b) { return a.m_cas == b.m_cas; }

private:
    Cas m_cas;
};

// A preset, bank or vendor name made into one file or folder name: "/", ":" and
// "\" become "-", blanks and tabs are trimmed, then dots at both ends; an empty
// result is "Sans nom". The result never holds a separator and is never "." or "..".
QString propre(const QString& nom);

// Where the plug-in state of a "#Root.cst" lies: the first "<?xml" of the file,
// preceded 208 bytes earlier by "UCuA", whose "</plist>" ends inside a state whose
// two length fields agree and which ends inside the file.
struct PlaceEtat {
    qint64 debut = 0;    // first byte of the state ("<?xml")
    qint64 finPlist = 0; // one past "</plist>"
    qint64 longueur = 0; // the state's length L (filler included)
    qint64 chunk() const; // the state chunk's tag
};
std::optional<PlaceEtat> localiserEtat(const QByteArray& cst);

// Edits the state dictionary of the plug-in state chunk: the state is read, handed
// to `editer`, written back as an XML property list followed by a line feed and
// zero bytes up to a multiple of 4, and both length fields are set. Returns the new
// bytes, or nothing when the state cannot be located, read or written (the input is
// never changed). What `editer` throws passes on unchanged.
using EditionEtat = std::function<void(QVariantMap& etat)>;
std::optional<QByteArray> remplacerEtat(const QByteArray& cst, const EditionEtat& editer);

} // namespace Synthes
