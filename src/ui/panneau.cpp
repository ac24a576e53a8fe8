/*
 * Keeps the template panel's rules as plain functions over Etat, plus Choix, which holds the
 * selected row identifiers and the Shift anchor. Choix::cliquer flattens the groups through
 * ordre() to find a range. retirer() maps the selected identifiers back to patches through
 * etat.groupes(), unticks them with Etat::cocher and clears the selection. vider() and lancer()
 * check again the enabled condition their buttons show before acting.
 */
#include "ui/panneau.h"

#include "platform/defaults.h"
#include "platform/localisation.h"

#include <QFileInfo>

#include <algorithm>

namespace Panneau {

QStringList ordre(const QList<BuildGroup>& groupes)
{
    QStringList ids;
    for (const BuildGroup& g : groupes) {
        for (const Patch& p : g.patches)
            ids.append(p.id());
    }
    return ids;
}

// Example: rows a, b, c, d with anchor b; a Shift-click on d adds b, c and d and makes d the
// anchor. If either row is no longer listed (indexOf gives -1), the click falls back to a plain
// toggle.
void Choix::cliquer(const QList<BuildGroup>& groupes, const QString& id, bool shift)
{
    bool plage = false;
    if (shift && m_dernierClic) {
        const QStringList ids = ordre(groupes);
        const qsizetype i = ids.indexOf(*m_dernierClic);
        const qsizetype j = ids.indexOf(id);
        if (i >= 0 && j >= 0) {
            for (qsizetype k = std::min(i, j); k <= std::max(i, j); ++k)
                m_choisis.insert(ids.at(k));
            plage = true;
        }
    }
    if (!plage) {
        // remove() answers false when the row was not selected, so one call both unselects and
        // detects the case that needs an insert.
        if (!m_choisis.remove(id))
            m_choisis.insert(id);
    }
    m_dernierClic = id;
}

void Choix::cliquerFamille(const BuildGroup& groupe)
{
    // all_of is true for a family without patches, and the loop then changes nothing.
    const bool tous = std::all_of(groupe.patches.begin(), groupe.patches.end(),
                                  [this](const Patch& p) { return m_choisis.contains(p.id()); });
    for (const Patch& p : groupe.patches) {
        if (tous)
            m_choisis.remove(p.id());
        else
            m_choisis.insert(p.id());
    }
}

void Choix::deselectionner()
{
    m_choisis.clear();
    m_dernierClic.reset();
}

qsizetype Choix::retirer(Etat& etat)
{
    if (m_choisis.isEmpty())
        return 0;
    QList<Patch> retires;
    // Walking the groups rather than the selected set keeps the unticked patches in screen order
    // and skips identifiers that no longer match a row.
    for (const BuildGroup& g : etat.groupes()) {
        for (const Patch& p : g.patches) {
            if (m_choisis.contains(p.id()))
                retires.append(p);
        }
    }
    if (!retires.isEmpty())
        etat.cocher(retires, false);
    // The selection is cleared even when nothing matched, so stale identifiers do not linger.
    deselectionner();
    return retires.size();
}

// ---- Header ------------------------------------------------------------------------

QString sousTitre(const Etat& etat)
{
    if (etat.modeleCourant())
        return ::tr("Modèle : %@", *etat.modeleCourant());
    return ::tr("%lld piste(s)", qint64(etat.selection().size()));
}

bool corbeilleActive(const Etat& etat)
{
    return !etat.selection().isEmpty() && !etat.enCours();
}

void vider(Etat& etat)
{
    // Same condition as the trash button, so nothing is cleared while a run is on.
    if (!corbeilleActive(etat))
        return;
    etat.viderSelection();
    etat.effacerBilan();
}

// ---- Options -------------------------------------------------------------------------

bool modeBuild(const QString& mode)
{
    return mode == u"build";
}

const QList<Interrupteur>& interrupteurs()
{
    // Built once on first call. The retrait flags indent parBanque under trackStacks and effets
    // under importStems.
    static const QList<Interrupteur> liste{
        {Etat::Option::trackStacks, "Une Track Stack de sommation par famille", false},
        {Etat::Option::parBanque, "…avec une pile par banque à l’intérieur (Cordes › Berlin Strings)", true},
        {Etat::Option::stems, "Sortie des piles vers les stems (Bus 100 et plus)", false},
        {Etat::Option::importStems, "Importer le modèle de stems s’il manque", false},
        {Etat::Option::effets, "…avec les bus d’effets (Reverb 1-2, Délai, FX)", true},
        {Etat::Option::enregistrerPatches, "Enregistrer en patch les instruments sans patch", false},
    };
    return liste;
}

bool actif(Etat::Option option, const Etat& etat)
{
    // The switches form a chain. With trackStacks on and stems off, parBanque and stems can be
    // flipped, but importStems and effets cannot.
    switch (option) {
    case Etat::Option::parBanque:
    case Etat::Option::stems:
        return etat.trackStacks();
    case Etat::Option::importStems:
        return etat.trackStacks() && etat.stems();
    case Etat::Option::effets:
        return etat.trackStacks() && etat.stems() && etat.importStems();
    default:
        return true;
    }
}

// ---- Run button ----------------------------------------------------------------------

bool boutonActif(const Etat& etat)
{
    return !etat.selection().isEmpty() && !etat.enCours();
}

bool boutonPlein(const Etat& etat)
{
    return !etat.selection().isEmpty();
}

QString texteBouton(const Etat& etat, bool build, const QDateTime& maintenant)
{
    if (etat.enCours()) {
        QString texte = ::tr("Création en cours…");
        // msecsTo gives milliseconds, so a run begun 90500 ms ago passes 90.5 seconds to
        // Etat::duree.
        if (etat.debutCreation())
            texte += QStringLiteral("  ") + Etat::duree(double(etat.debutCreation()->msecsTo(maintenant)) / 1000.0);
        return texte;
    }
    return build ? ::tr("Créer dans Logic") : ::tr("Créer un nouveau projet");
}

void lancer(Etat& etat, bool build)
{
    if (!boutonActif(etat))
        return;
    if (build)
        etat.creer(std::nullopt, std::nullopt);
    else
        etat.creerProjetDirect();
}

// ---- Progress ------------------------------------------------------------------------

QStringList dernieresLignes(const QStringList& journal, qsizetype n)
{
    if (n <= 0)
        return {};
    // Example: 250 lines with n = 200 gives mid(50), the lines at indexes 50 to 249.
    return journal.size() <= n ? journal : journal.mid(journal.size() - n);
}

// ---- Build tips ----------------------------------------------------------------------

bool astuceVisible(bool build)
{
    // The flag is stored by masquerAstuce() and read from user defaults at each call, so a
    // dismissal survives a restart.
    return build && !tt::Defaults::boolValue(kCleAstuce, false);
}

void masquerAstuce()
{
    tt::Defaults::setValue(kCleAstuce, true);
}

} // namespace Panneau

namespace MenuModeles {

QList<Entree> entrees(const Etat& etat)
{
    QList<Entree> liste;
    liste.append({Entree::Genre::enregistrer, ::tr("Enregistrer comme modèle…"), {}, !etat.selection().isEmpty()});
    if (!etat.modeles().isEmpty()) {
        liste.append(Entree{});
        for (const QString& chemin : etat.modeles())
            liste.append({Entree::Genre::modele, QFileInfo(chemin).completeBaseName(), chemin, true});
    }
    liste.append(Entree{});
    liste.append({Entree::Genre::toutVider, ::tr("Tout vider"), {}, true});
    return liste;
}

QString nomPropose(const Etat& etat)
{
    return etat.modeleCourant().value_or(QString());
}

void toutVider(Etat& etat)
{
    // Unlike Panneau::vider, this is not gated by a run and keeps the summary.
    etat.viderSelection();
}

} // namespace MenuModeles
