/*
 * Paints a capsule-shaped button whose background follows the pressed, hovered and disabled
 * states, with an optional spinner animated by a timer the button owns. setToupie starts or stops
 * that timer and asks the layout for a new size, because sizeHint widens the button by the spinner
 * plus its gap while the spinner is shown. paintEvent centres the spinner-and-text block inside
 * the margins, drawing the spinner first and the text after it.
 */
#include "disks/view/boutoncapsule.h"

#include "disks/view/symboles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
// Spinner side in pixels. sizeHint and paintEvent both add it together with kEcartToupie, so the
// width that is reserved matches the width that is drawn.
constexpr int kToupie = 12;
constexpr int kEcartToupie = 6;
} // namespace

BoutonCapsule::BoutonCapsule(const QColor& fond, const QColor& texte, int taillePolice, const QMargins& marges,
                             QWidget* parent)
    : QAbstractButton(parent)
    , m_fond(fond)
    , m_texte(texte)
    , m_marges(marges)
    , m_minuterie(new QTimer(this))
{
    QFont f = font();
    f.setPixelSize(taillePolice);
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Each 60 ms tick advances the angle by 30 degrees, so one full turn takes 12 ticks, or 720
    // ms. The modulo keeps the angle within 0..359.
    m_minuterie->setInterval(60);
    connect(m_minuterie, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BoutonCapsule::setToupie(bool active)
{
    // Returning early avoids restarting the timer and a needless relayout when the state is
    // unchanged.
    if (m_toupie == active)
        return;
    m_toupie = active;
    if (active)
        m_minuterie->start();
    else
        m_minuterie->stop();
    // The size hint depends on m_toupie, so the layout must be told to ask for it again.
    updateGeometry();
    update();
}

QSize BoutonCapsule::sizeHint() const
{
    const QFontMetrics fm(font());
    int largeur = fm.horizontalAdvance(text()) + m_marges.left() + m_marges.right();
    if (m_toupie)
        largeur += kToupie + kEcartToupie;
    return {largeur, fm.height() + m_marges.top() + m_marges.bottom()};
}

void BoutonCapsule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.4);
    QColor fond = m_fond;
    if (isDown())
        fond = fond.darker(115);
    else if (underMouse() && isEnabled())
        fond = fond.lighter(108);
    // The half-pixel inset keeps the antialiased edge inside the widget. A corner radius of half
    // the height turns both ends into full semicircles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, fond);

    QRect contenu = rect().marginsRemoved(m_marges);
    const QFontMetrics fm(font());
    const int largeur = fm.horizontalAdvance(text()) + (m_toupie ? kToupie + kEcartToupie : 0);
    // Clamped at zero so that content wider than the space starts at the left margin rather than
    // before it. For example, a space of 100 and content of 80 give x = left + 10.
    int x = contenu.left() + std::max(0, (contenu.width() - largeur) / 2);
    if (m_toupie) {
        Symboles::toupie(p, QRectF(x, contenu.center().y() - kToupie / 2.0 + 1, kToupie, kToupie), m_angle, m_texte);
        x += kToupie + kEcartToupie;
    }
    p.setPen(m_texte);
    p.setFont(font());
    p.drawText(QRect(x, contenu.top(), contenu.right() - x + 1, contenu.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
