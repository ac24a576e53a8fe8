#pragma once

// The container in which Kontakt stores an instrument (".nki"), read down to the
// instrument's program, which is stored FastLZ-compressed and is returned expanded.
//
// An item at offset o: u64 item size at o (header included), a four-byte tag at
// o+12 ("hsin" for the file's first item), its frame stack at o+40, and, when the
// stack does not fill the item, a child list after the stack: u32 (unread), u32
// child count, then per child 8 unread bytes, a u32 child type and the child item.
// A frame has a 20-byte header (u64 size, header included; u32 id at +12) and the
// next frame of a stack starts right after that header; the innermost has id 1.
// A program frame (id 115) holds at +48 a compression flag, then (when 1) at +49
// the expanded length, at +53 the compressed length n and from +57 the n bytes.
//
// Every read is checked against the bytes; a 64-bit size must stay below 2^48;
// child lists hold at most kEnfantsMax children and a stack is walked at most
// kCadresMax + 1 frames deep; the expanded program is capped. Failures throw
// Erreur with the reason; nothing partial is returned.

#include "readers/fastlz.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace KontaktRapide {

// One frame of a frame stack: its id, its size in bytes (header included) and its offset.
struct Cadre {
    qint64 id = 0;
    qint64 taille = 0;
    qint64 o = 0;
    friend bool operator==(const Cadre&, const Cadre&) = default;
};

// One child of an item: its type and the offset of its item.
struct Enfant {
    qint64 type = 0;
    qint64 o = 0;
    friend bool operator==(const Enfant&, const Enfant&) = default;
};

// Child types and frame ids the reader looks for.
inline constexpr qint64 kTypeInstrument = 3;
inline constexpr qint64 kTypeDonnees = 116;
inline constexpr qint64 kCadreProgramme = 115;
// The most children a list may declare (more: structureInattendue).
inline constexpr qint64 kEnfantsMax = 9999;
// A stack walk stops after this many frames plus one.
inline constexpr int kCadresMax = 64;
// Files shorter than this are no instrument of the format read here.
inline constexpr qint64 kTailleMin = 220;

// The children of the item at o, in file order (empty when its frame stack fills it).
QList<Enfant> enfants(QByteArrayView octets, qint64 o);
// The frames of the stack in [debut, fin), outermost first.
QList<Cadre> cadres(QByteArrayView octets, qint64 debut, qint64 fin);
// The frames of the stack of the item at o.
QList<Cadre> cadresElement(QByteArrayView octets, qint64 o);

// The expanded program of an instrument file's bytes. Reasons, in the order they
// are tested: formatNonReconnu (fewer than 4 bytes), ancienFormat (an older
// container's first bytes), formatNonReconnu (fewer than kTailleMin bytes, or no
// "hsin"), pasUnInstrument, sansDonnees, nonCompressees, then the byte and
// decompression reasons.
QByteArray programme(QByteArrayView octets, qsizetype limite = kDecompresseMax);
// The same from a file, read whole; illisible when it cannot be read.
QByteArray programmeFichier(const QString& chemin, qsizetype limite = kDecompresseMax);

} // namespace KontaktRapide
