// The tidy's driver: its steps in their fixed order, which failures end it and
// which are only reported, and the table of passes it calls.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "platform/localisation.h"
#include "platform/services.h"

using namespace tt;

namespace {

// The safety copy is tried at most this many times, kPauseCopie seconds apart, and only the last
// attempt passes true.
constexpr int kEssaisCopie = 8;
constexpr double kPauseCopie = 0.5;
constexpr double kPauseDevant = 0.2;
// Messaging timeout given to Logic's application element for its accessibility calls.
constexpr double kDelaiMessages = 3.0;

// Spells a choice as "true" or "false" for the log's opening line.
QString oui(bool valeur)
{
    return valeur ? QStringLiteral("true") : QStringLiteral("false");
}

// Raises a window through accessibility; a null element is skipped, so a missing main window or
// mixer is passed over.
void lever(const AxElement& element)
{
    if (element)
        accessibility().performAction(element, ax::Raise);
}

} // namespace

// Binds each pass to this organiser by reference: the lambdas capture o, so the table must not
// outlive it. run reaches the stems, rename, effects, family and stacks passes only through this
// table.
ProjectOrganizer::Passes ProjectOrganizer::Passes::of(ProjectOrganizer& o)
{
    Passes p;
    p.setupStems = [&o](const QList<StemDef>& stems, const ProjetOptions& options, ProjetBilan& bilan) {
        o.setupStems(stems, options, bilan);
    };
    p.fastRename = [&o](const ProjetOptions& options, const Classify& classify, ProjetBilan& bilan) {
        return o.fastRename(options, classify, bilan);
    };
    p.setupFX = [&o](ProjetBilan& bilan) { o.setupFX(bilan); };
    p.applyByFamily = [&o](const QList<Lecture>& lectures, const QSet<int>& stemBuses, const QMap<int, QString>& labels,
                           ProjetBilan& bilan) { o.applyByFamily(lectures, stemBuses, labels, bilan); };
    p.collapseStacks = [&o] { o.collapseStacks(); };
    p.importTemplate = [&o](const QString& url, const std::function<bool(const QString&)>& keep) { return o.importTemplate(url, keep); };
    return p;
}

// Finds the running Logic and throws logicAbsent when there is none, then binds it and its
// accessibility element. The timeout is set only when that element was obtained, and the
// application is returned so run can bring it to the front.
RunningApplication ProjectOrganizer::connecter()
{
    const std::optional<RunningApplication> running = LogicActif::app();
    if (!running)
        throw ProjetError::logicAbsent();
    setLogic(running);
    app = accessibility().applicationElement(running->pid);
    if (app)
        accessibility().setMessagingTimeout(app, kDelaiMessages);
    return *running;
}

ProjetBilan ProjectOrganizer::run(const ProjetOptions& options, const QList<StemDef>& stems, const Classify& classify)
{
    // 1-2. Logic, bound before anything else; nothing is logged without it.
    const RunningApplication running = connecter();

    // 3-4.
    log(QStringLiteral("rangement : début (renommer %1, couleurs %2, icônes %3, sorties %4, tout %5)")
            .arg(oui(options.renommer), oui(options.couleurs), oui(options.icones), oui(options.router), oui(options.ecraser)));
    // aVerifier is a member, cleared so notes from an earlier run do not reach this one; it is
    // copied into the result at the end.
    ProjetBilan bilan;
    aVerifier.clear();

    // 5.
    mettreDevant(running);
    // Lets Logic come forward before its main window is raised.
    dormir(kPauseDevant);
    lever(mainWindow());

    // 6. The safety copy before the first change; the tidy goes on without one,
    // but the user is told.
    for (int essai = 1; essai <= kEssaisCopie; ++essai) {
        // Stops at the first success; afterwards copieFaite, not the loop, tells whether a copy
        // exists.
        if (copieDeSecurite(essai == kEssaisCopie))
            break;
        dormir(kPauseCopie);
    }
    if (!copieFaite)
        aVerifier << ::tr("Aucune copie de sécurité du projet n’a pu être faite avant le rangement.");

    // 7-9.
    if (options.creerStems || options.couleurs || options.icones || options.router) {
        // The mixer is opened and read only when a pass that works on strips is on; renaming alone
        // skips it.
        openMixer(true);
        scanStrips();
    }
    if (options.creerStems) {
        passes.setupStems(stems, options, bilan);
        // Read again after the stems pass, whose strips are new.
        scanStrips();
    }
    lever(mixer);

    // 10.
    const QList<Lecture> lectures = passes.fastRename(options, classify, bilan);

    // 11. The effect returns: their failure is reported and the tidy goes on.
    if (options.creerStems && options.importerFX) {
        std::optional<QString> echec;
        // Cancellation is rethrown before the broader handlers so a cancel still ends the tidy;
        // any other error becomes the reported text.
        try {
            passes.setupFX(bilan);
        } catch (const TaskCancelled&) {
            throw;
        } catch (const RunError& e) {
            echec = e.description();
        } catch (const std::exception& e) {
            echec = QString::fromUtf8(e.what());
        }
        if (echec) {
            log(QStringLiteral("bus d’effets / STEM FX : ") + *echec + QStringLiteral(" — étape passée, le rangement continue"));
            aVerifier << ::tr("Bus d’effets et STEM FX : à vérifier à la main (%@)", *echec);
            try {
                // Reopened at best effort after the failed step; only cancellation escapes.
                openMixer(true);
            } catch (const TaskCancelled&) {
                throw;
            } catch (const std::exception&) {
                // The mixer is looked for again by the passes that need it.
            }
        }
    }

    // 12-13.
    if (!lectures.isEmpty()) {
        // Buses the family pass treats as stems: the stems' buses when stems were created, else
        // the buses the rename pass classified. Example: stems on buses 10 and 11 give {10, 11}
        // whatever the tracks read.
        QSet<int> stemBuses;
        if (options.creerStems)
            for (const StemDef& s : stems)
                stemBuses.insert(s.bus);
        else
            for (const Lecture& l : lectures)
                stemBuses.insert(l.cl.bus);
        // Group labels by bus, only with grouper; the first stem listed for a bus names it and
        // later stems on that bus are skipped.
        QMap<int, QString> labels;
        if (options.grouper)
            for (const StemDef& s : stems)
                if (!labels.contains(s.bus))
                    labels.insert(s.bus, s.label);
        // Not called when the rename pass read no track.
        passes.applyByFamily(lectures, stemBuses, labels, bilan);
    }

    // 14-15.
    passes.collapseStacks();
    // The notes gathered during the run, copy and effect failures included, go into the result.
    bilan.aVerifier = aVerifier;
    return bilan;
}
