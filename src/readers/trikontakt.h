#pragma once

// Sorting Kontakt instruments into the three classes the patch makers treat apart:
// open instruments, whose program can be grafted into a patch at once; instruments
// in the older container format, which Kontakt must save again first; and
// protected instruments, which are only detected, never opened.
//
// tri() remembers each file's class with its modification time in
// "kontakt-tri.json" (compact JSON: path -> [seconds since 1970, class]) beside
// the disk index, so that a file is read again only when it changed. Entries are
// never removed.

#include "library/instrumentdisque.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace KontaktRapide {

enum class Classe : int { protege = 0, ouvert = 1, ancien = 2 };

// The class of a stored raw value; nothing for any other value.
std::optional<Classe> classeDepuis(qint64 brut);

// The class of a decompressed program: protected when its first 400,000 bytes
// hold no run of six UTF-16 characters of printable ASCII; open when its first
// record is record 40 whose second content byte is 0xB5; older format otherwise.
Classe classeProgramme(QByteArrayView programme);

// The class of an instrument file: older format when its container is of the
// older kind, protected when it cannot be read at all, else classeProgramme().
// Never fails.
Classe classe(const QString& chemin);
bool ouvert(const QString& chemin);

// The paths of the open and of the older-format instruments of a sort.
struct Tri {
    QSet<QString> ouverts;
    QSet<QString> anciens;
    friend bool operator==(const Tri&, const Tri&) = default;
};

// (done, total): called at every 50th instrument and once at the end.
using Progression = std::function<void(qint64 fait, qint64 total)>;

// Sorts the Kontakt instruments of a list (other players are passed over and never
// enter the cache). A file whose modification time equals the cached one exactly
// keeps its cached class; the others are read and the cache rewritten. Never
// fails: an unreadable cache counts as empty, an unwritable one is not saved.
Tri tri(const QList<InstrumentDisque>& instruments, const Progression& progression = {});

// "kontakt-tri.json" in the folder of the disk index.
QString fichierTri();

// A file's modification time in seconds since 1970, with its fraction; 0 when the
// file's attributes cannot be read.
double dateModification(const QString& chemin);

} // namespace KontaktRapide
