#pragma once

// Renaming the Logic patches that share their name with another entry of the list
// shown, so that a build finds each one in Logic's Library: each bundle takes a
// distinguishing name ("ALP Violins", "Violins (Alpha)", numbered when taken), the
// channel name in its "data.plist" follows (in the property list's own format), and
// every rename is recorded in "Sauvegardes/renommage-doublons-<date>.tsv" of the
// app's data folder, from which the user can undo it by hand.

#include <QString>

#include <functional>

class Bibliotheque;

namespace Doublons {

// The backup folder "Sauvegardes" of the app's data folder.
QString dossierSauvegardes();

// The new name of a duplicate before numbering: the bank's code and the name, or
// the name with the bank in brackets when the name already starts with the code
// (or the bank has none); always one safe file-name component.
QString nomDistinctif(const QString& nom, const QString& banque);

} // namespace Doublons

// Renames every renamable duplicate of the library (main thread), writes the
// backup file, leaves the count message in messageApres, emits the library's
// patchesDeplaces with the bundles it moved (when there are any) and then calls
// rechargerForce, which starts the full reload of the library that shows it.
// Returns the path of the backup file (empty when it could not be written).
QString renommerDoublons(Bibliotheque& bibliotheque, const std::function<void()>& rechargerForce);
