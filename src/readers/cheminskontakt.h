#pragma once

// The file references of a Kontakt instrument program (its top-level record 0x4B)
// made absolute, so that a program taken away from its instrument file still finds
// its samples.
//
// Record 0x4B: u16 id 0x4B, u32 content length, then the content: u16 version
// (only version 3 is rewritten), u32 entry count n, 8 more bytes, then n entries.
// An entry is a u32 segment count, the segments, and 28 trailing bytes (the last
// entry's trailing bytes are whatever the content has left). A segment is a u8
// type; types 3 and 6 stop there, any other type carries a u32 count c and c
// UTF-16LE code units. In a reference, (1, "") starts an absolute path, type 2 is
// a folder, and a leading type 3 stands for the folder above.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace KontaktRapide {

// The longest segment text read, in code units; a longer one leaves the record as it is.
inline constexpr qint64 kSegmentMax = 2000;
// Segment types above this leave the record as it is.
inline constexpr int kTypeSegmentMax = 16;

// The whole record 0x4B (header included) with every reference relative to the
// instrument's folder `dossierNki` rewritten from the root: (1, ""), (2, folder)
// for each folder left once the leading "folder above" segments have climbed, then
// the reference's own segments. References that start otherwise, or that climb
// after their first named segment, are copied as they are. Never fails: a record
// it cannot read exactly (too short, another version, an unknown segment type, a
// text too long, a count that runs past the end) comes back unchanged.
QByteArray cheminsComplets(QByteArrayView record, const QString& dossierNki);

} // namespace KontaktRapide
