#pragma once

// An action chip bound to one of the window state's options.

#include "state/etat.h"

class PuceAction;

// The chip shows the option, writes it on each click and follows it when
// something else changes it; it is disabled while a run of its window is under
// way. The state must outlive the chip.
void lierOption(PuceAction& puce, Etat& etat, Etat::Option option);
