#pragma once

// Reading a whole file, for the writers and readers of patches and presets.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Patches {

// The bytes of a file (tt::readFileBytes); nothing when there is no file there or
// it cannot be read whole.
std::optional<QByteArray> lireTout(const QString& chemin);

} // namespace Patches
