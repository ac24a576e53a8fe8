#include "widgets/cadrearrondi.h"

#include <QPainter>

CadreArrondi::CadreArrondi(const QColor& fond, const QColor& trait, qreal rayon, QWidget* parent)
    : QWidget(parent)
    , m_fond(fond)
    , m_trait(trait)
    , m_rayon(rayon)
{
}

void CadreArrondi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_trait, 1));
    p.setBrush(m_fond);
    // Half a point in, so that the line falls on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_rayon, m_rayon);
}
