/*
 * Drawing helpers for the rows delegate: fonts sized from pixel-like points, vector symbols chosen
 * by name, a rounded button and the width it needs, a progress bar, a shaded background, a palette
 * tint, the cursor position in a view, and a decoder that says which mouse events are clicks.
 * Every function that paints saves and restores the painter, so callers keep their own pen, brush
 * and font. A symbol name that matches no branch draws nothing.
 */
#include "quickpatches/view/dessin.h"

#include "widgets/palette.h"
#include "disks/view/symboles.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace DessinRapide {

namespace {

using Symboles::carre;
using Symboles::trait;

// A tick inside a square r, from its left third to its upper right.
QPainterPath coche(const QRectF& r)
{
    // Coordinates are fractions of r, so the tick scales with the symbol. In a 10x10 square at the
    // origin it runs (2.8, 5.2), (4.4, 6.8), (7.2, 3.4).
    QPainterPath chemin;
    chemin.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52);
    chemin.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.68);
    chemin.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.34);
    return chemin;
}

} // namespace

QFont police(qreal points, QFont::Weight poids)
{
    QFont f;
    // Treats the size as pixels at 96 per inch and converts it to points at 72 per inch, so 12
    // becomes 9 points.
    f.setPointSizeF(points * 72.0 / 96.0);
    f.setWeight(poids);
    return f;
}

QFont policeMono(qreal points)
{
    // A generic monospace family together with the Monospace style hint lets Qt pick a fixed-pitch
    // font.
    QFont f(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(points * 72.0 / 96.0);
    return f;
}

void symbole(QPainter& p, const QString& nom, const QRectF& zone, const QColor& couleur)
{
    const QRectF r = carre(zone);
    // t is the side that scales every inset and stroke below.
    const qreal t = r.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (nom == u"chevron.right" || nom == u"chevron.down") {
        Symboles::chevron(p, r, nom == u"chevron.right" ? Symboles::Chevron::Droite : Symboles::Chevron::Bas, couleur);
    } else if (nom == u"checkmark.circle.fill") {
        const QRectF c = r.adjusted(t * 0.06, t * 0.06, -t * 0.06, -t * 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawEllipse(c);
        // The tick's stroke is t / 8 but never under 1.4 wide. For t = 12 that gives 1.5.
        p.setPen(trait(Color::vkrPanel, std::max<qreal>(1.4, t / 8)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(coche(c));
    } else if (nom == u"checkmark.square.fill") {
        const QRectF c = r.adjusted(t * 0.08, t * 0.08, -t * 0.08, -t * 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawRoundedRect(c, t * 0.2, t * 0.2);
        p.setPen(trait(Color::vkrPanel, std::max<qreal>(1.4, t / 8)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(coche(c));
    } else if (nom == u"square" || nom == u"xmark.square") {
        const qreal e = std::max<qreal>(1.1, t / 12);
        const QRectF c = r.adjusted(t * 0.1, t * 0.1, -t * 0.1, -t * 0.1);
        p.setPen(trait(couleur, e));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(c, t * 0.2, t * 0.2);
        if (nom == u"xmark.square") {
            const QRectF x = c.adjusted(c.width() * 0.3, c.height() * 0.3, -c.width() * 0.3, -c.height() * 0.3);
            p.drawLine(x.topLeft(), x.bottomRight());
            p.drawLine(x.topRight(), x.bottomLeft());
        }
    } else if (nom == u"clock.arrow.circlepath") {
        // A clock inside an arrow turning back on itself.
        const qreal e = std::max<qreal>(1.1, t / 12);
        const QRectF c = r.adjusted(t * 0.1, t * 0.1, -t * 0.1, -t * 0.1);
        p.setPen(trait(couleur, e));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. The arc starts at 120 degrees and sweeps
        // 290 counterclockwise, leaving a 70-degree gap.
        p.drawArc(c, 120 * 16, 290 * 16);
        const qreal a = qDegreesToRadians(120.0);
        // bout is the arc's start point on the ellipse. The sine is subtracted because screen y
        // grows downward. The two short strokes from it form the arrowhead.
        const QPointF bout(c.center().x() + c.width() / 2 * std::cos(a), c.center().y() - c.height() / 2 * std::sin(a));
        p.drawLine(bout, bout + QPointF(-t * 0.2, -t * 0.02));
        p.drawLine(bout, bout + QPointF(t * 0.02, -t * 0.2));
        const QPointF centre = c.center();
        // The two clock hands: one straight up, one down to the right.
        p.drawLine(centre, centre + QPointF(0, -c.height() * 0.26));
        p.drawLine(centre, centre + QPointF(c.width() * 0.18, c.height() * 0.12));
    }
    p.restore();
}

int largeurBouton(const QString& texte, const QFont& f)
{
    // Adds 10 points of padding on each side. disposition uses this same width for the button's
    // rectangle.
    return QFontMetrics(f).horizontalAdvance(texte) + 20;
}

void bouton(QPainter& p, const QRectF& zone, const QString& texte, const QFont& f, bool actif, bool survole)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The hover face appears only on an enabled button.
    QColor face = actif && survole ? Color::vkrLine2 : Color::vkrButton;
    p.setPen(QPen(actif ? Color::vkrLine2 : Color::vkrLine, 1));
    p.setBrush(face);
    // The half-pixel inset keeps the 1-wide pen inside the zone and on pixel centres.
    p.drawRoundedRect(zone.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(f);
    p.setPen(actif ? Color::vkrText : Color::vkrDim);
    p.drawText(zone, Qt::AlignCenter, texte);
    p.restore();
}

void barre(QPainter& p, const QRectF& zone, qint64 valeur, qint64 total)
{
    const qreal h = 5;
    const QRectF piste(zone.left(), zone.center().y() - h / 2, zone.width(), h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::vkrLine2);
    p.drawRoundedRect(piste, h / 2, h / 2);
    // total is raised to at least 1 so zero never divides, and the fraction is clamped to 0..1. 3
    // of 4 fills 75%; valeur 5 with total 0 fills the whole track.
    const qreal part = std::clamp(qreal(valeur) / qreal(std::max<qint64>(total, 1)), 0.0, 1.0);
    if (part > 0) {
        p.setBrush(Color::vkmBlue);
        // The fill is at least h wide, so a small nonzero fraction still shows as a round dot.
        p.drawRoundedRect(QRectF(piste.left(), piste.top(), std::max(h, piste.width() * part), h), h / 2, h / 2);
    }
    p.restore();
}

void fondOuvert(QPainter& p, const QRectF& zone)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fond;
    fond.addRoundedRect(zone, 8, 8);
    // Black at 18% opacity inside an 8-rounded rectangle.
    p.fillPath(fond, QColor(0, 0, 0, qRound(0.18 * 255)));
    p.restore();
}

void colorer(QWidget* w, const QColor& couleur)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, couleur);
    pal.setColor(QPalette::Text, couleur);
    pal.setColor(QPalette::ButtonText, couleur);
    w->setPalette(pal);
}

// Returns (-1, -1) when option.widget is not an item view.
QPoint souris(const QStyleOptionViewItem& option)
{
    // Maps the global cursor into viewport coordinates, the space option.rect is in.
    if (const auto* vue = qobject_cast<const QAbstractItemView*>(option.widget))
        return vue->viewport()->mapFromGlobal(QCursor::pos());
    return {-1, -1};
}

// Presses and double-clicks are reported as taken but without a point, so callers consume them
// without acting. Only a left-button release yields a point. Other buttons and other events return
// an empty Clic.
Clic clic(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return {true, std::nullopt};
    case QEvent::MouseButtonRelease: {
        const auto* relache = static_cast<const QMouseEvent*>(event);
        if (relache->button() != Qt::LeftButton)
            return {};
        return {true, relache->position().toPoint()};
    }
    default:
        return {};
    }
}

} // namespace DessinRapide
