// The tidy of the project open in Logic: the organiser names, colours and routes
// the tracks as the options say, then, when asked, the builder gathers them into
// family Track Stacks, in the same run.

#include "state/cadre.h"
#include "state/etat.h"
#include "state/hud.h"
#include "state/services.h"

#include "automation/languelogic.h"
#include "automation/logicbuilder.h"
#include "automation/run.h"
#include "automation/steplog.h"
#include "library/classeur.h"
#include "platform/defaults.h"
#include "platform/localisation.h"

#include <QPointer>

void Etat::organiser()
{
    // One run at a time; a call during a run is ignored.
    if (m_enCours)
        return;
    LangueLogic::verifier(Cadre::kNomAppli);
    // Either missing permission ends the call here, after the language check.
    if (refuseSansAccessibilite() || refuseSansEnregistrementEcran())
        return;
    if (!rangerNom() && !rangerCouleur() && !rangerRouting()) {
        setBilan(::tr("Choisissez au moins une action : Nom, Couleur ou Routing."));
        return;
    }

    ProjetOptions options = ProjetOptions::parDefaut();
    options.renommer = rangerNom();
    // Icons and grouping stay off, colour sets both couleurs and styler, and ecraser is set when
    // colour or routing is asked.
    options.icones = false;
    options.couleurs = rangerCouleur();
    options.styler = rangerCouleur();
    options.router = rangerRouting();
    options.creerStems = stems() && rangerRouting();
    options.choisirImporterFX(effets());
    options.ecraser = rangerCouleur() || rangerRouting();
    options.grouper = false;
    options.pistesSansRegion = true;
    // Settings are read into values now so that the worker never reads Etat; the stack pass needs
    // routing or colour as well as the stack option.
    const bool passePiles = trackStacks() && (rangerRouting() || rangerCouleur());
    const bool parBanqueRun = parBanque();
    const bool stemsRun = stems();

    debuterRun();
    Hud::shared().montrer();

    // Lines go to the step log at once, and to the journal on the main thread.
    const QPointer<Etat> moi(this);
    // The QPointer drops lines and steps that arrive after Etat is gone.
    const auto versJournal = tt::queuedToMainThread([moi](const QString& ligne) {
        if (moi)
            moi->ajouterAuJournal(ligne);
    });
    // log writes to the step log on the calling thread and queues the line for the journal.
    const auto log = [versJournal](const QString& ligne) {
        trace(ligne);
        versJournal(ligne);
    };
    const auto progress = tt::queuedToMainThread([moi](const QString& etape) {
        if (moi)
            moi->setEtape(etape);
    });

    const tt::CancelToken annulation;
    // Shared between the worker, which writes the summary, and the completion, which reads it.
    auto resume = std::make_shared<QString>();
    m_tacheOrganiser = tt::startRun(
        annulation,
        [options, passePiles, parBanqueRun, stemsRun, log, progress, resume](const tt::CancelToken& jeton) {
            const ProjetBilan b = tt::organisateur().ranger(
                options, Classeur::stems(), [](const QStringList& pistes) { return Classeur::classer(pistes); }, log,
                progress, jeton);
            QString s = ::tr("Projet rangé : %lld piste(s) renommée(s), %lld routée(s)", b.renommees, b.routees);
            // The stack pass runs only when the tidy returned tracks.
            if (passePiles && !b.pistes.isEmpty()) {
                LogicBuilder builder;
                builder.log = log;
                builder.progress = progress;
                builder.task = jeton;
                // The builder shares the run's token, log and progress, so Escape and the journal
                // reach it too.
                const BuildReport r = tt::constructeur().ranger(builder, b.pistes, parBanqueRun, stemsRun);
                if (r.piles > 0)
                    s += ::tr(", %lld Track Stack(s)", r.piles);
                if (!r.remarques.isEmpty())
                    s += QStringLiteral(". ") + r.remarques.join(QStringLiteral(" ; "));
            }
            if (b.vides > 0)
                s += ::tr(", %lld sans instrument", b.vides);
            if (!b.nonLues.isEmpty())
                s += ::tr(". Non lues : ") + b.nonLues.join(QStringLiteral(", "));
            if (!b.aVerifier.isEmpty())
                s += ::tr(". À vérifier : ") + b.aVerifier.mid(0, 6).join(QStringLiteral(" ; "));
            s += u'.';
            *resume = s;
        },
        [moi, resume, annulation](std::exception_ptr erreur) {
            if (!moi)
                return;
            QString texte = *resume;
            if (erreur) {
                // A stop by Escape, whichever error the interrupted pass gave.
                bool annule = annulation.isCancelled();
                try {
                    std::rethrow_exception(erreur);
                } catch (const tt::TaskCancelled&) {
                    annule = true;
                } catch (...) {
                }
                texte = annule ? ::tr("Rangement arrêté.") : Cadre::description(erreur);
            }
            // The handler ends the run with the Escape monitor, drops the finished task and brings
            // the window forward; it does nothing once Etat is gone.
            moi->terminerRun(moi->m_echap, texte);
            moi->m_tacheOrganiser.reset();
            moi->mettreDevant();
        });
    // Escape cancels the token, which the worker sees through jeton and the completion through
    // isCancelled.
    m_echap = std::make_unique<tt::EscapeMonitor>([annulation] { annulation.cancel(); });
}
