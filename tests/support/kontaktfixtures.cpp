/*
 * Builds little-endian byte images of item and frame containers for the reader tests. poser writes
 * fixed-width numbers, cadre wraps content in a frame header, and Element::octets lays out an item
 * and, recursively, its children. instrument nests a data item inside an inst item under a root
 * item. Each size is the header length plus the enclosed bytes, so nesting computes every size
 * from the inside out.
 */
#include "support/kontaktfixtures.h"

#include "readers/fastlz.h"

namespace tt::test::kontakt {

namespace {

QByteArray le(quint64 v, int largeur)
{
    QByteArray out(largeur, '\0');
    poser(out, 0, v, largeur);
    return out;
}

} // namespace

std::optional<KontaktRapide::Erreur::Motif> echec(const std::function<void()>& appel)
{
    try {
        appel();
    } catch (const KontaktRapide::Erreur& e) {
        return e.motif();
    }
    return std::nullopt;
}

void poser(QByteArray& octets, qsizetype position, quint64 valeur, int largeur)
{
    // Grows the array with zeros when the number would run past its end, so a field may be written
    // beyond the current size.
    if (octets.size() < position + largeur)
        octets.resize(position + largeur, '\0');
    for (int i = 0; i < largeur; ++i) {
        // Lowest byte first: 0x0102 with largeur 2 gives the bytes 02 01, and bits above 8 ×
        // largeur are dropped.
        octets[position + i] = char(valeur & 0xFF);
        valeur >>= 8;
    }
}

QByteArray cadre(quint32 id, const QByteArray& contenu)
{
    // The size counts the 20-byte header as well, so 8 bytes of content give a size of 28.
    return le(20 + quint64(contenu.size()), 8) + le(0, 4) + le(id, 4) + le(0, 4) + contenu;
}

QByteArray cadreFin(int octets)
{
    return cadre(1, QByteArray(octets, '\0'));
}

QByteArray cadreProgrammeBrut(quint8 drapeau, quint32 longueur, const QByteArray& flux)
{
    QByteArray contenu = cadreFin(8); // 28 bytes: +20 .. +48
    contenu += char(drapeau);
    contenu += le(longueur, 4);
    contenu += le(quint64(flux.size()), 4);
    contenu += flux;
    return cadre(115, contenu);
}

QByteArray cadreProgramme(const QByteArray& programme)
{
    return cadreProgrammeBrut(1, quint32(programme.size()), KontaktRapide::compresser(programme));
}

QByteArray Element::octets() const
{
    QByteArray corps = pile;
    // A declared count alone still writes the child-list header, even with no children, so the
    // count can disagree with the entries that follow.
    if (!enfants.isEmpty() || nombreDeclare) {
        corps += le(0, 4);
        corps += le(nombreDeclare.value_or(quint32(enfants.size())), 4);
        for (const auto& [type, enfant] : enfants)
            corps += le(0, 8) + le(type, 4) + enfant.octets();
    }
    // The tag is padded with zeros or cut to exactly 4 bytes; the 40 added to the size is the 8 +
    // 4 + 4 + 24 header bytes.
    QByteArray entete = le(40 + quint64(corps.size()), 8) + le(0, 4) + tag.leftJustified(4, '\0', true)
        + QByteArray(24, '\0');
    return entete + corps;
}

QByteArray instrument(const QByteArray& pileDonnees)
{
    Element donnees{.tag = QByteArrayLiteral("data"), .pile = pileDonnees};
    Element inst{.tag = QByteArrayLiteral("inst"), .enfants = {{116, donnees}}};
    Element racine{.enfants = {{3, inst}}};
    QByteArray octets = racine.octets();
    if (octets.size() < 220)
        octets.resize(220, '\0');
    return octets;
}

QByteArray instrumentAvecProgramme(const QByteArray& programme)
{
    return instrument(cadre(100, cadreProgramme(programme)));
}

} // namespace tt::test::kontakt
