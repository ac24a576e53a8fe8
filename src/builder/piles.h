#pragma once

// Logic's Track Stacks as the builder handles them: whether a stack is open, which
// shown headers belong to it, finding it by name, opening and closing it, and
// dragging a bank stack into its family's folder.
//
// Names are compared after LogicBuilder::norm (ellipses dropped, typographic
// apostrophe straightened, no-break spaces made spaces, trimmed, lower case). The
// operations act through the run's LogicBuilder: its header cache (cleared before
// every reading that follows a change), its wheel, click, activate and pause. A
// stop ends a call with BuildError::stop, or tt::TaskCancelled when it comes
// during a wait; a drag already started is completed first.

#include "builder/operations.h"

#include <QList>
#include <QString>

#include <optional>

class LogicBuilder;

namespace Builder {

// Whether a stack header's disclosure control shows it open: its "AXValue" when
// that is a number (any non-zero is open), else its "AXExpanded"; none when it
// tells neither or the header has no control.
std::optional<bool> pileDeployee(const Header& header);

// Where a header's contents begin: the smallest left edge among its children's
// frames, else the left edge of the frame it was read with.
double retrait(const Header& header);

// The headers shown right after a stack's header that belong to it, in list order:
// each following header held by another parent than the stack's, or indented more
// than 6 points further, up to the first that is neither. Reads the whole window
// (sansCache, put back on every way out); empty when the stack is not shown or is
// the last header.
QList<Header> membresVisibles(LogicBuilder& b, const Header& stack);

// The header of the stack bearing the name, the lowest when several do (headers
// without a disclosure control are passed over), scrolled into view: as shown, else
// found by scrolling (40 steps per pass). None when it is never seen or there is no
// header area to scroll.
std::optional<Header> stackHeaderNamed(LogicBuilder& b, const QString& nom);

// Opens (ouvrir) or closes the stack bearing the name and answers its header in
// that state: at once when it is already so; otherwise its control is clicked,
// then pressed, then its value set, each followed by 0.6 s and a fresh look, until
// it took ("[pile] « … » ouverte (méthode N)"). None when the stack is not found or
// no way worked ("[pile] ⚠︎ « … » : impossible de …"). A control that tells no
// state is pressed once when the shown members say it must, and the stack looked
// up again without a check.
std::optional<Header> basculerPile(LogicBuilder& b, const QString& nom, bool ouvrir);

// Drags the bank stack onto the top of its family stack's contents and checks that
// it landed inside; a second attempt when the first did not. Logs the drags
// ("[pile] glisser …") and the outcome; false when the stacks or a place to drop
// cannot be found, or when both attempts failed. The drag is posted only while
// Logic is in front.
bool rangerDansFamille(LogicBuilder& b, const QString& pile, const QString& famille);

// Whether the bank stack lies inside the family stack: the family is closed, and the
// bank counts as outside when a header of its name still follows the family,
// looked for over the whole list (scrolling); the family is then opened again.
// None when the family cannot be found and closed.
std::optional<bool> estDansFamille(LogicBuilder& b, const QString& pile, const QString& famille);

} // namespace Builder
