#pragma once

// Orchestral families, the eleven stems that gather them, and the user's order of
// the stems.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct Stem {
    QString key;            // stem key (cordes ... autres)
    QString label;          // French display name
    int bus = 110;          // summing bus, 100 to 110
    QSet<QString> families; // family keys it gathers

    friend bool operator==(const Stem&, const Stem&) = default;
};

size_t qHash(const Stem& stem, size_t seed = 0);

namespace Familles {

// The eleven stems in table order (cordes, cuivres, bois, percussions, batterie,
// guitares, claviers, choeurs, synthes, sound_design, autres).
const QList<Stem>& stems();

// The stem of a family key (or of a stem key); autres for anything else.
const Stem& stem(const QString& key);

// The default order of the stem keys.
const QStringList& ordreDefaut();

// The user's order of the stem keys (user default "ordreFamilles" merged with the
// default order: unknown and repeated keys dropped, missing keys appended).
QStringList ordre();
// Stores the user's order as given.
void ranger(const QStringList& keys);
// Forgets the user's order.
void ordreParDefaut();

// Family key → section name (27 entries).
const QHash<QString, QString>& pupitres();
// The section name of a family key; "Autres" for any key without one.
QString pupitre(const QString& family);

// The 28 family keys in table order.
const QStringList& cles();

} // namespace Familles
