/*
 * Builds the header's step bar. BarreEtapes lays out BlocEtape buttons in one row. When the
 * developer gate or the client view flips, it rebuilds them; otherwise it only marks the block
 * whose key matches the current mode. Each BlocEtape paints itself either as a numbered capsule
 * (m_numero > 0) or as a developer button with an icon, and its sizeHint is summed from the same
 * constants its painting uses. A click passes the block's key straight to ModeApp::setMode, and
 * the mode's change signal brings the bar back to actualiser to restyle.
 */
#include "ui/view/barreetapes.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Dark ink for the number and the icon and text drawn on the solid blue of an active block.
const QColor kEncre(4, 22, 27);

// Pills.
constexpr int kHauteurPastille = 34;
// Pill geometry, from the left: kAvantBadge, the kBadge circle, kEcartPastille before the title,
// and kApresTitre after it. For a 60 px title the hint is 6+22+8+60+14 = 110 by 34.
constexpr int kBadge = 22;
constexpr int kEcartPastille = 8;
constexpr int kAvantBadge = 6;
constexpr int kApresTitre = 14;
// Developer buttons.
constexpr int kHauteurAutre = 30;
// Used as a qreal for the icon's position and size when painting; sizeHint truncates it with
// int().
constexpr qreal kSymboleAutre = 11;
constexpr int kEcartAutre = 6;
constexpr int kMargeAutre = 12;

} // namespace

// Numbered step: a positive numero makes estPastille true. A numero of 0 or less would make
// estPastille false.
BlocEtape::BlocEtape(int numero, const QString& titre, const QString& cle, QWidget* parent)
    : QAbstractButton(parent)
    , m_numero(numero)
    , m_cle(cle)
{
    setText(titre);
    preparer();
}

// Developer button: m_numero keeps its default 0, so estPastille is false and the icon path of
// paintEvent is used.
BlocEtape::BlocEtape(const QString& titre, const QString& icone, const QString& cle, QWidget* parent)
    : QAbstractButton(parent)
    , m_icone(icone)
    , m_cle(cle)
{
    setText(titre);
    preparer();
}

// Setup shared by both constructors. setActif(false) comes last so the font, which sizeHint
// measures with, is set before the block is first laid out.
void BlocEtape::preparer()
{
    setObjectName(QStringLiteral("etape.") + m_cle);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setActif(false);
}

// The weight changes with the state, so the title's width changes too. updateGeometry makes the
// layout ask for the new sizeHint, and update repaints.
void BlocEtape::setActif(bool actif)
{
    m_actif = actif;
    if (estPastille())
        setFont(Style::police(14, actif ? QFont::DemiBold : QFont::Medium));
    else
        setFont(Style::police(12.5, actif ? QFont::DemiBold : QFont::Medium));
    updateGeometry();
    update();
}

// Margins plus the title's advance in the current font, so an active block (DemiBold) asks for
// more width than the same block inactive.
QSize BlocEtape::sizeHint() const
{
    const int titre = fontMetrics().horizontalAdvance(text());
    if (estPastille())
        return {kAvantBadge + kBadge + kEcartPastille + titre + kApresTitre, kHauteurPastille};
    return {kMargeAutre + int(kSymboleAutre) + kEcartAutre + titre + kMargeAutre, kHauteurAutre};
}

void BlocEtape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    if (estPastille()) {
        // Inset by half a pixel so the 1 px pen lies on whole pixels and is not clipped at the
        // edges. A radius of half the height rounds both ends fully.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_actif ? Color::vkmBlue : Color::vkrLine2, 1));
        p.setBrush(m_actif ? Style::opacite(Color::vkmBlue, 0.14) : QColor(Qt::transparent));
        p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

        // Circle centred vertically: with height 34 and kBadge 22, its top is at 6.
        const QRectF badge(kAvantBadge, (height() - kBadge) / 2.0, kBadge, kBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(m_actif ? Color::vkmBlue : Color::vkrLine2);
        p.drawEllipse(badge);
        p.setPen(m_actif ? kEncre : Style::opacite(Qt::white, 0.7));
        // The number uses its own font; the block's font is set back before the title is drawn.
        p.setFont(Style::police(12, QFont::Bold));
        p.drawText(badge, Qt::AlignCenter, QString::number(m_numero));

        p.setFont(font());
        // Only the title greys out when the block is disabled (step 2 without patches); the
        // capsule and badge colours follow m_actif alone.
        p.setPen(isEnabled() ? Color::vkrText : Color::vkrDim);
        const QRectF titre(kAvantBadge + kBadge + kEcartPastille, 0, width() - kAvantBadge - kBadge - kEcartPastille, height());
        p.drawText(titre, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        return;
    }
    // Developer button: only the active one gets a filled background. An inactive one is just its
    // icon and text in translucent white.
    const QRectF cadre(rect());
    if (m_actif) {
        p.setPen(Qt::NoPen);
        p.setBrush(Color::vkmBlue);
        p.drawRoundedRect(cadre, 7, 7);
    }
    const QColor encre = m_actif ? kEncre : Style::opacite(Qt::white, 0.66);
    const qreal y = (height() - kSymboleAutre) / 2;
    // The icon is rendered at the device pixel ratio and in the same ink as the text.
    p.drawPixmap(QPointF(kMargeAutre, y), Icones::pixmap(m_icone, encre, kSymboleAutre, devicePixelRatioF()));
    p.setPen(encre);
    const QRectF titre(kMargeAutre + kSymboleAutre + kEcartAutre, 0, width() - kMargeAutre - kSymboleAutre - kEcartAutre, height());
    p.drawText(titre, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

BarreEtapes::BarreEtapes(ModeApp& mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("BarreEtapes"));
    // The row layout is made once here; construire empties and refills it on every rebuild.
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(10);
    construire();
    // Both signals go to actualiser, which rebuilds by itself when the client view changes the
    // developer gate.
    connect(&m_mode, &ModeApp::modeChanged, this, &BarreEtapes::actualiser);
    connect(&m_mode, &ModeApp::modeClientChanged, this, &BarreEtapes::actualiser);
}

void BarreEtapes::construire()
{
    // Removes every item of the row, deleting its widgets and spacers, so a rebuild never leaves
    // old blocks, arrows or rules behind.
    auto* rangee = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = rangee->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        delete item;
    }
    const auto choisir = [this](BlocEtape* bloc) {
        // When a block is deleted on a rebuild, its connections as sender go with it, so the
        // captured pointer is never used after deletion.
        connect(bloc, &QAbstractButton::clicked, this, [this, bloc] { m_mode.setMode(bloc->cle()); });
    };

    auto* un = new BlocEtape(1, tr("Mes patches"), Parcours::kPatches, this);
    un->setToolTip(tr("Mes patches"));
    choisir(un);
    rangee->addWidget(un);

    auto* fleche = new QLabel(this);
    fleche->setObjectName(QStringLiteral("fleche"));
    fleche->setPixmap(Icones::pixmap(QStringLiteral("arrow.right"), Color::vkrMuted, 11, devicePixelRatioF()));
    rangee->addWidget(fleche);

    auto* deux = new BlocEtape(2, tr("Mon template"), Parcours::kInstant, this);
    choisir(deux);
    rangee->addWidget(deux);

    // The developer buttons, read from the gate each time the bar is drawn.
    m_avecDev = Parcours::dev() && !m_mode.modeClient();
    // m_avecDev records the gate this build used, so actualiser can tell when it flips.
    if (m_avecDev) {
        rangee->addSpacing(4);
        auto* regle = new QFrame(this);
        regle->setObjectName(QStringLiteral("regle"));
        regle->setFixedSize(1, 22);
        regle->setStyleSheet(QStringLiteral("background-color: rgb(42,42,48);"));
        rangee->addWidget(regle);
        rangee->addSpacing(4);
        auto* construire = new BlocEtape(tr("Construire dans Logic"), QStringLiteral("hammer.fill"), Parcours::kBuild, this);
        choisir(construire);
        rangee->addWidget(construire);
        auto* ranger = new BlocEtape(tr("Ranger le projet"), QStringLiteral("wand.and.stars"), Parcours::kTidy, this);
        choisir(ranger);
        rangee->addWidget(ranger);
    }
    actualiser();
}

void BarreEtapes::actualiser()
{
    // The gate flipped since the last build, so the bar is rebuilt. construire calls actualiser
    // again, which then finds matching values and goes on to restyle, so the recursion stops after
    // one level.
    if (m_avecDev != (Parcours::dev() && !m_mode.modeClient())) {
        construire();
        return;
    }
    const QString mode = m_mode.mode();
    // A block becomes active only if its key equals the mode. A mode matching no key leaves every
    // block inactive.
    for (BlocEtape* b : blocs())
        b->setActif(b->cle() == mode);
    // Step 2 is found by key rather than by position. It is disabled, not hidden, and its tooltip
    // says why.
    if (BlocEtape* deux = bloc(Parcours::kInstant)) {
        deux->setEnabled(m_etape2Possible);
        deux->setToolTip(m_etape2Possible ? tr("Mon template") : tr("Créez d’abord des patches à l’étape 1."));
    }
}

void BarreEtapes::setEtape2Possible(bool possible)
{
    // Stored before actualiser, which reads it when enabling step 2.
    m_etape2Possible = possible;
    actualiser();
}

QList<BlocEtape*> BarreEtapes::blocs() const
{
    QList<BlocEtape*> out;
    // Walks the layout in order. The arrow label, the rule and spacers are not BlocEtape, so the
    // cast yields null and they are skipped.
    for (int i = 0; i < layout()->count(); ++i) {
        if (auto* b = qobject_cast<BlocEtape*>(layout()->itemAt(i)->widget()))
            out << b;
    }
    return out;
}

BlocEtape* BarreEtapes::bloc(const QString& cle) const
{
    // Linear search; returns nullptr when no block has that key, for example kBuild while the
    // developer buttons are absent.
    for (BlocEtape* b : blocs()) {
        if (b->cle() == cle)
            return b;
    }
    return nullptr;
}
