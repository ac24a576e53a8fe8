#include "ui/view/ecrans.h"

#include "ui/view/champrecherche.h"
#include "ui/view/detailediteur.h"
#include "ui/view/detailfamille.h"
#include "ui/view/grilleediteurs.h"
#include "ui/view/grillefamilles.h"
#include "ui/view/panneautemplate.h"
#include "ui/view/resultatsrecherche.h"
#include "ui/view/vuemespatches.h"
#include "ui/view/vueranger.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"

#include <QPainter>

namespace Ecrans {

QWidget* mesPatches(Etat& etat, ModeApp& mode, QWidget* parent)
{
    return new VueMesPatches(etat, mode, parent);
}

QWidget* ranger(Etat& etat, QWidget* parent)
{
    return new VueRanger(etat, parent);
}

QWidget* panneauTemplate(Etat& etat, ModeApp& mode, QWidget* parent)
{
    return new PanneauTemplate(etat, mode, parent);
}

QWidget* contenu(VuePrincipale::Contenu quoi, Etat& etat, QWidget* parent)
{
    switch (quoi) {
    case VuePrincipale::Contenu::resultats:
        return new ResultatsRecherche(etat, parent);
    case VuePrincipale::Contenu::detailFamille:
        return new DetailFamille(etat, etat.famille().value_or(QString()), parent);
    case VuePrincipale::Contenu::grilleFamilles:
        return new GrilleFamilles(etat, parent);
    case VuePrincipale::Contenu::detailEditeur:
        return new DetailEditeur(etat, etat.editeur().value_or(QString()), parent);
    case VuePrincipale::Contenu::grilleEditeurs:
        return new GrilleEditeurs(etat, parent);
    }
    return new EcranProvisoire(QString(), parent);
}

QWidget* champRecherche(Etat& etat, QWidget* parent)
{
    return new ChampRecherche(etat, parent);
}

} // namespace Ecrans

EcranProvisoire::EcranProvisoire(const QString& nom, QWidget* parent)
    : QWidget(parent)
    , m_nom(nom)
{
    setObjectName(nom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 80);
}

void EcranProvisoire::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen trait(Color::vkrLine2, 1, Qt::DashLine);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(Color::vkrDim);
    p.setFont(Style::policeMono(11, QFont::Medium, 1));
    p.drawText(rect(), Qt::AlignCenter, m_nom);
}
