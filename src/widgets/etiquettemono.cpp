/*
 * Draws a one-line monospaced label that always shows its text upper-cased, cutting it with an
 * ellipsis when its width is too small. Its size hints come from the upper-cased text in its font,
 * so a new text asks for a new layout.
 */
#include "widgets/etiquettemono.h"

#include "widgets/style.h"
#include "platform/text.h"

#include <QPainter>

EtiquetteMono::EtiquetteMono(const QString& texte, const QColor& couleur, qreal taille, QWidget* parent)
    : QWidget(parent)
    , m_texte(texte)
    , m_couleur(couleur)
    , m_taille(taille)
{
    setFont(Style::policeMono(taille, QFont::Medium, 1));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void EtiquetteMono::setTexte(const QString& texte)
{
    m_texte = texte;
    // The size hint depends on the text, so the layout must be asked again.
    updateGeometry();
    update();
}

QString EtiquetteMono::texteAffiche() const
{
    return tt::text::upper(m_texte);
}

void EtiquetteMono::setCouleur(const QColor& couleur)
{
    m_couleur = couleur;
    update();
}

QSize EtiquetteMono::sizeHint() const
{
    const QFontMetrics fm(font());
    // One pixel more than the upper-cased text's advance, in the widget's font height.
    return {fm.horizontalAdvance(texteAffiche()) + 1, fm.height()};
}

QSize EtiquetteMono::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // The label may shrink to the width of an ellipsis alone.
    return {fm.horizontalAdvance(QStringLiteral("…")), fm.height()};
}

void EtiquetteMono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_couleur);
    // Elided against the current width, so a narrow label shows the start of the text followed by
    // "…".
    const QString ligne = fontMetrics().elidedText(texteAffiche(), Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ligne);
}
