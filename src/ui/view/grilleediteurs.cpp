/*
 * Builds the vendor page. Its header reports and undoes the library's grouping history. Below it,
 * a GrilleCartes shows a fixed new-folder tile at row 0, and from row 1 the cards of
 * RangementEditeurs::cartes, shifted by one. The cards are kept in Donnees and read again on patch
 * or selection changes; the header is refreshed on history changes. Grouping, renaming, emptying
 * and opening all go through RangementEditeurs with the library. This widget keeps the card list,
 * draws the cards and owns at most one name prompt at a time.
 */
#include "ui/view/grilleediteurs.h"

#include "ui/logos.h"
#include "ui/rangementediteurs.h"
#include "ui/view/dessin.h"
#include "ui/view/dialoguenom.h"
#include "ui/view/grillecartes.h"
#include "ui/view/logo.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont policeNom()
{
    return Style::police(14, QFont::DemiBold);
}

QFont policeBanques()
{
    return Style::policeMono(10);
}

// Card height from top to bottom: 16 of padding, 70 for the logo, 10, the name line, 10, the
// taller of the bank line and the tile's 12-point subtitle, then 16. peindre places items at these
// same offsets.
int hauteurCarte()
{
    return 16 + 70 + 10 + Dessin::hauteur(policeNom()) + 10
           + std::max(Dessin::hauteur(policeBanques()), Dessin::hauteur(Style::police(12))) + 16;
}

} // namespace

// The cards as last read from the state; grid row r shows cartes[r - 1].
struct GrilleEditeurs::Donnees {
    QList<RangementEditeurs::Carte> cartes;
};

GrilleEditeurs::GrilleEditeurs(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_donnees(std::make_unique<Donnees>())
{
    setObjectName(QStringLiteral("GrilleEditeurs"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);

    // Header line.
    auto* entete = new QHBoxLayout;
    entete->setSpacing(10);
    // The hint and the group of last-step symbol, label and undo button are never shown together;
    // actualiserEntete switches them from e.indice.
    m_indice = Style::texte(RangementEditeurs::indice(), Style::police(11), Color::vkrMuted, this);
    entete->addWidget(m_indice);
    m_symbole = new QLabel(this);
    m_symbole->setPixmap(Icones::pixmap(QStringLiteral("clock.arrow.circlepath"), Color::vkrMuted, 14, devicePixelRatioF()));
    entete->addWidget(m_symbole);
    m_dernier = Style::texte(QString(), Style::police(12, QFont::DemiBold), Color::vkrText, this);
    entete->addWidget(m_dernier);
    m_defaire = new QToolButton(this);
    m_defaire->setObjectName(QStringLiteral("defaire"));
    m_defaire->setText(tr("Défaire"));
    m_defaire->setIcon(Icones::icone(QStringLiteral("arrow.uturn.backward"), Color::vkmBlue));
    m_defaire->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_defaire->setAutoRaise(true);
    m_defaire->setFont(Style::police(12, QFont::DemiBold));
    m_defaire->setCursor(Qt::PointingHandCursor);
    Style::colorer(m_defaire, Color::vkmBlue);
    // The undo key sequence triggers this button, which calls Bibliotheque::annuler with no step.
    m_defaire->setShortcut(QKeySequence::Undo);
    m_defaire->setToolTip(tr("Annule ce rangement (⌘Z)"));
    connect(m_defaire, &QToolButton::clicked, this, [this] { m_etat.bib().annuler(); });
    entete->addWidget(m_defaire);
    m_historique = new QToolButton(this);
    m_historique->setObjectName(QStringLiteral("historique"));
    m_historique->setPopupMode(QToolButton::InstantPopup);
    m_historique->setAutoRaise(true);
    m_historique->setFont(Style::police(12));
    m_historique->setToolTip(tr("Choisissez une action : tout ce qui a été fait depuis, elle comprise, est annulé"));
    // Empty here; actualiserEntete fills it with one action per history step.
    m_historique->setMenu(new QMenu(m_historique));
    Style::colorer(m_historique, Color::vkrText);
    entete->addWidget(m_historique);
    entete->addStretch(1);
    colonne->addLayout(entete);

    // The grid: the new-folder tile, then one card per vendor or folder.
    GrilleCartes::Rappels r;
    // One more row than cards, for the tile at row 0.
    r.nombre = [this] { return int(m_donnees->cartes.size()) + 1; };
    // The tile has an empty name; since it is never glissable, that name is never carried by a
    // drag.
    r.nom = [this](int ligne) { return ligne == 0 ? QString() : m_donnees->cartes.at(ligne - 1).nom; };
    r.accessibilite = [this](int ligne) {
        return ligne == 0 ? tr("Nouveau dossier") : RangementEditeurs::accessibilite(m_donnees->cartes.at(ligne - 1));
    };
    r.peindre = [this](QPainter& p, const QRect& rect, int ligne, bool cible) { peindre(p, rect, ligne, cible); };
    // Row 0 is neither dragged nor a drop target, so deposer only sees rows from 1 and may safely
    // index ligne - 1.
    r.glissable = [](int ligne) { return ligne > 0; };
    r.recoitDepot = [](int ligne) { return ligne > 0; };
    r.deposer = [this](int ligne, const QStringList& textes) {
        // The dropped texts go to RangementEditeurs::deposer with the target card's name; its
        // result decides whether the grid accepts the drop.
        return RangementEditeurs::deposer(m_etat.bib(), textes, m_donnees->cartes.at(ligne - 1).nom);
    };
    r.cliquer = [this](int ligne) {
        if (ligne == 0)
            demanderDossier();
        else
            RangementEditeurs::ouvrir(m_etat, m_donnees->cartes.at(ligne - 1).nom);
    };
    r.menu = [this](int ligne, const QPoint& ou) {
        if (ligne == 0)
            return;
        QMenu* menu = menuCarte(m_donnees->cartes.at(ligne - 1).nom);
        // A fresh menu is made for each right click and deletes itself once hidden; popup does not
        // block.
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        menu->popup(ou);
    };
    m_grille = new GrilleCartes(hauteurCarte(), std::move(r), this);
    colonne->addWidget(m_grille, 1);

    // The cards follow patches and selection; the header follows only the history.
    connect(&m_etat.bib(), &Bibliotheque::patchesChanged, this, &GrilleEditeurs::actualiserCartes);
    connect(&m_etat.bib(), &Bibliotheque::historiqueChanged, this, &GrilleEditeurs::actualiserEntete);
    connect(&m_etat, &Etat::selectionChanged, this, &GrilleEditeurs::actualiserCartes);
    // A change in the shared logos only repaints, since the card list itself has not changed.
    connect(&Logos::partage(), &Logos::versionChanged, m_grille, &GrilleCartes::redessiner);
    actualiserEntete();
    actualiserCartes();
}

GrilleEditeurs::~GrilleEditeurs()
{
    // The QPointer reads null if the prompt is already deleted, and deleting null does nothing.
    delete m_dialogue;
}

DialogueNom* GrilleEditeurs::dialogue() const
{
    return m_dialogue;
}

void GrilleEditeurs::actualiserEntete()
{
    const RangementEditeurs::Entete e = RangementEditeurs::entete(m_etat.bib());
    m_indice->setVisible(e.indice);
    m_symbole->setVisible(!e.indice);
    m_dernier->setVisible(!e.indice);
    m_dernier->setText(e.dernier);
    m_defaire->setVisible(!e.indice);
    m_historique->setVisible(e.menu);
    m_historique->setText(e.titreMenu);
    QMenu* menu = m_historique->menu();
    menu->clear();
    const QList<Bibliotheque::Rangement> pas = m_etat.bib().historique();
    // Menu labels and history steps are paired by position; the loop stops at the shorter list.
    for (qsizetype i = 0; i < e.items.size() && i < pas.size(); ++i) {
        // Each step is copied into its action, so the action keeps the step it was made for even
        // if the history changes later.
        const Bibliotheque::Rangement etape = pas.at(i);
        menu->addAction(e.items.at(i), this, [this, etape] { m_etat.bib().annuler(etape); });
    }
}

void GrilleEditeurs::actualiserCartes()
{
    const QList<RangementEditeurs::Carte> cartes = RangementEditeurs::cartes(m_etat);
    // Compares names only, in order. For example, the same vendors with new check counts only
    // repaint, while a vendor added, removed or moved resets the grid, which also clears its
    // target.
    const bool memesNoms = cartes.size() == m_donnees->cartes.size()
                           && std::equal(cartes.cbegin(), cartes.cend(), m_donnees->cartes.cbegin(),
                                         [](const auto& a, const auto& b) { return a.nom == b.nom; });
    m_donnees->cartes = cartes;
    if (memesNoms)
        m_grille->redessiner();
    else
        m_grille->recharger();
}

void GrilleEditeurs::demanderDossier()
{
    // Only one prompt at a time: any open one, new-folder or rename, is deleted first.
    delete m_dialogue;
    m_dialogue = new DialogueNom(tr("Nouveau dossier"), tr("Glissez ensuite des éditeurs dessus pour les y ranger."),
                                 tr("Nom de l’éditeur ou du dossier"), QString(), tr("Créer"), this);
    m_dialogue->setObjectName(QStringLiteral("nouveauDossier"));
    // The folder is created only on confirmation; a cancelled prompt leaves the library alone.
    connect(m_dialogue, &DialogueNom::confirme, this,
            [this](const QString& nom) { RangementEditeurs::creerDossier(m_etat.bib(), nom); });
    m_dialogue->open();
}

void GrilleEditeurs::demanderRenommer(const QString& editeur)
{
    delete m_dialogue;
    // Pre-filled with the current name, which is also captured to say what to rename.
    m_dialogue = new DialogueNom(tr("Renommer"), QString(), tr("Nouveau nom"), editeur, tr("Renommer"), this);
    m_dialogue->setObjectName(QStringLiteral("renommerEditeur"));
    connect(m_dialogue, &DialogueNom::confirme, this,
            [this, editeur](const QString& nom) { RangementEditeurs::renommer(m_etat.bib(), editeur, nom); });
    m_dialogue->open();
}

QMenu* GrilleEditeurs::menuCarte(const QString& editeur)
{
    // Parented to this widget; the caller decides its lifetime, and the grid's menu callback
    // deletes it when hidden.
    auto* menu = new QMenu(this);
    menu->addAction(tr("Renommer…"), this, [this, editeur] { demanderRenommer(editeur); });
    menu->addAction(tr("Sortir ce que j’ai rangé ici"), this,
                    [this, editeur] { RangementEditeurs::vider(m_etat.bib(), editeur); });
    return menu;
}

void GrilleEditeurs::peindre(QPainter& p, const QRect& r, int ligne, bool cible) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF carte(r);
    const qreal x = carte.left() + 16;
    const qreal l = carte.width() - 32;
    const qreal centre = carte.center().x();
    const int hNom = Dessin::hauteur(policeNom());
    const qreal yNom = carte.top() + 16 + 70 + 10;

    // The tile has a dashed outline, no fill, and a folder symbol centred in the 70-point logo
    // area (top + 16 + 35).
    if (ligne == 0) {
        Dessin::carte(p, carte, 12, Qt::transparent, Color::vkrLine, 1, Qt::CustomDashLine);
        Dessin::symbole(p, QPointF(centre, carte.top() + 16 + 35), 30, QStringLiteral("folder.badge.plus"), Color::vkmBlue);
        Dessin::texte(p, QRectF(x, yNom, l, hNom), tr("Nouveau dossier"), policeNom(), Color::vkrText, Qt::AlignCenter);
        const QFont petite = Style::police(12);
        Dessin::texte(p, QRectF(x, yNom + hNom + 10, l, Dessin::hauteur(petite)), tr("pour ranger des éditeurs"), petite,
                      Color::vkrMuted, Qt::AlignCenter);
        return;
    }

    const RangementEditeurs::Carte& c = m_donnees->cartes.at(ligne - 1);
    // Fill priority: the drop target at 0.18 opacity, then a checked card at 0.08, then the plain
    // fill; either of the first two also gets a blue border 2 thick.
    const bool coche = c.coches >= 1;
    const QColor fond = cible ? Style::opacite(Color::vkmBlue, 0.18)
                              : (coche ? Style::opacite(Color::vkmBlue, 0.08) : Color::vkrDrop);
    const bool accent = cible || coche;
    Dessin::carte(p, carte, 12, fond, accent ? Color::vkmBlue : Color::vkrLine, accent ? 2 : 1);

    // A 64-point logo centred horizontally, 3 below the area's top, so it sits in the middle of
    // the 70: (70 − 64) / 2.
    Logo::dessiner(p, QRectF(centre - 32, carte.top() + 16 + 3, 64, 64), c.nom, Logos::partage());
    Dessin::texte(p, QRectF(x, yNom, l, hNom), c.nom, policeNom(), Color::vkrText, Qt::AlignCenter);
    Dessin::texte(p, QRectF(x, yNom + hNom + 10, l, Dessin::hauteur(policeBanques())),
                  tt::text::upper(RangementEditeurs::libelleBanques(c.banques)), policeBanques(), Color::vkrDim,
                  Qt::AlignCenter);

    // Count capsule at the top right, 8 in from both edges, 14 wider than the number and 4 taller
    // than the font, with fully rounded ends.
    if (coche) {
        const QFont f = Style::police(12, QFont::Bold);
        const QString n = QString::number(c.coches);
        const qreal w = Dessin::largeur(n, f) + 14;
        const qreal h = Dessin::hauteur(f) + 4;
        const QRectF capsule(carte.right() - 8 - w, carte.top() + 8, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::vkmBlue);
        p.drawRoundedRect(capsule, h / 2, h / 2);
        Dessin::texte(p, capsule, n, f, Qt::black, Qt::AlignCenter);
    }
}
