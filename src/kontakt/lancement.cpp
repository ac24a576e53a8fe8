// Making the Kontakt plug-in shown by Logic run the load script: Kontakt's File
// menu (its FILE button, its "Kontakt File Menu" button, or the KONTAKT logo read
// on screen), the list of recent scripts, else "Run Lua Script…" and the file
// dialog's go-to field.

#include "kontakt/logiccapturer.h"
#include "kontakt/internal/erreurs.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/steplog.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QFileInfo>

using namespace tt;

namespace {

// Accessibility role shared by the FILE button search and both "Close Browser" searches.
const QString kButton = QStringLiteral("AXButton");

// Callers pass text that is already trimmed; the lower-cased prefix test accepts any ending, such
// as an ellipsis. "Run recent Lua script" does not start with "run lua", so this test and the next
// never accept the same entry.
bool runRecentEntry(const QString& trimmed)
{
    return text::lower(trimmed).startsWith(QLatin1String("run recent"));
}

bool runLuaEntry(const QString& trimmed)
{
    return text::lower(trimmed).startsWith(QLatin1String("run lua"));
}

// The logo: "KONTAKT" in capitals, alone or followed by a few characters.
bool isLogo(const QString& trimmed)
{
    // The prefix test is case-sensitive and the length is counted in code points after NFC:
    // "KONTAKT 8" (9) passes, while a longer line that starts with the logo fails.
    return trimmed.startsWith(QLatin1String("KONTAKT")) && text::nfc(trimmed).toUcs4().size() <= 10;
}

bool isFileEntry(const QString& trimmed)
{
    // Exact match after lower-casing, so "File" and "FILES" pass but "File menu" does not.
    const QString t = text::lower(trimmed);
    return t == QLatin1String("file") || t == QLatin1String("files");
}

// Returns the first line in reading order that passes. The pointer points into `lines`, so it is
// valid only while that list lives and is not reassigned.
const KontaktResaver::Seen* firstPassing(const QList<KontaktResaver::Seen>& lines, const std::function<bool(const QString&)>& test)
{
    for (const KontaktResaver::Seen& line : lines)
        if (test(text::trim(line.text)))
            return &line;
    return nullptr;
}

// Both role and title must match exactly, case included.
bool isButtonTitled(const AxElement& e, const QString& role, const QString& title)
{
    return str(e, ax::Role) == role && str(e, ax::Title) == title;
}

} // namespace

// Only the recent-list route sits inside the try, so its failures are just traced and the dialog
// route follows. A failure in the dialog route's kontaktMenu ends this method.
void LogicCapturer::runScriptOnce()
{
    // Screen text is lower-cased before the search. The fixed stem also matches a listing that
    // shows the name without its extension.
    const QString scriptName = text::lower(QFileInfo(luaScript()).fileName());

    // The recent list: one click when the script is listed.
    try {
        kontaktMenu(QStringLiteral("Run recent Lua script"), runRecentEntry);
        pause(1.0);
        // The one-second pause gives the submenu time to appear before the screen is read.
        const QList<KontaktResaver::Seen> lines = bot.readScreen(false);
        for (const KontaktResaver::Seen& line : lines) {
            const QString lower = text::lower(line.text);
            if (lower.contains(scriptName) || lower.contains(QLatin1String("tesmoratemplate"))) {
                bot.click(center(line));
                trace(QStringLiteral("script relancé depuis « Run recent Lua script »"));
                pause(1.5);
                return;
            }
        }
        trace(QStringLiteral("tesmoratemplate.lua absent de « Run recent Lua script »"));
        // The open menu closes with a second click on what opened it: the File
        // menu button, else the logo. Left open, the next route's click on the
        // logo would close it instead of opening it.
        if (const AxElement button = fileButton(); !button.isNull()) {
            if (const std::optional<QPointF> c = axCenter(button)) {
                bot.click(*c);
                pause(0.6);
            }
        } else if (const KontaktResaver::Seen* logo = firstPassing(lines, isLogo)) {
            bot.click(center(*logo));
            pause(0.6);
        }
    } catch (const std::exception& e) {
        // Nothing is rethrown here, so the dialog route below always gets its turn.
        trace(QStringLiteral("Run recent : ") + kontakt::descriptionOf(e));
    }

    // The file dialog: its go-to field takes the script's full path.
    kontaktMenu(QStringLiteral("Run Lua Script\u2026"), runLuaEntry);
    pause(2.5);
    toFront();
    pause(0.5);
    // Cmd-Shift-G opens the macOS file dialog's go-to field, and Cmd-A selects any text already
    // there so the typed path replaces it. The first Return goes to the path and the second
    // confirms the dialog.
    bot.key(keys::G, keys::CommandFlag | keys::ShiftFlag);
    pause(1.0);
    bot.key(keys::A, keys::CommandFlag);
    bot.type(luaScript());
    pause(0.8);
    bot.key(keys::Return);
    pause(1.5);
    bot.key(keys::Return);
    pause(1.5);
    trace(QStringLiteral("script lancé par « Run Lua Script… » : ") + luaScript());
}

// Polls up to 12 more times at 0.5 s (about 6 s) for the accessible menu button, then falls back
// to the logo route. There are three attempts (tries 0, 1 and 2), and notFound is thrown after the
// third miss.
void LogicCapturer::kontaktMenu(const QString& title, const std::function<bool(const QString&)>& test)
{
    AxElement button = fileButton();
    for (int lookup = 0; button.isNull() && lookup < 12; ++lookup) {
        pause(0.5);
        button = fileButton();
    }
    if (button.isNull()) {
        menuLogo(title, test);
        return;
    }
    // A button without a readable frame cannot be clicked and counts as a missing Kontakt window.
    const std::optional<QPointF> c = axCenter(button);
    if (!c)
        throw CaptureError::kontaktWindowMissing();

    int tries = 0;
    toFront();
    for (;;) {
        pause(0.4);
        bot.click(*c);
        pause(0.9);
        const QList<KontaktResaver::Seen> lines = bot.readScreen(false);
        if (const KontaktResaver::Seen* entry = firstPassing(lines, test)) {
            bot.click(center(*entry));
            return;
        }
        trace(QStringLiteral("menu FILE : « %1 » introuvable (essai %2)").arg(title).arg(tries + 1));
        // Clicking the same button again closes the menu, so the next attempt's click opens it
        // instead of closing it.
        bot.click(*c);
        pause(0.6);
        if (tries == 2)
            throw ResaveError::notFound(title);
        ++tries;
        toFront();
    }
}

// Each of three tries reads the screen for the logo. Its menu may show the entry directly, or
// under a "File"/"Files" submenu that is opened and read again. A try without a visible logo still
// counts toward the three.
void LogicCapturer::menuLogo(const QString& title, const std::function<bool(const QString&)>& test)
{
    for (int tries = 0;; ++tries) {
        toFront();
        pause(0.5);
        QList<KontaktResaver::Seen> lines = bot.readScreen(false);
        const KontaktResaver::Seen* logo = firstPassing(lines, isLogo);
        if (!logo) {
            trace(QStringLiteral("menu du logo KONTAKT : logo introuvable à l'écran (essai %1)").arg(tries + 1));
            pause(1.0);
        } else {
            // The point is copied because `lines` is reassigned below, which leaves `logo`
            // dangling.
            const QPointF logoPoint = center(*logo);
            bot.click(logoPoint);
            pause(0.9);
            lines = bot.readScreen(false);
            if (const KontaktResaver::Seen* entry = firstPassing(lines, test)) {
                bot.click(center(*entry));
                return;
            }
            if (const KontaktResaver::Seen* files = firstPassing(lines, isFileEntry)) {
                bot.click(center(*files));
                pause(0.7);
                lines = bot.readScreen(false);
                if (const KontaktResaver::Seen* entry = firstPassing(lines, test)) {
                    bot.click(center(*entry));
                    return;
                }
            }
            QStringList seen;
            // At most 40 lines are traced, which keeps the step log bounded.
            for (qsizetype i = 0; i < lines.size() && i < 40; ++i)
                seen << lines.at(i).text;
            trace(QStringLiteral("menu du logo KONTAKT : « %1 » introuvable (essai %2) \u2014 vu : ").arg(title).arg(tries + 1)
                  + seen.join(QStringLiteral(" | ")));
            // This closes the logo menu so the next try's click opens it again.
            bot.click(logoPoint);
            pause(0.6);
        }
        if (tries == 2)
            throw ResaveError::notFound(title);
    }
}

// Returns a null element when there is no target or the window list cannot be read. Windows are
// taken in order, and in each one a "FILE" button is preferred over a "Kontakt File Menu" menu
// button searched with a wider bound; the first hit wins.
AxElement LogicCapturer::fileButton() const
{
    if (!logic)
        return {};
    const AxReply reply = accessibility().attribute(logicElement(), ax::Windows);
    if (reply.status != AxStatus::Success)
        return {};
    for (const AxElement& window : reply.elements()) {
        if (const AxElement b = axlecture::firstBreadthFirst(window, 400, [](const AxElement& e) {
                return isButtonTitled(e, kButton, QStringLiteral("FILE"));
            });
            !b.isNull())
            return b;
        if (const AxElement b = axlecture::firstBreadthFirst(window, 600, [](const AxElement& e) {
                return isButtonTitled(e, QStringLiteral("AXMenuButton"), QStringLiteral("Kontakt File Menu"));
            });
            !b.isNull())
            return b;
    }
    return {};
}

// Centre of the element's accessibility frame; none when the frame is unknown.
std::optional<QPointF> LogicCapturer::axCenter(const AxElement& element)
{
    const std::optional<QRectF> f = frame(element);
    if (!f)
        return std::nullopt;
    return f->center();
}

// The OCR box is a fraction of the line's frame with y measured from the bottom, hence 1 - y. With
// a frame at (100,200) of size 80x20 and no box, the result is (140,210); with a box centre of
// (0.25,0.8) it is (120,204).
QPointF LogicCapturer::center(const KontaktResaver::Seen& seen)
{
    std::optional<QRectF> box = seen.obs ? seen.obs->boxFor(0, seen.text.size()) : std::nullopt;
    const QPointF mid = box ? box->center() : QPointF(0.5, 0.5);
    return QPointF(seen.frame.left() + seen.frame.width() * mid.x(), seen.frame.top() + seen.frame.height() * (1.0 - mid.y()));
}

void LogicCapturer::closeBrowserOverlay()
{
    if (!logic)
        return;
    // The window list is read again for each pass rather than kept.
    const auto windows = [this] { return accessibility().attribute(logicElement(), ax::Windows).elements(); };

    for (const AxElement& window : windows()) {
        const AxElement close = axlecture::firstBreadthFirst(window, 600, [](const AxElement& e) {
            return isButtonTitled(e, kButton, QStringLiteral("Close Browser"));
        });
        if (!close.isNull()) {
            accessibility().performAction(close, ax::Press);
            trace(QStringLiteral("navigateur de Kontakt fermé (Close Browser)"));
            return;
        }
    }

    // The browser's small close icon: untitled, at most 24 points, in the rightmost
    // 7 % of the window holding the FILE button, 9.5 % to 16 % of its height below
    // its top edge.
    for (const AxElement& window : windows()) {
        const AxElement withFile = axlecture::firstBreadthFirst(window, 400, [](const AxElement& e) {
            return isButtonTitled(e, kButton, QStringLiteral("FILE"));
        });
        if (withFile.isNull())
            continue;
        // Left and top are derived from the centre and size, so they equal the frame's origin.
        const std::optional<QPointF> c = axCenter(window);
        const std::optional<QRectF> f = frame(window);
        if (!c || !f)
            continue;
        const double w = f->width();
        const double h = f->height();
        const double left = c->x() - w / 2;
        const double top = c->y() - h / 2;
        // Example: for a 1000x800 window at (0,0), the icon centre needs x > 930 and y between 76
        // and 128. The first match in breadth-first order is pressed.
        const AxElement icon = axlecture::firstBreadthFirst(window, 2000, [&](const AxElement& e) {
            if (str(e, ax::Role) != kButton || !str(e, ax::Title).isEmpty())
                return false;
            const std::optional<QRectF> r = frame(e);
            if (!r || r->width() > 24 || r->height() > 24)
                return false;
            const QPointF m = r->center();
            return m.x() - left > 0.93 * w && m.y() - top > 0.095 * h && m.y() - top < 0.16 * h;
        });
        // If no window has such an icon, the method returns without doing anything.
        if (!icon.isNull()) {
            accessibility().performAction(icon, ax::Press);
            trace(QStringLiteral("navigateur de Kontakt fermé"));
            return;
        }
    }
}
