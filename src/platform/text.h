#pragma once

// Text helpers shared by every library.
//
// Every text that crosses a boundary (file names, JSON, property lists, user input)
// is brought to Unicode canonical composition (NFC) so that "é" and "e" + U+0301
// compare equal. "Trim" removes blanks (Unicode space separators) and tabs only:
// line breaks are kept.

#include <QString>
#include <QStringList>

namespace tt::text {

// Canonical composition (NFC).
QString nfc(const QString& s);

// Equality under canonical equivalence.
bool equal(const QString& a, const QString& b);

// Removes leading and trailing blanks (space separators such as U+0020 and U+00A0) and tabs.
QString trim(const QString& s);

// Full Unicode case mappings ("ß" upper-cases to "SS").
QString lower(const QString& s);
QString upper(const QString& s);

// The comparison form that ignores case and diacritics: marks removed after
// canonical decomposition (also those outside the Basic Multilingual Plane), case
// folded and lower-cased, then composed again. "Réserve" folds to "reserve".
QString fold(const QString& s);

// Orders by Unicode code points (not UTF-16 code units). Negative, zero or positive.
int compareCodePoints(const QString& a, const QString& b);

// User-perceived characters (grapheme clusters), in order.
QStringList graphemes(const QString& s);

// The first code point of a text (0 for the empty text).
char32_t firstCodePoint(const QString& s);

// Unicode letter (alphabetic) and numeric-type tests on a code point.
bool isAlphabetic(char32_t cp);
bool isNumeric(char32_t cp);

// Words: maximal runs of user-perceived characters (a base with its marks, so that
// a mark with no precomposed form stays inside its word) whose first code point is
// a letter or a digit; every other character separates words. Each word comes as
// its characters, in order.
QList<QStringList> words(const QString& s);

// Number of user-perceived characters.
qsizetype graphemeCount(const QString& s);

// Cuts UTF-8 text at the last whole character that fits in maxBytes.
QByteArray utf8Prefix(const QString& s, qsizetype maxBytes);

} // namespace tt::text
