#pragma once

// The one writer of Logic patch bundles. Every patch the program makes without
// Logic is a copy of a reference bundle made a patch of its own: a new channel
// name and UUID, the family's colour and icon, and whatever the caller changes in
// the channel strip ("#Root.cst") or the channel dictionary (channel 0 of
// "data.plist") through a hook.
//
// A bundle is written whole or not at all: it is built in a hidden temporary
// folder beside the destination and renamed into place; a patch already at the
// destination is replaced only once the new one is complete, and on any failure
// everything this call wrote is removed. Deleting never follows a symbolic link.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ModelesKontakt {

// The hook: the bytes of "#Root.cst" and the dictionary of channel 0, both in and
// out. Whatever it leaves in them is written. When it throws, the exception passes
// on to the caller and nothing is written.
using Modifier = std::function<void(QByteArray& cst, QVariantMap& canal)>;

// Copies the reference bundle `depuis` to `vers` (a path whose last component ends
// in ".patch") under the channel name `nom`, with the colour and icon of `famille`
// (a text that is no family key leaves them as they are). Answers whether the new
// bundle was written completely.
//
// The channel strip is copied whatever its format version: the writer touches only
// the icon at offset 148 and the UUID's bytes, and a hook that needs the strip's
// layout looks at it itself.
//
// Refused with nothing written: a reference whose "#Root.cst" or "data.plist" does
// not read, whose "channels" is not a non-empty array of dictionaries, whose
// "#Root.cst" does not begin with a whole strip chunk; a destination that is not a
// ".patch" name or that lies inside the reference.
// A failure while copying or writing logs "copie de « nom » : <error>".
bool fabriquer(const QString& depuis, const QString& vers, const QString& nom, const QString& famille,
               const Modifier& modifier = {});

// The first bundle named `nom` (exactly, ".patch" included) met walking `dossier`
// depth first in name order: hidden entries are skipped, bundles and links never
// entered; with `sansSouligne`, an entry whose name begins with "_" is skipped
// with everything below it. Nothing when there is none or the folder is unreadable.
std::optional<QString> chercher(const QString& dossier, const QString& nom, bool sansSouligne = false);

// Where the writer logs its failures (one line each). The start-up points it at the
// step log; until then lines go to Qt's warning output. Callable from any thread.
using Journal = void (*)(const QString& ligne);
void setJournal(Journal journal);
// Writes one line to that log.
void noter(const QString& ligne);

} // namespace ModelesKontakt
