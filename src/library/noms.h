#pragma once

// Name keys and the typographic clean-up of vendor, bank and instrument names,
// shared by the library, the disk index, the fingerprints and the readers.

#include <QString>
#include <QStringList>

namespace Disques {

// Comparison key: lower-cased, Unicode letters and numbers only.
QString cle(const QString& name);

// Typographic clean-up: special characters and untidy ends removed, spaces
// collapsed, words in capitals given an initial capital unless they are acronyms,
// roman numerals or contain digits.
QString typo(const QString& name);

// The acronyms that stay in capitals.
const QStringList& sigles();

// Whether a whole word is a roman numeral (^[IVXLC]+$, case-sensitive).
bool romain(const QString& word);

} // namespace Disques
