#pragma once

// The state of one window: its patch library, the ticked patches, the browsing
// position and the search, the build and tidy options kept in the user defaults,
// the progress and summary of the run under way, and the saved template models.
// The main view of each window makes one Etat and hands it to every view of the
// window. It also holds the run entry points: the build and patch generation
// (creer), the hosted Kontakt patch run (creerAvecKontaktIntegre), the instant
// project (creerProjetDirect), the tidy (organiser), and reveler.
//
// Every field from selection to modeleCourant is published: each change emits the
// field's signal, then changed(). The library's own changes emit changed() too, so
// that a view that watches only the state also redraws then. Fields are read and
// written on the main thread only; the runs hand what their workers report to the
// main thread.
//
// Runs: at most one at a time per window (enCours). A refused run only sets bilan.
// Every run that starts shows the overlay (state/hud.h) and watches the Escape key
// until it ends, whichever way it ends; bilan then holds its summary. What the runs
// call in the builder, the hosted Kontakt, the organiser and the SINE patch writer
// goes through state/services.h.

#include "state/banqueref.h"
#include "library/bibliotheque.h"
#include "library/patch.h"
#include "platform/localnotifications.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class LogicBuilder;

namespace tt {
class CancelToken;
class EscapeMonitor;
class RunHandle;
struct KeyDownSeen;
} // namespace tt

struct Modele;

class Etat : public QObject {
    Q_OBJECT

public:
    // The eleven options kept in the user defaults, each under its own name.
    enum class Option {
        rangerParFamille,   // the library is browsed by family instead of by vendor
        trackStacks,        // build and tidy: one summing Track Stack per family
        rangerNom,          // tidy: rename tracks
        rangerCouleur,      // tidy: colour tracks
        rangerRouting,      // tidy: route tracks to the stems
        stems,              // build and tidy: create the stem buses
        importStems,        // build: import the stems template
        effets,             // build and tidy: import the effect buses
        enregistrerPatches, // build: save every built channel strip as a patch
        ouvrirDansLogic,    // instant project: open it in Logic
        parBanque,          // build and tidy: one sub-stack per bank in each family stack
    };
    Q_ENUM(Option)

    // The options in declaration order.
    static const QList<Option>& options();
    // The user default of an option (its name).
    static QString cle(Option option);
    // The value of an option whose user default is absent.
    static bool parDefaut(Option option);
    // The value of an option as the user defaults hold it now: "rangerParFamille"
    // converts any value as the platform's Boolean reading does ("YES", "true" or a
    // non-zero number read true, anything else false); the others take only a
    // Boolean and ignore any other value.
    static bool lireOption(Option option);

    // The number of patches a search lists at most.
    static constexpr qsizetype kLimiteResultats = 400;

    explicit Etat(QObject* parent = nullptr);
    ~Etat() override;

    // The library of the window; never replaced.
    Bibliotheque& bib() { return *m_bib; }
    const Bibliotheque& bib() const { return *m_bib; }

    // ---- Published fields ----------------------------------------------------------
    // Ticked patches: Patch::id (under canonical equivalence) → the value last ticked.
    const QHash<QString, Patch>& selection() const { return m_selection; }
    void setSelection(const QHash<QString, Patch>& selection);

    const std::optional<QString>& editeur() const { return m_editeur; }
    void setEditeur(const std::optional<QString>& editeur);
    const std::optional<QString>& famille() const { return m_famille; }
    void setFamille(const std::optional<QString>& famille);
    const std::optional<QString>& banque() const { return m_banque; }
    void setBanque(const std::optional<QString>& banque);
    // Stem keys in the order of the family grid; the order of the build groups.
    const QStringList& ordreFamilles() const { return m_ordreFamilles; }
    void setOrdreFamilles(const QStringList& ordre);
    // The bank whose display name the user is changing (opens the rename sheet).
    const std::optional<BanqueRef>& renommage() const { return m_renommage; }
    void setRenommage(const std::optional<BanqueRef>& renommage);
    const QString& nomBanque() const { return m_nomBanque; }
    void setNomBanque(const QString& nom);
    // The search text; each change searches again (an empty text empties the answer).
    const QString& recherche() const { return m_recherche; }
    void setRecherche(const QString& texte);
    const Bibliotheque::Resultat& resultats() const { return m_resultats; }

    // Options: read once at construction, stored on every assignment (also of the
    // same value). Assigning rangerParFamille also closes the vendor, family and bank.
    bool option(Option option) const;
    void setOption(Option option, bool valeur);
    bool rangerParFamille() const { return option(Option::rangerParFamille); }
    bool trackStacks() const { return option(Option::trackStacks); }
    bool rangerNom() const { return option(Option::rangerNom); }
    bool rangerCouleur() const { return option(Option::rangerCouleur); }
    bool rangerRouting() const { return option(Option::rangerRouting); }
    bool stems() const { return option(Option::stems); }
    bool importStems() const { return option(Option::importStems); }
    bool effets() const { return option(Option::effets); }
    bool enregistrerPatches() const { return option(Option::enregistrerPatches); }
    bool ouvrirDansLogic() const { return option(Option::ouvrirDansLogic); }
    bool parBanque() const { return option(Option::parBanque); }
    void setRangerParFamille(bool v) { setOption(Option::rangerParFamille, v); }
    void setTrackStacks(bool v) { setOption(Option::trackStacks, v); }
    void setRangerNom(bool v) { setOption(Option::rangerNom, v); }
    void setRangerCouleur(bool v) { setOption(Option::rangerCouleur, v); }
    void setRangerRouting(bool v) { setOption(Option::rangerRouting, v); }
    void setStems(bool v) { setOption(Option::stems, v); }
    void setImportStems(bool v) { setOption(Option::importStems, v); }
    void setEffets(bool v) { setOption(Option::effets, v); }
    void setEnregistrerPatches(bool v) { setOption(Option::enregistrerPatches, v); }
    void setOuvrirDansLogic(bool v) { setOption(Option::ouvrirDansLogic, v); }
    void setParBanque(bool v) { setOption(Option::parBanque, v); }

    // The run under way.
    bool enCours() const { return m_enCours; }
    const std::optional<QDateTime>& debutCreation() const { return m_debutCreation; }
    const QString& etape() const { return m_etape; }
    const QStringList& journal() const { return m_journal; }

    // The summary of the last run or model operation. Every assignment also sets
    // bilanReussi to false; only a run that reports a success sets it afterwards.
    const std::optional<QString>& bilan() const { return m_bilan; }
    void setBilan(const std::optional<QString>& bilan);
    bool bilanReussi() const { return m_bilanReussi; }
    // Where the summary belongs: the work mode of the screen its run was started
    // from, or, for a summary of no run, of the screen shown when it was set; empty
    // while no screen was told (ecran below). Only that screen shows it.
    const QString& origineBilan() const { return m_origineBilan; }
    // The work mode of the screen shown now, told by the main view.
    const QString& ecran() const { return m_ecran; }
    void setEcran(const QString& mode);

    // Saved template models (file paths), and the name of the one last saved or opened.
    const QStringList& modeles() const { return m_modeles; }
    const std::optional<QString>& modeleCourant() const { return m_modeleCourant; }

    // ---- Plain fields --------------------------------------------------------------
    // The builder of the last build or patch-generation run.
    const std::shared_ptr<LogicBuilder>& builder() const { return m_builder; }

    // ---- Selection and build groups ---------------------------------------------------
    bool estCoche(const Patch& patch) const;
    // Ticks (stores each patch under its id, replacing a stored value) or unticks.
    void cocher(const QList<Patch>& patches, bool coche);
    // How many elements of the list are ticked (a patch listed twice counts twice).
    qsizetype nbCoches(const QList<Patch>& patches) const;
    // How many ticked patches have exactly this vendor.
    qsizetype nbCochesEditeur(const QString& editeur) const;
    // The ticked patches grouped by stem, in the order of ordreFamilles; within a
    // stem, banks by the best family rank of their patches, then by vendor and bank
    // name; within a bank, by rank and lower-cased name. Worked out at each call.
    QList<BuildGroup> groupes() const;

    // ---- Template models ------------------------------------------------------------
    // Saves the patches of groupes() and the options trackStacks and stems under the
    // trimmed name (a blank name does nothing). A failure goes to bilan.
    void enregistrerModele(const QString& nom);
    // Replaces the selection (and trackStacks and stems when the model has them) by
    // the model's; names not found go to bilan.
    void ouvrirModele(const QString& chemin);
    // Empties the template: nothing ticked, no current model. Saved models stay.
    void viderSelection();

    // ---- Across a relaunch ----------------------------------------------------------
    // The program starts itself again to change the interface language: before it,
    // the ticked patches (and the current model's name) are written as a model to
    // fichierRelance(); the next state made reads them back once its library is
    // loaded, ticks them again and removes the file. So a language switch loses no
    // tick.
    static QString fichierRelance();
    void garderPourRelance();
    // Clears the summary of the last run (bilanReussi false) and its journal.
    void effacerBilan();

    // ---- Library reload -------------------------------------------------------------
    // Reloads the library (forced) when the patch-changed marker is strictly newer
    // than the library cache, no load is running, and that marker date was not acted
    // on yet. Called when the application becomes active and when patches were made
    // elsewhere in the program.
    void verifierPatchesModifies();

    // ---- Runs -----------------------------------------------------------------------
    // The build of the selection (generer none), or the generation of Logic patches
    // for the given instruments. direct: a project file the builder writes directly.
    void creer(const std::optional<QList<Patch>>& generer = std::nullopt,
               const std::optional<QString>& direct = std::nullopt);
    // Patches of Kontakt instruments made in the hosted Kontakt; reste: the other
    // instruments of the request, not made; avant: the summary so far. Called by
    // creer once its checks are done.
    void creerAvecKontaktIntegre(const QList<Patch>& kontakt, qint64 reste, const QString& avant);
    // The instant project: the ticked patches written into a new project file
    // (synchronous; asks where to save).
    void creerProjetDirect();
    // Tidies the project open in Logic.
    void organiser();
    // Shows in the file manager the first of the patches whose location still exists.
    void reveler(const QList<Patch>& patches);

    // ---- Helpers ----------------------------------------------------------------------
    // Whether a key event was posted by this process (its source process is ours).
    static bool toucheDeLApp(const tt::KeyDownSeen& evenement);
    // Elapsed time: "59 s", "1 min 00 s", "62 min 05 s".
    static QString duree(double secondes);
    // The time estimate of n Kontakt instruments made in the hosted Kontakt.
    static QString dureeKontakt(qint64 n);

Q_SIGNALS:
    void selectionChanged();
    void editeurChanged();
    void familleChanged();
    void banqueChanged();
    void ordreFamillesChanged();
    void renommageChanged();
    void nomBanqueChanged();
    void rechercheChanged();
    void resultatsChanged();
    void optionChanged(Etat::Option option);
    void enCoursChanged();
    void debutCreationChanged();
    void etapeChanged();
    void journalChanged();
    void bilanChanged();
    void bilanReussiChanged();
    void modelesChanged();
    void modeleCourantChanged();
    // After every change of a published field, and on every change of the library.
    void changed();

private:
    // The run frame.
    bool refuseSansAccessibilite();
    bool refuseSansEnregistrementEcran();
    void debuterRun();
    void terminerRun(std::unique_ptr<tt::EscapeMonitor>& moniteur, const QString& resume);
    void mettreDevant();

    void annoncer(void (Etat::*signal)());
    void setResultats(const Bibliotheque::Resultat& resultats);
    void setEnCours(bool enCours);
    void setDebutCreation(const std::optional<QDateTime>& debut);
    void setEtape(const QString& etape);
    void ajouterAuJournal(const QString& ligne);
    void setBilanReussi(bool reussi);
    void poserBilan(const std::optional<QString>& bilan, const QString& origine);
    void setModeles(const QStringList& modeles);
    void setModeleCourant(const std::optional<QString>& nom);
    // The model's patches found in the library (by path, then vendor, bank and
    // name, then name); the names of the others go to introuvables.
    QHash<QString, Patch> selectionDe(const Modele& modele, QStringList& introuvables) const;
    void reprendreApresRelance();
    // The ticks of the bundles the duplicate renaming moved go to their new paths,
    // with the new names; the others stay as they are.
    void suivreDeplacements(const QList<Bibliotheque::Deplacement>& deplacements);

    Bibliotheque* m_bib = nullptr;

    QHash<QString, Patch> m_selection;
    std::optional<QString> m_editeur;
    std::optional<QString> m_famille;
    QStringList m_ordreFamilles;
    std::optional<BanqueRef> m_renommage;
    QString m_nomBanque;
    std::optional<QString> m_banque;
    QString m_recherche;
    Bibliotheque::Resultat m_resultats;
    QList<bool> m_options;
    bool m_enCours = false;
    std::optional<QDateTime> m_debutCreation;
    QString m_etape;
    QStringList m_journal;
    std::optional<QString> m_bilan;
    bool m_bilanReussi = false;
    QString m_ecran;
    QString m_origineRun; // the screen of the run under way
    QString m_origineBilan;
    QStringList m_modeles;
    std::optional<QString> m_modeleCourant;

    std::shared_ptr<LogicBuilder> m_builder;
    std::unique_ptr<tt::EscapeMonitor> m_echap;
    std::unique_ptr<tt::EscapeMonitor> m_echapKontakt;
    std::unique_ptr<tt::CancelToken> m_lotKontakt;
    // The notice of patches made elsewhere in the program.
    tt::LocalNotifications::Observation m_creesIci;
    // The marker date last acted on, so that one marker reloads the library once.
    std::optional<QDateTime> m_marqueurTraite;
    // Last, so that they go first: a run still working is cancelled and waited for
    // before anything it uses goes.
    std::shared_ptr<tt::RunHandle> m_tacheOrganiser;
    std::shared_ptr<tt::RunHandle> m_tacheCreer;
};
