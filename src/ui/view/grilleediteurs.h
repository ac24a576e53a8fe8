#pragma once

// The vendor page of the library browser: a header line with the undo of the
// vendor grouping, then a grid whose first cell creates a user folder and whose
// cards are the vendors and user folders of the library's current tab. A click
// opens a vendor; dragging a card onto another groups them; a card's context menu
// renames or empties it. Nothing moves on disk (see ui/rangementediteurs.h).

#include <QPointer>
#include <QWidget>

#include <memory>

class DialogueNom;
class Etat;
class GrilleCartes;
class QLabel;
class QMenu;
class QToolButton;

class GrilleEditeurs final : public QWidget {
    Q_OBJECT

public:
    GrilleEditeurs(Etat& etat, QWidget* parent = nullptr);
    ~GrilleEditeurs() override;

    GrilleCartes* grille() const { return m_grille; }
    QLabel* indice() const { return m_indice; }
    QLabel* dernier() const { return m_dernier; }
    QToolButton* defaire() const { return m_defaire; }
    QToolButton* historique() const { return m_historique; }
    // The prompt open now (new folder or rename), if any.
    DialogueNom* dialogue() const;

    // The tile's action and the context menu's.
    void demanderDossier();
    void demanderRenommer(const QString& editeur);
    // The context menu of a card, for tests to read and trigger.
    QMenu* menuCarte(const QString& editeur);

private:
    void actualiserEntete();
    void actualiserCartes();
    void peindre(QPainter& p, const QRect& r, int ligne, bool cible) const;

    Etat& m_etat;
    QLabel* m_indice = nullptr;
    QLabel* m_symbole = nullptr;
    QLabel* m_dernier = nullptr;
    QToolButton* m_defaire = nullptr;
    QToolButton* m_historique = nullptr;
    GrilleCartes* m_grille = nullptr;
    QPointer<DialogueNom> m_dialogue;
    struct Donnees;
    std::unique_ptr<Donnees> m_donnees;
};
