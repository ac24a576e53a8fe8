// Kontakt instruments: the sort into open and older-format instruments, and the
// direct creation of the open ones' patches.

#include "quickpatches/etatsynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/services.h"

#include "disks/etatdisques.h"
#include "library/editeurs.h"
#include "library/noms.h"
#include "readers/creationkontakt.h"

// Keeps the instruments that still need a patch, in input order. An instrument is dropped when its
// name key (Disques::cle) is among cles, or when something already stands at its destination under
// its resolved maker. An empty input gives an empty list.
QList<InstrumentDisque> EtatSynthes::kontaktAFaire(const QList<InstrumentDisque>& instruments, const QSet<QString>& cles)
{
    // The maker table is read once and reused for every instrument in the loop.
    const Editeurs::Table table = Editeurs::table();
    QList<InstrumentDisque> out;
    for (const InstrumentDisque& instrument : instruments) {
        if (cles.contains(Disques::cle(instrument.nom)))
            continue;
        // The disk check also catches patches written after cles was gathered, which the key set
        // cannot know.
        if (Rapides::existe(KontaktRapide::destination(instrument, Editeurs::resoudre(instrument.editeur, table))))
            continue;
        out << instrument;
    }
    return out;
}

// Returns at once while m_kontaktTri holds a value, since a sort is then in progress. Otherwise it
// shows 0/0, runs the service's sort on the pool at utility priority, and reports its progress
// through plusTard. It then hops to the main thread to read the disk index, back to the pool to
// compute the remaining lists, and to the main thread again to publish them.
void EtatSynthes::trierKontakt()
{
    if (m_kontaktTri)
        return;
    // The instrument list is captured by value, so the pool task works on this snapshot rather
    // than on later disk state.
    const QList<InstrumentDisque> liste = disques().instruments();
    setKontaktTri(Avancement{0, 0});

    tt::IServicesRapides& s = services();
    // s is captured by reference, so the services object must outlive every task started here.
    lancer(Rapides::kUtilitaire, [this, &s, liste] {
        // The reader's progress, posted in order; the end is posted after it.
        const KontaktRapide::Tri tri = s.trierKontakt(liste, [this](qint64 fait, qint64 total) {
            plusTard([this, fait, total] { setKontaktTri(Avancement{fait, total}); });
        });
        QList<InstrumentDisque> ouverts;
        QList<InstrumentDisque> anciens;
        for (const InstrumentDisque& instrument : liste) {
            // Only instruments whose reader is Kontakt are kept. An instrument whose path is in
            // both sets lands in both lists.
            if (instrument.lecteur != u"Kontakt")
                continue;
            if (tri.ouverts.contains(instrument.chemin))
                ouverts << instrument;
            if (tri.anciens.contains(instrument.chemin))
                anciens << instrument;
        }
        // The keys of the patches already made: the disk index's, read on the main
        // thread; Logic's patch folder is walked here when the index has none yet.
        plusTard([this, tri, ouverts, anciens] {
            const QSet<QString> avecPatch = disques().avecPatch();
            lancer(Rapides::kUtilitaire, [this, tri, ouverts, anciens, avecPatch] {
                // An empty index set is taken as "no keys yet", so the patch folder is walked
                // instead; the same happens when the index is truly empty.
                const QSet<QString> cles = avecPatch.isEmpty() ? EtatDisques::clesPatches() : avecPatch;
                const QList<InstrumentDisque> restants = kontaktAFaire(ouverts, cles);
                const QList<InstrumentDisque> anciensRestants = kontaktAFaire(anciens, cles);
                plusTard([this, tri, ouverts, anciens, restants, anciensRestants] {
                    QSet<QString> directs = tri.ouverts;
                    // With m_kontakt8 set, the older-format instruments are handed to the disk
                    // state as direct too, together with the open ones.
                    if (m_kontakt8)
                        directs.unite(tri.anciens);
                    disques().setKontaktOuverts(directs);
                    setKontakt(ouverts);
                    setKontaktRestants(restants);
                    setKontaktAnciens(anciens);
                    setAnciensRestants(anciensRestants);
                    // Clearing the progress last hides the sort line on the page and lets
                    // trierKontakt start again.
                    setKontaktTri(std::nullopt);
                });
            });
        });
    });
}

// Returns without doing anything while any Kontakt, reader, SINE or NKS run is under way. It works
// on a snapshot of m_kontaktRestants, making each patch on the pool at user priority. At the end,
// on the main thread, it publishes the summary and names, then refilters the remaining list
// against the disk.
void EtatSynthes::creerKontakt()
{
    if (m_kontaktEnCours || m_enCours || m_sineEnCours || m_nksEnCours)
        return;
    const QList<InstrumentDisque> liste = m_kontaktRestants;
    const qint64 n = liste.size();
    const Editeurs::Table table = Editeurs::table();
    setKontaktEnCours(true);
    setProgression({0, n});

    tt::IServicesRapides& s = services();
    lancer(Rapides::kUtilisateur, [this, &s, liste, n, table] {
        ResumeRun resume;
        QStringList noms;
        // The template is loaded before anything else: without it no instrument is
        // tried, even when there is none to make.
        tt::IServicesRapides::CreateurKontakt creer;
        try {
            creer = s.preparerKontakt();
        } catch (const std::exception& e) {
            resume.erreurs << Rapides::raison(e);
        }
        // When preparation threw, creer stays empty and the loop never runs, so the summary holds
        // only that error.
        for (qint64 j = 0; creer && j < n; ++j) {
            // Progress is posted at j = 0, 5, 10 and so on; for n = 12 the page sees 0/12, 5/12,
            // 10/12, then 12/12 at the end.
            if (j % 5 == 0)
                plusTard([this, j, n] { setProgression({j, n}); });
            const InstrumentDisque& instrument = liste.at(j);
            Rapides::fabriquerKontakt(creer, instrument, Editeurs::resoudre(instrument.editeur, table), std::nullopt, resume,
                                      noms);
        }
        plusTard([this, resume, noms, n, table] {
            setBilan(kCleKontakt, resume.texte());
            annoncer(noms);
            setKontaktEnCours(false);
            setProgression({n, n});
            signaler();
            disques().relirePatches();
            QList<InstrumentDisque> restants;
            // The list is filtered from the current m_kontaktRestants, not from the snapshot. Only
            // instruments with nothing at their destination stay, so those that failed remain in
            // the list.
            for (const InstrumentDisque& instrument : m_kontaktRestants)
                if (!Rapides::existe(KontaktRapide::destination(instrument, Editeurs::resoudre(instrument.editeur, table))))
                    restants << instrument;
            setKontaktRestants(restants);
        });
    });
}
