/*
 * Tests Patch, the library's entry for one instrument patch. It covers the short constructor's
 * defaults and the rule that only the exact source text "patch" makes estPatch true. It also
 * checks that equality compares every field while id() is the path alone, and that canonically
 * equivalent texts compare and hash alike.
 */
#include "library/patch.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {
// Builds an entry from path, vendor, bank, name, family and rank, leaving the other constructor
// arguments at their defaults.
Patch violon(qint64 rank = 0)
{
    return Patch(QStringLiteral("/p/Violons.patch"), QStringLiteral("Ed"), QStringLiteral("Banque"),
                 QStringLiteral("Violons"), QStringLiteral("violon"), rank);
}
} // namespace

TEST(Patch, TheShortInitialiserMakesALogicPatchKnownByItsPath)
{
    const Patch p = violon();
    EXPECT_TRUE(p.estPatch());
    EXPECT_EQ(p.id(), QStringLiteral("/p/Violons.patch"));
    // The defaults are an empty group, the source "patch", two further empty texts and a false
    // flag.
    EXPECT_EQ(p, Patch(QStringLiteral("/p/Violons.patch"), QStringLiteral("Ed"), QStringLiteral("Banque"),
                       QStringLiteral("Violons"), QStringLiteral("violon"), 0, QString(), QStringLiteral("patch"),
                       QString(), false, QString()));
}

TEST(Patch, OnlyTheExactSourcePatchIsALogicPatch)
{
    struct Case { QString source; bool estPatch; };
    // The comparison is exact, so different case or an empty source gives false.
    const Case cases[] = {{QStringLiteral("patch"), true}, {QStringLiteral("Kontakt"), false},
                          {QStringLiteral("Patch"), false}, {QString(), false}};
    for (const Case& c : cases) {
        Patch p = violon();
        p.source = c.source;
        EXPECT_EQ(p.estPatch(), c.estPatch) << c.source.toStdString();
    }
}

TEST(Patch, EqualityUsesEveryFieldButIdIsThePath)
{
    const Patch a = violon(0);
    const Patch b = violon(3);
    // Rank takes part in equality but not in id(). A hash keyed by id() therefore keeps one entry
    // for both, and the second insert replaces the first.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    QHash<QString, Patch> byId;
    byId.insert(a.id(), a);
    byId.insert(b.id(), b);
    EXPECT_EQ(byId.size(), 1);

    Patch c = a;
    c.empreinte = true;
    EXPECT_NE(a, c);
    c = a;
    c.banqueOrigine = QStringLiteral("x");
    EXPECT_NE(a, c);
}

TEST(Patch, CanonicallyEquivalentTextsAreEqualAndHashAlike)
{
    Patch composed = violon();
    composed.name = QString::fromUtf8("\u00c9t\u00e9");
    Patch decomposed = violon();
    decomposed.name = QString::fromUtf8("E\u0301te\u0301");
    // The composed and decomposed names are expected to compare equal and hash alike, so a QSet
    // keeps one.
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    QSet<Patch> set{composed, decomposed};
    EXPECT_EQ(set.size(), 1);

    // The initialiser composes at the boundary.
    const Patch made(QString::fromUtf8("/p/E\u0301te\u0301.patch"), {}, {}, {}, {}, 99);
    // The constructor stores the path in composed form.
    EXPECT_EQ(made.path, QString::fromUtf8("/p/\u00c9t\u00e9.patch"));
}

TEST(Patch, AnEntryWithoutFamilyGoesToTheLastStem)
{
    const Patch p(QStringLiteral("x"), QStringLiteral("v"), QStringLiteral("b"), QStringLiteral("n"), QString(), 99);
    EXPECT_TRUE(p.family.isEmpty());
    // An empty family maps to the last stem, whose key is "autres".
    EXPECT_EQ(Familles::stem(p.family).key, QStringLiteral("autres"));
    EXPECT_EQ(Familles::stem(p.family), Familles::stems().last());
}
