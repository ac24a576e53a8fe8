#pragma once

// The NKS libraries on this machine: their presets grouped into banks (NKS::Banque,
// readers/nks.h), the installed Audio Unit that plays each bank, which presets
// already have a Logic patch and how many patches remain to be written; and where
// the patch of a preset goes.
//
// Everything here is synchronous and reads many files: callers run it off the
// main thread and publish the result there.

#include "readers/nks.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace NKS {

// Installed instrument Audio Units by subtype, each list in the order the system
// gives them.
using Plugins = QHash<quint32, QList<Plugin>>;

// The NKS banks found, sorted by vendor then bank (letter case aside), each with
// its presets sorted by category then name, its plug-in, the presets that already
// have a patch and the number of patches still to write.
//
// Candidates are the paths of the last disk scan's list, then those found in the
// two "Library/Application Support" folders; a path whose file is gone or that is
// no readable instrument preset is left out silently, and a preset met twice (same
// plug-in code, bank, category and name, any letter case) is kept once, as first
// met. Presets of one plug-in code and bank but of different makers form two banks.
QList<Banque> detecter();

// The preset files (extension "nksf", any letter case) in "/Library/Application
// Support" and then in the user's "Library/Application Support", at most five
// levels down; hidden entries, packages and folders named "node_modules",
// "caches" or "samples" (any letter case) are not entered.
QStringList dansLeSysteme();

// The installed instrument Audio Units (type "aumu"), through the platform's
// catalog. A component whose subtype or manufacturer is no four-character code
// (Synthes::code4) is left out.
Plugins plugins();

// Where the patch of a preset goes: Logic's user patch folder / vendor / bank /
// category / name + ".patch", each level cleaned by Synthes::propre.
QString destination(const Preset& preset);

// The presets of the bank whose patch remains to be written: 0 without a plug-in,
// otherwise those with a format, not in `deja`, with nothing at their destination.
int nouveaux(const Banque& banque);

} // namespace NKS
