#pragma once

// The little-endian byte operations of the Kontakt instrument readers. Reads are
// checked against the bytes and throw Erreur (horsLimites) rather than read past
// them; positions are 64-bit so that no offset + size can wrap.

#include <QByteArray>
#include <QByteArrayView>

namespace KontaktRapide {

// The unsigned 16- and 32-bit numbers at i; horsLimites unless the bytes are there.
quint16 u16(QByteArrayView octets, qint64 i);
quint32 u32(QByteArrayView octets, qint64 i);
// The 64-bit size at i (low word first). tailleInvraisemblable when the high word
// is above 0xFFFF: sizes stay below 2^48, so sums of sizes and offsets never wrap.
quint64 u64(QByteArrayView octets, qint64 i);
// The four little-endian bytes of n.
QByteArray le32(quint32 n);
// Writes the `largeur` low-order bytes of `valeur` from i (1 to 8 bytes). A
// position outside the bytes is a programming error: it asserts, and in a release
// build throws horsLimites rather than write.
void ecrire(QByteArray& octets, qint64 i, quint64 valeur, int largeur);
// A copy of [debut, fin); horsLimites unless 0 <= debut <= fin <= size.
QByteArray tranche(QByteArrayView octets, qint64 debut, qint64 fin);

} // namespace KontaktRapide
