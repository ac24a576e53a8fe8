/*
 * Draws a collapsible banner: a coloured symbol, a translated title and explanation, and a chevron
 * button that folds or unfolds it. The folded flag is read from the user defaults under the
 * banner's key when it is built and written back on each toggle. miseEnForme is the single place
 * that turns the flag into sizes, visibility, icon, tooltip and margins; it runs at construction
 * and after each toggle. paintEvent draws a rounded frame tinted with the banner's colour.
 */
#include "widgets/bandeau.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "platform/defaults.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

Bandeau::Bandeau(const QString& cle, const QString& icone, const QColor& couleur, const QString& titre,
                 const QString& texte, QWidget* parent)
    : QWidget(parent)
    , m_cle(cle)
    , m_icone(icone)
    , m_couleur(couleur)
    , m_reduit(tt::Defaults::boolValue(cleReduit(cle), false))
{
    setObjectName(QStringLiteral("bandeau.") + cle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    auto* rangee = new QHBoxLayout(this);
    rangee->setSpacing(10);

    m_symbole = new QLabel(this);
    m_symbole->setObjectName(QStringLiteral("symbole"));
    rangee->addWidget(m_symbole, 0, Qt::AlignTop);

    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    // Title and explanation are French keys passed through translation at construction.
    m_titre = Style::texte(::tr(titre), Style::police(13, QFont::DemiBold), Color::vkrText, this);
    m_titre->setObjectName(QStringLiteral("titre"));
    colonne->addWidget(m_titre);
    m_texte = Style::texte(::tr(texte), Style::police(12), Color::vkrMuted, this);
    m_texte->setObjectName(QStringLiteral("explication"));
    m_texte->setWordWrap(true);
    colonne->addWidget(m_texte);
    rangee->addLayout(colonne, 1);

    m_bouton = new QToolButton(this);
    m_bouton->setObjectName(QStringLiteral("plier"));
    m_bouton->setAutoRaise(true);
    m_bouton->setFixedSize(22, 18);
    m_bouton->setIconSize(QSize(11, 11));
    m_bouton->setCursor(Qt::PointingHandCursor);
    // Removes the tool button's frame and background so only the chevron shows.
    m_bouton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_bouton, &QToolButton::clicked, this, &Bandeau::basculer);
    rangee->addWidget(m_bouton, 0, Qt::AlignTop);

    // Applies the stored folded state before the banner is first shown.
    miseEnForme();
}

QString Bandeau::cleReduit(const QString& cle)
{
    return QStringLiteral("bandeauReduit.") + cle;
}

void Bandeau::basculer()
{
    // The new state is stored and the banner laid out again before listeners are told.
    m_reduit = !m_reduit;
    tt::Defaults::setValue(cleReduit(m_cle), m_reduit);
    miseEnForme();
    Q_EMIT reduitChanged(m_reduit);
}

void Bandeau::miseEnForme()
{
    // Folded: 13-point symbol, 12-point title, 6-point vertical margins, explanation hidden; open:
    // 16, 13 and 12, explanation shown.
    const qreal taille = m_reduit ? 13 : 16;
    m_symbole->setPixmap(Icones::pixmap(m_icone, m_couleur, taille, devicePixelRatioF()));
    m_symbole->setContentsMargins(0, m_reduit ? 0 : 2, 0, 0);
    m_titre->setFont(Style::police(m_reduit ? 12 : 13, QFont::DemiBold));
    m_texte->setVisible(!m_reduit);
    m_bouton->setIcon(Icones::icone(m_reduit ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"),
                                    Color::vkrMuted));
    m_bouton->setToolTip(m_reduit ? tr("Afficher l’explication") : tr("Réduire"));
    const int vertical = m_reduit ? 6 : 12;
    layout()->setContentsMargins(12, vertical, 12, vertical);
    // Needed because the banner's height changes with the explanation and the margins.
    updateGeometry();
}

void Bandeau::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The outline is the banner's colour at 35 % opacity and the fill at 8 %.
    p.setPen(QPen(Style::opacite(m_couleur, 0.35), 1));
    p.setBrush(Style::opacite(m_couleur, 0.08));
    p.drawRoundedRect(cadre, 10, 10);
}
