/*
 * Reads and writes the fields of Trak, Envi, AuCO, AuCU and GenM records at the fixed offsets
 * named in pistes.h. Most readers go through champ8, champ16 and champ32, which answer -1 when the
 * bytes stop short. Most writers go through poserChamp8 and poserChamp32, which leave a short
 * record unchanged. pistesLibres() matches Envi keys against strips and plug-in states to find the
 * strips that can take a patch. renommerEnvi() rebuilds an Envi body around a name of a new
 * length, and versionTranche(cst) reads a patch file's strip without splitting it into chunks.
 */
#include "project/pistes.h"

#include "platform/plist.h"
#include "platform/text.h"

#include <algorithm>

namespace ProjetDirect {

namespace {

using namespace OctetsEnvi;

// Where the stored key sits: after the name, padded to an even length.
qint64 apresNom(qint64 longueur) { return kNom + longueur + (longueur % 2); }

// Example: a 160-byte body holds a 2-byte field at 158 but not one at 159.
bool tient(const QByteArray& octets, qint64 offset, qint64 largeur) { return octets.size() >= offset + largeur; }

// A field's value, or -1 when the bytes stop before its end.
qint64 champ8(const QByteArray& b, qint64 offset) { return tient(b, offset, 1) ? u8(b, offset) : -1; }
qint64 champ16(const QByteArray& b, qint64 offset) { return tient(b, offset, 2) ? u16(b, offset) : -1; }
qint64 champ32(const QByteArray& b, qint64 offset) { return tient(b, offset, 4) ? u32(b, offset) : -1; }

// Writes a field that the bytes hold whole; a short record is left as it is.
void poserChamp8(QByteArray& b, qint64 offset, quint8 valeur)
{
    if (tient(b, offset, 1))
        poser8(b, offset, valeur);
}

void poserChamp32(QByteArray& b, qint64 offset, qint64 valeur)
{
    if (tient(b, offset, 4))
        poser32(b, offset, valeur);
}

// The bytes 148..157 of a track that received a patch: icon 66 10, colour 4B.
constexpr char kEnviCharge[] = "66 10 00 00 00 00 00 4B 00 00";

} // namespace

// An Envi whose header is too short reads -1, so it is never counted as named.
bool Contexte::estNommee(const Morceau& envi) const
{
    return objetEnvi(envi) >= 0 && nommees.contains(objetEnvi(envi));
}

// ---- Envi ----------------------------------------------------------------------

qint64 objetEnvi(const Morceau& envi)
{
    return champ32(envi.entete, kObjet);
}

// The stored key sits after the name and its pad byte. With a name length of 5 it is read at 160 +
// 5 + 1 = 166, and a stored 8 gives key 7. A body shorter than 163 bytes, or one that stops before
// those two bytes, has no key.
std::optional<qint64> cleEnvi(const Morceau& envi)
{
    const QByteArray& b = envi.corps;
    if (b.size() < kMin)
        return std::nullopt;
    const qint64 debut = apresNom(u16(b, kLongueurNom));
    if (!tient(b, debut, 2))
        return std::nullopt;
    return u16(b, debut) - 1;
}

QString nomEnvi(const Morceau& envi)
{
    const QByteArray& b = envi.corps;
    if (b.size() < kNom)
        return {};
    // The stated length is capped by the bytes present: a 165-byte body that claims 10 bytes
    // yields the first 5.
    const qint64 longueur = qMin<qint64>(u16(b, kLongueurNom), b.size() - kNom);
    return tt::text::nfc(QString::fromUtf8(b.constData() + kNom, longueur));
}

qint64 iconeEnvi(const Morceau& envi)
{
    return champ16(envi.corps, kIcone);
}

qint64 couleurEnvi(const Morceau& envi)
{
    return champ8(envi.corps, kCouleur);
}

void marquerEnviCharge(Morceau& envi)
{
    QByteArray& e = envi.corps;
    const QByteArray modele = hex(kEnviCharge);
    // One check covers every write. The template ends at byte 158, and bytes 45, 80, 86 and 96 all
    // lie before it. Replacing 10 bytes with 10 leaves the body length unchanged.
    if (!tient(e, kIcone, modele.size()))
        return;
    poser8(e, kCharge45, 1);
    poser8(e, kCharge80, 1);
    // Only bit 0x02 is set; the byte's other bits are kept.
    poser8(e, kCharge86, u8(e, kCharge86) | 0x02);
    poser8(e, kCharge96, 0xC0);
    e.replace(kIcone, modele.size(), modele);
}

// ---- Strips, plug-in states, articulation sets -----------------------------------

qint64 numeroTranche(const Morceau& m)
{
    return champ32(m.entete, OctetsTranche::kNumero);
}

void poserNumeroTranche(Morceau& m, qint64 numero)
{
    poserChamp32(m.entete, OctetsTranche::kNumero, numero);
}

bool estTrancheRecevable(const Morceau& m)
{
    // The size check comes first so that reading byte 4 stays in range.
    return m.est(Tag::auco) && m.corps.size() >= OctetsTranche::kMin && m.corps.at(OctetsTranche::kRecevable) == 'C';
}

int versionTranche(const Morceau& m)
{
    return int(champ8(m.corps, OctetsTranche::kVersion));
}

void copierSortie(const Morceau& de, Morceau& vers)
{
    using namespace OctetsTranche;
    const QByteArray& s = de.corps;
    QByteArray& c = vers.corps;
    // Both bodies must hold bytes 92..93 and the 32-byte tail, or nothing is copied. Each replace
    // swaps equal lengths, so the target's size does not change.
    if (!tient(s, kSortie, 2) || !tient(c, kSortie, 2) || s.size() < kSortieFin || c.size() < kSortieFin)
        return;
    c.replace(kSortie, 2, s.mid(kSortie, 2));
    c.replace(c.size() - kSortieFin, kTailleFin, s.mid(s.size() - kSortieFin, kTailleFin));
}

qint64 valeurPlugin(const Morceau& plugin)
{
    return champ32(plugin.entete, OctetsPlugin::kValeur);
}

void poserValeurPlugin(Morceau& plugin, qint64 valeur)
{
    poserChamp32(plugin.entete, OctetsPlugin::kValeur, valeur);
}

qint64 numeroGenM(const Morceau& genm)
{
    return champ32(genm.entete, OctetsGenM::kNumero);
}

// ---- Trak ----------------------------------------------------------------------

bool estPisteInstrument(const Morceau& trak)
{
    return trak.est(Tag::trak) && trak.corps.size() >= OctetsPiste::kMin && tient(trak.entete, OctetsPiste::kGenre, 4)
           && u32(trak.entete, OctetsPiste::kGenre) == 4;
}

qint64 enviDePiste(const Morceau& trak)
{
    return champ32(trak.corps, OctetsPiste::kEnvi);
}

qint64 positionPiste(const Morceau& trak)
{
    return champ32(trak.entete, OctetsPiste::kPosition);
}

void poserPositionPiste(Morceau& trak, qint64 position)
{
    poserChamp32(trak.entete, OctetsPiste::kPosition, position);
}

qint64 niveauPiste(const Morceau& trak)
{
    return champ8(trak.corps, OctetsPiste::kNiveau);
}

void poserNiveauPiste(Morceau& trak, int niveau)
{
    // Out-of-range levels are clamped: 300 is written as 255, and -1 as 0.
    poserChamp8(trak.corps, OctetsPiste::kNiveau, quint8(std::clamp(niveau, 0, 255)));
}

bool estTetePile(const Morceau& trak)
{
    // A short body reads -1, and a zero byte reads 0, so both fail the first test and such a track
    // is never a stack main track.
    return champ8(trak.corps, OctetsPiste::kPile) > 0 && (u8(trak.corps, OctetsPiste::kPile) & OctetsPiste::kTetePile);
}

void effacerDrapeauPile(Morceau& trak)
{
    // The flag is cleared only through the estTetePile test, so other tracks keep bit 0x80.
    if (estTetePile(trak))
        poser8(trak.corps, OctetsPiste::kPile, u8(trak.corps, OctetsPiste::kPile) & ~OctetsPiste::kDrapeauPile);
}

bool estMiseDeCote(const Morceau& trak)
{
    return champ8(trak.corps, OctetsPiste::kDrapeaux) > 0 && (u8(trak.corps, OctetsPiste::kDrapeaux) & OctetsPiste::kMiseDeCote);
}

void marquerMiseDeCote(Morceau& trak)
{
    if (tient(trak.corps, OctetsPiste::kDrapeaux, 1))
        poser8(trak.corps, OctetsPiste::kDrapeaux, u8(trak.corps, OctetsPiste::kDrapeaux) | OctetsPiste::kMiseDeCote);
}

Libres pistesLibres(const Morceaux& liste)
{
    Libres res;
    QSet<qint64> utilisees;
    // The first pass collects the Envis by key, where a later Envi with the same key replaces an
    // earlier one, and the numbers of every AuCU. The second pass keeps receivable strips whose
    // number is a key and that own no AuCU.
    for (const MorceauPtr& m : liste) {
        if (m->est(Tag::envi)) {
            if (const auto cle = cleEnvi(*m))
                res.env.insert(*cle, m);
        } else if (m->est(Tag::aucu)) {
            utilisees.insert(numeroTranche(*m));
        }
    }
    // Without any Envi key no strip can be free, so the second pass is skipped.
    if (res.env.isEmpty())
        return res;
    for (const MorceauPtr& m : liste) {
        if (!estTrancheRecevable(*m))
            continue;
        const qint64 numero = numeroTranche(*m);
        if (res.env.contains(numero) && !utilisees.contains(numero))
            res.libres.push_back(m);
    }
    return res;
}

void renommerEnvi(Morceau& envi, const QString& nom, const QVariantMap& canal, bool effacerMarque)
{
    QByteArray& b = envi.corps;
    if (b.size() < kNom)
        return;
    const qint64 ancien = u16(b, kLongueurNom);
    const qint64 reste = apresNom(ancien);
    // A body that ends inside its own name or pad byte is left unchanged.
    if (b.size() < reste)
        return;

    // Icon and colour are written first. Both lie before the name length, in the part copied
    // unchanged into the new body below.
    if (const auto icone = tt::Plist::integer(canal.value(QStringLiteral("Track_icon"))))
        poser16(b, kIcone, *icone & 0xFFFF);
    if (const auto couleur = tt::Plist::integer(canal.value(QStringLiteral("Channel_seqColorIndex"))))
        poser8(b, kCouleur, quint8(*couleur & 0xFF));

    // A cut at 255 bytes never splits a character.
    const QByteArray octets = tt::text::utf8Prefix(tt::text::nfc(nom), kNomMax);
    const qint64 n = octets.size();

    // `apres` is the stored key and everything after it. The mark bytes are cleared in this copy,
    // and only when both bytes match.
    QByteArray apres = b.sliced(reste);
    if (effacerMarque && apres.size() >= 15 && u8(apres, kMarque1) == 0x02 && u8(apres, kMarque2) == 0xFA) {
        poser8(apres, kMarque1, 0);
        poser8(apres, kMarque2, 0);
    }

    // The new body is bytes 0..157, the new 16-bit length, the name, one zero byte when the length
    // is odd, then the kept tail. A 7-byte name puts the key at 160 + 7 + 1 = 168.
    QByteArray nouveau;
    nouveau.reserve(apresNom(n) + apres.size());
    nouveau.append(b.constData(), kLongueurNom);
    nouveau.append(le16(n));
    nouveau.append(octets);
    if (n % 2)
        nouveau.append('\0');
    nouveau.append(apres);
    b = std::move(nouveau);
}

QHash<qint64, MorceauPtr> enviParObjet(const Morceaux& liste)
{
    QHash<qint64, MorceauPtr> envis;
    for (const MorceauPtr& m : liste)
        if (m->est(Tag::envi) && m->corps.size() >= kEnviMin && objetEnvi(*m) >= 0)
            envis.insert(objetEnvi(*m), m);
    return envis;
}

namespace LogicNom {

QString fold(const QString& s)
{
    return tt::text::fold(s);
}

} // namespace LogicNom

const QStringList& motsReserve()
{
    // Built on the first call and shared by every later one.
    static const QStringList mots = {QStringLiteral("empty"), QStringLiteral("vide"), QStringLiteral("reserve"),
                                     QStringLiteral("unused"), QStringLiteral("spare")};
    return mots;
}

bool estReserve(const Morceau& trak, const QHash<qint64, MorceauPtr>& envis)
{
    const MorceauPtr envi = envis.value(enviDePiste(trak));
    if (!envi)
        return false;
    // Each word is searched anywhere in the folded name, so a name such as "Cordes vides" matches
    // "vide".
    const QString nom = LogicNom::fold(nomEnvi(*envi));
    for (const QString& mot : motsReserve())
        if (nom.contains(mot))
            return true;
    return false;
}

int versionTranche(const QByteArray& cst)
{
    if (cst.size() <= CstTranche::kVersion || !cst.startsWith(Tag::auco))
        return -1;
    // The length is read at offset 28, after the tag and the header.
    const quint64 corps = u64(cst, CstTranche::kLongueurCorps);
    // The strip's body must reach byte 26, so it needs at least 27 bytes, and must lie wholly
    // inside the file. Example: a 200-byte file accepts lengths from 27 to 164.
    if (corps < quint64(CstTranche::kVersion - kTailleFixe + 1) || corps > quint64(cst.size() - kTailleFixe))
        return -1;
    return quint8(cst.at(CstTranche::kVersion));
}

bool versionTrancheConnue(int version)
{
    return version == 11 || version == 14 || version == 16;
}

} // namespace ProjetDirect
