#pragma once

// What the patch-writing runs share besides their report: their progress, handed
// to the main thread, and the test of a destination already taken.

#include <QString>

#include <functional>

namespace Synthes {

// Progress of a run: presets done, presets in all.
using Progression = std::function<void(qint64 fait, qint64 total)>;

// Calls the progress function on the main thread, later (at once when the process
// has no application object); nothing for an empty function.
void poster(const Progression& progression, qint64 fait, qint64 total);

// Whether something stands at a path, a link included (even one that leads nowhere).
bool occupe(const QString& chemin);

} // namespace Synthes
