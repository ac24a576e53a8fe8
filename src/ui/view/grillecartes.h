#pragma once

// A grid of cards of one height as a list view: adaptive columns at least 170
// points wide with 14 points between columns and rows; each card is drawn by the
// page that owns the grid. Cards can be clicked, dragged as plain text, take drops
// of plain text, and have a context menu; the page says which card does what.
// While a drag is over a card that takes drops, that card is the target (cible).

#include <QListView>

#include <functional>

class ModeleGrilleCartes;

class GrilleCartes final : public QListView {
    Q_OBJECT

public:
    static constexpr int kLargeurMin = 170;
    static constexpr int kEspace = 14;

    struct Rappels {
        std::function<int()> nombre;
        // The card's name: its accessibility text and what a drag of it carries.
        std::function<QString(int)> nom;
        std::function<QString(int)> accessibilite;
        std::function<void(QPainter&, const QRect&, int, bool cible)> peindre;
        std::function<bool(int)> glissable;
        std::function<bool(int)> recoitDepot;
        // The drop of the texts onto the card; false refuses it.
        std::function<bool(int, const QStringList&)> deposer;
        std::function<void(int)> cliquer;
        // The context menu at a global position (none when not set).
        std::function<void(int, const QPoint&)> menu;
    };

    GrilleCartes(int hauteurCarte, Rappels rappels, QWidget* parent = nullptr);
    ~GrilleCartes() override;

    // The cards changed: their number (all are drawn again) or only their look.
    void recharger();
    void redessiner();

    // The card under a drag, -1 when none.
    int cible() const { return m_cible; }
    // Where a card is drawn, in the viewport's coordinates (its cell less the spacing).
    QRect rectCarte(int ligne) const;
    int colonnes() const { return m_colonnes; }
    int hauteurCarte() const { return m_hauteur; }

    // The texts of a drop, as the drop delivers them.
    static QStringList textes(const QMimeData* donnees);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class DelegueGrilleCartes;
    void mettreEnPage();
    int ligneA(const QPoint& position) const;
    void setCible(int ligne);

    Rappels m_rappels;
    int m_hauteur;
    int m_colonnes = 1;
    int m_cible = -1;
    QPoint m_appui;
    ModeleGrilleCartes* m_modele = nullptr;
};
