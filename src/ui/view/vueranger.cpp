/*
 * Builds the tidy panel: a title, an explanation, one chip for each tidy action bound to its state
 * option, a start button and a progress block, all on a rounded panel painted by the view itself.
 * The button asks the state to organise only when no run is going on. actualiser, called once and
 * again on each enCoursChanged, turns the button into a disabled busy one with its running text
 * during a run. The chips and the progress block are handed the state; the view keeps only
 * pointers to them.
 */
#include "ui/view/vueranger.h"

#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/puceaction.h"
#include "state/view/puceoption.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

VueRanger::VueRanger(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("VueRanger"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(28, 28, 28, 28);
    colonne->setSpacing(18);

    auto* titre = new QHBoxLayout;
    titre->setSpacing(10);
    auto* symbole = new QLabel(this);
    symbole->setPixmap(Icones::pixmap(QStringLiteral("wand.and.stars"), Color::vkmBlue, 20, devicePixelRatioF()));
    titre->addWidget(symbole);
    auto* texteTitre = Style::texte(tr("Ranger le projet ouvert dans Logic"), Style::police(20, QFont::DemiBold),
                                    Color::vkrText, this);
    texteTitre->setObjectName(QStringLiteral("titre"));
    titre->addWidget(texteTitre);
    titre->addStretch(1);
    colonne->addLayout(titre);

    auto* explication = Style::texte(tr("Chaque piste prend le nom de son instrument et la couleur de sa famille, et part "
                                        "vers son stem. Les pistes que vous avez nommées gardent leur nom."),
                                     Style::police(13), Color::vkrMuted, this);
    explication->setObjectName(QStringLiteral("explication"));
    explication->setWordWrap(true);
    explication->setMaximumWidth(560);
    colonne->addWidget(explication);

    auto* puces = new QHBoxLayout;
    puces->setSpacing(8);
    // Each row pairs a chip title with the state option it switches; a new tidy action is one more
    // row here.
    const std::pair<const char*, Etat::Option> actions[] = {
        {"Nom", Etat::Option::rangerNom},
        {"Couleur", Etat::Option::rangerCouleur},
        {"Routing", Etat::Option::rangerRouting},
    };
    for (const auto& [titrePuce, option] : actions) {
        auto* puce = new PuceAction(QString::fromUtf8(titrePuce), this);
        // Binds the chip to its option in the state; the chip's object name is that option's key.
        lierOption(*puce, m_etat, option);
        puce->setObjectName(Etat::cle(option));
        puces->addWidget(puce);
        m_puces.append(puce);
    }
    puces->addStretch(1);
    colonne->addLayout(puces);

    m_bouton = new BoutonPlein(Style::police(15, QFont::DemiBold), 9, this);
    m_bouton->setObjectName(QStringLiteral("ranger"));
    m_bouton->setFixedSize(360, 48);
    // Filled blue with dark text, the same look throughout, since only the enabled and busy states
    // change.
    m_bouton->setCouleurs(Color::vkmBlue, QColor(4, 22, 27));
    connect(m_bouton, &QAbstractButton::clicked, this, [this] {
        // The run flag is checked again, so a click arriving just as a run starts does not start a
        // second one.
        if (!m_etat.enCours())
            m_etat.organiser();
    });
    colonne->addWidget(m_bouton);

    m_progression = new BlocProgression(m_etat, 220, false, this);
    colonne->addWidget(m_progression);
    colonne->addStretch(1);

    // Only the run flag is watched, because the button depends on nothing else.
    connect(&m_etat, &Etat::enCoursChanged, this, &VueRanger::actualiser);
    actualiser();
}

void VueRanger::actualiser()
{
    const bool enCours = m_etat.enCours();
    m_bouton->setEnabled(!enCours);
    m_bouton->setOccupe(enCours);
    m_bouton->setTexte(enCours ? tr("Rangement en cours…") : tr("Ranger le projet"));
}

void VueRanger::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::vkrLine, 1));
    p.setBrush(Color::vkrPanel);
    // The half-point inset keeps the 1-point outline on whole pixels inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
