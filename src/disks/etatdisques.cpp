/*
 * Keeps the disk index for the interface on the main thread. Setters store a value and signal only
 * on change, and banques() filters the index on each call. analyser() and relirePatches() send
 * work to the global thread pool through lancer(). Those tasks post their results back with queued
 * calls guarded by a QPointer, so a destroyed object is skipped. The shared Controle flag stops a
 * scan, and the shared Taches counter lets the destructor wait until every task has ended.
 */
#include "disks/etatdisques.h"

#include "disks/parcours.h"
#include "library/bibliotheque.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"
#include "platform/packages.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

#include <atomic>

struct EtatDisques::Controle {
    // Tasks hold this through a shared_ptr copy, so the flag stays alive for a scan that is still
    // polling it.
    std::atomic<bool> arret{false};
};

// The background tasks still running.
struct EtatDisques::Taches {
    std::mutex mutex;
    std::condition_variable fini;
    // Raised by lancer() before a task starts and lowered by the task under the mutex; the
    // destructor waits until it reaches zero.
    int enCours = 0;
};

const QSet<QString>& EtatDisques::rapides()
{
    static const QSet<QString> set{QStringLiteral("SINE"), QStringLiteral("Spitfire")};
    return set;
}

EtatDisques& EtatDisques::shared()
{
    // The QPointer becomes null if the instance is destroyed, so a later call creates a new one
    // instead of returning a dangling reference.
    static QPointer<EtatDisques> instance;
    if (!instance)
        instance = new EtatDisques(QCoreApplication::instance());
    return *instance;
}

EtatDisques::EtatDisques(QObject* parent)
    : QObject(parent)
    , m_instruments(Disques::charger())
    , m_ajoutes(Disques::dossiersAjoutes())
    , m_controle(std::make_shared<Controle>())
    , m_taches(std::make_shared<Taches>())
    , m_analyseur(&Disques::analyser)
{
    relirePatches();
    m_observateur = tt::localNotifications().observe(kNotificationPatches, this, [this] { relirePatches(); });
}

EtatDisques::~EtatDisques()
{
    // Dropped first so that no patches notification starts another task while the destructor
    // waits.
    m_observateur.reset();
    // From here on, the stop callback of a running scan answers true.
    m_controle->arret = true;
    // The tasks stop at their next check and only post their results, so this
    // wait is short.
    std::unique_lock lock(m_taches->mutex);
    m_taches->fini.wait(lock, [this] { return m_taches->enCours == 0; });
}

void EtatDisques::setAnalyseur(Analyseur analyseur)
{
    // An empty function falls back to Disques::analyser, so analyser() always has a scan to call.
    m_analyseur = analyseur ? std::move(analyseur) : Analyseur(&Disques::analyser);
}

bool EtatDisques::arret() const
{
    return m_controle->arret.load();
}

// ---- Published fields --------------------------------------------------------------

void EtatDisques::setInstruments(const QList<InstrumentDisque>& instruments)
{
    // Unlike the other setters, this one signals even when the list is unchanged.
    m_instruments = instruments;
    Q_EMIT instrumentsChanged();
}

void EtatDisques::setEnCours(bool enCours)
{
    if (m_enCours == enCours)
        return;
    m_enCours = enCours;
    Q_EMIT enCoursChanged();
}

void EtatDisques::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void EtatDisques::setFiltre(const QString& filtre)
{
    if (m_filtre == filtre)
        return;
    m_filtre = filtre;
    Q_EMIT filtreChanged();
}

void EtatDisques::setLecteur(const QString& lecteur)
{
    if (m_lecteur == lecteur)
        return;
    m_lecteur = lecteur;
    Q_EMIT lecteurChanged();
}

void EtatDisques::setLieux(const QStringList& lieux)
{
    if (m_lieux == lieux)
        return;
    m_lieux = lieux;
    Q_EMIT lieuxChanged();
}

void EtatDisques::setRefuses(const QStringList& refuses)
{
    if (m_refuses == refuses)
        return;
    m_refuses = refuses;
    Q_EMIT refusesChanged();
}

void EtatDisques::setAjoutes(const QStringList& ajoutes)
{
    if (m_ajoutes == ajoutes)
        return;
    m_ajoutes = ajoutes;
    Q_EMIT ajoutesChanged();
}

void EtatDisques::setAvecPatch(const QSet<QString>& cles)
{
    if (m_avecPatch == cles)
        return;
    m_avecPatch = cles;
    Q_EMIT avecPatchChanged();
}

void EtatDisques::setKontaktOuverts(const QSet<QString>& chemins)
{
    if (m_kontaktOuverts == chemins)
        return;
    m_kontaktOuverts = chemins;
    Q_EMIT kontaktOuvertsChanged();
}

// ---- Banks ---------------------------------------------------------------------------

QList<BanqueDisque> EtatDisques::banques() const
{
    // A chosen player filters only when some instrument has it; kTous, or a player absent from the
    // index, lists every player.
    const bool unLecteur = m_lecteur != kTous && std::any_of(m_instruments.cbegin(), m_instruments.cend(),
                                                             [&](const InstrumentDisque& i) { return i.lecteur == m_lecteur; });
    QList<InstrumentDisque> gardes;
    for (const InstrumentDisque& i : m_instruments) {
        if (rapides().contains(i.lecteur) || m_kontaktOuverts.contains(i.chemin))
            continue;
        // The instrument's name key is checked against the keys clesPatches() builds from patch
        // file names.
        if (!m_avecPatch.isEmpty() && m_avecPatch.contains(Disques::cle(i.nom)))
            continue;
        gardes.append(i);
    }
    // The search is a case-insensitive substring match: "str" keeps a bank named "Strings", or one
    // holding an instrument "Strings Long".
    const QString requete = tt::text::lower(m_filtre);
    QList<BanqueDisque> out;
    for (BanqueDisque& b : Disques::banques(gardes)) {
        if (unLecteur && b.lecteur != m_lecteur)
            continue;
        if (!requete.isEmpty()) {
            const auto contient = [&](const QString& s) { return tt::text::lower(s).contains(requete); };
            if (!contient(b.banque) && !contient(b.editeur)
                && std::none_of(b.instruments.cbegin(), b.instruments.cend(),
                                [&](const InstrumentDisque& i) { return contient(i.nom); }))
                continue;
        }
        out.append(std::move(b));
    }
    return out;
}

// ---- Operations ------------------------------------------------------------------------

void EtatDisques::lancer(std::function<void()> travail)
{
    {
        std::lock_guard lock(m_taches->mutex);
        ++m_taches->enCours;
    }
    // The task captures the shared Taches rather than this. It lowers the count and notifies under
    // the mutex, so the destructor's wait cannot miss the last task.
    QThreadPool::globalInstance()->start([taches = m_taches, travail = std::move(travail)] {
        travail();
        std::lock_guard lock(taches->mutex);
        --taches->enCours;
        taches->fini.notify_all();
    });
}

void EtatDisques::analyser()
{
    // While a scan runs, the call only asks it to stop; m_enCours is cleared when analyseFinie()
    // receives the result.
    if (m_enCours) {
        m_controle->arret = true;
        return;
    }
    // Reset before the new task starts, otherwise a flag left by an earlier stop would end this
    // scan at its first check.
    m_controle->arret = false;
    setEnCours(true);
    setMessage(::tr("Analyse des disques…"));

    // Copies for the task: the scan it runs is fixed at start, and a later setAnalyseur() does not
    // change it.
    const std::shared_ptr<Controle> controle = m_controle;
    const Analyseur analyseur = m_analyseur;
    QPointer<EtatDisques> soi(this);
    lancer([this, soi, controle, analyseur] {
        // The vendors' settings files are read here too, off the main thread.
        const QStringList racines = Disques::racinesParDefaut();
        // Each status text is posted to the main thread; soi drops it if the object is gone by
        // then.
        const auto progression = [this, soi](const QString& texte) {
            QMetaObject::invokeMethod(
                this, [soi, texte] { if (soi) soi->setMessage(texte); }, Qt::QueuedConnection);
        };
        const auto stop = [controle] { return controle->arret.load(); };
        bool interrompue = false;
        const QList<InstrumentDisque> resultat = analyseur(racines, progression, stop, &interrompue);
        // A stopped scan found only part of the disks: the complete index of the
        // last full scan stays on disk.
        if (!interrompue)
            Disques::enregistrer(resultat);
        // Read in the same task right after the scan, so it holds the roots this scan could not
        // list.
        const QStringList inaccessibles = Disques::inaccessibles();
        QMetaObject::invokeMethod(
            this,
            [soi, resultat, interrompue, racines, inaccessibles] {
                if (soi)
                    soi->analyseFinie(resultat, interrompue, racines, inaccessibles);
            },
            Qt::QueuedConnection);
    });
}

void EtatDisques::analyseFinie(const QList<InstrumentDisque>& resultat, bool interrompue, const QStringList& racines,
                               const QStringList& inaccessibles)
{
    // A stopped scan leaves the index as it was, in memory as on disk.
    if (!interrompue)
        setInstruments(resultat);
    setEnCours(false);
    tt::localNotifications().post(kNotificationAnalyses);

    const qint64 n = resultat.size();
    // Counted over the whole result, so quick-player and patched instruments count here, unlike in
    // banques().
    const qint64 b = Disques::banques(resultat).size();
    const qint64 e = std::count_if(resultat.cbegin(), resultat.cend(), [](const InstrumentDisque& i) { return i.empreinte; });
    if (interrompue)
        setMessage(::tr("Analyse arrêtée : %lld instrument(s) dans %lld banque(s).", n, b));
    else
        setMessage(::tr("%lld instrument(s) dans %lld banque(s), dont %lld avec empreinte.", n, b, e));
    setLieux(racines);
    setRefuses(inaccessibles);
    // A complete scan that found nothing replaces the count message with advice to add a folder.
    if (!interrompue && n == 0)
        setMessage(::tr("Aucun instrument trouvé. Si vos banques sont ailleurs (disque interne, autre dossier), "
                        "cliquez « Ajouter un dossier… » et choisissez le dossier qui les contient."));
}

void EtatDisques::ajouterDossier()
{
    // Several folders at once, through the chooser of tt::dialogs().
    tt::OpenPanelRequest demande;
    demande.title = ::tr("Choisissez le dossier qui contient vos banques (Kontakt, SINE, Spitfire).");
    demande.prompt = ::tr("Ajouter");
    demande.chooseFiles = false;
    demande.chooseFolders = true;
    demande.multiple = true;
    demande.startFolder = tt::defaultPanelFolder();
    const QStringList choisis = tt::dialogs().openPanel(demande);
    if (choisis.isEmpty())
        return;
    QStringList dossiers = Disques::dossiersAjoutes();
    for (const QString& d : choisis) {
        // A folder already in the list is skipped; paths are compared as exact text.
        if (!dossiers.contains(d))
            dossiers.append(d);
    }
    Disques::setDossiersAjoutes(dossiers);
    setAjoutes(dossiers);
    // If a scan is already running, this call only asks it to stop, and the new folders are
    // scanned by the next analyser().
    analyser();
}

void EtatDisques::retirerDossiers()
{
    Disques::setDossiersAjoutes({});
    // The instruments already found in those folders stay in the index until the next complete
    // scan.
    setAjoutes({});
}

void EtatDisques::relirePatches()
{
    // Each call takes a new generation, and a result is applied only if no later call has started,
    // so an older, slower read never overwrites a newer one.
    const quint64 generation = ++m_generationPatches;
    QPointer<EtatDisques> soi(this);
    lancer([this, soi, generation] {
        const QSet<QString> cles = clesPatches();
        QMetaObject::invokeMethod(
            this,
            [soi, generation, cles] {
                if (soi && generation == soi->m_generationPatches)
                    soi->setAvecPatch(cles);
            },
            Qt::QueuedConnection);
    });
}

QSet<QString> EtatDisques::clesPatches()
{
    // Removes a leading code of 2 to 5 capitals or digits plus spaces: "VKM1 Violins" also yields
    // the key of "Violins".
    static const QRegularExpression code = tt::Regex::make(QStringLiteral("^[A-Z0-9]{2,5}\\s+"));
    QSet<QString> cles;
    Disques::interne::parcourir(Bibliotheque::racineLogic(), {}, [&](const QFileInfo& item, int) {
        if (item.suffix() == u"patch") {
            const QString nom = tt::text::nfc(item.completeBaseName());
            cles.insert(Disques::cle(nom));
            cles.insert(Disques::cle(QString(nom).remove(code)));
            // A .patch item is never entered, whether it is a file or a bundle folder.
            return Disques::interne::Suite::NePasEntrer;
        }
        // Other package folders are skipped too; plain folders are walked.
        return item.isDir() && tt::isPackageName(item.fileName()) ? Disques::interne::Suite::NePasEntrer
                                                                  : Disques::interne::Suite::Continuer;
    });
    return cles;
}
