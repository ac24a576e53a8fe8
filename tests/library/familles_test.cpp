/*
 * Tests for the instrument families. They check the fixed stem table with its order, keys, buses
 * and families, and the stem lookup for a family. They check how the user's order stored under
 * "ordreFamilles" in the defaults merges with the default order, and they check the section names
 * shown for each family.
 */
#include "library/familles.h"

#include "platform/defaults.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

TEST(Familles, StemTableInOrderWithBuses)
{
    const QList<Stem>& stems = Familles::stems();
    // Eleven stems whose buses run from 100 to 110 in table order, so cordes is on bus 100 and
    // autres on bus 110.
    ASSERT_EQ(stems.size(), 11);
    const QStringList keys{"cordes", "cuivres", "bois", "percussions", "batterie", "guitares",
                           "claviers", "choeurs", "synthes", "sound_design", "autres"};
    int familyCount = 0;
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(stems[i].key, keys[i]);
        EXPECT_EQ(stems[i].bus, 100 + i);
        familyCount += stems[i].families.size();
    }
    // The last stem, autres, lists no family; it is the one that any unmatched key falls to.
    EXPECT_TRUE(stems.last().families.isEmpty());
    EXPECT_EQ(familyCount, 27); // every family but orchestre_non_classe has a stem row
    // There are 28 family keys but only 27 stem rows, since orchestre_non_classe reaches autres
    // only through the fallback.
    EXPECT_EQ(Familles::cles().size(), 28);
}

TEST(Familles, StemLookup)
{
    struct Case { QString key; QString stem; int bus; };
    // A stem key such as claviers is also looked up as a family. The lookup is case-sensitive, so
    // "Violon" falls to autres, as do an empty key and an unknown one.
    const Case cases[] = {
        {"violoncelle", "cordes", 100}, {"claviers", "claviers", 106}, {"guitares", "guitares", 105},
        {"synth_arp", "synthes", 108},  {"orchestre_non_classe", "autres", 110}, {"", "autres", 110},
        {"xyz", "autres", 110},         {"Violon", "autres", 110},
    };
    for (const Case& c : cases) {
        const Stem& s = Familles::stem(c.key);
        EXPECT_EQ(s.key, c.stem) << c.key.toStdString();
        EXPECT_EQ(s.bus, c.bus) << c.key.toStdString();
    }
}

TEST(Familles, UserOrderMergesWithTheDefault)
{
    tt::test::TempHome home;
    const QStringList def = Familles::ordreDefaut();
    EXPECT_EQ(def, (QStringList{"cordes", "cuivres", "bois", "percussions", "claviers", "choeurs", "batterie",
                                "guitares", "synthes", "sound_design", "autres"}));

    struct Case { QVariant stored; QStringList expected; };
    // Stored keys come first in their stored order, with unknown ones dropped; every missing stem
    // follows in default order. A value that is not a list of texts gives the default order.
    const Case cases[] = {
        {QVariant(), def},
        {QStringList{"synthes", "xyz", "cordes"},
         {"synthes", "cordes", "cuivres", "bois", "percussions", "claviers", "choeurs", "batterie", "guitares",
          "sound_design", "autres"}},
        // A key stored twice keeps its first place only.
        {QStringList{"bois", "cordes", "bois"},
         {"bois", "cordes", "cuivres", "percussions", "claviers", "choeurs", "batterie", "guitares", "synthes",
          "sound_design", "autres"}},
        {QStringLiteral("cordes"), def},                        // not a list
        {QVariantList{QStringLiteral("bois"), 3}, def},          // not a list of texts
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for no stored value, so the key is removed.
        if (c.stored.isValid())
            tt::Defaults::setValue(QStringLiteral("ordreFamilles"), c.stored);
        else
            tt::Defaults::remove(QStringLiteral("ordreFamilles"));
        EXPECT_EQ(Familles::ordre(), c.expected) << c.stored.toStringList().join(u',').toStdString();
    }
}

TEST(Familles, RangerStoresAsGivenAndOrdreParDefautForgets)
{
    tt::test::TempHome home;
    // `ranger` stores the list as given, duplicates included, while `ordre()` still yields each of
    // the 11 stems once.
    Familles::ranger({"autres", "autres"});
    EXPECT_EQ(tt::Defaults::stringList(QStringLiteral("ordreFamilles")), (QStringList{"autres", "autres"}));
    EXPECT_EQ(Familles::ordre().first(), QStringLiteral("autres"));
    EXPECT_EQ(Familles::ordre().size(), 11);
    // Removes the stored order, so `ordre()` gives the default order again.
    Familles::ordreParDefaut();
    EXPECT_EQ(Familles::ordre(), Familles::ordreDefaut());
}

TEST(Familles, SectionNames)
{
    EXPECT_EQ(Familles::pupitres().size(), 27);
    // The section name for a key; orchestre_non_classe and an empty key both give "Autres".
    EXPECT_EQ(Familles::pupitre(QStringLiteral("harpe")), QStringLiteral("Harpe"));
    EXPECT_EQ(Familles::pupitre(QStringLiteral("choeurs")), QString::fromUtf8("Chœurs"));
    EXPECT_EQ(Familles::pupitre(QStringLiteral("orchestre_non_classe")), QStringLiteral("Autres"));
    EXPECT_EQ(Familles::pupitre(QString()), QStringLiteral("Autres"));
}
