/*
 * Tests the library search. Bibliotheque::cle folds text to a comparison key. texteRecherche and
 * ajouterTexteRecherche build an entry's searchable text from its name, bank, vendor and location
 * folders. chercher folds the query, splits it into words and returns the entries whose text holds
 * every word. Each search test fills a Bibliotheque inside a TempHome with setTous, may switch
 * tabs with setOnglet, then reads a Resultat whose total counts every match while liste is cut to
 * the limit. The last test checks the search against a plain scan of each entry's whole search
 * text.
 */
#include "library/bibliotheque.h"
#include "library/recherche.h"
#include "platform/regex.h"
#include "support/patchbundles.h"
#include "support/temphome.h"

#include <QSet>

#include <gtest/gtest.h>

using tt::test::noms;

namespace {

// The folders of this root ("music", "audio", …) become search words for every entry built by
// patch(), which is why "music" later matches all eight such entries.
const QString kRacine = QStringLiteral("/Users/ana/Music/Audio Music Apps/Patches/Instrument/");

// Builds a .patch entry at kRacine/vendor/bank/name.patch, so the path and its folders follow the
// vendor and bank passed in.
Patch patch(const QString& name, const QString& vendor = QStringLiteral("Acme"),
            const QString& bank = QStringLiteral("Strings"))
{
    return Patch(kRacine + vendor + u'/' + bank + u'/' + name + QStringLiteral(".patch"), vendor, bank, name,
                 QStringLiteral("violoncelle"), 3);
}

// A disk instrument whose chemin differs from its path, so a test can tell which of the two its
// folder words come from.
Patch instrument(const QString& name, const QString& path, const QString& chemin)
{
    return Patch(path, QStringLiteral("Disk Co"), QStringLiteral("Disk Bank"), name, QString(), 99, QString(),
                 QStringLiteral("Kontakt"), chemin);
}

} // namespace

TEST(Recherche, CleFoldsCaseDiacriticsWidthAndApostrophes)
{
    struct Case { QString in; QString out; };
    // Each case traces one folding: case lowered; accents dropped, even from an E followed by a
    // combining acute; full-width letters and digits narrowed; half-width katakana pa turned into
    // ha with its mark dropped; five apostrophe look-alikes turned into ASCII '; separators kept;
    // ß kept as is; a null string stays null.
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
    // The input goes into the failure message so the failing case is named.
    for (const Case& c : cases)
        EXPECT_EQ(Bibliotheque::cle(c.in), c.out) << c.in.toStdString();
}

TEST(Recherche, TheTwoExpressionsMatchWhatTheFoldingReplaces)
{
    // The plain ASCII apostrophe is what the look-alikes become, so the expression must not match
    // it.
    const QRegularExpression& apostrophes = Bibliotheque::reApostrophes();
    for (const QString& c : {QStringLiteral("\u2019"), QStringLiteral("\u2018"), QStringLiteral("\u02BC"),
                             QStringLiteral("`"), QStringLiteral("\u00B4")})
        EXPECT_TRUE(tt::Regex::contains(c, apostrophes)) << c.toStdString();
    EXPECT_FALSE(tt::Regex::contains(QStringLiteral("'"), apostrophes));
    // A run of separators such as "._-" becomes a single blank, so "a._-b.c" gives "a b c".
    EXPECT_EQ(tt::Regex::replace(QStringLiteral("a._-b.c"), Bibliotheque::reSeparateurs(), QStringLiteral(" ")),
              QStringLiteral("a b c"));
}

TEST(Recherche, SearchTextJoinsNameBankVendorAndLocationFolders)
{
    struct Case { Patch patch; QString texte; };
    // The text is the folded name, bank, vendor and kept folders, then the same words again with
    // separators turned into blanks. For /Users/ana/Music/Lib/Mark-Tree.patch, dropping Users, ana
    // and the file leaves "music lib".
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
    for (const Case& c : cases) {
        // ajouterTexteRecherche appends the UTF-8 of the same text after whatever the buffer
        // already holds.
        EXPECT_EQ(Bibliotheque::texteRecherche(c.patch), c.texte) << c.patch.path.toStdString();
        // Written straight into the index's bytes, the same text.
        QByteArray octets("avant|");
        Bibliotheque::ajouterTexteRecherche(octets, c.patch);
        EXPECT_EQ(octets, "avant|" + c.texte.toUtf8()) << c.patch.path.toStdString();
    }
    // Texts that are not plain ASCII, and ASCII that folding changes.
    const Patch autres[] = {
        Patch(QStringLiteral("/Users/ana/Music/Été/Flûte_Solo.patch"), QStringLiteral("Ünï"), QStringLiteral("L\u2019Ami"),
              QStringLiteral("Flûte Solo"), QString(), 99),
        Patch(QStringLiteral("/Users/ana/Music/A..B/`Q`__R--S.patch"), QStringLiteral("V`-"), QStringLiteral("K.."),
              QStringLiteral("`Q`__R--S"), QString(), 99),
        Patch(QStringLiteral("/x"), QString(), QString(), QString(), QString(), 99),
    };
    // These add non-ASCII text, backticks and runs of separators that folding rewrites, and a
    // patch with nothing but a path; the byte writer must agree with the QString builder on each.
    for (const Patch& p : autres) {
        QByteArray octets;
        Bibliotheque::ajouterTexteRecherche(octets, p);
        EXPECT_EQ(octets, Bibliotheque::texteRecherche(p).toUtf8()) << p.path.toStdString();
    }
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
    // Words may come in any order, with any case, accents or apostrophe form, and extra blanks are
    // ignored. A blank or empty query finds nothing rather than everything. Found names are listed
    // in the tab's order.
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
        // Every case has fewer matches than the default limit, so total equals the list size.
        EXPECT_EQ(r.total, c.found.size()) << c.query.toStdString();
    }

    // A folder of the patch folder's path matches every entry below it.
    EXPECT_EQ(bib.chercher(QStringLiteral("music")).total, 8);

    // The libraries tab searches the disk instrument through the folders of its chemin.
    bib.setOnglet(Bibliotheque::kOngletLibraries);
    EXPECT_EQ(noms(bib.chercher(QStringLiteral("secret deep")).liste), QStringList{QStringLiteral("Cello Disk")});
    // Searched through the instrument's folders, not its path.
    EXPECT_EQ(bib.chercher(QStringLiteral("plain")).total, 0);
    // Flute is a plain patch, so it is not found on this tab.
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
    // The limits trace the cap: kLimiteRecherche gives 400; 10 gives 10; 0 gives an empty list;
    // 5000 gives all 1000. The total stays 1000 in every case, and the Oboe never counts.
    for (const Case& c : {Case{Bibliotheque::kLimiteRecherche, 400}, Case{10, 10}, Case{0, 0}, Case{5000, 1000}}) {
        const Bibliotheque::Resultat r = bib.chercher(QStringLiteral("horn"), c.limite);
        EXPECT_EQ(r.total, 1000) << c.limite;
        ASSERT_EQ(r.liste.size(), c.taille) << c.limite;
        // Finder order compares numbers by value, so Horn 2 comes before Horn 10 and position i
        // holds "Horn i".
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
    // The entries' texts lie side by side in the index, so this one's trailing "lib" sits next to
    // the next one's "rary"; "brar" must not match across that boundary.
    ASSERT_TRUE(Bibliotheque::texteRecherche(bib.patches()[0]).endsWith(QStringLiteral("lib")));
    EXPECT_EQ(bib.chercher(QStringLiteral("brar")).total, 0);
    EXPECT_EQ(bib.chercher(QStringLiteral("rary")).total, 1);
    EXPECT_EQ(bib.chercher(QStringLiteral("lib")).total, 1);
    // Words from one entry's name and vendor still match together.
    EXPECT_EQ(bib.chercher(QStringLiteral("one v")).total, 1);
}

TEST(Recherche, FinderOrderIsNumericAndCaseInsensitive)
{
    QStringList l{QStringLiteral("b"), QStringLiteral("Vol 10"), QStringLiteral("A"), QStringLiteral("vol 2"),
                  QStringLiteral("a10"), QStringLiteral("a2"), QStringLiteral("Écho"), QStringLiteral("Zeta")};
    // The sort ignores case, compares digit runs by value (a2 before a10, vol 2 before Vol 10) and
    // places É among the E words.
    tt::sortFinder(l);
    EXPECT_EQ(l, (QStringList{QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("a10"), QStringLiteral("b"),
                              QStringLiteral("Écho"), QStringLiteral("vol 2"), QStringLiteral("Vol 10"),
                              QStringLiteral("Zeta")}));
    // Equal for the collation, still one order.
    EXPECT_NE(tt::compareFinder(QStringLiteral("Acme"), QStringLiteral("ACME")), 0);
}

TEST(Recherche, TheIndexFindsWhatTheWholeSearchTextHolds)
{
    // The index keeps an entry's name apart from what it shares with its folder: a
    // search must still find exactly the entries whose whole search text holds
    // every word, over runs of entries indexed side by side, folders shared by
    // several vendors and banks, separators, accents and disk instruments.
    tt::test::TempHome home;
    // Names, vendors, banks and folder numbers repeat with different periods, so many entries
    // share folders while differing in name.
    const QStringList noms{QStringLiteral("Violins"), QStringLiteral("Flûte_Solo"), QStringLiteral("Mark-Tree"),
                           QStringLiteral("L\u2019Ami"), QStringLiteral("Lib.Rary"), QStringLiteral("x")};
    const QStringList editeurs{QStringLiteral("Acme"), QStringLiteral("Ünï Co"), QStringLiteral("Lib")};
    const QStringList banques{QStringLiteral("Strings"), QStringLiteral("Bells-2"), QString()};
    QList<Patch> tous;
    for (int i = 0; i < 9000; ++i) {
        const QString nom = noms.at(i % noms.size()) + QStringLiteral(" %1").arg(i % 97);
        const QString editeur = editeurs.at(i % 3);
        // The bank changes every third entry and the vendor every entry, so each vendor meets each
        // bank, including the empty one.
        const QString banque = banques.at((i / 3) % 3);
        const QString dossier = QStringLiteral("/Users/ana/Music/%1/z%2 Rary").arg(editeur).arg(i % 5);
        // Every eleventh entry is a disk instrument (i = 0 is "Violins 0" by Acme in Strings). Its
        // chemin lies in the same folder as the .patch entries, so both tabs have entries to
        // search.
        if (i % 11 == 0)
            tous << Patch(QStringLiteral("disk:%1").arg(i), editeur, banque, nom, QString(), 99, QString(),
                          QStringLiteral("Kontakt"), dossier + u'/' + nom + QStringLiteral(".nki"));
        else
            tous << Patch(dossier + u'/' + nom + QStringLiteral(".patch"), editeur, banque, nom, QString(), 99);
    }
    Bibliotheque bib;
    bib.setTous(tous);
    // The queries mix words split by separators, parts of words, vendor and bank words, folder
    // words, a number and single letters.
    const QStringList requetes{QStringLiteral("violins 5"), QStringLiteral("lib rary"), QStringLiteral("brary"),
                               QStringLiteral("rary z3"), QStringLiteral("flute solo uni"), QStringLiteral("bells-2 x"),
                               QStringLiteral("l'ami acme"), QStringLiteral("tree 1 strings"), QStringLiteral("music"),
                               QStringLiteral("ana lib.rary 4"), QStringLiteral("s v"), QStringLiteral("nothing")};
    for (const QString& onglet : {Bibliotheque::kOngletPatches, Bibliotheque::kOngletLibraries}) {
        bib.setOnglet(onglet);
        for (const QString& requete : requetes) {
            // The expected list is a plain scan: the query is folded by cle and split on blanks,
            // each word must occur in the entry's whole search text, and the order follows
            // bib.patches() after setOnglet.
            const QStringList mots = Bibliotheque::cle(requete).split(u' ', Qt::SkipEmptyParts);
            QStringList attendus;
            for (const Patch& p : bib.patches()) {
                const QString texte = Bibliotheque::texteRecherche(p);
                if (std::all_of(mots.cbegin(), mots.cend(), [&](const QString& mot) { return texte.contains(mot); }))
                    attendus << p.id();
            }
            // A limit far above 9000 means the list is never cut, so it must match the scan
            // exactly.
            const Bibliotheque::Resultat r = bib.chercher(requete, 100000);
            QStringList trouves;
            for (const Patch& p : r.liste)
                trouves << p.id();
            EXPECT_EQ(trouves, attendus) << requete.toStdString() << " / " << onglet.toStdString();
            EXPECT_EQ(r.total, attendus.size());
        }
    }
}
