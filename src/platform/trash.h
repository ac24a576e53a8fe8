#pragma once

// The Trash of the home folder in force (tt::homePath()): the desktop's shared
// Trash, "<home>/.local/share/Trash", where each item lies in "files" with its
// record in "info" ("<name>.trashinfo": where it came from and when), so that the
// file manager can show it and put it back.
//
// Moving is one rename: the item is either whole in the Trash or still where it
// was; nothing is ever copied or deleted. An item on another disk than the home
// folder's is therefore refused, as is anything the Trash lies in.

#include <QString>

namespace tt {

// Moves a file or a folder (a symbolic link itself, never what it points to) into
// the Trash, under a free name ("Nom", "Nom 2", "Nom 3" …); answers whether it
// went.
bool moveToTrash(const QString& path);

// The Trash folder of the home folder in force.
QString trashPath();

} // namespace tt
