/*
 * Implements a segmented picker. The widget is split into equal-width segments inside a 2 px
 * margin, one per label, and the segment at m_index is drawn on a raised fill. segment() gives the
 * geometry that both painting and hit testing use, so a click lands on the segment drawn there. A
 * click changes the index and emits choisi, while setIndex changes it silently.
 */
#include "widgets/segments.h"

#include "widgets/palette.h"
#include "widgets/style.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kHauteur = 24;
constexpr int kMarge = 2;
} // namespace

Segments::Segments(const QStringList& libelles, QWidget* parent)
    : QWidget(parent)
    , m_libelles(libelles)
{
    setFont(Style::police(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void Segments::setIndex(int index)
{
    // Ignores out-of-range and unchanged indices, so neither causes a repaint.
    if (index == m_index || index < 0 || index >= m_libelles.size())
        return;
    m_index = index;
    update();
}

void Segments::setLibelle(int index, const QString& libelle)
{
    if (index < 0 || index >= m_libelles.size())
        return;
    m_libelles[index] = libelle;
    // A new label can change the widest label and so the size hint, which is why the layout is
    // told before the repaint.
    updateGeometry();
    update();
}

QSize Segments::sizeHint() const
{
    int largeur = 0;
    for (const QString& l : m_libelles)
        largeur = qMax(largeur, fontMetrics().horizontalAdvance(l) + 24);
    // Every segment gets the width of the widest label plus 24 px of padding. Labels of 40 and 60
    // px in three segments give 84 * 3 + 4 = 256 px. An empty list still counts as one segment.
    return {largeur * int(qMax<qsizetype>(1, m_libelles.size())) + 2 * kMarge, kHauteur};
}

QSize Segments::minimumSizeHint() const
{
    return sizeHint();
}

QRectF Segments::segment(int index) const
{
    // Divides by at least one, so an empty list does not divide by zero.
    const qreal n = qMax<qsizetype>(1, m_libelles.size());
    const qreal largeur = (width() - 2.0 * kMarge) / n;
    return {kMarge + index * largeur, qreal(kMarge), largeur, height() - 2.0 * kMarge};
}

void Segments::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::vkrLine2, 1));
    p.setBrush(Color::vkrButton);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.setFont(font());
    for (int i = 0; i < m_libelles.size(); ++i) {
        const QRectF cadre = segment(i);
        if (i == m_index) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(58, 58, 66));
            p.drawRoundedRect(cadre, 5.5, 5.5);
        } else if (i > 0 && i - 1 != m_index) {
            p.setPen(QPen(Color::vkrLine2, 1));
            p.drawLine(QPointF(cadre.left(), cadre.top() + 5), QPointF(cadre.left(), cadre.bottom() - 5));
        }
        p.setPen(i == m_index ? Color::vkrText : Color::vkrMuted);
        // Elides against the segment width minus 8 px, which leaves about 4 px on each side of the
        // text.
        const QString texte = p.fontMetrics().elidedText(m_libelles.at(i), Qt::ElideRight, int(cadre.width()) - 8);
        p.drawText(cadre, Qt::AlignCenter | Qt::TextSingleLine, texte);
    }
}

void Segments::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_libelles.size(); ++i) {
        // A click on the segment already chosen does nothing and emits nothing.
        if (segment(i).contains(event->position()) && i != m_index) {
            m_index = i;
            update();
            Q_EMIT choisi(i);
            return;
        }
    }
}
