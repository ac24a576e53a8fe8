// Opening the work project in Logic, waiting for Logic on the displayed desktop,
// and the two ways a run talks to the user meanwhile.

#include "automation/attente.h"
#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/menuslogic.h"
#include "automation/run.h"
#include "automation/steplog.h"

#include "library/dossiers.h"
#include "automation/logicactif.h"
#include "platform/localisation.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

using namespace tt;

namespace {

// Failed one-second checks of the project before the overlay asks the user to bring Logic forward,
// so about 15 seconds.
constexpr int kChecksAvantConsigne = 15;
// Failed checks after which the project counts as not opened: with the one-second sleep, about two
// minutes plus what each look costs.
constexpr int kChecksProjet = 120;
// Half-second checks after reopening Logic's bundle before the instruction shows, so about three
// seconds.
constexpr int kChecksRappel = 6;
// Half-second checks while the instruction shows, about two minutes; when they run out the wait
// returns without an error.
constexpr int kChecksEcran = 240;
// Only a window wider than this counts as Logic on screen, so small windows of Logic alone do not.
constexpr double kLargeurMin = 600;

// True on the Qt main thread, and also when no QCoreApplication exists; poser then calls the
// question hook directly rather than through onMainThread.
bool surFilPrincipal()
{
    const QCoreApplication* a = QCoreApplication::instance();
    return !a || QThread::currentThread() == a->thread();
}

// Hides the overlay's instruction when the wait that showed it ends, however.
class ConsigneMontree {
public:
    explicit ConsigneMontree(std::function<void(const std::optional<QString>&)> montrer) : m_montrer(std::move(montrer)) {}
    // The hook receives nullopt only after montrer was called at least once, so a wait that ended
    // before its instruction showed sends nothing to the overlay.
    ~ConsigneMontree()
    {
        if (m_montree)
            m_montrer(std::nullopt);
    }
    // Not copyable: a copy would hide the instruction a second time when destroyed.
    ConsigneMontree(const ConsigneMontree&) = delete;
    ConsigneMontree& operator=(const ConsigneMontree&) = delete;

    bool montree() const { return m_montree; }
    void montrer(const QString& texte)
    {
        m_montree = true;
        m_montrer(texte);
    }

private:
    std::function<void(const std::optional<QString>&)> m_montrer;
    bool m_montree = false;
};

// A large window of that Logic on the displayed desktop.
bool logicALEcran()
{
    // LogicActif picks the running Logic that is meant; with none, nothing counts as on screen.
    const std::optional<RunningApplication> logic = LogicActif::app();
    if (!logic)
        return false;
    // Only windows on the displayed desktop, without desktop elements; a list that cannot be read
    // counts as not on screen, so the callers keep waiting.
    const std::optional<QList<WindowInfo>> liste = screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements);
    if (!liste)
        return false;
    for (const WindowInfo& w : *liste)
        if (w.ownerPid == logic->pid && w.bounds.width() > kLargeurMin)
            return true;
    return false;
}

} // namespace

// The hook is captured with the text, so the main thread calls the hook as it was when posted; an
// empty hook makes the call do nothing.
void LogicBuilder::montrerConsigne(const std::optional<QString>& texte)
{
    onMainThread([hook = consigne, texte] {
        if (hook)
            hook(texte);
    });
}

// Shows a question through the demander hook and blocks the calling thread until a button index
// comes back through the Attendu, or -1 when no hook is set. Shared ownership keeps the Attendu
// alive for the callback whichever side finishes last.
int LogicBuilder::poser(const Question& question)
{
    auto reponse = std::make_shared<Attendu<int>>();
    auto demanderIci = [hook = demander, question, reponse] {
        // The question comes in front of whatever the user was looking at.
        workspace().activate(ownProcessId());
        if (!hook) {
            reponse->donner(-1);
            return;
        }
        hook(question, [reponse](int bouton) { reponse->donner(bouton); });
    };
    if (surFilPrincipal())
        demanderIci();
    else
        onMainThread(demanderIci);
    return reponse->attendre(task);
}

void LogicBuilder::ouvrirProjet(const QString& package)
{
    // Without a Logic to use, there is nothing to open the project with.
    const std::optional<QString> logicApp = Dossiers::logicAUtiliser();
    if (!logicApp)
        throw BuildError::msg(tr("Logic Pro n’est pas ouvert."));
    const QString nom = nomDuProjet(package);

    // Ready means a Logic runs and none of its windows belongs to another project; with no Logic
    // running, pret stays false and the user is asked to prepare it.
    bool pret = false;
    if (const std::optional<RunningApplication> courant = LogicActif::app()) {
        const AxElement element = accessibility().applicationElement(courant->pid);
        // A one-second messaging timeout, so a Logic that does not answer holds up the window
        // listing only briefly.
        accessibility().setMessagingTimeout(element, 1.0);
        pret = true;
        for (const AxElement& w : accessibility().attribute(element, ax::Windows).elements()) {
            const AxReply titre = accessibility().attribute(w, ax::Title);
            if (titre.status == AxStatus::Success && titre.text() && autreProjet(*titre.text(), nom))
                pret = false;
        }
    }
    if (!pret) {
        const Question q{tr("Prépare Logic"),
                         tr("Ouvrez Logic, fermez les projets ouverts et placez Logic au premier plan, puis cliquez sur Continuer."),
                         {tr("Continuer"), tr("Annuler")}};
        // Button 0 is Continuer; Annuler, or -1 from a missing hook, cancels the task.
        if (poser(q) != 0)
            throw TaskCancelled();
    }

    log(tr("Ouverture du projet de travail « %@ »…", nom));
    {
        // The system answers once it has handled the request. A refusal is not the
        // end: the wait below shows the instruction, and a composer who opens the
        // project by hand goes on.
        auto fait = std::make_shared<Attendu<QString>>();
        OpenConfiguration configuration;
        configuration.activates = true;
        // The callback only hands the error text to the wait; an empty text counts as no refusal.
        workspace().open({QUrl::fromLocalFile(package)}, *logicApp, configuration,
                         [fait](std::optional<RunningApplication>, QString erreur) { fait->donner(erreur); });
        if (const QString refus = fait->attendre(task); !refus.isEmpty())
            trace(QStringLiteral("Ouverture refusée par le système : ") + refus);
    }

    ConsigneMontree consigneProjet([this](const std::optional<QString>& t) { montrerConsigne(t); });
    // Checks once a second, with a stop request honoured before and after each sleep; echecs
    // counts the checks that found no project window.
    for (int echecs = 0;;) {
        if (stopRequested.load())
            throw BuildError::stop();
        dormir(1.0);
        if (stopRequested.load())
            throw BuildError::stop();
        // Shown once, at the 15th failed check. The ConsigneMontree hides it on any exit: the
        // return, a stop or the timeout.
        if (echecs == kChecksAvantConsigne && !consigneProjet.montree())
            consigneProjet.montrer(tr("Place Logic au premier plan (ouvert, sans autre projet) : la création reprend toute seule"));
        if (const std::optional<RunningApplication> courant = LogicActif::app()) {
            const AxElement element = accessibility().applicationElement(courant->pid);
            // app is set only the first time, from whichever Logic is found then; later passes
            // keep it.
            if (app.isNull())
                app = element;
            MenusLogic::releverSiNouveau(element, *courant);
            // gererAlertesLogic runs on every pass before the windows are scanned, so an alert
            // raised during the opening is met while the wait goes on.
            gererAlertesLogic(element);
            for (const AxElement& w : accessibility().attribute(element, ax::Windows).elements())
                if (fenetreDuProjet(str(w, ax::Title), nom)) {
                    // Two seconds once the project's window shows, before the caller goes on.
                    pause(2.0);
                    return;
                }
        }
        if (++echecs == kChecksProjet)
            throw BuildError::msg(tr("Le projet de travail « %@ » ne s’est pas ouvert dans Logic.", nom));
    }
}

void LogicBuilder::attendreLogicALEcran()
{
    if (logicALEcran())
        return;
    trace(QStringLiteral("Logic n'est pas sur le bureau affiché : on le ramène"));
    // Reopening the running Logic's bundle with activation brings it forward; without a bundle
    // path this step is skipped and the waits below still run.
    if (const std::optional<RunningApplication> courant = LogicActif::app(); courant && !courant->bundlePath.isEmpty()) {
        OpenConfiguration configuration;
        configuration.activates = true;
        workspace().openApplication(courant->bundlePath, configuration, nullptr);
    }

    // One half-second look, with a stop checked on both sides of the sleep.
    const auto attendre = [this] {
        if (stopRequested.load())
            throw BuildError::stop();
        dormir(0.5);
        if (stopRequested.load())
            throw BuildError::stop();
        return logicALEcran();
    };
    // About three seconds of waiting before the user is asked to show Logic.
    for (int echecs = 0; echecs < kChecksRappel; ++echecs)
        if (attendre()) {
            pause(1.0);
            return;
        }

    ConsigneMontree consigneEcran([this](const std::optional<QString>& t) { montrerConsigne(t); });
    consigneEcran.montrer(tr("Affichez Logic (son bureau ou sa fenêtre) : la création reprend toute seule"));
    // When all 240 checks fail, the function returns without an error, and the run goes on whether
    // or not Logic shows.
    for (int echecs = 0; echecs < kChecksEcran; ++echecs)
        if (attendre()) {
            trace(QStringLiteral("Logic affiché : on reprend"));
            pause(1.5);
            return;
        }
}
