#pragma once

// Three chores on Logic's track list around the tracks a build adds: selecting
// the last track before new ones come after it, deleting the empty tracks a
// directly written project leaves, and releasing the Kontakt track kept for the
// next instrument.
//
// They act through the run's LogicBuilder: its header cache (headerParent,
// headerArea, sansCache), its learnt wheel direction (wheelSign), its menus,
// keys, wheel, click and pause. A stop ends a call with BuildError::stop, or
// tt::TaskCancelled when it comes during a wait.

#include <QStringList>

class LogicBuilder;

namespace Builder {

// Scrolls to the end of the track list (up to 60 steps of 0.8 of the header
// area's height; once more the other way, the wheel's direction turned for good,
// when the first pass ended above where the list began) and clicks the last
// header shown: with avantStems, the last one that is neither a "STEM…" nor a
// "PREMASTER…" track nor an effect return (the very last when all are), scrolled
// wholly into view first. Logs the track chosen; nothing at all when no header
// shows. Without a header area the headers shown now are used.
void selectLastTrack(LogicBuilder& b, bool avantStems);

// Deletes the empty tracks of these names, which must lie side by side in this
// order. Logic's track list shows only the rows in view, so the run is taken by
// its ends: its first track (found by its name beside the second's, scrolling,
// shown wholly) is clicked, then its last (beside the one before it) is scrolled
// to and Shift-clicked. Then the whole list is read, scrolling through it, and
// the tracks are deleted only when those from the first clicked to the last are
// exactly the named ones and the headers that read selected are exactly them (or
// none reads selected at all) — through Track › Delete Tracks, else Delete
// Track, else Command-Backspace sent to Logic in front. Otherwise the tracks are
// left for the user with a warning (when the last is not found, the first stays
// selected). Nothing for no names. sansCache holds for the whole call and is put
// back on every way out.
void supprimerPistesVides(LogicBuilder& b, const QStringList& noms);

// Forgets the Kontakt track kept for the next instrument, closes the plug-in
// windows and deletes the track, the selected one (Track › Delete Track).
// Nothing when no track is kept; the track stays, forgotten, when the menu item
// cannot be pressed.
void libererPisteKontakt(LogicBuilder& b);

} // namespace Builder
