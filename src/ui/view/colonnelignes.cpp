/*
 * A list view of rows backed by a private model holding Details::Ligne values, with a delegate
 * that paints and sizes each row from them. setLignes goes to the model, which either signals
 * changed data or resets, depending on the titles. The delegate reads rows, the count text and the
 * vertical margin back through the column, and both painting and sizing wrap titles through
 * hauteurTitre, so a row's height matches what is drawn. Clicks and context menus become
 * row-number signals, and resizes re-lay out the rows because their heights depend on the width.
 */
#include "ui/view/colonnelignes.h"

#include "ui/pupitres.h"
#include "ui/view/dessin.h"

#include "widgets/palette.h"
#include "widgets/style.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

class ModeleColonne final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLignes(const QList<Details::Ligne>& lignes)
    {
        // Same titles in the same order means only ticks or choice changed. For example, [A,B] to
        // [A,B] with new counts sends dataChanged and keeps the scroll position; [A,B] to [A,C] or
        // to [A] resets the model.
        const bool memesTitres = lignes.size() == m_lignes.size()
                                 && std::equal(lignes.cbegin(), lignes.cend(), m_lignes.cbegin(),
                                               [](const auto& a, const auto& b) { return a.titre == b.titre; });
        if (memesTitres) {
            m_lignes = lignes;
            if (!m_lignes.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_lignes.size()) - 1));
            return;
        }
        beginResetModel();
        m_lignes = lignes;
        endResetModel();
    }
    const QList<Details::Ligne>& lignes() const { return m_lignes; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lignes.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the end return nothing rather than reading out of range.
        if (!index.isValid() || index.row() >= m_lignes.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_lignes.at(index.row()).titre;
        return {};
    }

private:
    QList<Details::Ligne> m_lignes;
};

namespace {

QFont policeTitre(bool choisi)
{
    return Style::police(13, choisi ? QFont::DemiBold : QFont::Normal);
}

QFont policeCompte()
{
    return Style::police(11, QFont::DemiBold);
}

// kMargeH is the inner margin on each side of a row; kEspace is the gap left under each row, taken
// from the bottom of its rectangle.
constexpr int kMargeH = 10;
constexpr int kEspace = 2;

// The title on at most two lines within a width; the height it takes.
qreal hauteurTitre(const QString& titre, const QFont& f, qreal largeur, QStringList* lignes = nullptr)
{
    // At most two lines are laid out; the second line takes the rest of the title from its start,
    // so a title that wraps into three lines ends up elided on its second drawn line. The height
    // is never less than one line of the font, even for an empty title.
    QTextLayout mise(titre, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.beginLayout();
    qreal h = 0;
    int n = 0;
    QStringList out;
    while (n < 2) {
        QTextLine ligne = mise.createLine();
        if (!ligne.isValid())
            break;
        // A width of at least 1 keeps layout possible when the count leaves no room.
        ligne.setLineWidth(std::max<qreal>(1, largeur));
        const int debut = ligne.textStart();
        out << (n == 1 ? titre.mid(debut) : titre.mid(debut, ligne.textLength()));
        h += ligne.height();
        ++n;
    }
    mise.endLayout();
    if (lignes)
        *lignes = out;
    return std::max<qreal>(h, QFontMetricsF(f).height());
}

} // namespace

class DelegueColonne final : public QStyledItemDelegate {
public:
    // Parented to the column, so it goes with it.
    explicit DelegueColonne(ColonneLignes& colonne) : QStyledItemDelegate(&colonne), m_colonne(colonne) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Details::Ligne& l = m_colonne.lignes().at(index.row());
        // The gap below the row is kept out of the card and the text area.
        const QRectF r = QRectF(option.rect).adjusted(0, 0, 0, -kEspace);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (l.choisi)
            Dessin::carte(*p, r, 6, Style::opacite(Color::vkmBlue, 0.18), Qt::transparent, 0);
        const QString compte = m_colonne.texteCompte(index.row());
        // The count's width plus a 6-point gap is taken from the title's width.
        const qreal lCompte = compte.isEmpty() ? 0 : Dessin::largeur(compte, policeCompte()) + 6;
        const QRectF zone = r.adjusted(kMargeH, m_colonne.m_marge, -kMargeH, -m_colonne.m_marge);
        const QFont f = policeTitre(l.choisi);
        QStringList lignes;
        hauteurTitre(l.titre, f, zone.width() - lCompte, &lignes);
        const qreal hl = QFontMetricsF(f).height();
        // The lines are centred as a block: with a line height of 16, two lines and a centre at
        // 30, the first starts at 14.
        const qreal y0 = zone.center().y() - hl * lignes.size() / 2;
        for (int i = 0; i < lignes.size(); ++i) {
            // trimmed drops the space left at a wrap point; only the second line is elided.
            Dessin::texte(*p, QRectF(zone.left(), y0 + i * hl, zone.width() - lCompte, hl), lignes.at(i).trimmed(), f,
                          Color::vkrText, Qt::AlignLeft | Qt::AlignVCenter, i == 1 ? Qt::ElideRight : Qt::ElideNone);
        }
        if (!compte.isEmpty()) {
            // The count is blue once at least one item is ticked, muted otherwise.
            Dessin::texte(*p, QRectF(zone.right() - lCompte, zone.top(), lCompte, zone.height()), compte, policeCompte(),
                          l.coches >= 1 ? Color::vkmBlue : Color::vkrMuted, Qt::AlignRight | Qt::AlignVCenter);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const Details::Ligne& l = m_colonne.lignes().at(index.row());
        // The viewport's width is used, which is why resizeEvent has to schedule a new layout.
        const int largeur = m_colonne.viewport()->width();
        const QString compte = m_colonne.texteCompte(index.row());
        const qreal lCompte = compte.isEmpty() ? 0 : Dessin::largeur(compte, policeCompte()) + 6;
        const qreal h = hauteurTitre(l.titre, policeTitre(l.choisi), largeur - 2 * kMargeH - lCompte);
        // For example, a one-line title of height 16.4 with a margin of 6 gives 17 + 12 + 2 = 31.
        return QSize(largeur, qCeil(h) + 2 * m_colonne.m_marge + kEspace);
    }

private:
    ColonneLignes& m_colonne;
};

ColonneLignes::ColonneLignes(Compte compte, int margeVerticale, QWidget* parent)
    : QListView(parent)
    , m_compte(compte)
    , m_marge(margeVerticale)
{
    m_modele = new ModeleColonne(this);
    setModel(m_modele);
    setItemDelegate(new DelegueColonne(*this));
    setFrameShape(QFrame::NoFrame);
    // No selection: the chosen row is drawn by the delegate from the row's choisi flag.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    Dessin::barreFine(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Clicks outside every row give an invalid index and are dropped.
        if (index.isValid())
            Q_EMIT clic(index.row());
    });
}

void ColonneLignes::setLignes(const QList<Details::Ligne>& lignes)
{
    m_modele->setLignes(lignes);
}

const QList<Details::Ligne>& ColonneLignes::lignes() const
{
    return m_modele->lignes();
}

QRect ColonneLignes::rectLigne(int ligne) const
{
    return visualRect(m_modele->index(ligne));
}

QString ColonneLignes::texteCompte(int ligne) const
{
    const Details::Ligne& l = lignes().at(ligne);
    // With siCoche and nothing ticked, the empty text also makes the delegate reserve no width for
    // a count.
    if (m_compte == Compte::siCoche && l.coches < 1)
        return {};
    return Pupitres::compteur(l.coches, l.total);
}

void ColonneLignes::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // A context menu over empty space sends nothing.
    if (index.isValid())
        Q_EMIT menu(index.row(), event->globalPos());
}

void ColonneLignes::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Titles wrap to the new width.
    scheduleDelayedItemsLayout();
}
