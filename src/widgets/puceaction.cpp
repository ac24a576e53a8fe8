/*
 * Paints a fixed-size checkable chip: an outlined rounded frame, a checkmark or circle icon, and
 * the upper-cased translated title. sizeHint and paintEvent share the same margins, 8 px icon and
 * gap, so the text that paintEvent places fits the width that sizeHint reserved.
 */
#include "widgets/puceaction.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QPainter>

namespace {
constexpr qreal kSymbole = 8;
constexpr int kEcart = 4;
constexpr int kMargeH = 7;
constexpr int kMargeV = 3;
} // namespace

PuceAction::PuceAction(const QString& titre, QWidget* parent)
    : QAbstractButton(parent)
    , m_titre(titre)
{
    setCheckable(true);
    setFont(Style::policeMono(9.5, QFont::Medium, 0.8));
    setToolTip(tr("Cliquez pour activer ou désactiver cette action"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PuceAction::texteAffiche() const
{
    // Translates and upper-cases the stored key on every call rather than once at construction.
    return tt::text::upper(::tr(m_titre));
}

QString PuceAction::symbole() const
{
    return isChecked() ? QStringLiteral("checkmark") : QStringLiteral("circle");
}

QSize PuceAction::sizeHint() const
{
    const QFontMetrics fm(font());
    // Left margin, icon, gap, text and right margin. A 60 px title gives 7 + 8 + 4 + 60 + 7 = 86
    // px.
    const int largeur = kMargeH + int(kSymbole) + kEcart + fm.horizontalAdvance(texteAffiche()) + kMargeH;
    const int hauteur = kMargeV + qMax(int(kSymbole), fm.height()) + kMargeV;
    return {largeur, hauteur};
}

void PuceAction::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled chip is drawn at half opacity, and that covers the frame, the icon and the text.
    if (!isEnabled())
        p.setOpacity(0.5);
    const bool on = isChecked();
    const QColor couleur = on ? Color::vkmBlue : Color::vkrDim;
    // The half-pixel inset puts the 1 px outline on pixel centres, so it is neither blurred nor
    // clipped at the widget's edge.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(on ? Style::opacite(Color::vkmBlue, 0.6) : Style::opacite(Color::vkrDim, 0.35), 1));
    p.setBrush(on ? Style::opacite(Color::vkmBlue, 0.12) : QColor(Qt::transparent));
    p.drawRoundedRect(cadre, 4, 4);

    // Centres the 8 px icon vertically; a 20 px-high chip puts it at y = 6.
    const qreal y = (height() - kSymbole) / 2;
    p.drawPixmap(QPointF(kMargeH, y), Icones::pixmap(symbole(), couleur, kSymbole, devicePixelRatioF()));
    p.setPen(couleur);
    p.setFont(font());
    const QRect texte(kMargeH + int(kSymbole) + kEcart, 0, width() - kMargeH - int(kSymbole) - kEcart, height());
    p.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texteAffiche());
}
