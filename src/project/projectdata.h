#pragma once

// A project's "ProjectData": a prefix (every byte before the first "gnoS"), a run
// of chunks, and a tail (every byte from where the chunk reader stopped). The
// prefix and the tail are written back byte for byte, except the 64-bit value at
// offset 16, which holds the length of the file after its first 24 bytes.

#include "project/morceau.h"

#include <QByteArray>
#include <QString>

namespace ProjetDirect {

// Where the chunk run of a "ProjectData" may begin: the first 24 bytes are the
// file header whose bytes 16..23 are rewritten on save.
inline constexpr qint64 kEnteteFichier = 24;

struct Projet {
    QByteArray prefixe;
    Morceaux morceaux;
    QByteArray queue;
};

// Parses the bytes of a "ProjectData". Throws Erreur::illisible("gnoS") when they
// hold no "gnoS", or one inside the 24-byte file header (it would be overwritten).
Projet lireProjet(const QByteArray& donnees);

// Reads and parses a file. Throws ErreurFichier when it cannot be read, Erreur as
// lireProjet does.
Projet ouvrirProjet(const QString& chemin);

// The bytes to save: prefix, chunks, tail, with (length − 24) at offset 16. Throws
// Erreur::illisible("gnoS") when the result would be shorter than 24 bytes.
QByteArray octetsProjet(const Projet& projet);

// Saves atomically over `chemin` (a failed write leaves the old file whole).
// Throws ErreurFichier, or Erreur as octetsProjet does.
void enregistrerProjet(const Projet& projet, const QString& chemin);

} // namespace ProjetDirect
