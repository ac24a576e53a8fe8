#pragma once

// Where a new project goes: the modal save panel behind a small interface, so that
// the instant-mode run can be tested without a display.

#include <QString>

#include <optional>

namespace ProjetDirect {

// What the save panel is asked.
struct DemandeEnregistrement {
    QString titre;
    QString nomPropose;
    QString dossierDepart;
    bool creerDossiers = true;
};

class IPanneauEnregistrement {
public:
    virtual ~IPanneauEnregistrement() = default;
    // Runs the panel modally; the chosen path, or none when the user cancels.
    virtual std::optional<QString> choisir(const DemandeEnregistrement& demande) = 0;
};

// The panel of this machine (a Qt file dialog).
class PanneauEnregistrementQt final : public IPanneauEnregistrement {
public:
    std::optional<QString> choisir(const DemandeEnregistrement& demande) override;
};

// The panel in force (this machine's until another is installed; null restores it).
IPanneauEnregistrement& panneauEnregistrement();
void installerPanneauEnregistrement(IPanneauEnregistrement* panneau);

// Asks where to save a new project. Starts in the folder remembered under
// "dernierDossierProjet" when it still exists, else in "Music/Logic"; on a choice,
// remembers its folder and returns the path ending in ".logicx". None on cancel
// (the remembered folder is then unchanged).
std::optional<QString> demanderEmplacement(IPanneauEnregistrement& panneau = panneauEnregistrement());

} // namespace ProjetDirect
