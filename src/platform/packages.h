#pragma once

// Folders that macOS shows and handles as single files (packages): applications,
// plug-ins, Logic projects and patches. A walk of the user's folders lists such a
// folder as one entry and never enters it.

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

namespace tt {

// The extensions of package folders, lower case.
const QStringList& packageExtensions();

// Whether the entry is a folder whose extension (any case) names a package.
bool isPackage(const QFileInfo& entry);

// Whether the entry is hidden (its name begins with a dot).
bool isHiddenEntry(const QFileInfo& entry);

// Walks everything below root, depth first, each folder's entries in name order:
// hidden entries are skipped, packages are visited but not entered, and links to
// folders are not followed. visit answers false to stop the walk. Answers false
// when root cannot be listed.
bool walkVisible(const QString& root, const std::function<bool(const QFileInfo&)>& visit);

} // namespace tt
