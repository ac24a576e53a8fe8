// The hosted Kontakt batch: one unit opened for the whole list, each instrument
// loaded on a worker of its own, its patch written from the unit's state, the unit
// closed on every way out.

#include "kontakt/kontaktintegre.h"

#include "kontakt/internal/erreurs.h"

#include "automation/builderror.h"
#include "automation/run.h"
#include "platform/localisation.h"
#include "readers/creationkontakt.h"

#include <QFileInfo>

using namespace tt;

namespace {

// Anything at the path, a dangling link included, as the patch writer sees it.
bool occupe(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() || info.isSymLink();
}

QString descriptionDe(const std::exception_ptr& erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception& e) {
        return kontakt::descriptionOf(e);
    } catch (...) {
        return tr("erreur inattendue");
    }
}

// Errors after which the next instruments cannot load either.
bool arreteLeLot(const std::exception_ptr& erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const KontaktIntegre::Erreur& e) {
        return e.cas() == KontaktIntegre::Erreur::Cas::menu || e.cas() == KontaktIntegre::Erreur::Cas::pasDeReponse;
    } catch (...) {
        return false;
    }
}

bool estAnnulation(const std::exception_ptr& erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

class KontaktIntegre::Lot : public std::enable_shared_from_this<Lot> {
public:
    QList<Patch> patches;
    Log log;
    Etape etape;
    CancelToken annulation;
    std::function<void(const Resultat&)> fin;

    void demarrer()
    {
        m_unite->log = log;
        m_unite->ouvrir([moi = shared_from_this()](std::exception_ptr erreur) {
            if (!erreur) {
                moi->avancer();
                return;
            }
            moi->log(descriptionDe(erreur));
            moi->m_resultat = Resultat{0, 0, {QStringLiteral("Kontakt")}, {}};
            moi->finir();
        });
    }

private:
    // The next instruments, up to one that needs loading.
    void avancer()
    {
        const qint64 total = patches.size();
        while (m_suivant < patches.size()) {
            if (annulation.isCancelled())
                break;
            const Patch& patch = patches.at(m_suivant);
            if (etape)
                etape(m_suivant + 1, total, patch.name);
            if (occupe(KontaktRapide::destination(patch))) {
                ++m_resultat.deja;
                ++m_suivant;
                continue;
            }
            charger(patch);
            return;
        }
        finir();
    }

    // The load runs on a worker with its own cancellation, not the batch's.
    void charger(const Patch& patch)
    {
        const QString nki = patch.instrument.isEmpty() ? patch.path : patch.instrument;
        const CancelToken tache;
        m_unite->bot.task = tache;
        m_chargement = startRun(
            tache, [unite = m_unite, nki](const CancelToken&) { unite->charger(nki); },
            [moi = shared_from_this()](std::exception_ptr erreur) { moi->apresChargement(erreur); });
    }

    void apresChargement(std::exception_ptr erreur)
    {
        const Patch& patch = patches.at(m_suivant);
        try {
            if (erreur)
                std::rethrow_exception(erreur);
            const std::optional<QByteArray> etat = m_unite->vstdata();
            if (!etat)
                throw Erreur::pasDEtat();
            if (KontaktRapide::creer(patch, *etat).ecrit()) {
                ++m_resultat.faits;
                m_resultat.noms << patch.name;
                log(tr("✓ %@", patch.name));
            } else {
                ++m_resultat.deja;
            }
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            if (estAnnulation(e)) {
                finir();
                return;
            }
            m_resultat.echecs << patch.name;
            log(tr("✗ %@ : %@", patch.name, descriptionDe(e)));
            if (arreteLeLot(e)) {
                finir();
                return;
            }
        }
        ++m_suivant;
        avancer();
    }

    void finir()
    {
        m_unite->fermer();
        if (fin)
            fin(m_resultat);
    }

    std::shared_ptr<KontaktIntegre> m_unite = std::make_shared<KontaktIntegre>();
    Resultat m_resultat;
    qsizetype m_suivant = 0;
    // The load under way; last, so that it goes first.
    std::shared_ptr<RunHandle> m_chargement;
};

void KontaktIntegre::lot(const QList<Patch>& patches, Log log, Etape etape, CancelToken annulation,
                         std::function<void(const Resultat&)> fin)
{
    auto lot = std::make_shared<Lot>();
    lot->patches = patches;
    lot->log = log ? std::move(log) : Log([](const QString&) {});
    lot->etape = std::move(etape);
    lot->annulation = std::move(annulation);
    lot->fin = std::move(fin);
    lot->demarrer();
}
