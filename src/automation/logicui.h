#pragma once

// Walkers of Logic Pro's interface shared by the builder and the organiser: its
// windows, its menu bar read level by level, the menu-title test, the items of a
// menu, the pop-up menus open and the focused search field of one of them, what
// a pop-up button shows once its menu has closed. Each
// reads the accessibility tree afresh, changes nothing and never fails loudly.
//
//   for (const AxElement& item : logicui::directCandidates(menuBar, true))
//       if (logicui::matchesTitle(item, QStringLiteral("Fenêtre"))) ...   // "Window", "Ventana" too

#include "platform/accessibility.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tt::logicui {

// Logic's windows ("AXWindows" of its application element) in Logic's order;
// empty when they cannot be read.
QList<AxElement> windows(const AxElement& app);

// Logic's menu bar ("AXMenuBar" of the application element); null when it cannot
// be read.
AxElement menuBar(const AxElement& app);

// Whether an element shows a French menu title in one of Logic's languages: its
// label (title, else description) equals the title or one of its variants in
// normal form (LL::est). No prefix or containment match.
bool matchesTitle(const AxElement& element, const QString& title);

// The elements a menu path looks at one level down from current: at the menu
// bar (atBar), its "AXMenuBarItem" children; below, the "AXMenuItem" children of
// each of current's "AXMenu" children, in order.
QList<AxElement> directCandidates(const AxElement& current, bool atBar);

// The "AXMenuItem" elements of a menu's subtree, depth-first in document order
// (each item before its sub-menu's items and before its next sibling), examining
// at most budget elements, the menu included.
QList<AxElement> menuItems(const AxElement& menu, int budget);

// The pop-up menus open on screen: the application element's "AXMenu" children.
QList<AxElement> openMenus(const AxElement& app);

// The search field of an open menu when it has the keyboard focus: the focused
// element, when it is an "AXSearchField" or "AXTextField" whose label is not the
// name label ("Nom", "Name", "Nombre": a track's or strip's name field) and whose
// window, when it can be read, is not titled with ".logicx" (a project window's
// field). Null otherwise.
AxElement searchFocused(const AxElement& app);

// The text a pop-up button (a slot) shows: the first of its "AXValue",
// "AXTitle" and "AXDescription" that is a text, not empty, and names no slot
// (holds "slot", or begins with "ranura": "Slot de sortie", "Output slot",
// "Ranura de salida"); none when none is.
std::optional<QString> popupText(const AxElement& button);
// Whether a slot's text shows an entry chosen in its menu, in any of the forms
// Logic gives it, compared in normal form (LL::n):
// - the entry's words, whole, between blanks or the text's ends ("Bus 12 STEM
//   CORDES" shows "Bus 12" and "STEM Cordes", never "Bus 1");
// - the entry's bus, written short or long ("B 12", "Bus 12 STEM CORDES" for
//   "Bus 12"; busNumber);
// - for the stereo output ("Sortie stéréo"), any of its titles (stereoTitles)
//   or of their shortened forms ("Sortie st", "Stereo Out", "Salida est").
// False for an empty text or entry.
bool slotShows(const QString& text, const QString& entry);
// The bus a slot's text or an entry names: the number after "Bus" or "B" (a
// word of its own, blanks allowed before the number, one to three digits, any
// letter case): 12 for "Bus 12 STEM", "B 12" and "bus12"; none otherwise.
std::optional<int> busNumber(const QString& text);
// The stereo output's titles in Logic's three languages, in normal form:
// "sortie stéréo", "stereo out", "stereo output", "out", "salida estéreo", "salida".
const QStringList& stereoTitles();

// Whether a slot's text says where the slot is routed, so that the same text
// before and after a choice says nothing was chosen. The whole text, in any
// letter case, is one of Logic's routing forms in one of its languages:
// - a bus at its start ("Bus 12", "B 12", "bus12", "Bus 12 STEM CORDES");
// - an input or output by number or pair ("Entrée 1", "Input 2", "Sortie 1-2",
//   "Out 1-2", "Salida 1–2");
// - the stereo output, long or short ("Sortie stéréo", "Sortie st", "Stereo
//   Out", "St Out", "Salida est", "Out");
// - no output or no input ("Pas de sortie", "No Output", "Pas d’entrée", "Sin
//   entrada").
// A bus shown by its name ("STEM CORDES", "STEM B2", "Sortie Strings") says
// nothing of the kind.
bool readsAsRouting(const QString& text);

// A choice typed into a pop-up menu's search field, once Down and Return were
// pressed and the pause after them made:
// 1. The menu is given time to close: while menuOpen says a menu is open, pause
//    0.1 s and ask again, until 2 s have passed on the program's clock (a menu
//    already closed costs no wait; a slow look counts). Still open then: Return
//    took nothing (MenuOpen).
// 2. Closed: the slot is read again (slotText). Unread: the choice is taken at
//    its word. Showing the entry (slotShows), or a text other than before (in
//    normal form; a before that could not be read counts as other): Taken.
// 3. The same text as before: Logic may show the new routing a moment after the
//    menu has gone, so after 0.2 s the slot is read once more and judged on that
//    reading as in 2. Still the same: Unchanged, nothing was chosen, when that
//    text reads as a routing (readsAsRouting); otherwise the text cannot tell
//    (a bus shown by its name, already on that bus) and the choice is taken at
//    its word (Untold).
// The caller reads before from the slot before opening its menu; pause is its
// own (the run's stop or cancellation passes through it unchanged).
enum class TypedChoice { Taken, Unread, Untold, MenuOpen, Unchanged };
TypedChoice typedChoice(const QString& entry, const std::optional<QString>& before, const std::function<bool()>& menuOpen,
                        const std::function<std::optional<QString>()>& slotText, const std::function<void(double)>& pause);
// Whether typedChoice's answer lets the run go on as though the entry was chosen.
inline bool choiceStands(TypedChoice choice)
{
    return choice == TypedChoice::Taken || choice == TypedChoice::Unread || choice == TypedChoice::Untold;
}
// How long typedChoice waits for a menu to close, the step of its looks, and the
// pause before it reads an unchanged slot again, in seconds.
inline constexpr double kTypedChoiceWait = 2.0;
inline constexpr double kTypedChoiceStep = 0.1;
inline constexpr double kTypedChoiceReread = 0.2;

// Whether a window is one of Logic's alerts or dialogs: of subrole "AXDialog" or
// "AXSystemDialog", or without a title.
bool isAlert(const AxElement& window);

// Whether a window is a file chooser or a save panel, whatever its subrole: its
// title is Logic's "Importer" ("Import", "Importar") or begins with its
// "Enregistrer" ("Enregistrer sous", "Save As", "Guardar como"), or it holds a
// file list ("AXOutline", "AXBrowser") or a name field ("AXTextField",
// "AXComboBox"), budget elements examined, the window included.
bool isFilePanel(const AxElement& window, int budget);

// The button that answers one of Logic's alerts with its OK: the alert's default
// button ("AXDefaultButton": Return's, whatever the system's language calls it)
// when it has one and is an alert (isAlert) that is no file chooser or save panel
// (isFilePanel: their default button imports or saves), else the first
// "AXButton" under the alert (document order, budget elements examined, the
// alert included) labelled exactly with the system's OK in one of its languages
// ("OK", "Aceptar"), or with one of the French labels of also in any of Logic's
// languages (LL::est: "annuler" for an alert that Cancel answers as well). Null
// when none is.
AxElement alertButton(const AxElement& alert, int budget, const QStringList& also = {});

// The range a sub-menu title names ("Bus 33 – 64", "Bus 1-32"): the first two runs
// of digits joined by a hyphen or an en dash (blanks allowed around it), in the
// order written, so a reversed range stays reversed; each caller decides what such
// a range holds. None when the title holds no such pair or a number is too long.
struct Range {
    qint64 first = 0;
    qint64 last = 0;
};
std::optional<Range> range(const QString& title);
// Whether a title holds two runs of digits joined by a hyphen or an en dash.
bool holdsRange(const QString& title);
// The digits of a text, in order, read as one number ("Bus 12" is 12); none without
// a digit or when the number is too long.
std::optional<qint64> digits(QStringView text);

} // namespace tt::logicui
