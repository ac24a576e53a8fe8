/*
 * A filled, rounded button whose content is a centred row (stretch, progress indicator, label,
 * symbol, stretch) held by a horizontal layout that also gives the button its size hints. The
 * widget itself paints only the background, the outline and the focus ring. The colours kept in
 * m_fond and m_texte are pushed to the label and to the symbol's pixmap by colorerContenu whenever
 * the colours or the symbol change. setTexte keeps the button's own text, the label and the
 * accessible name in step. Focus events record whether Tab brought the focus, which paintEvent
 * reads before drawing the ring.
 */
#include "ui/view/boutonplein.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/indicateur.h"
#include "widgets/style.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

BoutonPlein::BoutonPlein(const QFont& police, qreal rayon, QWidget* parent)
    : QAbstractButton(parent)
    , m_rayon(rayon)
    , m_fond(Color::vkrButton)
    , m_texte(Color::vkrText)
{
    setFont(police);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // With WA_Hover, entering and leaving the button trigger a repaint, so the lighter hover shade
    // in paintEvent appears and goes.
    setAttribute(Qt::WA_Hover);

    m_rangee = new QHBoxLayout(this);
    m_rangee->setContentsMargins(12, 0, 12, 0);
    m_rangee->setSpacing(8);
    // The stretches on both sides centre the content; the 12-point side margins can be changed
    // later through setMarges.
    m_rangee->addStretch(1);
    m_indicateur = new Indicateur(14, this);
    // Children let the mouse through, so a click anywhere on the content still reaches the button.
    m_indicateur->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicateur->hide();
    m_rangee->addWidget(m_indicateur);
    m_libelle = new QLabel(this);
    m_libelle->setObjectName(QStringLiteral("libelle"));
    m_libelle->setTextFormat(Qt::PlainText);
    m_libelle->setFont(police);
    m_libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rangee->addWidget(m_libelle);
    m_icone = new QLabel(this);
    m_icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icone->hide();
    m_rangee->addWidget(m_icone);
    m_rangee->addStretch(1);
    // Runs last because it needs the label and the symbol label to exist.
    colorerContenu();
}

void BoutonPlein::setTexte(const QString& texte)
{
    setText(texte);
    m_libelle->setText(texte);
    setAccessibleName(texte);
    if (!m_chiffresFixes)
        return;
    // The label is as wide as the text with every digit at the widest one's width,
    // and holds it from the left: the row keeps its place while the digits change.
    const QFontMetricsF mesures(m_libelle->font());
    // The widest digit is searched for, and a tie keeps the earlier one because the test is
    // strict. For example, if '4' is wider than every other digit, "1:05" becomes the template
    // "4:44", and the label's minimum width is the rounded-up advance of that template.
    QChar large = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c) {
        if (mesures.horizontalAdvance(QChar(c)) > mesures.horizontalAdvance(large))
            large = QChar(c);
    }
    QString gabarit = texte;
    for (QChar& c : gabarit) {
        if (c >= u'0' && c <= u'9')
            c = large;
    }
    m_libelle->setMinimumWidth(qCeil(mesures.horizontalAdvance(gabarit)));
}

void BoutonPlein::setChiffresFixes(bool fixes)
{
    m_chiffresFixes = fixes;
    // With fixed digits the text starts at the left of its reserved width, so only the digits
    // change place; otherwise it is centred and nothing is reserved.
    m_libelle->setAlignment(fixes ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (!fixes)
        m_libelle->setMinimumWidth(0);
    // Reapplies the current text so that the reserved width is computed, or dropped, at once.
    setTexte(texte());
}

QString BoutonPlein::texte() const
{
    // Reads the label, which setTexte always sets together with QAbstractButton's text.
    return m_libelle->text();
}

void BoutonPlein::setSymbole(const QString& nom, qreal taille)
{
    m_symbole = nom;
    m_tailleSymbole = taille;
    // An empty name hides the symbol's label; the old pixmap stays but is not shown.
    m_icone->setVisible(!nom.isEmpty());
    colorerContenu();
}

void BoutonPlein::setCouleurs(const QColor& fond, const QColor& texte)
{
    // Unchanged colours skip the pixmap rendering and the repaint.
    if (fond == m_fond && texte == m_texte)
        return;
    m_fond = fond;
    m_texte = texte;
    colorerContenu();
    update();
}

void BoutonPlein::setContour(const QColor& couleur)
{
    // An invalid colour, which is the default, means no outline is drawn.
    m_contour = couleur;
    update();
}

void BoutonPlein::setOccupe(bool occupe)
{
    m_indicateur->setVisible(occupe);
}

bool BoutonPlein::occupe() const
{
    // isHidden reflects only this child's own hide, so the busy state reads correctly even while
    // the button itself is hidden.
    return !m_indicateur->isHidden();
}

void BoutonPlein::setMarges(int marge)
{
    m_rangee->setContentsMargins(marge, 0, marge, 0);
}

void BoutonPlein::colorerContenu()
{
    Style::colorer(m_libelle, m_texte);
    QPalette p = m_libelle->palette();
    // The disabled text colour is set to the same colour, so a disabled button keeps the colour
    // its owner chose rather than the greyed palette one.
    p.setColor(QPalette::Disabled, QPalette::WindowText, m_texte);
    m_libelle->setPalette(p);
    if (!m_symbole.isEmpty()) {
        // The label is fixed to the rounded size, for example 13.5 gives 14, while the pixmap is
        // rendered at the screen's pixel ratio.
        const int cote = qRound(m_tailleSymbole);
        m_icone->setPixmap(Icones::pixmap(m_symbole, m_texte, m_tailleSymbole, devicePixelRatioF()));
        m_icone->setFixedSize(cote, cote);
    }
}

QSize BoutonPlein::sizeHint() const
{
    // The layout's hint includes the margins, the spacing and every visible child, so the content
    // decides the button's width.
    return m_rangee->sizeHint();
}

QSize BoutonPlein::minimumSizeHint() const
{
    return m_rangee->minimumSize();
}

void BoutonPlein::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    // The half-pixel inset keeps a 1-pixel stroke inside the widget and on whole pixels.
    forme.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_rayon, m_rayon);
    QColor fond = m_fond;
    // Pressed darkens the background; hover lightens it only when the button is enabled.
    if (isDown())
        fond = fond.darker(115);
    else if (underMouse() && isEnabled())
        fond = fond.lighter(108);
    p.fillPath(forme, fond);
    if (m_contour.isValid())
        p.strokePath(forme, QPen(m_contour, 1));
    if (hasFocus() && m_focusClavier)
        p.strokePath(forme, QPen(Style::opacite(Color::vkmBlue, 0.8), 2));
}

void BoutonPlein::focusInEvent(QFocusEvent* event)
{
    // A click or a programmatic focus gives false, so no ring is drawn.
    m_focusClavier = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void BoutonPlein::focusOutEvent(QFocusEvent* event)
{
    // Cleared so that a later focus by another means does not inherit a keyboard state.
    m_focusClavier = false;
    QAbstractButton::focusOutEvent(event);
}
