#pragma once

// Logic's left inspector as the builder and the organiser read it: the element
// that holds it, its track-name label and the name field beside it, and the open
// buttons of its instrument slots. Each reads the accessibility tree afresh and
// never fails loudly: what cannot be read counts as empty.
//
//   const AxElement root = inspecteur::racine(mainWindow);   // null when hidden
//   parcourir(root, inspecteur::kBudgetInspecteur, ...);

#include "platform/accessibility.h"

#include <QRectF>
#include <QString>

namespace tt::inspecteur {

// The elements a search of the main window examines, and of the inspector.
inline constexpr int kBudgetFenetre = 80000;
inline constexpr int kBudgetInspecteur = 800;

// Whether a help text names the left inspector: lower-cased, it holds "inspecteur
// gauche", "left inspector" or "inspector izquierdo".
bool aideInspecteurGauche(const QString& help);

// Whether an element is the left inspector: an "AXLayoutItem" whose help names it.
bool estRacine(const AxElement& element);

// The left inspector of a main window: the first element that estRacine, depth
// first in document order among the window's first kBudgetFenetre elements; null
// when none.
AxElement racine(const AxElement& fenetre);

// Whether a static text's value is the track-name label: lower-cased and without
// its spaces (ordinary, no-break and narrow no-break), the label "piste:" in one of
// Logic's languages ("Piste :", "Track:", "Pista:"). A label followed by the
// track's name is not.
bool estEtiquettePiste(const QString& valeur);

// Whether a text field stands beside the track-name label, on its line: their
// vertical middles less than 6 points apart, the field's left edge at or right of
// the label's right edge minus 2 points.
bool champACote(const QRectF& etiquette, const QRectF& champ);

// Whether an element is the open button of an instrument slot: an "AXButton" whose
// label (title, else description) is exactly "ouvrir", "open" or "abrir" (case
// counts).
bool estBoutonOuvrir(const AxElement& element);

// The label (title, else description) of an element's "AXParent": the plug-in an
// open button opens. Empty without a parent.
QString etiquetteDuParent(const AxElement& element);

} // namespace tt::inspecteur
