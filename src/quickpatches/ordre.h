#pragma once

// The order of the quick-patches page's lists (rows, makers, banks, sounds): texts
// in lower case (full Unicode case mapping), brought to canonical composition,
// compared code point by code point. No locale collation, no folding of accents.
// A key is made once per text and compared many times.

#include <QString>

#include <string>

namespace Ordre {

using Cle = std::u32string;

// The sort key of a text.
Cle cle(const QString& texte);

// The raw text as code points, for a fixed order between texts whose keys are
// equal (two makers that differ only in letter case).
Cle brut(const QString& texte);

} // namespace Ordre
