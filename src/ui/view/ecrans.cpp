/*
 * Each function allocates one screen's widget under the given parent and returns it as a plain
 * QWidget. Callers therefore need only this header and never the concrete types. The parent owns
 * the widget it receives.
 */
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
        // With no family in the state, the detail is built for an empty family name. The same
        // holds for the vendor detail below.
        return new DetailFamille(etat, etat.famille().value_or(QString()), parent);
    case VuePrincipale::Contenu::grilleFamilles:
        return new GrilleFamilles(etat, parent);
    case VuePrincipale::Contenu::detailEditeur:
        return new DetailEditeur(etat, etat.editeur().value_or(QString()), parent);
    case VuePrincipale::Contenu::grilleEditeurs:
        return new GrilleEditeurs(etat, parent);
    }
    // Every Contenu value returns above. A new value must get its own case, because reaching this
    // point is declared impossible.
    Q_UNREACHABLE();
}

QWidget* champRecherche(Etat& etat, QWidget* parent)
{
    return new ChampRecherche(etat, parent);
}

} // namespace Ecrans
