#pragma once

// The main view: the content of every window. It makes the window's own state
// (Etat) and keeps it as long as it lives, and stacks three regions 16 points
// apart: the header, the screen of the work mode (My patches page, template
// screen, tidy screen; see ui/view/ecrans.h) and the footer.
//
// It reacts to: its appearance (patch-library watch, mode made valid, tab); the
// application becoming active again and changes in Logic's patch folder (the
// watch); the end of a disk scan
// ("VKMDisquesAnalyses": the disk instruments merged again); each new patch list
// (the vendor logos completed); a change of the work mode (the screen changes at
// once). It holds the bank rename dialog, opened when the state's renommage is
// set, and the duplicate-rename confirmation.

#include "ui/parcours.h"
#include "ui/view/dialoguerenommage.h"

#include "platform/localnotifications.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Entete;
class Etat;
class ModeApp;
class QVBoxLayout;
class VuePiedDePage;
namespace SurveillancePatches {
class Veille;
}

class ContentView final : public QWidget {
    Q_OBJECT

public:
    explicit ContentView(QWidget* parent = nullptr);
    ~ContentView() override;

    Etat& etat() { return *m_etat; }
    Entete* entete() const { return m_entete; }
    VuePiedDePage* piedDePage() const { return m_pied; }
    // The screen shown and its kind.
    QWidget* ecran() const { return m_ecran; }
    Parcours::Ecran ecranCourant() const { return m_ecranCourant; }
    // The bank rename dialog while it is open.
    DialogueRenommage* dialogueRenommage() const { return m_renommage; }
    // The watch of Logic's patch folder.
    SurveillancePatches::Veille* veille() const { return m_veille; }

    // Opens the duplicate-rename confirmation (the gear menu's entry).
    void confirmerDoublons();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void montrerEcran();
    void surRenommage();

    std::unique_ptr<Etat> m_etat;
    ModeApp& m_mode;
    QVBoxLayout* m_colonne = nullptr;
    Entete* m_entete = nullptr;
    QWidget* m_ecran = nullptr;
    // Screens replaced but not deleted yet: they go with the window, before its state.
    QList<QPointer<QWidget>> m_remplaces;
    Parcours::Ecran m_ecranCourant = Parcours::Ecran::mesPatches;
    bool m_ecranMontre = false;
    VuePiedDePage* m_pied = nullptr;
    QPointer<DialogueRenommage> m_renommage;
    tt::LocalNotifications::Observation m_disquesAnalyses;
    SurveillancePatches::Veille* m_veille = nullptr;
};
