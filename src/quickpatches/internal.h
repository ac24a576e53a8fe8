#pragma once

// What the controller's operations share, apart from its header.

#include <QFileInfo>
#include <QString>

namespace Rapides {

// Priorities of the controller's tasks on the thread pool (the higher first).
inline constexpr int kUtilitaire = 0;   // detection, sort
inline constexpr int kUtilisateur = 1;  // the runs the user started

// Whether something (a file, a bundle folder) stands at a destination.
inline bool existe(const QString& chemin)
{
    return !chemin.isEmpty() && QFileInfo::exists(chemin);
}

} // namespace Rapides
