#pragma once

// Where the screens of the main window plug in. Each function makes, for one
// window, the widget of one screen or region; the main view calls them when the
// work mode or the browsing position asks for that screen, and deletes the widget
// when it goes.
//
// Every screen gets the window's state (Etat); those that change the work mode
// get the process's ModeApp too.

#include "ui/vueprincipale.h"

#include <QWidget>

class Etat;
class ModeApp;

namespace Ecrans {

// The screen of the modes "patches" and "scan": the My patches page (it writes
// "instant" into the mode to go on to step 2).
QWidget* mesPatches(Etat& etat, ModeApp& mode, QWidget* parent);
// The screen of the mode "tidy": the tidy screen.
QWidget* ranger(Etat& etat, QWidget* parent);
// The right-hand side of the template screen, 360 points wide: the template panel.
QWidget* panneauTemplate(Etat& etat, ModeApp& mode, QWidget* parent);
// The browsing content of the library column (VuePrincipale::contenu): search
// results, family detail or grid, vendor detail or grid.
QWidget* contenu(VuePrincipale::Contenu quoi, Etat& etat, QWidget* parent);
// The search field of the navigation bar (it writes Etat::recherche).
QWidget* champRecherche(Etat& etat, QWidget* parent);

} // namespace Ecrans
