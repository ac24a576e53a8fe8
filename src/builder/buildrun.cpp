/*
 * Carries out one build from a list of instrument groups. run fills a Travail and calls preparer,
 * pistes (skipped when the project file was written directly), finDesPistes, stemsEtFamilles and
 * finir, in that order. Each step reads and updates the same Travail, whose rapport is returned.
 * Interface actions go through m_ops; logging, progress, pauses and shared builder state go
 * through m_b; patch writing and fingerprint preparation go through the Atelier callbacks. An
 * exception from any step ends the run with no report, and the Travail is discarded with it.
 */
#include "builder/buildrun.h"

#include "builder/nomspistes.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "library/dossiers.h"
#include "library/services.h"
#include "patches/patchssine.h"
#include "project/construction.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QHash>

#include <algorithm>

using Builder::Header;

namespace {

// Source tags compared with Patch::source; kPatch is the tag a converted kSINE instrument takes.
const QString kSINE = QStringLiteral("SINE");
const QString kKontakt = QStringLiteral("Kontakt");
const QString kPatch = QStringLiteral("patch");
const QString kModeleStems = QStringLiteral("Stems.logicx");

// The endings of Logic's region windows in its three languages.
const QStringList& finsRegion()
{
    // Matched as suffixes that include the leading dash, so only a window whose title ends that
    // way is closed.
    static const QStringList fins{QStringLiteral(" - Région"), QStringLiteral(" - Region"), QStringLiteral(" - Pasaje")};
    return fins;
}

// Seconds as "1.25 s", whatever the interface language.
QString secondes(double duree)
{
    // QString::number ignores the locale, so 1.254 gives "1.25 s" with a dot in every language.
    return QString::number(duree, 'f', 2) + QStringLiteral(" s");
}

QList<Patch> tousLesPatches(const QList<BuildGroup>& groupes)
{
    QList<Patch> tous;
    for (const BuildGroup& g : groupes)
        tous << g.patches;
    return tous;
}

bool logicEnCours()
{
    const QList<tt::RunningApplication> logic = tt::workspace().runningApplications(LogicActif::kBundleId);
    // Terminated entries for the bundle id do not count as running.
    return std::any_of(logic.begin(), logic.end(), [](const tt::RunningApplication& a) { return !a.terminated; });
}

} // namespace

// The run's working state, from the preparation to the report. It goes with the
// run, whichever way the run ends.
struct BuildRun::Travail {
    QList<BuildGroup> groupes;   // after the SINE step
    bool stacks = false;
    bool parBanque = false;
    bool stems = false;
    bool importStems = false;
    bool effets = false;
    // Names whose tracks are created with createTrack's duplicate flag set.
    QSet<QString> doublons;

    std::optional<ProjetDirect::Bilan> bilanDirect; // present in direct-file mode only
    QSet<QString> titresAvant;                      // Logic's window titles right after connecting
    // Counts every instrument of every group, those later set aside included; it is the
    // denominator of the progress line.
    qint64 totalPatches = 0;
    QHash<QString, QStringList> pistesParStem;      // stem key → tracks made, in order
    QSet<QString> pilesExistantes;                  // stem keys whose stack was already there
    QStringList sansPatch;                          // instruments set aside without a patch
    BuildReport rapport;
};

struct BuildRun::Banque {
    QString banque;    // the bank text as the patches hold it
    QStringList noms;  // its tracks' names
};

// The default workshop: the three callbacks lead to PatchsSINE and Empreinte, and run reaches them
// only through m_atelier.
BuildRun::Atelier BuildRun::Atelier::ecrivains()
{
    return Atelier{
        [] { return PatchsSINE::reference(); },
        [](const Patch& instrument, const std::optional<QString>& reference) {
            return PatchsSINE::fabriquer(instrument, reference);
        },
        [](const Patch& instrument) { return Empreinte::preparer(instrument); },
    };
}

BuildRun::BuildRun(LogicBuilder& builder, Builder::IOperations& operations, Atelier atelier)
    : m_b(builder)
    , m_ops(operations)
    , m_atelier(std::move(atelier))
{
}

BuildReport BuildRun::run(const QList<BuildGroup>& groups, bool stacks, bool parBanque, bool stems, bool importStems,
                          bool effets, const QSet<QString>& doublons)
{
    Travail t;
    t.groupes = groups;
    t.stacks = stacks;
    t.parBanque = parBanque;
    t.stems = stems;
    t.importStems = importStems;
    t.effets = effets;
    t.doublons = doublons;

    // The steps run in this order on one Travail; an exception from any of them leaves run without
    // a report.
    preparer(t);
    // In direct-file mode, preparer has already written the tracks into the file, so none are made
    // through the interface.
    if (!t.bilanDirect)
        pistes(t);
    finDesPistes();
    stemsEtFamilles(t);
    finir(t);
    return t.rapport;
}

// ---- Preparation -------------------------------------------------------------------

void BuildRun::preparer(Travail& t)
{
    // SINE Player instruments become Logic patches; those that cannot stay as they are.
    const auto estSINE = [](const Patch& p) { return p.source == kSINE; };
    const bool sine = std::any_of(t.groupes.begin(), t.groupes.end(), [&](const BuildGroup& g) {
        return std::any_of(g.patches.begin(), g.patches.end(), estSINE);
    });
    // The reference is read only when some instrument has the kSINE source.
    if (sine) {
        const std::optional<QString> reference = m_atelier.referenceSINE();
        qint64 faits = 0;
        for (BuildGroup& g : t.groupes) {
            for (Patch& p : g.patches) {
                if (!estSINE(p))
                    continue;
                try {
                    const QString chemin = m_atelier.fabriquerSINE(p, reference);
                    QStringList ou;
                    if (!p.vendor.isEmpty())
                        ou << p.vendor;
                    if (!p.bank.isEmpty())
                        ou << p.bank;
                    m_b.log(tr("✓ « %@ » enregistré en patch (%@)", p.name, ou.join(QStringLiteral(" › "))));
                    ++faits;
                    // The entry in t.groupes itself is rebuilt around the written file and kPatch,
                    // so the later steps see the converted instrument instead of the kSINE one.
                    p = Patch(chemin, p.vendor, p.bank, p.name, p.family, p.rank, QString(), kPatch, QString(), false, QString());
                } catch (const tt::RunError& e) {
                    // On failure, the instrument keeps its kSINE source and the run goes on.
                    m_b.log(tr("⚠︎ « %@ » : patch non enregistré (%@)", p.name, e.description()));
                }
            }
        }
        // Added to the builder's running count, which finir copies into the report.
        m_b.patchesEnregistres += static_cast<int>(faits);
        if (faits > 0)
            m_b.pause(2.0);
    }

    // Without Logic running and without a project given: a fresh blank project.
    if (!m_b.projetAOuvrir && !logicEnCours()) {
        // Reached only when nothing is to be opened and no instance is running; without a
        // template, the run stops here.
        m_b.projetAOuvrir = Dossiers::projetTemplate();
        if (!m_b.projetAOuvrir)
            throw BuildError::msg(tr("Logic Pro n’est pas ouvert."));
    }

    if (m_b.fichierDirect) {
        m_b.progress(tr("Écriture du projet…"));
        // Written before anything opens; projetAOuvrir is then pointed at the file, so the open
        // below loads it.
        t.bilanDirect = ProjetDirect::creer(tousLesPatches(t.groupes), *m_b.fichierDirect, false);
        m_b.log(tr("projet écrit directement en %@ : %lld piste(s)", secondes(t.bilanDirect->duree), t.bilanDirect->pistes));
        m_b.projetAOuvrir = m_b.fichierDirect;
    }

    if (m_b.projetAOuvrir)
        m_b.ouvrirProjet(*m_b.projetAOuvrir);

    const auto estKontakt = [](const Patch& p) { return p.source == kKontakt; };
    const bool kontakt = std::any_of(t.groupes.begin(), t.groupes.end(), [&](const BuildGroup& g) {
        return std::any_of(g.patches.begin(), g.patches.end(), estKontakt);
    });
    // Kontakt preparation is skipped in direct-file mode.
    if (!t.bilanDirect && kontakt) {
        const int modeles = tt::modelesKontakt().preparer();
        if (modeles > 0)
            m_b.log(tr("%lld modèle(s) « VK Kontakt » par famille préparé(s) (icône et couleur)", modeles));
        // Cleared first so that entries from an earlier run never linger. Entries are keyed by
        // path, and an instrument without a preparation gets none.
        m_b.empreintes.clear();
        for (const BuildGroup& g : t.groupes)
            for (const Patch& p : g.patches)
                if (estKontakt(p))
                    if (const std::optional<Empreinte::Preparation> e = m_atelier.preparerEmpreinte(p))
                        m_b.empreintes.insert(p.path, LogicBuilder::Empreinte{e->nom, e->resume});
        if (!m_b.empreintes.isEmpty())
            m_b.log(tr("empreinte trouvée pour %lld instrument(s)", m_b.empreintes.size()));
        m_b.pause(1.0);
    }

    // Connects only after any project is open, and before the window titles are read below.
    m_b.connect();

    // The titles seen now let finir close only the region windows that appeared during the build.
    for (const tt::AxElement& w : m_b.windows())
        t.titresAvant.insert(str(w, tt::ax::Title));
    for (const BuildGroup& g : t.groupes)
        t.totalPatches += g.patches.size();
    const tt::AxElement principale = m_b.mainWindow();
    m_b.log(tr("projet : %@ — %@ patch(es), %@ famille(s)", principale.isNull() ? QStringLiteral("?") : str(principale, tt::ax::Title),
               QString::number(t.totalPatches), QString::number(t.groupes.size())));

    if (t.bilanDirect) {
        // The tracks are in the file already: those of the Logic patches it received.
        for (const BuildGroup& g : t.groupes)
            for (const Patch& p : g.patches)
                if (p.estPatch() && !t.bilanDirect->ignores.contains(p.name))
                    t.pistesParStem[g.stem.key] << p.name;
        // crees and echecs come straight from the file's summary; finir replaces crees after
        // injection.
        t.rapport.crees = t.bilanDirect->pistes;
        t.rapport.echecs = t.bilanDirect->ignores;
        if (!t.bilanDirect->restes.isEmpty())
            m_ops.supprimerPistesVides(t.bilanDirect->restes);
    } else {
        m_ops.selectLastTrack(true);
    }
}

// ---- Tracks ------------------------------------------------------------------------

void BuildRun::pistes(Travail& t)
{
    // Every instrument takes its number, whatever becomes of it.
    qint64 numero = 0;
    const QString total = QString::number(t.totalPatches);
    for (const BuildGroup& g : t.groupes) {
        // libererPisteKontakt runs once per group and before each patch or set-aside instrument,
        // never before a kKontakt one. Only a consecutive run of kKontakt instruments within one
        // group keeps its shared track.
        m_ops.libererPisteKontakt();
        if (t.stacks) {
            const QString famille = tr(g.stem.label);
            // An answer means the family stack already exists. Its header is clicked so the new
            // tracks follow it, and the key is noted so that stemsEtFamilles adds into that stack
            // instead of making a new one.
            if (const std::optional<Header> pile = m_ops.basculerPile(famille, false)) {
                // New tracks go right after the stack's header.
                m_ops.clickHeader(*pile, 0);
                t.pilesExistantes.insert(g.stem.key);
                m_b.log(tr("pile « %@ » déjà présente : nouvelles pistes créées juste après", famille));
            }
        }
        for (const Patch& p : g.patches) {
            const QString n = QString::number(++numero);
            if (p.estPatch()) {
                m_ops.libererPisteKontakt();
                m_b.progress(tr("Piste %@/%@ : %@", n, total, p.name));
                // The second argument tells createTrack whether this name is among the duplicates.
                if (m_ops.createTrack(p, t.doublons.contains(p.name), false)) {
                    ++t.rapport.crees;
                    t.pistesParStem[g.stem.key] << p.name;
                    m_b.log(QStringLiteral("✓ ") + p.name);
                    // Plugin windows are closed after each successful track only.
                    m_b.fermerFenetresPlugins();
                } else {
                    t.rapport.echecs << p.name;
                }
            } else if (p.source == kKontakt) {
                // Consecutive Kontakt instruments share the track kept between them.
                m_b.progress(tr("Piste %@/%@ : %@ (chargement par Kontakt)", n, total, p.name));
                if (m_ops.creerKontakt(p)) {
                    ++t.rapport.crees;
                    t.pistesParStem[g.stem.key] << p.name;
                    m_b.log(QStringLiteral("✓ ") + p.name + QStringLiteral(" (Kontakt)"));
                } else {
                    t.rapport.echecs << p.name;
                }
            } else {
                m_ops.libererPisteKontakt();
                t.sansPatch << p.name;
                m_b.log(tr("… « %@ » : pas encore de patch (%@), chargement direct à venir", p.name, p.source));
            }
        }
    }
}

void BuildRun::finDesPistes()
{
    // Frees the track the last group may still hold for kKontakt instruments, and closes any
    // plugin window left open.
    m_ops.libererPisteKontakt();
    m_b.fermerFenetresPlugins();
}

// ---- Stems template and stacks -------------------------------------------------------

void BuildRun::stemsEtFamilles(Travail& t)
{
    BuildReport& r = t.rapport;
    // Instruments set aside become one counted remark, not failures.
    if (!t.sansPatch.isEmpty())
        r.remarques << tr("%lld instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)",
                          static_cast<qint64>(t.sansPatch.size()));

    if (t.importStems) {
        if (const std::optional<QString> modele = Dossiers::modele(kModeleStems)) {
            m_b.progress(tr("Import du modèle de stems"));
            m_b.headerParent = {};
            QSet<QString> existants;
            // The existing header names, upper-cased, are captured by value in the filter together
            // with the effects choice, so the filter stands on its own once handed to
            // importTemplate.
            for (const Header& h : m_ops.visibleHeaders())
                existants.insert(tt::text::upper(h.name));
            const bool effets = t.effets;
            const Builder::FiltreImport keep = [existants, effets](const QString& nom) {
                return Builder::stemsKeep(nom, existants, effets);
            };
            if (m_ops.importTemplate(*modele, keep)) {
                r.remarques << tr("modèle de stems importé");
                // Translation runs only after a successful import.
                m_ops.traduireStems();
            } else {
                r.remarques << tr("modèle de stems non importé (voir le journal)");
            }
        } else {
            m_b.log(tr("⚠︎ modèle de stems introuvable (~/Music/TesmoraTemplate/Stems/Stems.logicx)"));
            r.remarques << tr("modèle de stems introuvable");
        }
    }

    // Without stacks, no family stack, bank stack or STEMS grouping is made.
    if (!t.stacks)
        return;
    for (const BuildGroup& g : t.groupes) {
        const QStringList noms = t.pistesParStem.value(g.stem.key);
        // A family with no track made is skipped; in direct-file mode, these names come from
        // preparer.
        if (noms.isEmpty())
            continue;
        const QList<Banque> banques = t.parBanque ? banquesDe(g, noms) : QList<Banque>();
        const QString famille = tr(g.stem.label);

        if (t.pilesExistantes.contains(g.stem.key)) {
            m_b.log(tr("pile « %@ » déjà présente : nouvelles pistes ajoutées dedans", famille));
            // Bank stacks inside a family stack that already existed go through the drag path.
            if (t.parBanque)
                banquesDansPileExistante(t, banques, famille);
            continue;
        }

        m_b.progress(tr("Track Stack « %@ »", famille));
        // sansCache is set for the find and create, and cleared on every way out of this
        // iteration.
        m_b.sansCache = true;
        m_b.headerParent = {};
        const std::optional<QList<Header>> trouve = m_ops.findBlockScrolling(noms);
        if (!trouve || trouve->isEmpty()) {
            m_b.log(tr("✗ pile « %@ » : pistes introuvables", famille));
            r.remarques << tr("Track Stack « %@ » à faire à la main", famille);
            m_b.sansCache = false;
            continue;
        }
        const QList<Header> bloc = m_ops.ensureVisible(*trouve, noms);
        // The stem bus is passed only when stems are wanted.
        const std::optional<int> bus = t.stems ? std::optional<int>(g.stem.bus) : std::nullopt;
        if (!m_ops.createStack(bloc, famille, bus, false)) {
            r.remarques << tr("Track Stack « %@ » à faire à la main", famille);
            m_b.sansCache = false;
            continue;
        }
        ++r.piles;
        if (t.parBanque)
            banquesDansNouvellePile(t, banques, famille);
        m_b.sansCache = false;
    }

    if (t.stems) {
        m_b.progress(tr("Pile « STEMS »"));
        // Reached only with stacks on, after every family has been handled.
        m_ops.groupStems();
    }
}

QList<BuildRun::Banque> BuildRun::banquesDe(const BuildGroup& groupe, const QStringList& noms)
{
    QList<Banque> banques;
    for (const Patch& p : groupe.patches) {
        if (!noms.contains(p.name))
            continue;
        // Banks are matched on their exact text and kept in order of first appearance, and only
        // the names of made tracks enter. Example: made tracks A (bank X), B (Y) and C (X) give X
        // {A, C}, then Y {B}.
        const auto it = std::find_if(banques.begin(), banques.end(), [&](const Banque& b) { return b.banque == p.bank; });
        if (it != banques.end())
            it->noms << p.name;
        else
            banques << Banque{p.bank, {p.name}};
    }
    return banques;
}

// One bank's stack from its tracks (with the family for the progress line);
// counted when made.
bool BuildRun::pileDeBanque(Travail& t, const Banque& b, const QString& famille)
{
    m_b.progress(tr("Track Stack « %@ » dans « %@ »", b.banque, famille));
    m_b.headerParent = {};
    const std::optional<QList<Header>> trouve = m_ops.findBlockScrolling(b.noms);
    if (!trouve || trouve->isEmpty()) {
        // A missing block is logged but leaves no remark in the report.
        m_b.log(tr("⚠︎ pile « %@ » : pistes introuvables", b.banque));
        return false;
    }
    const QList<Header> bloc = m_ops.ensureVisible(*trouve, b.noms);
    if (!m_ops.createStack(bloc, b.banque, std::nullopt, false))
        return false;
    // Bank stacks are counted in piles together with the family stacks.
    ++t.rapport.piles;
    return true;
}

// The family stack was just made around the group's tracks: each bank's block is
// inside it already, so its stack is made there.
void BuildRun::banquesDansNouvellePile(Travail& t, const QList<Banque>& banques, const QString& famille)
{
    // The answer is not used, so a failed bank stack leaves no remark.
    for (const Banque& b : banques)
        pileDeBanque(t, b, famille);
}

// The family stack was there before the build: each bank's stack is made from the
// new tracks, then dragged into the family stack.
void BuildRun::banquesDansPileExistante(Travail& t, const QList<Banque>& banques, const QString& famille)
{
    // sansCache stays set across all the banks of the family.
    m_b.sansCache = true;
    // A remark is added only when the stack was made but could not be moved into the family stack.
    for (const Banque& b : banques)
        if (pileDeBanque(t, b, famille) && !m_ops.rangerDansFamille(b.banque, famille))
            t.rapport.remarques << tr("Glissez la pile « %@ » dans « %@ » à la main", b.banque, famille);
    m_b.sansCache = false;
}

// ---- Finish ----------------------------------------------------------------------------

void BuildRun::finir(Travail& t)
{
    // Injection needs both the direct-file result and the path.
    if (t.bilanDirect && m_b.fichierDirect) {
        const QString projet = *m_b.fichierDirect;
        // The strips go into the file only once Logic has saved the project and let
        // it go: a project still open would overwrite them at its next save.
        const LogicBuilder::Fermeture fermeture = m_b.enregistrerEtFermer(projet);
        // Throws before touching the file, so nothing is injected into a project that is still
        // open.
        if (!fermeture.ok())
            throw BuildError::msg(tr("Le projet « %@ » n’a pas pu être enregistré puis fermé dans Logic : aucun instrument n’a été posé dans le fichier.",
                                     LogicBuilder::nomDuProjet(projet)));
        m_b.progress(tr("Pose des instruments…"));
        // Every patch of every group is offered. crees becomes the injected count, and names left
        // out join echecs without duplicates.
        const ProjetDirect::Bilan pose = ProjetDirect::injecter(tousLesPatches(t.groupes), projet);
        m_b.log(tr("instruments posés dans le fichier en %@ : %lld piste(s)", secondes(pose.duree), pose.pistes));
        t.rapport.crees = pose.pistes;
        for (const QString& nom : pose.ignores)
            if (!t.rapport.echecs.contains(nom))
                t.rapport.echecs << nom;
        // Reopened so that the injected project is what shows at the end.
        m_b.ouvrirProjet(projet);
    }
    fermerFenetresRegion(t);
    m_b.progress(tr("Terminé"));
    // The builder's count, including the kSINE conversions made in preparer.
    t.rapport.patchesEnregistres = m_b.patchesEnregistres;
}

void BuildRun::fermerFenetresRegion(const Travail& t)
{
    for (const tt::AxElement& w : m_b.windows()) {
        const QString titre = str(w, tt::ax::Title);
        // Windows present right after connecting are left alone, even when they are region
        // windows.
        if (t.titresAvant.contains(titre))
            continue;
        const QStringList& fins = finsRegion();
        if (std::none_of(fins.begin(), fins.end(), [&](const QString& fin) { return titre.endsWith(fin); }))
            continue;
        const tt::AxReply bouton = tt::accessibility().attribute(w, tt::ax::CloseButton);
        // Any status other than Success counts as no close button.
        const tt::AxElement fermer = bouton.status == tt::AxStatus::Success ? bouton.element() : tt::AxElement();
        if (fermer.isNull())
            continue;
        // Logged only when the press succeeds; failures pass silently.
        if (tt::accessibility().performAction(fermer, tt::ax::Press) == tt::AxStatus::Success)
            m_b.log(tr("fenêtre « %@ » refermée", titre));
    }
}
