#pragma once

// Patches made elsewhere in the program (the quick-patches page) while a window's
// library is open: a marker file whose modification date is the time of the last
// batch, and the notice "VKMPatchesModifies" posted through the program's
// notification centre (tt::localNotifications()). Each window state reloads its
// library when the marker is newer than the library cache.

#include <QString>

namespace PatchesModifies {

// The notice's name.
inline const QString kNom = QStringLiteral("VKMPatchesModifies");

// "patches-modifies.txt" in the app's data folder.
QString marqueur();

// Writes the current date and time in UTC ("yyyy-MM-ddTHH:mm:ssZ", UTF-8, no line
// end) to the marker, atomically (a failed write is ignored), then posts the notice.
void signaler();

} // namespace PatchesModifies
