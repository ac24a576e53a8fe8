// The vendor grid's rules: its cards and badges, the drop rules, opening a vendor,
// the rename and new-folder prompts, and the undo header over the 30-step history.

#include "ui/rangementediteurs.h"

#include "parcourirtest.h"

#include "library/editeurs.h"
#include "platform/clock.h"
#include "support/guards.h"

#include <QSignalSpy>

using parcourir::entree;

namespace {

// Fixture that builds a window and binds `etat` and `bib` to its state and library. Members
// initialize in declaration order, so `f` has to stay declared above the two references that read
// it.
struct Grille {
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    Bibliotheque& bib = f.etat->bib();

    // Four Logic patches: Acme (two banks), Beta, Cirrus.
    Grille()
    {
        // Each entry gives vendor, bank, patch name and one more string. Acme gets two banks (Str
        // and Br), so its card reports 2 banks; Beta and Cirrus get one each.
        parcourir::chargerCache(f.home, etat,
                                {{QStringLiteral("Acme"), QStringLiteral("Str"), QStringLiteral("Violins"), QStringLiteral("violon")},
                                 {QStringLiteral("Acme"), QStringLiteral("Br"), QStringLiteral("Horns"), QStringLiteral("cor")},
                                 {QStringLiteral("Beta"), QStringLiteral("Br"), QStringLiteral("Tuba"), QStringLiteral("tuba")},
                                 {QStringLiteral("Cirrus"), QStringLiteral("Low"), QStringLiteral("Basses"), QStringLiteral("contrebasse")}});
    }
    // Keeps only the card names, so the checks below compare the order and nothing else.
    QStringList cartes() const
    {
        QStringList out;
        for (const auto& c : RangementEditeurs::cartes(etat))
            out << c.nom;
        return out;
    }
};

} // namespace

TEST(GrilleEditeurs, CardsFollowTheLibraryWithBankCountsAndTickedBadges)
{
    Grille g;
    // Finder order, each name once.
    EXPECT_EQ(g.cartes(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("Cirrus")}));
    // A card compares as name, bank count and ticked count. At start Acme has its two banks and no
    // ticked patch.
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).first(), (RangementEditeurs::Carte{QStringLiteral("Acme"), 2, 0}));

    // The badge follows the ticks of that vendor, from the first to the last.
    const QList<Patch> acme = g.bib.patches(QStringLiteral("Acme"), QStringLiteral("Str"))
                              + g.bib.patches(QStringLiteral("Acme"), QStringLiteral("Br"));
    // Ticking the first patch gives a badge of 1. The next call ticks both patches, the first one
    // again, and the badge becomes 2, so a patch already ticked is not counted twice.
    g.etat.cocher({acme.first()}, true);
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).first().coches, 1);
    g.etat.cocher(acme, true);
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).first().coches, 2);
    // The third card, Cirrus, stays at 0 because the ticks on Acme do not reach other vendors.
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).at(2).coches, 0);
    // The accessible text is built from the card's name and its ticked count only.
    EXPECT_EQ(RangementEditeurs::accessibilite(RangementEditeurs::cartes(g.etat).first()),
              QStringLiteral("Acme, 2 patch(es) choisi(s)"));
    g.etat.cocher(acme, false);
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).first().coches, 0);
    // The bank label takes a bare count and needs no card.
    EXPECT_EQ(RangementEditeurs::libelleBanques(2), QStringLiteral("2 banque(s)"));

    // A new folder is a card in its sorted place, even empty.
    RangementEditeurs::creerDossier(g.bib, QStringLiteral("Aa Orchestre"));
    // "Aa Orchestre" sorts before "Acme", so the empty folder becomes the first card, with 0
    // banks.
    EXPECT_EQ(g.cartes().first(), QStringLiteral("Aa Orchestre"));
    EXPECT_EQ(RangementEditeurs::cartes(g.etat).first().banques, 0);
}

TEST(GrilleEditeurs, DropRules)
{
    struct Cas {
        const char* quoi;
        QString texte;
        QString cible;
        std::optional<QString> source;
    };
    // Each case gives the dropped text, the target card and the expected source; nullopt means the
    // drop is refused. For example, "Acme\r\nBeta" on Acme is refused even though Beta follows,
    // because only the first line is looked at.
    const Cas cas[] = {
        {"a card onto another", QStringLiteral("Beta"), QStringLiteral("Acme"), QStringLiteral("Beta")},
        {"a card onto itself", QStringLiteral("Acme"), QStringLiteral("Acme"), std::nullopt},
        {"nothing", QString(), QStringLiteral("Acme"), std::nullopt},
        {"only empty lines", QStringLiteral("\n\r\n"), QStringLiteral("Acme"), std::nullopt},
        {"several texts: the first counts", QStringLiteral("Beta\nCirrus"), QStringLiteral("Acme"), QStringLiteral("Beta")},
        {"several texts whose first is the target", QStringLiteral("Acme\r\nBeta"), QStringLiteral("Acme"), std::nullopt},
        {"any text from elsewhere is a vendor name", QStringLiteral("Texte libre"), QStringLiteral("Acme"), QStringLiteral("Texte libre")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // `textes` splits the dropped text into lines, and `source` takes the first one and
        // refuses it when it equals the target.
        EXPECT_EQ(RangementEditeurs::source(RangementEditeurs::textes(c.texte), c.cible), c.source);
    }

    // A refused drop records nothing; an accepted one groups and records a step.
    Grille g;
    // Neither a drop of the target onto itself nor an empty list does anything: both return false,
    // and the history stays empty.
    EXPECT_FALSE(RangementEditeurs::deposer(g.bib, {QStringLiteral("Acme")}, QStringLiteral("Acme")));
    EXPECT_FALSE(RangementEditeurs::deposer(g.bib, {}, QStringLiteral("Acme")));
    EXPECT_TRUE(g.bib.historique().isEmpty());
    // Only Beta, the first name, is grouped into Acme, so Cirrus stays a card. Beta's Br bank
    // merges with Acme's Br, which then holds 2 patches, and one step named after Beta is
    // recorded.
    EXPECT_TRUE(RangementEditeurs::deposer(g.bib, {QStringLiteral("Beta"), QStringLiteral("Cirrus")}, QStringLiteral("Acme")));
    EXPECT_EQ(g.cartes(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Cirrus")}));
    EXPECT_EQ(g.bib.banques(QStringLiteral("Acme")), (QStringList{QStringLiteral("Br"), QStringLiteral("Str")}));
    EXPECT_EQ(g.bib.patches(QStringLiteral("Acme"), QStringLiteral("Br")).size(), 2);
    ASSERT_EQ(g.bib.historique().size(), 1);
    EXPECT_EQ(g.bib.historique().first().texte, QStringLiteral("« Beta » rangé dans « Acme »"));
}

TEST(GrilleEditeurs, OpeningAVendorChoosesItsFirstBank)
{
    Grille g;
    RangementEditeurs::ouvrir(g.etat, QStringLiteral("Acme"));
    EXPECT_EQ(g.etat.editeur(), QStringLiteral("Acme"));
    // Br comes before Str in Finder order, so Br is the bank chosen.
    EXPECT_EQ(g.etat.banque(), QStringLiteral("Br"));
    // A folder with nothing in it opens with no bank.
    RangementEditeurs::creerDossier(g.bib, QStringLiteral("Vide"));
    RangementEditeurs::ouvrir(g.etat, QStringLiteral("Vide"));
    EXPECT_EQ(g.etat.editeur(), QStringLiteral("Vide"));
    EXPECT_EQ(g.etat.banque(), std::nullopt);
}

TEST(GrilleEditeurs, RenameNewFolderAndEmptying)
{
    Grille g;
    // Blank and unchanged names change nothing and record nothing.
    for (const QString& nom : {QString(), QStringLiteral(" \t "), QStringLiteral("Acme")})
        RangementEditeurs::renommer(g.bib, QStringLiteral("Acme"), nom);
    RangementEditeurs::creerDossier(g.bib, QStringLiteral("  "));
    EXPECT_TRUE(g.bib.historique().isEmpty());

    RangementEditeurs::renommer(g.bib, QStringLiteral("Acme"), QStringLiteral("Zeta"));
    // The renamed vendor moves to its sorted place, after Beta and Cirrus.
    EXPECT_EQ(g.cartes(), (QStringList{QStringLiteral("Beta"), QStringLiteral("Cirrus"), QStringLiteral("Zeta")}));
    EXPECT_EQ(g.bib.historique().first().texte, QStringLiteral("« Acme » renommé « Zeta »"));

    // A name already listed records a step and changes nothing else.
    const Editeurs::Instantane avant = Editeurs::instantane();
    RangementEditeurs::creerDossier(g.bib, QStringLiteral("Zeta"));
    // Counting the steps so far: the rename, then the refused folder, gives 2.
    EXPECT_EQ(g.bib.historique().size(), 2);
    EXPECT_EQ(Editeurs::instantane(), avant);

    // Emptying brings the old name back; emptying a card that holds nothing still records a step.
    RangementEditeurs::vider(g.bib, QStringLiteral("Zeta"));
    EXPECT_EQ(g.cartes(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("Cirrus")}));
    RangementEditeurs::vider(g.bib, QStringLiteral("Beta"));
    // The steps counted here are the rename, the duplicate folder, emptying Zeta and emptying
    // Beta, which makes 4. The history's first entry is the newest.
    EXPECT_EQ(g.bib.historique().size(), 4);
    EXPECT_EQ(g.bib.historique().first().texte, QStringLiteral("« Beta » vidé"));
}

TEST(GrilleEditeurs, TheHeaderShowsTheHintThenTheNewestStepThenTheMenuOfAtMostThirty)
{
    // The clock is fixed at 9:05 so the time shown in front of each step can be predicted.
    tt::test::VirtualTime temps(QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
    Grille g;
    using E = RangementEditeurs::Entete;
    // With no history the header is its default value, which shows the hint.
    EXPECT_EQ(RangementEditeurs::entete(g.bib), E{});
    EXPECT_TRUE(RangementEditeurs::entete(g.bib).indice);

    const Editeurs::Instantane origine = Editeurs::instantane();
    RangementEditeurs::creerDossier(g.bib, QStringLiteral("D1"));
    E un = RangementEditeurs::entete(g.bib);
    EXPECT_FALSE(un.indice);
    EXPECT_EQ(un.dernier, QStringLiteral("dossier « D1 » créé"));
    EXPECT_FALSE(un.menu);

    // Steps D2 to D31 are each made one minute later, so D31 is stamped 9:35. That makes 31 steps
    // in all, but only 30 are listed: D1's step falls out, and D2 is the oldest left.
    for (int i = 2; i <= 31; ++i) {
        temps->advance(std::chrono::minutes(1));
        RangementEditeurs::creerDossier(g.bib, QStringLiteral("D%1").arg(i));
    }
    const E trente = RangementEditeurs::entete(g.bib);
    EXPECT_TRUE(trente.menu);
    EXPECT_EQ(trente.titreMenu, QStringLiteral("Historique (30)"));
    ASSERT_EQ(trente.items.size(), 30);
    // The menu item's time uses the current locale's short format, so the expected text is built
    // the same way.
    const QString heure = QLocale().toString(QTime(9, 35), QLocale::ShortFormat);
    EXPECT_EQ(trente.items.first(), heure + QStringLiteral(" · dossier « D31 » créé"));
    EXPECT_TRUE(trente.items.last().endsWith(QStringLiteral(" · dossier « D2 » créé")));

    // Choosing the oldest listed step restores the files as they were before it
    // and empties the history; Défaire undoes the newest only.
    g.bib.annuler(g.bib.historique().at(1));
    EXPECT_EQ(RangementEditeurs::entete(g.bib).items.size(), 28);
    g.bib.annuler();
    EXPECT_EQ(RangementEditeurs::entete(g.bib).items.size(), 27);
    g.bib.annuler(g.bib.historique().last());
    EXPECT_TRUE(RangementEditeurs::entete(g.bib).indice);
    // D1's step is no longer in the history, so undoing the oldest listed step (D2) leaves D1 on
    // disk. That is also why the files differ from the first snapshot.
    EXPECT_TRUE(g.cartes().contains(QStringLiteral("D1")));
    EXPECT_FALSE(g.cartes().contains(QStringLiteral("D2")));
    EXPECT_NE(Editeurs::instantane(), origine);
}
