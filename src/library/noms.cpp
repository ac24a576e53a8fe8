#include "library/noms.h"

#include "platform/regex.h"
#include "platform/text.h"

#include <QSet>

#include <algorithm>

#include <unicode/ustring.h>

namespace Disques {

using namespace tt;

namespace {

// Full lower-casing of a whole text with Unicode's context rules: a capital sigma
// that ends a word becomes "ς", one inside a word "σ". Qt maps one character at a
// time and knows no context.
QString minuscules(const QString& s)
{
    if (s.isEmpty())
        return s;
    const auto* src = reinterpret_cast<const UChar*>(s.utf16());
    const auto length = static_cast<int32_t>(s.size());
    QString out(s.size() + 8, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    int32_t n = u_strToLower(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), src, length, "", &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        error = U_ZERO_ERROR;
        n = u_strToLower(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), src, length, "", &error);
    }
    if (U_FAILURE(error))
        return text::lower(s);
    out.resize(n);
    return out;
}

} // namespace

const QStringList& sigles()
{
    static const QStringList list{
        QStringLiteral("CSS"), QStringLiteral("CSB"), QStringLiteral("CSW"), QStringLiteral("CSP"),
        QStringLiteral("CSSS"), QStringLiteral("VSL"), QStringLiteral("BBC"), QStringLiteral("UVI"),
        QStringLiteral("EWQL"), QStringLiteral("LASS"), QStringLiteral("NKS"), QStringLiteral("SSO"),
        QStringLiteral("MSS"), QStringLiteral("OTR"), QStringLiteral("ARO"), QStringLiteral("ADSR"),
        QStringLiteral("LSO"), QStringLiteral("CAS"), QStringLiteral("SFX"), QStringLiteral("FX"),
        QStringLiteral("NI"), QStringLiteral("OT"), QStringLiteral("EW"), QStringLiteral("MIDI"),
        QStringLiteral("XL"), QStringLiteral("XXL"), QStringLiteral("DLC"), QStringLiteral("SE"),
        QStringLiteral("IR"),
    };
    return list;
}

bool romain(const QString& word)
{
    static const QRegularExpression re = Regex::make(QStringLiteral("^[IVXLC]+$"));
    return re.match(word).hasMatch();
}

namespace {

// The key of any text: lower-cased whole, then the letters and digits, one
// user-perceived character (a base with its marks) at a time.
QString cleComplete(const QString& name)
{
    const QString lowered = minuscules(text::nfc(name));
    QString out;
    out.reserve(lowered.size());
    for (const QString& g : text::graphemes(lowered)) {
        const char32_t cp = text::firstCodePoint(g);
        if (text::isAlphabetic(cp) || text::isNumeric(cp))
            out += g;
    }
    return out;
}

} // namespace

QString cle(const QString& name)
{
    // Plain ASCII, the common case: letters lower-cased, digits kept, the rest
    // dropped, as the general path would do.
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QString out;
        out.reserve(name.size());
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= u'A' && u <= u'Z')
                out += QChar(u + 32);
            else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
                out += c;
        }
        return out;
    }
    // Latin letters below U+0300, where the combining marks begin, before and after
    // lower-casing: each character is then a whole one, already composed.
    const auto latin = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x300; });
    };
    if (!latin(name))
        return cleComplete(name);
    const QString lowered = minuscules(name);
    if (!latin(lowered))
        return cleComplete(name);
    QString out;
    out.reserve(lowered.size());
    for (const QChar c : lowered) {
        if (text::isAlphabetic(c.unicode()) || text::isNumeric(c.unicode()))
            out += c;
    }
    return out;
}

namespace {

// The word's letters, one character (a base with its marks) each.
QStringList letters(const QString& word)
{
    QStringList out;
    for (const QString& g : text::graphemes(word)) {
        if (text::isAlphabetic(text::firstCodePoint(g)))
            out << g;
    }
    return out;
}

bool hasNumber(const QString& word)
{
    for (const QString& g : text::graphemes(word)) {
        if (text::isNumeric(text::firstCodePoint(g)))
            return true;
    }
    return false;
}

QString capitaliseWord(const QString& word)
{
    // Letters are counted as characters: a capital with a mark that has no
    // precomposed form ("Q" + U+0303) is one letter, not two.
    const QStringList lettres = letters(word);
    const QString l = lettres.join(QString());
    static const QSet<QString> acronyms(sigles().cbegin(), sigles().cend());
    if (lettres.size() < 3 || l != text::upper(l) || hasNumber(word) || acronyms.contains(l) || romain(word))
        return word;
    // The word is lower-cased whole (a final sigma needs the letters before it),
    // then its first character is put back in capitals.
    const QStringList chars = text::graphemes(word);
    const QString lowered = minuscules(word);
    const QStringList lowChars = text::graphemes(lowered);
    if (chars.isEmpty() || lowChars.isEmpty())
        return word;
    return text::upper(chars.first()) + lowered.mid(lowChars.first().size());
}

} // namespace

QString typo(const QString& name)
{
    static const QRegularExpression special = Regex::make(QStringLiteral("[~*#@^|\\\\<>\\[\\]{}\"`]+"));
    static const QRegularExpression leading = Regex::make(QStringLiteral("^[^\\p{L}\\p{N}(]+"));
    static const QRegularExpression trailing = Regex::make(QStringLiteral("[^\\p{L}\\p{N})!]+$"));
    static const QRegularExpression spaces = Regex::make(QStringLiteral("  +"));

    const QString input = text::nfc(name);
    QString s = input;
    s.replace(u'_', u' ');
    s.remove(special);
    s.remove(leading);
    s.remove(trailing);
    s.replace(spaces, QStringLiteral(" "));
    if (s.isEmpty())
        s = input;

    QStringList words = s.split(u' ', Qt::KeepEmptyParts);
    for (QString& w : words)
        w = capitaliseWord(w);
    return words.join(u' ');
}

} // namespace Disques
