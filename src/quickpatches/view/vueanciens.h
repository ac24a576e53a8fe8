#pragma once

// The old-format Kontakt row's bank panel (PageSynthes::PanneauAnciens): on a dark
// rounded panel, a header (the amber warning that Kontakt 8 opens and must be left
// alone, how to choose, and, while ticked banks still have something to make, a
// link that clears every tick and a button that makes the selection), then one
// line per bank: its tick box (or a green mark when every instrument has its
// patch), the bank, its number of sounds, its own button (or "Tous créés").
//
// The bank lines are a model of checkable items (ModeleBanquesAnciennes) in a list
// without scrolling of its own (ListeBanquesAnciennes), as tall as its lines,
// inside the page's list region: only the lines in view are drawn, so hundreds of
// banks cost nothing while the panel is scrolled away. The panel decides nothing: ticks and presses
// become signals, and the page answers with a new PanneauAnciens.

#include "quickpatches/panneauanciens.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <utility>

class QLabel;
class QPushButton;

// The bank lines; a line with instruments remaining is checkable.
class ModeleBanquesAnciennes : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CleRole = Qt::UserRole + 1, RestantsRole, TotalRole };

    explicit ModeleBanquesAnciennes(QObject* parent = nullptr);

    // Replaces the lines: a reset when the banks changed, else data changes.
    void setLignes(const QList<PageSynthes::LigneBanque>& lignes);
    const QList<PageSynthes::LigneBanque>& lignes() const { return m_lignes; }
    const PageSynthes::LigneBanque& ligne(int rang) const { return m_lignes.at(rang); }
    // The line of that bank, -1 when none.
    int rang(const QString& cle) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Qt::CheckStateRole on a checkable line: ticks or unticks it and says so.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void cocheChangee(const QString& cle, bool coche);

private:
    QList<PageSynthes::LigneBanque> m_lignes;
};

// Draws one bank line and turns its clicks into a tick or a press.
class DelegueBanquesAnciennes : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHauteur = 24;   // one line
    static constexpr int kEcart = 6;      // between lines
    static constexpr int kEcartColonnes = 10;
    static constexpr int kCoche = 18;     // the tick's frame
    static constexpr int kCle = 420;      // the bank's column
    static constexpr int kCompte = 90;    // the sounds' column

    // Where the parts of a line lie within its rectangle.
    struct Disposition {
        QRect coche;  // the tick box or the green mark
        QRect cle;
        QRect compte;
        QRect bouton; // the button, or the done text
    };
    static Disposition disposition(const QRect& ligne, const PageSynthes::LigneBanque& l);

    explicit DelegueBanquesAnciennes(QObject* parent = nullptr);

    // The lines drawn since the count was last taken (tests and measures).
    int lignesPeintes() { return std::exchange(m_peintes, 0); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    // An enabled button of the bank.
    void creationDemandee(const QString& cle);

private:
    mutable int m_peintes = 0;
};

// The lines, as tall as they are, scrolled by the list region around.
class ListeBanquesAnciennes : public QListView {
    Q_OBJECT
public:
    explicit ListeBanquesAnciennes(QWidget* parent = nullptr);
    // The height of that many lines.
    static int hauteurPour(qsizetype lignes);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A rounded button drawn like the rows' buttons.
class BoutonRapide : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoutonRapide(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The panel.
class VueAnciens : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargeGauche = 22;
    static constexpr int kMargeDroite = 8;
    static constexpr int kMargeVerticale = 8;
    static constexpr int kEcart = 6;        // between the header and the lines
    static constexpr int kEcartEntete = 10; // between the header's parts
    static constexpr int kSymbole = 14;

    explicit VueAnciens(QWidget* parent = nullptr);

    void setPanneau(const PageSynthes::PanneauAnciens& panneau);
    const PageSynthes::PanneauAnciens& panneau() const { return m_panneau; }

    // The panel's height at that width.
    int hauteurPour(int largeur) const;

    ModeleBanquesAnciennes* modele() const { return m_modele; }
    ListeBanquesAnciennes* liste() const { return m_liste; }
    DelegueBanquesAnciennes* delegue() const { return m_delegue; }
    QPushButton* toutDecocher() const { return m_toutDecocher; }
    BoutonRapide* creerSelection() const { return m_creerSelection; }

Q_SIGNALS:
    void cocheChangee(const QString& cle, bool coche);
    void toutDecocherDemande();
    void selectionDemandee();
    void banqueDemandee(const QString& cle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    struct Plan {
        QRect symbole, texte, consigne, toutDecocher, creerSelection, liste;
        int hauteur = 0;
    };
    Plan plan(int largeur) const;
    void disposer();

    PageSynthes::PanneauAnciens m_panneau;
    QLabel* m_texte = nullptr;
    QLabel* m_consigne = nullptr;
    QPushButton* m_toutDecocher = nullptr;
    BoutonRapide* m_creerSelection = nullptr;
    ModeleBanquesAnciennes* m_modele = nullptr;
    DelegueBanquesAnciennes* m_delegue = nullptr;
    ListeBanquesAnciennes* m_liste = nullptr;
};
