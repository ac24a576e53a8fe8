#pragma once

// Start-up steps shared by the executable and its tests.
namespace App {
// Applies the interface language chosen at the previous start and installs its
// translations, registers the logo fonts, installs the template projects and
// copies the reference patches the library lacks. The services are wired apart
// (App::Cablage). Call once the QApplication exists.
void demarrer();
} // namespace App
