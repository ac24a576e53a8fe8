/*
 * Reads an instrument container down to its compressed program and expands it. enfants lists an
 * item's children after its frame stack, cadres walks a stack inward, and programme chains them:
 * the root's first instrument child, that item's data child, the data item's program frame, then
 * the compressed bytes. Every failure throws Erreur with its reason instead of returning partial
 * data.
 */
#include "readers/conteneurkontakt.h"

#include "readers/kontakterreur.h"
#include "readers/kontaktoctets.h"

#include <QFile>
#include <QHash>

namespace KontaktRapide {

namespace {

// First bytes of the older container formats, which this reader does not open.
constexpr char kAnciensFormats[3][4] = {
    {'\x12', '\x90', '\xA8', '\x7F'},
    {'\x7F', '\xA8', '\x90', '\x12'},
    {'\x5E', '\xE5', '\x6E', '\xB3'},
};

} // namespace

QList<Enfant> enfants(QByteArrayView octets, qint64 o)
{
    const qint64 taille = qint64(u64(octets, o));
    const qint64 pile = qint64(u64(octets, o + 40));
    const qint64 h = o + 40 + pile;
    QList<Enfant> liste;
    // A frame stack that reaches the item's end leaves no room for a child list.
    if (h >= o + taille)
        return liste;
    const qint64 nombre = u32(octets, h + 4);
    if (nombre > kEnfantsMax)
        throw Erreur(Erreur::Motif::structureInattendue);
    // Each child moves on by at least its 12-byte entry, whatever its size says.
    qint64 m = h + 8;
    for (qint64 k = 0; k < nombre; ++k) {
        // A child entry is 8 unread bytes, the u32 type at +8, then the child item itself at +12.
        const qint64 type = u32(octets, m + 8);
        const qint64 r = m + 12;
        liste.append({type, r});
        // The next entry starts right after the child item, whose first u64 is its size.
        m = r + qint64(u64(octets, r));
    }
    return liste;
}

QList<Cadre> cadres(QByteArrayView octets, qint64 debut, qint64 fin)
{
    QList<Cadre> liste;
    while (debut < fin) {
        const qint64 taille = qint64(u64(octets, debut));
        const qint64 id = u32(octets, debut + 12);
        liste.append({id, taille, debut});
        // Id 1 is the innermost frame; a frame of 20 bytes or fewer is only its header and holds
        // no further frame.
        if (id == 1 || taille < 21 || liste.size() > kCadresMax)
            break;
        // The next frame must lie inside this one, so the end is narrowed before stepping past the
        // 20-byte header.
        fin = debut + taille;
        debut += 20;
    }
    return liste;
}

QList<Cadre> cadresElement(QByteArrayView octets, qint64 o)
{
    const qint64 longueur = qint64(u64(octets, o + 40));
    return cadres(octets, o + 40, o + 40 + longueur);
}

QByteArray programme(QByteArrayView octets, qsizetype limite)
{
    if (octets.size() < 4)
        throw Erreur(Erreur::Motif::formatNonReconnu);
    for (const auto& prefixe : kAnciensFormats) {
        if (octets.first(4) == QByteArrayView(prefixe, 4))
            throw Erreur(Erreur::Motif::ancienFormat);
    }
    if (octets.size() < kTailleMin || octets.sliced(12, 4) != QByteArrayView("hsin"))
        throw Erreur(Erreur::Motif::formatNonReconnu);

    qint64 instrument = -1;
    // The first child of type kTypeInstrument in the root item is taken; later ones are ignored.
    for (const Enfant& e : enfants(octets, 0)) {
        if (e.type == kTypeInstrument) {
            instrument = e.o;
            break;
        }
    }
    if (instrument < 0)
        throw Erreur(Erreur::Motif::pasUnInstrument);

    // When a type occurs twice, the later child wins.
    QHash<qint64, qint64> parType;
    for (const Enfant& e : enfants(octets, instrument))
        parType.insert(e.type, e.o);
    const auto donnees = parType.constFind(kTypeDonnees);
    if (donnees == parType.cend())
        throw Erreur(Erreur::Motif::sansDonnees);

    qint64 f = -1;
    // The first program frame from the outside in is taken.
    for (const Cadre& c : cadresElement(octets, *donnees)) {
        if (c.id == kCadreProgramme) {
            f = c.o;
            break;
        }
    }
    if (f < 0)
        throw Erreur(Erreur::Motif::sansDonnees);
    // The flag byte must exist and equal 1; any other value means the program is not stored
    // compressed.
    if (f + 48 >= octets.size() || octets[f + 48] != 1)
        throw Erreur(Erreur::Motif::nonCompressees);
    const qint64 n = u32(octets, f + 53);
    // n is compared with what is left after the 57-byte offset rather than added to it, so a huge
    // count cannot overflow the check.
    if (f + 57 > octets.size() || n > octets.size() - (f + 57))
        throw Erreur(Erreur::Motif::horsLimites);
    return decompresser(octets.sliced(f + 57, n), limite);
}

QByteArray programmeFichier(const QString& chemin, qsizetype limite)
{
    // Read, not mapped: a mapped file on a disk that goes away mid-read would
    // bring the whole application down.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw Erreur(Erreur::Motif::illisible);
    // A read error partway through leaves a short buffer, which is rejected here rather than
    // parsed.
    const QByteArray tout = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        throw Erreur(Erreur::Motif::illisible);
    return programme(tout, limite);
}

} // namespace KontaktRapide
