/*
 * Shows titled sections, each a grid of cells with a state symbol, a name and an optional
 * subtitle. setSections keeps one title label, one GrilleSection and one ModeleSection per
 * section. It rebuilds them only when the grid settings or the sequence of section states change,
 * and otherwise just refills titles and models. GrilleSection has no scrolling and lays rows out
 * row by row in columns computed by colonnes. visualRect, indexAt, hauteurPour and paintEvent all
 * share that computation. VueDetail's hauteurPour and disposer add heights the same way, so the
 * height reported to the page always matches the laid-out geometry.
 */
#include "quickpatches/view/vuedetail.h"

#include "quickpatches/view/dessin.h"

#include "widgets/palette.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

using Etat = DetailPatches::Etat;

namespace {

QFont fTitreSection()
{
    return DessinRapide::police(12.5, QFont::Bold);
}

// Used by both hauteurPour and disposer, so both measure titles identically.
int hauteurTitre()
{
    return QFontMetrics(fTitreSection()).height();
}

constexpr int kEspaceTitre = 4; // above each section's title

} // namespace

// ---- ModeleSection ----------------------------------------------------------------------------

ModeleSection::ModeleSection(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ModeleSection::setElements(const QList<DetailPatches::Element>& elements)
{
    // Always a full reset, since whole element lists are replaced.
    beginResetModel();
    m_elements = elements;
    endResetModel();
}

int ModeleSection::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_elements.size());
}

QVariant ModeleSection::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_elements.size())
        return {};
    const DetailPatches::Element& e = m_elements.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip is the full name, which paint may have elided.
    case Qt::ToolTipRole:
        return e.nom;
    case EtatRole:
        return int(e.etat);
    case SousTitreRole:
        return DetailPatches::sousTitre(e);
    default:
        return {};
    }
}

// ---- DelegueCellules ---------------------------------------------------------------------------

DelegueCellules::DelegueCellules(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize DelegueCellules::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kHauteur};
}

void DelegueCellules::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    const auto etat = static_cast<Etat>(index.data(ModeleSection::EtatRole).toInt());
    const QRect r = option.rect;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);

    // Defaults to a muted empty square. Done cells get a green filled check, impossible cells a
    // muted cross, and any other state keeps the empty square.
    QString symbole = QStringLiteral("square");
    QColor couleur = Color::vkrMuted;
    if (etat == Etat::fait) {
        symbole = QStringLiteral("checkmark.square.fill");
        couleur = Color::vkrGreen;
    } else if (etat == Etat::impossible) {
        symbole = QStringLiteral("xmark.square");
    }
    DessinRapide::symbole(p, symbole, QRectF(r.left(), r.center().y() - kSymbole / 2.0, kSymbole, kSymbole), couleur);

    const int x = r.left() + kSymbole + 8;
    const int largeur = std::max(0, r.right() + 1 - x);
    // Only cells still to make get a demi-bold name.
    const QFont fNom = DessinRapide::police(13, etat == Etat::aFaire ? QFont::DemiBold : QFont::Normal);
    const QFont fSous = DessinRapide::police(10.5);
    const QString nom = index.data(Qt::DisplayRole).toString();
    const QString sous = index.data(ModeleSection::SousTitreRole).toString();
    const int hNom = QFontMetrics(fNom).height();
    // The extra pixel is the gap between name and subtitle. An empty subtitle adds nothing, so the
    // name is centred alone.
    const int hSous = sous.isEmpty() ? 0 : QFontMetrics(fSous).height() + 1;
    // Centres the name-and-subtitle block. Example: a 40 px cell with a 17 px name and a 15 px
    // subtitle block starts 4 px below the top.
    const int y = r.top() + (r.height() - hNom - hSous) / 2;
    p.setFont(fNom);
    p.setPen(etat == Etat::fait ? Color::vkrMuted : Color::vkrText);
    p.drawText(QRect(x, y, largeur, hNom), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(fNom).elidedText(nom, Qt::ElideRight, largeur));
    if (!sous.isEmpty()) {
        p.setFont(fSous);
        p.setPen(Color::vkrDim);
        p.drawText(QRect(x, y + hNom + 1, largeur, hSous - 1), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(fSous).elidedText(sous, Qt::ElideRight, largeur));
    }
    p.restore();
}

// ---- GrilleSection --------------------------------------------------------------------------------

GrilleSection::GrilleSection(const DetailPatches::Grille& grille, QWidget* parent)
    : QAbstractItemView(parent)
    , m_grille(grille)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Fits as many minimum-width columns as the width allows, then widens them up to the maximum.
// Example: width 770, minimum 150, gap 10 gives (780) / 160 = 4 columns, each (770 − 30) / 4 = 185
// px, capped at g.maximum. There is always at least one column, at least 1 px wide.
GrilleSection::Colonnes GrilleSection::colonnes(const DetailPatches::Grille& g, int largeur)
{
    Colonnes c;
    c.nombre = std::max(1, (largeur + g.ecart) / (g.minimum + g.ecart));
    c.largeur = std::clamp((largeur - (c.nombre - 1) * g.ecart) / c.nombre, 1, g.maximum);
    return c;
}

int GrilleSection::hauteurPour(const DetailPatches::Grille& g, qsizetype cellules, int largeur)
{
    if (cellules <= 0)
        return 0;
    const Colonnes c = colonnes(g, largeur);
    // Rounds up, so 10 cells in 4 columns take 3 grid lines.
    const qsizetype lignes = (cellules + c.nombre - 1) / c.nombre;
    // There are gaps only between grid lines, so 3 lines give 3 × kHauteur + 2 × kEcartLignes. No
    // cells give 0.
    return int(lignes * DelegueCellules::kHauteur + (lignes - 1) * kEcartLignes);
}

QRect GrilleSection::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    // Uses the viewport width, which equals the width disposer gives the grid because the view has
    // no frame and no scroll bars. hauteurPour therefore matches what is drawn.
    const Colonnes c = colonnes(m_grille, viewport()->width());
    const int ligne = index.row() / c.nombre;
    const int colonne = index.row() % c.nombre;
    return QRect(colonne * (c.largeur + m_grille.ecart), ligne * (DelegueCellules::kHauteur + kEcartLignes), c.largeur,
                 DelegueCellules::kHauteur);
}

void GrilleSection::scrollTo(const QModelIndex&, ScrollHint)
{
    // The list region around the grid scrolls.
}

QModelIndex GrilleSection::indexAt(const QPoint& point) const
{
    if (!model() || point.x() < 0 || point.y() < 0)
        return {};
    const Colonnes c = colonnes(m_grille, viewport()->width());
    const int pasX = c.largeur + m_grille.ecart;
    const int pasY = DelegueCellules::kHauteur + kEcartLignes;
    const int colonne = point.x() / pasX;
    const int ligne = point.y() / pasY;
    // Points in a column or row gap, or beyond the last column, hit no cell.
    if (colonne >= c.nombre || point.x() % pasX >= c.largeur || point.y() % pasY >= DelegueCellules::kHauteur)
        return {};
    const int rang = ligne * c.nombre + colonne;
    // Points past the last cell of a partly filled final line return an invalid index.
    return rang < model()->rowCount(rootIndex()) ? model()->index(rang, 0, rootIndex()) : QModelIndex();
}

void GrilleSection::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

QModelIndex GrilleSection::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // Keyboard moves never change the current cell.
    return currentIndex();
}

void GrilleSection::paintEvent(QPaintEvent* event)
{
    // Resets each paint, so the count covers only the cells drawn by this paint.
    m_peintes = 0;
    if (!model())
        return;
    const int n = model()->rowCount(rootIndex());
    if (n == 0)
        return;
    const Colonnes c = colonnes(m_grille, viewport()->width());
    const int pasY = DelegueCellules::kHauteur + kEcartLignes;
    const QRect zone = event->rect();
    // Only grid lines that touch the exposed rectangle are visited, so a large grid scrolled
    // mostly out of view draws few cells.
    const int premiere = std::max(0, zone.top() / pasY);
    const int derniere = zone.bottom() / pasY;
    QPainter p(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int ligne = premiere; ligne <= derniere; ++ligne) {
        for (int colonne = 0; colonne < c.nombre; ++colonne) {
            const int rang = ligne * c.nombre + colonne;
            // Cells run row by row, so the first rank past the end means no later cell exists.
            if (rang >= n)
                return;
            const QModelIndex index = model()->index(rang, 0, rootIndex());
            option.rect = visualRect(index);
            if (!option.rect.intersects(zone))
                continue;
            itemDelegateForIndex(index)->paint(&p, option, index);
            ++m_peintes;
        }
    }
}

// ---- VueDetail ------------------------------------------------------------------------------------

VueDetail::VueDetail(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detail"));
    setAttribute(Qt::WA_TranslucentBackground);
}

// Reuse is allowed only when the grid settings also match, because each GrilleSection keeps its
// own copy of the grid passed at construction.
void VueDetail::setSections(const DetailPatches::Grille& grille, const QList<DetailPatches::Section>& sections)
{
    // The same states keep their widgets; only their elements change.
    bool memes = grille == m_grille && sections.size() == m_sections.size();
    for (qsizetype i = 0; memes && i < sections.size(); ++i)
        memes = sections.at(i).etat == m_sections.at(i).etat;
    m_grille = grille;
    m_sections = sections;
    if (!memes) {
        // Each model is a child of its grid, so deleting the grids frees the models, and m_modeles
        // is only cleared.
        qDeleteAll(m_titres);
        qDeleteAll(m_grilles);
        m_titres.clear();
        m_grilles.clear();
        m_modeles.clear();
        for (const DetailPatches::Section& s : m_sections) {
            auto* titre = new QLabel(this);
            titre->setObjectName(QStringLiteral("titreSection"));
            titre->setFont(fTitreSection());
            QPalette pal = titre->palette();
            pal.setColor(QPalette::WindowText, Color::vkrMuted);
            titre->setPalette(pal);
            auto* grilleVue = new GrilleSection(m_grille, this);
            auto* modele = new ModeleSection(grilleVue);
            grilleVue->setModel(modele);
            grilleVue->setItemDelegate(new DelegueCellules(grilleVue));
            titre->show();
            grilleVue->show();
            m_titres << titre;
            m_grilles << grilleVue;
            m_modeles << modele;
            Q_UNUSED(s);
        }
    }
    // Runs on both paths, so reused widgets still get fresh titles and elements.
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        m_titres.at(i)->setText(m_sections.at(i).titre);
        m_modeles.at(i)->setElements(m_sections.at(i).elements);
    }
    disposer();
    update();
}

// Mirrors disposer step by step: a gap before every section but the first, the space above the
// title, the title, a gap, then the grid, with vertical margins at both ends.
int VueDetail::hauteurPour(int largeur) const
{
    const int interieur = std::max(1, largeur - kMargeGauche - kMargeDroite);
    int h = kMargeVerticale;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (i > 0)
            h += kEcartSections;
        h += kEspaceTitre + hauteurTitre() + kEcartSections;
        h += GrilleSection::hauteurPour(m_grille, m_sections.at(i).elements.size(), interieur);
    }
    return h + kMargeVerticale;
}

void VueDetail::disposer()
{
    const int interieur = std::max(1, width() - kMargeGauche - kMargeDroite);
    int y = kMargeVerticale;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (i > 0)
            y += kEcartSections;
        y += kEspaceTitre;
        m_titres.at(i)->setGeometry(kMargeGauche, y, interieur, hauteurTitre());
        y += hauteurTitre() + kEcartSections;
        // Must use the same interieur width that GrilleSection::visualRect later sees, or cells
        // would overflow the grid's height.
        const int h = GrilleSection::hauteurPour(m_grille, m_sections.at(i).elements.size(), interieur);
        m_grilles.at(i)->setGeometry(kMargeGauche, y, interieur, h);
        y += h;
    }
}

void VueDetail::resizeEvent(QResizeEvent*)
{
    disposer();
}

void VueDetail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the background is painted here. Titles and grids draw themselves as child widgets.
    DessinRapide::fondOuvert(p, QRectF(rect()));
}
