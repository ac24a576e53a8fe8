/*
 * Builds an orchestral project inside a copied skeleton by editing its chunk list directly.
 * creerOrchestralDepuis() opens the copy and takes the instrument tracks in track order. It turns
 * them into a model for disposer() and placer(), and placer() acts on the chunks through
 * ActionsProjet, which shares one Tables and the build's Contexte. Afterwards it rewrites levels,
 * flags and positions, puts the tracks back into the list slots that instrument tracks held, saves
 * the project and writes the description file. creerOrchestral() repeats this over the skeletons
 * until a result has no full bank and no bank without its own sub-stack.
 */
#include "project/orchestral.h"

#include "project/chargement.h"
#include "project/fiche.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ProjetDirect {

namespace {

// The skeleton's tables, built once per try.
struct Tables {
    QHash<qint64, MorceauPtr> envis;  // Envi object number → Envi
    // This is the inverse of Libres::env. Only Envis that store a key appear here, so a track
    // whose Envi has no key finds no strip.
    QHash<qint64, qint64> cles;       // Envi object number → key
    // Shrinks as ActionsProjet::charger() loads strips. Once a strip has received a patch,
    // tranche() no longer offers it.
    QHash<qint64, MorceauPtr> libres; // strip number → free strip
    QHash<qint64, MorceauPtr> toutes; // strip number → strip

    explicit Tables(const Morceaux& liste)
        : envis(enviParObjet(liste))
    {
        const Libres l = pistesLibres(liste);
        for (auto it = l.env.constBegin(); it != l.env.constEnd(); ++it)
            cles.insert(objetEnvi(**it), it.key());
        for (const MorceauPtr& m : l.libres)
            libres.insert(numeroTranche(*m), m);
        // Holds every AuCO long enough, whether free or not, so that trancheDe() also reaches
        // strips that already hold a patch or a plug-in state.
        for (const MorceauPtr& m : liste)
            if (m->est(Tag::auco) && m->corps.size() >= kTrancheMin && m->entete.size() >= kTailleEntete)
                toutes.insert(numeroTranche(*m), m);
    }

    QString nomPiste(const Morceau& trak) const
    {
        // Empty when the track's Envi object is not in the table.
        const MorceauPtr envi = envis.value(enviDePiste(trak));
        return envi ? nomEnvi(*envi) : QString();
    }
};

// The placement's actions on the chunk list of one try.
class ActionsProjet final : public IActions {
public:
    // Holds references only. The track list, tables, chunk list and context must outlive it, and
    // charger() changes both `tables` and `liste`.
    ActionsProjet(const Morceaux& pistes, Tables& tables, Morceaux& liste, Contexte& contexte)
        : m_pistes(pistes)
        , m_tables(tables)
        , m_liste(liste)
        , m_contexte(contexte)
    {
    }

    // Tracks and strips reach placer() as small integers. `piste` indexes m_pistes, and the
    // returned number indexes m_tranches, or is -1 when the track has no strip of that kind.
    int tranche(int piste) const override { return id(dans(m_tables.libres, piste)); }
    int trancheDe(int piste) const override { return id(dans(m_tables.toutes, piste)); }

    void renommer(int piste, const QString& nom) override
    {
        if (const MorceauPtr envi = m_tables.envis.value(enviDePiste(*m_pistes[piste])))
            renommerEnvi(*envi, nom, {});
    }

    // `de` and `vers` must be numbers that tranche() or trancheDe() returned earlier.
    void copierSortie(int de, int vers) override { ProjetDirect::copierSortie(*m_tranches[de], *m_tranches[vers]); }

    void poserNiveau(int piste, int niveau) override { poserNiveauPiste(*m_pistes[piste], niveau); }

    // An Erreur fills `raison`, while an Echec leaves it as it was; both return false. Any other
    // exception leaves the build. Only a successful load removes the strip from the free table.
    bool charger(const Patch& patch, int t, Raison& raison) override
    {
        const MorceauPtr tranche = m_tranches[t];
        try {
            ProjetDirect::charger(patch.path, patch.name, tranche, m_liste, m_contexte);
        } catch (const Erreur& e) {
            // The summary says why after the patch's name.
            raison = e.raison();
            return false;
        } catch (const Echec&) {
            return false;
        }
        m_tables.libres.remove(numeroTranche(*tranche));
        return true;
    }

private:
    // Follows the chain track → Envi object number → key → strip with that number in `table`.
    // Returns nullptr when the Envi stores no key or no strip has that number.
    MorceauPtr dans(const QHash<qint64, MorceauPtr>& table, int piste) const
    {
        const auto cle = m_tables.cles.constFind(enviDePiste(*m_pistes[piste]));
        return cle == m_tables.cles.constEnd() ? nullptr : table.value(*cle);
    }

    // Numbers strips by identity, in the order they are first asked for. The first strip asked for
    // gets 0, and asking for it again returns 0 again. The members are mutable so that the const
    // queries can grow the table.
    int id(const MorceauPtr& tranche) const
    {
        if (!tranche)
            return -1;
        const auto it = m_ids.constFind(tranche.get());
        if (it != m_ids.constEnd())
            return *it;
        m_tranches.push_back(tranche);
        const int nouveau = int(m_tranches.size() - 1);
        m_ids.insert(tranche.get(), nouveau);
        return nouveau;
    }

    const Morceaux& m_pistes;
    Tables& m_tables;
    Morceaux& m_liste;
    Contexte& m_contexte;
    mutable Morceaux m_tranches;
    mutable QHash<const Morceau*, int> m_ids;
};

double secondes(const QElapsedTimer& chrono) { return double(chrono.nsecsElapsed()) / 1e9; }

} // namespace

Morceaux pistesInstrument(const Morceaux& liste)
{
    Morceaux pistes;
    for (const MorceauPtr& m : liste)
        if (estPisteInstrument(*m))
            pistes.push_back(m);
    // The sort is stable, so tracks with equal positions keep their chunk order.
    std::stable_sort(pistes.begin(), pistes.end(),
                     [](const MorceauPtr& a, const MorceauPtr& b) { return positionPiste(*a) < positionPiste(*b); });
    return pistes;
}

QList<PisteModele> modelePistes(const Morceaux& pistes, const Morceaux& liste)
{
    const QHash<qint64, MorceauPtr> envis = enviParObjet(liste);
    QList<PisteModele> modele;
    modele.reserve(qsizetype(pistes.size()));
    for (const MorceauPtr& trak : pistes) {
        const MorceauPtr envi = envis.value(enviDePiste(*trak));
        // The model keeps the order of `pistes`. The same index therefore names the same track in
        // the model, in the placement and in ActionsProjet.
        modele.append({envi ? nomEnvi(*envi) : QString(), int(niveauPiste(*trak)), estTetePile(*trak),
                       estReserve(*trak, envis)});
    }
    return modele;
}

Bilan creerOrchestralDepuis(const QList<Patch>& patches, const QString& squelette, const QString& destination,
                            bool couleur)
{
    QElapsedTimer chrono;
    chrono.start();
    // The copy happens outside the try, so a copy that throws leaves without calling
    // supprimerCopie().
    copierSquelette(squelette, destination);
    try {
        Bilan bilan;
        bilan.squelette = tt::text::nfc(QFileInfo(squelette).completeBaseName());

        const QString fichier = donneesCopie(destination);
        Projet projet = ouvrirProjet(fichier);
        Morceaux& liste = projet.morceaux;

        const Morceaux pistes = pistesInstrument(liste);
        const QList<PisteModele> modele = modelePistes(pistes, liste);
        const Disposition disposition = disposer(modele);
        // A layout with no family gives no stack to place patches into. The try fails and its copy
        // is removed.
        if (disposition.familles.isEmpty())
            throw Erreur::illisible(QStringLiteral("piles"));

        // Built after the layout, from the same list that ActionsProjet will change.
        Tables tables(liste);
        Contexte contexte;
        ActionsProjet actions(pistes, tables, liste, contexte);
        const Placement placement = placer(patches, disposition, modele, actions, bilan);

        const QList<Rang> ordre = nouvelOrdre(disposition, placement);
        const int nombre = int(pistes.size());
        Q_ASSERT_X(partitionExacte(disposition, placement, ordre, nombre), "creerOrchestral",
                   "an instrument track is placed twice or lost");
        QSet<int> vues;
        for (const Rang& r : ordre)
            vues.insert(r.piste);
        // This check runs in every build. Each track index must appear exactly once, and the
        // reinsertion below relies on that.
        if (ordre.size() != nombre || vues.size() != nombre)
            throw Erreur::illisible(QStringLiteral("ordre des pistes (%1/%2)").arg(ordre.size()).arg(nombre));

        // Stack flags are cleared on every stack main track before the new order sets its own.
        // Unused stem tracks are then set aside.
        for (const MorceauPtr& trak : pistes)
            effacerDrapeauPile(*trak);
        for (int piste : stemsInutiles(disposition, placement, modele))
            marquerMiseDeCote(*pistes[piste]);

        // The new order: levels, flags and positions, then the tracks go back into
        // the places instrument tracks hold in the chunk list.
        Morceaux ranges;
        ranges.reserve(pistes.size());
        for (int i = 0; i < ordre.size(); ++i) {
            const Rang& r = ordre[i];
            const MorceauPtr& trak = pistes[r.piste];
            if (r.niveau >= 0)
                poserNiveauPiste(*trak, r.niveau);
            if (r.deCote)
                marquerMiseDeCote(*trak);
            poserPositionPiste(*trak, i);
            ranges.push_back(trak);
        }
        QSet<const Morceau*> places;
        for (const MorceauPtr& trak : pistes)
            places.insert(trak.get());
        // Chunks that are not instrument tracks keep their places. Example: the list [Song, Ta,
        // Envi, Tb] with `ranges` [Tb, Ta] becomes [Song, Tb, Envi, Ta]. `ranges` holds one entry
        // per instrument track, as checked above.
        auto suivante = ranges.begin();
        for (MorceauPtr& m : liste)
            if (places.contains(m.get()))
                m = *suivante++;

        if (disposition.reserve >= 0)
            bilan.reserve = tables.nomPiste(*pistes[disposition.groupes[disposition.reserve].tete]);

        enregistrerProjet(projet, fichier);
        // Measured before the description file is written, so writing it is not counted.
        bilan.duree = secondes(chrono);

        QStringList vides;
        for (const MiseDeCote& m : placement.deCote)
            vides.append(tables.nomPiste(*pistes[m.piste]));
        // The description is written only after the project is saved. If writing it throws, the
        // catch below still removes the whole copy.
        ecrireFiche(destination, fiche(bilan, placement.places, vides, couleur, tt::clock().now()));
        return bilan;
    } catch (...) {
        // Removes what this try created, then rethrows the same exception.
        supprimerCopie(destination);
        throw;
    }
}

Bilan creerOrchestral(const QList<Patch>& patches, const QString& destination, bool couleur)
{
    const QStringList squelettes = squelettesOrchestraux();
    if (squelettes.isEmpty())
        throw Erreur::squelette();
    for (qsizetype i = 0; i < squelettes.size(); ++i) {
        Bilan bilan = creerOrchestralDepuis(patches, squelettes[i], destination, couleur);
        // A result is kept when no bank is full and none lacks its own sub-stack. The last
        // skeleton's result is kept whatever it holds. An exception from any try ends the loop at
        // once.
        if ((bilan.pleines.empty() && bilan.sansSousPile.empty()) || i == squelettes.size() - 1)
            return bilan;
        // This run made the destination: it may start again from the next skeleton.
        supprimerCopie(destination);
    }
    // The list is not empty, and the pass at the last index always returns.
    Q_UNREACHABLE();
}

} // namespace ProjetDirect
