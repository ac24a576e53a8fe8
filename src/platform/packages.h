#pragma once

// Folders that macOS shows and treats as one file (applications, plug-ins,
// frameworks, Logic projects and patches ...). Walks of the disks never enter
// them: what they hold belongs to the package, not to the user's libraries.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tt {

// The package extensions, in lower case and without the dot.
const QStringList& packageExtensions();

// Whether a folder extension (without the dot, any letter case) names a package.
bool isPackageExtension(QStringView extension);

// Whether a folder name ends in a package extension ("Piano.app", "Strings.COMPONENT").
// A name without a dot, or starting with its only dot, is no package.
bool isPackageName(QStringView name);

} // namespace tt
