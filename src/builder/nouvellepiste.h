#pragma once

// One new software-instrument track in the project open in Logic, a Logic patch
// loaded on it through the Library's search: the step that turns one chosen patch
// into one track of the template.
//
// It is careful where Logic misbehaves: when Logic makes no new track nothing is
// entered into the Library (the patch would replace the previous track's
// instrument), and the empty track is deleted again when the Library does not
// find the patch.

class LogicBuilder;
struct Patch;

namespace Builder {

// Presses Track › New Software Instrument Track (up to three times) until the
// track list shows a higher track number, enters patch.name into the Library's
// search field (librarySearch, builder/bibliotheque.h), chooses the first result
// row bearing the name and waits up to 20 s for one more track bearing it. True
// once it does. False, after its "✗" line, when Logic made no track, when the
// track did not take the name (the track stays), or when no row bore the name
// after two entries (the new track is then deleted; both lines left out with
// discret). enDouble: the patch's name is shared, the "⚠︎" line about the first
// row taken is written even for one row.
// BuildError::msg when the Track menu's entry or the Library's search field
// cannot be found, or when Logic's window no longer answers accessibility;
// BuildError::stop, or tt::TaskCancelled during a wait, on the user's stop.
bool createTrack(LogicBuilder& b, const Patch& patch, bool enDouble, bool discret);

} // namespace Builder
