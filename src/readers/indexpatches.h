#pragma once

// Whether the user's Logic patch library already holds a patch for an instrument,
// under whatever folder it was saved. Names alone decide: the index maps the key
// (Disques::cle) of every patch name found in Logic's user patch folder to the keys
// of the two folders above the bundle. It is a plain value, built in one call and
// thrown away after use.

#include <QHash>
#include <QSet>
#include <QString>

namespace IndexPatches {

// Key of a patch name (the bundle's folder name without ".patch") -> keys of the
// names of the folder that holds the bundle and of the folder above that one.
using Index = QHash<QString, QSet<QString>>;

// Walks Logic's user patch folder depth first: hidden entries are skipped, links
// and packages are not entered, and every entry whose extension is exactly "patch"
// is indexed without being entered. A missing or unreadable folder gives an empty
// index. Reads no file.
Index construire();

// Whether a patch of that name is anywhere in the library.
bool contient(const Index& index, const QString& nom);

// Whether a preset's patch is judged present: a patch named "<category> - <name>",
// or a patch of its name in a folder whose key contains the key of the bank's last
// part (after the last " - "), or is contained in it and is longer than 5
// characters. A bank whose last part has a key of 3 characters or fewer only
// matches by the first rule.
bool contient(const Index& index, const QString& nom, const QString& categorie, const QString& banque);

} // namespace IndexPatches
