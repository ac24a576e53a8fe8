/*
 * Reads and writes runs of chunks and the little-endian integers inside them. lire() walks a byte
 * array chunk by chunk, copying each tag, header and body into a new shared Morceau, and stops at
 * the first length that does not fit. ecrire() and ecrireDans() lay a list back out and rebuild
 * each length from its body. The unnamed helpers present(), lireLE() and poserLE() bound-check
 * every fixed-width access, and the u*, le* and poser* functions are thin wrappers over them.
 */
#include "project/morceau.h"

#include <QtGlobal>

#include <cstring>
#include <limits>

namespace ProjetDirect {

namespace {

// True when `largeur` bytes starting at `offset` lie inside `octets`. Comparing `largeur` with the
// space left after `offset`, rather than adding the two, keeps the sum from overflowing on a huge
// offset.
bool present(const QByteArray& octets, qint64 offset, qint64 largeur)
{
    return offset >= 0 && offset <= octets.size() && largeur <= octets.size() - offset;
}

// Builds the value from the highest byte down, so the bytes 34 12 read with width 2 give 0x1234.
quint64 lireLE(const QByteArray& octets, qint64 offset, int largeur)
{
    if (!present(octets, offset, largeur)) {
        Q_ASSERT_X(false, "ProjetDirect", "little-endian read past the end");
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(octets.constData()) + offset;
    quint64 v = 0;
    for (int i = largeur - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Stores the lowest byte first and shifts right after each one. Bits beyond `largeur` bytes are
// dropped, so 0x12345 written with width 2 gives 45 23.
void poserLE(QByteArray& octets, qint64 offset, quint64 valeur, int largeur)
{
    if (!present(octets, offset, largeur)) {
        Q_ASSERT_X(false, "ProjetDirect", "little-endian write past the end");
        return;
    }
    char* p = octets.data() + offset;
    for (int i = 0; i < largeur; ++i) {
        p[i] = static_cast<char>(valeur & 0xFF);
        valeur >>= 8;
    }
}

// The buffer is zero-filled and exactly `largeur` bytes long, so the bounds check in poserLE
// passes.
QByteArray enLE(quint64 valeur, int largeur)
{
    QByteArray out(largeur, '\0');
    poserLE(out, 0, valeur, largeur);
    return out;
}

} // namespace

MorceauPtr morceau(QByteArray tag, QByteArray h, QByteArray b)
{
    return std::make_shared<Morceau>(Morceau{std::move(tag), std::move(h), std::move(b)});
}

Lecture lire(const QByteArray& donnees, qint64 depuis)
{
    Lecture lecture;
    const qint64 taille = donnees.size();
    // A negative start reads from 0, and a start past the end reads nothing; either way `fin`
    // stays inside the data.
    qint64 i = qBound<qint64>(0, depuis, taille);
    const char* p = donnees.constData();
    while (taille - i >= kTailleFixe) {
        // The length sits after the 4-byte tag and the 24-byte header, at offset 28 of the chunk.
        const quint64 n = lireLE(donnees, i + 28, 8);
        // A length with its top bit set, or a body past the end, ends the run. The
        // comparison is made against what remains, so nothing can overflow.
        if (n > quint64(std::numeric_limits<qint64>::max()) || n > quint64(taille - i - kTailleFixe))
            break;
        const qint64 corps = static_cast<qint64>(n);
        // Example: with 100 bytes from i = 0 and a length of 64, the chunk takes 36 + 64 = 100
        // bytes. The next pass finds nothing left, and `fin` is 100.
        lecture.morceaux.push_back(morceau(QByteArray(p + i, kTailleTag), QByteArray(p + i + kTailleTag, kTailleEntete),
                                           QByteArray(p + i + kTailleFixe, corps)));
        i += kTailleFixe + corps; // always advances by at least 36
    }
    lecture.fin = i;
    return lecture;
}

qint64 tailleEcrite(const Morceaux& morceaux)
{
    qint64 total = 0;
    // Each chunk costs its 36 fixed bytes plus its body, exactly what ecrireDans appends for it.
    for (const MorceauPtr& m : morceaux)
        total += kTailleFixe + m->corps.size();
    return total;
}

void ecrireDans(QByteArray& sortie, const Morceaux& morceaux)
{
    char longueur[8];
    for (const MorceauPtr& m : morceaux) {
        Q_ASSERT(m->tag.size() == kTailleTag && m->entete.size() == kTailleEntete);
        // Tag and header are written as held; a malformed one is padded or cut so
        // that the layout of the following chunks stays right.
        sortie.append(m->tag.left(kTailleTag).leftJustified(kTailleTag, '\0'));
        sortie.append(m->entete.left(kTailleEntete).leftJustified(kTailleEntete, '\0'));
        // The length is rebuilt here from the current body, lowest byte first, so an edited body
        // needs no separate length update.
        quint64 n = static_cast<quint64>(m->corps.size());
        for (char& c : longueur) {
            c = static_cast<char>(n & 0xFF);
            n >>= 8;
        }
        sortie.append(longueur, 8);
        sortie.append(m->corps);
    }
}

QByteArray ecrire(const Morceaux& morceaux)
{
    QByteArray sortie;
    // Reserving the exact size lets the appends run without reallocating.
    sortie.reserve(tailleEcrite(morceaux));
    ecrireDans(sortie, morceaux);
    return sortie;
}

qint64 premier(const QByteArray& donnees, const QByteArray& motif)
{
    const qint64 n = donnees.size();
    const qint64 m = motif.size();
    if (m == 0 || m > n)
        return -1;
    const char* d = donnees.constData();
    const char* fin = d + (n - m) + 1; // one past the last possible start
    const char c = motif.at(0);
    for (const char* p = d; p < fin;) {
        // memchr jumps to the next possible first byte. Because every start lies before `fin`,
        // memcmp never reads past the data. With n = 10 and m = 3, only the starts 0 to 7 are
        // tried.
        p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(fin - p)));
        if (!p)
            return -1;
        if (std::memcmp(p, motif.constData(), static_cast<size_t>(m)) == 0)
            return p - d;
        ++p;
    }
    return -1;
}

quint8 u8(const QByteArray& octets, qint64 offset) { return static_cast<quint8>(lireLE(octets, offset, 1)); }
qint64 u16(const QByteArray& octets, qint64 offset) { return static_cast<qint64>(lireLE(octets, offset, 2)); }
qint64 u32(const QByteArray& octets, qint64 offset) { return static_cast<qint64>(lireLE(octets, offset, 4)); }

quint64 u64(const QByteArray& octets, qint64 offset)
{
    // Two 4-byte reads, low half first, give the same value as one 8-byte little-endian read.
    return quint64(u32(octets, offset)) | (quint64(u32(octets, offset + 4)) << 32);
}

QByteArray le16(qint64 valeur) { return enLE(static_cast<quint64>(valeur), 2); }
QByteArray le32(qint64 valeur) { return enLE(static_cast<quint64>(valeur), 4); }
// Writes the low four bytes, then the high four, matching the order in which u64 reads them.
QByteArray le64(quint64 valeur) { return le32(qint64(valeur & 0xFFFFFFFFu)) + le32(qint64(valeur >> 32)); }

void poser8(QByteArray& octets, qint64 offset, quint8 valeur) { poserLE(octets, offset, valeur, 1); }
void poser16(QByteArray& octets, qint64 offset, qint64 valeur) { poserLE(octets, offset, static_cast<quint64>(valeur), 2); }
void poser32(QByteArray& octets, qint64 offset, qint64 valeur) { poserLE(octets, offset, static_cast<quint64>(valeur), 4); }
void poser64(QByteArray& octets, qint64 offset, quint64 valeur) { poserLE(octets, offset, valeur, 8); }

QByteArray hex(const char* texte)
{
    return QByteArray::fromHex(QByteArray(texte));
}

} // namespace ProjetDirect
