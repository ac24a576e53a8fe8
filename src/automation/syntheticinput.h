#pragma once

// Synthetic input shared by every driver: posting through tt::input(), the fixed
// blocking waits between events (through tt::clock(), no stop check), and the
// check that the application meant to receive keys is the one in front.

#include "platform/input.h"
#include "platform/workspace.h"

namespace tt::synth {

// A plain blocking wait (tt::clock(), not cancellable, no stop check).
void wait(int ms);

// Whether the application with that process id is in front, bringing it there
// first when it is not (two requests, 0.5 s each). Keys and typed text reach
// whatever application is in front, so they are posted only after this check
// answers true. A pid of 0 (no known target) always answers true.
bool ensureFrontmost(qint64 pid);

// Key down (flags), 40 ms, key up (flags), 150 ms. Nothing is posted when the
// target is not in front; the waits still take place.
void key(quint16 keyCode, quint64 flags, qint64 targetPid);

// Each UTF-16 unit as key down and key up of virtual key 0 carrying that unit,
// then 8 ms; 200 ms after the last (also for an empty text).
void type(const QString& text, qint64 targetPid);

// Flags-changed events without flags for both Command, Shift, Option and Control
// keys, so that no modifier stays down; then 60 ms.
void releaseModifiers();

} // namespace tt::synth
