/*
 * Builds the Navigation value the bar draws from Etat and the work mode, and performs the
 * breadcrumb and tab actions by clearing Etat's family, vendor and bank. An open family takes
 * precedence over an open vendor, and either one shows only while the search is empty.
 */
#include "ui/navigation.h"

#include "ui/parcours.h"

#include "state/etat.h"
#include "library/familles.h"
#include "platform/localisation.h"

namespace {

// The label of a stem key, else the key itself, through the translations.
QString nomFamille(const QString& cle)
{
    // The stem's label when a stem has the key; otherwise the key itself goes through tr.
    for (const Stem& stem : Familles::stems()) {
        if (stem.key == cle)
            return tr(stem.label);
    }
    return tr(cle);
}

} // namespace

Navigation Navigation::de(const Etat& etat, const QString& mode)
{
    Navigation n;
    // Set before the early returns so the spinner shows in every case.
    n.chargement = etat.bib().chargement();
    const bool sansRecherche = etat.recherche().isEmpty();
    // A search hides the breadcrumb even when a family is open.
    if (etat.famille() && sansRecherche) {
        n.gauche = Gauche::famille;
        n.retour = tr("Familles");
        n.lieu = nomFamille(*etat.famille());
        return n;
    }
    if (etat.editeur() && sansRecherche) {
        n.gauche = Gauche::editeur;
        n.retour = tr("Éditeurs");
        n.lieu = *etat.editeur();
        return n;
    }
    // Two spaces separate a label from its count, e.g. "Patches  42".
    const QString deuxBlancs = QStringLiteral("  ");
    if (mode == Parcours::kBuild) {
        n.onglets = true;
        n.ongletPatchesChoisi = etat.bib().onglet() == Bibliotheque::kOngletPatches;
        n.ongletPatches = tr("Patches") + deuxBlancs + QString::number(etat.bib().nbPatches());
        n.ongletLibraries = tr("Libraries") + deuxBlancs + QString::number(etat.bib().nbLibraries());
    } else {
        n.titre = tr("Mes patchs") + deuxBlancs + QString::number(etat.bib().nbPatches());
    }
    // rangement and recherche are always opposite, both derived from the empty search.
    n.rangement = sansRecherche;
    n.parFamille = etat.rangerParFamille();
    n.recherche = !sansRecherche;
    return n;
}

void Navigation::retourFamilles(Etat& etat)
{
    etat.setFamille(std::nullopt);
    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
}

void Navigation::retourEditeurs(Etat& etat)
{
    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
}

void Navigation::choisirOnglet(Etat& etat, const QString& onglet)
{
    // The tab is set before the vendor and bank are cleared.
    etat.bib().setOnglet(onglet);
    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
}
