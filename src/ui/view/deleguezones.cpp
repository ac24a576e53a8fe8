/*
 * A delegate that passes left clicks and tooltip requests to the page's two callbacks with the
 * point in the viewport, plus a helper that gives a list view the pages' look. The row's index is
 * not used: the page decides from the point alone.
 */
#include "ui/view/deleguezones.h"

#include "ui/view/dessin.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

DelegueZones::DelegueZones(Page page, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_page(std::move(page))
{
}

void DelegueZones::preparer(QListView* vue)
{
    vue->setFrameShape(QFrame::NoFrame);
    vue->setSelectionMode(QAbstractItemView::NoSelection);
    vue->setFocusPolicy(Qt::NoFocus);
    vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vue->verticalScrollBar()->setSingleStep(22);
    Dessin::barreFine(vue);
    vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vue->setMouseTracking(true);
    vue->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    vue->viewport()->setAutoFillBackground(false);
}

bool DelegueZones::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&)
{
    // Presses and double clicks are consumed so the view neither selects the row nor starts
    // editing; only the left button's release acts.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* souris = static_cast<QMouseEvent*>(event);
    if (souris->button() != Qt::LeftButton)
        return false;
    // The mouse event reaches the delegate in the viewport's coordinates, which is the point
    // passed on.
    m_page.cliquer(souris->position().toPoint());
    return true;
}

bool DelegueZones::helpEvent(QHelpEvent* event, QAbstractItemView* vue, const QStyleOptionViewItem&, const QModelIndex&)
{
    const QString texte = m_page.infobulle(event->pos());
    // With no text, any tooltip still shown is hidden, so an old one does not stay over a new
    // zone.
    if (texte.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), texte, vue);
    return true;
}
