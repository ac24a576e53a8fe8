#include "library/bibliotheque.h"
#include "library/recherche.h"
#include "platform/regex.h"
#include "support/patchbundles.h"
#include "support/temphome.h"

#include <QSet>

#include <gtest/gtest.h>

using tt::test::noms;

namespace {

const QString kRacine = QStringLiteral("/Users/ana/Music/Audio Music Apps/Patches/Instrument/");

Patch patch(const QString& name, const QString& vendor = QStringLiteral("Acme"),
            const QString& bank = QStringLiteral("Strings"))
{
    return Patch(kRacine + vendor + u'/' + bank + u'/' + name + QStringLiteral(".patch"), vendor, bank, name,
                 QStringLiteral("violoncelle"), 3);
}

Patch instrument(const QString& name, const QString& path, const QString& chemin)
{
    return Patch(path, QStringLiteral("Disk Co"), QStringLiteral("Disk Bank"), name, QString(), 99, QString(),
                 QStringLiteral("Kontakt"), chemin);
}

} // namespace

TEST(Recherche, CleFoldsCaseDiacriticsWidthAndApostrophes)
{
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {QStringLiteral("CELLOS"), QStringLiteral("cellos")},
        {QStringLiteral("Étude"), QStringLiteral("etude")},
        {QStringLiteral("E\u0301tude"), QStringLiteral("etude")}, // decomposed input
        {QStringLiteral("Naïve Café Ñandú"), QStringLiteral("naive cafe nandu")},
        {QStringLiteral("\uFF26\uFF35\uFF2C\uFF2C\uFF11"), QStringLiteral("full1")}, // full-width
        {QStringLiteral("\uFF8A\uFF9F"), QStringLiteral("\u30CF")}, // half-width katakana pa, its mark dropped
        {QStringLiteral("l\u2019ami l\u2018ami l\u02BCami l`ami l\u00B4ami"),
         QStringLiteral("l'ami l'ami l'ami l'ami l'ami")},
        {QStringLiteral("Mark-Tree_1.2"), QStringLiteral("mark-tree_1.2")}, // separators untouched
        {QStringLiteral("Straße"), QStringLiteral("straße")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bibliotheque::cle(c.in), c.out) << c.in.toStdString();
}

TEST(Recherche, TheTwoExpressionsMatchWhatTheFoldingReplaces)
{
    const QRegularExpression& apostrophes = Bibliotheque::reApostrophes();
    for (const QString& c : {QStringLiteral("\u2019"), QStringLiteral("\u2018"), QStringLiteral("\u02BC"),
                             QStringLiteral("`"), QStringLiteral("\u00B4")})
        EXPECT_TRUE(tt::Regex::contains(c, apostrophes)) << c.toStdString();
    EXPECT_FALSE(tt::Regex::contains(QStringLiteral("'"), apostrophes));
    EXPECT_EQ(tt::Regex::replace(QStringLiteral("a._-b.c"), Bibliotheque::reSeparateurs(), QStringLiteral(" ")),
              QStringLiteral("a b c"));
}

TEST(Recherche, SearchTextJoinsNameBankVendorAndLocationFolders)
{
    struct Case { Patch patch; QString texte; };
    const Case cases[] = {
        // The location's first two parts and its last one are dropped.
        {Patch(QStringLiteral("/Users/ana/Music/Lib/Mark-Tree.patch"), QStringLiteral("Perc_Co"),
               QStringLiteral("Kit"), QStringLiteral("Mark-Tree"), QString(), 99),
         QStringLiteral("mark-tree kit perc_co music lib mark tree kit perc co music lib")},
        // Three parts or fewer: no folder words; an empty bank leaves two blanks.
        {Patch(QStringLiteral("/a/b/c.patch"), QStringLiteral("V"), QString(), QStringLiteral("N"), QString(), 99),
         QStringLiteral("n  v  n  v ")},
        // The instrument's location wins over the path.
        {Patch(QStringLiteral("sine:123"), QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("N"), QString(),
               99, QString(), QStringLiteral("Kontakt"), QStringLiteral("/Volumes/Disk/Libs/Secret/x.nki")),
         QStringLiteral("n b v libs secret n b v libs secret")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bibliotheque::texteRecherche(c.patch), c.texte) << c.patch.path.toStdString();
}

TEST(Recherche, EveryWordMustOccurWhateverTheCaseAccentsAndApostrophes)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    bib.setTous({
        patch(QStringLiteral("Cello Legato")),
        patch(QStringLiteral("CELLOS")),
        patch(QStringLiteral("Violoncello")),
        patch(QStringLiteral("Étude Piano"), QStringLiteral("Keys Inc"), QStringLiteral("Grand")),
        patch(QStringLiteral("L'Ami"), QStringLiteral("Keys Inc"), QStringLiteral("Grand")),
        patch(QStringLiteral("Don\u2019t Stop"), QStringLiteral("Keys Inc"), QStringLiteral("Grand")),
        patch(QStringLiteral("Mark-Tree"), QStringLiteral("Perc Co"), QStringLiteral("Bells")),
        patch(QStringLiteral("Flute"), QStringLiteral("Windy"), QStringLiteral("Solo")),
        instrument(QStringLiteral("Cello Disk"), QStringLiteral("/Volumes/Disk/Plain/cello.nki"),
                   QStringLiteral("/Volumes/Disk/Secret Folder/Deep/cello.nki")),
    });

    struct Case { QString query; QStringList found; };
    const Case cases[] = {
        {QStringLiteral("cello"), {QStringLiteral("Cello Legato"), QStringLiteral("CELLOS"), QStringLiteral("Violoncello")}},
        {QStringLiteral("CELLO leg"), {QStringLiteral("Cello Legato")}},
        {QStringLiteral("etude"), {QStringLiteral("Étude Piano")}},
        {QStringLiteral("ÉTUDE"), {QStringLiteral("Étude Piano")}},
        {QStringLiteral("l\u2019ami"), {QStringLiteral("L'Ami")}},
        {QStringLiteral("don't"), {QStringLiteral("Don\u2019t Stop")}},
        {QStringLiteral("mark tree"), {QStringLiteral("Mark-Tree")}},
        {QStringLiteral("mark-tree"), {QStringLiteral("Mark-Tree")}},
        {QStringLiteral("tree mark"), {QStringLiteral("Mark-Tree")}},
        {QStringLiteral("flute windy"), {QStringLiteral("Flute")}}, // one word in the name, one in the vendor
        {QStringLiteral("windy  flute "), {QStringLiteral("Flute")}},
        {QStringLiteral("flute keys"), {}},
        {QStringLiteral("bells"), {QStringLiteral("Mark-Tree")}}, // the bank
        {QStringLiteral("   "), {}},
        {QString(), {}},
        {QStringLiteral("secret"), {}}, // disk instruments are on the other tab
    };
    for (const Case& c : cases) {
        const Bibliotheque::Resultat r = bib.chercher(c.query);
        EXPECT_EQ(noms(r.liste), c.found) << c.query.toStdString();
        EXPECT_EQ(r.total, c.found.size()) << c.query.toStdString();
    }

    // A folder of the patch folder's path matches every entry below it.
    EXPECT_EQ(bib.chercher(QStringLiteral("music")).total, 8);

    bib.setOnglet(Bibliotheque::kOngletLibraries);
    EXPECT_EQ(noms(bib.chercher(QStringLiteral("secret deep")).liste), QStringList{QStringLiteral("Cello Disk")});
    // Searched through the instrument's folders, not its path.
    EXPECT_EQ(bib.chercher(QStringLiteral("plain")).total, 0);
    EXPECT_EQ(bib.chercher(QStringLiteral("flute")).total, 0);
}

TEST(Recherche, TheCountIsCompleteAndTheListCapped)
{
    tt::test::TempHome home;
    QList<Patch> tous;
    for (int i = 0; i < 1000; ++i)
        tous << patch(QStringLiteral("Horn %1").arg(i), QStringLiteral("Brassy"));
    tous << patch(QStringLiteral("Oboe"), QStringLiteral("Windy"));
    Bibliotheque bib;
    bib.setTous(tous);

    struct Case { qsizetype limite; qsizetype taille; };
    for (const Case& c : {Case{Bibliotheque::kLimiteRecherche, 400}, Case{10, 10}, Case{0, 0}, Case{5000, 1000}}) {
        const Bibliotheque::Resultat r = bib.chercher(QStringLiteral("horn"), c.limite);
        EXPECT_EQ(r.total, 1000) << c.limite;
        ASSERT_EQ(r.liste.size(), c.taille) << c.limite;
        for (qsizetype i = 0; i < r.liste.size(); ++i)
            EXPECT_EQ(r.liste.at(i).name, QStringLiteral("Horn %1").arg(i)); // the tab's order
    }
    EXPECT_EQ(bib.chercher(QStringLiteral("horn")).liste.size(), 400); // default limit
}

TEST(Recherche, AWordNeverSpansTwoEntries)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    // The first entry's search text ends with the folder "lib", the second's
    // begins with the name "rary".
    bib.setTous({Patch(QStringLiteral("/a/b/lib/x.patch"), QStringLiteral("V"), QStringLiteral("B"),
                       QStringLiteral("One"), QString(), 99),
                 Patch(QStringLiteral("/a/b/rary.patch"), QStringLiteral("V"), QStringLiteral("B"),
                       QStringLiteral("rary"), QString(), 99)});
    ASSERT_TRUE(Bibliotheque::texteRecherche(bib.patches()[0]).endsWith(QStringLiteral("lib")));
    EXPECT_EQ(bib.chercher(QStringLiteral("brar")).total, 0);
    EXPECT_EQ(bib.chercher(QStringLiteral("rary")).total, 1);
    EXPECT_EQ(bib.chercher(QStringLiteral("lib")).total, 1);
    EXPECT_EQ(bib.chercher(QStringLiteral("one v")).total, 1);
}

TEST(Recherche, FinderOrderIsNumericAndCaseInsensitive)
{
    QStringList l{QStringLiteral("b"), QStringLiteral("Vol 10"), QStringLiteral("A"), QStringLiteral("vol 2"),
                  QStringLiteral("a10"), QStringLiteral("a2"), QStringLiteral("Écho"), QStringLiteral("Zeta")};
    tt::sortFinder(l);
    EXPECT_EQ(l, (QStringList{QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("a10"), QStringLiteral("b"),
                              QStringLiteral("Écho"), QStringLiteral("vol 2"), QStringLiteral("Vol 10"),
                              QStringLiteral("Zeta")}));
    // Equal for the collation, still one order.
    EXPECT_NE(tt::compareFinder(QStringLiteral("Acme"), QStringLiteral("ACME")), 0);
}
