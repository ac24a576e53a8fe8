/*
 * Lays out a project's template tracks and places patches into them. disposer reads a flat list of
 * tracks with levels into groups, family stacks (with sub-stacks and direct tracks) and a reserve
 * group. placer sends each Logic patch to a family stack by its stem, bank by bank into a
 * sub-stack or the direct tracks, borrowing tracks from the stacks that receive nothing, and
 * records what is set aside. nouvelOrdre turns that placement into the new track order and
 * partitionExacte checks that order; stemsInutiles finds stem-folder tracks matching unused
 * families. All strip work goes through IActions.
 */
#include "project/disposition.h"

#include "project/pistes.h"

#include "platform/localisation.h"
#include "platform/text.h"

#include <QSet>

#include <algorithm>

namespace ProjetDirect {

Disposition disposer(const QList<PisteModele>& pistes)
{
    Disposition d;
    for (int i = 0; i < pistes.size(); ++i) {
        // A level-0 track opens a group; tracks before the first group head belong to no group and
        // go to horsGroupe.
        if (pistes[i].niveau == 0)
            d.groupes.append(Groupe{i, {}});
        else if (d.groupes.isEmpty())
            d.horsGroupe.append(i);
        else
            d.groupes.last().membres.append(i);
    }
    for (int g = 0; g < d.groupes.size(); ++g) {
        const Groupe& groupe = d.groupes[g];
        const PisteModele& tete = pistes[groupe.tete];
        // Only a head marked tete and not reserve makes a family stack; a reserve head is not a
        // family even if marked tete.
        if (tete.tete && !tete.reserve) {
            PileFamille pile;
            pile.groupe = g;
            pile.tete = groupe.tete;
            pile.membres = groupe.membres;
            for (int m : groupe.membres) {
                const PisteModele& piste = pistes[m];
                // A level-1 head opens a sub-stack; deeper tracks join the last sub-stack opened,
                // and those before any sub-stack are set apart in ecartees.
                if (piste.niveau == 1 && piste.tete)
                    pile.sousPiles.append(SousPile{m, {}});
                else if (piste.niveau >= 2) {
                    if (pile.sousPiles.isEmpty())
                        pile.ecartees.append(m);
                    else
                        pile.sousPiles.last().membres.append(m);
                } else {
                    pile.directes.append(m);
                }
            }
            d.familles.append(pile);
        } else if (tete.reserve && d.reserve < 0) {
            d.reserve = g;
        }
    }
    return d;
}

int dossierStems(const Disposition& d, const QList<PisteModele>& pistes)
{
    QSet<int> familles;
    for (const PileFamille& pile : d.familles)
        familles.insert(pile.groupe);
    for (int g = 0; g < d.groupes.size(); ++g)
        if (!familles.contains(g) && LogicNom::fold(pistes[d.groupes[g].tete].nom).contains(u"stem"))
            return g;
    return -1;
}

QString cleNom(const QString& nom)
{
    // Keeps the first four alphabetic code points of the folded name, skipping spaces, digits and
    // punctuation: a folded "ac. gtr 2" gives "acgt". Shorter names give a shorter key.
    const QString plie = LogicNom::fold(nom);
    QString cle;
    for (char32_t cp : plie.toUcs4()) {
        if (!tt::text::isAlphabetic(cp))
            continue;
        cle += QString::fromUcs4(&cp, 1);
        if (cle.toUcs4().size() == 4)
            break;
    }
    return cle;
}

int indexFamille(const Patch& patch, int piles)
{
    const QString cle = Familles::stem(patch.family).key;
    const QList<Stem>& stems = Familles::stems();
    // The stem's position in Familles::stems() picks the family stack, clamped to the last stack:
    // with 3 stacks, index 5 gives 2. An unknown stem also goes to the last stack.
    for (int i = 0; i < stems.size(); ++i)
        if (stems[i].key == cle)
            return std::min(i, piles - 1);
    return piles - 1;
}

QString banqueDe(const Patch& patch)
{
    // The origin bank wins over the bank, and the vendor is the last resort, so every patch gets
    // some grouping key.
    if (!patch.banqueOrigine.isEmpty())
        return patch.banqueOrigine;
    if (!patch.bank.isEmpty())
        return patch.bank;
    return patch.vendor;
}

namespace {

// One placement: the stages of placer() over the state they share.
class Placeur {
public:
    Placeur(const Disposition& disposition, const QList<PisteModele>& pistes, IActions& actions, Bilan& bilan)
        : m_disposition(disposition)
        , m_pistes(pistes)
        , m_actions(actions)
        , m_bilan(bilan)
        , m_nombre(int(disposition.familles.size()))
    {
        // One flag and one track order per family stack, indexed like disposition.familles.
        m_placement.utilisees = QList<bool>(m_nombre, false);
        m_placement.ordres = QList<QList<int>>(m_nombre);
    }

    Placement placer(const QList<Patch>& entrees)
    {
        const QList<Patch> patches = patchesLogic(entrees);
        // With no family stack there is nowhere to place anything, so every Logic patch is ignored
        // as having no track.
        if (m_nombre == 0) {
            for (const Patch& p : patches)
                m_bilan.ignorer(p.name, {Raison::Motif::sansPiste});
            return m_placement;
        }
        QList<int> familles;
        for (const Patch& p : patches) {
            familles.append(indexFamille(p, m_nombre));
            m_placement.utilisees[familles.last()] = true;
        }
        // Must run after every patch's family is known, since the spare pool is built only from
        // the stacks that receive nothing.
        reunirRechange();
        for (int f = 0; f < m_nombre; ++f)
            if (m_placement.utilisees[f])
                remplirFamille(f, patches, familles);
        mettreDeCoteFamillesInutilisees();
        return m_placement;
    }

private:
    // Only Logic patches are placed; the others are listed as ignored.
    QList<Patch> patchesLogic(const QList<Patch>& entrees)
    {
        QList<Patch> patches;
        for (const Patch& p : entrees) {
            if (p.estPatch())
                patches.append(p);
            else
                m_bilan.ignorer(p.name, {Raison::Motif::sansPatch});
        }
        return patches;
    }

    // A track counts as free when IActions gives it a strip index of 0 or more.
    bool libre(int piste) const { return m_actions.tranche(piste) >= 0; }

    // The spare pool: the sub-stacks and free level-1 tracks of the family stacks
    // that receive nothing; the spare tracks are the free members of the spare
    // sub-stacks after their first, then those level-1 tracks.
    void reunirRechange()
    {
        QList<int> directesDeRechange;
        for (int f = 0; f < m_nombre; ++f) {
            if (m_placement.utilisees[f])
                continue;
            for (int m : m_disposition.familles[f].membres) {
                const PisteModele& piste = m_pistes[m];
                // A level-1 head opens a spare sub-stack; a level-2 track before any spare
                // sub-stack has none to join and is left out of the pool.
                if (piste.niveau == 1 && piste.tete)
                    m_sousPilesDeRechange.append(SousPile{m, {}});
                else if (piste.niveau == 1) {
                    if (libre(m))
                        directesDeRechange.append(m);
                } else if (piste.niveau >= 2 && !m_sousPilesDeRechange.isEmpty()) {
                    m_sousPilesDeRechange.last().membres.append(m);
                }
            }
        }
        // The first member of each spare sub-stack stays out of the track pool; the level-1 tracks
        // are appended last, so takeLast uses them before any sub-stack member.
        for (const SousPile& s : std::as_const(m_sousPilesDeRechange))
            for (int i = 1; i < s.membres.size(); ++i)
                if (libre(s.membres[i]))
                    m_pistesDeRechange.append(s.membres[i]);
        m_pistesDeRechange += directesDeRechange;
    }

    // Loads a patch into a track's free strip; a failure lists the patch as ignored.
    bool charger(const Patch& patch, int piste)
    {
        const int tranche = m_actions.tranche(piste);
        if (tranche < 0) {
            m_bilan.ignorer(patch.name, {Raison::Motif::sansPiste});
            return false;
        }
        Raison raison;
        // The reason comes back through the out parameter, so the ignored entry carries why
        // IActions refused the patch.
        if (!m_actions.charger(patch, tranche, raison)) {
            m_bilan.ignorer(patch.name, raison);
            return false;
        }
        m_chargees.insert(piste);
        ++m_bilan.pistes;
        m_placement.places.append(patch);
        return true;
    }

    // Borrowing: a family stack left without a sub-stack takes the first spare one
    // that still has a free member, its members moving under it.
    void emprunterSousPile(int modelePile, QList<SousPile>& sousPiles)
    {
        const auto aUnMembreLibre = [&](const SousPile& s) {
            return std::any_of(s.membres.begin(), s.membres.end(),
                               [&](int m) { return libre(m) && !m_empruntees.contains(m); });
        };
        const auto it = std::find_if(m_sousPilesDeRechange.begin(), m_sousPilesDeRechange.end(), aUnMembreLibre);
        // Only the first spare sub-stack with a free member not yet borrowed is considered; if its
        // head has no strip, nothing is borrowed this time.
        if (it == m_sousPilesDeRechange.end() || m_actions.trancheDe(it->tete) < 0)
            return;
        SousPile empruntee = *it;
        m_sousPilesDeRechange.erase(it);
        // Members already borrowed one by one stay where they went.
        empruntee.membres.removeIf([&](int m) { return m_empruntees.contains(m); });
        // The borrowed head takes the family stack's model output routing, then it and its members
        // are re-levelled under the stack.
        m_actions.copierSortie(modelePile, m_actions.trancheDe(empruntee.tete));
        m_empruntees.insert(empruntee.tete);
        for (int m : std::as_const(empruntee.membres)) {
            m_empruntees.insert(m);
            m_actions.poserNiveau(m, 2);
            // Removed from the track pool so the same track cannot be borrowed twice.
            m_pistesDeRechange.removeAll(m);
        }
        m_actions.poserNiveau(empruntee.tete, 1);
        sousPiles.append(empruntee);
        ++m_bilan.empruntees;
    }

    // One more track for a sub-stack that is too small: a free member of the family
    // stack's other sub-stacks (from the last), else one of its own free direct
    // tracks (from the last), else a spare track; -1 when none is left.
    int prendrePiste(QList<SousPile>& sousPiles, QList<int>& directes)
    {
        // Other sub-stacks give up free members first, scanning both the sub-stacks and their
        // members from the end.
        for (qsizetype i = sousPiles.size() - 1; i >= 0; --i) {
            QList<int>& membres = sousPiles[i].membres;
            for (qsizetype j = membres.size() - 1; j >= 0; --j)
                if (libre(membres[j]))
                    return membres.takeAt(j);
        }
        for (qsizetype j = directes.size() - 1; j >= 0; --j)
            if (libre(directes[j]) && !m_chargees.contains(directes[j]))
                return directes.takeAt(j);
        if (!m_pistesDeRechange.isEmpty()) {
            // Only a track from the spare pool is recorded as borrowed; tracks from the stack's
            // own sub-stacks or directs are not.
            const int prise = m_pistesDeRechange.takeLast();
            m_empruntees.insert(prise);
            return prise;
        }
        return -1;
    }

    // Filling a sub-stack: it takes the bank's name and its patches, borrowing
    // tracks until it holds them all or nothing is left; its other tracks are set
    // aside.
    void remplirSousPile(SousPile sousPile, const QString& banque, const QList<Patch>& lot, QList<SousPile>& sousPiles,
                         QList<int>& directes, QList<int>& ordre)
    {
        m_actions.renommer(sousPile.tete, banque);
        QList<int> libres;
        for (int m : std::as_const(sousPile.membres))
            if (libre(m))
                libres.append(m);
        // The model routing is the first member's strip, taken whether or not that member is free;
        // -1 when the sub-stack is empty or that member has no strip.
        const int modele = sousPile.membres.isEmpty() ? -1 : m_actions.tranche(sousPile.membres.first());

        while (libres.size() < lot.size()) {
            const int prise = prendrePiste(sousPiles, directes);
            if (prise < 0)
                break;
            // Each added track becomes a level-2 member, takes the model routing when there is
            // one, and counts as a borrowing even when it came from this same family stack.
            m_actions.poserNiveau(prise, 2);
            if (modele >= 0) {
                const int tranche = m_actions.tranche(prise);
                if (tranche >= 0)
                    m_actions.copierSortie(modele, tranche);
            }
            libres.append(prise);
            // sousPile is a copy, so added members live only for this fill; prendrePiste already
            // removed them from their source lists.
            sousPile.membres.append(prise);
            ++m_bilan.empruntees;
        }

        ordre.append(sousPile.tete);
        // Patches pair with free tracks in order: 4 tracks and 6 patches load the first 4, and the
        // last 2 are ignored as the stack being too small.
        const qsizetype paires = std::min(libres.size(), lot.size());
        for (qsizetype i = 0; i < paires; ++i)
            if (charger(lot[i], libres[i]))
                ordre.append(libres[i]);
        if (libres.size() < lot.size()) {
            for (qsizetype i = libres.size(); i < lot.size(); ++i)
                m_bilan.ignorer(lot[i].name, {Raison::Motif::pileTropPetite});
            m_bilan.pleines.insert(banque);
        }
        // Every member left without a patch, free or not, is set aside at level 1.
        for (int m : std::as_const(sousPile.membres))
            if (!m_chargees.contains(m))
                m_placement.deCote.append(MiseDeCote{m, 1});
    }

    // Direct tracks: a bank without a sub-stack goes into the family stack's own
    // free level-1 tracks, borrowing spare tracks when they run out.
    void remplirDirectes(int f, const QString& banque, const QList<Patch>& lot, const QList<int>& directes,
                         int modeleDirect, QList<int>& ordre)
    {
        m_bilan.sansSousPile.insert(banque);
        for (const Patch& p : lot) {
            int piste = -1;
            for (int m : directes) {
                if (libre(m) && !m_chargees.contains(m)) {
                    piste = m;
                    break;
                }
            }
            // A spare track is borrowed only when the stack has a direct-track model to copy
            // routing from.
            if (piste < 0 && modeleDirect >= 0 && !m_pistesDeRechange.isEmpty()) {
                // The candidate leaves the pool even when it has no strip; the patch is then
                // ignored.
                const int candidate = m_pistesDeRechange.takeLast();
                const int tranche = m_actions.tranche(candidate);
                if (tranche >= 0) {
                    m_actions.poserNiveau(candidate, 1);
                    m_empruntees.insert(candidate);
                    m_actions.copierSortie(modeleDirect, tranche);
                    ++m_bilan.empruntees;
                    piste = candidate;
                }
            }
            if (piste < 0) {
                m_bilan.ignorer(p.name, {Raison::Motif::pileTropPetite});
                const QList<Stem>& stems = Familles::stems();
                // With no bank name to report, the stack is named by its stem label, the index
                // clamped to the last stem.
                m_bilan.pleines.insert(::tr(stems[std::min<qsizetype>(f, stems.size() - 1)].label));
                continue;
            }
            if (charger(p, piste))
                ordre.append(piste);
            else if (m_empruntees.contains(piste) && !directes.contains(piste))
                m_placement.deCote.append(MiseDeCote{piste, 1});
        }
    }

    // One family stack that receives patches, bank by bank in the order of the
    // patches; what it does not use is set aside.
    void remplirFamille(int f, const QList<Patch>& patches, const QList<int>& familles)
    {
        const PileFamille& pile = m_disposition.familles[f];
        // Local copies: sub-stacks are consumed and directs shrink as this stack fills, leaving
        // the Disposition as it was.
        QList<SousPile> sousPiles = pile.sousPiles;
        QList<int> directes = pile.directes;
        QList<int>& ordre = m_placement.ordres[f];

        // Model strips, chosen before anything of this stack is loaded.
        int modelePile = sousPiles.isEmpty() ? -1 : m_actions.trancheDe(sousPiles.first().tete);
        if (modelePile < 0 && !directes.isEmpty())
            modelePile = m_actions.tranche(directes.first());
        const int modeleDirect = directes.isEmpty() ? -1 : m_actions.tranche(directes.first());

        QStringList banques;
        QHash<QString, QList<Patch>> lots;
        // Banks keep the order of their first patch, and each bank's patches keep their input
        // order.
        for (int i = 0; i < patches.size(); ++i) {
            if (familles[i] != f)
                continue;
            const QString banque = banqueDe(patches[i]);
            if (!lots.contains(banque))
                banques.append(banque);
            lots[banque].append(patches[i]);
        }

        for (const QString& banque : std::as_const(banques)) {
            const QList<Patch>& lot = lots[banque];
            // A bank with no sub-stack left first tries to borrow one; without a model routing it
            // goes straight to the direct tracks.
            if (sousPiles.isEmpty() && modelePile >= 0)
                emprunterSousPile(modelePile, sousPiles);
            if (!sousPiles.isEmpty())
                remplirSousPile(sousPiles.takeFirst(), banque, lot, sousPiles, directes, ordre);
            else
                remplirDirectes(f, banque, lot, directes, modeleDirect, ordre);
        }

        // Set aside: the sub-stacks no bank took, and the direct tracks left empty.
        for (const SousPile& s : std::as_const(sousPiles)) {
            // Unused sub-stacks are set aside with their heads at level 1 and their members at
            // level 2.
            m_placement.deCote.append(MiseDeCote{s.tete, 1});
            for (int m : s.membres)
                m_placement.deCote.append(MiseDeCote{m, 2});
        }
        for (int m : std::as_const(directes))
            if (!m_chargees.contains(m))
                m_placement.deCote.append(MiseDeCote{m, 1});
    }

    // Set aside: every family stack that receives nothing, with what was not
    // borrowed from it, one level deeper.
    void mettreDeCoteFamillesInutilisees()
    {
        for (int f = 0; f < m_nombre; ++f) {
            if (m_placement.utilisees[f])
                continue;
            const PileFamille& pile = m_disposition.familles[f];
            m_placement.deCote.append(MiseDeCote{pile.tete, 1});
            for (int m : pile.membres)
                if (!m_empruntees.contains(m))
                    m_placement.deCote.append(MiseDeCote{m, std::min(m_pistes[m].niveau + 1, 255)});
        }
    }

    const Disposition& m_disposition;
    const QList<PisteModele>& m_pistes;
    IActions& m_actions;
    Bilan& m_bilan;
    const int m_nombre;
    Placement m_placement;
    // Used to skip tracks already loaded and to pick out the members to set aside.
    QSet<int> m_chargees;                // tracks that received a patch
    QSet<int> m_empruntees;              // tracks and sub-stack heads taken from the spare pool
    QList<SousPile> m_sousPilesDeRechange;
    // Taken from its end, so the tracks added last to the pool go first.
    QList<int> m_pistesDeRechange;       // taken from its end
};

} // namespace

Placement placer(const QList<Patch>& patches, const Disposition& disposition, const QList<PisteModele>& pistes,
                 IActions& actions, Bilan& bilan)
{
    // A fresh Placeur per call, so no state carries between placements.
    return Placeur(disposition, pistes, actions, bilan).placer(patches);
}

QList<Rang> nouvelOrdre(const Disposition& d, const Placement& p)
{
    QHash<int, int> familleDuGroupe;
    for (int f = 0; f < d.familles.size(); ++f)
        familleDuGroupe.insert(d.familles[f].groupe, f);

    QList<Rang> ordre;
    // Each set-aside track is emitted with its level lowered by decalage, never below 0: level 2
    // with decalage 1 gives 1.
    const auto deCote = [&](int decalage, bool marque) {
        for (const MiseDeCote& m : p.deCote)
            ordre.append(Rang{m.piste, std::max(m.niveau - decalage, 0), marque});
    };
    for (int g = 0; g < d.groupes.size(); ++g) {
        const Groupe& groupe = d.groupes[g];
        const auto famille = familleDuGroupe.constFind(g);
        if (famille != familleDuGroupe.constEnd()) {
            // A family stack that received nothing emits nothing here; its tracks come back only
            // through the set-aside list.
            if (*famille < p.utilisees.size() && p.utilisees[*famille]) {
                ordre.append(Rang{groupe.tete});
                for (int m : p.ordres[*famille])
                    ordre.append(Rang{m});
            }
            continue;
        }
        ordre.append(Rang{groupe.tete});
        for (int m : groupe.membres)
            ordre.append(Rang{m});
        // Set-aside tracks go right after the reserve group with their levels unchanged and no
        // mark.
        if (g == d.reserve)
            deCote(0, false);
    }
    // Without a reserve they go at the end, one level shallower and marked.
    if (d.reserve < 0)
        deCote(1, true);
    return ordre;
}

bool partitionExacte(const Disposition& d, const Placement& p, const QList<Rang>& ordre, int nombre)
{
    QList<int> vus(nombre, 0);
    for (const Rang& r : ordre) {
        // vus[r.piste]++ reads the old count, so a track seen a second time, or one out of range,
        // fails the check.
        if (r.piste < 0 || r.piste >= nombre || vus[r.piste]++)
            return false;
    }
    // Lost tracks are those outside any group and the ecartees of used family stacks, which the
    // order never places.
    QSet<int> perdues(d.horsGroupe.begin(), d.horsGroupe.end());
    for (int f = 0; f < d.familles.size(); ++f)
        if (f < p.utilisees.size() && p.utilisees[f])
            for (int m : d.familles[f].ecartees)
                perdues.insert(m);
    for (int i = 0; i < nombre; ++i)
        if ((vus[i] == 1) == perdues.contains(i))
            return false;
    return true;
}

QList<int> stemsInutiles(const Disposition& d, const Placement& p, const QList<PisteModele>& pistes)
{
    const int dossier = dossierStems(d, pistes);
    if (dossier < 0)
        return {};
    QList<int> res;
    for (int f = 0; f < d.familles.size(); ++f) {
        if (f < p.utilisees.size() && p.utilisees[f])
            continue;
        const QString cle = cleNom(pistes[d.familles[f].tete].nom);
        // A family whose head name gives fewer than four letters is never matched, so short keys
        // cannot match loosely.
        if (cle.toUcs4().size() != 4)
            continue;
        for (int m : d.groupes[dossier].membres) {
            const QString& nom = pistes[m].nom;
            // A leading "stem" (any case) is cut before keying, so a member named "Stem Drums" is
            // keyed from " Drums".
            const QString reste = tt::text::lower(nom).startsWith(u"stem") ? nom.mid(4) : nom;
            if (cleNom(reste) == cle && !res.contains(m))
                res.append(m);
        }
    }
    return res;
}

} // namespace ProjetDirect
