#pragma once

// Logic's chunk format, shared by a project's "ProjectData" and a patch's
// "#Root.cst".
//
// A chunk is a four-byte tag stored backwards ("gnoS" for a Song), 24 header bytes,
// an unsigned 64-bit little-endian body length N and N body bytes; the next chunk
// follows at once. Every integer of the format is little-endian.
//
// Chunks are shared objects: operations find a chunk in a list by identity and
// insert new chunks after it. The length field is never stored: it is always the
// body's length.

#include <QByteArray>

#include <memory>
#include <vector>

namespace ProjetDirect {

// Tags as stored in the file.
namespace Tag {
inline constexpr char song[] = "gnoS";
inline constexpr char trak[] = "karT";
inline constexpr char envi[] = "ivnE";
inline constexpr char auco[] = "OCuA";
inline constexpr char aucu[] = "UCuA";
inline constexpr char genm[] = "MneG";
} // namespace Tag

// Sizes of the fixed parts of a chunk.
inline constexpr qint64 kTailleTag = 4;
inline constexpr qint64 kTailleEntete = 24;
inline constexpr qint64 kTailleFixe = 36; // tag + header + length

struct Morceau {
    QByteArray tag;    // four bytes, as stored
    QByteArray entete; // the 24 header bytes
    QByteArray corps;  // the body

    bool est(const char* t) const { return tag == t; }
};

using MorceauPtr = std::shared_ptr<Morceau>;
using Morceaux = std::vector<MorceauPtr>;

// A new chunk from its three parts.
MorceauPtr morceau(QByteArray tag, QByteArray h, QByteArray b);

// What the chunk reader found: the chunks, and the offset at which it stopped
// (where the tail begins).
struct Lecture {
    Morceaux morceaux;
    qint64 fin = 0;
};

// Reads a run of chunks from `depuis`. Stops, without error, where fewer than 36
// bytes remain, where a length has its top bit set or where a body would run past
// the end of the data. Any tag is accepted; the run may be empty.
Lecture lire(const QByteArray& donnees, qint64 depuis);

// Writes a run of chunks in list order, each length computed from its body.
QByteArray ecrire(const Morceaux& morceaux);
// The size ecrire() produces.
qint64 tailleEcrite(const Morceaux& morceaux);
// Appends the run to `sortie` (which the caller may have reserved).
void ecrireDans(QByteArray& sortie, const Morceaux& morceaux);

// Offset of the first occurrence of a (non-empty) pattern, or -1.
qint64 premier(const QByteArray& donnees, const QByteArray& motif);

// Unsigned little-endian values at an offset. Callers check that the bytes exist:
// reading past the end is a programming error (asserted; 0 in release builds).
quint8 u8(const QByteArray& octets, qint64 offset);
qint64 u16(const QByteArray& octets, qint64 offset);
qint64 u32(const QByteArray& octets, qint64 offset);
quint64 u64(const QByteArray& octets, qint64 offset);

// The low 2, 4 or 8 bytes of a value, little-endian.
QByteArray le16(qint64 valeur);
QByteArray le32(qint64 valeur);
QByteArray le64(quint64 valeur);

// Overwrites 1, 2, 4 or 8 bytes in place, little-endian (same bounds rule as u16/u32).
void poser8(QByteArray& octets, qint64 offset, quint8 valeur);
void poser16(QByteArray& octets, qint64 offset, qint64 valeur);
void poser32(QByteArray& octets, qint64 offset, qint64 valeur);
void poser64(QByteArray& octets, qint64 offset, quint64 valeur);

// The bytes spelled by pairs of hexadecimal digits ("EE 00 80"; blanks are skipped).
// Only used on the program's own fixed templates.
QByteArray hex(const char* texte);

} // namespace ProjetDirect
