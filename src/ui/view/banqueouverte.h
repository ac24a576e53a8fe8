#pragma once

// The right-hand side of the vendor and family details: the open bank's creation
// button above its patch list, or, while no bank is open, a muted line saying what
// to choose.

#include "library/patch.h"

#include <QStackedWidget>

class BoutonGenerer;
class Etat;
class ListePatches;
class QLabel;

class BanqueOuverte final : public QStackedWidget {
    Q_OBJECT

public:
    BanqueOuverte(Etat& etat, QWidget* parent = nullptr);

    QLabel* choisir() const { return m_choisir; }
    BoutonGenerer* generer() const { return m_generer; }
    ListePatches* liste() const { return m_liste; }
    bool ouverte() const { return currentIndex() == 1; }

    // The line in place of a bank.
    void attendre(const QString& texte);
    // A bank's patches under a title.
    void montrer(const QString& titre, const QList<Patch>& patches);
    // The bank shown last, shown again as it was.
    void reprendre() { setCurrentIndex(1); }

private:
    QLabel* m_choisir = nullptr;
    BoutonGenerer* m_generer = nullptr;
    ListePatches* m_liste = nullptr;
};
