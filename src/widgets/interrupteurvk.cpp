/*
 * Paints a checkable switch capsule followed by a word-wrapped label, and reports a height that
 * grows with the label's line count so layouts give it room. cadreTexte measures the wrapped label
 * in the width left after the switch and the gap. heightForWidth and paintEvent both use it, so
 * the measured text and the drawn text share one rectangle.
 */
#include "widgets/interrupteurvk.h"

#include "widgets/palette.h"
#include "widgets/style.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLargeur = 26;
constexpr int kHauteur = 14;
constexpr int kBouton = 10;
constexpr int kEcart = 10;
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

InterrupteurVK::InterrupteurVK(const QString& libelle, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(libelle);
    setCheckable(true);
    setFont(Style::police(12));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

QRect InterrupteurVK::cadreTexte(int largeur) const
{
    const int x = kLargeur + kEcart;
    // Keeps at least one pixel of width, so a widget narrower than the switch still measures its
    // text instead of using a zero or negative width.
    const int dispo = qMax(1, largeur - x);
    // The 100000 px height leaves boundingRect room for every wrapped line, so the returned height
    // is the full height of the label.
    const QRect mesure = fontMetrics().boundingRect(QRect(0, 0, dispo, 100000), kFlags, text());
    return {x, 0, dispo, mesure.height()};
}

QSize InterrupteurVK::sizeHint() const
{
    const int texte = fontMetrics().horizontalAdvance(text());
    return {kLargeur + kEcart + texte + 2, qMax(kHauteur, fontMetrics().height())};
}

QSize InterrupteurVK::minimumSizeHint() const
{
    return {kLargeur + kEcart + fontMetrics().horizontalAdvance(QStringLiteral("MMMM")), qMax(kHauteur, fontMetrics().height())};
}

int InterrupteurVK::heightForWidth(int largeur) const
{
    // Never shorter than the 14 px capsule, even for an empty label.
    return qMax(kHauteur, cadreTexte(largeur).height());
}

qreal InterrupteurVK::opaciteAffichee() const
{
    return isEnabled() ? 1.0 : 0.4;
}

void InterrupteurVK::changeEvent(QEvent* event)
{
    // Enabling changes the drawn opacity, and a font change moves both the line height and the
    // text, so both need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}

void InterrupteurVK::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opaciteAffichee());
    const bool on = isChecked();

    // The switch, centred on the first line of the label.
    const int ligne = fontMetrics().height();
    // Centres the 14 px capsule on the first text line, using integer arithmetic. A 17 px line
    // gives y = (17 - 14) / 2 = 1. A line or widget shorter than the capsule is clamped to 0.
    const qreal y = qMax(0, (qMin(ligne, height()) - kHauteur) / 2);
    const QRectF capsule(0, y, kLargeur, kHauteur);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? Color::vkmBlue : Color::vkrLine2);
    p.drawRoundedRect(capsule, kHauteur / 2.0, kHauteur / 2.0);
    // The knob sits 2 px from the left when off. When on it sits at 26 - 2 - 10 = 14, which leaves
    // the same 2 px on the right.
    const qreal x = on ? kLargeur - 2 - kBouton : 2;
    p.setBrush(Color::vkrBg);
    p.drawEllipse(QRectF(x, y + (kHauteur - kBouton) / 2.0, kBouton, kBouton));

    p.setPen(on ? Color::vkrText : Color::vkrMuted);
    p.setFont(font());
    p.drawText(cadreTexte(width()), kFlags, text());
}
