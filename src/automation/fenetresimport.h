#pragma once

// Readers of Logic's import windows, shared by the builder's and the organiser's
// imports (each drives them with its own operations): the file chooser of File ›
// Import › Logic Projects…, the field the go-to sheet focuses, the refusal Logic
// shows instead of importing, and the import browser in the main window (its
// category boxes, its Aux. rows with their cells and check boxes, its Add and
// Close buttons).
//
// Every search is a bounded walk (tt::axlecture::parcourir: depth-first in
// document order) that keeps what it found once its budget is spent. A label is
// the element's "AXTitle", or its "AXDescription" when the title is empty; the
// tests against Logic's vocabulary go through LL::est. Frames are screen points,
// y growing downwards.

#include "platform/accessibility.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace tt::fenetresimport {

// Elements examined by each search.
inline constexpr int kBudgetAnnuler = 3000;      // a panel's Cancel button
inline constexpr int kBudgetSelecteur = 4000;    // the chooser's Import button
inline constexpr int kBudgetRefus = 300;         // a window's texts, then its buttons
inline constexpr int kBudgetNavigateur = 80000;  // each search of the browser

// The file chooser: the first of the windows whose "AXTitle" is Logic's
// "Importer" ("Import", "Importar"); null when none is.
AxElement selecteur(const QList<AxElement>& fenetres);

// The element that has the keyboard focus in the application (its
// "AXFocusedUIElement"); null when there is none or it cannot be read.
AxElement focalise(const AxElement& application);
// Whether the element is a field a path can be set in: its "AXRole" is
// "AXTextField", "AXComboBox" or "AXSearchField".
bool estChampDeSaisie(const AxElement& element);

// The first "AXButton" under racine (itself included) labelled with one of
// Logic's forms of the French label (LL::est), budget elements examined; null
// when there is none.
AxElement bouton(const AxElement& racine, int budget, const QString& libelle);

// Logic's refusal shown in a window: among the "AXValue"s of its "AXStaticText"s
// (a value that is no text counts as empty; kBudgetRefus elements examined), the
// first that holds "impossible" or "déjà ouvert" in one of Logic's languages
// ("no se puede", "imposible"; "already open", "ya está abierto"), in normal
// form (LL::n: letter case ignored); none when no text does.
std::optional<QString> texteDeRefus(const AxElement& fenetre);
// The button that answers it: its default button when it is an alert, no file
// chooser or save panel, and has one (a refusal's text on the chooser or a panel
// leaves their default alone), else the first "AXButton" labelled Logic's
// "Annuler" or the system's OK ("OK", "Aceptar"), kBudgetRefus elements examined
// (logicui::alertButton); null when none.
AxElement boutonDeRefus(const AxElement& fenetre);

// The browser's category boxes: among the "AXCheckBox"es labelled exactly
// "Global" or "Aux." (kBudgetNavigateur elements examined), the first "Global"
// box, and the first "Aux." box whose frame's vertical middle lies less than 6
// points from the Global box's. None when the Global box is missing or has no
// frame, or when no Aux. box is on its row.
struct Categories {
    AxElement global;
    AxElement aux;
    QRectF cadreAux;    // the Aux. box's frame when it was read
};
std::optional<Categories> categories(const AxElement& fenetre);

// One auxiliary track of the browser: a row whose type text reads "Aux.".
struct LigneAux {
    AxElement texte;            // the type text
    QRectF cadre;               // its frame: the row's rectangle
    // The texts of the row's cells, left to right as the walk met them, those that
    // are empty, blank or digits only (the track number) left out, joined by a
    // space.
    QString nom;
    // The row's check boxes right of the type text, ordered by their left edge.
    QList<AxElement> cases;
};

// The Aux. rows under the Aux. category box, in walk order, from one walk of the
// browser window (kBudgetNavigateur elements examined). A row is an
// "AXStaticText" valued exactly "Aux." with a frame whose top lies below the
// box's bottom, whose left edge lies less than 400 points left of the box's, and
// whose bottom lies above the window's bottom (all three strictly). Its cells are
// the other "AXStaticText", "AXTextField" and "AXCell" elements whose vertical
// middle lies less than 4 points from the row's and whose left edge lies less than
// 400 points left of the row's; a cell's text is its "AXValue", else its title,
// else its description. Its check boxes are the "AXCheckBox"es whose vertical
// middle lies less than 4 points from the row's and whose left edge lies right of
// the row's right edge.
QList<LigneAux> lignesAux(const AxElement& fenetre, const QRectF& cadreAux);

// The browser's Add button: of the "AXButton"s labelled Logic's "Ajouter" ("Add",
// "Añadir") whose frame's left edge lies less than 400 points left of the Aux.
// box's and whose top lies below the box's bottom (kBudgetNavigateur elements
// examined), the one whose horizontal middle is nearest the box's (the first of
// equally near ones); null when there is none.
AxElement boutonAjouter(const AxElement& fenetre, const QRectF& cadreAux);

} // namespace tt::fenetresimport
