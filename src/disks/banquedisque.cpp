/*
 * Computes a bank's derived values (its tab-joined identity, its families ranked by frequency, its
 * fingerprint count) and defines equality and hashing that compare the three names by canonical
 * equivalence, so equivalent spellings match and hash alike.
 */
#include "disks/banquedisque.h"

#include "platform/text.h"

#include <QHash>

#include <algorithm>

QString BanqueDisque::id() const
{
    return lecteur + u'\t' + editeur + u'\t' + banque;
}

QStringList BanqueDisque::familles() const
{
    QStringList ordre;
    QHash<QString, qsizetype> comptes;
    for (const InstrumentDisque& i : instruments) {
        if (i.famille.isEmpty())
            continue;
        if (!comptes.contains(i.famille))
            ordre.append(i.famille);
        ++comptes[i.famille];
    }
    // stable_sort keeps first-appearance order among equal counts: families Cordes, Vents, Cordes,
    // Bois give counts 2, 1, 1 and the order Cordes, Vents, Bois.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](const QString& a, const QString& b) { return comptes.value(a) > comptes.value(b); });
    return ordre;
}

qsizetype BanqueDisque::avecEmpreinte() const
{
    return std::count_if(instruments.cbegin(), instruments.cend(), [](const InstrumentDisque& i) { return i.empreinte; });
}

bool operator==(const BanqueDisque& a, const BanqueDisque& b)
{
    return tt::text::equal(a.lecteur, b.lecteur) && tt::text::equal(a.editeur, b.editeur)
        && tt::text::equal(a.banque, b.banque) && a.instruments == b.instruments;
}

size_t qHash(const BanqueDisque& b, size_t seed)
{
    QtPrivate::QHashCombine combine;
    // Hashing the NFC forms keeps the hash consistent with operator==, which compares names by
    // canonical equivalence.
    seed = combine(seed, tt::text::nfc(b.lecteur));
    seed = combine(seed, tt::text::nfc(b.editeur));
    seed = combine(seed, tt::text::nfc(b.banque));
    seed = combine(seed, b.instruments.size());
    for (const InstrumentDisque& i : b.instruments)
        seed = combine(seed, i);
    return seed;
}
