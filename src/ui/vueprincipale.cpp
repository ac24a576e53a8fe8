/*
 * Keeps the main view's rules as free functions over the shared state, so the widgets only call
 * them and show their answers. Most read or write Etat and its library; the library banner's check
 * box also reads and writes a user default. apparition and modeChange both bring mode "instant"
 * back to the patches tab.
 */
#include "ui/vueprincipale.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/services.h"
#include "ui/surveillance.h"

#include "state/etat.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/text.h"

namespace VuePrincipale {

namespace {
// Key of the user default behind the library banner's check box.
const QString kLibrariesAvecPatches = QStringLiteral("librariesAvecPatches");
} // namespace

Contenu contenu(const Etat& etat)
{
    // A typed search wins over every other content.
    if (!etat.recherche().isEmpty())
        return Contenu::resultats;
    if (etat.rangerParFamille())
        return etat.famille() ? Contenu::detailFamille : Contenu::grilleFamilles;
    return etat.editeur() ? Contenu::detailEditeur : Contenu::grilleEditeurs;
}

bool bandeauPatches(const Etat& etat)
{
    return etat.bib().onglet() == Bibliotheque::kOngletPatches && etat.recherche().isEmpty();
}

bool bandeauLibraries(const Etat& etat)
{
    return etat.bib().onglet() == Bibliotheque::kOngletLibraries;
}

void apparition(Etat& etat, ModeApp& mode)
{
    SurveillancePatches::verifier(etat.bib(), etat.enCours());
    const QString valide = Parcours::modeValide(mode.mode());
    // The valid mode is stored even when it equals the current one.
    mode.setMode(valide);
    if (valide == Parcours::kInstant && etat.bib().onglet() != Bibliotheque::kOngletPatches)
        etat.bib().setOnglet(Bibliotheque::kOngletPatches);
}

void modeChange(Etat& etat, const QString& mode)
{
    // Nothing happens unless the new mode is "instant" and the tab is another one.
    if (mode != Parcours::kInstant || etat.bib().onglet() == Bibliotheque::kOngletPatches)
        return;
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);
    // Vendor and bank are cleared so the patches tab opens on its grid.
    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
}

void renommerBanque(Etat& etat)
{
    const std::optional<BanqueRef> r = etat.renommage();
    // With no bank being renamed, the function only closes the dialog.
    if (r)
        etat.bib().renommerBanque(r->editeur, r->banque, etat.nomBanque());
    // The open bank follows only if it is the one renamed; typed "  Pads " gives "Pads", while a
    // blank "   " keeps the old name.
    if (r && etat.banque() && *etat.banque() == r->banque) {
        const QString nom = tt::text::nfc(tt::text::trim(etat.nomBanque()));
        etat.setBanque(nom.isEmpty() ? r->banque : nom);
    }
    etat.setRenommage(std::nullopt);
}

void annulerRenommage(Etat& etat)
{
    etat.setRenommage(std::nullopt);
}

QString titreDoublons(qsizetype n)
{
    return tr("Renommer %lld patch(es) en double ?", n);
}

bool librariesAvecPatches()
{
    return tt::Defaults::boolValue(kLibrariesAvecPatches, false);
}

void setLibrariesAvecPatches(Etat& etat, bool valeur)
{
    tt::Defaults::setValue(kLibrariesAvecPatches, valeur);
    // The library is merged again before the search is rerun, so the search sees the new merge.
    etat.bib().refusionner();
    if (!etat.recherche().isEmpty()) {
        const QString texte = etat.recherche();
        // Clearing then restoring the same text gives two changes, so the search runs again on the
        // merged library.
        etat.setRecherche(QString());
        etat.setRecherche(texte);
    }
}

void patchesPublies(Etat& etat)
{
    // An empty patch list leaves the logos as they are.
    if (!etat.bib().patches().isEmpty())
        tt::logos().completer(etat.bib().editeurs(), false);
}

} // namespace VuePrincipale
