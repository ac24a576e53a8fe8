#pragma once

// The keyword classifier: from an instrument's name and its bank's name, the
// orchestral family, and from the family the palette colour, the Logic track icon
// and the stem bus.
//
// Classification walks one ordered table of keyword rows and keeps the first row
// that matches the normal form of the text. Each row is compiled once into one
// pattern and kept for the life of the process; the cache is shared by every
// thread and guarded by verrou().

#include "library/familles.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The classifier's answer for one instrument.
struct Classement {
    QString family; // family key, empty when nothing matched
    int color = -1; // palette colour index 0 to 95, -1 without a family
    int icon = -1;  // track icon as Logic stores it (icon number + 4096), -1 without a family
    int bus = 110;  // stem bus 100 to 110; 110 (autres) without a family
};

// One stem as the project organiser needs it.
struct StemDef {
    QString key;
    QString label;
    int bus = 110;
    int color = -1;
    int icon = -1;
};

namespace Classeur {

// One row of the family table: a family key and its keywords, in order.
struct Rangee {
    QString key;
    QStringList keywords;
};

// The 28 rows of the family table, in the order they are tried.
const QList<Rangee>& familles();

// The bank fallback: a fragment looked for in the lower-cased bank, and its family.
struct Repli {
    QString fragment;
    QString family;
};
const QList<Repli>& replis();

// A family's place in the palette (column 0-23, row 0-3) and its icon number.
struct Teinte {
    QString family;
    int column = 0;
    int row = 0;
    int icon = 0;
};
const QList<Teinte>& teintes();

// Palette index of a column and row of the 4 × 24 palette.
int indexCouleur(int column, int row);

// A stem definition: the stem table's row (Familles::stems()) and the family whose
// colour and icon it takes.
struct StemStyle {
    Stem stem;
    QString style;
};
const QList<StemStyle>& stemsDef();

// The normal form in which names, banks and keywords are matched.
QString norm(const QString& text);

// Classifies each "name" or "name\tbank" entry; one answer per entry, same order.
QList<Classement> classer(const QStringList& entries);
// One name and bank.
Classement classer(const QString& name, const QString& bank);

// Colour index of a family key; -1 for a key outside the table.
int couleur(const QString& family);
// Icon number + 4096 of a family key; -1 for a key outside the table.
int icone(const QString& family);
// Bus of the stem holding the family (or of the stem key itself); 110 otherwise:
// Familles::stem(family).bus.
int busStem(const QString& family);

// Family key → icon number (without 4096), and family key → colour index.
const QHash<QString, int>& icones();
const QHash<QString, int>& couleurs();

// The eleven stems with the colour and icon of their style family.
QList<StemDef> stems();

// The lock of the pattern cache.
QMutex& verrou();

// The compiled pattern of a family-table row, compiled on first use and cached;
// nothing for an unknown key or a pattern that does not compile.
std::optional<QRegularExpression> motif(const QString& rowKey);

} // namespace Classeur
