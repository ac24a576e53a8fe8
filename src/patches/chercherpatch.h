#pragma once

// The search of a reference patch in a patch folder, shared by the writers that
// copy one.

#include <QString>

#include <optional>

namespace Patches {

// The first entry named `nomFichier` met walking `dossier` depth first, each
// folder's entries in name order: hidden entries are skipped, and patch bundles
// (".patch") and links are never entered. Nothing when there is none or the folder
// cannot be listed.
std::optional<QString> chercherPatch(const QString& dossier, const QString& nomFichier);

} // namespace Patches
