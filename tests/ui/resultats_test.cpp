// The search results' rules: blocks per vendor with banks and patches in Finder
// order, the summary with its suffix past 400, the rows of the model and the jump
// to a vendor.

#include "ui/resultats.h"

#include "parcourirtest.h"

using parcourir::entree;
using parcourir::noms;
using parcourir::serie;

// `resume` takes the total number of matches and the number listed. The suffix appears only when
// the total is larger: 523 over 400 gets it, 400 over 400 does not.
TEST(ResultatsRecherche, SummaryAndThe400ResultSuffix)
{
    struct Cas {
        qsizetype total;
        qsizetype listes;
        QString texte;
    };
    const Cas cas[] = {
        {0, 0, QStringLiteral("Aucun patch ne correspond.")},
        {523, 400, QStringLiteral("523 patch(es) — les 400 premiers, précisez votre recherche")},
        {400, 400, QStringLiteral("400 patch(es)")},
        {1, 1, QStringLiteral("1 patch(es)")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Resultats::resume(c.total, c.listes), c.texte);
    // From here to the end of the test, the texts are in English.
    tt::test::Language anglais{"en"};
    EXPECT_EQ(Resultats::resume(523, 400), QStringLiteral("523 patch(es) — the first 400, refine your search"));
}

TEST(ResultatsRecherche, BlocksGroupVendorsBanksAndPatchesInFinderOrder)
{
    const QList<Patch> liste{
        entree(QStringLiteral("Vendeur"), QStringLiteral("Vol 10"), QStringLiteral("Horn 10")),
        entree(QStringLiteral("acme"), QStringLiteral("B"), QStringLiteral("X")),
        entree(QStringLiteral("Vendeur"), QStringLiteral("Vol 2"), QStringLiteral("Horn 10")),
        entree(QStringLiteral("Vendeur"), QStringLiteral("Vol 2"), QStringLiteral("Horn 2")),
        entree(QStringLiteral("Beta"), QStringLiteral("B"), QStringLiteral("Y")),
    };
    const QList<Resultats::Bloc> blocs = Resultats::blocs(liste);
    ASSERT_EQ(blocs.size(), 3);
    // Vendors sort without regard to case, so "acme" comes before "Beta", and the id keeps its
    // original case.
    EXPECT_EQ(blocs.at(0).id, QStringLiteral("acme"));
    EXPECT_EQ(blocs.at(1).id, QStringLiteral("Beta"));
    const Resultats::Bloc& v = blocs.at(2);
    EXPECT_EQ(v.n(), 3);
    ASSERT_EQ(v.banques.size(), 2);
    // Numbers inside names compare by value: "Vol 2" before "Vol 10", and "Horn 2" before "Horn
    // 10".
    EXPECT_EQ(v.banques.at(0).first, QStringLiteral("Vol 2"));
    EXPECT_EQ(noms(v.banques.at(0).second), (QStringList{QStringLiteral("Horn 2"), QStringLiteral("Horn 10")}));
    EXPECT_EQ(v.banques.at(1).first, QStringLiteral("Vol 10"));
}

TEST(ResultatsRecherche, TheModelShowsTheFirst400MatchesAndOpensAVendorOnItsFirstBank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // 523 matches over two vendors; the first 400 in the library's order.
    QList<Patch> tous = serie(QStringLiteral("Zeta"), QStringLiteral("B"), QStringLiteral("Pad"), 300)
                        + serie(QStringLiteral("Alpha"), QStringLiteral("A"), QStringLiteral("Pad"), 223);
    // "Autre chose" does not match "pad", so the matches stay at 300 + 223 = 523.
    tous << entree(QStringLiteral("Alpha"), QStringLiteral("A"), QStringLiteral("Autre chose"));
    etat.bib().setTous(tous);
    ModeleResultats m(etat);
    // Four patches go on each row.
    m.setColonnes(4);
    etat.setRecherche(QStringLiteral("pad"));
    EXPECT_EQ(m.resume(), QStringLiteral("523 patch(es) — les 400 premiers, précisez votre recherche"));
    qsizetype somme = 0;
    for (const Resultats::Bloc& b : m.blocs())
        somme += b.n();
    // The first 400 in library order are Zeta's 300 and then 100 of Alpha's. The blocks are
    // sorted, so Alpha comes first with 100.
    EXPECT_EQ(somme, 400);
    ASSERT_EQ(m.blocs().size(), 2);
    EXPECT_EQ(m.blocs().at(0).id, QStringLiteral("Alpha"));
    EXPECT_EQ(m.blocs().at(0).n(), 100);
    // Summary; Alpha: header, bank, 25 rows of four; Zeta: header, bank, 75 rows.
    EXPECT_EQ(m.rowCount(), 1 + 2 + 25 + 2 + 75);
    // Row 0 is the summary, row 1 Alpha's header and row 2 its bank, so row 3 holds the first four
    // patches.
    EXPECT_EQ(m.data(m.index(3)).toString(), QStringLiteral("Pad 1 | Pad 2 | Pad 3 | Pad 4"));
    // Alpha's 25 rows are rows 3 to 27, so row 27 closes the block.
    EXPECT_TRUE(m.ligne(27).finBloc);
    EXPECT_FALSE(m.ligne(26).finBloc);
    m.setColonnes(3);
    // With three columns, Alpha needs 34 rows (100 / 3, rounded up) and Zeta needs 100.
    EXPECT_EQ(m.rowCount(), 1 + 2 + 34 + 2 + 100);

    // Ticking here is ticking everywhere.
    const Patch premier = m.patchesLigne(3).first();
    etat.cocher({premier}, true);
    EXPECT_TRUE(m.estCoche(premier));

    // "Ouvrir l’éditeur" on a vendor whose banks are B and A opens A.
    etat.setRecherche(QString());
    etat.bib().setTous({entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Horn")),
                        entree(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Horn 2"))});
    etat.setRecherche(QStringLiteral("horn"));
    ASSERT_EQ(m.blocs().size(), 1);
    Resultats::ouvrirEditeur(etat, m.blocs().first());
    EXPECT_EQ(etat.editeur(), QStringLiteral("V"));
    EXPECT_EQ(etat.banque(), QStringLiteral("A"));
    EXPECT_TRUE(etat.recherche().isEmpty());
    EXPECT_EQ(m.resume(), QStringLiteral("Aucun patch ne correspond."));
    EXPECT_EQ(m.rowCount(), 1);
}
