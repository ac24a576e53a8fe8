#pragma once

// What the controller's operations share, apart from its header.

#include "platform/errors.h"

#include <QFileInfo>
#include <QString>

#include <exception>

namespace Rapides {

// Priorities of the controller's tasks on the thread pool (the higher first).
inline constexpr int kUtilitaire = 0;   // detection, sort
inline constexpr int kUtilisateur = 1;  // the runs the user started

// Whether something (a file, a bundle folder) stands at a destination.
inline bool existe(const QString& chemin)
{
    return !chemin.isEmpty() && QFileInfo::exists(chemin);
}

// The text of an error for the user: a run error's description, else what().
inline QString raison(const std::exception& e)
{
    const auto* erreur = dynamic_cast<const tt::RunError*>(&e);
    return erreur ? erreur->description() : QString::fromUtf8(e.what());
}

} // namespace Rapides
