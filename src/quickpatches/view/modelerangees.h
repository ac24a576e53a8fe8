#pragma once

// The quick-patches page's list region as a model: one row per item of
// PageSynthes::items (the sort's line, the empty-list text, dividers, maker lines,
// rows and the open row's detail), each with what its delegate draws (a row's
// anatomy, a maker line's figures). The page hands it a new list at each redraw;
// when the items are the same ones, only their data changes, so that the open
// row's detail widget stays in place.

#include "quickpatches/pagesynthes.h"

#include <QAbstractListModel>
#include <QList>

class ModeleRangees : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // PageSynthes::Item::id()
        GenreRole,                 // PageSynthes::Item::Genre as int
    };

    // One item with what it draws.
    struct Entree {
        PageSynthes::Item item;
        PageSynthes::Anatomie anatomie = {}; // rangee
        PageSynthes::Editeur editeur = {};   // editeur
        int hauteurDetail = 0;               // detail: the height of its widget
    };

    explicit ModeleRangees(QObject* parent = nullptr);

    // Replaces the items: a reset when their identities changed, else data changes.
    void mettreAJour(const QList<Entree>& entrees);
    // The detail's height, at the row of the detail item.
    void setHauteurDetail(int hauteur);

    const QList<Entree>& entrees() const { return m_entrees; }
    const Entree& entree(int ligne) const { return m_entrees.at(ligne); }
    // The row of the item of that id, -1 when none.
    int ligne(const QString& id) const;
    // The row of the detail item, -1 when none.
    int ligneDetail() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Entree> m_entrees;
};
