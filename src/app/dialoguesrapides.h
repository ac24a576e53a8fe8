#pragma once

// The quick-patches controller's dialogues on this machine (quickpatches/dialogues.h):
// the application's windows as the controller chooses among them, and Qt message
// boxes, opened window-modal on the window chosen (a sheet: it returns at once and
// the answer comes when the user presses a button), or application-modal when there
// is none. Implemented beside the program's other message boxes (dialogs.cpp).

#include "quickpatches/dialogues.h"

class DialoguesRapidesQt final : public tt::IDialoguesRapides {
public:
    // The top-level windows (menus, tooltips and the like left out), in the order
    // of the application's window list. The key window is the active one; the main
    // window is the first main window shown.
    QList<tt::FenetreApp> fenetres() override;
    // Window-modal on that window, or application-modal when it is gone; returns at once.
    void feuille(const tt::FenetreApp& fenetre, const tt::AlertRequest& alerte, std::function<void(int)> ensuite) override;
    int modale(const tt::AlertRequest& alerte) override;
    // The program's folder chooser (tt::dialogs()), as on every machine.
    std::optional<QString> choisirApplication(const QString& message, const QString& dossier) override;
};
