/*
 * Painting helpers shared by the views: rounded cards, check boxes, symbols, single-line text,
 * text measures and a thin scroll bar. Check boxes and symbols go through QPixmapCache under keys
 * built from their state, size, colour and the device's pixel ratio, so rows drawing the same one
 * reuse a single pixmap. Every drawing helper leaves the painter's pen as it found it.
 */
#include "ui/view/dessin.h"

#include "widgets/palette.h"
#include "widgets/icones.h"

#include <QStaticText>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>
#include <QWidget>

namespace Dessin {

void carte(QPainter& p, const QRectF& r, qreal rayon, const QColor& fond, const QColor& trait, qreal largeur,
           Qt::PenStyle style)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(r, rayon, rayon);
    p.fillPath(forme, fond);
    // The stroke is inset by half its width, and the radius is reduced by the same amount, so it
    // lies inside r. For example, a width of 2 and a radius of 6 give an inset of 1 and a radius
    // of 5.
    if (largeur > 0) {
        const qreal d = largeur / 2;
        QPen pen(trait, largeur, style);
        if (style == Qt::CustomDashLine)
            pen.setDashPattern({5 / largeur, 5 / largeur});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(d, d, -d, -d), rayon - d, rayon - d);
    }
    p.restore();
}

int coteCase(const QWidget*)
{
    // The frame of the window's check boxes (12 points and a 1-point border).
    return 14;
}

QRect caseACocher(QPainter& p, const QRect& zone, bool coche, const QWidget* widget)
{
    // Drawn like the window's check boxes, so a row of the lists reads as the
    // check boxes elsewhere: a dark square framed in grey, blue with a dark tick
    // once ticked.
    const int cote = coteCase(widget);
    // The square sits at the zone's left edge, centred vertically: a zone 30 high puts it 8 below
    // the top.
    const QRect carre(zone.left(), zone.top() + (zone.height() - cote) / 2, cote, cote);
    // Lists draw one in every cell: each of the two is drawn once, then copied.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QString cle = QStringLiteral("tt-case/%1/%2/%3").arg(int(coche)).arg(cote).arg(ratio);
    QPixmap pm;
    if (!QPixmapCache::find(cle, &pm)) {
        // Sized in device pixels, with the ratio set so that it draws at 14 points.
        pm = QPixmap(QSize(cote, cote) * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter q(&pm);
        q.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(0, 0, cote, cote).adjusted(0.5, 0.5, -0.5, -0.5);
        q.setPen(QPen(coche ? Color::vkmBlue : Color::vkrDim, 1));
        q.setBrush(coche ? Color::vkmBlue : QColor(13, 13, 15));
        q.drawRoundedRect(r, 3, 3);
        if (coche)
            symbole(q, r.center(), cote - 2, QStringLiteral("checkmark"), QColor(4, 22, 27));
        q.end();
        QPixmapCache::insert(cle, pm);
    }
    p.drawPixmap(carre.topLeft(), pm);
    // The square is returned for the caller's hit testing.
    return carre;
}

void symbole(QPainter& p, const QPointF& centre, qreal taille, const QString& nom, const QColor& couleur)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Lists draw the same few symbols in every row: each is drawn from its picture once.
    const QString cle = QStringLiteral("tt-symbole/%1/%2/%3/%4").arg(nom, couleur.name(QColor::HexArgb)).arg(taille).arg(ratio);
    QPixmap pm;
    if (!QPixmapCache::find(cle, &pm)) {
        pm = Icones::pixmap(nom, couleur, taille, ratio);
        QPixmapCache::insert(cle, pm);
    }
    // The pixmap is drawn with its centre on the given point.
    p.drawPixmap(QPointF(centre.x() - taille / 2, centre.y() - taille / 2), pm);
}

void texte(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c, Qt::Alignment alignement,
           Qt::TextElideMode elision)
{
    p.save();
    p.setFont(f);
    p.setPen(c);
    // Elided to the rectangle's width and drawn on a single line.
    const QString court = QFontMetricsF(f).elidedText(t, elision, r.width());
    p.drawText(r, int(alignement) | Qt::TextSingleLine, court);
    p.restore();
}

void ligne(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c)
{
    const QFontMetricsF mesures(f);
    const qreal hauteurLigne = mesures.ascent() + mesures.descent();
    const QPen avant = p.pen();
    p.setFont(f);
    p.setPen(c);
    // The baseline is placed so that the ascent plus the descent is centred vertically in r.
    p.drawText(QPointF(r.left(), r.top() + (r.height() - hauteurLigne) / 2 + mesures.ascent()), t);
    p.setPen(avant);
}

void ligne(QPainter& p, const QRectF& r, const QStaticText& t, const QFont& f, const QColor& c)
{
    const QFontMetricsF mesures(f);
    const qreal hauteurLigne = mesures.ascent() + mesures.descent();
    const QPen avant = p.pen();
    p.setFont(f);
    p.setPen(c);
    // drawStaticText takes the top-left corner, not the baseline, so no ascent is added.
    p.drawStaticText(QPointF(r.left(), r.top() + (r.height() - hauteurLigne) / 2), t);
    p.setPen(avant);
}

qreal largeur(const QString& t, const QFont& f)
{
    return QFontMetricsF(f).horizontalAdvance(t);
}

int hauteur(const QFont& f)
{
    // Rounded up to whole points.
    return qCeil(QFontMetricsF(f).height());
}

void barreFine(QAbstractScrollArea* zone)
{
    // Shown only when needed: an 8-pixel transparent track, a rounded handle at least 24 high, and
    // no arrow buttons.
    zone->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    zone->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgb(%1,%2,%3); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                                                 .arg(Color::vkrLine2.red())
                                                 .arg(Color::vkrLine2.green())
                                                 .arg(Color::vkrLine2.blue()));
}

} // namespace Dessin
