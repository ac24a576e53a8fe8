/*
 * Implements the card grid as a QListView over a model that holds no data of its own: every count,
 * name and drawing comes from the Rappels callbacks of the owning page. The model answers
 * rowCount, data and flags through those callbacks. The delegate paints each cell by calling
 * peindre on the cell inset by half the spacing, flagging the target card. Cells are a fixed
 * wrapping grid, recomputed on every resize in mettreEnPage. Drags carry the card's name as plain
 * text. Drag enter, move and drop ask recoitDepot per card, keep m_cible in step for highlighting,
 * and pass the dropped texts to deposer.
 */
#include "ui/view/grillecartes.h"
#include "ui/view/dessin.h"

#include "ui/rangementediteurs.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The cards as rows of a list model, for the view to lay out and draw lazily.
class ModeleGrilleCartes final : public QAbstractListModel {
public:
    // Keeps a reference to the grid's own Rappels member, so the model must not outlive the grid;
    // the grid creates it as its child.
    explicit ModeleGrilleCartes(const GrilleCartes::Rappels& rappels, QObject* parent)
        : QAbstractListModel(parent)
        , m_rappels(rappels)
    {
    }
    void recharger()
    {
        // An empty reset tells the view that every row may have changed; rowCount then asks nombre
        // again.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // With no nombre callback the grid is empty; a valid parent gives 0 because the model is
        // flat.
        return parent.isValid() || !m_rappels.nombre ? 0 : m_rappels.nombre();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole && m_rappels.nom)
            return m_rappels.nom(index.row());
        if (role == Qt::AccessibleTextRole && m_rappels.accessibilite)
            return m_rappels.accessibilite(index.row());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only cards accepted by glissable can start a drag; the others can still be selected and
        // clicked.
        if (index.isValid() && m_rappels.glissable && m_rappels.glissable(index.row()))
            f |= Qt::ItemIsDragEnabled;
        return f;
    }

private:
    const GrilleCartes::Rappels& m_rappels;
};

class DelegueGrilleCartes final : public QStyledItemDelegate {
public:
    explicit DelegueGrilleCartes(GrilleCartes& grille) : QStyledItemDelegate(&grille), m_grille(grille) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_grille.m_rappels.peindre)
            return;
        // Half the spacing on each side of every cell leaves 14 points between neighbouring cards:
        // 7 + 7.
        const int d = GrilleCartes::kEspace / 2;
        // save and restore keep the pen, brush and hints set by peindre from leaking into the next
        // cell.
        p->save();
        m_grille.m_rappels.peindre(*p, option.rect.adjusted(d, d, -d, -d), index.row(), index.row() == m_grille.m_cible);
        p->restore();
    }
    // Every cell takes the grid size set by mettreEnPage, matching setUniformItemSizes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grille.gridSize(); }

private:
    GrilleCartes& m_grille;
};

GrilleCartes::GrilleCartes(int hauteurCarte, Rappels rappels, QWidget* parent)
    : QListView(parent)
    , m_rappels(std::move(rappels))
    , m_hauteur(hauteurCarte)
{
    m_modele = new ModeleGrilleCartes(m_rappels, this);
    setModel(m_modele);
    setItemDelegate(new DelegueGrilleCartes(*this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The view's own indicator is off; the target card is highlighted by peindre through m_cible
    // instead.
    setDropIndicatorShown(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    Dessin::barreFine(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_rappels.cliquer)
            m_rappels.cliquer(index.row());
    });
    // Gives the grid a cell size before the first resize event arrives.
    mettreEnPage();
}

GrilleCartes::~GrilleCartes() = default;

void GrilleCartes::recharger()
{
    // Rows may be renumbered by the reset, so the old target index is dropped first.
    m_cible = -1;
    m_modele->recharger();
}

void GrilleCartes::redessiner()
{
    viewport()->update();
}

QRect GrilleCartes::rectCarte(int ligne) const
{
    const int d = kEspace / 2;
    // Same inset as in the delegate's paint, so hit tests match what is drawn.
    return visualRect(m_modele->index(ligne)).adjusted(d, d, -d, -d);
}

QStringList GrilleCartes::textes(const QMimeData* donnees)
{
    if (!donnees || !donnees->hasText())
        return {};
    // Splitting the text into a list is left to RangementEditeurs::textes.
    return RangementEditeurs::textes(donnees->text());
}

void GrilleCartes::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    mettreEnPage();
}

void GrilleCartes::mettreEnPage()
{
    // The columns leave room for the scroll bar whether it shows or not, so that
    // its coming or going never changes their number; and the list view wraps a
    // cell that would end on the viewport's last pixel, so they share one pixel
    // less than the width.
    const int largeur = std::max(1, contentsRect().width() - verticalScrollBar()->sizeHint().width() - 1);
    // Example: a contents width of 620 with a scroll bar hint of 12 gives largeur 607; 607 / 184
    // gives 3 columns, each 202 wide.
    m_colonnes = std::max(1, largeur / (kLargeurMin + kEspace));
    const QSize cellule(largeur / m_colonnes, m_hauteur + kEspace);
    // Setting the grid only when it differs avoids a relayout on resizes that keep the same cells.
    if (gridSize() != cellule)
        setGridSize(cellule);
}

int GrilleCartes::ligneA(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    // The index rect includes the spacing around a card. A point in that gap counts as no card, so
    // drops, drags and menus between cards do nothing.
    if (!index.isValid() || !rectCarte(index.row()).contains(position))
        return -1;
    return index.row();
}

void GrilleCartes::setCible(int ligne)
{
    if (ligne == m_cible)
        return;
    m_cible = ligne;
    viewport()->update();
}

void GrilleCartes::mousePressEvent(QMouseEvent* event)
{
    // The press point is kept because startDrag runs after the pointer has moved, and the dragged
    // card must be the one that was pressed.
    m_appui = event->position().toPoint();
    QListView::mousePressEvent(event);
}

void GrilleCartes::startDrag(Qt::DropActions)
{
    const int ligne = ligneA(m_appui);
    // With no name there is nothing to carry, so no drag starts.
    if (ligne < 0 || !m_rappels.glissable || !m_rappels.glissable(ligne) || !m_rappels.nom)
        return;
    auto* donnees = new QMimeData;
    donnees->setText(m_rappels.nom(ligne));
    auto* glisse = new QDrag(this);
    glisse->setMimeData(donnees);
    // The card itself under the pointer.
    const QRect r = rectCarte(ligne);
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels and tagged with the ratio, so the drag image is sharp on high-density
    // screens.
    QPixmap image(r.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setOpacity(0.85);
        if (m_rappels.peindre)
            m_rappels.peindre(p, QRect(QPoint(0, 0), r.size()), ligne, false);
    }
    glisse->setPixmap(image);
    // The hot spot is the press offset within the card, so the image stays where it was grabbed.
    glisse->setHotSpot(m_appui - r.topLeft());
    // Copy is the default action; nothing is removed here after exec returns.
    glisse->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void GrilleCartes::dragEnterEvent(QDragEnterEvent* event)
{
    // Only plain text is taken; without accepting the enter, no move or drop events follow.
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Accepted over the whole grid, so that moves reach the cards.
    event->acceptProposedAction();
    // Runs the move logic at once, so the target is set or cleared for the entry point and the
    // event is ignored there if that card takes no drops.
    dragMoveEvent(event);
}

void GrilleCartes::dragMoveEvent(QDragMoveEvent* event)
{
    const int ligne = event->mimeData()->hasText() ? ligneA(event->position().toPoint()) : -1;
    // A card becomes the target only when recoitDepot allows it; elsewhere the event is ignored,
    // so no drop is offered.
    if (ligne >= 0 && m_rappels.recoitDepot && m_rappels.recoitDepot(ligne)) {
        setCible(ligne);
        event->acceptProposedAction();
    } else {
        setCible(-1);
        event->ignore();
    }
}

void GrilleCartes::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Clears the highlight when the drag leaves the grid without dropping.
    setCible(-1);
    event->accept();
}

void GrilleCartes::dropEvent(QDropEvent* event)
{
    const int ligne = ligneA(event->position().toPoint());
    // The target is cleared before deposer runs, so no repaint after the drop shows a highlight.
    setCible(-1);
    const QStringList t = textes(event->mimeData());
    if (ligne >= 0 && m_rappels.recoitDepot && m_rappels.recoitDepot(ligne) && m_rappels.deposer
        && m_rappels.deposer(ligne, t)) {
        // An accepted drop is reported as a copy, whichever action the source proposed.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GrilleCartes::contextMenuEvent(QContextMenuEvent* event)
{
    const int ligne = ligneA(event->pos());
    // Outside a card, or with no menu callback, nothing opens.
    if (ligne < 0 || !m_rappels.menu)
        return;
    m_rappels.menu(ligne, event->globalPos());
}
