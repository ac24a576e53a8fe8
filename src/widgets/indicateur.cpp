/*
 * Draws a turning arc over a faint ring, driven by a basic timer that runs only while the widget
 * is shown. showEvent starts a 50 ms tick and hideEvent stops it. Each tick moves the arc 30
 * degrees and asks for a repaint, so one full turn takes 600 ms.
 */
#include "widgets/indicateur.h"

#include "widgets/palette.h"

#include <QPainter>
#include <QTimerEvent>

Indicateur::Indicateur(int taille, QWidget* parent)
    : QWidget(parent)
    , m_taille(taille)
{
    setFixedSize(taille, taille);
}

void Indicateur::showEvent(QShowEvent* event)
{
    m_minuterie.start(50, this);
    QWidget::showEvent(event);
}

void Indicateur::hideEvent(QHideEvent* event)
{
    m_minuterie.stop();
    QWidget::hideEvent(event);
}

void Indicateur::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_minuterie.timerId())
        return QWidget::timerEvent(event);
    m_angle = (m_angle + 30) % 360;
    update();
}

void Indicateur::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is an eighth of the size but at least 1.5 px, so a 16 px indicator gets a 2 px line.
    const qreal trait = qMax(1.5, m_taille / 8.0);
    const QRectF cadre = QRectF(rect()).adjusted(trait, trait, -trait, -trait);
    p.setPen(QPen(Color::vkrLine2, trait));
    p.drawEllipse(cadre);
    QPen arc(Color::vkrMuted, trait);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Qt arc angles are in sixteenths of a degree, and positive angles turn counter-clockwise, so
    // negating m_angle makes the 100-degree arc turn clockwise.
    p.drawArc(cadre, -m_angle * 16, 100 * 16);
}
