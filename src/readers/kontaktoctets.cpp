/*
 * Bounded little-endian reads and writes over Kontakt byte buffers. The private a() checks each
 * read range before handing out a pointer. The readers, writer and slicer throw Erreur instead of
 * touching bytes outside the buffer.
 */
#include "readers/kontaktoctets.h"

#include "patches/octets.h"
#include "readers/kontakterreur.h"

#include <QtEndian>

namespace KontaktRapide {

namespace {

const uchar* a(QByteArrayView octets, qint64 i, qint64 largeur)
{
    // Written as largeur > size - i so that i + largeur is never formed. For example, i = 10 and
    // largeur = 4 on 12 bytes fails because 4 > 2.
    if (i < 0 || i > octets.size() || largeur > octets.size() - i)
        throw Erreur(Erreur::Motif::horsLimites);
    return reinterpret_cast<const uchar*>(octets.data()) + i;
}

} // namespace

quint16 u16(QByteArrayView octets, qint64 i)
{
    return qFromLittleEndian<quint16>(a(octets, i, 2));
}

quint32 u32(QByteArrayView octets, qint64 i)
{
    return qFromLittleEndian<quint32>(a(octets, i, 4));
}

quint64 u64(QByteArrayView octets, qint64 i)
{
    const quint32 bas = u32(octets, i);
    const quint32 haut = u32(octets, i + 4);
    if (haut > 0xFFFF)
        throw Erreur(Erreur::Motif::tailleInvraisemblable);
    return quint64(bas) | quint64(haut) << 32;
}

QByteArray le32(quint32 n)
{
    return Octets::le32(n);
}

void ecrire(QByteArray& octets, qint64 i, quint64 valeur, int largeur)
{
    const bool dedans = largeur >= 1 && largeur <= 8 && i >= 0 && i <= octets.size() && largeur <= octets.size() - i;
    Q_ASSERT_X(dedans, "KontaktRapide::ecrire", "write outside the bytes");
    if (!dedans)
        throw Erreur(Erreur::Motif::horsLimites);
    char* p = octets.data() + i;
    for (int k = 0; k < largeur; ++k) {
        p[k] = char(valeur & 0xFF);
        valeur >>= 8;
    }
}

QByteArray tranche(QByteArrayView octets, qint64 debut, qint64 fin)
{
    if (debut < 0 || debut > fin || fin > octets.size())
        throw Erreur(Erreur::Motif::horsLimites);
    return octets.sliced(debut, fin - debut).toByteArray();
}

} // namespace KontaktRapide
