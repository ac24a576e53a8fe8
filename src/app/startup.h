#pragma once

// Start-up steps shared by the executable and its tests.
namespace App {
// Applies the interface language chosen at the previous start and installs its
// translations, then registers the logo fonts. Call once the QApplication exists.
void demarrer();
} // namespace App
