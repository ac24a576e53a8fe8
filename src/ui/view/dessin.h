#pragma once

// Drawing shared by the browsing views' delegates: rounded cards, check boxes,
// symbols, elided texts, the size of a text at a font, and the panels' scroll bar.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QAbstractScrollArea;
class QPainter;
class QStaticText;
class QWidget;

namespace Dessin {

// A rounded rectangle filled, then outlined inside its bounds (width 0: no line).
void carte(QPainter& p, const QRectF& r, qreal rayon, const QColor& fond, const QColor& trait, qreal largeur,
           Qt::PenStyle style = Qt::SolidLine);

// A check box drawn like the window's own, ticked or not, in its square at the
// vertical centre of zone, from its left edge. Answers the square.
QRect caseACocher(QPainter& p, const QRect& zone, bool coche, const QWidget* widget);
// The side of the check box square.
int coteCase(const QWidget* widget);

// A symbol of the icon map in a square of side taille centred on centre.
void symbole(QPainter& p, const QPointF& centre, qreal taille, const QString& nom, const QColor& couleur);

// One line of text in a rectangle, elided when longer (in the middle or at the end).
void texte(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c,
           Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter, Qt::TextElideMode elision = Qt::ElideRight);
// The width of one line of text.
// One line known to fit the rectangle, drawn from its left edge, centred
// vertically (as texte() draws it, without measuring it again).
void ligne(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c);
// The same, for a text already laid out at the font f.
void ligne(QPainter& p, const QRectF& r, const QStaticText& t, const QFont& f, const QColor& c);
qreal largeur(const QString& t, const QFont& f);
// The height of one line at a font.
int hauteur(const QFont& f);

// The thin dark scroll bar of the panels, shown while there is something to scroll.
void barreFine(QAbstractScrollArea* zone);

} // namespace Dessin
