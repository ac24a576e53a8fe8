#pragma once

// The detail of an open row (DetailPatches): on a dark rounded panel, up to three
// titled sections ("À faire", "Déjà faits", "Pas encore possibles"), each a grid of
// cells (the state's symbol, the name, a second line) in as many columns of 270 to
// 400 points as fit. A section's grid is a model/view of at most 1500 elements,
// whose cells are drawn only where they come into view; each cell's tooltip is the
// name. The panel has no actions.

#include "quickpatches/detailpatches.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The elements of one section.
class ModeleSection : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { EtatRole = Qt::UserRole + 1, SousTitreRole };

    explicit ModeleSection(QObject* parent = nullptr);
    void setElements(const QList<DetailPatches::Element>& elements);
    const DetailPatches::Element& element(int ligne) const { return m_elements.at(ligne); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<DetailPatches::Element> m_elements;
};

// Draws one cell: the state's symbol, the name, the second line.
class DelegueCellules : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHauteur = 32;
    static constexpr int kSymbole = 14;

    explicit DelegueCellules(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A grid without scrolling of its own: as tall as its rows, inside the list
// region's scrolling. Only the cells within the part being drawn are painted.
class GrilleSection : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int kEcartLignes = 7;

    GrilleSection(const DetailPatches::Grille& grille, QWidget* parent = nullptr);

    // How many columns, how wide, for a grid that wide.
    struct Colonnes {
        int nombre = 1;
        int largeur = 0;
    };
    static Colonnes colonnes(const DetailPatches::Grille& grille, int largeur);
    // The grid's height for that many cells in a grid that wide.
    static int hauteurPour(const DetailPatches::Grille& grille, qsizetype cellules, int largeur);

    // The cells drawn by the last paint (tests and measures).
    int cellulesPeintes() const { return m_peintes; }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void paintEvent(QPaintEvent* event) override;
    // The list region around scrolls instead.
    void wheelEvent(QWheelEvent* event) override;

private:
    DetailPatches::Grille m_grille;
    mutable int m_peintes = 0;
};

// The panel.
class VueDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargeGauche = 22;
    static constexpr int kMargeDroite = 8;
    static constexpr int kMargeVerticale = 8;
    static constexpr int kEcartSections = 6;

    explicit VueDetail(QWidget* parent = nullptr);

    // Shows the sections of the detail (its partition already made).
    void setSections(const DetailPatches::Grille& grille, const QList<DetailPatches::Section>& sections);
    const QList<DetailPatches::Section>& sections() const { return m_sections; }

    // The panel's height at that width.
    int hauteurPour(int largeur) const;

    // The grids, in section order.
    QList<GrilleSection*> grilles() const { return m_grilles; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void disposer();

    DetailPatches::Grille m_grille;
    QList<DetailPatches::Section> m_sections;
    QList<QLabel*> m_titres;
    QList<GrilleSection*> m_grilles;
    QList<ModeleSection*> m_modeles;
};
