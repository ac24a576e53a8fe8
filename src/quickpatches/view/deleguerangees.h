#pragma once

// Draws the quick-patches page's list region (ModeleRangees): the sort's line, the
// empty-list text, dividers, maker lines and rows with their maker column, title
// and chevron, count, action area (progress bar with its numbers or its run's
// step, create button with its warning when it has one, or done mark) and result
// text, and places the open row's detail widget. Clicks become signals: a title or
// a maker toggles, an enabled button creates.

#include "quickpatches/view/modelerangees.h"

#include <QStringList>
#include <QStyledItemDelegate>

class DelegueRangees : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kEcart = 8;         // between items
    static constexpr int kEcartColonnes = 10;
    static constexpr int kColonneEditeur = 160;
    static constexpr int kColonneTitre = 290;
    static constexpr int kColonneCompte = 150;
    static constexpr int kBarre = 140;
    static constexpr int kHauteurLigne = 26;
    static constexpr int kLignesResultat = 2;

    // Where the parts of an item lie within its line (its rectangle without the gap
    // that follows it).
    struct Disposition {
        QRect editeur;     // maker column (a maker line's toggle)
        QRect titre;       // title or summary: the toggle, chevron included
        QRect chevron;
        QRect texteTitre;
        QRect compte;
        QRect barre;       // progression
        QRect texteAction; // progression numbers, done label
        QRect marque;      // done mark
        QRect symboleNote; // a button's warning: its symbol
        QRect note;        // and its text
        QRect bouton;
        QRect resultat;
        QStringList lignesResultat; // at most kLignesResultat
    };

    explicit DelegueRangees(QObject* parent = nullptr);

    static Disposition disposition(const QRect& ligne, const ModeleRangees::Entree& entree);
    // The text on at most kLignesResultat lines of that width, the last one cut
    // with an ellipsis when the text goes on.
    static QStringList lignesResultat(const QString& texte, int largeur);
    // The title as drawn in a title column that wide: a row's name cut in the
    // middle, a maker line's summary cut at its end.
    static QString texteTitre(const ModeleRangees::Entree& entree, int largeur);
    // Whether a click at that point of the item's rectangle does something (a title,
    // a maker line's toggles, an enabled button).
    static bool cliquable(const QRect& rangee, const ModeleRangees::Entree& entree, const QPoint& point);
    // An item's height (its line, without the gap) for a list that wide.
    static int hauteur(const ModeleRangees::Entree& entree, int largeur);

    // The spinner's turn, for the sort's line.
    void setAngle(int angle) { m_angle = angle; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    // A row's title: open it, or close it when it is the open one.
    void rangeeBasculee(const QString& id);
    // A maker line's name or summary: unfold or fold it.
    void editeurBascule(const QString& editeur);
    // An enabled create button of the item at that row.
    void creationDemandee(int ligne);

private:
    int m_angle = 0;
};
