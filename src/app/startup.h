#pragma once

// Start-up steps shared by the executable and its tests. In order:
//   identifier()       the application's name and version (the project's version)
//   App::Cablage       every service of this machine (app/cablage.h)
//   demarrer()         language, fonts, the app's folders and template projects,
//                      the reference patches
//   presenter()        the dark look, the application icon, the first window
//   apresLancement()   the installation offer, the update check, and 1.5 seconds
//                      later the set-up assistant when it is needed
// Closing the last window ends the application.

class QApplication;

namespace App {
// Names the application and sets its version to the project's.
void identifier(QApplication& application);
// Applies the interface language chosen at the previous start and installs its
// translations, registers the logo fonts, installs the template projects and
// copies the reference patches the library lacks. The services are wired apart
// (App::Cablage). Call once the QApplication exists.
void demarrer();
// The look of every window, the application's icon, and the first window.
void presenter(QApplication& application);
// The steps once the first window is up.
void apresLancement();
} // namespace App
