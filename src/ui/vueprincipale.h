#pragma once

// The rules of the main view, apart from its widgets: what the library column
// shows, when each banner shows, what happens when the window appears and when the
// work mode changes, the bank rename dialog's action, the duplicate-rename
// confirmation, and the library banner's check box.

#include <QString>

class Etat;
class ModeApp;

namespace VuePrincipale {

// The browsing content of the template screen, first match wins: the search
// results while a search is typed; by family, the open family's detail or the
// family grid; else the open vendor's detail or the vendor grid.
enum class Contenu { resultats, detailFamille, grilleFamilles, detailEditeur, grilleEditeurs };
Contenu contenu(const Etat& etat);

// The patch banner: tab "patches" and no search. The library banner (with its
// check box): tab "libraries", whatever the search.
bool bandeauPatches(const Etat& etat);
bool bandeauLibraries(const Etat& etat);

// Each time the window appears: the patch-library watch (not during a run), the
// stored mode made valid (stored even when unchanged), and in mode "instant" the
// tab "patches".
void apparition(Etat& etat, ModeApp& mode);

// The header's answer to a new work mode: "instant" brings the tab back to
// "patches" and closes the vendor and the bank when the tab was another.
void modeChange(Etat& etat, const QString& mode);

// The rename dialog's "Renommer": the bank being renamed takes the typed name;
// the bank open in a detail follows it (to the trimmed name, or the old one when
// that is blank); the dialog closes. "Annuler" only closes it.
void renommerBanque(Etat& etat);
void annulerRenommage(Etat& etat);

// The duplicate-rename confirmation's title for n renamable patches.
QString titreDoublons(qsizetype n);

// The library banner's check box: the user default "librariesAvecPatches"; a
// change stores it, merges the disk instruments again and runs the search again.
bool librariesAvecPatches();
void setLibrariesAvecPatches(Etat& etat, bool valeur);

// A new patch list was published: the vendor logos are completed, unless it is empty.
void patchesPublies(Etat& etat);

} // namespace VuePrincipale
