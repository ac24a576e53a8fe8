#pragma once

// Logic's Library browser as the builder uses it: the sound search field of the
// main window (found, cached and, when missing, brought back through the View
// menu), and the result rows its search shows.
//
//   const AxElement field = Builder::librarySearch(b);       // null: none after four searches
//   ... the patch name entered into field ...
//   const QList<AxElement> rows = Builder::resultRows(field, patch.name);
//
// They act through the run's LogicBuilder (its app, log, libField, pause, click,
// menus and alerts); every wait goes through pause, so a stop ends a call with
// BuildError::stop, or tt::TaskCancelled when it comes during a wait.

#include "platform/accessibility.h"

#include <QList>
#include <QString>
#include <QStringList>

class LogicBuilder;

namespace Builder {

// The Library's search field of Logic's main window. The field found last
// (b.libField) while its frame still reads; otherwise, once a Logic window is on
// screen, up to four searches of the main window (80,000 elements at most): a
// field whose placeholder, title or help speaks of a sound ("son", "sound"), else
// the leftmost one, kept in b.libField. Between searches it answers Logic's
// alerts and tries to bring the Library back (View menu; a click beside the
// channel strip's Setting button; a longer wait), writing each step to the step
// log. Null after the fourth search. BuildError::msg when Logic's main window
// shows nothing to accessibility from the second search on (Logic must be
// restarted).
tt::AxElement librarySearch(LogicBuilder& b);

// Shows the Library through Logic's View menu: the View menu's Library item is
// pressed unless it says the Library shows already ("Hide Library", or a checked
// "Library"); the menu paths of every language are tried next. When no such item
// exists it logs "menu de la Bibliothèque introuvable" and lists Logic's menu bar
// and its View and Window menus in the step log. Before a connection (no app) it
// reads no menu. Never waits and never throws.
void afficherBibliotheque(LogicBuilder& b);

// The result rows ("AXRow") around the search field (the walk starts four parents
// above it, 8,000 elements at most) holding a text ("AXStaticText" or
// "AXTextField" value, among a row's first 30 elements) that equals name once
// both are normalised (LogicBuilder::norm), in document order.
QList<tt::AxElement> resultRows(const tt::AxElement& near, const QString& name);

// For each result row around the search field that shows one, its first non-empty
// text as read, in document order.
QStringList resultTexts(const tt::AxElement& near);

} // namespace Builder
