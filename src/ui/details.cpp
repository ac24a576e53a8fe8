/*
 * Computes the rows and choices of the details panel from an Etat and its Bibliotheque: bank rows
 * of one editeur, a family's banks grouped by editeur, the chosen group and entry, and the context
 * menu's contents. The choosing helpers write the selection back through Etat's setters, and the
 * other functions only read.
 */
#include "ui/details.h"

#include "ui/generation.h"

#include "state/banqueref.h"
#include "state/etat.h"
#include "library/recherche.h"
#include "platform/localisation.h"

#include <QHash>

#include <algorithm>

namespace Details {

QList<Ligne> banquesEditeur(const Etat& etat, const QString& editeur)
{
    const Bibliotheque& bib = etat.bib();
    QList<Ligne> out;
    for (const QString& b : bib.banques(editeur)) {
        const QList<Patch> patches = bib.patches(editeur, b);
        // Each row holds the name, the number of checked patches, the total, and whether it is the
        // open banque.
        out.append(Ligne{b, etat.nbCoches(patches), patches.size(), etat.banque() == b});
    }
    return out;
}

QList<Patch> patchesOuverts(const Etat& etat, const QString& editeur)
{
    // No open banque gives an empty list.
    if (!etat.banque())
        return {};
    return etat.bib().patches(editeur, *etat.banque());
}

QList<Patch> Groupe::patches() const
{
    QList<Patch> out;
    for (const Bibliotheque::BanqueFamille& e : entrees)
        out += e.patches;
    return out;
}

QList<Groupe> groupes(const Bibliotheque& bib, const QString& famille)
{
    QList<Groupe> out;
    // Maps each editeur to its group's index, so entries gather under their editeur in one pass:
    // A/x, B/y, A/z give A [x, z] and B [y].
    QHash<QString, qsizetype> position;
    for (const Bibliotheque::BanqueFamille& e : bib.banques(Bibliotheque::Famille{famille})) {
        auto it = position.constFind(e.editeur);
        if (it == position.constEnd()) {
            it = position.insert(e.editeur, out.size());
            out.append(Groupe{e.editeur, {}});
        }
        out[*it].entrees.append(e);
    }
    // A stable sort keeps equal editeurs in first-seen order; entries inside each group keep the
    // library's order.
    std::stable_sort(out.begin(), out.end(), [](const Groupe& a, const Groupe& b) { return tt::lessFinder(a.editeur, b.editeur); });
    return out;
}

const Groupe* groupeChoisi(const QList<Groupe>& groupes, const Etat& etat)
{
    // The pointer returned points into the given list and stays valid only while that list is
    // unchanged.
    if (!etat.editeur())
        return nullptr;
    for (const Groupe& g : groupes) {
        if (g.editeur == *etat.editeur())
            return &g;
    }
    return nullptr;
}

const Bibliotheque::BanqueFamille* entreeChoisie(const Groupe& groupe, const Etat& etat)
{
    if (!etat.banque())
        return nullptr;
    for (const Bibliotheque::BanqueFamille& e : groupe.entrees) {
        if (e.banque == *etat.banque())
            return &e;
    }
    return nullptr;
}

QList<Ligne> lignesEditeurs(const Etat& etat, const QList<Groupe>& groupes)
{
    QList<Ligne> out;
    for (const Groupe& g : groupes) {
        const QList<Patch> patches = g.patches();
        out.append(Ligne{g.editeur, etat.nbCoches(patches), patches.size(), etat.editeur() == g.editeur});
    }
    return out;
}

QList<Ligne> lignesBanques(const Etat& etat, const Groupe& groupe)
{
    QList<Ligne> out;
    for (const Bibliotheque::BanqueFamille& e : groupe.entrees)
        out.append(Ligne{titre(e), etat.nbCoches(e.patches), e.patches.size(), etat.banque() == e.banque});
    return out;
}

QString titre(const Bibliotheque::BanqueFamille& entree)
{
    // An entry with an empty banque name is titled by its editeur.
    return entree.banque.isEmpty() ? entree.editeur : entree.banque;
}

void choisirEditeur(Etat& etat, const Groupe& groupe)
{
    etat.setEditeur(groupe.editeur);
    // An editeur with exactly one entry opens it at once; with several the banque is cleared so
    // the user picks one.
    if (groupe.entrees.size() == 1)
        etat.setBanque(groupe.entrees.first().banque);
    else
        etat.setBanque(std::nullopt);
}

void choisirBanque(Etat& etat, const QString& banque)
{
    etat.setBanque(banque);
}

Menu menu(const Etat& etat, const QString& editeur, const QString& banque, const QList<Patch>& patches)
{
    Menu m;
    // The creation part is filled only on the libraries tab; elsewhere it keeps its defaults.
    m.creation = etat.bib().onglet() == Bibliotheque::kOngletLibraries;
    if (m.creation) {
        m.candidats = Generation::creables(patches);
        m.texteCreation = Generation::libelle(m.candidats.size());
        // Creation is enabled only with at least one candidate and no job in progress.
        m.creationActive = !m.candidats.isEmpty() && !etat.enCours();
    }
    m.origine = etat.bib().nomOrigine(editeur, banque);
    // The menu offers the way back only when nomOrigine() returns a name.
    if (m.origine)
        m.texteOrigine = tr("Revenir au nom d’origine (%@)", *m.origine);
    return m;
}

void reveler(Etat& etat, const QList<Patch>& patches)
{
    etat.reveler(patches);
}

void renommer(Etat& etat, const QString& editeur, const QString& banque)
{
    etat.setNomBanque(banque);
    etat.setRenommage(BanqueRef{editeur, banque});
}

void revenir(Etat& etat, const QString& editeur, const QString& banque, const QString& origine)
{
    etat.bib().renommerBanque(editeur, banque, origine);
    // When the restored banque is the open one, the selection follows it under its original name.
    if (etat.banque() == banque)
        etat.setBanque(origine);
}

QString choisirUneBanque()
{
    return tr("Choisissez une banque.");
}

QString choisirUnEditeur()
{
    return tr("Choisissez un éditeur.");
}

} // namespace Details
