/*
 * Unicode text helpers built on Qt: NFC composition with an ASCII shortcut, equality under
 * canonical equivalence, blank trimming, case and diacritic folding, code-point ordering, grapheme
 * segmentation through QTextBoundaryFinder and UTF-8 truncation. words builds on graphemes,
 * firstCodePoint and the letter and number tests, so a word break is decided by the first code
 * point of each grapheme cluster. The functions share no state.
 */
#include "platform/text.h"

#include <QTextBoundaryFinder>

namespace tt::text {

QString nfc(const QString& s)
{
    // Fast path: plain ASCII is already composed.
    for (QChar c : s) {
        // Any code unit of 0x80 or more, a surrogate included, sends the whole text through
        // normalization; a pure ASCII text is returned as it is.
        if (c.unicode() >= 0x80)
            return s.normalized(QString::NormalizationForm_C);
    }
    return s;
}

bool equal(const QString& a, const QString& b)
{
    // The plain comparison answers first for identical texts; only unequal ones pay for two
    // normalizations, so "é" against "e" + U+0301 is true through the second test.
    return a == b || nfc(a) == nfc(b);
}

static bool isBlank(QChar c)
{
    // Line breaks are neither tabs nor space separators, so trim keeps them; U+00A0 is a space
    // separator and is removed.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trim(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s.at(begin)))
        ++begin;
    // This loop stops at begin, so an all-blank text ends with begin == end and gives an empty
    // result.
    while (end > begin && isBlank(s.at(end - 1)))
        --end;
    if (begin == 0 && end == s.size())
        return s;
    return s.mid(begin, end - begin);
}

QString lower(const QString& s)
{
    return s.toLower();
}

QString upper(const QString& s)
{
    return s.toUpper();
}

QString fold(const QString& s)
{
    const QString decompose = s.normalized(QString::NormalizationForm_D);
    QString sansMarques;
    sansMarques.reserve(decompose.size());
    for (qsizetype i = 0; i < decompose.size(); ++i) {
        char32_t cp = decompose.at(i).unicode();
        qsizetype largeur = 1;
        // A surrogate pair is read as one code point so that marks outside the Basic Multilingual
        // Plane are found; a lone high surrogate stays one unit wide and is judged by its own
        // category.
        if (decompose.at(i).isHighSurrogate() && i + 1 < decompose.size() && decompose.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(decompose.at(i), decompose.at(i + 1));
            largeur = 2;
        }
        const auto categorie = QChar::category(cp);
        if (categorie != QChar::Mark_NonSpacing && categorie != QChar::Mark_Enclosing && categorie != QChar::Mark_SpacingCombining)
            sansMarques.append(decompose.mid(i, largeur));
        // Skips the low surrogate of a pair; the loop itself adds the other 1.
        i += largeur - 1;
    }
    // Recomposition restores what the decomposition split and the mark filter left: "Réserve"
    // becomes R, e, U+0301, s, e, r, v, e, loses U+0301, and ends as "reserve".
    return lower(sansMarques.toCaseFolded()).normalized(QString::NormalizationForm_C);
}

int compareCodePoints(const QString& a, const QString& b)
{
    // UCS-4 values put characters above U+FFFF after U+E000..U+FFFF, where a UTF-16 comparison
    // would place their surrogates (0xD800..0xDFFF) before them.
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    const qsizetype n = std::min(ua.size(), ub.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (ua[i] != ub[i])
            return ua[i] < ub[i] ? -1 : 1;
    }
    // With a shared prefix the shorter text orders first: "ab" before "abc".
    if (ua.size() == ub.size())
        return 0;
    return ua.size() < ub.size() ? -1 : 1;
}

QStringList graphemes(const QString& s)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype pos = finder.position();
        // The pos > start test keeps empty pieces out; an empty text gives an empty list.
        if (pos > start)
            out << s.mid(start, pos - start);
        start = pos;
    }
    return out;
}

qsizetype graphemeCount(const QString& s)
{
    qsizetype n = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        // Counts the same pieces graphemes cuts, without building the strings.
        if (finder.position() > start)
            ++n;
        start = finder.position();
    }
    return n;
}

char32_t firstCodePoint(const QString& s)
{
    if (s.isEmpty())
        return 0;
    const QChar c = s.at(0);
    // A high surrogate with no low one after it is returned as its own unit value.
    if (c.isHighSurrogate() && s.size() > 1 && s.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(1));
    return c.unicode();
}

bool isAlphabetic(char32_t cp)
{
    if (QChar::isLetter(cp))
        return true;
    // Letter numbers (Roman numeral signs) are alphabetic in Unicode.
    return QChar::category(cp) == QChar::Number_Letter;
}

bool isNumeric(char32_t cp)
{
    return QChar::isNumber(cp);
}

QList<QStringList> words(const QString& s)
{
    QList<QStringList> out;
    QStringList mot;
    for (const QString& g : graphemes(s)) {
        const char32_t cp = firstCodePoint(g);
        // Each cluster is classed by its first code point alone, so a base letter carries its
        // combining marks into the word; any other cluster ends the current word, and consecutive
        // separators give no empty word.
        if (isAlphabetic(cp) || isNumeric(cp)) {
            mot << g;
        } else if (!mot.isEmpty()) {
            out << mot;
            mot.clear();
        }
    }
    // The last word has no separator after it and is added here.
    if (!mot.isEmpty())
        out << mot;
    return out;
}

QByteArray utf8Prefix(const QString& s, qsizetype maxBytes)
{
    QByteArray bytes = s.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes[maxBytes] exists since the text is longer; when it is a continuation byte the cut
    // moves back to its character's lead byte, dropping that character whole. Example: "aé" is 61
    // C3 A9; with maxBytes 2, bytes[2] is A9, cut becomes 1, giving "a".
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so the cut falls on a character start.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

} // namespace tt::text
