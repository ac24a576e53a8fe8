/*
 * Builds a column with a banner above a row holding a create button and a caption. All of them are
 * driven by one Generation::bouton result computed from Etat and the current patch list.
 * actualiser copies that result's visibility, label, enabled state and caption into the widgets.
 * It hides the whole widget when neither the banner nor the row is wanted. It runs again on
 * setPatches, on a change of the running state, and on a change of the library's tab.
 */
#include "ui/view/boutongenerer.h"

#include "ui/generation.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/bandeau.h"
#include "widgets/icones.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BoutonGenerer::BoutonGenerer(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("BoutonGenerer"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);

    // The banner's text never changes; only its visibility does, following b.bandeau.
    m_bandeau = new Bandeau(
        QStringLiteral("spitfire-attente"), QStringLiteral("clock"), Color::vkmBlue,
        QStringLiteral("Spitfire : pas encore pris en charge"),
        QStringLiteral("Template repère vos banques Spitfire, mais ne peut pas encore créer leurs patches : leurs "
                       "instruments sont protégés et chaque banque a son propre plugin, sans moyen officiel de les "
                       "charger automatiquement. Elle pourra être ajoutée avec l’accord de Spitfire Audio. En attendant, "
                       "enregistrez vous-même vos patches Spitfire dans la Bibliothèque de Logic : Template les utilisera "
                       "comme tous les autres."),
        this);
    colonne->addWidget(m_bandeau);

    m_rangee = new QWidget(this);
    auto* rangee = new QHBoxLayout(m_rangee);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(10);
    m_bouton = new QPushButton(m_rangee);
    m_bouton->setObjectName(QStringLiteral("creerPatches"));
    m_bouton->setIcon(Icones::icone(QStringLiteral("square.and.arrow.down.on.square"), Color::vkrGreen));
    m_bouton->setIconSize(QSize(14, 14));
    m_bouton->setFont(Style::police(13, QFont::DemiBold));
    m_bouton->setCursor(Qt::PointingHandCursor);
    m_bouton->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(59,209,111); background: rgba(59,209,111,0.18); border: none; border-radius: 8px;"
        " padding: 7px 12px; }"
        "QPushButton:hover { background: rgba(59,209,111,0.26); }"
        "QPushButton:disabled { color: rgba(59,209,111,0.45); background: rgba(59,209,111,0.08); }"));
    // The creatable list is computed again at click time rather than reused from the last
    // actualiser, so it matches the state and patches at the moment of the click.
    connect(m_bouton, &QPushButton::clicked, this,
            [this] { Generation::creer(m_etat, Generation::bouton(m_etat, m_patches).creables); });
    rangee->addWidget(m_bouton);
    m_legende = Style::texte(QString(), Style::police(11), Color::vkrMuted, m_rangee);
    rangee->addWidget(m_legende);
    rangee->addStretch(1);
    colonne->addWidget(m_rangee);

    // The running state and the tab change what bouton returns even for the same patches, which is
    // why there are these two triggers besides setPatches.
    connect(&m_etat, &Etat::enCoursChanged, this, &BoutonGenerer::actualiser);
    connect(&m_etat.bib(), &Bibliotheque::ongletChanged, this, &BoutonGenerer::actualiser);
    actualiser();
}

void BoutonGenerer::setPatches(const QList<Patch>& patches)
{
    // Kept so that later refreshes and the click handler work on this list.
    m_patches = patches;
    actualiser();
}

void BoutonGenerer::actualiser()
{
    const Generation::Bouton b = Generation::bouton(m_etat, m_patches);
    m_bandeau->setVisible(b.bandeau);
    m_rangee->setVisible(b.rangee);
    m_bouton->setText(b.libelle);
    m_bouton->setEnabled(b.actif);
    m_legende->setText(b.legende);
    // When neither part applies, the whole widget is hidden, so the patch list below it in the
    // bank page gets its room.
    setVisible(b.bandeau || b.rangee);
}
