#pragma once

// A new Track Stack made of a block of track headers: the tracks selected with
// clicks, Track › Create Track Stack… and Logic's stack sheet answered, the new
// stack's header recognised among the others, renamed through the inspector and,
// with a bus, routed there through the inspector's output slot.
//
// These act through the run's LogicBuilder: its header cache (cleared before every
// reading that follows a change), its click, key, menus, pause and chooseInMenu.
// A stop during the selection or a pause ends a call with BuildError::stop, or
// tt::TaskCancelled when it comes during a wait; what fails on Logic's side is
// logged and answered by the result.

#include "builder/operations.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class LogicBuilder;

namespace Builder {

// How many shown stack headers (those with a disclosure control) bear each name.
using StackTally = QHash<QString, int>;

// The headers that have a stack disclosure control, in their order.
QList<Header> stackHeaders(const QList<Header>& headers);

// The tally of the stack headers among these.
StackTally stackTally(const QList<Header>& headers);

// Whether a name is one Logic gives a new stack of its own: "Sum 2", "Pile de
// sommation 3", "Folder", "Stack 12" … (the whole name, case ignored).
bool isGenericStackName(const QString& name);

// The stack header the tally does not account for: walking the stack headers
// from the last (lowest on screen) up, each whose name still has a count takes
// one away; the first whose name has none left is the one. The last stack header
// for an empty tally; none when every one is accounted for, or there is none.
std::optional<Header> unaccountedStack(const QList<Header>& stacks, StackTally tally);

// Turns the block of headers (normally adjacent, in track order) into one Track
// Stack named label: a folder stack with dossier, else a summing stack, routed to
// "Bus <bus>" (else to "STEM <label>") when a bus is given.
// - Selection: a plain click on the first header; Shift on the last when they are
//   adjacent, else Command on each further one; modifiers released. Adjacent
//   headers read back as partly selected are selected again once with Command.
// - Menu and sheet: Track › Create Track Stack… (the French path, then the
//   English one); the sheet's kind option and Create button looked for 25 times,
//   0.2 s apart, then pressed.
// - The new header: the one the stacks shown before the command do not account
//   for, else the lowest with a name of Logic's own; clicked, renamed through the
//   inspector and checked; when no stack bears the label afterwards, one more
//   rename of the lowest stack with a name of Logic's own that was not there
//   before. Then the output, through the inspector's slot.
// False, nothing pressed, for an empty block; false when the menu command or the
// sheet cannot be found (logged; Escape closes a sheet left half shown). True once
// the sheet is confirmed: a header not found, a name or an output not set is
// logged and left to the user. Routing errors are absorbed, a stop included: the
// stop stays requested and the next pause throws it.
bool createStack(LogicBuilder& b, const QList<Header>& bloc, const QString& label, std::optional<int> bus, bool dossier);

} // namespace Builder
