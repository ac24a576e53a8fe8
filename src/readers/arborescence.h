#pragma once

// The walk of a folder tree shared by the readers that look for files by name
// (not for other libraries).

#include <QFileInfo>
#include <QString>

#include <functional>

namespace Lecteurs {

// What to do with a folder met during a walk.
enum class Suite { entrer, passer };

// Visits every entry below `racine` depth first, each folder's entries in name
// order, with its depth (1 for the root's own children). Hidden entries are
// skipped; links are visited but never entered; for every other folder `visite`
// answers whether to enter it (its answer for a file does not matter). A folder
// that cannot be listed is passed over.
void parcourir(const QString& racine, const std::function<Suite(const QFileInfo& entree, int profondeur)>& visite);

// Whether a folder name is one macOS shows as a file (an application, a plug-in,
// a bundle, a Logic project or patch ...), whose contents belong to it.
bool estPaquet(const QString& nom);

} // namespace Lecteurs
