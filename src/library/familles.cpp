/*
 * Holds the fixed tables of orchestral families. There are eleven stems, each with a key, a
 * display label, a summing bus from 100 to 110 and the family keys it gathers; a map from family
 * key to section name; and the list of 28 family keys. Lookups scan the stem table in order and
 * fall back to its last entry, autres. The user's order of the stems lives in user defaults under
 * one key: ranger() stores it unchecked and ordre() cleans it against the default order on every
 * read. Stem gets a hash that agrees with its defaulted equality.
 */
#include "library/familles.h"

#include "platform/defaults.h"

#include <QHash>

// The families set is hashed with a commutative range hash, so two equal sets hash alike whatever
// order they iterate in, as operator== requires.
size_t qHash(const Stem& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.key);
    seed = combine(seed, s.label);
    seed = combine(seed, s.bus);
    seed = combine(seed, qHashRangeCommutative(s.families.cbegin(), s.families.cend()));
    return seed;
}

namespace Familles {

namespace {
// The user-defaults key shared by ordre(), ranger() and ordreParDefaut().
const QString kOrdreKey = QStringLiteral("ordreFamilles");

// Builds a set from UTF-8 literals; duplicates collapse, and an empty list gives an empty set.
QSet<QString> set(std::initializer_list<const char*> keys)
{
    QSet<QString> out;
    for (const char* k : keys)
        out.insert(QString::fromUtf8(k));
    return out;
}
} // namespace

const QList<Stem>& stems()
{
    // Buses rise by one in table order, from 100 for cordes to 110 for autres. Autres gathers no
    // family and must stay last, because stem() falls back to table.last().
    static const QList<Stem> table{
        {QStringLiteral("cordes"), QStringLiteral("Cordes"), 100, set({"violon", "alto", "violoncelle", "contrebasse", "cordes"})},
        {QStringLiteral("cuivres"), QStringLiteral("Cuivres"), 101, set({"cor", "trompette", "trombone", "tuba", "cuivres"})},
        {QStringLiteral("bois"), QStringLiteral("Bois"), 102, set({"flute", "hautbois", "clarinette", "basson", "bois"})},
        {QStringLiteral("percussions"), QStringLiteral("Percussions"), 103, set({"percussions"})},
        {QStringLiteral("batterie"), QStringLiteral("Batterie"), 104, set({"batterie"})},
        {QStringLiteral("guitares"), QStringLiteral("Guitares / Basses"), 105, set({"guitare", "basse"})},
        {QStringLiteral("claviers"), QStringLiteral("Harpe & Claviers"), 106, set({"harpe", "piano"})},
        {QStringLiteral("choeurs"), QString::fromUtf8("Chœurs & Voix"), 107, set({"choeurs"})},
        {QStringLiteral("synthes"), QString::fromUtf8("Synthés"), 108, set({"synth_pad", "synth_lead", "synth_basse", "synth_arp"})},
        {QStringLiteral("sound_design"), QStringLiteral("Sound design"), 109, set({"sound_design"})},
        {QStringLiteral("autres"), QStringLiteral("Autres"), 110, {}},
    };
    return table;
}

const Stem& stem(const QString& key)
{
    const QList<Stem>& table = stems();
    for (const Stem& s : table) {
        // For example, stem(violon) gives cordes through its families, and stem(guitares) gives
        // guitares through its key. stem(orchestre_non_classe) matches nothing and falls to
        // autres.
        if (s.families.contains(key) || s.key == key)
            return s;
    }
    return table.last();
}

const QStringList& ordreDefaut()
{
    // This order differs from the stems() table: claviers and choeurs come before batterie and
    // guitares here.
    static const QStringList order{
        QStringLiteral("cordes"),   QStringLiteral("cuivres"),  QStringLiteral("bois"),
        QStringLiteral("percussions"), QStringLiteral("claviers"), QStringLiteral("choeurs"),
        QStringLiteral("batterie"), QStringLiteral("guitares"), QStringLiteral("synthes"),
        QStringLiteral("sound_design"), QStringLiteral("autres"),
    };
    return order;
}

QStringList ordre()
{
    const QStringList& defaults = ordreDefaut();
    QStringList out;
    // For example, a stored list bois, inconnu, cordes, bois gives bois, cordes. The next loop
    // then appends cuivres, percussions, claviers, choeurs, batterie, guitares, synthes,
    // sound_design and autres in default order.
    for (const QString& key : tt::Defaults::stringList(kOrdreKey)) {
        // A key stored twice would give a build two stacks of one stem: keep the first.
        if (defaults.contains(key) && !out.contains(key))
            out << key;
    }
    // Any default key missing from the user's list is appended, so the result always holds all
    // eleven keys exactly once.
    for (const QString& key : defaults) {
        if (!out.contains(key))
            out << key;
    }
    return out;
}

void ranger(const QStringList& keys)
{
    // Stored as given, unknown or repeated keys included; ordre() filters them when it reads the
    // list.
    tt::Defaults::setValue(kOrdreKey, keys);
}

void ordreParDefaut()
{
    // With the key gone, ordre() returns the default order.
    tt::Defaults::remove(kOrdreKey);
}

const QHash<QString, QString>& pupitres()
{
    // Holds 27 of the 28 keys of cles(). orchestre_non_classe has no section, so pupitre() gives
    // it Autres.
    static const QHash<QString, QString> table{
        {QStringLiteral("violon"), QStringLiteral("Violons")},
        {QStringLiteral("alto"), QStringLiteral("Altos")},
        {QStringLiteral("violoncelle"), QStringLiteral("Violoncelles")},
        {QStringLiteral("contrebasse"), QStringLiteral("Contrebasses")},
        {QStringLiteral("cordes"), QStringLiteral("Cordes (ensembles)")},
        {QStringLiteral("cor"), QStringLiteral("Cors")},
        {QStringLiteral("trompette"), QStringLiteral("Trompettes")},
        {QStringLiteral("trombone"), QStringLiteral("Trombones")},
        {QStringLiteral("tuba"), QStringLiteral("Tuba")},
        {QStringLiteral("cuivres"), QStringLiteral("Cuivres (ensembles)")},
        {QStringLiteral("flute"), QString::fromUtf8("Flûtes")},
        {QStringLiteral("hautbois"), QStringLiteral("Hautbois")},
        {QStringLiteral("clarinette"), QStringLiteral("Clarinettes")},
        {QStringLiteral("basson"), QStringLiteral("Bassons")},
        {QStringLiteral("bois"), QStringLiteral("Bois (ensembles)")},
        {QStringLiteral("percussions"), QStringLiteral("Percussions")},
        {QStringLiteral("batterie"), QStringLiteral("Batterie")},
        {QStringLiteral("guitare"), QStringLiteral("Guitares")},
        {QStringLiteral("basse"), QStringLiteral("Basses")},
        {QStringLiteral("harpe"), QStringLiteral("Harpe")},
        {QStringLiteral("piano"), QStringLiteral("Piano / claviers")},
        {QStringLiteral("choeurs"), QString::fromUtf8("Chœurs")},
        {QStringLiteral("synth_pad"), QString::fromUtf8("Synthés (pads)")},
        {QStringLiteral("synth_lead"), QString::fromUtf8("Synthés (leads)")},
        {QStringLiteral("synth_basse"), QString::fromUtf8("Synthés (basses)")},
        {QStringLiteral("synth_arp"), QString::fromUtf8("Synthés (arpèges)")},
        {QStringLiteral("sound_design"), QStringLiteral("Sound design")},
    };
    return table;
}

QString pupitre(const QString& family)
{
    return pupitres().value(family, QStringLiteral("Autres"));
}

const QStringList& cles()
{
    // Listed in the same order as the rows of pupitres(), with orchestre_non_classe added last.
    static const QStringList keys{
        QStringLiteral("violon"), QStringLiteral("alto"), QStringLiteral("violoncelle"), QStringLiteral("contrebasse"),
        QStringLiteral("cordes"), QStringLiteral("cor"), QStringLiteral("trompette"), QStringLiteral("trombone"),
        QStringLiteral("tuba"), QStringLiteral("cuivres"), QStringLiteral("flute"), QStringLiteral("hautbois"),
        QStringLiteral("clarinette"), QStringLiteral("basson"), QStringLiteral("bois"), QStringLiteral("percussions"),
        QStringLiteral("batterie"), QStringLiteral("guitare"), QStringLiteral("basse"), QStringLiteral("harpe"),
        QStringLiteral("piano"), QStringLiteral("choeurs"), QStringLiteral("synth_pad"), QStringLiteral("synth_lead"),
        QStringLiteral("synth_basse"), QStringLiteral("synth_arp"), QStringLiteral("sound_design"),
        QStringLiteral("orchestre_non_classe"),
    };
    return keys;
}

} // namespace Familles
