/*
 * Rewrites the file references of a Kontakt program record so that relative ones start from the
 * root. A bounded little-endian reader parses each entry's segments; reecrire rebuilds an entry
 * from the instrument's folders, and cheminsComplets copies everything else byte for byte, then
 * writes a new header with the new length. Any read that does not fit makes the whole record come
 * back unchanged.
 */
#include "readers/cheminskontakt.h"

#include <QDir>
#include <QList>
#include <QStringList>

#include <optional>

namespace KontaktRapide {

namespace {

// The record header: u16 id and u32 length.
constexpr qint64 kEntete = 6;
// Version, entry count and the 8 further bytes, copied unchanged.
constexpr qint64 kDebutEntrees = 14;
// Trailing bytes after every entry except the last.
constexpr qint64 kQueue = 28;
constexpr quint16 kRecord = 0x4B;
constexpr quint16 kVersion = 3;

struct Segment {
    quint8 type = 0;
    QString texte;
};

// Types 3 and 6 carry no count and no text.
bool sansTexte(quint8 type)
{
    return type == 3 || type == 6;
}

// Bounded little-endian reads of the content; each answers nothing past its end.
class Lecteur {
public:
    explicit Lecteur(QByteArrayView octets) : m_o(octets) {}

    qint64 position() const { return m_p; }
    void aller(qint64 p) { m_p = p; }
    qint64 reste() const { return m_o.size() - m_p; }

    std::optional<quint32> u32()
    {
        if (reste() < 4)
            return std::nullopt;
        quint32 v = 0;
        // The highest byte is shifted in first, so the first byte ends up lowest: 01 00 00 00
        // gives 1.
        for (int k = 3; k >= 0; --k)
            v = v << 8 | uchar(m_o[m_p + k]);
        m_p += 4;
        return v;
    }
    std::optional<quint8> u8()
    {
        if (reste() < 1)
            return std::nullopt;
        return quint8(m_o[m_p++]);
    }
    // c UTF-16LE code units, a lone surrogate replaced by U+FFFD.
    std::optional<QString> texte(qint64 c)
    {
        // Comparing c with half of what is left avoids doubling c, which could overflow for a
        // count close to 2^32.
        if (c > reste() / 2)
            return std::nullopt;
        QString s;
        s.reserve(c);
        for (qint64 k = 0; k < c; ++k)
            s.append(QChar(char16_t(uchar(m_o[m_p + 2 * k]) | uchar(m_o[m_p + 2 * k + 1]) << 8)));
        m_p += 2 * c;
        // A high surrogate followed by a low one is kept as a pair and both are stepped over; any
        // other surrogate is replaced.
        for (qsizetype k = 0; k < s.size(); ++k) {
            const QChar ch = s.at(k);
            if (ch.isHighSurrogate() && k + 1 < s.size() && s.at(k + 1).isLowSurrogate())
                ++k;
            else if (ch.isSurrogate())
                s[k] = QChar(QChar::ReplacementCharacter);
        }
        return s;
    }

private:
    QByteArrayView m_o;
    qint64 m_p = 0;
};

// Writes v least significant byte first, the order u32 reads back.
void ajouter32(QByteArray& sortie, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        sortie.append(char((v >> (8 * k)) & 0xFF));
}

void ajouterSegment(QByteArray& sortie, quint8 type, const QString& texte)
{
    sortie.append(char(type));
    // The count is in UTF-16 code units, the unit texte reads.
    ajouter32(sortie, quint32(texte.size()));
    for (const QChar ch : texte) {
        sortie.append(char(ch.unicode() & 0xFF));
        sortie.append(char(ch.unicode() >> 8));
    }
}

// The entry rebuilt from the instrument's folder, or nothing when it stays as it is.
std::optional<QByteArray> reecrire(const QList<Segment>& segments, QStringList dossiers)
{
    if (segments.isEmpty())
        return std::nullopt;
    const quint8 premier = segments.first().type;
    // A reference starting with type 1 is already absolute, and other starts are not rewritten
    // either.
    if (premier != 2 && premier != 3 && premier != 4 && premier != 8)
        return std::nullopt;
    QList<Segment> nouveaux;
    for (const Segment& s : segments) {
        // Each leading "folder above" drops the instrument's last folder; dossiers is a copy, so
        // only this entry is affected.
        if (s.type == 3 && nouveaux.isEmpty()) {
            if (!dossiers.isEmpty())
                dossiers.removeLast();
            continue;
        }
        // A climb after a named segment cannot be resolved here, so the entry keeps its own bytes.
        if (sansTexte(s.type))
            return std::nullopt;
        nouveaux.append(s);
    }
    QByteArray entree;
    // With folders ["Lib","Instr"] and segments (3), (2,"Samples"), (4,"a.wav"): "Instr" is
    // dropped, so the count is 1 + 1 + 2 = 4.
    ajouter32(entree, quint32(1 + dossiers.size() + nouveaux.size()));
    ajouterSegment(entree, 1, {});
    for (const QString& d : std::as_const(dossiers))
        ajouterSegment(entree, 2, d);
    for (const Segment& s : std::as_const(nouveaux))
        ajouterSegment(entree, s.type, s.texte);
    return entree;
}

} // namespace

QByteArray cheminsComplets(QByteArrayView record, const QString& dossierNki)
{
    const QByteArray inchange = record.toByteArray();
    // More than 20 bytes means the content is longer than the 14-byte prefix, so the u32 at offset
    // 2 can be read.
    if (record.size() <= 20)
        return inchange;
    const QByteArrayView contenu = record.sliced(kEntete);
    Lecteur l(contenu);
    // The version is a little-endian u16: byte 3 then byte 0.
    if (uchar(contenu[0]) != kVersion || contenu[1] != 0)
        return inchange;
    l.aller(2);
    const quint32 n = *l.u32(); // the content holds more than 14 bytes

    const QStringList dossiers = QDir::cleanPath(dossierNki).split(u'/', Qt::SkipEmptyParts);
    // The entry count is copied unchanged, since rewriting changes entries but never their number.
    QByteArray nouveau = contenu.first(kDebutEntrees).toByteArray();
    l.aller(kDebutEntrees);
    for (quint32 e = 0; e < n; ++e) {
        const qint64 debut = l.position();
        const std::optional<quint32> nombre = l.u32();
        if (!nombre)
            return inchange;
        QList<Segment> segments;
        for (quint32 k = 0; k < *nombre; ++k) {
            const std::optional<quint8> type = l.u8();
            if (!type || *type > kTypeSegmentMax)
                return inchange;
            Segment s{*type, {}};
            if (!sansTexte(*type)) {
                const std::optional<quint32> c = l.u32();
                if (!c || *c > kSegmentMax)
                    return inchange;
                std::optional<QString> texte = l.texte(*c);
                if (!texte)
                    return inchange;
                s.texte = std::move(*texte);
            }
            segments.append(std::move(s));
        }
        const qint64 finSegments = l.position();
        // The last entry's tail takes all that is left, so after it the reader stands at the end.
        const qint64 queue = e + 1 == n ? l.reste() : kQueue;
        if (queue > l.reste())
            return inchange;
        // A rewritten entry replaces only the segments; the tail is copied from the original bytes
        // either way.
        if (const std::optional<QByteArray> r = reecrire(segments, dossiers))
            nouveau += *r;
        else
            nouveau += contenu.sliced(debut, finSegments - debut);
        nouveau += contenu.sliced(finSegments, queue);
        l.aller(finSegments + queue);
    }
    // This can only fail with n = 0: the loop never runs, the bytes after the prefix remain, and
    // the record comes back unchanged.
    if (l.reste() != 0)
        return inchange;

    QByteArray sortie;
    // The id and the new content length are written little-endian, as the record was read.
    sortie.append(char(kRecord & 0xFF));
    sortie.append(char(kRecord >> 8));
    ajouter32(sortie, quint32(nouveau.size()));
    return sortie + nouveau;
}

} // namespace KontaktRapide
