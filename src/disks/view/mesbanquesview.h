#pragma once

// The "Mes banques" window: the banks found on the disks that still lack Logic
// patches. The user starts or stops a scan, adds or forgets folders, searches,
// unfolds a bank to see its instruments with their section and fingerprint mark,
// and, when the window is given a creation action, ticks banks and hands the
// patches of the ticked banks to that action.
//
// Shown on its own (a sheet of the main window) it has a "Fermer" button and no
// ticks; embedded in the "My patches" page (integre) it shows the quick-patches
// page under its header and offers ticks and the creation bar. It observes the
// disk index state and keeps two values of its own: the unfolded bank and the
// ticked banks.

#include "disks/banquedisque.h"
#include "library/patch.h"

#include <QList>
#include <QWidget>

#include <functional>

class BoutonCapsule;
class DelegueBanques;
class EtatDisques;
class ModeleBanques;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

class MesBanquesView : public QWidget {
    Q_OBJECT
public:
    using Creer = std::function<void(const QList<Patch>&)>;
    // Builds the quick-patches page shown when the window is embedded.
    using FabriqueSynthes = std::function<QWidget*(QWidget* parent)>;

    // etat is the disk index state shown (the shared one when null).
    explicit MesBanquesView(bool integre = false, Creer creer = {}, bool occupe = false, QWidget* parent = nullptr,
                            EtatDisques* etat = nullptr);
    ~MesBanquesView() override;

    // The patches a bank gives (Disques::aCreer).
    static QList<Patch> aCreer(const BanqueDisque& banque);

    // The quick-patches page of the embedded window (none until one is given).
    static void setFabriqueSynthes(FabriqueSynthes fabrique);

    // A run is in progress: the create button is disabled.
    void setOccupe(bool occupe);
    bool occupe() const { return m_occupe; }

    // The patches the create button would hand over now.
    const QList<Patch>& listeCreation() const { return m_creation; }

    ModeleBanques* modele() const { return m_modele; }

Q_SIGNALS:
    // "Fermer" or Escape, on its own.
    void fermee();

private:
    void rafraichir();
    void rafraichirBanques();
    void rafraichirCreation();
    void fermer();
    void creer();

    EtatDisques& m_etat;
    const bool m_integre;
    const Creer m_creer;
    bool m_occupe = false;
    QList<Patch> m_creation;

    ModeleBanques* m_modele = nullptr;
    DelegueBanques* m_delegue = nullptr;
    QPushButton* m_ajouter = nullptr;
    BoutonCapsule* m_analyser = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_refuses = nullptr;
    QWidget* m_ligneAjoutes = nullptr;
    QLabel* m_ajoutes = nullptr;
    QLabel* m_lieux = nullptr;
    QLineEdit* m_recherche = nullptr;
    QWidget* m_notes = nullptr;
    QLabel* m_vide = nullptr;
    QListView* m_liste = nullptr;
    QWidget* m_barre = nullptr;
    QLabel* m_resume = nullptr;
    BoutonCapsule* m_creerBouton = nullptr;
};
