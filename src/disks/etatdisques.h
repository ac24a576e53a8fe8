#pragma once

// The disk index for the interface: the instruments found on disk, the state of a
// running scan and its status line, the banks window's search, the scanned and
// refused folders, and which instruments need no work (a Logic patch exists, or
// the quick-patches page opens them directly).
//
// The object lives on the main thread and its published fields change only there,
// each announced by its signal once the new value is in place. Scans and the
// reading of Logic's patch names run in background tasks whose results come back
// to the main thread; the main thread never waits for them, except when the object
// is destroyed (it asks the scan to stop and lets its tasks end). The scan roots
// are gathered in the scan's task too, since they read the vendors' settings files.

#include "disks/banquedisque.h"
#include "disks/disques.h"
#include "platform/localnotifications.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EtatDisques : public QObject {
    Q_OBJECT

public:
    // Every player (value of lecteur()).
    static inline const QString kTous = QStringLiteral("Tous");
    // Posted, without object, at the end of every scan.
    static inline const QString kNotificationAnalyses = QStringLiteral("VKMDisquesAnalyses");
    // Observed: patches were written, Logic's patch names are read again.
    static inline const QString kNotificationPatches = QStringLiteral("VKMPatchesModifies");

    // The players whose instruments the banks list leaves to the quick-patches page.
    static const QSet<QString>& rapides();

    // The scan a state runs (Disques::analyser unless a test gives another).
    using Analyseur = std::function<QList<InstrumentDisque>(const QStringList& racines, const Disques::Progression&,
                                                            const Disques::Arret&, bool* interrompue)>;

    // The one instance of the application, created on first use (main thread).
    static EtatDisques& shared();

    // Reads the disk index and the added folders, starts reading Logic's patch
    // names and observes "VKMPatchesModifies".
    explicit EtatDisques(QObject* parent = nullptr);
    ~EtatDisques() override;

    // ---- Published fields --------------------------------------------------------
    const QList<InstrumentDisque>& instruments() const { return m_instruments; }
    bool enCours() const { return m_enCours; }
    const QString& message() const { return m_message; }
    const QString& filtre() const { return m_filtre; }
    void setFiltre(const QString& filtre);
    const QString& lecteur() const { return m_lecteur; }
    void setLecteur(const QString& lecteur);
    const QStringList& lieux() const { return m_lieux; }
    const QStringList& refuses() const { return m_refuses; }
    const QStringList& ajoutes() const { return m_ajoutes; }
    // Name keys of the patches in Logic's user patch folder.
    const QSet<QString>& avecPatch() const { return m_avecPatch; }
    // Paths of the Kontakt instruments the quick-patches page opens directly.
    const QSet<QString>& kontaktOuverts() const { return m_kontaktOuverts; }
    void setKontaktOuverts(const QSet<QString>& chemins);

    // Whether the running (or last) scan was asked to stop.
    bool arret() const;

    // The banks the banks window lists: instruments of the quick players, those
    // with a patch and the open Kontakt ones left out; the chosen player only (when
    // any instrument has it); those matching the search in bank, vendor or an
    // instrument name. Computed on each call.
    QList<BanqueDisque> banques() const;

    // ---- Operations ------------------------------------------------------------------
    // Starts a scan of every root, or asks the running one to stop.
    void analyser();
    // Lets the user choose folders to add, stores them, then calls analyser().
    void ajouterDossier();
    // Forgets every added folder; starts no scan.
    void retirerDossiers();
    // Reads Logic's patch names again in the background.
    void relirePatches();
    // The name keys of the patches in Logic's user patch folder, with and without a
    // leading code. Any thread.
    static QSet<QString> clesPatches();

    void setAnalyseur(Analyseur analyseur);

Q_SIGNALS:
    void instrumentsChanged();
    void enCoursChanged();
    void messageChanged();
    void filtreChanged();
    void lecteurChanged();
    void lieuxChanged();
    void refusesChanged();
    void ajoutesChanged();
    void avecPatchChanged();
    void kontaktOuvertsChanged();

private:
    struct Controle;

    void setInstruments(const QList<InstrumentDisque>& instruments);
    void setEnCours(bool enCours);
    void setMessage(const QString& message);
    void setLieux(const QStringList& lieux);
    void setRefuses(const QStringList& refuses);
    void setAjoutes(const QStringList& ajoutes);
    void setAvecPatch(const QSet<QString>& cles);
    void analyseFinie(const QList<InstrumentDisque>& resultat, bool interrompue, const QStringList& racines,
                      const QStringList& inaccessibles);
    // Runs work on the thread pool, counted so that the destructor can wait for it.
    void lancer(std::function<void()> travail);

    QList<InstrumentDisque> m_instruments;
    bool m_enCours = false;
    QString m_message;
    QString m_filtre;
    QString m_lecteur = kTous;
    QStringList m_lieux;
    QStringList m_refuses;
    QStringList m_ajoutes;
    QSet<QString> m_avecPatch;
    QSet<QString> m_kontaktOuverts;

    std::shared_ptr<Controle> m_controle;
    quint64 m_generationPatches = 0;
    struct Taches;
    std::shared_ptr<Taches> m_taches;
    Analyseur m_analyseur;
    tt::LocalNotifications::Observation m_observateur;
};
