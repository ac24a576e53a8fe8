/*
 * Shows one stem family as a vendor column, a bank column and the open bank. The family's groups
 * are cached in Donnees and recomputed only on patchesChanged, which also bumps a generation
 * counter. Every other state change only calls actualiser(), which rebuilds the rows from that
 * cache and the state. It then works downward: with no chosen group it hides the bank column and
 * asks for a vendor; with no chosen entry it asks for a bank; otherwise it refills the patch list
 * only when vendor, bank or generation differ from what is shown.
 */
#include "ui/view/detailfamille.h"

#include "ui/details.h"
#include "ui/view/banqueouverte.h"
#include "ui/view/boutongenerer.h"
#include "ui/view/colonnelignes.h"
#include "ui/view/listepatches.h"
#include "ui/view/menubanque.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A titled column on the panel's ground.
QWidget* cadre(const QString& titre, ColonneLignes* lignes, int largeur, QWidget* parent)
{
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("cadreColonne"));
    c->setAttribute(Qt::WA_StyledBackground);
    c->setStyleSheet(QStringLiteral("#cadreColonne { background: rgb(17,17,19); border-radius: 12px; }"));
    c->setFixedWidth(largeur);
    auto* pile = new QVBoxLayout(c);
    pile->setContentsMargins(10, 10, 10, 10);
    pile->setSpacing(6);
    QLabel* t = Style::texte(titre, Style::police(11, QFont::DemiBold), Color::vkrMuted, c);
    t->setContentsMargins(10, 0, 10, 0);
    pile->addWidget(t);
    // The caller creates the ColonneLignes with no parent; this reparenting makes the frame own
    // it.
    lignes->setParent(c);
    pile->addWidget(lignes, 1);
    return c;
}

} // namespace

struct DetailFamille::Donnees {
    QList<Details::Groupe> groupes;
    // Grows with each new patch list of the library.
    quint64 generation = 0;
    // What the patch list shows: vendor, bank and generation.
    QString montree;
};

DetailFamille::DetailFamille(Etat& etat, const QString& famille, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_famille(famille)
    , m_donnees(std::make_unique<Donnees>())
{
    setObjectName(QStringLiteral("DetailFamille"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);

    m_editeurs = new ColonneLignes(ColonneLignes::Compte::toujours, 6);
    rangee->addWidget(cadre(tr("Éditeurs"), m_editeurs, 200, this));
    m_banques = new ColonneLignes(ColonneLignes::Compte::toujours, 6);
    // This frame is kept because actualiser() hides it and partieDroite() reads its visibility.
    m_cadreBanques = cadre(tr("Banques"), m_banques, 220, this);
    rangee->addWidget(m_cadreBanques);

    m_droite = new BanqueOuverte(m_etat, this);
    rangee->addWidget(m_droite, 1);

    connect(m_editeurs, &ColonneLignes::clic, this, [this](int ligne) {
        // The row index is used directly as an index into the cached groups, so the vendor rows
        // must keep the groups' order.
        Details::choisirEditeur(m_etat, m_donnees->groupes.at(ligne));
    });
    connect(m_banques, &ColonneLignes::clic, this, [this](int ligne) {
        // Bank rows come from the chosen group's entries. With no group chosen, the click does
        // nothing.
        if (const Details::Groupe* g = Details::groupeChoisi(m_donnees->groupes, m_etat))
            Details::choisirBanque(m_etat, g->entrees.at(ligne).banque);
    });
    connect(m_banques, &ColonneLignes::menu, this, [this](int ligne, const QPoint& ou) {
        // menuBanque() answers null when no group is chosen or the row is out of range, and then
        // nothing pops up.
        if (QMenu* menu = menuBanque(ligne)) {
            connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
            menu->popup(ou);
        }
    });
    connect(&m_etat.bib(), &Bibliotheque::patchesChanged, this, [this] {
        // This is the only place the groups are recomputed. The generation bump makes actualiser()
        // refill the list even if the vendor and bank stay the same: for vendor X and bank A, the
        // key goes from X, A, 3 to X, A, 4.
        m_donnees->groupes = Details::groupes(m_etat.bib(), m_famille);
        ++m_donnees->generation;
        actualiser();
    });
    connect(&m_etat, &Etat::editeurChanged, this, &DetailFamille::actualiser);
    connect(&m_etat, &Etat::banqueChanged, this, &DetailFamille::actualiser);
    connect(&m_etat, &Etat::selectionChanged, this, &DetailFamille::actualiser);
    // The first fill leaves generation at 0 and montree empty. A key always holds two tabs, so it
    // never matches the empty montree, and the first pass with a chosen entry always calls
    // montrer().
    m_donnees->groupes = Details::groupes(m_etat.bib(), m_famille);
    actualiser();
}

// Defaulted here, where Donnees is a complete type, because unique_ptr needs the full type to
// delete it.
DetailFamille::~DetailFamille() = default;

QString DetailFamille::partieDroite() const
{
    // An open list wins. Otherwise a visible bank column means a vendor is chosen.
    // isVisibleTo(this) gives the answer even while the page itself is hidden.
    if (m_droite->ouverte())
        return QStringLiteral("liste");
    return m_cadreBanques->isVisibleTo(this) ? QStringLiteral("banque") : QStringLiteral("editeur");
}

QMenu* DetailFamille::menuBanque(int ligne)
{
    const Details::Groupe* g = Details::groupeChoisi(m_donnees->groupes, m_etat);
    // Checks the row against the chosen group's entries, so a stale index yields no menu rather
    // than a bad access.
    if (!g || ligne < 0 || ligne >= g->entrees.size())
        return nullptr;
    const Bibliotheque::BanqueFamille& e = g->entrees.at(ligne);
    return MenuBanque::creer(m_etat, e.editeur, e.banque, e.patches, this);
}

void DetailFamille::actualiser()
{
    m_editeurs->setLignes(Details::lignesEditeurs(m_etat, m_donnees->groupes));
    const Details::Groupe* g = Details::groupeChoisi(m_donnees->groupes, m_etat);
    // Hidden whenever no vendor group is chosen; partieDroite() relies on this.
    m_cadreBanques->setVisible(g != nullptr);
    if (!g) {
        m_droite->attendre(Details::choisirUnEditeur());
        return;
    }
    m_banques->setLignes(Details::lignesBanques(m_etat, *g));
    const Bibliotheque::BanqueFamille* e = Details::entreeChoisie(*g, m_etat);
    if (!e) {
        m_droite->attendre(Details::choisirUneBanque());
        return;
    }
    // A new selection only changes the look of the list already there.
    const QString montree = e->editeur + u'\t' + e->banque + u'\t' + QString::number(m_donnees->generation);
    if (montree != m_donnees->montree) {
        m_donnees->montree = montree;
        m_droite->montrer(Details::titre(*e), e->patches);
    }
    // Runs on every pass that has a chosen entry, whether or not montrer() ran just before.
    m_droite->reprendre();
}

BoutonGenerer* DetailFamille::boutonGenerer() const
{
    // This and the next two accessors hand out widgets that live inside m_droite.
    return m_droite->generer();
}

ListePatches* DetailFamille::liste() const
{
    return m_droite->liste();
}

QLabel* DetailFamille::texteChoisir() const
{
    return m_droite->choisir();
}
