#pragma once

// Two commands of the gear menu that do more than one call: the support
// diagnostic ("Diagnostic pour le support…") and the fingerprint update
// ("Mettre à jour les empreintes…"). Both run on the main thread.

#include <QString>
#include <QStringList>

#include <optional>

class Etat;

namespace ActionsSupport {

// The application's own facts the diagnostic reports.
struct FaitsDiagnostic {
    // The three template projects, in the order of Dossiers::modeles().
    QList<std::pair<QString, std::optional<QString>>> modeles;
    qsizetype nbPatches = 0;
    qsizetype nbLibraries = 0;
    std::optional<QString> vkKontakt; // the empty Kontakt patch
    std::optional<QString> vkSine;    // the empty SINE Player patch
    QString racineLogic;              // Logic's user patch folder
    bool racinePresente = false;
    std::optional<QString> logicApp;  // user default "logicApp"
    qsizetype instruments = 0;        // entries of the disk index
    qsizetype fiches = 0;             // bank sheets
    bool enregistrerPatches = false;
    bool trackStacks = false;
    bool stems = false;

    friend bool operator==(const FaitsDiagnostic&, const FaitsDiagnostic&) = default;
};

// The facts as they are now, for a window's state.
FaitsDiagnostic faits(const Etat& etat);
// The report's lines: fixed French texts, "absent" for what is missing.
QStringList lignes(const FaitsDiagnostic& faits);
// The step log the report ends with (passed whether it exists or not).
QString journal();

// Writes the report through the support service; when it cannot be written, the
// state's summary says so (unless the window is gone by then).
void creerDiagnostic(Etat& etat);

// Lets the user choose a fingerprint file (or the folder holding it) and installs
// it; the library's status line tells how many instruments it describes, or why it
// was refused. A cancelled choice changes nothing.
void importerEmpreintes(Etat& etat);

} // namespace ActionsSupport
