#pragma once

// The one icon map of the application: the system symbols the views name
// ("gearshape", "chevron.down", "checkmark" ...) drawn as our own small SVG
// pictures, in any colour and size. Each picture is src/widgets/icones/<name>.svg
// on a 24 × 24 grid, drawn in "currentColor"; a new symbol is one more file there
// and one more line in the symbol list of src/widgets/CMakeLists.txt.
//
// A name without a picture draws nothing (an empty pixmap of the asked size), so a
// missing symbol never stops a view.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Icones {

// The symbols that have a picture, in name order.
QStringList noms();
bool existe(const QString& nom);

// The symbol in a square of taille points, in the colour given, for a screen of
// that pixel ratio.
QPixmap pixmap(const QString& nom, const QColor& couleur, qreal taille, qreal ratio = 1.0);
// The same as an icon, sharp at every size and ratio; dimmed when disabled.
QIcon icone(const QString& nom, const QColor& couleur);

// The application's own icon (windows, alerts).
QIcon application();

} // namespace Icones
