/*
 * Implements the bot's operations on three platform services: synthetic input for clicks, keys and
 * typing; accessibility for reads of the target's focused element and window tree; and window
 * capture with text recognition for reading the target's windows from pixels. readScreen produces
 * recognised lines that find turns into a screen point, which can then be given to click. waitFor
 * repeats readScreen and find until a match appears or its time is up. The accessibility and
 * screen reads return null, false or empty when app is unset. Dumps go to the step log's
 * diagnostic directory and are numbered through shot.
 */
#include "automation/kontaktresaver.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "automation/logicactif.h"
#include "platform/jsonfile.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QBuffer>

#include <cmath>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// A coordinate as "120.0" or "45.5": plain decimal (never an exponent, whatever
// the size), the shortest digits, with at least one fractional digit.
QString coordinate(double v)
{
    // The 'f' format never uses an exponent, and FloatingPointShortest gives the fewest digits
    // that round-trip. Example: 120 gives "120", which then becomes "120.0".
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    // The isfinite guard keeps ".0" off the text for an infinite or NaN value.
    if (std::isfinite(v) && !s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty array signals a null image or a failed encode. Callers skip writing the file when
    // it is empty.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool searchTree(const AxElement& element, const QString& text, int depth, int& budget)
{
    // The budget is counted before the checks and shared by reference across all windows, so the
    // 4000 passed by axTreeContains bounds the whole search, not each window.
    --budget;
    // Elements 15 or more levels below a window are not examined.
    if (depth >= 15 || budget < 0)
        return false;
    for (const QString& attribute : {ax::Title, ax::Value, ax::Description}) {
        const AxReply r = accessibility().attribute(element, attribute);
        // Only an exact, case-sensitive match of the title, value or description counts.
        if (r.status == AxStatus::Success && r.text() && *r.text() == text)
            return true;
    }
    for (const AxElement& child : kids(element))
        if (searchTree(child, text, depth + 1, budget))
            return true;
    return false;
}

} // namespace

QString KontaktResaver::debugDir()
{
    return steplog::diagnosticDir();
}

void KontaktResaver::click(QPointF point)
{
    // Each click brings the target to the front first, and its delays leave the application time
    // to react before the next event.
    if (app)
        ::mettreDevant(*app);
    input().post(InputEvent::mouse(EventKind::MouseMoved, point));
    synth::wait(120);
    input().post(InputEvent::mouse(EventKind::MouseDown, point));
    synth::wait(60);
    input().post(InputEvent::mouse(EventKind::MouseUp, point));
    synth::wait(250);
}

void KontaktResaver::key(quint16 keyCode, quint64 flags)
{
    synth::key(keyCode, flags, targetPid());
}

void KontaktResaver::type(const QString& text)
{
    synth::type(text, targetPid());
}

bool KontaktResaver::checkAccessibility(bool prompt)
{
    return accessibility().isProcessTrusted(prompt);
}

bool KontaktResaver::checkScreenRecording()
{
    const bool allowed = screen().preflightScreenCapture();
    // The request is made only after a refused preflight, and the refused result is still what is
    // returned.
    if (!allowed)
        screen().requestScreenCapture();
    return allowed;
}

std::optional<QString> KontaktResaver::axValue(const AxElement& element)
{
    const AxReply r = accessibility().attribute(element, ax::Value);
    if (r.status == AxStatus::Success && r.text())
        return *r.text();
    return std::nullopt;
}

AxElement KontaktResaver::focusedTextField() const
{
    if (!app)
        return {};
    const AxElement application = accessibility().applicationElement(app->pid);
    const AxReply r = accessibility().attribute(application, ax::FocusedUIElement);
    const AxElement focused = r.status == AxStatus::Success ? r.element() : AxElement();
    if (focused.isNull())
        return {};
    const QString role = str(focused, ax::Role);
    // Only text fields and combo boxes qualify. Any other focused role yields null.
    return role == QLatin1String("AXTextField") || role == QLatin1String("AXComboBox") ? focused : AxElement();
}

bool KontaktResaver::axTreeContains(const QString& text) const
{
    if (!app)
        return false;
    const AxElement application = accessibility().applicationElement(app->pid);
    const AxReply r = accessibility().attribute(application, ax::Windows);
    // A failed read, or a value that is not a list of elements, means no window can be searched.
    if (r.status != AxStatus::Success || !std::holds_alternative<QList<AxElement>>(r.value))
        return false;
    int budget = 4000;
    for (const AxElement& window : r.elements())
        if (searchTree(window, text, 0, budget))
            return true;
    return false;
}

QList<KontaktResaver::Seen> KontaktResaver::readScreen(bool save)
{
    if (!app)
        return {};
    const ShareableContent content = screen().shareableContent(true);
    // The refusal is logged before it is thrown so it appears in the trace.
    if (!content.ok) {
        trace(QStringLiteral("lecture de l'écran refusée : ") + content.error);
        throw ScreenReadError(content.error);
    }
    QList<WindowInfo> kept;
    for (const WindowInfo& w : content.windows)
        if (w.ownerPid == app->pid && w.onScreen)
            kept << w;

    RecognitionOptions options;
    options.level = RecognitionOptions::Level::Accurate;
    options.languageCorrection = false;
    options.minimumTextHeight = 0.004;

    QList<Seen> lines;
    // notes is shared by all windows, so each dump's text also carries the texts and capture
    // failures of the windows read before it.
    QStringList notes;
    for (const WindowInfo& w : kept) {
        // Windows 40 points wide or less, or 20 points high or less, are skipped.
        if (w.bounds.width() <= 40 || w.bounds.height() <= 20)
            continue;
        // The capture is requested at twice the window's size in points, in pixels.
        const QSize pixels(static_cast<int>(w.bounds.width() * 2), static_cast<int>(w.bounds.height() * 2));
        const Capture capture = screen().captureWindow(w.number, pixels);
        if (!capture.ok()) {
            notes << QStringLiteral("capture impossible : ") + capture.error;
            continue;
        }
        if (const auto candidates = textRecognizer().recognize(capture.image, options)) {
            for (const TextCandidatePtr& candidate : *candidates) {
                if (!candidate)
                    continue;
                lines << Seen{candidate->text(), candidate, w.bounds};
                notes << candidate->text();
            }
        }
        if (debug && save)
            saveDebug(capture.image, notes, w.bounds);
    }

    QString line = QStringLiteral("lecture : %1 fenêtre(s) Kontakt, %2 texte(s)").arg(kept.size()).arg(lines.size());
    if (!lines.isEmpty()) {
        QStringList first;
        // The trace shows at most the first 12 texts.
        for (qsizetype i = 0; i < lines.size() && i < 12; ++i)
            first << lines[i].text;
        line += QStringLiteral(" \u2014 ") + first.join(QStringLiteral(" | "));
    }
    trace(line);

    // When nothing was read, the window count and the notes go to "rien-lu.txt" so the empty read
    // can be examined.
    if (debug && lines.isEmpty()) {
        steplog::ensureDiagnosticDir();
        const QString text = QStringLiteral("fenêtres de Kontakt visibles : %1\n").arg(kept.size()) + notes.join(QLatin1Char('\n'));
        writeFileAtomically(joinPath(debugDir(), QStringLiteral("rien-lu.txt")), text.toUtf8());
    }
    return lines;
}

std::optional<KontaktResaver::Found> KontaktResaver::find(const QString& text, bool word, bool dialogOnly, const QList<Seen>& lines)
{
    // In word mode, the text must not touch an ASCII letter on either side, ignoring case.
    // Example: "Save" matches in "Save As" but not in "Resave".
    const QRegularExpression wordPattern =
        word ? Regex::make(QStringLiteral("(?<![A-Za-z])") + Regex::escape(text) + QStringLiteral("(?![A-Za-z])"), Regex::Option::CaseInsensitive)
             : QRegularExpression();
    for (const Seen& seen : lines) {
        // With dialogOnly set, lines read in windows 900 points wide or more are skipped.
        if (dialogOnly && seen.frame.width() >= 900)
            continue;
        qsizetype from = -1;
        qsizetype length = 0;
        if (word) {
            const QRegularExpressionMatch m = wordPattern.match(seen.text);
            if (m.hasMatch()) {
                from = m.capturedStart();
                length = m.capturedLength();
            }
        } else {
            from = seen.text.indexOf(text, 0, Qt::CaseInsensitive);
            length = text.size();
        }
        if (from < 0 || !seen.obs)
            continue;
        const std::optional<QRectF> box = seen.obs->boxFor(from, length);
        // Also rejects a box whose width is NaN, since that comparison is false.
        if (!box || !(box->width() > 0))
            continue;
        const QPointF centre = box->center();
        // The box centre is taken in units of the window frame, with y measured from the bottom.
        // Example: in a frame at (100, 200) sized 800 × 600, a centre of (0.5, 0.25) gives the
        // point (500, 650).
        const QPointF point(seen.frame.left() + centre.x() * seen.frame.width(),
                            seen.frame.top() + (1.0 - centre.y()) * seen.frame.height());
        return Found{text, point};
    }
    return std::nullopt;
}

KontaktResaver::Found KontaktResaver::waitFor(const QString& text, bool word, int seconds)
{
    // Two reads per second. Example: 10 seconds gives 20 reads, each followed by a 500 ms wait.
    // Zero or negative seconds gives no read and throws notFound at once.
    const int tries = std::max(0, seconds) * 2;
    for (int i = 0; i < tries; ++i) {
        if (const std::optional<Found> found = find(text, word, false, readScreen(false)))
            return *found;
        if (tt::clock().sleepFor(500ms, &task) == SleepResult::Cancelled)
            throw TaskCancelled();
    }
    trace(QStringLiteral("introuvable : ") + text);
    throw ResaveError::notFound(text);
}

void KontaktResaver::saveFullScreen(const QString& name)
{
    const ShareableContent content = screen().shareableContent(true);
    // Only the first display is captured, at scale 1.0. Any failure returns without a file.
    if (!content.ok || content.displays.isEmpty())
        return;
    const DisplayInfo display = content.displays.first();
    const Capture capture = screen().captureDisplay(display.id, QRectF(QPointF(0, 0), display.frame.size()), 1.0);
    if (!capture.ok())
        return;
    steplog::ensureDiagnosticDir();
    const QByteArray bytes = png(capture.image);
    if (!bytes.isEmpty())
        writeFileAtomically(joinPath(debugDir(), safeFileName(name) + QStringLiteral(".png")), bytes);
}

void KontaktResaver::saveDebug(const QImage& picture, const QStringList& texts, const QRectF& frame)
{
    steplog::ensureDiagnosticDir();
    // shot still counts past kMaxDumps, so dumps beyond the 40th are skipped while the count goes
    // on.
    ++shot;
    if (shot > kMaxDumps)
        return;
    // Example: the third dump is written as "capture-03.png" and "capture-03.txt".
    const QString base = joinPath(debugDir(), QStringLiteral("capture-%1").arg(shot, 2, 10, QLatin1Char('0')));
    const QByteArray bytes = png(picture);
    if (!bytes.isEmpty())
        writeFileAtomically(base + QStringLiteral(".png"), bytes);
    const QString header = QStringLiteral("fenêtre (%1, %2, %3, %4)\n")
                               .arg(coordinate(frame.x()), coordinate(frame.y()), coordinate(frame.width()), coordinate(frame.height()));
    writeFileAtomically(base + QStringLiteral(".txt"), (header + texts.join(QLatin1Char('\n'))).toUtf8());
}
