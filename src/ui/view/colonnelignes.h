#pragma once

// A column of clickable rows (the banks of a vendor, the vendors and banks of a
// family): each row a title on at most two lines, then its count, the chosen row
// on a blue ground. A list view, so that a vendor with hundreds of banks scrolls
// as smoothly as one with three.

#include "ui/details.h"

#include <QListView>

class ModeleColonne;

class ColonneLignes final : public QListView {
    Q_OBJECT

public:
    enum class Compte {
        siCoche,  // "c/n" in blue once one is ticked, nothing otherwise
        toujours, // "n" muted, or "c/n" in blue once one is ticked
    };

    ColonneLignes(Compte compte, int margeVerticale, QWidget* parent = nullptr);

    void setLignes(const QList<Details::Ligne>& lignes);
    const QList<Details::Ligne>& lignes() const;
    // Where a row is drawn, in the viewport's coordinates.
    QRect rectLigne(int ligne) const;
    // The count a row shows ("" when none).
    QString texteCompte(int ligne) const;
    // The width that shows every title on one line beside its largest count
    // ("n/n"), with a scroll bar's room.
    int largeurNaturelle() const;

Q_SIGNALS:
    void clic(int ligne);
    void menu(int ligne, const QPoint& global);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DelegueColonne;
    Compte m_compte;
    int m_marge;
    ModeleColonne* m_modele = nullptr;
};
