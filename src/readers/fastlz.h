#pragma once

// FastLZ, the LZ77-type format in which Kontakt stores an instrument's program,
// at its level 2. Both directions work on whole byte arrays in memory.

#include <QByteArray>
#include <QByteArrayView>

namespace KontaktRapide {

// The largest output decompresser() produces unless told otherwise: a level-2
// stream can expand about 255 times, so a small file could otherwise ask for
// gigabytes.
inline constexpr qsizetype kDecompresseMax = qsizetype(256) * 1024 * 1024;

// Expands a FastLZ level-2 stream. The level bits of the first byte are ignored:
// every stream is decoded with the level-2 rules. Throws Erreur with motif vide
// (empty input), fastlzTronque (a literal run, a length or a distance cut off by
// the end of the input), fastlzInvalide (a match before the start of the output)
// or tailleInvraisemblable (the output would pass `limite` bytes). Never a
// partial output.
QByteArray decompresser(QByteArrayView flux, qsizetype limite = kDecompresseMax);

// A FastLZ level-2 stream of the bytes: empty for empty input, literal runs only
// below 16 bytes, the level-2 marker in the first byte. Never fails.
QByteArray compresser(QByteArrayView octets);

} // namespace KontaktRapide
