#pragma once

// The quick-patches controller's dialogues on this machine (quickpatches/dialogues.h):
// the application's windows as the controller chooses among them, the main window
// being the first main window shown. The alerts and the chooser are the program's
// dialogs (a sheet on the window chosen, application-modal when it has gone).

#include "quickpatches/dialogues.h"

class DialoguesRapidesQt final : public tt::DialoguesPlateforme {
public:
    // The top-level windows (menus, tooltips and the like left out), in the order
    // of the application's window list. The key window is the active one.
    QList<tt::FenetreApp> fenetres() override;
};
