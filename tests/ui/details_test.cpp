// The rules of the vendor and family details, the bank creation button and the
// duplicate-name warning: rows and counts, what a click chooses, the bank context
// menu on each tab, the captions of the creation button, and the other patches of
// a duplicate name.

#include "ui/details.h"
#include "ui/generation.h"
#include "ui/nomendouble.h"

#include "parcourirtest.h"

#include "state/etat.h"

using parcourir::Champs;
using parcourir::entree;
using parcourir::noms;
using parcourir::serie;

namespace {

Champs joueur(const char* source)
{
    Champs c;
    c.source = QString::fromLatin1(source);
    return c;
}

QStringList titres(const QList<Details::Ligne>& lignes)
{
    QStringList out;
    for (const auto& l : lignes)
        out << l.titre;
    return out;
}

} // namespace

// The vendor V has two banks, "Vol 10" with 12 patches and "Vol 2" with 3. A row is {title,
// ticked, total, open}, so ticking three patches of "Vol 10" while "Vol 2" is open gives rows (Vol
// 2, 0, 3, true) and (Vol 10, 3, 12, false).
TEST(DetailEditeur, BankRowsCountTheTickedPatchesAgainstTheBank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const QList<Patch> a = serie(QStringLiteral("V"), QStringLiteral("Vol 10"), QStringLiteral("P"), 12);
    const QList<Patch> b = serie(QStringLiteral("V"), QStringLiteral("Vol 2"), QStringLiteral("P"), 3);
    etat.bib().setTous(a + b);
    // Opening "Vol 2" sets the fourth field of its row to true and makes patchesOuverts return its
    // three patches.
    etat.setBanque(QStringLiteral("Vol 2"));
    // Only the first three patches of "Vol 10" are ticked, so that row counts 3 of 12 and the open
    // bank's row counts 0.
    etat.cocher(a.mid(0, 3), true);
    const QList<Details::Ligne> lignes = Details::banquesEditeur(etat, QStringLiteral("V"));
    // Rows come in numeric-aware order: "Vol 2" before "Vol 10", although "Vol 10" comes first in
    // plain string order.
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes.at(0), (Details::Ligne{QStringLiteral("Vol 2"), 0, 3, true}));
    EXPECT_EQ(lignes.at(1), (Details::Ligne{QStringLiteral("Vol 10"), 3, 12, false}));
    EXPECT_EQ(Details::patchesOuverts(etat, QStringLiteral("V")).size(), 3);
    // A bank the vendor does not have shows an empty list; a vendor without banks, no row.
    etat.setBanque(QStringLiteral("Absente"));
    EXPECT_TRUE(Details::patchesOuverts(etat, QStringLiteral("V")).isEmpty());
    // A vendor with no patches in the library yields no rows at all.
    EXPECT_TRUE(Details::banquesEditeur(etat, QStringLiteral("Personne")).isEmpty());
}

// Every patch but one is built with the field "violon", and the test expects those in the family
// "cordes". alpha's patch built with "cor" is left out of that family. Multi holds two banks of 7
// and 5 patches.
TEST(DetailFamille, VendorsInFinderOrderAndAClickChoosesTheOnlyBank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const Champs cordes{QStringLiteral("violon")};
    QList<Patch> tous;
    tous << entree(QStringLiteral("Studio 10"), QStringLiteral("A"), QStringLiteral("x"), cordes)
         << entree(QStringLiteral("Studio 2"), QStringLiteral("A"), QStringLiteral("x"), cordes)
         << entree(QStringLiteral("Brass"), QStringLiteral("A"), QStringLiteral("x"), cordes)
         << entree(QStringLiteral("alpha"), QStringLiteral("A"), QStringLiteral("x"), cordes)
         << entree(QStringLiteral("alpha"), QStringLiteral(""), QStringLiteral("y"), cordes)
         << entree(QStringLiteral("alpha"), QStringLiteral("B"), QStringLiteral("z"), Champs{QStringLiteral("cor")});
    tous += serie(QStringLiteral("Multi"), QStringLiteral("Un"), QStringLiteral("m"), 7, cordes);
    tous += serie(QStringLiteral("Multi"), QStringLiteral("Deux"), QStringLiteral("m"), 5, cordes);
    etat.bib().setTous(tous);

    // Groups for the family "cordes" are expected one per vendor, sorted without regard to case
    // and with numbers compared by value: alpha, Brass, Multi, Studio 2, Studio 10.
    const QList<Details::Groupe> groupes = Details::groupes(etat.bib(), QStringLiteral("cordes"));
    QStringList editeurs;
    for (const auto& g : groupes)
        editeurs << g.editeur;
    EXPECT_EQ(editeurs, (QStringList{QStringLiteral("alpha"), QStringLiteral("Brass"), QStringLiteral("Multi"),
                                     QStringLiteral("Studio 2"), QStringLiteral("Studio 10")}));

    // A vendor row counts its patches of this family only.
    const Details::Groupe& multi = groupes.at(2);
    // Three of Multi's 7 + 5 = 12 patches in the family are ticked, so its row reads 3 of 12 and
    // is not the chosen vendor.
    etat.cocher(multi.patches().mid(0, 3), true);
    EXPECT_EQ(Details::lignesEditeurs(etat, groupes).at(2), (Details::Ligne{QStringLiteral("Multi"), 3, 12, false}));
    // alpha counts 2: its patches x and y, in banks "A" and "", are in the family, and z in "B" is
    // not.
    EXPECT_EQ(Details::lignesEditeurs(etat, groupes).at(0).total, 2);

    // Two banks: the bank choice is cleared; one bank: it is chosen with the vendor.
    etat.setBanque(QStringLiteral("Un"));
    // Multi has two banks, so choosing it clears the bank "Un" set just before, and no bank entry
    // is chosen.
    Details::choisirEditeur(etat, multi);
    EXPECT_EQ(etat.editeur(), QStringLiteral("Multi"));
    EXPECT_EQ(etat.banque(), std::nullopt);
    EXPECT_EQ(Details::groupeChoisi(groupes, etat), &multi);
    EXPECT_EQ(Details::entreeChoisie(multi, etat), nullptr);
    // Brass has the single bank "A", so choosing the vendor also chooses that bank.
    Details::choisirEditeur(etat, groupes.at(1));
    EXPECT_EQ(etat.banque(), QStringLiteral("A"));
    ASSERT_NE(Details::entreeChoisie(groupes.at(1), etat), nullptr);

    // A bank without a name is listed under the vendor's name; its rename starts from "".
    const Details::Groupe& alpha = groupes.at(0);
    // alpha's unnamed bank is titled with the vendor name and listed before "A".
    EXPECT_EQ(titres(Details::lignesBanques(etat, alpha)), (QStringList{QStringLiteral("alpha"), QStringLiteral("A")}));
    // Renaming the unnamed bank keeps the empty name as the bank of the reference, so the text
    // being edited starts empty.
    Details::renommer(etat, QStringLiteral("alpha"), QString());
    EXPECT_EQ(etat.nomBanque(), QString());
    EXPECT_EQ(etat.renommage(), (BanqueRef{QStringLiteral("alpha"), QString()}));

    // A chosen vendor that has nothing in this family: no group.
    etat.setEditeur(QStringLiteral("Personne"));
    // A chosen vendor with no group in this family yields a null group rather than a stale one.
    EXPECT_EQ(Details::groupeChoisi(groupes, etat), nullptr);
}

// Bank B holds one patch each for the players Kontakt, SINE, Spitfire and UVI, and one with no
// player. Only the Kontakt and SINE patches become creation candidates.
TEST(DetailsBanque, TheContextMenuOffersCreationOnTheDiskTabOnlyAndTheNameOfOrigin)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const QList<Patch> banque{entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("k1"), joueur("Kontakt")),
                              entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("s1"), joueur("SINE")),
                              entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("sp"), joueur("Spitfire")),
                              entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("u"), joueur("UVI")),
                              entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("p"))};
    const QList<Patch> spitfire{entree(QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("sp"), joueur("Spitfire"))};

    // On the Logic-patches tab the menu offers no creation entry at all.
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);
    EXPECT_FALSE(Details::menu(etat, QStringLiteral("V"), QStringLiteral("B"), banque).creation);

    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    const Details::Menu m = Details::menu(etat, QStringLiteral("V"), QStringLiteral("B"), banque);
    EXPECT_TRUE(m.creation);
    EXPECT_TRUE(m.creationActive);
    // The candidates are k1 and s1, so the caption counts 2; the Spitfire, UVI and player-less
    // patches are skipped.
    EXPECT_EQ(noms(m.candidats), (QStringList{QStringLiteral("k1"), QStringLiteral("s1")}));
    EXPECT_EQ(m.texteCreation, QStringLiteral("Créer les patches de cette banque (2)"));
    // A bank with only Spitfire patches still shows the entry, but disabled, with a count of 0.
    const Details::Menu sp = Details::menu(etat, QStringLiteral("V"), QStringLiteral("S"), spitfire);
    EXPECT_TRUE(sp.creation);
    EXPECT_FALSE(sp.creationActive);
    EXPECT_EQ(sp.texteCreation, QStringLiteral("Créer les patches de cette banque (0)"));
    // Bank B was never renamed, so the menu offers no name of origin.
    EXPECT_FALSE(m.origine);
}

// The library records a rename from "Origine" to "Nouveau", and the menu offers to go back to the
// name of origin.
TEST(DetailsBanque, GoingBackToTheNameOfOriginKeepsTheOpenBank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    etat.bib().setTous({entree(QStringLiteral("V"), QStringLiteral("Origine"), QStringLiteral("x")),
                        entree(QStringLiteral("V"), QStringLiteral("Autre"), QStringLiteral("y"))});
    etat.bib().renommerBanque(QStringLiteral("V"), QStringLiteral("Origine"), QStringLiteral("Nouveau"));
    // After the rename the vendor's banks read "Autre", then "Nouveau", in sorted order.
    ASSERT_EQ(etat.bib().banques(QStringLiteral("V")), (QStringList{QStringLiteral("Autre"), QStringLiteral("Nouveau")}));
    const Details::Menu m = Details::menu(etat, QStringLiteral("V"), QStringLiteral("Nouveau"), {});
    ASSERT_EQ(m.origine, QStringLiteral("Origine"));
    EXPECT_EQ(m.texteOrigine, QStringLiteral("Revenir au nom d’origine (Origine)"));
    // "Autre" was never renamed, so it has no name of origin.
    EXPECT_FALSE(Details::menu(etat, QStringLiteral("V"), QStringLiteral("Autre"), {}).origine);

    etat.setBanque(QStringLiteral("Nouveau"));
    // Going back while "Nouveau" is open moves the open bank to "Origine" as well, and its one
    // patch is still found under the old name.
    Details::revenir(etat, QStringLiteral("V"), QStringLiteral("Nouveau"), *m.origine);
    EXPECT_EQ(etat.banque(), QStringLiteral("Origine"));
    EXPECT_EQ(etat.bib().patches(QStringLiteral("V"), QStringLiteral("Origine")).size(), 1);

    // A bank that is not open: the open bank stays.
    etat.bib().renommerBanque(QStringLiteral("V"), QStringLiteral("Autre"), QStringLiteral("Encore"));
    // Here the reverted bank "Encore" is not the open one, so the open bank "Origine" is left as
    // it is.
    Details::revenir(etat, QStringLiteral("V"), QStringLiteral("Encore"), QStringLiteral("Autre"));
    EXPECT_EQ(etat.banque(), QStringLiteral("Origine"));
}

TEST(BoutonGenerer, CaptionsForThreeSevenTwentyAndAHundredKontaktInstruments)
{
    // Each pair is {number of Kontakt instruments, expected minutes}. The minutes grow more slowly
    // than the count: 1, 3 and 6 all give 1 min, 7 gives 2, 20 gives 3 and 100 gives 15.
    const std::pair<qsizetype, qsizetype> cas[] = {{1, 1}, {3, 1}, {6, 1}, {7, 2}, {20, 3}, {100, 15}};
    for (const auto& [n, minutes] : cas)
        EXPECT_EQ(Generation::legende(n), QStringLiteral("environ %1 min · Kontakt s’ouvre dans Template").arg(minutes)) << n;
    // With zero Kontakt instruments the caption switches to the SINE wording, which shows no
    // minutes.
    EXPECT_EQ(Generation::legende(0), QStringLiteral("SINE : quelques secondes, sans ouvrir Logic"));
}

TEST(BoutonGenerer, WhatTheButtonShowsForABank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // instruments builds, for each {player, n}, a series of n patches in vendor V, bank B, named
    // after the player and given that player as source.
    auto instruments = [](std::initializer_list<std::pair<const char*, int>> joueurs) {
        QList<Patch> out;
        for (const auto& [j, n] : joueurs)
            out += serie(QStringLiteral("V"), QStringLiteral("B"), QString::fromLatin1(j), n, joueur(j));
        return out;
    };
    struct Cas {
        const char* quoi;
        QList<Patch> patches;
        bool bandeau;
        bool rangee;
        qsizetype creables;
        QString legende;
    };
    // Kontakt 3 + SINE 2 gives 5 patches that can be created and the 1-minute caption for 3
    // Kontakt instruments. Spitfire alone gives the banner only. Spitfire 2 with Kontakt 7 gives
    // both, with only the 7 counted, so the caption shows 2 min. UVI and player-less patches give
    // nothing.
    const Cas cas[] = {
        {"three Kontakt and two SINE", instruments({{"Kontakt", 3}, {"SINE", 2}}), false, true, 5,
         QStringLiteral("environ 1 min · Kontakt s’ouvre dans Template")},
        {"SINE only", instruments({{"SINE", 4}}), false, true, 4, QStringLiteral("SINE : quelques secondes, sans ouvrir Logic")},
        {"Spitfire only: the banner, no row", instruments({{"Spitfire", 3}}), true, false, 0, {}},
        {"Spitfire and Kontakt: both, Kontakt counted", instruments({{"Spitfire", 2}, {"Kontakt", 7}}), true, true, 7,
         QStringLiteral("environ 2 min · Kontakt s’ouvre dans Template")},
        {"other players only: nothing", instruments({{"UVI", 3}, {"patch", 2}}), false, false, 0, {}},
    };
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Generation::Bouton b = Generation::bouton(etat, c.patches);
        EXPECT_EQ(b.bandeau, c.bandeau);
        EXPECT_EQ(b.rangee, c.rangee);
        EXPECT_EQ(b.creables.size(), c.creables);
        // The caption, label and enabled state are checked only when the creation row is shown.
        if (b.rangee) {
            EXPECT_EQ(b.legende, c.legende);
            EXPECT_EQ(b.libelle, QStringLiteral("Créer les patches de cette banque (%1)").arg(c.creables));
            EXPECT_TRUE(b.actif);
        }
    }
    // The Logic-patches tab shows neither.
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);
    // On the Logic-patches tab a bank with both Spitfire and Kontakt shows neither the banner nor
    // the row.
    const Generation::Bouton rien = Generation::bouton(etat, instruments({{"Spitfire", 1}, {"Kontakt", 1}}));
    EXPECT_FALSE(rien.bandeau);
    EXPECT_FALSE(rien.rangee);
}

TEST(TriangleDoublon, TheOtherPatchesOfTheNameAndTheRemedy)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const Patch a = entree(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Legato Strings"));
    const Patch b = entree(QStringLiteral("W"), QStringLiteral("B"), QStringLiteral("Legato Strings"));
    Champs usine;
    // A path inside the Logic application bundle marks this Horn patch as a factory patch, so its
    // remedy text differs from a user patch's.
    usine.chemin = QStringLiteral("/Applications/Logic Pro X.app/Contents/Patches/Horn.patch");
    const Patch factory = entree(QStringLiteral("Apple"), QStringLiteral("Orchestral"), QStringLiteral("Horn"), usine);
    const Patch user = entree(QStringLiteral("Moi"), QStringLiteral("Cuivres"), QStringLiteral("Horn"));
    const Patch minuscule = entree(QStringLiteral("Moi"), QStringLiteral("Cuivres"), QStringLiteral("horn"));
    QList<Patch> tous{a, b, factory, user, minuscule};
    tous += serie(QStringLiteral("X"), QStringLiteral("Neuf"), QStringLiteral("Pad"), 1);
    for (int i = 0; i < 8; ++i)
        tous << entree(QStringLiteral("X%1").arg(i), QStringLiteral("Neuf"), QStringLiteral("Pad 1"));
    etat.bib().setTous(tous);
    const Bibliotheque& bib = etat.bib();

    EXPECT_TRUE(bib.enDouble(a));
    // "Legato Strings" exists in V › A and W › B, so each copy lists the other, formatted as a
    // bullet, vendor and bank.
    const QList<Patch> autresA = NomEnDouble::autres(bib, a);
    ASSERT_EQ(autresA.size(), 1);
    EXPECT_EQ(NomEnDouble::ligne(autresA.first()), QStringLiteral("• W › B"));
    EXPECT_EQ(NomEnDouble::remede(a), QStringLiteral("Solution : ⚙︎ › Renommer mes patches en double (ajoute "
                                                     "l’abréviation de la banque devant le nom)."));
    // A factory patch's remedy; the user patch lists the factory one (case counts).
    EXPECT_TRUE(NomEnDouble::remede(factory).startsWith(QStringLiteral("C’est un patch Apple")));
    EXPECT_EQ(NomEnDouble::autres(bib, user).size(), 1);
    EXPECT_EQ(NomEnDouble::ligne(NomEnDouble::autres(bib, user).first()), QStringLiteral("• Apple › Orchestral"));
    // "horn" differs from "Horn" only by case and is not treated as a duplicate, so it lists no
    // other patches.
    EXPECT_FALSE(bib.enDouble(minuscule));
    EXPECT_TRUE(NomEnDouble::autres(bib, minuscule).isEmpty());
    // Nine of one name: six others listed, in the tab's order.
    const QList<Patch> neuf = NomEnDouble::autres(bib, tous.at(5));
    ASSERT_EQ(neuf.size(), 6);
    EXPECT_EQ(neuf.first().vendor, QStringLiteral("X0"));
    EXPECT_EQ(neuf.last().vendor, QStringLiteral("X5"));
}
