// The Kontakt application: finding it, launching it until its main window can be
// worked with, bringing that window back, describing its windows, quitting it.

#include "kontakt/batchresaver.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "automation/logicactif.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/packages.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

using namespace tt;

namespace {

// Folders the system shows as one file: the search does not look inside them.
bool isPackage(const QFileInfo& info)
{
    // Decided by the folder's name through isPackageName; searchKontakt does not descend into such
    // folders.
    return info.isDir() && isPackageName(info.fileName());
}

// Depth first, by name, hidden items included: the first "Kontakt 8….app".
std::optional<QString> searchKontakt(const QString& folder, int depth)
{
    // Caps recursion at 32 levels below the starting folder.
    if (depth > 32)
        return std::nullopt;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Checked before the folder test, so a matching application bundle is returned without
        // being entered.
        if (entry.suffix() == u"app" && entry.fileName().startsWith(QStringLiteral("Kontakt 8")))
            return entry.absoluteFilePath();
        // Symbolic links are not followed, so a link back up the tree cannot loop the search.
        if (entry.isDir() && !entry.isSymLink() && !isPackage(entry))
            if (auto found = searchKontakt(entry.absoluteFilePath(), depth + 1))
                return found;
    }
    return std::nullopt;
}

bool ended(qint64 pid)
{
    // No application for the pid counts as ended, as does one marked terminated.
    const std::optional<RunningApplication> a = workspace().runningApplication(pid);
    return !a || a->terminated;
}

} // namespace

// Tried in order: the saved choice if its path exists, three fixed places under the applications
// folder, then a search of the Native Instruments folder.
std::optional<QString> BatchResaver::findKontakt()
{
    const QString chosen = Defaults::stringValue(kKontaktPathKey);
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        return chosen;
    for (const char* place : {"Native Instruments/Kontakt 8/Kontakt 8.app", "Native Instruments/Kontakt 8.app", "Kontakt 8.app"}) {
        const QString path = applicationsPath(QString::fromUtf8(place));
        if (QFileInfo::exists(path))
            return path;
    }
    return searchKontakt(applicationsPath(QStringLiteral("Native Instruments")), 0);
}

RunningApplication BatchResaver::launchKontakt(const QString& applicationPath)
{
    step(ResaveStep::launch);
    trace(QStringLiteral("lancement de ") + applicationPath);

    // Filled by the completion, possibly on another thread, and read by the wait below under the
    // same mutex.
    struct Outcome {
        std::mutex mutex;
        bool done = false;
        std::optional<RunningApplication> app;
        QString error;
    };
    auto outcome = std::make_shared<Outcome>();
    OpenConfiguration configuration;
    configuration.activates = true;
    workspace().openApplication(applicationPath, configuration, [outcome](std::optional<RunningApplication> a, QString error) {
        std::lock_guard lock(outcome->mutex);
        outcome->app = std::move(a);
        outcome->error = std::move(error);
        outcome->done = true;
    });
    // The answer may come from another thread, later.
    for (;;) {
        {
            std::lock_guard lock(outcome->mutex);
            if (outcome->done)
                break;
        }
        // Polls every 50 ms with no time limit, so the call waits as long as the open takes.
        pause(0.05);
    }
    // No application means the open failed; its error text goes into the message.
    if (!outcome->app)
        throw ResaveSystemError(tr("Impossible d’ouvrir « %@ » : %@", applicationPath, outcome->error));

    app = outcome->app;
    const qint64 pid = app->pid;
    trace(QStringLiteral("Kontakt lancé, pid %1").arg(pid));

    // Polls once a second: i counts the seconds waited, so the windows are logged and Kontakt
    // restored after 15, 30, … seconds, and the launch fails after 150.
    for (int i = 0;;) {
        pause(1);
        const std::optional<Win> anywhere = kontaktWindow(pid, true);
        // A window narrower than 400 points does not count as the main window.
        if (anywhere && anywhere->bounds.width() > 400) {
            if (!kontaktWindow(pid, false)) {
                trace(QStringLiteral("fenêtre Kontakt hors de l’écran (autre bureau ou réduite) : ramenée"));
                restoreKontakt();
            }
            // After 3 s more, the system's current information for the pid is returned when it
            // still reports one, else that of the launch.
            pause(3);
            if (const auto now = workspace().runningApplication(pid))
                return *now;
            return *app;
        }
        if (i % 15 == 14) {
            trace(etatFenetres(pid, i + 1));
            restoreKontakt();
        }
        if (++i == 150) {
            trace(QStringLiteral("aucune fenêtre Kontakt après 150 s — ") + etatFenetres(pid, 150));
            throw ResaveError::kontaktNoWindow();
        }
    }
}

// Picks the largest window by area among the pid's normal-layer windows with a number, an alpha of
// at least 0.05 and a height of at least 50; an 800×600 window (480 000) beats a 1200×300 one (360
// 000).
std::optional<KontaktResaver::Win> BatchResaver::kontaktWindow(qint64 pid, bool partout)
{
    // With partout, windows off screen count too.
    const int options = windowlist::ExcludeDesktopElements | (partout ? 0 : windowlist::OnScreenOnly);
    const std::optional<QList<WindowInfo>> list = screen().windowList(options);
    if (!list)
        return std::nullopt;
    std::optional<Win> best;
    double bestArea = -1;
    for (const WindowInfo& w : *list) {
        if (w.ownerPid != pid || w.layer != 0 || w.number == 0 || w.alpha < 0.05 || w.bounds.height() < 50)
            continue;
        const double area = w.bounds.width() * w.bounds.height();
        if (area > bestArea) {
            bestArea = area;
            best = Win{w.number, w.bounds};
        }
    }
    return best;
}

// Does nothing before a launch; otherwise unhides the application, unminimises every window
// accessibility reports, brings it forward and waits 600 ms.
void BatchResaver::restoreKontakt()
{
    if (!app)
        return;
    workspace().unhide(app->pid);
    const AxReply windows = accessibility().attribute(accessibility().applicationElement(app->pid), ax::Windows);
    for (const AxElement& w : windows.elements())
        accessibility().setAttribute(w, ax::Minimized, false);
    ::mettreDevant(*app);
    synth::wait(600);
}

// Builds one diagnostic line: whether the pid still runs, the count of its windows with up to
// eight described, accessibility trust, up to six window titles read by accessibility ("?" when
// unread), and screen capture permission.
QString BatchResaver::etatFenetres(qint64 pid, int secondes)
{
    QString line = QStringLiteral("après %1 s : Kontakt %2").arg(secondes).arg(ended(pid) ? QStringLiteral("FERMÉ") : QStringLiteral("ouvert"));

    QList<WindowInfo> own;
    if (const auto list = screen().windowList(windowlist::ExcludeDesktopElements))
        for (const WindowInfo& w : *list)
            if (w.ownerPid == pid)
                own << w;
    QStringList descriptions;
    for (qsizetype i = 0; i < own.size() && i < 8; ++i) {
        const WindowInfo& w = own[i];
        QString d = QStringLiteral("%1×%2 couche %3 %4")
                        .arg(int(w.bounds.width()))
                        .arg(int(w.bounds.height()))
                        .arg(w.layer)
                        .arg(w.onScreen ? QStringLiteral("à l’écran") : QStringLiteral("hors écran"));
        if (!w.name.isEmpty())
            d += QStringLiteral(" « ") + w.name + QStringLiteral(" »");
        descriptions << d;
    }
    // The count covers every window of the pid, even when more than eight exist and only eight are
    // described.
    line += QStringLiteral(", %1 fenêtre(s) [").arg(own.size()) + descriptions.join(QStringLiteral(" ; ")) + u']';

    line += QStringLiteral(", AX ") + (accessibility().isProcessTrusted(false) ? QStringLiteral("oui") : QStringLiteral("NON"));
    QStringList titles;
    const AxReply windows = accessibility().attribute(accessibility().applicationElement(pid), ax::Windows);
    for (const AxElement& w : windows.elements()) {
        if (titles.size() == 6)
            break;
        const AxReply title = accessibility().attribute(w, ax::Title);
        titles << (title.status == AxStatus::Success && title.text() ? u'"' + *title.text() + u'"' : QStringLiteral("\"?\""));
    }
    line += QStringLiteral(" : %1 fenêtre(s) [").arg(titles.size()) + titles.join(QStringLiteral(", ")) + u']';
    line += QStringLiteral(", écran ") + (screen().preflightScreenCapture() ? QStringLiteral("oui") : QStringLiteral("NON"));
    return line;
}

// True when no application was launched as well.
bool BatchResaver::kontaktEnded() const
{
    return !app || ended(app->pid);
}

void BatchResaver::quitKontakt()
{
    if (!app)
        return;
    step(ResaveStep::quit);
    const qint64 pid = app->pid;

    // Nothing here is cut short by a stopped run: Kontakt is quit in every case.
    for (int pass = 0; pass < 3; ++pass) {
        if (!folderPanelOpen() && !kontaktDialogOpen())
            continue;
        ::mettreDevant(*app);
        synth::wait(300);
        key(keys::Escape);
        synth::wait(800);
    }

    // Polite termination first, then up to 10 checks 500 ms apart, about 5 s, before looking for a
    // save prompt.
    workspace().terminate(pid);
    for (int check = 0; check < 10; ++check) {
        if (ended(pid))
            return;
        synth::wait(500);
    }

    QList<Seen> lines;
    try {
        lines = readScreen(false);
    } catch (const std::exception&) {
        // Unreadable: as if nothing were shown.
    }
    // "No" as a whole word: "Now", "Not" or "Cannot" are not an answer.
    const QList<std::pair<QString, bool>> answers = {{QStringLiteral("Don't Save"), false},
                                                     {QStringLiteral("Don\u2019t Save"), false},
                                                     {QStringLiteral("Ne pas enregistrer"), false},
                                                     {QStringLiteral("No"), true}};
    // The first label found wins, in list order; only "No" must be a whole word.
    for (const auto& [text, word] : answers) {
        if (const std::optional<Found> found = find(text, word, false, lines)) {
            click(found->point);
            break;
        }
    }
    // Two seconds after the click, or after a search that found nothing, a process still running
    // is forced to end.
    synth::wait(2000);
    if (!ended(pid))
        workspace().forceTerminate(pid);
}
