#pragma once

// Start-up steps shared by the executable and its tests.
namespace App {
// Applies the interface language chosen at the previous start and installs its
// translations, registers the logo fonts and installs the template projects. The
// services are wired apart (App::Cablage). Call once the QApplication exists.
void demarrer();
} // namespace App
