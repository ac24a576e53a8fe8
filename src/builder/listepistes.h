#pragma once

// Logic's track list as the builder reads and moves it: the headers shown, a block
// of adjacent tracks found by name, the list scrolled until the block shows, and a
// header clicked clear of its stack's disclosure control.
//
// These act through the run's LogicBuilder: its header cache (headerParent,
// headerArea, sansCache), its learnt wheel direction (wheelSign), its wheel, click
// and pause. Every wait goes through pause, so a stop ends a call with
// BuildError::stop, or tt::TaskCancelled when it comes during a wait.

#include "builder/operations.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

class LogicBuilder;

namespace Builder {

// The track headers exposed in Logic's main window, ordered by track number (equal
// numbers in the order found); empty without a main window or a header. Tries the
// children of the cached headerParent first (unless sansCache); otherwise, or when
// they hold no header any more, walks the window (80,000 elements at most) and
// caches the first header's parent and the scroll area above it in headerArea
// (left as it was when none lies below the window). Never throws.
QList<Header> visibleHeaders(LogicBuilder& b);

// The run of headers with consecutive track numbers bearing exactly these names in
// order (names compared in NFC: case, accents and blanks count); the furthest down
// the list when several do. None for no names or no such run.
std::optional<QList<Header>> findBlock(const QList<Header>& headers, const QStringList& names);

// Scrolls the track list by 0.7 of the header area's height, a first pass with
// negative steps, a second with positive ones, reading the headers after each step
// until test accepts them. A pass ends once the list stops moving (the same track
// numbers twice in a row) or after maxSteps steps. Whether test accepted a reading;
// false at once without a header area.
bool scrollPasses(LogicBuilder& b, int maxSteps, const std::function<bool(const QList<Header>&)>& test);

// Scrolls the track list as scrollPasses does, to both its ends, handing every
// reading to note. Whether both passes got there, the list having stopped moving.
// False, and the read ended there, at the first thing that leaves part of the list
// unread: no header area (none, or one whose frame no longer reads, looked at
// before every step), a reading with no header, a pass out of its maxSteps steps.
// A list that never moved under the wheel (the same rows at the same places in
// every reading) is whole only when its rows lie in the area, the lowest leaving
// below it room for another as tall; rows that reach the area's bottom may hide
// more beneath (a wheel that goes elsewhere moves nothing either).
bool readWholeList(LogicBuilder& b, int maxSteps, const std::function<void(const QList<Header>&)>& note);

// The block bearing the names, as shown now, else found by scrolling (60 steps per
// pass); none when never seen.
std::optional<QList<Header>> findBlockScrolling(LogicBuilder& b, const QStringList& names);

// Scrolls until the block lies wholly in the header area, 12 steps at most, aiming
// its top 10 points below the area's top; a step that moves it away turns
// b.wheelSign round for good. The block as read last: the same one when nothing
// had to move, the given one without a header area.
QList<Header> ensureVisible(LogicBuilder& b, const QList<Header>& block, const QStringList& names);

// Clicks a header with the modifier flags 50 points in from its left edge, on a
// line half its height (at most 20 points) down, or just right of its stack's
// disclosure control when that reaches the point; then pause(0.15). A header no
// longer shown is clicked where it was read.
void clickHeader(LogicBuilder& b, const Header& header, quint64 flags);

// Where clickHeader clicks a header: in its current frame (the one it was read
// with when gone), 50 points in from the left edge and half its height (at most
// 20 points) down; 14 points right of its stack's disclosure control, at the
// control's middle, when that x is no more than 4 points right of the control.
QPointF headerClickPoint(const Header& header);

} // namespace Builder
