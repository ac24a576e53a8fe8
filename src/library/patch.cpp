/*
 * Builds Patch values with every text field in composed Unicode form, compares them field by field
 * and hashes them. Texts are compared with tt::text::equal and recomposed before hashing; rank and
 * empreinte are compared and hashed as they are.
 */
#include "library/patch.h"

#include "platform/text.h"

// rank and empreinte are copied as given; each of the nine texts passes through nfc.
Patch::Patch(QString path_, QString vendor_, QString bank_, QString name_, QString family_, qint64 rank_,
             QString groupe_, QString source_, QString instrument_, bool empreinte_, QString banqueOrigine_)
    : path(tt::text::nfc(path_))
    , vendor(tt::text::nfc(vendor_))
    , bank(tt::text::nfc(bank_))
    , name(tt::text::nfc(name_))
    , family(tt::text::nfc(family_))
    , rank(rank_)
    , groupe(tt::text::nfc(groupe_))
    , source(tt::text::nfc(source_))
    , instrument(tt::text::nfc(instrument_))
    , empreinte(empreinte_)
    , banqueOrigine(tt::text::nfc(banqueOrigine_))
{
}

bool operator==(const Patch& a, const Patch& b)
{
    using tt::text::equal;
    return equal(a.path, b.path) && equal(a.vendor, b.vendor) && equal(a.bank, b.bank) && equal(a.name, b.name)
        && equal(a.family, b.family) && a.rank == b.rank && equal(a.groupe, b.groupe) && equal(a.source, b.source)
        && equal(a.instrument, b.instrument) && a.empreinte == b.empreinte && equal(a.banqueOrigine, b.banqueOrigine);
}

size_t qHash(const Patch& p, size_t seed)
{
    using tt::text::nfc;
    // Combines the same eleven fields in the same order as operator==. Each text is composed again
    // before it is hashed.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, nfc(p.path));
    seed = combine(seed, nfc(p.vendor));
    seed = combine(seed, nfc(p.bank));
    seed = combine(seed, nfc(p.name));
    seed = combine(seed, nfc(p.family));
    seed = combine(seed, p.rank);
    seed = combine(seed, nfc(p.groupe));
    seed = combine(seed, nfc(p.source));
    seed = combine(seed, nfc(p.instrument));
    seed = combine(seed, p.empreinte);
    seed = combine(seed, nfc(p.banqueOrigine));
    return seed;
}
