#pragma once

// Copying a file, a folder or a package whole, beside writeFileAtomically: the
// copy is made under a hidden temporary name in the destination's folder and
// takes its name only once complete, so that nothing ever bears the
// destination's name half written.
//
//   const tt::FileResult r = tt::copyTree(package, tt::joinPath(dossier, "Copie.logicx"));
//   if (!r) log(r.text());
//
// Symbolic links inside the copied folder are copied as their own text, never
// followed nor resolved: a relative link still points inside the copy, and
// writing through the copy never reaches the original. The source itself is what
// its path names (a link there is followed: its target is copied).

#include "platform/errors.h"

#include <QString>

namespace tt {

// Copies source (a file or a folder with everything inside) to destination, whose
// folder must exist. An existing destination (a dangling link included) is never
// touched: AlreadyExists. Nothing at source: NotFound. Any other failure
// (unreadable entry, a special file such as a pipe or a socket, a full disk)
// gives CannotWrite, and the temporary copy is removed; only what this call made
// is ever removed.
FileResult copyTree(const QString& source, const QString& destination);

} // namespace tt
