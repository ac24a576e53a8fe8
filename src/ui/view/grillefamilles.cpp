/*
 * Builds the family page: a header hint with a button that restores the default family order, and
 * a GrilleCartes with one card per entry of OrdreFamilles::cartes, in that order. Every card can
 * be dragged and takes drops. A drop hands the dragged keys and the target key to
 * OrdreFamilles::deposer, and a click opens the family. The card list is read again on patch,
 * order and selection changes. A changed key order resets the grid; anything else only repaints.
 */
#include "ui/view/grillefamilles.h"

#include "ui/ordrefamilles.h"
#include "ui/view/dessin.h"
#include "ui/view/grillecartes.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont policeNom()
{
    return Style::police(14, QFont::DemiBold);
}

QFont policeComptes()
{
    return Style::police(12);
}

// Same layout as the vendor cards, with the counts line in place of the bank line: 16, a 70-point
// symbol area, 10, the name, 10, the counts, 16.
int hauteurCarte()
{
    return 16 + 70 + 10 + Dessin::hauteur(policeNom()) + 10 + Dessin::hauteur(policeComptes()) + 16;
}

} // namespace

struct GrilleFamilles::Donnees {
    QList<OrdreFamilles::Carte> cartes;
};

GrilleFamilles::GrilleFamilles(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_donnees(std::make_unique<Donnees>())
{
    setObjectName(QStringLiteral("GrilleFamilles"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);

    auto* entete = new QHBoxLayout;
    entete->setContentsMargins(2, 0, 2, 0);
    entete->setSpacing(6);
    auto* main = new QLabel(this);
    main->setPixmap(Icones::pixmap(QStringLiteral("hand.draw"), Color::vkrMuted, 13, devicePixelRatioF()));
    entete->addWidget(main);
    entete->addWidget(Style::texte(tr("Glissez les familles pour les ranger : votre template suivra cet ordre dans Logic."),
                                   Style::police(11), Color::vkrMuted, this));
    entete->addStretch(1);
    m_parDefaut = new QPushButton(tr("Ordre par défaut"), this);
    m_parDefaut->setObjectName(QStringLiteral("ordreParDefaut"));
    m_parDefaut->setFlat(true);
    m_parDefaut->setCursor(Qt::PointingHandCursor);
    m_parDefaut->setFont(Style::police(11));
    m_parDefaut->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; color: rgb(64,200,224); }"));
    connect(m_parDefaut, &QPushButton::clicked, this, [this] { OrdreFamilles::ordreParDefaut(m_etat); });
    entete->addWidget(m_parDefaut);
    colonne->addLayout(entete);

    GrilleCartes::Rappels r;
    r.nombre = [this] { return int(m_donnees->cartes.size()); };
    // A card drags its key, not its display name, so deposer receives keys.
    r.nom = [this](int ligne) { return m_donnees->cartes.at(ligne).cle; };
    r.accessibilite = [this](int ligne) { return OrdreFamilles::nom(m_donnees->cartes.at(ligne).cle); };
    // The target flag from the grid is dropped here, so peindre draws only the checked state.
    r.peindre = [this](QPainter& p, const QRect& rect, int ligne, bool) { peindre(p, rect, ligne); };
    // Every card takes part in the ordering; there is no fixed tile, so rows map straight to
    // cartes.
    r.glissable = [](int) { return true; };
    r.recoitDepot = [](int) { return true; };
    r.deposer = [this](int ligne, const QStringList& textes) {
        return OrdreFamilles::deposer(m_etat, textes, m_donnees->cartes.at(ligne).cle);
    };
    r.cliquer = [this](int ligne) { OrdreFamilles::ouvrir(m_etat, m_donnees->cartes.at(ligne).cle); };
    m_grille = new GrilleCartes(hauteurCarte(), std::move(r), this);
    colonne->addWidget(m_grille, 1);

    connect(&m_etat.bib(), &Bibliotheque::patchesChanged, this, &GrilleFamilles::actualiser);
    connect(&m_etat, &Etat::ordreFamillesChanged, this, &GrilleFamilles::actualiser);
    connect(&m_etat, &Etat::selectionChanged, this, &GrilleFamilles::actualiser);
    actualiser();
}

GrilleFamilles::~GrilleFamilles() = default;

QStringList GrilleFamilles::cles() const
{
    QStringList out;
    for (const auto& c : m_donnees->cartes)
        out << c.cle;
    return out;
}

void GrilleFamilles::actualiser()
{
    // Keys before and after decide between repaint and reset. For example, new counts alone
    // repaint, while a family moved by a drop resets, so the rows follow the new order.
    const QStringList avant = cles();
    m_donnees->cartes = OrdreFamilles::cartes(m_etat);
    if (cles() == avant)
        m_grille->redessiner();
    else
        m_grille->recharger();
}

void GrilleFamilles::peindre(QPainter& p, const QRect& r, int ligne) const
{
    const OrdreFamilles::Carte& c = m_donnees->cartes.at(ligne);
    const QRectF carte(r);
    // A checked card gets a blue border 2 thick and a light blue fill; the others get the plain
    // fill and a 1-point line.
    const bool coche = c.coches >= 1;
    Dessin::carte(p, carte, 12, coche ? Style::opacite(Color::vkmBlue, 0.08) : Color::vkrDrop,
                  coche ? Color::vkmBlue : Color::vkrLine, coche ? 2 : 1);
    const qreal x = carte.left() + 16;
    const qreal l = carte.width() - 32;
    // The symbol is centred in the 70-point area, at its middle: top + 16 + 35.
    Dessin::symbole(p, QPointF(carte.center().x(), carte.top() + 16 + 35), 30, OrdreFamilles::icone(c.cle), Color::vkmBlue);
    const int hNom = Dessin::hauteur(policeNom());
    const qreal yNom = carte.top() + 16 + 70 + 10;
    Dessin::texte(p, QRectF(x, yNom, l, hNom), OrdreFamilles::nom(c.cle), policeNom(), Color::vkrText, Qt::AlignCenter);
    Dessin::texte(p, QRectF(x, yNom + hNom + 10, l, Dessin::hauteur(policeComptes())), OrdreFamilles::comptes(c),
                  policeComptes(), Color::vkrMuted, Qt::AlignCenter);
}
