// The hosted Kontakt 8 unit: finding its component, opening it in a silent
// engine with its interface in our window, closing it, reading its state.

#include "kontakt/kontaktintegre.h"

#include "automation/builderror.h"
#include "automation/run.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariantMap>

#include <cmath>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// Key in the unit's state dictionary holding the data vstdata returns.
const QString kVstdata = QStringLiteral("vstdata");

// This program, as the bot targets it.
RunningApplication ceProgramme()
{
    // Falls back to a record holding only this process's id when the workspace does not list it.
    if (std::optional<RunningApplication> moi = workspace().runningApplication(ownProcessId()))
        return *moi;
    RunningApplication moi;
    moi.pid = ownProcessId();
    return moi;
}

} // namespace

// ---------------------------------------------------------------- errors

QString KontaktIntegre::Erreur::description() const
{
    switch (m_cas) {
    case Cas::menu:
        return tr("Menu de Kontakt : « %@ » introuvable.", m_texte);
    case Cas::kontakt:
        return tr("Kontakt : %@", m_texte);
    case Cas::absent:
        return tr("Kontakt 8 (Audio Unit) introuvable sur ce Mac.");
    case Cas::pasDInterface:
        return tr("Kontakt 8 n’a pas affiché son interface dans Template.");
    case Cas::pasDeReponse:
        return tr("Kontakt n’a pas répondu au script Lua : vérifiez que ses Developer Options sont activées (Kontakt › Options › Developer).");
    case Cas::pasDEtat:
        return tr("Kontakt n’a pas donné son état.");
    }
    return {};
}

// ---------------------------------------------------------------- the unit

KontaktIntegre::KontaktIntegre()
    : moteur(audioUnitHost().makeEngine())
{
    // The bot aims at this program, whose window hosts Kontakt's interface.
    bot.app = ceProgramme();
}

KontaktIntegre::~KontaktIntegre() = default;

// First music-device component, in catalogue order, whose lowercased name starts with "kontakt 8":
// "Kontakt 8" qualifies, "Kontakt 7" does not.
std::optional<AudioComponentInfo> KontaktIntegre::composant()
{
    for (const AudioComponentInfo& c : audioUnitCatalog().components())
        if (c.type == audiounit::MusicDevice && text::lower(c.name).startsWith(QLatin1String("kontakt 8")))
            return c;
    return std::nullopt;
}

bool KontaktIntegre::disponible()
{
    return composant().has_value();
}

// The steps of ouvrir, each on the main thread; the object stays alive through them.
class KontaktIntegre::Ouverture {
public:
    using Fin = std::function<void(std::exception_ptr)>;

    // The chain runs instancier, brancher, montrer, a 2 s wait, then fin(nullptr). Each step runs
    // on the main thread through onMainThread and holds moi. A failure calls fin with its
    // exception and ends the chain.
    static void instancier(std::shared_ptr<KontaktIntegre> moi, AudioComponentInfo composant, Fin fin)
    {
        const qint64 debut = tt::clock().monotonicMs();
        audioUnitHost().instantiate(composant, [moi, composant, debut, fin](AudioUnitInstance instance) {
            onMainThread([moi, composant, debut, fin, instance] { brancher(moi, composant, debut, fin, instance); });
        });
    }

private:
    static void brancher(const std::shared_ptr<KontaktIntegre>& moi, const AudioComponentInfo& composant, qint64 debut, const Fin& fin,
                         const AudioUnitInstance& instance)
    {
        try {
            // No unit: the host's own error is rethrown when it gives one, else absent.
            if (!instance.unit) {
                if (instance.error)
                    throw *instance.error;
                throw Erreur::absent();
            }
            moi->unite = instance.unit;
            moi->moteur->attach(*moi->unite);
            moi->moteur->connectToMainMixer(*moi->unite);
            // Output volume 0 keeps the engine silent.
            moi->moteur->setMainMixerOutputVolume(0.0f);
            QString pourquoi;
            moi->moteur->start(&pourquoi); // an engine that does not start changes nothing here
            moi->unite->requestView([moi, composant, debut, fin](std::shared_ptr<IAudioUnitView> vue) {
                onMainThread([moi, composant, debut, fin, vue] { montrer(moi, composant, debut, fin, vue); });
            });
        } catch (...) {
            fin(std::current_exception());
        }
    }

    static void montrer(const std::shared_ptr<KontaktIntegre>& moi, const AudioComponentInfo& composant, qint64 debut, const Fin& fin,
                        const std::shared_ptr<IAudioUnitView>& vue)
    {
        try {
            if (!vue)
                throw Erreur::pasDInterface();
            // With no window maker installed the window is null, which is treated like a missing
            // view.
            moi->fenetre = fenetresUnite().ouvrir(titreFenetre, vue);
            if (!moi->fenetre)
                throw Erreur::pasDInterface();
        } catch (...) {
            fin(std::current_exception());
            return;
        }
        // Kontakt settles for 2 s; the wait is a worker's, and nothing but the
        // object's end cancels it.
        moi->m_attente = startRun(
            CancelToken(), [](const CancelToken& t) { tt::clock().sleepFor(2000ms, &t); },
            [moi, composant, debut, fin](std::exception_ptr) {
                // Elapsed time counts from instancier, the 2 s wait included. The wait's
                // exception_ptr is not looked at, so fin gets nullptr however the wait ended.
                const double secondes = double(tt::clock().monotonicMs() - debut) / 1000.0;
                moi->log(formatPrintf(QStringLiteral("Kontakt %@ ouvert dans Template (%.1f s)"), {composant.versionString(), secondes}));
                fin(nullptr);
            });
    }
};

// fin may be null. The object must be owned by a shared_ptr, as shared_from_this requires, and it
// stays alive through the steps.
void KontaktIntegre::ouvrir(std::function<void(std::exception_ptr)> fin)
{
    Ouverture::Fin finir = [fin](std::exception_ptr e) {
        if (fin)
            fin(e);
    };
    const std::optional<AudioComponentInfo> c = composant();
    if (!c) {
        // A missing component is reported through onMainThread, like the other failures.
        onMainThread([finir] { finir(std::make_exception_ptr(Erreur::absent())); });
        return;
    }
    Ouverture::instancier(shared_from_this(), *c, std::move(finir));
}

// Stops the engine, detaches and drops the unit, then closes and drops the window. A second call
// finds both null and only stops the engine again.
void KontaktIntegre::fermer()
{
    moteur->stop();
    if (unite) {
        moteur->detach(*unite);
        unite.reset();
    }
    if (fenetre) {
        fenetre->fermer();
        fenetre.reset();
    }
}

// Null when there is no unit, when its state is empty or is not a plist dictionary, or when it
// holds no data under vstdata.
std::optional<QByteArray> KontaktIntegre::vstdata() const
{
    if (!unite)
        return std::nullopt;
    const QByteArray etat = unite->fullState();
    if (etat.isEmpty())
        return std::nullopt;
    const std::optional<Plist::Document> document = Plist::parse(etat);
    if (!document || document->root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant valeur = document->root.toMap().value(kVstdata);
    if (valeur.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return valeur.toByteArray();
}

// ---------------------------------------------------------------- helpers

void KontaktIntegre::pause(double secondes)
{
    // Seconds are rounded to milliseconds, 0.8 giving 800 ms; a cancelled bot.task throws
    // TaskCancelled.
    const auto ms = std::chrono::milliseconds(std::llround(secondes * 1000.0));
    if (tt::clock().sleepFor(ms, &bot.task) == SleepResult::Cancelled)
        throw TaskCancelled();
}

// Logs on the main thread. From another thread, a copy of log and the line are queued; without an
// application object, or on the main thread, it logs at once.
void KontaktIntegre::dire(const QString& ligne)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        onMainThread([f = log, ligne] { f(ligne); });
    else
        log(ligne);
}

void KontaktIntegre::activerFenetre()
{
    // Queued: the worker goes on without waiting for the main thread.
    onMainThread([faible = weak_from_this()] {
        // Holding only a weak pointer, the queued call does nothing once the object is gone.
        const std::shared_ptr<KontaktIntegre> moi = faible.lock();
        if (!moi)
            return;
        // Activates this program first, then raises Kontakt's window if one is open.
        workspace().activate(ownProcessId());
        if (moi->fenetre)
            moi->fenetre->activer();
    });
}
