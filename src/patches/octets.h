#pragma once

// The byte functions every byte edit of a patch goes through: little-endian 32-bit
// reads and writes, floats as their IEEE 754 bit pattern, UUIDs as their 16 bytes
// in text order, a forward search and a left-to-right replace-all.
//
// Offsets are the caller's to check: u32, ecrireU32 and ecrireFloat need
// offset >= 0 and offset + 4 <= size (asserted; nothing happens in release builds).

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace Octets {

// The unsigned 32-bit little-endian value at an offset.
quint32 u32(const QByteArray& octets, qint64 offset);
// The four little-endian bytes of a value.
QByteArray le32(quint32 valeur);
// Overwrites four bytes in place; the array's length never changes.
void ecrireU32(QByteArray& octets, qint64 offset, quint32 valeur);
// Overwrites four bytes with the float's bit pattern, little-endian.
void ecrireFloat(QByteArray& octets, qint64 offset, float valeur);
// The 16 bytes of a UUID in the order of its text: "A1B2…" gives 0xA1, 0xB2, …
QByteArray uuid(const QUuid& id);

// The lowest index at or after `depuis` where the pattern occurs; nothing for an
// empty pattern, a pattern longer than what is left, or no occurrence.
std::optional<qint64> chercher(const QByteArray& octets, const QByteArray& motif, qint64 depuis = 0);

// A copy in which every occurrence of the pattern, from left to right and without
// overlap, is replaced; bytes put in place are never searched again. An empty
// pattern gives an unchanged copy.
QByteArray remplacer(const QByteArray& octets, const QByteArray& motif, const QByteArray& remplacement);

} // namespace Octets
