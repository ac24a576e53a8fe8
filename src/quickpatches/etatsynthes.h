#pragma once

// The quick-patches controller: what the page "Patches rapides" shows (the synth
// players, SINE Player instruments, NKS banks and Kontakt instruments whose Logic
// patches can be made without Logic), the busy flags and progress of its runs,
// and the last summary line of each row. The page observes it and redraws.
//
// Detection (detecter) fills the lists and ends by starting the Kontakt sort
// (trierKontakt); each create button starts one run (creer, creerSine, creerNKS,
// creerKontakt). Every run ends the same way: its summary under its row's key in
// bilan, the patch-changed marker touched and "VKMPatchesModifies" posted
// (signaler), and an alert naming the patches made (annoncer).
//
// Old-format Kontakt instruments (anciensRestants) go through reenregistrerKontakt:
// the hosted Kontakt when its instrument unit is installed (lancerIntegre, a batch
// on the main thread), else the Kontakt 8 application's batch resave of copies,
// 300 instruments per pass, then the direct reader on the copies (lancerResave, a
// run on a worker thread of its own). A stopped resave offers a report of the
// diagnostic folder on the Desktop (proposerRapport, rapportKontakt).
//
// Threads: the object lives on the main thread and its fields change only there,
// each change announced by its signal, then by changed(). Operations are called
// on the main thread and return at once; their work runs on Qt's thread pool and
// hands every change back to the main thread by a queued call, in order. A task
// never waits for the main thread. Busy flags, not locks, keep runs apart. The
// destructor waits for the tasks still running (they never wait for it).
//
// What the controller calls in the readers and writers goes through
// tt::IServicesRapides (quickpatches/services.h); its alerts go through
// tt::IDialoguesRapides (quickpatches/dialogues.h).

#include "quickpatches/dialogues.h"
#include "quickpatches/resume.h"

#include "library/instrumentdisque.h"
#include "library/patch.h"
#include "patches/lecteurs.h"
#include "readers/nks.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EtatDisques;

namespace tt {
class IServicesRapides;
class RunHandle;
}

class EtatSynthes : public QObject {
    Q_OBJECT

public:
    // (done, total)
    using Avancement = QPair<qint64, qint64>;

    // One installed synth player that has presets.
    struct Ligne {
        Synthes::Lecteur lecteur = Synthes::Lecteur::serum;
        QList<Synthes::Preset> presets = {};
        qint64 nouveaux = 0; // presets with no patch at their destination yet

        // The player's raw value: a list holds one line per player.
        QString id() const;

        friend bool operator==(const Ligne&, const Ligne&) = default;
    };

    // One window's choice for the controller's sheets.
    using Fenetre = tt::FenetreApp;

    // ---- Constants and texts ----------------------------------------------------------

    // The most old-format instruments one batch-resave pass takes.
    static constexpr qint64 parPassage = 300;
    // How many names an announcement lists.
    static constexpr qsizetype kNomsAnnonces = 40;
    // The keys of bilan that are not a player's raw value.
    static inline const QString kCleSine = QStringLiteral("sine");
    static inline const QString kCleKontakt = QStringLiteral("kontakt");
    static inline const QString kCleAncien = QStringLiteral("ancien");
    // "nks" followed by the bank's id.
    static QString cleNKS(const QString& idBanque);
    // The bank of an old-format instrument: its editeur, " · ", its banque.
    static QString cleBanque(const InstrumentDisque& instrument);

    static QString texteLong();
    static QString aideLong();
    static QString texteAncien();
    // "Créer %ld patch(es)": the rows' create buttons.
    static QString boutonAnciens(qint64 n);

    // "CFBundleShortVersionString" of an application bundle's Info.plist (XML or
    // binary) when it is a text, else "?".
    static QString versionKontakt(const QString& application);

    // The window that carries the controller's sheets: the key window, else the
    // main window, else the first visible one whose title contains "Tesmora";
    // the index in the list, none when no window qualifies.
    static std::optional<qsizetype> fenetre(const QList<Fenetre>& fenetres);
    // The same among the application's windows (tt::dialoguesRapides()).
    static std::optional<Fenetre> fenetre();

    // Which instruments still need a patch: those whose name key is not in cles and
    // with nothing at their destination (vendor resolved through the vendor table,
    // read once). Keeps the order. Any thread.
    static QList<InstrumentDisque> kontaktAFaire(const QList<InstrumentDisque>& instruments, const QSet<QString>& cles);

    // ---- The instance -----------------------------------------------------------------

    // The one controller of the program, made on first use (from any thread) with
    // the program's services and disk index; it lives on the main thread until the
    // process ends.
    static EtatSynthes& shared();

    // A controller on the given services and disk index (the page's tests). Asks
    // services for the Kontakt 8 application to set kontakt8; starts nothing.
    EtatSynthes(tt::IServicesRapides& services, EtatDisques& disques, QObject* parent = nullptr);
    ~EtatSynthes() override;

    // ---- Published fields -------------------------------------------------------------

    const QList<Ligne>& lignes() const { return m_lignes; }
    void setLignes(const QList<Ligne>& valeur);
    const QList<Patch>& sine() const { return m_sine; }
    void setSine(const QList<Patch>& valeur);
    qint64 sineNouveaux() const { return m_sineNouveaux; }
    void setSineNouveaux(qint64 valeur);
    qint64 sineTotal() const { return m_sineTotal; }
    void setSineTotal(qint64 valeur);
    const QList<Patch>& sineTous() const { return m_sineTous; }
    void setSineTous(const QList<Patch>& valeur);
    bool sineEnCours() const { return m_sineEnCours; }
    void setSineEnCours(bool valeur);
    bool recherche() const { return m_recherche; }
    void setRecherche(bool valeur);
    const std::optional<Synthes::Lecteur>& enCours() const { return m_enCours; }
    void setEnCours(const std::optional<Synthes::Lecteur>& valeur);
    const Avancement& progression() const { return m_progression; }
    void setProgression(const Avancement& valeur);
    const QMap<QString, QString>& bilan() const { return m_bilan; }
    void setBilan(const QMap<QString, QString>& valeur);
    // One entry of bilan.
    void setBilan(const QString& cle, const QString& texte);
    const QList<NKS::Banque>& nks() const { return m_nks; }
    void setNks(const QList<NKS::Banque>& valeur);
    const QList<InstrumentDisque>& kontakt() const { return m_kontakt; }
    void setKontakt(const QList<InstrumentDisque>& valeur);
    const std::optional<Avancement>& kontaktTri() const { return m_kontaktTri; }
    void setKontaktTri(const std::optional<Avancement>& valeur);
    bool kontaktEnCours() const { return m_kontaktEnCours; }
    void setKontaktEnCours(bool valeur);
    const QList<InstrumentDisque>& kontaktRestants() const { return m_kontaktRestants; }
    void setKontaktRestants(const QList<InstrumentDisque>& valeur);
    const QList<InstrumentDisque>& kontaktAnciens() const { return m_kontaktAnciens; }
    void setKontaktAnciens(const QList<InstrumentDisque>& valeur);
    const QList<InstrumentDisque>& anciensRestants() const { return m_anciensRestants; }
    void setAnciensRestants(const QList<InstrumentDisque>& valeur);
    bool resaveEnCours() const { return m_resaveEnCours; }
    void setResaveEnCours(bool valeur);
    const QString& resaveEtape() const { return m_resaveEtape; }
    void setResaveEtape(const QString& valeur);
    bool kontakt8() const { return m_kontakt8; }
    void setKontakt8(bool valeur);
    const std::optional<QString>& nksEnCours() const { return m_nksEnCours; }
    void setNksEnCours(const std::optional<QString>& valeur);

    // ---- Plain fields ----------------------------------------------------------------

    // A detection has started since the controller was made.
    bool fait() const { return m_fait; }
    // Names made by a chain of NKS banks, announced when the chain ends.
    const QStringList& cumul() const { return m_cumul; }

    // ---- Operations (main thread; each returns at once) --------------------------------

    // Detects the players, SINE instruments and NKS banks, then sorts the Kontakt
    // instruments. Dropped while a detection runs; without forcer, also once one
    // has run.
    void detecter(bool forcer = false);

    // The run of one synth player. Refused while a player run goes on.
    void creer(const Ligne& ligne);
    // The SINE run. Refused while a SINE or a player run goes on.
    void creerSine();
    // The run of one NKS bank; ensuite, when given, is called at its end instead of
    // the announcement (the names wait in cumul). Refused, without ensuite, while
    // an NKS, player or SINE run goes on.
    void creerNKS(const NKS::Banque& banque, std::function<void()> ensuite);
    void creerNKS(const NKS::Banque& banque) { creerNKS(banque, {}); }
    // The banks one after the other, announced once at the end.
    void creerNKS(const QList<NKS::Banque>& banques);

    // Sorts the disk index's Kontakt instruments into kontakt and kontaktAnciens,
    // with those still to make. Does nothing while a sort runs.
    void trierKontakt();
    // The direct Kontakt run over kontaktRestants. Does nothing, silently, while any
    // run of the page goes on.
    void creerKontakt();

    // The end of every run: touches the patch-changed marker and posts
    // "VKMPatchesModifies".
    void signaler();
    // Tells the user which patches were made (nothing for none): at most 40 names,
    // then how many more.
    void annoncer(const QStringList& noms);
    // Stores the text as bilan["ancien"] and shows it in an alert with one button
    // "OK" (a sheet without completion on fenetre(), else application-modal). For
    // the old-format route's refusals.
    void alerte(const QString& texte);
    // Shows an alert as a sheet on fenetre() (returns at once; ensuite, when given,
    // gets the button later) or, without such a window, application-modally
    // (ensuite gets the button before this returns).
    void afficher(const tt::AlertRequest& alerte, std::function<void(int)> ensuite = {});

    // ---- Old-format Kontakt instruments ------------------------------------------------

    // Makes the old-format instruments still to make, all of them or those of the
    // banks named (cleBanque). Refuses through alerte, in this order: a run of the
    // page under way, no Accessibility (the system's request shown), no Screen
    // Recording, nothing to make. With the hosted Kontakt, starts lancerIntegre
    // with the whole list; else finds the Kontakt 8 application (asking the user
    // when none is found, the choice kept in "kontaktPath"), refuses a version
    // other than 8, and asks to confirm a pass of at most parPassage instruments
    // before lancerResave.
    void reenregistrerKontakt(const std::optional<QSet<QString>>& banques = std::nullopt);
    // Whether the old-format instruments go through the hosted Kontakt (all at
    // once) rather than the batch resave (parPassage per pass).
    bool integre() const;
    // The hosted batch over the instruments: progress at every instrument, then
    // the summary under "ancien" and the end of every run.
    void lancerIntegre(const QList<InstrumentDisque>& instruments);
    // The batch-resave run over a pass with the application given: the diagnostic
    // folder emptied, the copies prepared, re-saved by Kontakt one library folder
    // after the other, then the patches made from the copies. A failure of the
    // automation or of the template quits Kontakt, offers the report and ends with
    // that one error.
    void lancerResave(const QList<InstrumentDisque>& passe, const QString& kontakt);
    // The alert that follows a stopped resave; its first button writes the report
    // (on a worker) and shows it in the file manager.
    void proposerRapport(const QString& message);
    // Zips the diagnostic folder into "Rapport Kontakt yyyy-MM-dd HH.mm.zip" on the
    // Desktop, readable by its owner only; its path, none when there is no folder
    // or the archive was not written. Blocks the calling thread while zip runs.
    static std::optional<QString> rapportKontakt();

Q_SIGNALS:
    void lignesChanged();
    void sineChanged();
    void sineNouveauxChanged();
    void sineTotalChanged();
    void sineTousChanged();
    void sineEnCoursChanged();
    void rechercheChanged();
    void enCoursChanged();
    void progressionChanged();
    void bilanChanged();
    void nksChanged();
    void kontaktChanged();
    void kontaktTriChanged();
    void kontaktEnCoursChanged();
    void kontaktRestantsChanged();
    void kontaktAnciensChanged();
    void anciensRestantsChanged();
    void resaveEnCoursChanged();
    void resaveEtapeChanged();
    void kontakt8Changed();
    void nksEnCoursChanged();
    // After any published field changed.
    void changed();

private:
    struct Partage {};
    struct Taches;

    // The shared instance: the registry's services at each use, and the program's
    // disk index, taken on the main thread when first needed.
    explicit EtatSynthes(Partage);

    tt::IServicesRapides& services() const;
    EtatDisques& disques();

    // Runs work on the thread pool (a higher priority runs first), counted so that
    // the destructor can wait for it.
    void lancer(int priorite, std::function<void()> travail);
    // Runs fn on the main thread later, after every call posted before it.
    void plusTard(std::function<void()> fn);
    // Progress of a run: handed to the main thread in order (set at once when
    // already there).
    std::function<void(qint64, qint64)> avancer();

    template <typename T, typename S>
    void changer(T& champ, const T& valeur, S signal);

    // The end of an old-format run: the summary under "ancien", the announcement,
    // the flags cleared, the marker, the disk index's patches read again and the
    // instruments whose patch now exists out of anciensRestants (their vendor
    // resolved on the vendor table the run loaded).
    void terminerAncien(const QString& resume, const QStringList& noms, const QMap<QString, QString>& editeurs);

    QList<Ligne> m_lignes;
    QList<Patch> m_sine;
    qint64 m_sineNouveaux = 0;
    qint64 m_sineTotal = 0;
    QList<Patch> m_sineTous;
    bool m_sineEnCours = false;
    bool m_recherche = false;
    std::optional<Synthes::Lecteur> m_enCours;
    Avancement m_progression{0, 0};
    QMap<QString, QString> m_bilan;
    QList<NKS::Banque> m_nks;
    QList<InstrumentDisque> m_kontakt;
    std::optional<Avancement> m_kontaktTri;
    bool m_kontaktEnCours = false;
    QList<InstrumentDisque> m_kontaktRestants;
    QList<InstrumentDisque> m_kontaktAnciens;
    QList<InstrumentDisque> m_anciensRestants;
    bool m_resaveEnCours = false;
    QString m_resaveEtape;
    bool m_kontakt8 = false;
    std::optional<QString> m_nksEnCours;

    bool m_fait = false;
    QStringList m_cumul;

    tt::IServicesRapides* m_services = nullptr; // none: the registry's, at each use
    EtatDisques* m_disques = nullptr;           // none yet: the program's, on first use
    std::shared_ptr<Taches> m_taches;
    // The batch-resave run under way; released at its end.
    std::shared_ptr<tt::RunHandle> m_resave;
};
