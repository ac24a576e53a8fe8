#pragma once

// The navigation bar, first row of the library column: on the left a breadcrumb
// back from an open family or vendor, or the tab picker (mode "build") or the
// title "Mes patchs" with the count, then the picker by vendor or family (or the
// title "Recherche" while a search is typed); on the right the search box and,
// while the library loads, a spinner. The left part is made again whenever what it
// shows changes; the search box stays, so typing is never interrupted.

#include "ui/navigation.h"

#include <QWidget>

class Etat;
class Indicateur;
class ModeApp;
class QHBoxLayout;
class QLabel;
class Segments;

class BarreNavigation final : public QWidget {
    Q_OBJECT

public:
    BarreNavigation(Etat& etat, ModeApp& mode, QWidget* parent = nullptr);

    // What the bar shows now.
    const Navigation& navigation() const { return m_navigation; }
    QWidget* boiteRecherche() const { return m_recherche; }
    Indicateur* indicateur() const { return m_indicateur; }

private:
    void actualiser();
    void construireGauche();
    // Writes the texts and choices of the current left part again.
    void remplirGauche();

    Etat& m_etat;
    ModeApp& m_mode;
    Navigation m_navigation;
    bool m_construite = false;
    QWidget* m_gauche = nullptr;
    QLabel* m_lieu = nullptr;
    QLabel* m_titre = nullptr;
    Segments* m_onglets = nullptr;
    Segments* m_rangement = nullptr;
    QWidget* m_recherche = nullptr;
    Indicateur* m_indicateur = nullptr;
};
