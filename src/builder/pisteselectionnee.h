#pragma once

// The selected track through Logic's left inspector: its name, name field and
// output slot read (inspector), renamed and checked (renameSelected), coloured from
// Logic's palette (couleurPiste), and its instrument's plug-in window opened
// (ouvrirInstrument).
//
// These act through the run's LogicBuilder: its application element, windows,
// menus, click and pause. Every wait goes through pause, so a stop ends a call with
// BuildError::stop, or tt::TaskCancelled when it comes during a wait.

#include "automation/logicbuilder.h"

#include <QString>

#include <optional>

namespace Builder {

// The inspector of the selected track in Logic's main window: the name field
// beside the first "Piste :" label of the window and its value, the output slot
// among the inspector's first 800 elements. Without a field beside that label the
// name is the inspector's own label and the field null. None without a main window
// or an inspector among its first 80,000 elements. Reads only; never throws.
std::optional<LogicBuilder::Insp> inspector(const LogicBuilder& b);

// Writes nom into the record's name field and confirms it, then, 0.2 s later,
// whether Logic shows exactly that name (same characters, same case). False with a
// warning when there is no name field or Logic shows another name.
bool renameSelected(LogicBuilder& b, const LogicBuilder::Insp& insp, const QString& nom);

// Gives the selected track the palette colour index (0 to 95): opens the palette
// from the Track menu unless it is open, clicks the index's cell, closes the
// palette and brings the main window back. Nothing for an index outside 0…95.
// What fails on Logic's side is logged; nothing confirms the colour took.
void couleurPiste(LogicBuilder& b, int index);

// The word an instrument slot's plug-in is recognised by: the first word of the
// plug-in name, lower-cased; "kontakt" for a blank name.
QString motPlugin(const QString& plugin);

// Opens the plug-in window of the selected track's instrument whose slot names
// the plug-in's word: presses the slot's open button (up to three times) and waits
// for a new window of Logic, or one titled after the empty Kontakt patch. False
// when no slot shows within 20 looks, or no window after three presses, or before
// a connection.
bool ouvrirInstrument(LogicBuilder& b, const QString& plugin);

} // namespace Builder
