#include "project/pistes.h"

#include "platform/text.h"

namespace ProjetDirect {

namespace {

constexpr qint64 kIcone = 148;
constexpr qint64 kCouleur = 155;
constexpr qint64 kLongueurNom = 158;
constexpr qint64 kNom = 160;
constexpr qint64 kNomMax = 255;

// Where the stored key sits: after the name, padded to an even length.
qint64 apresNom(qint64 longueur) { return kNom + longueur + (longueur % 2); }

std::optional<qint64> entier(const QVariantMap& canal, const QString& cle)
{
    const auto it = canal.constFind(cle);
    if (it == canal.constEnd())
        return std::nullopt;
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return it->toLongLong();
    default:
        return std::nullopt;
    }
}

} // namespace

bool Contexte::estNommee(const Morceau& envi) const
{
    return envi.h.size() >= 10 && nommees.contains(objetEnvi(envi));
}

qint64 objetEnvi(const Morceau& envi)
{
    return envi.h.size() >= 10 ? u32(envi.h, 6) : -1;
}

qint64 numeroTranche(const Morceau& m)
{
    return m.h.size() >= 14 ? u32(m.h, 10) : -1;
}

bool estPisteInstrument(const Morceau& trak)
{
    return trak.est(Tag::trak) && trak.b.size() >= kTrakMin && trak.h.size() >= 10 && u32(trak.h, 6) == 4;
}

qint64 enviDePiste(const Morceau& trak) { return trak.b.size() >= 12 ? u32(trak.b, 8) : -1; }
qint64 positionPiste(const Morceau& trak) { return trak.h.size() >= 18 ? u32(trak.h, 14) : -1; }
qint64 niveauPiste(const Morceau& trak) { return trak.b.size() >= 15 ? quint8(trak.b.at(14)) : -1; }
bool estTetePile(const Morceau& trak) { return trak.b.size() >= 41 && (quint8(trak.b.at(40)) & 0x40); }

std::optional<qint64> cleEnvi(const Morceau& envi)
{
    const QByteArray& b = envi.b;
    if (b.size() < kEnviMin)
        return std::nullopt;
    const qint64 debut = apresNom(u16(b, kLongueurNom));
    if (b.size() < debut + 2)
        return std::nullopt;
    return u16(b, debut) - 1;
}

QString nomEnvi(const Morceau& envi)
{
    const QByteArray& b = envi.b;
    if (b.size() < kNom)
        return {};
    const qint64 longueur = qMin<qint64>(u16(b, kLongueurNom), b.size() - kNom);
    return tt::text::nfc(QString::fromUtf8(b.constData() + kNom, longueur));
}

Libres pistesLibres(const Morceaux& liste)
{
    Libres res;
    QSet<qint64> utilisees;
    for (const MorceauPtr& m : liste) {
        if (m->est(Tag::envi)) {
            if (const auto cle = cleEnvi(*m))
                res.env.insert(*cle, m);
        } else if (m->est(Tag::aucu)) {
            utilisees.insert(numeroTranche(*m));
        }
    }
    if (res.env.isEmpty())
        return res;
    for (const MorceauPtr& m : liste) {
        if (!m->est(Tag::auco) || m->b.size() < kTrancheMin || m->b.at(4) != 'C')
            continue;
        const qint64 numero = numeroTranche(*m);
        if (res.env.contains(numero) && !utilisees.contains(numero))
            res.libres.push_back(m);
    }
    return res;
}

void renommerEnvi(Morceau& envi, const QString& nom, const QVariantMap& canal, bool effacerMarque)
{
    QByteArray& b = envi.b;
    if (b.size() < kNom)
        return;
    const qint64 ancien = u16(b, kLongueurNom);
    const qint64 reste = apresNom(ancien);
    if (b.size() < reste)
        return;

    if (const auto icone = entier(canal, QStringLiteral("Track_icon")))
        poser16(b, kIcone, *icone & 0xFFFF);
    if (const auto couleur = entier(canal, QStringLiteral("Channel_seqColorIndex")))
        b[kCouleur] = static_cast<char>(*couleur & 0xFF);

    // A cut at 255 bytes never splits a character.
    const QByteArray octets = tt::text::utf8Prefix(tt::text::nfc(nom), kNomMax);
    const qint64 n = octets.size();

    QByteArray apres = b.sliced(reste);
    if (effacerMarque && apres.size() >= 15 && uchar(apres.at(10)) == 0x02 && uchar(apres.at(12)) == 0xFA) {
        apres[10] = 0;
        apres[12] = 0;
    }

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
        if (m->est(Tag::envi) && m->b.size() >= kEnviMin && m->h.size() >= 10)
            envis.insert(objetEnvi(*m), m);
    return envis;
}

namespace LogicNom {

QString fold(const QString& s)
{
    const QString decompose = s.normalized(QString::NormalizationForm_D);
    QString sansMarques;
    sansMarques.reserve(decompose.size());
    for (qsizetype i = 0; i < decompose.size(); ++i) {
        char32_t cp = decompose.at(i).unicode();
        qsizetype largeur = 1;
        if (decompose.at(i).isHighSurrogate() && i + 1 < decompose.size() && decompose.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(decompose.at(i), decompose.at(i + 1));
            largeur = 2;
        }
        const auto categorie = QChar::category(cp);
        if (categorie != QChar::Mark_NonSpacing && categorie != QChar::Mark_Enclosing && categorie != QChar::Mark_SpacingCombining)
            sansMarques.append(decompose.mid(i, largeur));
        i += largeur - 1;
    }
    return tt::text::lower(sansMarques.toCaseFolded()).normalized(QString::NormalizationForm_C);
}

} // namespace LogicNom

const QStringList& motsReserve()
{
    static const QStringList mots = {QStringLiteral("empty"), QStringLiteral("vide"), QStringLiteral("reserve"),
                                     QStringLiteral("unused"), QStringLiteral("spare")};
    return mots;
}

bool estReserve(const Morceau& trak, const QHash<qint64, MorceauPtr>& envis)
{
    const MorceauPtr envi = envis.value(enviDePiste(trak));
    if (!envi)
        return false;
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
    const quint64 corps = u64(cst, CstTranche::kLongueurCorps);
    if (corps < quint64(CstTranche::kVersion - kTailleFixe + 1) || corps > quint64(cst.size() - kTailleFixe))
        return -1;
    return quint8(cst.at(CstTranche::kVersion));
}

bool versionTrancheConnue(int version)
{
    return version == 11 || version == 14 || version == 16;
}

} // namespace ProjetDirect
