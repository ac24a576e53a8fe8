#pragma once

// The delegate of a list whose rows hold several things to click (check boxes,
// links, signs): a left click on a row goes to the page with its point in the
// viewport, and so does the tooltip question; a press never selects the row.

#include <QStyledItemDelegate>

#include <functional>

class QListView;

class DelegueZones : public QStyledItemDelegate {
public:
    struct Page {
        std::function<void(const QPoint&)> cliquer;
        std::function<QString(const QPoint&)> infobulle;
    };

    DelegueZones(Page page, QObject* parent);

    // Gives a list of such rows the pages' look: no frame, selection or focus,
    // scrolled by pixels under the thin bar with no horizontal one, the pointer
    // followed, and the page's background seen through it.
    static void preparer(QListView* vue);

    bool editorEvent(QEvent* event, QAbstractItemModel* modele, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    Page m_page;
};
