#pragma once

// The identity of the Audio Unit whose state a patch's channel strip carries: its
// name, manufacturer code and subtype code in the header of the plug-in state
// chunk ("UCuA"), found as the state edit finds it (the first "<?xml" of the file,
// at least 208 bytes in, with "UCuA" 208 bytes before it).

#include <QByteArray>
#include <QString>

namespace NKS {

// An installed plug-in that can play a preset.
struct Plugin {
    quint32 fabricant = 0; // Audio Unit manufacturer code
    QString nom;           // the Audio Unit's name as the system lists it

    friend bool operator==(const Plugin&, const Plugin&) = default;
};

// The 12-byte name field: the name in UTF-8 cut to 11 bytes, a character cut in
// two (or ending the cut) dropped whole, then zero bytes.
QByteArray champNom(const QString& nom);

// Writes the plug-in's name, manufacturer code and the subtype into the state
// chunk's header, in place; the bytes stay as they are when no chunk is found.
void changerIdentite(QByteArray& cst, const Plugin& plugin, quint32 sousType);

} // namespace NKS
