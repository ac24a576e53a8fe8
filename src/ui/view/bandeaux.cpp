/*
 * Builds the banners that explain patch creation. Bandeaux::patches makes the banner about fast
 * track creation. BandeauLibraries stacks a patch-creation banner over a check box for the user
 * default that also lists instruments that already have a patch. The check box writes that default
 * through VuePrincipale with the window's Etat. It reads the default again each time the widget
 * shows, so a change made elsewhere appears here.
 */
#include "ui/view/bandeaux.h"

#include "ui/vueprincipale.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/bandeau.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace Bandeaux {

// The first two strings are an identifier and a symbol name for Bandeau. The title and body are
// given as literals without going through tr.
Bandeau* patches(QWidget* parent)
{
    auto* b = new Bandeau(
        QStringLiteral("patches"), QStringLiteral("bolt.fill"), Color::vkrGreen,
        QStringLiteral("Instruments avec patch : création ultra-rapide"),
        QStringLiteral("Avec un patch, chaque piste se crée en 1 à 2 secondes, déjà réglée (nom, couleur, icône, sortie, "
                       "corrections). Pour tes instruments qui n’en ont pas encore (onglet Libraries), prends le temps de "
                       "les enregistrer en patch une fois : c’est un peu long la première fois, mais tu gagnes ensuite ce "
                       "temps à chaque nouveau projet."),
        parent);
    return b;
}

} // namespace Bandeaux

BandeauLibraries::BandeauLibraries(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("bandeauLibraries"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    // The four lines are looked up one by one, so that each keeps its own
    // translation.
    const QStringList lignes{
        QStringLiteral("• En quelques secondes : SINE, banques Kontakt ouvertes, bibliothèques NKS (Spitfire, UJAM…), "
                       "Serum, Pigments, Keyscape et les autres instruments pris en charge."),
        QStringLiteral("• Banques Kontakt protégées ou d’ancien format : Template ouvre votre Kontakt 8 dans sa propre "
                       "fenêtre et crée les patches tout seul (Developer Options activées dans Kontakt). Ne touchez pas à "
                       "la souris pendant la création."),
        QStringLiteral("• Autres lecteurs (VSL, UVI…) : dans TesmoraDeck, utilisez « Capturer les sons en patches ». Ils "
                       "apparaissent ensuite dans « Mes patchs »."),
        QStringLiteral("Une fois en patch, chaque instrument se crée instantanément, déjà réglé."),
    };
    // Each line goes through the global tr before the lines are joined with newlines into the
    // banner's single body text.
    QStringList traduites;
    for (const QString& ligne : lignes)
        traduites << ::tr(ligne);
    m_bandeau = new Bandeau(QStringLiteral("libraries-creation-15b"), QStringLiteral("square.and.arrow.down.on.square"),
                            Color::vkrAmber, QStringLiteral("Créer des patchs"), traduites.join(u'\n'), this);
    colonne->addWidget(m_bandeau);

    m_case = new QCheckBox(tr("Montrer aussi les instruments qui ont déjà un patch"), this);
    m_case->setObjectName(QStringLiteral("librariesAvecPatches"));
    m_case->setFont(Style::police(12));
    Style::colorer(m_case, Color::vkrMuted);
    m_case->setToolTip(tr("L’instrument est alors chargé par Kontakt tel qu’il est sur le disque, sans les réglages de son "
                          "patch."));
    m_case->setChecked(VuePrincipale::librariesAvecPatches());
    // The default is written only when the new state differs from it, so a setChecked that matches
    // the default causes no write.
    connect(m_case, &QCheckBox::toggled, this, [this](bool valeur) {
        if (valeur != VuePrincipale::librariesAvecPatches())
            VuePrincipale::setLibrariesAvecPatches(m_etat, valeur);
    });
    colonne->addWidget(m_case);
}

// The blocker silences toggled during the sync, so reading the default never leads to
// setLibrariesAvecPatches writing it back.
void BandeauLibraries::showEvent(QShowEvent* event)
{
    // Read from the user default each time it shows.
    const QSignalBlocker bloque(m_case);
    m_case->setChecked(VuePrincipale::librariesAvecPatches());
    QWidget::showEvent(event);
}
