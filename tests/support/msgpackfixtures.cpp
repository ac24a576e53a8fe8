/*
 * Encodes single MessagePack values as bytes for test fixtures, each in its shortest form. be()
 * writes a type byte and a big-endian value of a given width; entete() chooses between a fixed
 * form that packs a count into the type byte and the 8-, 16- or 32-bit length forms, for texts,
 * arrays and maps.
 */
#include "support/msgpackfixtures.h"

#include <QtEndian>

#include <cstring>

namespace tt::test::mp {

namespace {

// Writes the low `largeur` bytes of v, most significant first; e.g. be(0xCD, 300, 2) gives CD 01
// 2C.
QByteArray be(uchar type, quint64 v, int largeur)
{
    QByteArray out(1, char(type));
    for (int i = largeur - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// The fixed form holds counts below 2^bitsFixe: 32 for texts, 16 for arrays and maps. A t8 of 0
// skips the 8-bit form, so an array of 20 elements gets DC 00 14.
QByteArray entete(qsizetype n, uchar fixe, int bitsFixe, uchar t8, uchar t16, uchar t32)
{
    if (n < (qsizetype(1) << bitsFixe))
        return QByteArray(1, char(fixe | n));
    if (t8 && n <= 0xFF)
        return be(t8, quint64(n), 1);
    if (n <= 0xFFFF)
        return be(t16, quint64(n), 2);
    return be(t32, quint64(n), 4);
}

} // namespace

QByteArray nil()
{
    return QByteArray(1, char(0xC0));
}

QByteArray booleen(bool v)
{
    return QByteArray(1, char(v ? 0xC3 : 0xC2));
}

QByteArray entier(qint64 v)
{
    if (v >= 0 && v <= 0x7F)
        return QByteArray(1, char(v));
    // char(v) keeps the low byte, so -1 is written as FF.
    if (v < 0 && v >= -32)
        return QByteArray(1, char(v));
    if (v >= 0) {
        if (v <= 0xFF)
            return be(0xCC, quint64(v), 1);
        if (v <= 0xFFFF)
            return be(0xCD, quint64(v), 2);
        if (v <= 0xFFFFFFFFLL)
            return be(0xCE, quint64(v), 4);
        return be(0xCF, quint64(v), 8);
    }
    // quint64(v) is two's complement and be() keeps only the low bytes: -200 gives D1 FF 38.
    if (v >= -128)
        return be(0xD0, quint64(v), 1);
    if (v >= -32768)
        return be(0xD1, quint64(v), 2);
    if (v >= -2147483648LL)
        return be(0xD2, quint64(v), 4);
    return be(0xD3, quint64(v), 8);
}

QByteArray flottant(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Always the 64-bit float form, even for values a 32-bit float would hold exactly.
    return be(0xCB, bits, 8);
}

QByteArray texte(const QString& s)
{
    const QByteArray u = s.toUtf8();
    return entete(u.size(), 0xA0, 5, 0xD9, 0xDA, 0xDB) + u;
}

QByteArray donnees(const QByteArray& d)
{
    QByteArray h = d.size() <= 0xFF ? be(0xC4, quint64(d.size()), 1)
        : d.size() <= 0xFFFF        ? be(0xC5, quint64(d.size()), 2)
                                    : be(0xC6, quint64(d.size()), 4);
    return h + d;
}

QByteArray tableau(const QList<QByteArray>& elements)
{
    QByteArray out = entete(elements.size(), 0x90, 4, 0, 0xDC, 0xDD);
    for (const QByteArray& e : elements)
        out += e;
    return out;
}

QByteArray dico(const QList<QPair<QByteArray, QByteArray>>& paires)
{
    QByteArray out = entete(paires.size(), 0x80, 4, 0, 0xDE, 0xDF);
    // Pairs are written in list order, with no check for duplicate keys.
    for (const auto& [k, v] : paires)
        out += k + v;
    return out;
}

QPair<QByteArray, QByteArray> cle(const QString& k, const QByteArray& v)
{
    return {texte(k), v};
}

QByteArray textes(const QStringList& s)
{
    QList<QByteArray> elements;
    for (const QString& t : s)
        elements.append(texte(t));
    return tableau(elements);
}

QByteArray hex(const char* chiffres)
{
    QByteArray propre(chiffres);
    propre.replace('-', "").replace(' ', "");
    return QByteArray::fromHex(propre);
}

} // namespace tt::test::mp
