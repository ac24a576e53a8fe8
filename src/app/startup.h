#pragma once

// Start-up steps shared by the executable and its tests.
namespace App {
// Applies the interface language chosen at the previous start and installs its
// translations, registers the logo fonts, installs the alerts shown through the
// library and the template projects, points the patch writer's log at the step
// log, gives the library the fingerprint keys and the Kontakt family templates, and
// copies the reference patches the library lacks. Call once the QApplication exists.
void demarrer();
} // namespace App
