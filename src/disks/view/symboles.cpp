/*
 * Painter routines that draw each symbol inside the largest square centred in the given zone
 * (carre), using round-capped pens from trait. Each routine saves and restores the painter, so the
 * caller's pen, brush and opacity survive. SymboleWidget paints the seal or the magnifying glass
 * at a fixed square size.
 */
#include "disks/view/symboles.h"

#include "widgets/palette.h"

#include <QPainterPath>

#include <cmath>

namespace Symboles {

QPen trait(const QColor& couleur, qreal epaisseur)
{
    QPen pen(couleur, epaisseur);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QRectF carre(const QRectF& zone)
{
    const qreal c = std::min(zone.width(), zone.height());
    return QRectF(zone.center().x() - c / 2, zone.center().y() - c / 2, c, c);
}

void chevron(QPainter& p, const QRectF& zone, Chevron sens, const QColor& couleur)
{
    // The inset keeps the stroke inside the square. The pen width scales with size: an 18-pixel
    // square gives a width of 15 and a pen of 2.5.
    const QRectF r = carre(zone).adjusted(1.5, 1.5, -1.5, -1.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(trait(couleur, std::max<qreal>(1.4, r.width() / 6)));
    QPainterPath chemin;
    if (sens == Chevron::Droite) {
        chemin.moveTo(r.left() + r.width() * 0.3, r.top());
        chemin.lineTo(r.left() + r.width() * 0.75, r.center().y());
        chemin.lineTo(r.left() + r.width() * 0.3, r.bottom());
    } else {
        chemin.moveTo(r.left(), r.top() + r.height() * 0.3);
        chemin.lineTo(r.center().x(), r.top() + r.height() * 0.75);
        chemin.lineTo(r.right(), r.top() + r.height() * 0.3);
    }
    p.drawPath(chemin);
    p.restore();
}

void sceau(QPainter& p, const QRectF& zone, bool plein, const QColor& couleur)
{
    const QRectF r = carre(zone).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF c = r.center();
    const qreal rayon = r.width() / 2;
    QPainterPath contour;
    constexpr int kFestons = 12;
    // Twenty-five points, 15° apart, alternate between the full radius and 0.86 of it, giving 12
    // scallops. At i = 24 the angle reaches 2π, back at the start.
    for (int i = 0; i <= kFestons * 2; ++i) {
        const qreal a = M_PI * i / kFestons;
        const qreal d = i % 2 == 0 ? rayon : rayon * 0.86;
        const QPointF pt(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
        if (i == 0)
            contour.moveTo(pt);
        else
            contour.lineTo(pt);
    }
    contour.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (plein) {
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawPath(contour);
        // The tick is stroked in the background colour over the filled seal.
        p.setPen(trait(Color::vkrBg, std::max<qreal>(1.3, rayon / 4)));
        p.setBrush(Qt::NoBrush);
        QPainterPath coche;
        coche.moveTo(c.x() - rayon * 0.4, c.y());
        coche.lineTo(c.x() - rayon * 0.1, c.y() + rayon * 0.32);
        coche.lineTo(c.x() + rayon * 0.42, c.y() - rayon * 0.3);
        p.drawPath(coche);
    } else {
        p.setPen(trait(couleur, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(contour);
    }
    p.restore();
}

void loupe(QPainter& p, const QRectF& zone, const QColor& couleur)
{
    const QRectF r = carre(zone).adjusted(1, 1, -1, -1);
    // The lens takes 68% of the square, at its top left. k places the handle's start on the rim at
    // 45° (the centre d/2 plus the radius times √0.5), and the handle runs from there to the
    // bottom-right corner.
    const qreal d = r.width() * 0.68;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(trait(couleur, std::max<qreal>(1.4, r.width() / 9)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.left(), r.top(), d, d));
    const qreal k = d / 2 + d / 2 * std::sqrt(0.5);
    p.drawLine(QPointF(r.left() + k, r.top() + k), r.bottomRight());
    p.restore();
}

void caseACocher(QPainter& p, const QRectF& zone, bool coche, bool actif)
{
    const QRectF r = carre(zone).adjusted(1, 1, -1, -1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!actif)
        p.setOpacity(0.35);
    if (coche) {
        p.setPen(Qt::NoPen);
        p.setBrush(Color::vkmBlue);
        p.drawRoundedRect(r, 3.5, 3.5);
        p.setPen(trait(Color::vkrBg, 1.8));
        QPainterPath coche;
        coche.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
        coche.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.72);
        coche.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.3);
        p.setBrush(Qt::NoBrush);
        p.drawPath(coche);
    } else {
        p.setPen(QPen(Color::vkrMuted, 1.2));
        p.setBrush(Color::vkrButton);
        // The outline is inset a further half pixel so that the 1.2 pen stays inside the square.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    }
    p.restore();
}

void toupie(QPainter& p, const QRectF& zone, int angle, const QColor& couleur)
{
    const QRectF r = carre(zone).adjusted(1.5, 1.5, -1.5, -1.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    fond.setAlphaF(0.25);
    p.setPen(trait(fond, 2));
    p.drawEllipse(r);
    p.setPen(trait(couleur, 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so negating the angle
    // turns the 100° arc clockwise as the angle grows.
    p.drawArc(r, -angle * 16, 100 * 16);
    p.restore();
}

} // namespace Symboles

SymboleWidget::SymboleWidget(Genre genre, int taille, const QColor& couleur, QWidget* parent)
    : QWidget(parent)
    , m_genre(genre)
    , m_taille(taille)
    , m_couleur(couleur)
{
    // The fixed size keeps layouts from stretching the symbol.
    setFixedSize(taille, taille);
}

QSize SymboleWidget::sizeHint() const
{
    return {m_taille, m_taille};
}

void SymboleWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the seal is drawn filled; any other genre draws the magnifying glass.
    if (m_genre == Genre::Sceau)
        Symboles::sceau(p, rect(), true, m_couleur);
    else
        Symboles::loupe(p, rect(), m_couleur);
}
