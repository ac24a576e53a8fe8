// The runs of one synth player, of the SINE Player instruments and of NKS banks.

#include "quickpatches/etatsynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/services.h"

#include "patches/patchssine.h"

#include <utility>

// ---- One synth player ----------------------------------------------------------------------

void EtatSynthes::creer(const Ligne& ligne)
{
    // Only a synth-player run blocks this one, unlike the checks in creerSine and creerNKS.
    if (m_enCours)
        return;
    tt::IServicesRapides& s = services();
    const Synthes::Lecteur lecteur = ligne.lecteur;
    QList<Synthes::Preset> aFaire;
    // Presets whose patch already exists are skipped, so the progress total counts only the work
    // left to do.
    for (const Synthes::Preset& preset : ligne.presets)
        if (!Rapides::existe(s.destination(lecteur, preset)))
            aFaire << preset;
    setEnCours(lecteur);
    setProgression({0, aFaire.size()});

    // The lambda captures a reference to the services and a raw this. Its results are applied
    // later through plusTard, not inside the worker.
    lancer(Rapides::kUtilisateur, [this, &s, lecteur, aFaire, progression = avancer()] {
        const Synthes::Bilan rapport = s.creer(lecteur, aFaire, progression);
        plusTard([this, &s, lecteur, rapport] {
            setBilan(Synthes::id(lecteur), ResumeRun{rapport.faits, 0, rapport.deja, 0, rapport.erreurs}.texte());
            setEnCours(std::nullopt);
            // The player's line as the lists now stand (a detection may have
            // replaced them meanwhile); none when the player has gone.
            QList<Ligne> lignes = m_lignes;
            for (Ligne& l : lignes) {
                if (l.lecteur == lecteur) {
                    l.nouveaux = s.nouveaux(lecteur, l.presets);
                    setLignes(lignes);
                    break;
                }
            }
            signaler();
            annoncer(rapport.noms);
        });
    });
}

// ---- SINE Player -----------------------------------------------------------------------------

void EtatSynthes::creerSine()
{
    if (m_sineEnCours || m_enCours)
        return;
    setSineEnCours(true);
    QList<Patch> aFaire;
    for (const Patch& patch : m_sine)
        if (!Rapides::existe(PatchsSINE::destination(patch)))
            aFaire << patch;
    const qint64 n = aFaire.size();
    setProgression({0, n});

    tt::IServicesRapides& s = services();
    lancer(Rapides::kUtilisateur, [this, &s, aFaire, n] {
        ResumeRun resume;
        QStringList noms;
        // The reference is fetched once and shared by every patch of the run.
        const std::optional<QString> reference = s.referenceSine();
        for (qint64 i = 0; i < n; ++i) {
            // Progress is posted every tenth item: for 25 patches, at 0, 10 and 20.
            if (i % 10 == 0)
                plusTard([this, i, n] { setProgression({i, n}); });
            const Patch& patch = aFaire.at(i);
            if (const std::optional<QString> erreur = s.fabriquerSine(patch, reference)) {
                resume.erreurs << patch.name + QStringLiteral(" : ") + *erreur;
            } else {
                ++resume.faits;
                noms << patch.name;
            }
        }
        plusTard([this, resume, noms] {
            setBilan(kCleSine, resume.texte());
            setSineEnCours(false);
            // Recounts from m_sine as it stands now, so patches made by this run no longer count
            // as new.
            qint64 nouveaux = 0;
            for (const Patch& patch : m_sine)
                if (!Rapides::existe(PatchsSINE::destination(patch)))
                    ++nouveaux;
            setSineNouveaux(nouveaux);
            signaler();
            annoncer(noms);
        });
    });
}

// ---- NKS banks ----------------------------------------------------------------------------------

void EtatSynthes::creerNKS(const NKS::Banque& banque, std::function<void()> ensuite)
{
    // Refuses while another NKS run, a synth-player run or a SINE run is active.
    if (m_nksEnCours || m_enCours || m_sineEnCours)
        return;
    const QString id = banque.id();
    setNksEnCours(id);
    setProgression({0, banque.nouveaux});

    tt::IServicesRapides& s = services();
    lancer(Rapides::kUtilisateur, [this, &s, banque, id, ensuite = std::move(ensuite), progression = avancer()] {
        const Synthes::Bilan rapport = s.creerNKS(banque, progression);
        plusTard([this, &s, banque, id, ensuite, rapport] {
            setBilan(cleNKS(id), ResumeRun{rapport.faits, 0, rapport.deja, 0, rapport.erreurs}.texte());
            setNksEnCours(std::nullopt);
            // The bank as the list now stands.
            QList<NKS::Banque> banques = m_nks;
            for (NKS::Banque& b : banques) {
                if (b.id() == id) {
                    b.nouveaux = int(s.nouveauxNKS(b));
                    setNks(banques);
                    break;
                }
            }
            signaler();
            // Names build up in m_cumul, each prefixed with its bank, across every bank of a
            // chain.
            for (const QString& nom : rapport.noms)
                m_cumul << banque.banque + QStringLiteral(" — ") + nom;
            // A continuation means more banks follow. Returning here defers the announcement to
            // the end of the chain.
            if (ensuite) {
                ensuite();
                return;
            }
            const QStringList noms = std::exchange(m_cumul, {});
            annoncer(noms);
        });
    });
}

void EtatSynthes::creerNKS(const QList<NKS::Banque>& banques)
{
    // The end of a chain: for banks A, B and C, the last call receives an empty list and announces
    // the names gathered from all three banks.
    if (banques.isEmpty()) {
        const QStringList noms = std::exchange(m_cumul, {});
        annoncer(noms);
        return;
    }
    // The continuation captures a copy of the remaining banks, so each call handles the first bank
    // and passes the rest on.
    creerNKS(banques.first(), [this, reste = banques.mid(1)] { creerNKS(reste); });
}
