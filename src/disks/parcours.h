#pragma once

// Small helpers of the disk scan's library: the users' folder under the roots in
// force, and an ordered depth-first walk of a folder for the short searches
// (vendor settings, SINE Player's library file, Logic's patch folder).

#include <QFileInfo>
#include <QString>

#include <functional>

namespace Disques::interne {

// The folder that holds the users' home folders ("/Users" on macOS): the parent of
// the home folder in force.
QString dossierUtilisateurs();

enum class Suite { Continuer, NePasEntrer, Arreter };

struct OptionsParcours {
    bool cachesAussi = false; // walk hidden items too
};

// Walks dossier depth first, each folder's entries in name order, calling visite
// with each item and its depth (a direct child is at depth 1). A folder is entered
// after its own visit unless visite answers NePasEntrer; Arreter ends the walk.
// Symbolic links are visited but never entered. Returns false when dossier cannot
// be listed.
bool parcourir(const QString& dossier, const OptionsParcours& options,
               const std::function<Suite(const QFileInfo& item, int profondeur)>& visite);

} // namespace Disques::interne
