#pragma once

// Reading a whole file, for the writers and readers of patches and presets.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Patches {

// The file's bytes; nothing when it cannot be opened or read to the end.
std::optional<QByteArray> lireTout(const QString& chemin);

} // namespace Patches
