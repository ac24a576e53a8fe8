// The family grid's rules: the reorder table (hidden keys kept in place), refused
// drops, the stored order, the default order, the cards and opening a family.

#include "ui/ordrefamilles.h"

#include "parcourirtest.h"

#include "library/familles.h"
#include "platform/defaults.h"

using parcourir::Champs;
using parcourir::entree;

namespace {

// Splits on single spaces and drops empty parts, so "a  b" gives {"a","b"}; used for both the
// input and the expected orders.
QStringList liste(const char* texte)
{
    return QString::fromLatin1(texte).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// deplacer takes the current order, the dragged texts and the target key, and returns the new
// order or nullopt when it refuses the drop.
TEST(GrilleFamilles, ReorderTable)
{
    struct Cas {
        const char* quoi;
        const char* ordre;
        QStringList textes;
        const char* cible;
        const char* attendu; // nullptr: refused
    };
    // Traced on the first row: cordes is removed and goes back in just after bois, since it moved
    // towards the end, giving "cuivres bois cordes percussions claviers". A move towards the start
    // lands just before the target. With several texts only the first is moved. A drop is refused
    // when it lands on the dragged key itself, when no text is given, when the text is not in the
    // order, or when the target is not in it.
    const Cas cas[] = {
        {"towards the end: just after the target", "cordes cuivres bois percussions claviers", {QStringLiteral("cordes")},
         "bois", "cuivres bois cordes percussions claviers"},
        {"towards the start: just before the target", "cordes cuivres bois percussions claviers",
         {QStringLiteral("percussions")}, "cuivres", "cordes percussions cuivres bois claviers"},
        {"a hidden key (bois) keeps its place", "cordes cuivres bois percussions", {QStringLiteral("percussions")},
         "cuivres", "cordes percussions cuivres bois"},
        {"dragged past a hidden key", "cordes cuivres bois percussions", {QStringLiteral("cordes")}, "percussions",
         "cuivres bois percussions cordes"},
        {"onto the neighbour after", "cordes cuivres bois", {QStringLiteral("cordes")}, "cuivres", "cuivres cordes bois"},
        {"only the first text counts", "cordes cuivres bois", {QStringLiteral("bois"), QStringLiteral("cordes")}, "cordes",
         "bois cordes cuivres"},
        {"onto itself", "cordes cuivres bois", {QStringLiteral("bois")}, "bois", nullptr},
        {"no text", "cordes cuivres bois", {}, "bois", nullptr},
        {"a vendor name from another page", "cordes cuivres bois", {QStringLiteral("Spitfire Audio")}, "bois", nullptr},
        {"a target not in the order", "cordes cuivres bois", {QStringLiteral("bois")}, "violon", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const std::optional<QStringList> o = OrdreFamilles::deplacer(liste(c.ordre), c.textes, QString::fromLatin1(c.cible));
        // A nullptr in attendu means the result must be nullopt, not an unchanged list.
        if (c.attendu)
            EXPECT_EQ(o, liste(c.attendu));
        else
            EXPECT_EQ(o, std::nullopt);
    }
}

// deposer writes the new order to the stored defaults at once; a refused drop returns false and
// leaves both the state and the defaults alone; ordreParDefaut removes the stored key instead of
// writing the default list.
TEST(GrilleFamilles, ADropIsStoredAtOnceARefusedOneChangesNothingAndTheDefaultOrderForgetsIt)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const QString cle = QStringLiteral("ordreFamilles");
    // A fresh state has no stored order and uses Familles::ordreDefaut, an eleven-key list
    // starting with cordes.
    EXPECT_EQ(etat.ordreFamilles(), Familles::ordreDefaut());

    ASSERT_TRUE(OrdreFamilles::deposer(etat, {QStringLiteral("cordes")}, QStringLiteral("bois")));
    const QStringList attendu = liste("cuivres bois cordes percussions claviers choeurs batterie guitares synthes "
                                      "sound_design autres");
    EXPECT_EQ(etat.ordreFamilles(), attendu);
    EXPECT_EQ(tt::Defaults::stringList(cle), attendu);

    EXPECT_FALSE(OrdreFamilles::deposer(etat, {QStringLiteral("bois")}, QStringLiteral("bois")));
    // A vendor name is not a family key, so this drop is refused like the drop onto itself.
    EXPECT_FALSE(OrdreFamilles::deposer(etat, {QStringLiteral("Acme")}, QStringLiteral("bois")));
    EXPECT_EQ(etat.ordreFamilles(), attendu);
    EXPECT_EQ(tt::Defaults::stringList(cle), attendu);

    OrdreFamilles::ordreParDefaut(etat);
    // Nothing is left under the key, so the next read falls back to the default order.
    EXPECT_FALSE(tt::Defaults::contains(cle));
    EXPECT_EQ(etat.ordreFamilles(), liste("cordes cuivres bois percussions claviers choeurs batterie guitares synthes "
                                          "sound_design autres"));
}

// Cards come only for families that have at least one patch, ordered by the user's family order,
// each with counts of patches, banks and ticked patches.
TEST(GrilleFamilles, CardsShowTheFamiliesThatHavePatchesInTheUsersOrder)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // No patch: no card.
    etat.bib().setTous({});
    // An empty library gives no cards at all, not cards with zero counts.
    EXPECT_TRUE(OrdreFamilles::cartes(etat).isEmpty());

    // Both vendors use a bank named Str, yet the cordes card counts two banks, so banks are told
    // apart by vendor as well.
    const QList<Patch> cordes{entree(QStringLiteral("Acme"), QStringLiteral("Str"), QStringLiteral("Violins"), Champs{QStringLiteral("violon")}),
                              entree(QStringLiteral("Acme"), QStringLiteral("Str"), QStringLiteral("Celli"), Champs{QStringLiteral("violoncelle")}),
                              entree(QStringLiteral("Beta"), QStringLiteral("Str"), QStringLiteral("Basses"), Champs{QStringLiteral("contrebasse")})};
    const Patch tuba = entree(QStringLiteral("Acme"), QStringLiteral("Br"), QStringLiteral("Tuba"), Champs{QStringLiteral("tuba")});
    etat.bib().setTous(cordes + QList<Patch>{tuba});
    // cuivres comes first in this order, so its card comes before cordes; families with no patch
    // are skipped.
    etat.setOrdreFamilles(liste("cuivres bois cordes percussions claviers choeurs batterie guitares synthes sound_design autres"));

    QList<OrdreFamilles::Carte> cartes = OrdreFamilles::cartes(etat);
    ASSERT_EQ(cartes.size(), 2);
    // The fields are the key, the patch count, the bank count and the ticked count, as comptes and
    // the tick checks below show.
    EXPECT_EQ(cartes.at(0), (OrdreFamilles::Carte{QStringLiteral("cuivres"), 1, 1, 0}));
    EXPECT_EQ(cartes.at(1), (OrdreFamilles::Carte{QStringLiteral("cordes"), 3, 2, 0}));
    EXPECT_EQ(OrdreFamilles::comptes(cartes.at(1)), QStringLiteral("3 patch(es) · 2 banque(s)"));

    // One ticked patch marks its card; unticking brings it back.
    etat.cocher({cordes.at(1)}, true);
    EXPECT_EQ(OrdreFamilles::cartes(etat).at(1).coches, 1);
    etat.cocher({cordes.at(1)}, false);
    EXPECT_EQ(OrdreFamilles::cartes(etat).at(1).coches, 0);

    // Names and symbols.
    EXPECT_EQ(OrdreFamilles::nom(QStringLiteral("claviers")), QStringLiteral("Harpe & Claviers"));
    // An unknown key falls back to itself for the name and to "music.note" for the symbol.
    EXPECT_EQ(OrdreFamilles::nom(QStringLiteral("inconnue")), QStringLiteral("inconnue"));
    EXPECT_EQ(OrdreFamilles::icone(QStringLiteral("cordes")), QStringLiteral("music.quarternote.3"));
    EXPECT_EQ(OrdreFamilles::icone(QStringLiteral("inconnue")), QStringLiteral("music.note"));
    {
        // The English switch lasts only for this block, so the French names above and below stay
        // valid.
        tt::test::Language anglais{"en"};
        EXPECT_EQ(OrdreFamilles::nom(QStringLiteral("cordes")), QStringLiteral("Strings"));
    }

    // A click opens the family with nothing chosen inside it.
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setBanque(QStringLiteral("Str"));
    // Opening a family clears the vendor and the bank set before it, so nothing inside the family
    // starts chosen.
    OrdreFamilles::ouvrir(etat, QStringLiteral("cordes"));
    EXPECT_EQ(etat.famille(), QStringLiteral("cordes"));
    EXPECT_EQ(etat.editeur(), std::nullopt);
    EXPECT_EQ(etat.banque(), std::nullopt);
}
