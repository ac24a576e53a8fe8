#include "ui/view/dessin.h"

#include "app/view/icones.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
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

int coteCase(const QWidget* widget)
{
    const QStyle* s = widget ? widget->style() : nullptr;
    return s ? s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) : 14;
}

QRect caseACocher(QPainter& p, const QRect& zone, bool coche, const QWidget* widget)
{
    const int cote = coteCase(widget);
    const QRect carre(zone.left(), zone.top() + (zone.height() - cote) / 2, cote, cote);
    QStyleOptionButton option;
    if (widget)
        option.initFrom(widget);
    option.rect = carre;
    option.state = QStyle::State_Enabled | (coche ? QStyle::State_On : QStyle::State_Off);
    if (widget)
        widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, widget);
    return carre;
}

void symbole(QPainter& p, const QPointF& centre, qreal taille, const QString& nom, const QColor& couleur)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = Icones::pixmap(nom, couleur, taille, ratio);
    p.drawPixmap(QPointF(centre.x() - taille / 2, centre.y() - taille / 2), pm);
}

void texte(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c, Qt::Alignment alignement,
           Qt::TextElideMode elision)
{
    p.save();
    p.setFont(f);
    p.setPen(c);
    const QString court = QFontMetricsF(f).elidedText(t, elision, r.width());
    p.drawText(r, int(alignement) | Qt::TextSingleLine, court);
    p.restore();
}

qreal largeur(const QString& t, const QFont& f)
{
    return QFontMetricsF(f).horizontalAdvance(t);
}

int hauteur(const QFont& f)
{
    return qCeil(QFontMetricsF(f).height());
}

} // namespace Dessin
