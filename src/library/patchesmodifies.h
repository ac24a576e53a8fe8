#pragma once

// Patches made elsewhere in the program (the quick-patches page) while a window's
// library is open: a marker file whose modification date is the time of the last
// batch, and a notice posted within the process. Each window state reloads its
// library when the marker is newer than the library cache.

#include <QObject>
#include <QString>

namespace PatchesModifies {

// The notice's name.
inline const QString kNom = QStringLiteral("VKMPatchesModifies");

// "patches-modifies.txt" in the app's data folder.
QString marqueur();

// Carries the notice within the process; lives on the main thread.
class Avis : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void patchesModifies();
};

Avis& avis();

// Posts the notice; callable from any thread, received on the main thread later.
void annoncer();

// Writes the current date and time (ISO 8601, UTF-8) to the marker, atomically
// (a failed write is ignored), then posts the notice.
void signaler();

} // namespace PatchesModifies
