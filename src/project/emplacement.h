#pragma once

// Where a new project goes: asked through the save panel of tt::dialogs(), so that
// the instant-mode run can be tested without a display.

#include "platform/dialogs.h"

#include <QString>

#include <optional>

namespace ProjetDirect {

// Asks where to save a new project. Starts in the folder remembered under
// "dernierDossierProjet" when it still exists, else in the home's "Music/Logic"
// (its "Music", or the home, when that folder is missing); on a choice,
// remembers its folder and returns the path ending in ".logicx". None on cancel
// (the remembered folder is then unchanged).
std::optional<QString> demanderEmplacement(tt::IDialogs& dialogues = tt::dialogs());

} // namespace ProjetDirect
