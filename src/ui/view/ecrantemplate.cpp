/*
 * Builds the template screen: a rounded library column beside a template panel of fixed width. The
 * column holds the navigation bar, two banners and a content slot. On each Etat::changed,
 * actualiser() sets the banners' visibility. It swaps the content widget only when the kind of
 * content, or the family or vendor it opens, differs from last time. Any other state change keeps
 * the current widget instead of rebuilding it.
 */
#include "ui/view/ecrantemplate.h"

#include "ui/view/bandeaux.h"
#include "ui/view/barrenavigation.h"
#include "ui/view/ecrans.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/bandeau.h"
#include "widgets/cadrearrondi.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

EcranTemplate::EcranTemplate(Etat& etat, ModeApp& mode, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("EcranTemplate"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(16);

    // The library column's panel: filled, rounded, outlined.
    auto* colonne = new CadreArrondi(Color::vkrPanel, Color::vkrLine, 12, this);
    colonne->setObjectName(QStringLiteral("colonneBibliotheque"));
    m_colonne = new QVBoxLayout(colonne);
    m_colonne->setContentsMargins(16, 16, 16, 16);
    m_colonne->setSpacing(12);
    m_navigation = new BarreNavigation(m_etat, mode, colonne);
    m_colonne->addWidget(m_navigation);
    m_bandeauPatches = Bandeaux::patches(colonne);
    m_colonne->addWidget(m_bandeauPatches);
    m_bandeauLibraries = new BandeauLibraries(m_etat, colonne);
    m_colonne->addWidget(m_bandeauLibraries);
    m_contenu = new QWidget(colonne);
    m_colonne->addWidget(m_contenu, 1);
    rangee->addWidget(colonne, 1);

    m_panneau = Ecrans::panneauTemplate(m_etat, mode, this);
    m_panneau->setFixedWidth(360);
    rangee->addWidget(m_panneau);

    connect(&m_etat, &Etat::changed, this, &EcranTemplate::actualiser);
    actualiser();
}

void EcranTemplate::actualiser()
{
    m_bandeauPatches->setVisible(VuePrincipale::bandeauPatches(m_etat));
    m_bandeauLibraries->setVisible(VuePrincipale::bandeauLibraries(m_etat));

    const VuePrincipale::Contenu quoi = VuePrincipale::contenu(m_etat);
    QString ouvert;
    if (quoi == VuePrincipale::Contenu::detailFamille)
        ouvert = m_etat.famille().value_or(QString());
    else if (quoi == VuePrincipale::Contenu::detailEditeur)
        ouvert = m_etat.editeur().value_or(QString());
    // Grids and search results use an empty second part, so changes inside them never rebuild the
    // widget. Moving from family A to family B gives a new key and a new detail.
    const std::pair<VuePrincipale::Contenu, QString> cle{quoi, ouvert};
    if (m_cleContenu == cle)
        return;
    m_cleContenu = cle;
    // The new widget gets the same parent as the old one: the column's panel.
    QWidget* nouveau = Ecrans::contenu(quoi, m_etat, m_contenu->parentWidget());
    m_colonne->replaceWidget(m_contenu, nouveau);
    // Gives the new widget the slot's stretch of 1, so it takes the column's spare height.
    m_colonne->setStretchFactor(nouveau, 1);
    // Out of the window now; deleted once the event that replaced it is over.
    m_contenu->hide();
    m_contenu->setParent(nullptr);
    m_contenu->deleteLater();
    m_contenu = nouveau;
    // A child created after its parent is shown stays hidden until show() is called.
    m_contenu->show();
}
