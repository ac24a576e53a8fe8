#pragma once

// Step 1's page, "Mes patches" (modes "patches" and "scan"): the banks view of
// the disk index in its integrated form (the banks found on the disks that lack
// Logic patches, whose creation starts the window's patch-creation run), a link to
// the sheet about the players the program cannot read, and a bottom bar with the
// run's status and the button that goes on to step 2.

#include "ui/view/pageautresediteurs.h"

#include <QPointer>
#include <QWidget>

class BoutonPlein;
class EtatDisques;
class Etat;
class Indicateur;
class MesBanquesView;
class ModeApp;
class QAbstractButton;
class QLabel;

class VueMesPatches final : public QWidget {
    Q_OBJECT

public:
    // disques: the disk index state the banks view shows (the shared one when null).
    VueMesPatches(Etat& etat, ModeApp& mode, QWidget* parent = nullptr, EtatDisques* disques = nullptr);
    ~VueMesPatches() override;

    MesBanquesView* banques() const { return m_banques; }
    QAbstractButton* lien() const { return m_lien; }
    Indicateur* indicateur() const { return m_indicateur; }
    QLabel* statut() const { return m_statut; }
    BoutonPlein* etape2() const { return m_etape2; }
    // The sheet of unsupported players while it is open.
    PageAutresEditeurs* pageAutres() const { return m_autres; }
    bool montrerAutres() const { return !m_autres.isNull(); }

    // The link's action: the sheet opens.
    void ouvrirAutres();

private:
    void actualiser();

    Etat& m_etat;
    ModeApp& m_mode;
    MesBanquesView* m_banques = nullptr;
    QAbstractButton* m_lien = nullptr;
    Indicateur* m_indicateur = nullptr;
    QLabel* m_statut = nullptr;
    BoutonPlein* m_etape2 = nullptr;
    QPointer<PageAutresEditeurs> m_autres;
};
