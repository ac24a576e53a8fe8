// The batch resave of one work folder, driven through Kontakt's windows on screen,
// and the queries on Kontakt's secondary windows.

#include "kontakt/batchresaver.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "automation/logicactif.h"
#include "platform/clock.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace tt;

namespace {

// Titles of the button that marks a folder chooser, in lower case.
const QStringList& chooserButtons()
{
    static const QStringList titles = {QStringLiteral("ouvrir"),       QStringLiteral("open"),   QStringLiteral("abrir"),
                                       QStringLiteral("choisir"),      QStringLiteral("choose"), QStringLiteral("elegir"),
                                       QStringLiteral("sélectionner"), QStringLiteral("select"), QStringLiteral("seleccionar")};
    return titles;
}

// Searches the accessibility tree depth-first for a button whose lowercased title is one of
// chooserButtons; a window's own element is level 0, and nothing below level 7 is visited.
bool holdsChooserButton(const AxElement& element, int level)
{
    if (level > 7)
        return false;
    if (str(element, ax::Role) == u"AXButton" && chooserButtons().contains(str(element, ax::Title).toLower()))
        return true;
    for (const AxElement& child : kids(element))
        if (holdsChooserButton(child, level + 1))
            return true;
    return false;
}

bool panelOwner(const WindowInfo& w)
{
    return w.ownerName.contains(QStringLiteral("Panel"), Qt::CaseInsensitive) || w.ownerName.contains(QStringLiteral("Ouvrir"), Qt::CaseInsensitive);
}

QString number(double v)
{
    // Prints up to 12 significant digits without trailing zeros: a width of 800.5 prints as
    // "800.5".
    return QString::number(v, 'g', 12);
}

QString frameText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

// A file's modification time in milliseconds since 1970; none when it cannot be
// read. The start of the count itself reads as no date at all: it is 0 here.
std::optional<qint64> modifiedMs(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
}

// Whether the go-to field's text names the work folder itself: its path, with or
// without a final "/", from the home folder with a leading "~", or any other
// spelling of it (separators, "." and "..", links), compared as canonical paths.
// A folder of the same name elsewhere, or an empty field, never passes.
bool champMemeDossier(const QString& saisi, const QString& dossier)
{
    QString chemin = saisi;
    // Only a bare "~" or "~/…" is expanded: "~/Music" becomes the home path plus "/Music", while
    // "~other" stays relative and fails the next test.
    if (chemin == u"~" || chemin.startsWith(QStringLiteral("~/")))
        chemin = homePath() + chemin.mid(1);
    if (chemin.isEmpty() || !QDir::isAbsolutePath(chemin))
        return false;
    // canonicalFilePath is empty when the folder does not exist, which sends the check to the
    // plain comparison below.
    const QString attendu = QFileInfo(dossier).canonicalFilePath();
    if (!attendu.isEmpty())
        return QFileInfo(chemin).canonicalFilePath() == attendu;
    // A work folder that is gone: only its own path passes here, and the chooser,
    // which cannot show it, refuses it next.
    return QDir::cleanPath(chemin) == QDir::cleanPath(dossier);
}

std::chrono::milliseconds seconds(double s)
{
    // 1.5 s gives 1500 ms, rounded to the nearest millisecond.
    return std::chrono::milliseconds(std::llround(s * 1000));
}

} // namespace

void BatchResaver::pause(double s)
{
    // Sleeps through the shared clock with the task attached, so a cancelled task ends the pause,
    // and TaskCancelled unwinds the sequence from whichever step was waiting.
    if (tt::clock().sleepFor(seconds(s), &task) == SleepResult::Cancelled)
        throw TaskCancelled();
}

bool BatchResaver::axHasOpenButton()
{
    if (!app)
        return false;
    // Each window the application reports through accessibility is searched, and the first one
    // holding a chooser button ends the search.
    const AxReply windows = accessibility().attribute(accessibility().applicationElement(app->pid), ax::Windows);
    for (const AxElement& w : windows.elements())
        if (holdsChooserButton(w, 0))
            return true;
    return false;
}

std::optional<QRectF> BatchResaver::openPanelWindow()
{
    if (!app)
        return std::nullopt;
    const std::optional<QList<WindowInfo>> list = screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements);
    if (!list)
        return std::nullopt;
    const std::optional<Win> main = kontaktWindow(app->pid, false);
    for (const WindowInfo& w : *list) {
        if (!(w.bounds.width() > 520 && w.bounds.height() > 220))
            continue;
        const bool isMain = main && w.number == main->id;
        // Kontakt's own windows other than its main one count when named like a panel or at layer
        // 24 or below; another process's window counts only by its owner name, e.g. an 800×500
        // window whose owner name contains "Panel". The first match in list order wins.
        if (w.ownerPid == app->pid && !isMain) {
            if (panelOwner(w) || w.layer <= 24)
                return w.bounds;
        } else if (panelOwner(w)) {
            return w.bounds;
        }
    }
    return std::nullopt;
}

bool BatchResaver::folderPanelOpen()
{
    return axHasOpenButton() || openPanelWindow().has_value();
}

bool BatchResaver::kontaktDialogOpen()
{
    if (!app)
        return false;
    const std::optional<QList<WindowInfo>> list = screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements);
    if (!list)
        return false;
    const std::optional<Win> main = kontaktWindow(app->pid, false);
    for (const WindowInfo& w : *list) {
        if (w.ownerPid != app->pid)
            continue;
        // When the main window cannot be found, only window number 0 is treated as main, so any
        // other Kontakt window wider than 150 counts as a dialog.
        const bool isMain = main ? w.number == main->id : w.number == 0;
        if (!isMain && w.bounds.width() > 150)
            return true;
    }
    return false;
}

void BatchResaver::cancelPanel()
{
    // Both presses always happen, even in a stopped run: the first leaves the
    // go-to field, the second closes the chooser without choosing.
    if (app)
        ::mettreDevant(*app);
    key(keys::Escape);
    synth::wait(600);
    key(keys::Escape);
    synth::wait(600);
}

void BatchResaver::resave(const QString& folderPath, const QStringList& files, double timeoutPerFile)
{
    // Cleaned once so that the go-to field, the check in champMemeDossier and the name looked for
    // in the chooser all use one spelling: "/a/b/" gives "/a/b" and the name "b".
    const QString folder = QDir::cleanPath(folderPath);
    const QString name = QFileInfo(folder).fileName();
    const qsizetype n = files.size();

    // A. Start.
    step(ResaveStep::openFile);
    restoreKontakt();
    log(QStringLiteral("Ouverture du menu FILE…"));
    trace(QStringLiteral("Batch resave sur %1 (%2 fichier(s))").arg(folder).arg(n));
    if (app)
        ::mettreDevant(*app);
    pause(0.8);

    // B. Kontakt's main window.
    const auto mainWindow = [this]() -> std::optional<Win> { return app ? kontaktWindow(app->pid, false) : std::nullopt; };
    std::optional<Win> window = mainWindow();
    // Makes up to 10 attempts, each restoring Kontakt and waiting 1 s, for a main window at least
    // 400 wide; after that a narrower window is accepted, and only the lack of any window throws.
    for (int attempt = 1; !(window && window->bounds.width() >= 400); ++attempt) {
        if (attempt > 10) {
            window = mainWindow();
            if (!window) {
                trace(QStringLiteral("fenêtre Kontakt introuvable"));
                throw ResaveError::kontaktNoWindow();
            }
            break;
        }
        trace(QStringLiteral("fenêtre Kontakt pas encore visible (essai %1)").arg(attempt));
        restoreKontakt();
        pause(1);
        window = mainWindow();
    }
    const QRectF frame = window->bounds;
    trace(QStringLiteral("fenêtre Kontakt : ") + frameText(frame));
    try {
        readScreen(true);
    } catch (const std::exception&) {
        // Diagnostic captures only.
    }

    // C. File menu.
    fileMenuStep(frame);
    pause(0.5);

    // D. Kontakt's confirmation, or the chooser at once.
    for (int readings = 0;;) {
        const QList<Seen> lines = readScreen(false);
        const auto reads = [&](const QString& text) {
            return std::any_of(lines.begin(), lines.end(), [&](const Seen& s) { return s.text.contains(text, Qt::CaseInsensitive); });
        };
        if (reads(QStringLiteral("proceed")) || reads(QStringLiteral("resave multiple files"))) {
            try {
                readScreen(true);
            } catch (const std::exception&) {
            }
            if (const std::optional<Found> yes = find(QStringLiteral("Yes"), true, true, lines)) {
                trace(QStringLiteral("confirmation Kontakt : clic sur Yes"));
                click(yes->point);
                break;
            }
        }
        if (folderPanelOpen())
            break;
        if (++readings == 16) {
            saveFullScreen(QStringLiteral("ecran-confirmation"));
            trace(QStringLiteral("confirmation « Yes » introuvable"));
            throw ResaveError::notFound(QStringLiteral("Yes (confirmation du Batch resave)"));
        }
        pause(0.5);
    }

    // E. The folder chooser.
    step(ResaveStep::chooseFolder);
    pause(0.5);
    // Records which of the two detections saw the chooser, so that step F waits for that same one
    // to report it gone.
    bool throughAccessibility = false;
    // Tries 30 detections 0.5 s apart, about 15 s.
    for (int detections = 0;;) {
        if (axHasOpenButton()) {
            throughAccessibility = true;
            break;
        }
        if (openPanelWindow())
            break;
        if (++detections == 30) {
            saveFullScreen(QStringLiteral("ecran-pas-de-selecteur"));
            trace(QStringLiteral("aucune fenêtre de choix de dossier après Batch resave"));
            throw ResaveError::noFolderPanel();
        }
        pause(0.5);
    }
    trace(QStringLiteral("sélecteur de dossier ouvert") + (throughAccessibility ? QStringLiteral(" (accessibilité)") : QStringLiteral(" (fenêtre)")));
    // Command-Shift-G opens the chooser's go-to-folder field, whose focused text field is then
    // looked up below.
    key(keys::G, keys::CommandFlag | keys::ShiftFlag);
    pause(0.3);

    AxElement field;
    // Makes eight tries 0.3 s apart; without a field, the chooser is cancelled before the error is
    // thrown, so nothing gets chosen.
    for (int tries = 0;;) {
        field = focusedTextField();
        if (!field.isNull())
            break;
        if (++tries == 8) {
            trace(QStringLiteral("champ « Aller au dossier » introuvable : annulation par sécurité"));
            cancelPanel();
            throw ResaveError::folderPathRejected();
        }
        pause(0.3);
    }
    // The path is first set through accessibility; when reading it back gives something else, the
    // field is selected with Command-A and the path typed instead.
    accessibility().setAttribute(field, ax::Value, folder);
    pause(0.3);
    if (axValue(field) != folder) {
        key(keys::A, keys::CommandFlag);
        type(folder);
        pause(0.3);
    }
    // The field must hold the work folder itself, in whatever form the chooser
    // shows it: a folder of the same name elsewhere (the user's own library) must
    // never be validated.
    const QString typed = axValue(field).value_or(QString());
    trace(QStringLiteral("chemin saisi : ") + typed);
    if (!champMemeDossier(typed, folder)) {
        trace(QStringLiteral("le chemin saisi ne correspond pas : annulation par sécurité"));
        cancelPanel();
        throw ResaveError::folderPathRejected();
    }
    // The first Return only moves the chooser to the typed folder; the second one below validates
    // it, and happens only once the chooser's tree shows the folder's last name component.
    key(keys::Return);
    pause(1.5);
    if (!axTreeContains(name)) {
        trace(QStringLiteral("le sélecteur n'affiche pas le dossier de travail : annulation par sécurité"));
        saveFullScreen(QStringLiteral("ecran-mauvais-dossier"));
        cancelPanel();
        throw ResaveError::folderPathRejected();
    }
    trace(QStringLiteral("dossier de travail affiché dans le sélecteur : validation"));
    key(keys::Return);
    pause(0.5);

    // F. The chooser closes.
    const auto chooserOpen = [&] { return throughAccessibility ? axHasOpenButton() : openPanelWindow().has_value(); };
    // Gives the chooser 11 checks 0.5 s apart (about 5.5 s) to close before the step fails.
    for (int checks = 0; chooserOpen();) {
        if (checks == 11) {
            saveFullScreen(QStringLiteral("ecran-selecteur-bloque"));
            trace(QStringLiteral("le sélecteur de dossier ne s'est pas refermé"));
            throw ResaveError::folderPanelStuck();
        }
        ++checks;
        pause(0.5);
    }

    // G. Kontakt re-saves; its alerts are answered on the way.
    trace(QStringLiteral("dossier validé, Kontakt travaille"));
    step(ResaveStep::resaving);
    log(QStringLiteral("Kontakt ré-enregistre %1 instrument(s)…").arg(n));

    // The copies were dated at the epoch when prepared, so any later date means Kontakt rewrote
    // them; the threshold lies 2 s before now, so a rewrite stamped up to 2 s earlier still
    // counts.
    const qint64 start = tt::clock().now().addSecs(-2).toMSecsSinceEpoch();
    // The deadline is n × timeoutPerFile seconds with a floor of 2 min: 10 files at 5 s give 50 s,
    // so 120 s is used.
    qint64 deadline = tt::clock().monotonicMs() + std::max<qint64>(std::llround(double(n) * timeoutPerFile * 1000), 120000);
    qint64 previous = -1;
    qint64 allDoneSince = -1; // none yet
    while (tt::clock().monotonicMs() < deadline) {
        pause(1.5);
        if (app) {
            const std::optional<Win> w = kontaktWindow(app->pid, false);
            if (!w || w->bounds.width() < 400) {
                trace(QStringLiteral("fenêtre Kontakt réduite ou cachée : je la ramène"));
                restoreKontakt();
            }
        }
        const QList<Seen> lines = readScreen(false);

        // A missing-content alert is answered and the all-done timer restarted; the count is not
        // taken on this pass.
        if (const std::optional<Found> ignore = find(QStringLiteral("Ignore this time"), false, false, lines)) {
            trace(QStringLiteral("alerte « Content Missing » : Ignore this time"));
            click(ignore->point);
            allDoneSince = -1;
            continue;
        }
        const bool working = std::any_of(lines.begin(), lines.end(), [](const Seen& s) {
            return s.text.contains(QStringLiteral("patches..."), Qt::CaseInsensitive) || s.text.contains(QStringLiteral("Progress"), Qt::CaseInsensitive);
        });
        // An OK narrower than 200 is clicked only while no progress text is on screen, and the
        // loop then goes straight to the next reading without counting.
        if (!working) {
            const auto ok = std::find_if(lines.begin(), lines.end(),
                                         [](const Seen& s) { return text::trim(s.text) == u"OK" && s.frame.width() < 200; });
            if (ok != lines.end()) {
                try {
                    readScreen(true);
                } catch (const std::exception&) {
                }
                trace(QStringLiteral("dialogue Kontakt : clic sur OK"));
                click(ok->frame.center());
                continue;
            }
        }

        qint64 count = 0;
        for (const QString& file : files) {
            // A file whose date cannot be read counts as not yet rewritten.
            if (modifiedMs(file).value_or(0) > start)
                ++count;
        }
        log(QStringLiteral("Ré-enregistrés : %1 / %2").arg(count).arg(n));
        const qint64 now = tt::clock().monotonicMs();
        // Each change in the count moves the deadline to at least 3 min from now, so a slow but
        // moving batch is not cut off.
        if (count != previous) {
            trace(QStringLiteral("ré-enregistrés : %1 / %2").arg(count).arg(n));
            deadline = std::max(deadline, now + 180000);
        }
        // All n must be seen rewritten for more than 4 s, measured from the first such reading,
        // before the resave returns; with an empty list this holds from the first reading, so it
        // returns after about four readings.
        if (count == n) {
            if (allDoneSince < 0)
                allDoneSince = now;
            if (now - allDoneSince > 4000)
                return;
        }
        previous = count;
    }
    // Reached only when the deadline passes without the count holding at n; a full-screen capture
    // is saved before the timeout error.
    saveFullScreen(QStringLiteral("ecran-delai-depasse"));
    throw ResaveError::timeout();
}
