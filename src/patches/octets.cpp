/*
 * Byte helpers for patch edits: the fixed-width reads and writes hand off to the project's chunk
 * helpers, and chercher and remremplacer build a forward search and a replace-all on memchr and
 * memcmp.
 */
#include "patches/octets.h"

#include "project/morceau.h"

#include <bit>
#include <cstring>

namespace Octets {

quint32 u32(const QByteArray& octets, qint64 offset)
{
    return static_cast<quint32>(ProjetDirect::u32(octets, offset));
}

QByteArray le32(quint32 valeur)
{
    return ProjetDirect::le32(valeur);
}

void ecrireU32(QByteArray& octets, qint64 offset, quint32 valeur)
{
    ProjetDirect::poser32(octets, offset, valeur);
}

void ecrireFloat(QByteArray& octets, qint64 offset, float valeur)
{
    // bit_cast keeps the float's exact bits: 1.0f is written as the pattern 0x3F800000,
    // little-endian.
    ecrireU32(octets, offset, std::bit_cast<quint32>(valeur));
}

QByteArray uuid(const QUuid& id)
{
    return id.toRfc4122();
}

std::optional<qint64> chercher(const QByteArray& octets, const QByteArray& motif, qint64 depuis)
{
    const qint64 n = octets.size();
    const qint64 m = motif.size();
    // This check keeps n - m from going negative below and ensures the search window is not empty.
    if (m == 0 || depuis < 0 || n < m || depuis > n - m)
        return std::nullopt;
    const char* p = octets.constData();
    const char* q = motif.constData();
    const char premier = q[0];
    for (qint64 i = depuis; i <= n - m; ++i) {
        // memchr jumps to the next byte equal to the pattern's first, within the last valid start;
        // i moves there, and after a mismatch the loop's ++i resumes just past it.
        const void* trouve = std::memchr(p + i, premier, static_cast<size_t>(n - m - i + 1));
        if (!trouve)
            return std::nullopt;
        i = static_cast<const char*>(trouve) - p;
        if (std::memcmp(p + i, q, static_cast<size_t>(m)) == 0)
            return i;
    }
    return std::nullopt;
}

QByteArray remplacer(const QByteArray& octets, const QByteArray& motif, const QByteArray& remplacement)
{
    QByteArray sortie;
    sortie.reserve(octets.size());
    qint64 p = 0;
    while (true) {
        const std::optional<qint64> d = chercher(octets, motif, p);
        if (!d) {
            sortie.append(octets.constData() + p, octets.size() - p);
            return sortie;
        }
        sortie.append(octets.constData() + p, *d - p);
        sortie.append(remplacement);
        // Resumes after the match, so matches never overlap and inserted bytes are never searched:
        // "aaa" with "aa" replaced by "b" gives "ba".
        p = *d + motif.size();
    }
}

} // namespace Octets
