#pragma once

// The content of the set-up assistant's window, redrawn at every change of the
// assistant's list: the title, a summary (the number of points to fix) or a green
// box (all is set up), one row per check (state symbol, title, detail and, where
// the user can act, a button), and a footer with Help, Write to support and the
// closing button ("Later" while a check blocks, else "Start"), the window's default
// button. Every text follows the interface language at each redraw.

#include "support/verifications.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class Assistant;
class QLabel;
class QPushButton;
class QVBoxLayout;

class AssistantVue final : public QWidget {
    Q_OBJECT

public:
    explicit AssistantVue(Assistant& assistant, QWidget* parent = nullptr);

    // What tests read.
    QLabel* titre() const { return m_titre; }
    // The summary line; hidden when the green box shows.
    QLabel* resume() const { return m_resume; }
    QWidget* boiteVerte() const { return m_boite; }
    QLabel* boiteTitre() const { return m_boiteTitre; }
    QLabel* boiteDetail() const { return m_boiteDetail; }
    QPushButton* boutonAide() const { return m_aide; }
    QPushButton* boutonSupport() const { return m_support; }
    QPushButton* boutonFermeture() const { return m_fermeture; }
    // One widget per row, in list order, named "verif-" + its id.
    QList<QWidget*> lignes() const { return m_lignes; }

    // A state's symbol and its colour.
    static QString symbole(EtatVerif etat);
    static QColor couleur(EtatVerif etat);

private:
    void redessiner();
    QWidget* ligne(const Verif& v);

    Assistant& m_assistant;
    QLabel* m_titre = nullptr;
    QLabel* m_resume = nullptr;
    QWidget* m_boite = nullptr;
    QLabel* m_boiteTitre = nullptr;
    QLabel* m_boiteDetail = nullptr;
    QWidget* m_contenu = nullptr;
    QVBoxLayout* m_liste = nullptr;
    QList<QWidget*> m_lignes;
    QPushButton* m_aide = nullptr;
    QPushButton* m_support = nullptr;
    QPushButton* m_fermeture = nullptr;
};
