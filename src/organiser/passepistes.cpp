// The track pass: the instrument tracks selected one by one, read in the
// inspector and their plug-in window, renamed after their instrument, classified,
// and handed to the family pass when their colour, icon, output or group may
// change.

#include "organiser/passepistes.h"

#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <algorithm>

using namespace tt;

namespace tt::passepistes {

namespace {

// The family of a name that no plug-in window was read for: the classifier's
// answer to the name with an empty bank, or nothing.
QString familleDuNom(const ProjectOrganizer::Classify& classify, const QString& name)
{
    // The tab joins the name to an empty bank, the same "raw\tbank" shape step 10 sends, so the
    // classifier sees a name with no bank. A null classifier or an empty answer gives an empty
    // family; otherwise the first answer's family is used.
    const QList<Classement> r = classify ? classify({name + QLatin1Char('\t')}) : QList<Classement>{};
    return r.isEmpty() ? QString() : r.first().family;
}

// The stem and premaster tracks the stems pass made: never handled.
bool pisteDesStems(const QString& name)
{
    // The test is case-sensitive: "STEM " must be the prefix and "PREMASTER" the whole name, so
    // "Stem Bass" or "PREMASTER 2" are handled like any other track.
    return name.startsWith(QLatin1String("STEM ")) || name == QLatin1String("PREMASTER");
}

// Pairs each row with its track number so that step 12 can put rows from steps 3, 8 and 10 back
// into track order.
struct Entree {
    qint64 numero = 0;
    PisteRangee piste;
};

} // namespace

// Example: couleurs and icones on, ecraser and pistesSansRegion off gives false at the first
// return, and the later icon test is never reached. renommer alone gives false, so every header
// stays a candidate.
bool demandeNomsInstruments(const ProjetOptions& o)
{
    if (o.couleurs || o.router)
        return o.ecraser || o.pistesSansRegion;
    return o.icones && (o.ecraser || o.pistesSansRegion);
}

// The audio test is applied after the other two and overrides them: an audio default name is
// refused even when it would otherwise be accepted.
bool nomACibler(const QString& name)
{
    return (tt::text::trim(name).isEmpty() || ProjectOrganizer::isDefaultName(name))
        && !ProjectOrganizer::isAudioDefaultName(name);
}

// With pistesSansRegion on, regions are never counted, so no track can be kept for want of
// regions.
bool regionsACompter(const ProjetOptions& options, bool nomParDefaut)
{
    return options.renommer && nomParDefaut && !options.pistesSansRegion;
}

// decider does no I/O, so it can be tested alone: every input arrives as an argument.
Decision decider(const ProjetOptions& o, bool nomParDefaut, bool sortieLibre, std::optional<int> regions)
{
    Decision d;
    // A count that could not be read (-1) means none, as an empty row does.
    d.sansRegion = regionsACompter(o, nomParDefaut) && regions && *regions <= 0;
    d.renommer = o.renommer && nomParDefaut && !d.sansRegion;
    // grouper alone forces a reading for every track. Colours and icons need ecraser or a default
    // name, and routing needs ecraser or a free output. Step 10 masks each field again, per
    // option.
    d.lire = ((o.couleurs || o.icones) && (o.ecraser || nomParDefaut)) || (o.router && (o.ecraser || sortieLibre))
        || o.grouper;
    return d;
}

// Each lambda captures the organiser by reference, so the returned table must not outlive it.
Operations Operations::of(ProjectOrganizer& o)
{
    Operations ops;
    ops.instrumentNames = [&o] { return o.instrumentNames(); };
    // The mixer is dealt with before the main window is raised and brought to front. The cached
    // headerParent is cleared only when expandStacks reports a positive count. Zooming out happens
    // only when renaming. Headers are collected last, after every layout change.
    ops.preparer = [&o](bool renommer) {
        o.restoreMixer();
        o.hideEmbeddedMixer();
        if (const AxElement w = o.mainWindow())
            accessibility().performAction(w, QStringLiteral("AXRaise"));
        o.frontMainWindow();
        if (o.logic())
            ::mettreDevant(*o.logic());
        o.dormir(0.2);
        if (o.expandStacks() > 0)
            o.headerParent = {};
        if (renommer)
            o.dezoomerHorizontal();
        return o.collectAllHeaders();
    };
    ops.visibleHeaders = [&o] { return o.visibleHeaders(); };
    // A click with no modifier flags, so the new track replaces the selection rather than adding
    // to it.
    ops.clickHeader = [&o](const Header& h) { o.clickHeader(h, 0); };
    ops.inspector = [&o] { return o.inspector(); };
    ops.closePluginWindows = [&o] { o.closePluginWindows(false); };
    ops.mettreDevant = [&o] {
        if (o.logic())
            ::mettreDevant(*o.logic());
    };
    ops.dormir = [&o](double s) { o.dormir(s); };
    ops.regionsSur = [&o](const Header& h) { return o.regionsSur(h); };
    ops.readPlugin = [&o](const Insp& i) { return o.readPlugin(i.open, i.name, i.plugin); };
    ops.renameSelected = [&o](const Insp& i, const QString& name) { return o.renameSelected(i, name); };
    ops.trace = [](const QString& line) { ::trace(line); };
    return ops;
}

QList<Lecture> passe(ProjectOrganizer& o, const Operations& ops, const ProjetOptions& options,
                     const ProjectOrganizer::Classify& classify, ProjetBilan& bilan)
{
    // A null callback on the organiser makes log and progress do nothing instead of calling an
    // empty function.
    const auto log = [&o](const QString& line) {
        if (o.log)
            o.log(line);
    };
    const auto progress = [&o](const QString& line) {
        if (o.progress)
            o.progress(line);
    };
    const QString guillemetO = QStringLiteral("« ");
    const QString guillemetF = QStringLiteral(" »");

    // 1. The instrument tracks' names, from the mixer.
    std::optional<QSet<QString>> instruments;
    // When the names are not asked for, or the call returns nullopt, instruments stays empty and
    // the filter below lets every header through.
    if (demandeNomsInstruments(options))
        instruments = ops.instrumentNames();

    // 2. The project window made ready, every header.
    const QList<Header> tous = ops.preparer(options.renommer);

    // 3. The targets.
    QList<Header> cibles;
    // A header becomes a target when it passes the instrument filter (if there is one) and,
    // without ecraser, when nomACibler accepts its name.
    for (const Header& h : tous) {
        if (instruments && !instruments->contains(h.name))
            continue;
        if (!options.ecraser && !nomACibler(h.name))
            continue;
        cibles << h;
    }
    QList<Entree> liste;
    // Instrument tracks that are not targeted still get a row, named as they are, with a family
    // guessed from the name alone and no bank. They are never clicked. This happens only when the
    // names were read.
    if (options.pistesSansRegion && instruments) {
        QSet<qint64> numerosCibles;
        for (const Header& h : cibles)
            numerosCibles.insert(h.index);
        for (const Header& h : tous)
            if (instruments->contains(h.name) && !numerosCibles.contains(h.index))
                liste << Entree{h.index, PisteRangee{h.name, familleDuNom(classify, h.name), QString()}};
    }
    log(QStringLiteral("mode rapide : %1 piste(s) d’instrument sur %2")
            .arg(QString::number(cibles.size()), QString::number(tous.size())));

    // 4. Instrument strips whose track the list does not show.
    QSet<QString> nomsEntetes;
    for (const Header& h : tous)
        nomsEntetes.insert(h.name);
    // Names from the last mixer read that the pass would handle but no header carries. The set
    // removes duplicates, and the sort keeps the log and nonLues in a fixed order.
    QSet<QString> introuvables;
    for (const QString& nom : o.lastInstrNames)
        if (nomACibler(nom) && !nomsEntetes.contains(nom))
            introuvables.insert(nom);
    QStringList tries(introuvables.begin(), introuvables.end());
    std::sort(tries.begin(), tries.end());
    for (const QString& nom : tries) {
        log(guillemetO + nom + guillemetF
            + QStringLiteral(" : piste introuvable dans la fenêtre des pistes (masquée ou dans une Track Stack fermée ?)"));
        bilan.nonLues << nom + QStringLiteral(" (masquée ou dans une Track Stack fermée)");
    }

    // 5. Track by track.
    QList<Lecture> lectures;
    // n counts the stem tracks skipped below, so the "k/n" shown by progress includes them.
    const qsizetype n = cibles.size();
    for (qsizetype k = 0; k < n; ++k) {
        const Header& h = cibles.at(k);
        o.verifierAnnulation();
        // Cancellation is checked before the stem test, so a stem track still gives a cancel
        // point.
        if (pisteDesStems(h.name))
            continue;
        progress(QStringLiteral("Track %1 — %2 (%3/%4)")
                     .arg(QString::number(h.index), h.name, QString::number(k + 1), QString::number(n)));
        ops.clickHeader(h);

        // 6. The right track selected.
        const auto desaccord = [&h](const std::optional<Insp>& i) { return i && i->name != h.name; };
        // The header is looked up again by track number among the visible ones, to get its current
        // frame for the re-click. If it is no longer visible, the old header is used.
        const auto frais = [&ops](const Header& ancien) {
            for (const Header& v : ops.visibleHeaders())
                if (v.index == ancien.index)
                    return v;
            return ancien;
        };
        // The selection is tried up to three times. First a re-click after 0.4 s on the refreshed
        // frame. Then plug-in windows are closed, the logic() window is brought to front, and
        // there is a longer wait before a third click. If still mismatched, the track is logged,
        // added to aVerifier and skipped.
        std::optional<Insp> insp = ops.inspector();
        if (desaccord(insp)) {
            ops.dormir(0.4);
            const Header h2 = frais(h);
            ops.trace(QStringLiteral("reclic « %1 » : %2 → %3")
                          .arg(h.name, QString::number(qint64(h.frame.top())),
                               QString::number(qint64(h2.frame.top()))));
            ops.clickHeader(h2);
            insp = ops.inspector();
            if (desaccord(insp)) {
                ops.closePluginWindows();
                ops.mettreDevant();
                ops.dormir(0.2);
                ops.dormir(1.5);
                const Header h3 = frais(h2);
                ops.clickHeader(h3);
                ops.dormir(0.4);
                // A third reading replaces the second only when it exists, so a failed read keeps
                // the second inspector's answer.
                if (std::optional<Insp> troisieme = ops.inspector())
                    insp = troisieme;
                ops.trace(QStringLiteral("2e essai de sélection « %1 » : inspecteur « %2 »")
                              .arg(h.name, insp ? insp->name : QStringLiteral("?")));
                if (desaccord(insp)) {
                    log(QStringLiteral("sélection incertaine : en-tête « %1 », inspecteur « %2 » — piste sautée")
                            .arg(h.name, insp->name));
                    o.aVerifier << ::tr("« %@ » (piste %lld) : sautée, sélection incertaine", h.name, qint64(h.index));
                    continue;
                }
            }
        }

        // 7. The inspector's checks.
        if (!insp || !insp->open)
            continue;
        // The match is a substring test on the lowercased plug-in text: any supportedPlayers entry
        // found inside it accepts the track. An empty plug-in text is logged as "pas
        // d’instrument".
        const QString label = insp->plugin.toLower();
        if (std::none_of(supportedPlayers.begin(), supportedPlayers.end(),
                         [&label](const QString& p) { return label.contains(p); })) {
            log(QStringLiteral("ignorée : %1 (%2)")
                    .arg(insp->name, insp->plugin.isEmpty() ? QStringLiteral("pas d’instrument") : insp->plugin));
            continue;
        }
        // Without the name field the track could not be renamed, so it is dropped before any
        // reading is spent on it.
        if (!insp->nameField) {
            log(QStringLiteral("nom de piste introuvable dans l’inspecteur (%1)").arg(h.name));
            continue;
        }

        // 8. The decision.
        const bool parDefaut = ProjectOrganizer::isDefaultName(insp->name);
        const std::optional<int> bus = Strip::bus(insp->outputText);
        // An output whose bus cannot be parsed counts as free, as bus 255 does.
        const bool sortieLibre = !bus || *bus == 255;
        std::optional<int> regions;
        // The region count is done only when it can change the decision (renommer, default name,
        // pistesSansRegion off), saving the per-track call otherwise.
        if (regionsACompter(options, parDefaut))
            regions = ops.regionsSur(h);
        const Decision d = decider(options, parDefaut, sortieLibre, regions);
        // A track kept for want of regions is not renamed, but it is still read when d.lire holds.
        if (d.sansRegion) {
            log(guillemetO + insp->name + guillemetF
                + QStringLiteral(" : aucune région sur la piste — nom gardé (piste de délimitation ?)"));
            o.aVerifier << ::tr("« %@ » (piste %lld) : aucune région, nom gardé", insp->name, qint64(h.index));
        }
        // A track left alone is counted as ignored and keeps a row with its current name and a
        // family guessed from the name. No plug-in window is opened.
        if (!d.renommer && !d.lire) {
            ++bilan.ignorees;
            liste << Entree{h.index, PisteRangee{insp->name, familleDuNom(classify, insp->name), QString()}};
            continue;
        }
        const std::optional<Lu> lu = ops.readPlugin(*insp);

        // 9. Nothing read, or an empty rack. A name that is blank once cleaned
        // would name the track after nothing: it counts as not read.
        if (!lu || (lu->raw != videMarker && tt::text::trim(lu->raw).isEmpty())) {
            log(QStringLiteral("instrument non lu : %1 (%2)").arg(insp->name, insp->plugin));
            bilan.nonLues << insp->name;
            continue;
        }
        // An empty rack is renamed "VIDE " plus the plug-in text. The rename is gated on the
        // renommer option alone, not on d.renommer. A fresh inspector reading supplies the name
        // field to write. The track gives neither a row nor a reading.
        if (lu->raw == videMarker) {
            const QString nouveau = QStringLiteral("VIDE ") + insp->plugin;
            log(guillemetO + insp->name + guillemetF + QStringLiteral(" : aucun instrument chargé → « ") + nouveau
                + guillemetF);
            if (options.renommer)
                if (const std::optional<Insp> i2 = ops.inspector())
                    if (ops.renameSelected(*i2, nouveau))
                        ++bilan.renommees;
            ++bilan.vides;
            continue;
        }

        // 10. The instrument read.
        const QString nouveau = ProjectOrganizer::trackName(*lu);
        // Classification uses the raw instrument text and its bank joined by a tab. A null
        // classifier or an empty answer gives a default Classement.
        const QList<Classement> reponses = classify ? classify({lu->raw + QLatin1Char('\t') + lu->bank})
                                                    : QList<Classement>{};
        const Classement cl = reponses.isEmpty() ? Classement{} : reponses.first();
        log(guillemetO + insp->name + guillemetF + QStringLiteral(" : ") + insp->plugin + QStringLiteral(" « ")
            + lu->raw + QStringLiteral(" » (") + lu->bank + QStringLiteral(") → « ") + nouveau
            + QStringLiteral(" », famille ") + (cl.family.isEmpty() ? QStringLiteral("?") : cl.family)
            + QStringLiteral(", Bus ") + QString::number(cl.bus));
        // nom stays the current name unless a rename was both asked and confirmed, so the row and
        // the reading carry the name the track really has.
        QString nom = insp->name;
        if (d.renommer)
            if (const std::optional<Insp> i2 = ops.inspector())
                if (ops.renameSelected(*i2, nouveau)) {
                    ++bilan.renommees;
                    progress(QStringLiteral("✓ ") + insp->name + QStringLiteral(" → ") + nouveau);
                    nom = nouveau;
                }
        liste << Entree{h.index, PisteRangee{nom, cl.family, lu->bank}};
        if (d.lire) {
            const bool style = options.ecraser || parDefaut;
            // Fields the options or the style rule exclude become -1, which the family pass skips.
            // The stem slot keeps cl.bus unmasked. Example: couleurs on, router off, default name,
            // cl {family, 12, 4102, 100} gives applique {family, 12, 4102, -1} and stem 100.
            Classement applique{cl.family, options.couleurs && style ? cl.color : -1,
                                options.icones && style ? cl.icon : -1,
                                options.router && (options.ecraser || sortieLibre) ? cl.bus : -1};
            lectures << Lecture{int(h.index), nom, applique, cl.bus};
        }
    }

    // 12. The track list by track number, equal numbers in their order.
    std::stable_sort(liste.begin(), liste.end(), [](const Entree& a, const Entree& b) { return a.numero < b.numero; });
    // pistes is replaced, not appended to.
    bilan.pistes.clear();
    for (const Entree& e : liste)
        bilan.pistes << e.piste;
    return lectures;
}

} // namespace tt::passepistes

QList<ProjectOrganizer::Lecture> ProjectOrganizer::fastRename(const ProjetOptions& options, const Classify& classify,
                                                              ProjetBilan& bilan)
{
    return tt::passepistes::passe(*this, tt::passepistes::Operations::of(*this), options, classify, bilan);
}

// Success means the inspector, read again after a 0.1 s pause, shows exactly the new name.
// Anything else is a refusal, logged under the old name. A missing name field returns false with
// no log.
bool ProjectOrganizer::renameSelected(const Insp& insp, const QString& name)
{
    if (!insp.nameField)
        return false;
    accessibility().setAttribute(insp.nameField, QStringLiteral("AXValue"), name);
    accessibility().performAction(insp.nameField, QStringLiteral("AXConfirm"));
    dormir(0.1);
    const std::optional<Insp> apres = inspector();
    if (apres && apres->name == name)
        return true;
    if (log)
        log(QStringLiteral("renommage rapide refusé par Logic (%1)").arg(insp.name));
    return false;
}
