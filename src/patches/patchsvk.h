#pragma once

// The reference patches the patch writers need in the user's Logic patch library:
// the empty Kontakt patch "VK Kontakt" and the empty SINE Player patch "VK SINE".
// The application carries both (resources "PatchsVK/<name>.patch"); at start-up
// each one is copied into "TesmoraTemplate" of Logic's user patch folder when its
// player is installed and the library holds none yet.

#include <QString>
#include <QStringList>

namespace PatchsVK {

// Installs the missing references and answers the names of those copied. Nothing
// is reported: a missing resource, component or a failed copy leaves the library
// as it was. Runs once at start-up, on the main thread.
QStringList installerSiBesoin();

// Whether the Audio Unit bundle "<nom>.component" is installed, in the system's
// components folder or in the user's.
bool composant(const QString& nom);

// Logic's user patch folder / "TesmoraTemplate", where the references go.
QString dossier();

} // namespace PatchsVK
