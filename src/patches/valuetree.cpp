/*
 * Converts XML preset trees into the binary value-tree stream and learns property types from an
 * encoded stream. lireXML parses the document into Element trees. types walks an encoded tree with
 * lireNoeud, recording each property name's type byte. depuisXML writes an element tree through
 * ecrireNoeud, where valeurTypee turns each attribute's text into the typed value its name calls
 * for, falling back to text. cint and lireCint are the integer encoding both directions share, and
 * both recursive walks stop beyond depth 512.
 */
#include "patches/valuetree.h"

#include "platform/text.h"

#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ValueTree {

namespace {

enum Type : quint8 { kInt32 = 1, kVrai = 2, kFaux = 3, kDouble = 4, kTexte = 5, kInt64 = 6 };

// The whole text as a number: an optional sign, then a decimal or hexadecimal
// ("0x…") number, or inf, infinity, nan; no surrounding blanks.
std::optional<double> nombre(const QString& texte)
{
    const QByteArray t = texte.toUtf8();
    const char* debut = t.constData();
    const char* fin = debut + t.size();
    bool negatif = false;
    if (debut != fin && (*debut == '+' || *debut == '-')) {
        negatif = *debut == '-';
        ++debut;
    }
    // Refuses empty text and a second sign; from_chars would otherwise read a leading '-' itself,
    // so "--1" would pass as 1.
    if (debut == fin || *debut == '+' || *debut == '-')
        return std::nullopt;
    std::chars_format format = std::chars_format::general;
    // "0x1A" is read as hex 1A, which is 26; "0x" alone is too short for this branch and then
    // fails as a general number.
    if (fin - debut > 2 && debut[0] == '0' && (debut[1] == 'x' || debut[1] == 'X')) {
        debut += 2;
        format = std::chars_format::hex;
    }
    double valeur = 0;
    const auto [ptr, ec] = std::from_chars(debut, fin, valeur, format);
    // Any character left over, a blank included, rejects the text; overflow and underflow are
    // handled below.
    if (ptr != fin || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large a magnitude is infinite, too small a one zero: the sign of the
        // exponent tells which.
        const std::string_view t(debut, size_t(fin - debut));
        const size_t e = t.find_last_of(format == std::chars_format::hex ? "pP" : "eE");
        // "1e999" becomes infinity and "1e-999" becomes 0.0, and the sign is applied afterwards.
        valeur = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    return negatif ? -valeur : valeur;
}

QByteArray octetsLE(quint64 v, int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray texteType(const QString& texte)
{
    QByteArray b(1, char(kTexte));
    b.append(texte.toUtf8());
    b.append('\0');
    return b;
}

QByteArray valeurTypee(const QString& texte, quint8 type)
{
    switch (type) {
    case kInt32: {
        const std::optional<double> d = nombre(texte);
        if (!d || !std::isfinite(*d))
            return texteType(texte);
        const double t = std::trunc(*d);
        if (t < -2147483648.0 || t > 2147483647.0)
            return texteType(texte);
        // Truncates toward zero: "3.9" gives 3 and "-3.9" gives -3; "3000000000" is out of range
        // and is written as text.
        return QByteArray(1, char(kInt32)) + octetsLE(quint64(quint32(qint32(t))), 4);
    }
    case kVrai:
    case kFaux: {
        const QString t = tt::text::lower(tt::text::trim(texte));
        // Booleans never fall back to text: after trimming and lower-casing, anything but "1" or
        // "true" is false.
        return QByteArray(1, char(t == u"1" || t == u"true" ? kVrai : kFaux));
    }
    case kDouble: {
        const std::optional<double> d = nombre(texte);
        // Unlike the integer types, infinity and NaN are kept; the double's bit pattern is written
        // little-endian.
        if (!d)
            return texteType(texte);
        quint64 bits = 0;
        std::memcpy(&bits, &*d, sizeof bits);
        return QByteArray(1, char(kDouble)) + octetsLE(bits, 8);
    }
    case kInt64: {
        const std::optional<double> d = nombre(texte);
        if (!d || !std::isfinite(*d))
            return texteType(texte);
        const double t = std::trunc(*d);
        // The upper bound is exclusive because 2^63 itself does not fit an int64.
        if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
            return texteType(texte);
        return QByteArray(1, char(kInt64)) + octetsLE(quint64(qint64(t)), 8);
    }
    default:
        return texteType(texte);
    }
}

void ecrireNoeud(QByteArray& sortie, const Element& e, const Types& types)
{
    sortie.append(e.nom.toUtf8());
    sortie.append('\0');
    sortie.append(cint(quint64(e.attributs.size())));
    for (const auto& [nom, texte] : e.attributs) {
        sortie.append(nom.toUtf8());
        sortie.append('\0');
        // A name absent from types is written as text.
        const QByteArray valeur = valeurTypee(texte, types.value(nom, kTexte));
        sortie.append(cint(quint64(valeur.size())));
        sortie.append(valeur);
    }
    sortie.append(cint(quint64(e.enfants.size())));
    for (const Element& enfant : e.enfants)
        ecrireNoeud(sortie, enfant, types);
}

// The bytes up to the next zero byte (or the end); the position moves past the zero.
QByteArray lireNom(const QByteArray& octets, qint64& position)
{
    const qsizetype zero = octets.indexOf('\0', position);
    const qint64 fin = zero < 0 ? octets.size() : zero;
    QByteArray nom = octets.mid(position, fin - position);
    // Without a zero byte, the name runs to the end and position moves to the size.
    position = zero < 0 ? octets.size() : zero + 1;
    return nom;
}

// A deep enough tree ends the walk rather than the stack.
constexpr int kProfondeurMax = 512;

bool lireNoeud(const QByteArray& octets, qint64& position, Types& types, int profondeur)
{
    // Past the end or deeper than 512 levels, the walk stops and the types found so far are kept.
    if (position >= octets.size() || profondeur > kProfondeurMax)
        return false;
    // The node's type name is skipped; only property names are recorded.
    lireNom(octets, position);
    const std::optional<qint64> p = lireCint(octets, position);
    if (!p)
        return false;
    for (qint64 i = 0; i < *p; ++i) {
        if (position >= octets.size())
            return false;
        const QString nom = QString::fromUtf8(lireNom(octets, position));
        const std::optional<qint64> s = lireCint(octets, position);
        if (!s)
            return false;
        if (!types.contains(nom))
            types.insert(nom, *s > 0 && position < octets.size() ? quint8(octets.at(position)) : quint8(0));
        if (*s < 0 || *s > octets.size() - position)
            return false;
        position += *s;
    }
    const std::optional<qint64> c = lireCint(octets, position);
    if (!c)
        return false;
    for (qint64 i = 0; i < *c; ++i)
        if (!lireNoeud(octets, position, types, profondeur + 1))
            return false;
    return true;
}

std::optional<Element> lireElement(QXmlStreamReader& xml, int profondeur)
{
    if (profondeur > kProfondeurMax)
        return std::nullopt;
    Element e{xml.qualifiedName().toString()};
    for (const QXmlStreamAttribute& a : xml.attributes())
        e.attributs.append({a.qualifiedName().toString(), a.value().toString()});
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            std::optional<Element> enfant = lireElement(xml, profondeur + 1);
            if (!enfant)
                return std::nullopt;
            e.enfants.append(std::move(*enfant));
            break;
        }
        case QXmlStreamReader::EndElement:
            return e;
        default:
            break;
        }
    }
    // The input ended before this element's end tag.
    return std::nullopt;
}

} // namespace

std::optional<Element> lireXML(const QByteArray& xml)
{
    QXmlStreamReader lecteur(xml);
    std::optional<Element> racine;
    while (!lecteur.atEnd()) {
        if (lecteur.readNext() == QXmlStreamReader::StartElement) {
            // A second top-level element makes the document fail.
            if (racine)
                return std::nullopt;
            racine = lireElement(lecteur, 0);
            if (!racine)
                return std::nullopt;
        }
    }
    if (lecteur.hasError())
        return std::nullopt;
    return racine;
}

QByteArray depuisXML(const Element& racine, const Types& types)
{
    QByteArray sortie;
    ecrireNoeud(sortie, racine, types);
    return sortie;
}

Types types(const QByteArray& arbre)
{
    Types t;
    qint64 position = 0;
    lireNoeud(arbre, position, t, 0);
    return t;
}

QByteArray cint(quint64 valeur)
{
    int n = 1;
    // n counts up to the highest non-zero byte: 300 is 0x12C, so n is 2; zero still takes one
    // byte.
    while (n < 8 && (valeur >> (8 * n)) != 0)
        ++n;
    return QByteArray(1, char(n)) + octetsLE(valeur, n);
}

std::optional<qint64> lireCint(const QByteArray& octets, qint64& position)
{
    if (position < 0 || position >= octets.size())
        return std::nullopt;
    const quint8 premier = quint8(octets.at(position));
    // Up to 127 bytes may be counted; all of them are skipped, but only the first eight are read.
    const int n = premier & 0x7F;
    if (n > octets.size() - position - 1)
        return std::nullopt;
    quint64 valeur = 0;
    for (int i = 0; i < n && i < 8; ++i)
        valeur |= quint64(quint8(octets.at(position + 1 + i))) << (8 * i);
    position += 1 + n;
    const qint64 v = qint64(valeur);
    // Bit 7 negates the value; cint never sets it.
    return (premier & 0x80) ? -v : v;
}

} // namespace ValueTree
