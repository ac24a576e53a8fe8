/*
 * Holds the controller's shared machinery: texts and keys, the choice of the sheets' window, the
 * constructors, counted thread-pool tasks and queued hand-backs to the main thread. It also holds
 * the change-guarded setters behind every published field and the alerts that end runs. lancer and
 * the destructor share Taches: each task raises enCours before it is queued and lowers it when
 * done, and the destructor waits for zero. Worker code reports back only through plusTard or
 * avancer, so fields change on the object's thread. Each setter emits its own signal, then
 * changed(), only when the value differs.
 */
#include "quickpatches/etatsynthes.h"

#include "quickpatches/services.h"

#include "automation/run.h"

#include "disks/etatdisques.h"
#include "library/patchesmodifies.h"
#include "platform/localisation.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

// The tasks still running.
struct EtatSynthes::Taches {
    std::mutex mutex;
    std::condition_variable fini;
    // Tasks started by lancer that have not finished; guarded by mutex, with fini notified at each
    // decrease.
    int enCours = 0;
};

// ---- Constants and texts ----------------------------------------------------------------

QString EtatSynthes::Ligne::id() const
{
    return Synthes::id(lecteur);
}

QString EtatSynthes::cleNKS(const QString& idBanque)
{
    // No separator: bank id "abc" gives "nksabc".
    return QStringLiteral("nks") + idBanque;
}

QString EtatSynthes::texteLong()
{
    return ::tr("Kontakt 8 dans Template · quelques secondes par son");
}

QString EtatSynthes::aideLong()
{
    return ::tr("Kontakt 8 s’ouvre dans Template et crée les patches tout seul.");
}

QString EtatSynthes::texteAncien()
{
    return ::tr("Ancien format Kontakt : Kontakt 8 s’ouvre dans Template et crée les patches tout seul. Ne touchez pas "
                "à la souris pendant la création.");
}

QString EtatSynthes::boutonAnciens(qint64 n)
{
    return ::tr("Créer %ld patch(es)", n);
}

QString EtatSynthes::versionKontakt(const QString& application)
{
    // A value of any type other than a string gives "?", which then fails the constructors'
    // startsWith('8') test.
    const QVariant version = tt::bundleInformation(application).value(QStringLiteral("CFBundleShortVersionString"));
    return version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("?");
}

// ---- The sheets' window ------------------------------------------------------------------

std::optional<qsizetype> EtatSynthes::fenetre(const QList<Fenetre>& fenetres)
{
    // Index of the first window meeting the condition, in list order.
    const auto premiere = [&](const auto& condition) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < fenetres.size(); ++i)
            if (condition(fenetres.at(i)))
                return i;
        return std::nullopt;
    };
    // The tests run in priority, not list order: for [visible "Tesmora" window, key window] the
    // answer is 1. The title test runs only when no window is key or main.
    if (auto i = premiere([](const Fenetre& f) { return f.cle; }))
        return i;
    if (auto i = premiere([](const Fenetre& f) { return f.principale; }))
        return i;
    return premiere([](const Fenetre& f) { return f.visible && f.titre.contains(u"Tesmora"); });
}

std::optional<EtatSynthes::Fenetre> EtatSynthes::fenetre()
{
    const QList<Fenetre> fenetres = tt::dialoguesRapides().fenetres();
    if (const std::optional<qsizetype> i = fenetre(fenetres))
        return fenetres.at(*i);
    return std::nullopt;
}

// ---- The instance -------------------------------------------------------------------------

EtatSynthes& EtatSynthes::shared()
{
    // Made once, safely from any thread; handed to the main thread when made elsewhere.
    static EtatSynthes* const instance = [] {
        // The Partage tag keeps this constructor private to shared().
        auto* etat = new EtatSynthes(Partage{});
        // Made on another thread, the object would belong to that thread and its queued calls
        // would run there, so it is moved to the application's thread when an application exists.
        if (QCoreApplication* app = QCoreApplication::instance(); app && etat->thread() != app->thread())
            etat->moveToThread(app->thread());
        return etat;
    }();
    return *instance;
}

EtatSynthes::EtatSynthes(Partage)
    : m_taches(std::make_shared<Taches>())
{
    const std::optional<QString> kontakt = services().findKontakt();
    // kontakt8 is true only when an application is found and its version starts with '8': "?" or
    // "7.10" give false.
    m_kontakt8 = kontakt && versionKontakt(*kontakt).startsWith(u'8');
}

EtatSynthes::EtatSynthes(tt::IServicesRapides& services, EtatDisques& disques, QObject* parent)
    : QObject(parent)
    , m_services(&services)
    , m_disques(&disques)
    , m_taches(std::make_shared<Taches>())
{
    const std::optional<QString> kontakt = services.findKontakt();
    m_kontakt8 = kontakt && versionKontakt(*kontakt).startsWith(u'8');
}

EtatSynthes::~EtatSynthes()
{
    // A batch resave under way is cancelled and waited for: its waits end at once.
    m_resave.reset();
    // The tasks never wait for this thread, so this wait is as long as their work.
    std::unique_lock lock(m_taches->mutex);
    // The predicate is checked again at each wake-up, so the notify of one task among several does
    // not end the wait.
    m_taches->fini.wait(lock, [this] { return m_taches->enCours == 0; });
}

tt::IServicesRapides& EtatSynthes::services() const
{
    // Without injected services, the registry's are looked up at every call, not kept.
    return m_services ? *m_services : tt::servicesRapides();
}

EtatDisques& EtatSynthes::disques()
{
    // Taken on first use, so the shared instance reaches the program's disk index only when it
    // needs it.
    if (!m_disques)
        m_disques = &EtatDisques::shared();
    return *m_disques;
}

void EtatSynthes::lancer(int priorite, std::function<void()> travail)
{
    {
        // Counted before the task is queued, so a destructor that runs before the pool starts it
        // still waits for it.
        std::lock_guard lock(m_taches->mutex);
        ++m_taches->enCours;
    }
    QThreadPool::globalInstance()->start(
        [taches = m_taches, travail = std::move(travail)] {
            try {
                travail();
            } catch (const std::exception& e) {
                // Tasks report their failures as values; this is a programming error.
                qWarning("quick-patches task: %s", e.what());
            }
            // This comes after the catch, so a task that threw a std::exception still lowers the
            // count.
            std::lock_guard lock(taches->mutex);
            --taches->enCours;
            taches->fini.notify_all();
        },
        priorite);
}

void EtatSynthes::plusTard(std::function<void()> fn)
{
    // Queued to this object's thread; calls posted from one thread run in posting order, which
    // lets the runs' progress and endings arrive in sequence.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

std::function<void(qint64, qint64)> EtatSynthes::avancer()
{
    // Called on a task's thread (posted, in order), or on the main thread by a
    // writer that posts its progress itself (set at once, if this still exists).
    QPointer<EtatSynthes> garde(this);
    return [this, garde](qint64 fait, qint64 total) {
        // On the object's own thread the value is set now, if the object still exists; from a
        // worker it is posted, so values arrive in the order the task produced them.
        if (QThread::currentThread() == thread()) {
            if (garde)
                setProgression({fait, total});
            return;
        }
        plusTard([this, fait, total] { setProgression({fait, total}); });
    };
}

// ---- Published fields ---------------------------------------------------------------------

template <typename T, typename S>
void EtatSynthes::changer(T& champ, const T& valeur, S signal)
{
    // An equal value changes nothing and emits nothing, so setting the same value again causes no
    // redraw.
    if (champ == valeur)
        return;
    champ = valeur;
    // The field's own signal first, then changed().
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

void EtatSynthes::setLignes(const QList<Ligne>& valeur) { changer(m_lignes, valeur, &EtatSynthes::lignesChanged); }
void EtatSynthes::setSine(const QList<Patch>& valeur) { changer(m_sine, valeur, &EtatSynthes::sineChanged); }
void EtatSynthes::setSineNouveaux(qint64 valeur) { changer(m_sineNouveaux, valeur, &EtatSynthes::sineNouveauxChanged); }
void EtatSynthes::setSineTotal(qint64 valeur) { changer(m_sineTotal, valeur, &EtatSynthes::sineTotalChanged); }
void EtatSynthes::setSineTous(const QList<Patch>& valeur) { changer(m_sineTous, valeur, &EtatSynthes::sineTousChanged); }
void EtatSynthes::setSineEnCours(bool valeur) { changer(m_sineEnCours, valeur, &EtatSynthes::sineEnCoursChanged); }
void EtatSynthes::setRecherche(bool valeur) { changer(m_recherche, valeur, &EtatSynthes::rechercheChanged); }
void EtatSynthes::setEnCours(const std::optional<Synthes::Lecteur>& valeur) { changer(m_enCours, valeur, &EtatSynthes::enCoursChanged); }
void EtatSynthes::setProgression(const Avancement& valeur) { changer(m_progression, valeur, &EtatSynthes::progressionChanged); }
void EtatSynthes::setBilan(const QMap<QString, QString>& valeur) { changer(m_bilan, valeur, &EtatSynthes::bilanChanged); }
void EtatSynthes::setNks(const QList<NKS::Banque>& valeur) { changer(m_nks, valeur, &EtatSynthes::nksChanged); }
void EtatSynthes::setKontakt(const QList<InstrumentDisque>& valeur) { changer(m_kontakt, valeur, &EtatSynthes::kontaktChanged); }
void EtatSynthes::setKontaktTri(const std::optional<Avancement>& valeur) { changer(m_kontaktTri, valeur, &EtatSynthes::kontaktTriChanged); }
void EtatSynthes::setKontaktEnCours(bool valeur) { changer(m_kontaktEnCours, valeur, &EtatSynthes::kontaktEnCoursChanged); }
void EtatSynthes::setKontaktRestants(const QList<InstrumentDisque>& valeur) { changer(m_kontaktRestants, valeur, &EtatSynthes::kontaktRestantsChanged); }
void EtatSynthes::setKontaktAnciens(const QList<InstrumentDisque>& valeur) { changer(m_kontaktAnciens, valeur, &EtatSynthes::kontaktAnciensChanged); }
void EtatSynthes::setAnciensRestants(const QList<InstrumentDisque>& valeur) { changer(m_anciensRestants, valeur, &EtatSynthes::anciensRestantsChanged); }
void EtatSynthes::setResaveEnCours(bool valeur) { changer(m_resaveEnCours, valeur, &EtatSynthes::resaveEnCoursChanged); }
void EtatSynthes::setResaveEtape(const QString& valeur) { changer(m_resaveEtape, valeur, &EtatSynthes::resaveEtapeChanged); }
void EtatSynthes::setKontakt8(bool valeur) { changer(m_kontakt8, valeur, &EtatSynthes::kontakt8Changed); }
void EtatSynthes::setNksEnCours(const std::optional<QString>& valeur) { changer(m_nksEnCours, valeur, &EtatSynthes::nksEnCoursChanged); }

void EtatSynthes::setBilan(const QString& cle, const QString& texte)
{
    // The map is copied, changed and set whole, so changer compares old and new, and bilanChanged
    // fires only when this entry really changes.
    QMap<QString, QString> bilan = m_bilan;
    bilan.insert(cle, texte);
    setBilan(bilan);
}

// ---- Alerts ---------------------------------------------------------------------------------

void EtatSynthes::afficher(const tt::AlertRequest& alerte, std::function<void(int)> ensuite)
{
    tt::IDialoguesRapides& dialogues = tt::dialoguesRapides();
    // A sheet returns at once and its answer comes later; without a window, the modal answer is
    // delivered before afficher returns.
    if (const std::optional<Fenetre> f = fenetre()) {
        dialogues.feuille(*f, alerte, std::move(ensuite));
        return;
    }
    const int choix = dialogues.modale(alerte);
    // ensuite may be empty; then the answer is dropped.
    if (ensuite)
        ensuite(choix);
}

void EtatSynthes::alerte(const QString& texte)
{
    setBilan(kCleAncien, texte);
    // No completion is given, so nothing follows the button.
    afficher(tt::AlertRequest{texte, QString(), {QStringLiteral("OK")}});
}

// ---- The end of every run ----------------------------------------------------------------

void EtatSynthes::signaler()
{
    PatchesModifies::signaler();
}

void EtatSynthes::annoncer(const QStringList& noms)
{
    const qsizetype n = noms.size();
    if (n == 0)
        return;
    QStringList lignes;
    // At most kNomsAnnonces names: 45 names give 40 bullets, then "… et 5 autres".
    for (const QString& nom : noms.mid(0, kNomsAnnonces))
        lignes << QStringLiteral("• ") + nom;
    QString texte = lignes.join(u'\n');
    if (n > kNomsAnnonces)
        texte += u'\n' + ::tr("… et %lld autres", qint64(n - kNomsAnnonces));
    texte += QStringLiteral("\n\n")
        + ::tr("Ils sont dans la Bibliothèque de Logic (fais « Actualiser la bibliothèque » s’ils n’y sont pas encore).");
    // The title counts every name, not only those listed.
    afficher(tt::AlertRequest{::tr("%ld patch(es) créé(s)", qint64(n)), texte, {QStringLiteral("OK")}});
}
