#pragma once

// The stem tracks of the project open in Logic (those named "STEM …") gathered
// into one folder Track Stack "STEMS", at the end of a build or of an
// arrangement when stems are wanted.

#include "builder/operations.h"

#include <QList>

class LogicBuilder;

namespace Builder {

// Whether a header is a stem track's: its name, upper-cased, begins with "STEM "
// (the blank included: "Stem Cordes" is one, "STEMCordes" is not).
bool estPisteStem(const Header& header);

// Whether a header is the folder "STEMS": its name, upper-cased, is "STEMS" and it
// has a Track Stack's disclosure control (a mere track of that name is not).
bool estPileStems(const Header& header);

// The longest run of consecutive track numbers among these (ascending, no
// repeats); the first of equal length. Empty for none.
QList<qint64> plusLongueSuite(const QList<qint64>& numeros);

// Gathers the stem tracks into the folder stack "STEMS", unless one is shown:
// the stem tracks shown now and, with a header area, those met while scrolling
// the list down (30 steps of 0.7 of the area's height at most, until the list
// stops moving) are collected by track number; the longest run of adjacent ones
// (two at least) is found again as one block, shown wholly, and made a folder
// stack with no bus. A "STEMS" stack met at the start or during the scroll ends
// the call before anything is made. Each outcome is logged; sansCache holds for
// the whole call and is cleared on every way out.
// BuildError::stop (tt::TaskCancelled during a wait) on the user's stop; the
// errors of activate, of the block search and of the stack's creation pass
// through.
void groupStems(LogicBuilder& b);

} // namespace Builder
