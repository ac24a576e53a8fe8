/*
 * Draws a three-piece wordmark in two font families and three colours along one shared baseline.
 * pieces() builds the texts and fonts anew on each call. sizeHint adds up their advances and takes
 * the tallest height, and the constructor fixes the widget to that size so the pieces fit side by
 * side.
 */
#include "widgets/templatelogo.h"

#include "widgets/palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont policeLogo(const QString& famille, QFont::Weight poids, qreal taille)
{
    QFont f(famille);
    // Uses the same logical-pixel-to-point conversion as Style::police: 24 px becomes 18 points.
    f.setPointSizeF(taille * 72.0 / 96.0);
    f.setWeight(poids);
    return f;
}

} // namespace

TemplateLogo::TemplateLogo(qreal taille, QWidget* parent)
    : QWidget(parent)
    , m_taille(taille)
{
    setAccessibleName(QStringLiteral("TesmoraTemplate"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed at construction, so it follows m_taille and the fonts available at that
    // moment.
    setFixedSize(sizeHint());
}

QList<TemplateLogo::Piece> TemplateLogo::pieces() const
{
    const QFont inter = policeLogo(QStringLiteral("Inter Display"), QFont::Medium, m_taille);
    const QFont sora = policeLogo(QStringLiteral("Sora"), QFont::ExtraBold, m_taille);
    return {{QStringLiteral("Tes"), inter}, {QStringLiteral("mora"), sora}, {QStringLiteral("Template"), inter}};
}

QSize TemplateLogo::sizeHint() const
{
    qreal largeur = 0;
    qreal hauteur = 0;
    for (const Piece& piece : pieces()) {
        const QFontMetricsF fm(piece.police);
        largeur += fm.horizontalAdvance(piece.texte);
        hauteur = qMax(hauteur, fm.height());
    }
    // Rounds up and adds a pixel so that fractional advances do not clip the last glyph.
    return {qCeil(largeur) + 1, qCeil(hauteur)};
}

void TemplateLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QList<Piece> liste = pieces();
    // The colours are indexed in the same order as pieces(), so there must be one colour for each
    // piece.
    const QColor couleurs[] = {Color::vkrText, Color::vkrGold, Color::vkmBlue};
    // One baseline for the three pieces, centred vertically.
    qreal ascent = 0;
    qreal descent = 0;
    for (const Piece& piece : liste) {
        const QFontMetricsF fm(piece.police);
        ascent = qMax(ascent, fm.ascent());
        descent = qMax(descent, fm.descent());
    }
    // Example: with a height of 30, an ascent of 20 and a descent of 6, the baseline is (30 - 26)
    // / 2 + 20 = 22.
    const qreal base = (height() - (ascent + descent)) / 2 + ascent;
    qreal x = 0;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        p.setFont(liste.at(i).police);
        p.setPen(couleurs[i]);
        p.drawText(QPointF(x, base), liste.at(i).texte);
        // Advances by the measured width of this piece, so the next piece starts exactly where
        // this one ends.
        x += QFontMetricsF(liste.at(i).police).horizontalAdvance(liste.at(i).texte);
    }
}
