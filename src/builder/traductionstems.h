#pragma once

// The stem tracks of an imported stems template renamed into Logic's interface
// language: the template names them "STEM " and the stem's French label.

class LogicBuilder;

namespace Builder {

// Renames each stem track "STEM <French label>" that the interface language
// names otherwise (LL::stemTraduit): found by scrolling the track list, shown
// wholly, clicked, renamed through the inspector, each rename logged. A stem not
// found is passed over silently; without an inspector, or when the inspector
// shows another track than the one clicked, a warning is logged and the next stem
// comes. Returns after its first pause, touching nothing, in a French interface.
// sansCache holds meanwhile and is put back on every way out; BuildError::stop,
// or tt::TaskCancelled during a wait, on the user's stop.
void traduireStems(LogicBuilder& b);

} // namespace Builder
