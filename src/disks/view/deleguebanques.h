#pragma once

// Draws the rows of the banks list (a bank's line, its instruments, the line
// counting the others) as one rounded panel per bank, and turns clicks into
// ticks and folding: the checkbox ticks, the rest of a bank's line unfolds it.

#include <QStyledItemDelegate>

class DelegueBanques : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kEcartBanques = 6;
    static constexpr int kMargeH = 10;
    static constexpr int kMargeV = 6;
    static constexpr int kRetraitInstruments = 86;

    explicit DelegueBanques(QObject* parent = nullptr);

    // Where a bank line's checkbox is drawn within its row.
    static QRect zoneCoche(const QRect& rangee);
    // Where an instrument line's seal is drawn within its row.
    static QRect zoneSceau(const QRect& rangee);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
