#pragma once

// Finder order: the order of a file browser, letters compared without regard to
// case and runs of digits by their numeric value ("Vol 2" before "Vol 10"), in the
// collation of the user's locale. The library's vendor, bank and family lists use
// it; the search itself is part of Bibliotheque.

#include <QString>
#include <QStringList>

namespace tt {

// Negative, zero or positive.
int compareFinder(const QString& a, const QString& b);

inline bool lessFinder(const QString& a, const QString& b)
{
    return compareFinder(a, b) < 0;
}

// Sorts in place, in Finder order (stable).
void sortFinder(QStringList& list);

} // namespace tt
