#pragma once

// The "Mon template" panel on the right of the template screen (modes "instant"
// and "build"): a header with the track count or the current model, the trash
// button and the "Modèles" menu; the ticked patches by family (ui/modelechoisis.h)
// whose rows the user selects by click, Shift-click or family header and takes out
// of the template with "Retirer" or the Delete key while the selection bar shows;
// then the options of the mode (an explanation in the instant mode, six switches
// in the build mode), the run button with the elapsed time of a build, the "Ouvrir
// dans Logic" box (instant), the build tips until dismissed (build), and the run's
// step, summary and journal.
//
// The rules live in ui/panneau.h; this view keeps the row selection and the model
// name being typed, and follows the state and the work mode.

#include "ui/differe.h"
#include "ui/panneau.h"
#include "ui/view/dialoguenommodele.h"

#include <QList>
#include <QListView>
#include <QPointer>
#include <QWidget>

class BlocProgression;
class BoutonPlein;
class EtiquetteMono;
class Etat;
class InterrupteurVK;
class ModeApp;
class ModeleChoisis;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The list of the chosen patches: family headers and patch rows drawn by the
// panel's delegate; a click on a row reports it with the Shift key's state.
class ListeChoisis final : public QListView {
    Q_OBJECT

public:
    explicit ListeChoisis(QWidget* parent = nullptr);

    // The rectangle of a patch's row, or of a family's header (its key).
    QRect rectPatch(const QString& id) const;
    QRect rectFamille(const QString& cle) const;

Q_SIGNALS:
    void clicPatch(const QString& id, bool shift);
    void clicFamille(int ligne);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPersistentModelIndex m_presse;
};

class PanneauTemplate final : public QWidget {
    Q_OBJECT

public:
    PanneauTemplate(Etat& etat, ModeApp& mode, QWidget* parent = nullptr);
    ~PanneauTemplate() override;

    // The row actions, as the clicks and buttons call them.
    void cliquer(const QString& id, bool shift);
    void cliquerFamille(const QString& cle);
    void retirerChoisis();
    void deselectionner();
    // The header's trash button.
    void vider();
    // "Enregistrer comme modèle…": the name field refilled, the dialog open.
    void demanderNom();

    const Panneau::Choix& choix() const { return m_choix; }
    const QString& nomModele() const { return m_nomModele; }

    // Parts, for the window's tests.
    EtiquetteMono* sousTitre() const { return m_sousTitre; }
    QToolButton* corbeille() const { return m_corbeille; }
    QToolButton* boutonModeles() const { return m_modeles; }
    // The menu, filled as it is when it opens.
    QMenu* menuModeles();
    QLabel* invitation() const { return m_invitation; }
    ListeChoisis* liste() const { return m_liste; }
    ModeleChoisis* modele() const { return m_modele; }
    QWidget* barreSelection() const { return m_barre; }
    QLabel* compteSelection() const { return m_compte; }
    QPushButton* boutonDeselectionner() const { return m_deselectionner; }
    QPushButton* boutonRetirer() const { return m_retirer; }
    QLabel* explication() const { return m_explication; }
    const QList<InterrupteurVK*>& interrupteurs() const { return m_interrupteurs; }
    BoutonPlein* boutonCreer() const { return m_creer; }
    QCheckBox* ouvrirDansLogic() const { return m_ouvrir; }
    QWidget* astuces() const { return m_astuces; }
    QToolButton* fermerAstuces() const { return m_fermerAstuces; }
    BlocProgression* progression() const { return m_progression; }
    DialogueNomModele* dialogueNom() const { return m_dialogue; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* construireEntete();
    QWidget* construireBarre();
    QWidget* construireOptions();
    QWidget* construireActions();
    QWidget* construireAstuces();
    void remplirMenu(QMenu* menu);

    bool build() const;
    void actualiserListe();
    void actualiserChoix();
    void actualiserEntete();
    void actualiserOptions();
    void actualiserBouton();
    void actualiserMode();
    void planifierSeconde();

    Etat& m_etat;
    ModeApp& m_mode;
    Panneau::Choix m_choix;
    QString m_nomModele;
    Differe m_seconde;

    EtiquetteMono* m_sousTitre = nullptr;
    QToolButton* m_corbeille = nullptr;
    QToolButton* m_modeles = nullptr;
    QLabel* m_invitation = nullptr;
    ListeChoisis* m_liste = nullptr;
    ModeleChoisis* m_modele = nullptr;
    QWidget* m_barre = nullptr;
    QLabel* m_compte = nullptr;
    QPushButton* m_deselectionner = nullptr;
    QPushButton* m_retirer = nullptr;
    QAction* m_supprimer = nullptr;
    QLabel* m_explication = nullptr;
    QWidget* m_blocInterrupteurs = nullptr;
    QList<InterrupteurVK*> m_interrupteurs;
    BoutonPlein* m_creer = nullptr;
    QCheckBox* m_ouvrir = nullptr;
    QWidget* m_astuces = nullptr;
    QToolButton* m_fermerAstuces = nullptr;
    BlocProgression* m_progression = nullptr;
    QPointer<DialogueNomModele> m_dialogue;
};
