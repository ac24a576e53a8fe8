#pragma once

// Start-up steps shared by the executable and its tests.
namespace App {
// Applies the interface language chosen at the previous start and installs its
// translations, registers the logo fonts, installs the alerts shown through the
// library and the template projects, points the patch writer's log at the step
// log and gives the library the fingerprint keys. Call once the QApplication exists.
void demarrer();
} // namespace App
