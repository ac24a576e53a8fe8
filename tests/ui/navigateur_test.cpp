// The browsing views offscreen, driven as a user would: drops on the vendor and
// family cards, the folder tile and a card's menu, the undo header and its
// shortcut, bank rows, ticking, folding and the duplicate sign in a bank's list, a
// bank of 50,000 patches, the search results' link, the bank creation button, and
// the logo tile before and after its download.

#include "ui/view/boutongenerer.h"
#include "ui/view/colonnelignes.h"
#include "ui/view/dessin.h"
#include "ui/view/detailediteur.h"
#include "ui/view/detailfamille.h"
#include "ui/view/dialoguenom.h"
#include "ui/view/grillecartes.h"
#include "ui/view/grilleediteurs.h"
#include "ui/view/grillefamilles.h"
#include "ui/view/listepatches.h"
#include "ui/view/logo.h"
#include "ui/view/resultatsrecherche.h"
#include "ui/view/triangledoublon.h"

#include "support/clientlocal.h"
#include "parcourirtest.h"
#include "menutest.h"

#include "ui/logos.h"
#include "support/guards.h"
#include "ui/navigation.h"
#include "ui/modelelistepatches.h"
#include "ui/resultats.h"

#include "state/etat.h"
#include "widgets/bandeau.h"
#include "widgets/style.h"
#include "library/familles.h"
#include "platform/defaults.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QStaticText>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

using parcourir::Champs;
using parcourir::entree;
using parcourir::serie;

namespace {

// Names that sort in this order, so the cards' order is known.
const QString acme = QStringLiteral("Acme");
const QString beta = QStringLiteral("Beta");
const QString cirrus = QStringLiteral("Cirrus");

// A drag of a text over a point of a card grid, as the window delivers it.
void survoler(GrilleCartes* grille, const QPoint& ou, const QString& texte)
{
    QMimeData donnees;
    donnees.setText(texte);
    // Enter then move, as a real drag delivers them, sent to the viewport, where a scroll area
    // receives its drag events.
    QDragEnterEvent entree(ou, Qt::CopyAction | Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grille->viewport(), &entree);
    QDragMoveEvent deplacement(ou, Qt::CopyAction | Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grille->viewport(), &deplacement);
}

// The drop of a text on a card; whether the grid took it.
bool deposer(GrilleCartes* grille, int carte, const QString& texte)
{
    // Hovering first leaves the grid with a target under the point before the drop, as a real drag
    // would.
    const QPoint ou = grille->rectCarte(carte).center();
    survoler(grille, ou, texte);
    // Fresh data for the drop, since the hover's data lived only inside survoler.
    QMimeData donnees;
    donnees.setText(texte);
    QDropEvent depot(QPointF(ou), Qt::CopyAction | Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grille->viewport(), &depot);
    // Accepted means the grid took the drop.
    return depot.isAccepted();
}

void cliquerCarte(GrilleCartes* grille, int carte)
{
    // A click at the card's centre, its rectangle being in viewport coordinates.
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->rectCarte(carte).center());
}

void cliquerLigne(ColonneLignes* colonne, int ligne)
{
    QTest::mouseClick(colonne->viewport(), Qt::LeftButton, {}, colonne->rectLigne(ligne).center());
}

using menus::action;
using menus::textes;

// Four Logic patches: Acme (two banks), Beta, Cirrus.
struct PageEditeurs {
    // f is declared first so that etat, bound to its state, and grille are built after it.
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    std::unique_ptr<GrilleEditeurs> grille;

    PageEditeurs()
    {
        // Writes a cache of four patches into the home; the state reads it again, so the test
        // waits for that load before building the grid.
        parcourir::chargerCache(f.home, etat,
                                {{acme, QStringLiteral("Str"), QStringLiteral("Violins"), QStringLiteral("violon")},
                                 {acme, QStringLiteral("Br"), QStringLiteral("Horns"), QStringLiteral("cor")},
                                 {beta, QStringLiteral("Br"), QStringLiteral("Tuba"), QStringLiteral("tuba")},
                                 {cirrus, QStringLiteral("Low"), QStringLiteral("Basses"), QStringLiteral("contrebasse")}});
        fenetre::attendreChargement(etat);
        grille = std::make_unique<GrilleEditeurs>(etat);
        // Large enough for all five cards.
        grille->resize(900, 700);
        grille->show();
        // The window must be shown before cards are clicked or measured.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grille.get()));
    }
    GrilleCartes* cartes() const { return grille->grille(); }
    // Row 0 is the folder tile, so this counts it too.
    int nombre() const { return cartes()->model()->rowCount(); }
    // The names on the cards, after the folder tile.
    QStringList noms() const
    {
        QStringList out;
        for (int i = 1; i < nombre(); ++i)
            out << cartes()->model()->index(i, 0).data(Qt::AccessibleTextRole).toString().section(u',', 0, 0);
        return out;
    }
    // Visible within the grid, whether or not the grid's own window is shown.
    bool visible(QWidget* w) const { return w->isVisibleTo(grille.get()); }
};

} // namespace

TEST(GrilleEditeursVue, DropsGroupVendorsAndTheHeaderUndoesThem)
{
    PageEditeurs e;
    // Sorted vendors; the hint shows and the undo button hides while no step exists.
    EXPECT_EQ(e.noms(), (QStringList{acme, beta, cirrus}));
    EXPECT_TRUE(e.visible(e.grille->indice()));
    EXPECT_FALSE(e.visible(e.grille->defaire()));

    // The card under a drag is the target; the next card takes it over; leaving
    // the grid clears it.
    survoler(e.cartes(), e.cartes()->rectCarte(1).center(), beta);
    EXPECT_EQ(e.cartes()->cible(), 1);
    survoler(e.cartes(), e.cartes()->rectCarte(3).center(), beta);
    EXPECT_EQ(e.cartes()->cible(), 3);
    // A drag leaving the viewport sets the target back to -1.
    QDragLeaveEvent sortie;
    QApplication::sendEvent(e.cartes()->viewport(), &sortie);
    EXPECT_EQ(e.cartes()->cible(), -1);

    // Neither a card dropped on itself nor the folder tile takes a drop.
    EXPECT_FALSE(deposer(e.cartes(), 1, acme));
    EXPECT_FALSE(deposer(e.cartes(), 0, beta));
    EXPECT_TRUE(e.etat.bib().historique().isEmpty());

    // Beta dropped on Acme (with a second text, which is ignored).
    EXPECT_TRUE(deposer(e.cartes(), 1, beta + QStringLiteral("\n") + cirrus));
    EXPECT_EQ(e.noms(), (QStringList{acme, cirrus}));
    // The hint hides and the undo button shows after the first step; the history button waits for
    // a second one.
    EXPECT_FALSE(e.visible(e.grille->indice()));
    EXPECT_EQ(e.grille->dernier()->text(), QStringLiteral("« Beta » rangé dans « Acme »"));
    EXPECT_TRUE(e.visible(e.grille->defaire()));
    EXPECT_FALSE(e.visible(e.grille->historique()));

    // A second step brings the history menu, newest first. Acme, a folder now,
    // keeps its card.
    EXPECT_TRUE(deposer(e.cartes(), 2, acme));
    EXPECT_EQ(e.noms(), (QStringList{acme, cirrus}));
    EXPECT_EQ(e.etat.bib().editeurs(), (QStringList{acme, cirrus}));
    EXPECT_TRUE(e.visible(e.grille->historique()));
    // The button label carries the number of steps.
    EXPECT_EQ(e.grille->historique()->text(), QStringLiteral("Historique (2)"));
    const QStringList items = textes(e.grille->historique()->menu());
    ASSERT_EQ(items.size(), 2);
    // Items begin with a prefix before " · ", so only their end is compared.
    EXPECT_TRUE(items.at(0).endsWith(QStringLiteral(" · « Acme » rangé dans « Cirrus »")));
    EXPECT_TRUE(items.at(1).endsWith(QStringLiteral(" · « Beta » rangé dans « Acme »")));

    // "Défaire" undoes the newest step, then the one before (it answers the
    // platform's undo keys, Command-Z).
    e.grille->defaire()->click();
    EXPECT_EQ(e.noms(), (QStringList{acme, cirrus}));
    EXPECT_EQ(e.grille->dernier()->text(), QStringLiteral("« Beta » rangé dans « Acme »"));
    EXPECT_FALSE(e.visible(e.grille->historique()));
    // The button's shortcut is one of the platform's undo key bindings.
    EXPECT_TRUE(QKeySequence::keyBindings(QKeySequence::Undo).contains(e.grille->defaire()->shortcut()));
    // The second undo empties the history, bringing back beta, the hint and no undo button.
    e.grille->defaire()->click();
    EXPECT_EQ(e.noms(), (QStringList{acme, beta, cirrus}));
    EXPECT_TRUE(e.visible(e.grille->indice()));
    EXPECT_FALSE(e.visible(e.grille->defaire()));

    // The oldest step of the menu undoes every newer one too.
    EXPECT_TRUE(deposer(e.cartes(), 1, beta));
    EXPECT_TRUE(deposer(e.cartes(), 2, acme));
    // The last menu item is the oldest step.
    e.grille->historique()->menu()->actions().last()->trigger();
    EXPECT_EQ(e.noms(), (QStringList{acme, beta, cirrus}));
    EXPECT_TRUE(e.etat.bib().historique().isEmpty());
}

TEST(GrilleEditeursVue, TheTileAsksForAFolderAndACardsMenuRenamesEmptiesAndOpens)
{
    PageEditeurs e;
    // A blank name creates nothing.
    cliquerCarte(e.cartes(), 0);
    ASSERT_TRUE(e.grille->dialogue());
    EXPECT_EQ(e.grille->dialogue()->objectName(), QStringLiteral("nouveauDossier"));
    EXPECT_EQ(e.grille->dialogue()->champ()->placeholderText(), QStringLiteral("Nom de l’éditeur ou du dossier"));
    // Blanks only: after trimming the name is empty and nothing is created.
    e.grille->dialogue()->champ()->setText(QStringLiteral("   "));
    e.grille->dialogue()->boutonConfirmer()->click();
    EXPECT_TRUE(e.etat.bib().historique().isEmpty());
    // The tile plus three vendors.
    EXPECT_EQ(e.nombre(), 4);

    // A folder takes its sorted place, its field starting empty again.
    cliquerCarte(e.cartes(), 0);
    ASSERT_TRUE(e.grille->dialogue());
    EXPECT_TRUE(e.grille->dialogue()->champ()->text().isEmpty());
    e.grille->dialogue()->champ()->setText(QStringLiteral("Bois"));
    e.grille->dialogue()->boutonConfirmer()->click();
    // Bois sorts between beta and cirrus.
    EXPECT_EQ(e.noms(), (QStringList{acme, beta, QStringLiteral("Bois"), cirrus}));
    EXPECT_EQ(e.grille->dernier()->text(), QStringLiteral("dossier « Bois » créé"));

    // Renaming opens on the current name; cancelling changes nothing.
    QMenu* menu = e.grille->menuCarte(acme);
    EXPECT_EQ(textes(menu), (QStringList{QStringLiteral("Renommer…"), QStringLiteral("Sortir ce que j’ai rangé ici")}));
    menu->actions().first()->trigger();
    ASSERT_TRUE(e.grille->dialogue());
    EXPECT_EQ(e.grille->dialogue()->champ()->text(), acme);
    // Cancelling leaves only the folder creation in the history.
    e.grille->dialogue()->boutonAnnuler()->click();
    EXPECT_EQ(e.etat.bib().historique().size(), 1);
    e.grille->menuCarte(acme)->actions().first()->trigger();
    ASSERT_TRUE(e.grille->dialogue());
    e.grille->dialogue()->champ()->setText(QStringLiteral("Zeta"));
    e.grille->dialogue()->boutonConfirmer()->click();
    // The renamed vendor moves to its new sorted place, last.
    EXPECT_EQ(e.noms(), (QStringList{beta, QStringLiteral("Bois"), cirrus, QStringLiteral("Zeta")}));
    EXPECT_EQ(e.grille->dernier()->text(), QStringLiteral("« Acme » renommé « Zeta »"));

    // Emptying brings Acme back.
    e.grille->menuCarte(QStringLiteral("Zeta"))->actions().last()->trigger();
    EXPECT_EQ(e.noms(), (QStringList{acme, beta, QStringLiteral("Bois"), cirrus}));

    // A click opens the vendor on its first bank; a folder without banks on none.
    cliquerCarte(e.cartes(), 1);
    EXPECT_EQ(e.etat.editeur(), acme);
    EXPECT_EQ(e.etat.banque(), QStringLiteral("Br"));
    // Card 3 is Bois, a folder with no bank.
    cliquerCarte(e.cartes(), 3);
    EXPECT_EQ(e.etat.editeur(), QStringLiteral("Bois"));
    EXPECT_EQ(e.etat.banque(), std::nullopt);
}

TEST(GrilleFamillesVue, DroppingACardReordersTheFamiliesAndStoresTheOrder)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // No woodwinds: their card is hidden but keeps its place.
    etat.bib().setTous({entree(acme, QStringLiteral("S"), QStringLiteral("Violins"), Champs{QStringLiteral("violon")}),
                        entree(acme, QStringLiteral("B"), QStringLiteral("Horns"), Champs{QStringLiteral("cor")}),
                        entree(beta, QStringLiteral("P"), QStringLiteral("Timpani"), Champs{QStringLiteral("percussions")})});
    GrilleFamilles g(etat);
    g.resize(900, 600);
    g.show();
    // Keys of the shown cards, in the default family order.
    const QStringList cordes{QStringLiteral("cordes"), QStringLiteral("cuivres"), QStringLiteral("percussions")};
    EXPECT_EQ(g.cles(), cordes);
    EXPECT_EQ(g.grille()->model()->rowCount(), 3);
    // Columns of at least 170 points: three cards share a row 900 wide, and the
    // third goes below the first in a grid 400 wide.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.grille()->rectCarte(2).top() == g.grille()->rectCarte(0).top(); }));
    EXPECT_GE(g.grille()->rectCarte(0).width(), 170);
    g.resize(400, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.grille()->rectCarte(2).left() == g.grille()->rectCarte(0).left(); }));
    EXPECT_GT(g.grille()->rectCarte(2).top(), g.grille()->rectCarte(0).top());
    g.resize(900, 600);

    // Percussions onto brass.
    EXPECT_TRUE(deposer(g.grille(), 1, QStringLiteral("percussions")));
    const QStringList attendu{QStringLiteral("cordes"), QStringLiteral("percussions"), QStringLiteral("cuivres"),
                              QStringLiteral("bois")};
    EXPECT_EQ(etat.ordreFamilles().mid(0, 4), attendu);
    // The full order is stored in the user defaults.
    EXPECT_EQ(tt::Defaults::value(QStringLiteral("ordreFamilles")).toStringList(), etat.ordreFamilles());
    EXPECT_EQ(g.cles(), (QStringList{QStringLiteral("cordes"), QStringLiteral("percussions"), QStringLiteral("cuivres")}));

    // A card onto itself and a text that is no family are refused.
    const QStringList avant = etat.ordreFamilles();
    // Card 0 holds strings, so this is a card onto itself; next, a vendor name is no family.
    EXPECT_FALSE(deposer(g.grille(), 0, QStringLiteral("cordes")));
    EXPECT_FALSE(deposer(g.grille(), 0, acme));
    EXPECT_EQ(etat.ordreFamilles(), avant);

    // The default order forgets the stored one.
    g.boutonOrdreParDefaut()->click();
    // The stored key is removed rather than overwritten with the default order.
    EXPECT_FALSE(tt::Defaults::contains(QStringLiteral("ordreFamilles")));
    EXPECT_EQ(g.cles(), cordes);

    // A click opens the family with no vendor or bank chosen.
    etat.setEditeur(acme);
    etat.setBanque(QStringLiteral("S"));
    // Card 2 is percussion again in the default order.
    cliquerCarte(g.grille(), 2);
    EXPECT_EQ(etat.famille(), QStringLiteral("percussions"));
    EXPECT_EQ(etat.editeur(), std::nullopt);
    EXPECT_EQ(etat.banque(), std::nullopt);
}

TEST(DetailEditeurVue, ARowOpensItsBankAndTheMenuRenamesIt)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // Twelve patches in Vol 10 and three in Vol 2.
    const QList<Patch> dix = serie(QStringLiteral("V"), QStringLiteral("Vol 10"), QStringLiteral("P"), 12);
    const QList<Patch> deux = serie(QStringLiteral("V"), QStringLiteral("Vol 2"), QStringLiteral("Q"), 3);
    etat.bib().setTous(dix + deux);
    DetailEditeur d(etat, QStringLiteral("V"));
    d.resize(1100, 700);
    d.show();

    // No bank open: the placeholder.
    EXPECT_FALSE(d.banqueOuverte());
    EXPECT_TRUE(d.choisir()->isVisibleTo(&d));
    EXPECT_EQ(d.choisir()->text(), QStringLiteral("Choisissez une banque."));
    ASSERT_EQ(d.banques()->lignes().size(), 2);
    // Vol 2 sorts before Vol 10, as numbers within names count by value.
    EXPECT_EQ(d.banques()->lignes().at(0).titre, QStringLiteral("Vol 2"));

    // A click opens Vol 10; its count appears with the first tick.
    cliquerLigne(d.banques(), 1);
    EXPECT_EQ(etat.banque(), QStringLiteral("Vol 10"));
    EXPECT_TRUE(d.banqueOuverte());
    EXPECT_EQ(d.liste()->titre()->text(), QStringLiteral("Vol 10"));
    // An empty text, not 0/12, while nothing in the bank is ticked.
    EXPECT_EQ(d.banques()->texteCompte(1), QString());
    etat.cocher(dix.mid(0, 3), true);
    // Ticked over total: 3 of the 12.
    EXPECT_EQ(d.banques()->texteCompte(1), QStringLiteral("3/12"));
    // Logic patches: nothing to create.
    EXPECT_FALSE(d.boutonGenerer()->rangee()->isVisibleTo(&d));

    // The menu of a bank that is not open renames it through the state.
    QMenu* menu = d.menuBanque(0);
    EXPECT_EQ(textes(menu), (QStringList{QStringLiteral("Afficher dans le Finder"), QStringLiteral("—"),
                                         QStringLiteral("Renommer la banque…")}));
    action(menu, QStringLiteral("Renommer la banque…"))->trigger();
    // The state takes the rename request naming Vol 2, while Vol 10 stays open.
    EXPECT_EQ(etat.nomBanque(), QStringLiteral("Vol 2"));
    ASSERT_TRUE(etat.renommage());
    EXPECT_EQ(etat.renommage()->banque, QStringLiteral("Vol 2"));
    EXPECT_EQ(etat.banque(), QStringLiteral("Vol 10"));
}

TEST(DetailFamilleVue, AVendorWithOneBankOpensItsListAndOneWithTwoAsksForABank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const Champs violon{QStringLiteral("violon")};
    // acme has one strings bank, beta two (violin and viola are both strings), cirrus only brass.
    etat.bib().setTous({entree(acme, QStringLiteral("Solo"), QStringLiteral("Violin"), violon),
                        entree(beta, QStringLiteral("A"), QStringLiteral("Violins"), violon),
                        entree(beta, QStringLiteral("B"), QStringLiteral("Violas"), Champs{QStringLiteral("alto")}),
                        entree(cirrus, QStringLiteral("C"), QStringLiteral("Horns"), Champs{QStringLiteral("cor")})});
    DetailFamille d(etat, QStringLiteral("cordes"));
    d.resize(1200, 700);
    d.show();
    // The right part asks for a vendor, and the banks column hides until one is chosen.
    EXPECT_EQ(d.partieDroite(), QStringLiteral("editeur"));
    EXPECT_FALSE(d.cadreBanques()->isVisibleTo(&d));
    // Only the vendors with strings: acme and beta.
    ASSERT_EQ(d.editeurs()->lignes().size(), 2);

    // One bank: the click opens its list straight away.
    cliquerLigne(d.editeurs(), 0);
    EXPECT_EQ(etat.editeur(), acme);
    EXPECT_EQ(etat.banque(), QStringLiteral("Solo"));
    EXPECT_EQ(d.partieDroite(), QStringLiteral("liste"));
    EXPECT_EQ(d.liste()->titre()->text(), QStringLiteral("Solo"));

    // Two banks: no bank is chosen and the right part asks for one.
    cliquerLigne(d.editeurs(), 1);
    EXPECT_EQ(etat.banque(), std::nullopt);
    EXPECT_EQ(d.partieDroite(), QStringLiteral("banque"));
    EXPECT_EQ(d.texteChoisir()->text(), QStringLiteral("Choisissez une banque."));
    // Row 1 of beta's banks is B.
    cliquerLigne(d.banques(), 1);
    EXPECT_EQ(etat.banque(), QStringLiteral("B"));
    EXPECT_EQ(d.partieDroite(), QStringLiteral("liste"));

    // A vendor chosen elsewhere with nothing in this family.
    etat.setEditeur(cirrus);
    EXPECT_EQ(d.partieDroite(), QStringLiteral("editeur"));
    EXPECT_EQ(d.texteChoisir()->text(), QStringLiteral("Choisissez un éditeur."));
}

TEST(DetailFamilleVue, ThePatchGridKeepsTheWidthAndCutsNoCommonName)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const Champs violon{QStringLiteral("violon")};
    // One name long enough to pass both column limits, as vendor and as bank.
    const QString longue = QStringLiteral("Orchestral Tools Berlin Strings Special Edition Volume 2");
    QList<Patch> patchs = serie(acme, QStringLiteral("Strings"), QStringLiteral("Basses Sustain"), 12, violon)
                          + serie(acme, QStringLiteral("Strings"), QStringLiteral("Violins Legato"), 12, violon);
    patchs << entree(longue, longue, QStringLiteral("Horns"), Champs{QStringLiteral("cor")});
    etat.bib().setTous(patchs);
    etat.setEditeur(acme);
    etat.setBanque(QStringLiteral("Strings"));
    DetailFamille d(etat, QStringLiteral("cordes"));
    d.show();

    // Short names: both columns narrower than their limits; names too long for
    // their limits keep the limits.
    EXPECT_LT(d.cadreEditeurs()->width(), 200);
    EXPECT_LT(d.cadreBanques()->width(), 220);
    {
        // A second view opened on the long names, the choice put back afterwards.
        etat.setEditeur(longue);
        etat.setBanque(longue);
        DetailFamille cuivres(etat, QStringLiteral("cuivres"));
        cuivres.show();
        EXPECT_EQ(cuivres.cadreEditeurs()->width(), 200);
        EXPECT_EQ(cuivres.cadreBanques()->width(), 220);
        etat.setEditeur(acme);
        etat.setBanque(QStringLiteral("Strings"));
    }

    // From narrow to wide: one, then two, then three patches to a row, and at
    // every width each name whole.
    QList<int> vues;
    // Widths 600 to 1500 by steps of 50, events processed each time so the layout follows.
    for (int largeur = 600; largeur <= 1500; largeur += 50) {
        d.resize(largeur, 700);
        QApplication::processEvents();
        ListePatches* liste = d.liste();
        ASSERT_TRUE(liste);
        SCOPED_TRACE(largeur);
        // Columns never fall as the width grows; vues keeps each new count once.
        const int colonnes = liste->modele()->colonnes();
        EXPECT_TRUE(vues.isEmpty() || colonnes >= vues.last());
        if (vues.isEmpty() || vues.last() != colonnes)
            vues << colonnes;
        // The tick box's width, added to the name's to give the space a box needs.
        const int cote = liste->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        for (int ligne = 0; ligne < liste->modele()->rowCount(); ++ligne) {
            const QList<Patch> rangee = liste->modele()->patchesLigne(ligne);
            // A row never holds more patches than there are columns.
            EXPECT_LE(rangee.size(), colonnes);
            for (const ListePatches::Element& e : liste->elements(ligne)) {
                if (e.zone != ListePatches::Zone::casePatch)
                    continue;
                const int nom = QFontMetrics(Style::police(13)).horizontalAdvance(rangee.at(e.patch).name);
                // The box's rectangle must hold the tick box and the whole name, with 2 pixels of
                // rounding allowance.
                EXPECT_GE(e.rect.width() + 2, cote + nom) << rangee.at(e.patch).name.toStdString();
            }
        }
    }
    // The counts met are exactly 1, 2 and 3, in that order.
    EXPECT_EQ(vues, (QList<int>{1, 2, 3}));
}

TEST(DetailFamilleVue, TheUsersOwnPatchesAreNamedInTheLanguageOfNow)
{
    // The patches lying directly in the patch folder were scanned in a French window.
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    const Champs violon{QStringLiteral("violon")};
    // The stored vendor name of the user's own patches, in French, with no bank.
    etat.bib().setTous({entree(QStringLiteral("Mes patchs"), QString(), QStringLiteral("Mon violon"), violon),
                        entree(acme, QStringLiteral("Solo"), QStringLiteral("Violin"), violon)});
    const struct {
        const char* langue;
        const char* libelle;
    } cas[] = {{"es", "Mis patches"}, {"en", "My patches"}, {"fr", "Mes patchs"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        // Both the Language guard and the setting, since the labels follow the setting.
        const tt::test::Language langue(QString::fromLatin1(c.langue));
        tt::Defaults::setValue(QStringLiteral("vkLang"), QString::fromLatin1(c.langue));
        // No vendor chosen, so the vendor column is shown fresh.
        etat.setEditeur(std::nullopt);
        DetailFamille d(etat, QStringLiteral("cordes"));
        d.show();
        ASSERT_EQ(d.editeurs()->lignes().size(), 2);
        // Rows sort by label, which differs with the language, so the index is found by
        // elimination.
        const qsizetype i = d.editeurs()->lignes().at(0).titre == acme ? 1 : 0;
        EXPECT_EQ(d.editeurs()->lignes().at(i).titre, QString::fromUtf8(c.libelle));
        // A click still chooses the vendor as stored; the list and the path are titled
        // in the language of now.
        cliquerLigne(d.editeurs(), int(i));
        EXPECT_EQ(etat.editeur(), QStringLiteral("Mes patchs"));
        EXPECT_EQ(d.liste()->titre()->text(), QString::fromUtf8(c.libelle));
        // With no family chosen, the path shows the vendor's label.
        etat.setFamille(std::nullopt);
        EXPECT_EQ(Navigation::de(etat, QStringLiteral("instant")).lieu, QString::fromUtf8(c.libelle));
    }
    // Any other vendor is shown as it is.
    EXPECT_EQ(Bibliotheque::libelleEditeur(QStringLiteral("Mes patchs 2")), QStringLiteral("Mes patchs 2"));
}

namespace {

struct Liste {
    fenetre::Fenetre f;
    // f first, so etat binds to a built state.
    Etat& etat = *f.etat;
    std::unique_ptr<ListePatches> liste;

    explicit Liste(const QList<Patch>& patches, const QList<Patch>& bibliotheque = {})
    {
        // The library may hold more than the list shows, so namesakes at other vendors are found.
        etat.bib().setTous(bibliotheque.isEmpty() ? patches : bibliotheque);
        liste = std::make_unique<ListePatches>(etat);
        liste->setPatches(QStringLiteral("Banque"), patches);
        liste->resize(900, 700);
        liste->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(liste.get()));
    }
    int lignes() const { return liste->modele()->rowCount(); }
    // The first element of that kind, scrolled into view; its row goes to ligne.
    std::optional<ListePatches::Element> trouver(ListePatches::Zone zone, int* ligne = nullptr, int depuis = 0)
    {
        for (int i = depuis; i < lignes(); ++i) {
            // Scrolling each row into view gives its elements on-screen rectangles before they are
            // searched; depuis skips the earlier rows.
            liste->vue()->scrollTo(liste->modele()->index(i, 0));
            for (const ListePatches::Element& e : liste->elements(i)) {
                if (e.zone == zone) {
                    if (ligne)
                        *ligne = i;
                    return e;
                }
            }
        }
        return std::nullopt;
    }
    void cliquer(const ListePatches::Element& e)
    {
        // Clicks land in the viewport, where the element rectangles are.
        QTest::mouseClick(liste->vue()->viewport(), Qt::LeftButton, {}, e.rect.center());
    }
};

} // namespace

TEST(ListePatchesVue, TicksFoldsAndExplainsADuplicateName)
{
    const Champs violon{QStringLiteral("violon"), 1};
    const Champs cor{QStringLiteral("cor"), 5};
    const QList<Patch> violons = serie(acme, QStringLiteral("Banque"), QStringLiteral("Violins"), 46, violon);
    const QList<Patch> cors = serie(acme, QStringLiteral("Banque"), QStringLiteral("Horns"), 3, cor);
    // Another vendor's patch of the same name as Horns 1.
    const Patch autre = entree(beta, QStringLiteral("B"), QStringLiteral("Horns 1"), cor);
    // The list shows acme's 49 patches, while the library also holds beta's Horns 1.
    Liste l(violons + cors, violons + cors + QList<Patch>{autre});

    // Two sections: 46 violins fold to 30, with a button for the 16 others.
    int ligne = -1;
    const auto repli = l.trouver(ListePatches::Zone::repli, &ligne);
    ASSERT_TRUE(repli);
    EXPECT_EQ(l.liste->modele()->data(l.liste->modele()->index(ligne, 0)).toString(),
              QStringLiteral("Afficher les 16 autres"));
    const int plies = l.lignes();
    l.cliquer(*repli);
    // Unfolding adds rows; the same button then folds them back.
    EXPECT_GT(l.lignes(), plies);
    const auto replier = l.trouver(ListePatches::Zone::repli, &ligne);
    ASSERT_TRUE(replier);
    EXPECT_EQ(l.liste->modele()->data(l.liste->modele()->index(ligne, 0)).toString(), QStringLiteral("Replier"));
    l.cliquer(*replier);
    EXPECT_EQ(l.lignes(), plies);

    // A patch's box, then the section's, then the link over everything.
    const auto caseP = l.trouver(ListePatches::Zone::casePatch);
    ASSERT_TRUE(caseP);
    // The first box ticks one patch.
    l.cliquer(*caseP);
    EXPECT_EQ(l.etat.selection().size(), 1);
    const auto caseS = l.trouver(ListePatches::Zone::caseSection);
    ASSERT_TRUE(caseS);
    // The section box ticks all 46 violins.
    l.cliquer(*caseS);
    EXPECT_EQ(l.etat.nbCoches(violons), 46);
    EXPECT_EQ(l.liste->lienTout()->text(), QStringLiteral("Tout cocher"));
    // The link ticks every patch of the list, 46 + 3 = 49, and its text then offers to untick.
    l.liste->lienTout()->click();
    EXPECT_EQ(l.etat.selection().size(), 49);
    EXPECT_EQ(l.liste->lienTout()->text(), QStringLiteral("Tout décocher"));
    l.liste->lienTout()->click();
    EXPECT_TRUE(l.etat.selection().isEmpty());

    // The sign beside Horns 1 opens its explanation below it.
    const auto triangle = l.trouver(ListePatches::Zone::triangle);
    ASSERT_TRUE(triangle);
    EXPECT_EQ(l.liste->infobulle(triangle->rect.center()), QStringLiteral("Nom en double : clique pour l’explication"));
    l.cliquer(*triangle);
    ASSERT_TRUE(l.liste->popover());
    EXPECT_TRUE(l.liste->popover()->isVisible());
    // The explanation lists the other place as vendor › bank.
    EXPECT_TRUE(l.liste->popover()->textes().contains(QStringLiteral("• Beta › B")));
    // Its wrapped paragraphs have every line they need.
    for (const QLabel* paragraphe : l.liste->popover()->findChildren<QLabel*>()) {
        if (paragraphe->wordWrap()) {
            // A wrapped label shorter than its height for its width would cut lines off.
            EXPECT_GE(paragraphe->height(), paragraphe->heightForWidth(paragraphe->width())) << paragraphe->text().toStdString();
        }
    }
    // The popover opens below the sign, with one pixel of allowance.
    EXPECT_GT(l.liste->popover()->y(), l.liste->vue()->viewport()->mapToGlobal(triangle->rect.bottomLeft()).y() - 1);
}

TEST(ListePatchesVue, ADiskInstrumentShowsItsPlayersBadge)
{
    // A patch of a disk player with a fingerprint: it shows the player's badge and the seal.
    Champs kontakt{QStringLiteral("violon")};
    kontakt.source = QStringLiteral("Kontakt");
    kontakt.empreinte = true;
    Liste l({entree(acme, QStringLiteral("Banque"), QStringLiteral("Violins"), kontakt)});
    const auto badge = l.trouver(ListePatches::Zone::badge);
    ASSERT_TRUE(badge);
    EXPECT_EQ(l.liste->infobulle(badge->rect.center()), QStringLiteral("Pas encore de patch : Kontakt chargera l’instrument"));
    const auto caseP = l.trouver(ListePatches::Zone::casePatch);
    ASSERT_TRUE(caseP);
    EXPECT_EQ(l.liste->infobulle(caseP->rect.center()),
              QStringLiteral("Violins — instrument Kontakt sans patch : il sera chargé par le lecteur"));
    const auto sceau = l.trouver(ListePatches::Zone::sceau);
    ASSERT_TRUE(sceau);
    EXPECT_EQ(l.liste->infobulle(sceau->rect.center()),
              QStringLiteral("Empreinte disponible : délais, gains et articulations mesurés"));
}

TEST(ListePatchesVue, ABankOfFiftyThousandPatchesBuildsOnlyItsVisibleRows)
{
    const QList<Patch> patches = serie(acme, QStringLiteral("Banque"), QStringLiteral("Pad"), 50000,
                                       Champs{QStringLiteral("synth_pad"), 9});
    Liste l(patches);
    // One section, folded: a header, ten rows of three, the fold button.
    EXPECT_EQ(l.lignes(), 12);
    const auto repli = l.trouver(ListePatches::Zone::repli);
    ASSERT_TRUE(repli);
    l.cliquer(*repli);
    // Unfolded: the header, 16,666 full rows plus one row for the last 2 patches (50,000 = 3 ×
    // 16,666 + 2), and the fold button.
    EXPECT_EQ(l.lignes(), 1 + 50000 / 3 + 1 + 1);
    // The last row draws, with the last patch in Finder order.
    l.liste->vue()->scrollToBottom();
    EXPECT_FALSE(l.liste->grab().isNull());
    // The second-to-last row is the last patch row, the last one being the fold button.
    const QList<Patch> derniere = l.liste->modele()->patchesLigne(l.lignes() - 2);
    ASSERT_FALSE(derniere.isEmpty());
    // Names sort by number value, so Pad 50000 comes last.
    EXPECT_EQ(derniere.last().name, QStringLiteral("Pad 50000"));
}

TEST(ListePatchesVue, ANameLaidOutOnceDrawsAndMeasuresAsTheText)
{
    // The list draws the names of its screens from their laid-out form: the same
    // pixels and the same width as the text itself.
    const QFont police = Style::police(12);
    for (const QString& nom : {QStringLiteral("Violons 1 — Legato"), QStringLiteral("Cor anglais (sourdine)"),
                               QStringLiteral("Ünïcødé ß 12/8"), QStringLiteral("A")}) {
        SCOPED_TRACE(nom.toStdString());
        // Laid out once with the same font, as the list does for its screens.
        QStaticText texte(nom);
        texte.setTextFormat(Qt::PlainText);
        texte.prepare(QTransform(), police);
        // Within half a pixel of the width the drawing helper measures.
        EXPECT_NEAR(texte.size().width(), Dessin::largeur(nom, police), 0.5);

        const QRectF zone(3, 2, 300, 22);
        // Two equal black images, one drawn from the text and one from its laid-out form; they
        // must match pixel for pixel.
        QImage a(320, 30, QImage::Format_ARGB32_Premultiplied);
        QImage b(a.size(), a.format());
        a.fill(Qt::black);
        b.fill(Qt::black);
        {
            QPainter p(&a);
            Dessin::ligne(p, zone, nom, police, Qt::white);
        }
        {
            QPainter p(&b);
            Dessin::ligne(p, zone, texte, police, Qt::white);
        }
        EXPECT_EQ(a, b);
    }
}

TEST(ResultatsRechercheVue, TickingAndOpeningTheVendorFromABlock)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    etat.bib().setTous({entree(acme, QStringLiteral("Vol 10"), QStringLiteral("Horn 10")),
                        entree(acme, QStringLiteral("Vol 2"), QStringLiteral("Horn 2")),
                        entree(beta, QStringLiteral("B"), QStringLiteral("Horns")),
                        entree(cirrus, QStringLiteral("C"), QStringLiteral("Tuba"))});
    ResultatsRecherche r(etat);
    r.resize(900, 700);
    r.show();
    // horn matches Horn 10, Horn 2 and Horns whatever the case, not Tuba: 3 patches.
    etat.setRecherche(QStringLiteral("horn"));
    EXPECT_EQ(r.modele()->resume(), QStringLiteral("3 patch(es)"));
    // Columns of at least 260 points: several in a panel 900 wide, one in 400.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.modele()->colonnes() >= 2; }));
    r.resize(400, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.modele()->colonnes() == 1; }));
    r.resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.modele()->colonnes() >= 2; }));

    auto trouver = [&](ResultatsRecherche::Zone zone) -> std::optional<ResultatsRecherche::Element> {
        for (int i = 0; i < r.modele()->rowCount(); ++i) {
            for (const auto& e : r.elements(i)) {
                if (e.zone == zone)
                    return e;
            }
        }
        return std::nullopt;
    };
    // The first box found is Horn 2's, so Vol 2 comes before Vol 10 in the results.
    const auto caseP = trouver(ResultatsRecherche::Zone::casePatch);
    ASSERT_TRUE(caseP);
    EXPECT_EQ(r.infobulle(caseP->rect.center()), QStringLiteral("Horn 2"));
    QTest::mouseClick(r.vue()->viewport(), Qt::LeftButton, {}, caseP->rect.center());
    ASSERT_EQ(etat.selection().size(), 1);
    EXPECT_EQ(etat.selection().begin().value().name, QStringLiteral("Horn 2"));

    const auto lien = trouver(ResultatsRecherche::Zone::lien);
    ASSERT_TRUE(lien);
    // The link opens the vendor on the block's bank and clears the search.
    QTest::mouseClick(r.vue()->viewport(), Qt::LeftButton, {}, lien->rect.center());
    EXPECT_EQ(etat.editeur(), acme);
    EXPECT_EQ(etat.banque(), QStringLiteral("Vol 2"));
    EXPECT_TRUE(etat.recherche().isEmpty());
}

TEST(BoutonGenererVue, WhatShowsOnEachTabAndForEachPlayer)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    BoutonGenerer b(etat);
    b.resize(800, 300);
    b.show();
    // n patches of one player in one bank.
    auto de = [](const char* source, int n) {
        Champs c{QStringLiteral("violon")};
        c.source = QString::fromLatin1(source);
        return serie(acme, QStringLiteral("B"), QString::fromLatin1(source), n, c);
    };
    struct Cas {
        const char* nom;
        QString onglet;
        QList<Patch> patches;
        bool bandeau;
        bool rangee;
        QString bouton;
        QString legende;
    };
    const QString libraries = Bibliotheque::kOngletLibraries;
    // The button counts only patches it can create: in the third case 7, leaving out the 2 whose
    // player shows the banner instead; players of neither kind, and the patches tab, hide the row.
    const Cas cas[] = {
        {"kontakt and sine", libraries, de("Kontakt", 3) + de("SINE", 2), false, true,
         QStringLiteral("Créer les patches de cette banque (5)"), QStringLiteral("environ 1 min · Kontakt s’ouvre dans Template")},
        {"sine only", libraries, de("SINE", 2), false, true, QStringLiteral("Créer les patches de cette banque (2)"),
         QStringLiteral("SINE : quelques secondes, sans ouvrir Logic")},
        {"spitfire and kontakt", libraries, de("Spitfire", 2) + de("Kontakt", 7), true, true,
         QStringLiteral("Créer les patches de cette banque (7)"), QStringLiteral("environ 2 min · Kontakt s’ouvre dans Template")},
        {"spitfire only", libraries, de("Spitfire", 4), true, false, {}, {}},
        {"other player", libraries, de("UVI", 4), false, false, {}, {}},
        {"patches tab", Bibliotheque::kOngletPatches, de("Kontakt", 3), false, false, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        etat.bib().setOnglet(c.onglet);
        b.setPatches(c.patches);
        EXPECT_EQ(b.bandeau()->isVisibleTo(&b), c.bandeau);
        EXPECT_EQ(b.rangee()->isVisibleTo(&b), c.rangee);
        // Button and legend are read only when the row shows.
        if (c.rangee) {
            EXPECT_EQ(b.bouton()->text().trimmed(), c.bouton);
            EXPECT_EQ(b.legende()->text(), c.legende);
            EXPECT_TRUE(b.bouton()->isEnabled());
        }
    }
}

TEST(LogoVue, InitialsFirstThenTheDownloadedPictureWithoutAnyOtherAction)
{
    tt::test::TempHome home;
    tt::test::ServeurHttp serveur;
    tt::ScopedServices scope;
    scope.install<tt::IHttpClient>(std::make_shared<tt::test::ClientLocal>(serveur));
    // Installed as a service so the Logo views read this same store.
    auto magasin = std::make_shared<Logos>();
    scope.install<Logos>(magasin);
    {
        // 200 wide, so the first candidate is enough and ends the search.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        serveur.repondre(QStringLiteral("/native-instruments.com/apple-touch-icon.png"), 200, octets);
    }
    // Fixed tiles win over any picture, even a user's; the name's case counts.
    {
        QImage rouge(64, 64, QImage::Format_ARGB32);
        rouge.fill(Qt::red);
        QDir().mkpath(Logos::cheminDossier());
        // Red user pictures for the fixed names, one lower-case variant, and a name that shows no
        // logo.
        for (const char* nom : {"Apple", "Alchemy", "alchemy", "Divers"})
            rouge.save(QDir(Logos::cheminDossier()).filePath(QString::fromLatin1(nom) + QStringLiteral(".png")));
    }
    struct Cas {
        const char* nom;
        Logo::Genre genre;
    };
    // Case counts: alchemy in lower case is not the fixed tile, so its user picture shows; the
    // vendor with nothing yet gets initials.
    for (const Cas& c : {Cas{"Alchemy", Logo::Genre::alchemy}, Cas{"Apple", Logo::Genre::apple},
                         Cas{"Divers", Logo::Genre::sansLogo}, Cas{"alchemy", Logo::Genre::image},
                         Cas{"Native Instruments", Logo::Genre::initiales}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Logo::genre(QString::fromLatin1(c.nom), *magasin), c.genre);
    }

    Logo logo(QStringLiteral("Native Instruments"), 64);
    logo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&logo));
    // The view takes exactly the size asked for.
    EXPECT_EQ(logo.size(), QSize(64, 64));
    // The tile's edge, inside its rounded corners, on the pale blue ground.
    const QPoint bord(4, 32);
    const QColor avant = logo.grab().toImage().pixelColor(bord);
    EXPECT_NE(avant, QColor(Qt::white));

    // The download runs in the store; the test tells the view nothing.
    magasin->completer({QStringLiteral("Native Instruments")}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !magasin->enCours(); }, 20000));
    EXPECT_EQ(magasin->version(), 1);
    EXPECT_EQ(Logo::genre(QStringLiteral("Native Instruments"), *magasin), Logo::Genre::image);
    // The picture sits on white, inset from the edge.
    EXPECT_EQ(logo.grab().toImage().pixelColor(bord), QColor(Qt::white));
    EXPECT_EQ(logo.grab().toImage().pixelColor(32, 32), QColor(Qt::green));
}
