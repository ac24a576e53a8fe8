/*
 * Filters a bank's patches down to those the builder can make, derives the button's label, caption
 * and visibility from them and the state, and starts the state's run. bouton() and creer() both
 * work from the list creables() returns, so the button and the menu offer the same instruments.
 */
#include "ui/generation.h"

#include "state/etat.h"
#include "library/bibliotheque.h"
#include "platform/localisation.h"

#include <algorithm>

namespace Generation {

QList<Patch> creables(const QList<Patch>& patches)
{
    QList<Patch> out;
    for (const Patch& p : patches) {
        // Spitfire patches pass only while kSpitfireActif is true; with it false they never pass,
        // and bouton() raises the banner instead.
        if (p.source == u"Kontakt" || p.source == u"SINE" || (kSpitfireActif && p.source == u"Spitfire"))
            out.append(p);
    }
    return out;
}

qsizetype nbKontakt(const QList<Patch>& creables)
{
    return std::count_if(creables.cbegin(), creables.cend(), [](const Patch& p) { return p.source == u"Kontakt"; });
}

bool spitfire(const QList<Patch>& patches)
{
    return std::any_of(patches.cbegin(), patches.cend(), [](const Patch& p) { return p.source == u"Spitfire"; });
}

QString libelle(qsizetype creables)
{
    return tr("Créer les patches de cette banque (%lld)", creables);
}

QString legende(qsizetype kontakt)
{
    if (kontakt > 0)
        return Etat::dureeKontakt(kontakt);
    return tr("SINE : quelques secondes, sans ouvrir Logic");
}

Bouton bouton(const Etat& etat, const QList<Patch>& patches)
{
    Bouton b;
    if (etat.bib().onglet() != Bibliotheque::kOngletLibraries)
        return b;
    b.creables = creables(patches);
    b.bandeau = spitfire(patches) && !kSpitfireActif;
    b.rangee = !b.creables.isEmpty();
    b.actif = !etat.enCours();
    b.libelle = libelle(b.creables.size());
    b.legende = legende(nbKontakt(b.creables));
    return b;
}

void creer(Etat& etat, const QList<Patch>& creables)
{
    // An empty list or a run already going on leaves the state untouched, so a late click does
    // nothing.
    if (creables.isEmpty() || etat.enCours())
        return;
    etat.creer(creables, std::nullopt);
}

} // namespace Generation
