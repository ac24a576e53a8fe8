#pragma once

// The look every view shares: the dark theme of the application, its fonts at the
// sizes the views ask for, and small helpers to colour and write texts.
//
// Sizes are points, taken as device-independent pixels: a 14-point text is 14
// logical pixels high whatever the screen. The "system font" is the application's
// font (Inter when the system has it, else the platform's); the monospaced one is
// the platform's fixed font.

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QLabel;
class QWidget;

namespace Style {

// The application's font at a size in points, with a weight.
QFont police(qreal taille, QFont::Weight poids = QFont::Normal);
// The monospaced font at a size in points, with a weight and a letter spacing in points.
QFont policeMono(qreal taille, QFont::Weight poids = QFont::Normal, qreal espacement = 0);

// A colour with an opacity from 0 to 1.
QColor opacite(QColor couleur, qreal alpha);

// Gives a widget its text colour (labels, buttons, check boxes, fields).
void colorer(QWidget* widget, const QColor& texte);

// A one-line plain-text label in the given font and colour.
QLabel* texte(const QString& contenu, const QFont& police, const QColor& couleur, QWidget* parent = nullptr);

// The dark theme of the application: Fusion style, the palette's colours, the
// application's font, and dark menus and tooltips. Call once, before the first
// window; tests that draw call it too.
void appliquerTheme(QApplication& application);

// The family of the application's font.
QString famille();

} // namespace Style
