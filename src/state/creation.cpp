// The build of the selection in Logic and the generation of Logic patches: SINE
// Player instruments written at once, Kontakt instruments made in the hosted
// Kontakt when it is there, everything else through the Logic builder.

#include "state/cadre.h"
#include "state/etat.h"
#include "state/hud.h"
#include "state/services.h"

#include "automation/languelogic.h"
#include "automation/logicbuilder.h"
#include "automation/run.h"
#include "library/dossiers.h"
#include "library/familles.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"

#include <QPointer>

#include <algorithm>

namespace {

// The Patch::source values that route a generated patch: SINE instruments are written directly,
// Kontakt instruments may go to the hosted Kontakt, and any other source goes through the Logic
// builder.
const QString kSINE = QStringLiteral("SINE");
const QString kKontakt = QStringLiteral("Kontakt");

// An exact, case-sensitive comparison, so a source spelled "kontakt" matches neither route.
bool deSource(const Patch& p, const QString& source)
{
    return p.source == source;
}

// The hosted Kontakt route is off only when the user default holds an explicit false.
bool routeKontaktOuverte()
{
    const QVariant v = tt::Defaults::value(QStringLiteral("kontaktIntegre"));
    // An absent default gives an invalid QVariant and leaves the route open; a stored integer 0 or
    // the text "false" also leaves it open, since only a value typed Bool and false closes it.
    return !(v.typeId() == QMetaType::Bool && !v.toBool());
}

// The summary of a build or patch generation that returned.
QString resumeConstruction(const BuildReport& r, bool generation, const QString& avant, qint64 nbInstruments,
                           bool stacks, double secondes)
{
    QString s;
    // A generation counts the patches saved against the instruments asked for, behind the SINE
    // summary when there is one; a build counts created tracks.
    if (generation) {
        s = ::tr("%lld patch(es) créé(s) sur %lld instrument(s)", r.patchesEnregistres, nbInstruments);
        if (!avant.isEmpty())
            s = Cadre::joindre(avant, s);
    } else {
        s = ::tr("%lld piste(s) créée(s)", r.crees);
    }
    if (stacks)
        s += ::tr(", %lld Track Stack(s)", r.piles);
    // Only a build mentions saved patches, since a generation already counted them in its first
    // sentence.
    if (!generation && r.patchesEnregistres > 0)
        s += ::tr(", %lld patch(es) enregistré(s) : la prochaine fois, ils se créeront en 1 à 2 secondes",
                  r.patchesEnregistres);
    // Failures are joined with ", " and remarks with " ; ", each part after ". ", e.g. "3 piste(s)
    // créée(s). Non créées : A, B".
    if (!r.echecs.isEmpty())
        s += ::tr(". Non créées : ") + r.echecs.join(QStringLiteral(", "));
    if (!r.remarques.isEmpty())
        s += QStringLiteral(". ") + r.remarques.join(QStringLiteral(" ; "));
    return Cadre::avecDuree(s, secondes);
}

} // namespace

void Etat::creer(const std::optional<QList<Patch>>& generer, const std::optional<QString>& direct)
{
    // A request made while a run is under way is dropped silently, leaving bilan as it was.
    if (m_enCours)
        return;

    QList<Patch> liste;
    QString avant;
    if (generer) {
        // An empty generation list returns before the language check.
        if (generer->isEmpty())
            return;
        LangueLogic::verifier(Cadre::kNomAppli);

        // SINE Player instruments: written at once, before any check or overlay.
        QList<Patch> sine;
        // Every non-SINE patch, Kontakt or other player, stays in liste in its input order.
        for (const Patch& p : *generer) {
            if (deSource(p, kSINE))
                sine.append(p);
            else
                liste.append(p);
        }
        if (!sine.isEmpty()) {
            tt::IPatchsSINE& ecrivain = tt::patchsSINE();
            const std::optional<QString> reference = ecrivain.reference();
            qint64 faits = 0;
            QString derniereErreur;
            // Each failure overwrites derniereErreur, so with three SINE instruments and one
            // failing the text reads "2 patch(es) SINE créé(s) sur 3 — " followed by that last
            // error.
            for (const Patch& p : sine) {
                const FabricationSINE f = ecrivain.fabriquer(p, reference);
                if (f.chemin)
                    ++faits;
                else
                    derniereErreur = f.erreur;
            }
            avant = ::tr("%lld patch(es) SINE créé(s) sur %lld", faits, qint64(sine.size()));
            if (faits < sine.size())
                avant += QStringLiteral(" — ") + derniereErreur;
            // The forced reload runs before anything else, so the new SINE patches appear even
            // when the rest of the request is refused later.
            m_bib->charger(true);
            // A request of SINE instruments only ends here: no run starts, no overlay shows and
            // enCours never changes.
            if (liste.isEmpty()) {
                setBilan(Cadre::finir(avant));
                return;
            }
        }

        // Kontakt instruments go to the hosted Kontakt when it is there; the other
        // players wait for another request.
        if (tt::kontaktIntegre().disponible() && routeKontaktOuverte()) {
            QList<Patch> kontakt;
            for (const Patch& p : liste) {
                if (deSource(p, kKontakt))
                    kontakt.append(p);
            }
            if (!kontakt.isEmpty()) {
                // This route skips the accessibility and screen-recording checks below; of six
                // instruments with four Kontakt ones, the two others are passed as reste 2 and not
                // built.
                creerAvecKontaktIntegre(kontakt, liste.size() - kontakt.size(), avant);
                return;
            }
        }
    } else {
        // A build with nothing ticked returns silently.
        if (m_selection.isEmpty())
            return;
        LangueLogic::verifier(Cadre::kNomAppli);
    }

    if (refuseSansAccessibilite())
        return;
    if (!direct) {
        // The builder reads Kontakt's windows on screen.
        const QList<Patch> candidats = generer ? liste : m_selection.values();
        const bool kontakt = std::any_of(candidats.begin(), candidats.end(),
                                         [](const Patch& p) { return deSource(p, kKontakt); });
        if (kontakt && refuseSansEnregistrementEcran())
            return;
    }

    const bool generation = generer.has_value();
    // A generation puts every remaining instrument into one group under the last stem of
    // Familles::stems(); a build uses groupes().
    const QList<BuildGroup> groupesRun = generation ? QList<BuildGroup>{BuildGroup{Familles::stems().last(), liste}}
                                                    : groupes();
    // Duplicates are collected by name, so two doubled patches sharing a name make one entry.
    QSet<QString> doublons;
    for (const BuildGroup& g : groupesRun) {
        for (const Patch& p : g.patches) {
            if (m_bib->enDouble(p))
                doublons.insert(p.name);
        }
    }

    // Each run gets a new builder; m_builder keeps the last one after the run ends.
    auto builder = std::make_shared<LogicBuilder>();
    builder->genererPatches = generation;
    builder->fichierDirect = direct;
    if (generation)
        builder->projetAOuvrir = Dossiers::projetGeneration();
    const QPointer<Etat> moi(this);
    // The QPointer makes a line delivered after the state was destroyed do nothing.
    builder->log = tt::queuedToMainThread([moi](const QString& ligne) {
        if (moi)
            moi->ajouterAuJournal(ligne);
    });
    builder->progress = tt::queuedToMainThread([moi](const QString& etape) {
        if (moi)
            moi->setEtape(etape);
    });
    // The run's instruction on the overlay, and its question before it opens
    // Logic: both on the main thread, the run waiting for the answer.
    builder->consigne = [](const std::optional<QString>& texte) { Hud::shared().consigne(texte); };
    builder->demander = [](const LogicBuilder::Question& question, std::function<void(int)> repondre) {
        repondre(tt::dialogs().alert(tt::AlertRequest{question.message, question.informatif, question.boutons}));
    };
    m_builder = builder;

    // enCours is set before the overlay and the monitor, so a second creer during this run stops
    // at its first check.
    debuterRun();
    // The Escape monitor holds only a weak reference: it neither keeps the builder alive nor acts
    // once the builder is gone.
    const std::weak_ptr<LogicBuilder> surveille = builder;
    m_echap = std::make_unique<tt::EscapeMonitor>([surveille] {
        if (const auto b = surveille.lock())
            b->requestStop();
    });
    Hud::shared().montrer();
    const QDateTime debut = tt::clock().now();
    setDebutCreation(debut);

    // A generation uses no stacks, stems, stem import or effects, only parBanque; a build imports
    // stems only when stems, importStems and trackStacks are all on.
    const OptionsConstruction options = generation
        ? OptionsConstruction{false, parBanque(), false, false, false}
        : OptionsConstruction{trackStacks(), parBanque(), stems(), stems() && importStems() && trackStacks(), effets()};
    // For a generation this is the number of instruments left after the SINE ones; a build never
    // uses it.
    const qint64 nbInstruments = groupesRun.isEmpty() ? 0 : groupesRun.first().patches.size();
    // Shared because the work function fills it and the completion reads it.
    auto resume = std::make_shared<QString>();
    m_tacheCreer = tt::startRun(
        builder->task,
        [builder, groupesRun, options, doublons, resume, generation, avant, nbInstruments, debut](const tt::CancelToken&) {
            const BuildReport r = tt::constructeur().construire(*builder, groupesRun, options, doublons);
            *resume = resumeConstruction(r, generation, avant, nbInstruments, options.stacks,
                                         Cadre::secondesEntre(debut, tt::clock().now()));
        },
        [moi, resume, generation](std::exception_ptr erreur) {
            // When the state is gone the destructor has already asked the run to stop and hidden
            // the overlay.
            if (!moi)
                return;
            // An exception replaces the summary with its description; resume is then ignored.
            moi->terminerRun(moi->m_echap, erreur ? Cadre::description(erreur) : *resume);
            // The library is reloaded after any generation, and after a build only when it saved
            // patches, whether or not the run failed.
            if (generation || moi->enregistrerPatches())
                moi->m_bib->charger(true);
            moi->mettreDevant();
        });
}

void Etat::creerAvecKontaktIntegre(const QList<Patch>& kontakt, qint64 reste, const QString& avant)
{
    // Checked again because this entry point is public as well as called by creer.
    if (m_enCours)
        return;

    debuterRun();
    Hud::shared().montrer();
    const QDateTime debut = tt::clock().now();
    setDebutCreation(debut);

    const tt::CancelToken annulation;
    // The token is kept for the destructor's cancel and captured by the Escape monitor, both set
    // before lot() is called.
    m_lotKontakt = std::make_unique<tt::CancelToken>(annulation);
    // Installed before the batch starts, which may end before lot() returns.
    m_echapKontakt = std::make_unique<tt::EscapeMonitor>([annulation] { annulation.cancel(); });

    const QPointer<Etat> moi(this);
    const qint64 total = kontakt.size();
    // Only the first completion call ends the run; any later call is ignored.
    auto fini = std::make_shared<bool>(false);
    tt::kontaktIntegre().lot(
        kontakt,
        [moi](const QString& ligne) {
            if (moi)
                moi->ajouterAuJournal(ligne);
        },
        [moi](qint64 numero, qint64 nombre, const QString& nom) {
            if (moi)
                moi->setEtape(::tr("Kontakt 8 dans Template : %lld / %lld — %@", numero, nombre, nom));
        },
        annulation,
        [moi, fini, avant, reste, total, debut](const ResultatLot& r) {
            if (*fini || !moi)
                return;
            *fini = true;
            // Example: SINE summary "2 patch(es) SINE créé(s) sur 2", 3 made of 4, 1 already there
            // and reste 2 give that summary, ". 3 patch(es) Kontakt créé(s) sur 4, sans Logic (1
            // existaient déjà). 2 autre(s) …", then the duration.
            QString s = ::tr("%lld patch(es) Kontakt créé(s) sur %lld, sans Logic", r.faits, total);
            if (!avant.isEmpty())
                s = Cadre::joindre(avant, s);
            if (r.deja > 0)
                s += ::tr(" (%lld existaient déjà)", r.deja);
            if (!r.echecs.isEmpty())
                s += ::tr(". Non créés : ") + r.echecs.mid(0, 12).join(QStringLiteral(", "));
            if (reste > 0)
                s += ::tr(". %lld autre(s) instrument(s) (autres lecteurs) : relancez la création pour eux.", reste);
            s = Cadre::avecDuree(s, Cadre::secondesEntre(debut, tt::clock().now()));

            // terminerRun drops the Escape monitor before the token is released, so Escape can no
            // longer reach a finished batch.
            moi->terminerRun(moi->m_echapKontakt, s);
            moi->m_lotKontakt.reset();
            moi->m_bib->charger(true);
            moi->mettreDevant();
        });
}
