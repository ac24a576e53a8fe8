#pragma once

// Tracks of a template project brought into the project open in Logic through
// Logic's own File › Import › Logic Projects: the template is never imported in
// place but through a dated working copy; the chooser's go-to sheet takes the
// copy's path, Logic's refusal is recognised, and the import browser's Aux. rows
// that the filter keeps are ticked and added.
//
// The operations act through the run's LogicBuilder (its application, windows,
// menus, keys and pauses); every step that fails logs one line and answers false.
// A stop ends a call with BuildError::stop, or tt::TaskCancelled when it comes
// during a wait.

#include "builder/operations.h"
#include "platform/accessibility.h"

#include <QString>

class LogicBuilder;

namespace Builder {

// The working copy of a template package: "<name> <seconds since 1970>.logicx" in
// the work folder (Dossiers::travail(), the seconds from tt::clock()), or the
// template's own path when the copy cannot be made. First clears the work folder
// of the working copies older than an hour (Dossiers::purgerCopiesDeTravail).
// Never fails.
QString workingCopy(const QString& modele);

// Presses the first button labelled Cancel (Logic's "Annuler") found within the
// first 3000 elements under racine; nothing when there is none.
void cancelPanel(const tt::AxElement& racine);

// Imports from the template project at modele the Aux. tracks whose browser row
// keep accepts: the working copy made, the project's last track selected, File ›
// Import › Logic Projects… (the English path when the French one fails), the
// chooser awaited (24 looks, 0.25 s apart), the copy's path set into the go-to
// sheet's field (never typed), the chooser confirmed, Logic's refusal recognised
// (its button pressed), then importFromBrowser. True once the tracks were added
// or when nothing was left to add; false after the line of the step that failed,
// and at once, without a line or a press, when the builder is not connected.
bool importTemplate(LogicBuilder& b, const QString& modele, const FiltreImport& keep);

// The import browser in Logic's main window: found by its category boxes (24
// reads, 0.25 s apart), its Aux. box ticked when it is not, then each Aux. row
// named and offered to keep; a kept row with at least six boxes has its boxes 3 to
// 6 ticked, checked again in up to three passes. Only the rows whose four boxes
// read ticked then count. With no row wanted, Close is pressed and the answer is
// true; with rows wanted but none ticked, false. Otherwise Add is pressed (found
// in up to 12 searches; pressed even when it stays disabled), and the import is
// done only once the browser has gone: false when it stays.
bool importFromBrowser(LogicBuilder& b, const FiltreImport& keep);

} // namespace Builder
