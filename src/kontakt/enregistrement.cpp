// Saving the selected track's channel strip as a Logic patch: the Library's
// "Save…" button, its save sheet, the replace question, and the patch folder that
// Logic wrote, found on disk.

#include "kontakt/logiccapturer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "platform/packages.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace tt;

namespace {

const QString kButton = QStringLiteral("AXButton");

// True only for an AXButton whose title is exactly one of the given strings.
bool buttonTitledOneOf(const AxElement& e, const QStringList& titles)
{
    return str(e, ax::Role) == kButton && titles.contains(str(e, ax::Title));
}

// Walks everything below a folder, depth first, each folder's entries in name
// order: hidden entries skipped, packages visited but not entered, links to
// folders not followed. visit answers false to stop. False when the folder cannot
// be listed.
bool walkVisible(const QString& folder, const std::function<bool(const QFileInfo&)>& visit, bool* stopped = nullptr)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return false;
    bool stop = false;
    // System adds special entries, such as broken links, to what visit sees; Name sorts each
    // folder's entries.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (!visit(entry)) {
            stop = true;
            break;
        }
        if (entry.isDir() && !entry.isSymLink() && !isPackageName(entry.fileName())) {
            // A subfolder that cannot be listed is skipped, and a stop inside it also ends this
            // folder's loop through the shared flag.
            walkVisible(entry.filePath(), visit, &stop);
            if (stop)
                break;
        }
    }
    if (stopped)
        *stopped = stop;
    return true;
}

// Save button titles in French, English and Spanish, without the ellipsis.
const QStringList& saveTitles()
{
    static const QStringList titles{QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar")};
    return titles;
}

} // namespace

QString LogicCapturer::title(const AxElement& element)
{
    return str(element, ax::Title);
}

// Presses the Library's Save… button. When none is found, it opens View › Library through the
// menu, waits 1.5 s and searches once more before throwing saveButtonMissing.
void LogicCapturer::pressSaveInLibrary()
{
    if (!logic)
        throw CaptureError::logicNotRunning();
    const AxElement app = logicElement();
    const auto find = [&app] {
        // Titles in French, English and Spanish, each with the ellipsis character or three dots.
        static const QStringList titles{QStringLiteral("Enregistrer\u2026"), QStringLiteral("Enregistrer..."), QStringLiteral("Save\u2026"),
                                        QStringLiteral("Save..."),           QStringLiteral("Guardar\u2026"),     QStringLiteral("Guardar...")};
        return axlecture::firstBreadthFirst(app, 40000, [](const AxElement& e) { return buttonTitledOneOf(e, titles); });
    };
    if (const AxElement button = find(); !button.isNull()) {
        accessibility().performAction(button, ax::Press);
        return;
    }
    pressMenu({QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")},
              {QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca")});
    pause(1.5);
    if (const AxElement button = find(); !button.isNull()) {
        accessibility().performAction(button, ax::Press);
        return;
    }
    throw CaptureError::saveButtonMissing();
}

// Best effort: returns silently when Logic is gone, the menu bar cannot be read, or no menu or
// item carries one of the titles.
void LogicCapturer::pressMenu(const QStringList& menus, const QStringList& items)
{
    if (!logic)
        return;
    const AxReply bar = accessibility().attribute(logicElement(), ax::MenuBar);
    if (bar.status != AxStatus::Success || bar.element().isNull())
        return;
    AxElement menu;
    for (const AxElement& child : kids(bar.element()))
        if (menus.contains(title(child))) {
            menu = child;
            break;
        }
    if (menu.isNull())
        return;
    // Only elements with the AXMenuItem role and one of the titles are pressed, searched breadth
    // first with a limit of 400.
    const AxElement item = axlecture::firstBreadthFirst(menu, 400, [&items](const AxElement& e) {
        return items.contains(title(e)) && str(e, ax::Role) == QLatin1String("AXMenuItem");
    });
    if (!item.isNull())
        accessibility().performAction(item, ax::Press);
}

// Empty element when Logic is gone or no save window is found.
AxElement LogicCapturer::saveDialog() const
{
    if (!logic)
        return {};
    const AxElement app = logicElement();
    // Any sheet of Logic counts as the save sheet.
    if (const AxElement sheet = axlecture::firstBreadthFirst(app, 8000, [](const AxElement& e) { return str(e, ax::Role) == QLatin1String("AXSheet"); });
        !sheet.isNull())
        return sheet;
    // Otherwise a window counts when its lowercased title starts with a save word in one of the
    // three languages, or when it is a dialog holding a Save button.
    for (const AxElement& window : accessibility().attribute(app, ax::Windows).elements()) {
        const QString t = text::lower(title(window));
        if (t.startsWith(QLatin1String("enregistrer")) || t.startsWith(QLatin1String("save")) || t.startsWith(QLatin1String("guardar")))
            return window;
        if (str(window, ax::Subrole) == QLatin1String("AXDialog")
            && !axlecture::firstBreadthFirst(window, 3000, [](const AxElement& e) { return buttonTitledOneOf(e, saveTitles()); }).isNull())
            return window;
    }
    return {};
}

void LogicCapturer::cancelSaveDialog()
{
    const AxElement dialog = saveDialog();
    if (dialog.isNull())
        return;
    static const QStringList titles{QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar")};
    // Does nothing when there is no save window or it has no Cancel button.
    const AxElement cancel = axlecture::firstBreadthFirst(dialog, 3000, [](const AxElement& e) { return buttonTitledOneOf(e, titles); });
    if (!cancel.isNull())
        accessibility().performAction(cancel, ax::Press);
}

// Types the name into the save sheet and confirms it. Throws saveSheetMissing when no sheet
// appears within 30 looks 0.3 s apart, about 9 s.
void LogicCapturer::fillSaveSheet(const QString& name)
{
    if (!logic)
        throw CaptureError::logicNotRunning();

    AxElement sheet;
    for (int look = 0; look < 30 && sheet.isNull(); ++look) {
        pause(0.3);
        sheet = saveDialog();
    }
    if (sheet.isNull())
        throw CaptureError::saveSheetMissing();

    // Logic is brought to the front so that the typed keys and Return reach the sheet.
    toFront();
    pause(0.6);
    bot.type(name);
    pause(0.4);
    bot.key(keys::Return);
    pause(0.2);

    // A replace button anywhere in Logic answers the replace question.
    const AxElement app = logicElement();
    const auto replaceButton = [&app] {
        static const QStringList titles{QStringLiteral("Remplacer"), QStringLiteral("Replace"), QStringLiteral("Reemplazar"),
                                        QStringLiteral("Sobrescribir"), QStringLiteral("Overwrite")};
        return axlecture::firstBreadthFirst(app, 8000, [](const AxElement& e) { return buttonTitledOneOf(e, titles); });
    };
    // Up to ten looks 0.2 s apart. The wait ends when the sheet is gone, a replace button shows,
    // or at the tenth look, which does not pause.
    for (int look = 1; look <= 10; ++look) {
        if (saveDialog().isNull() || !replaceButton().isNull() || look == 10)
            break;
        pause(0.2);
    }
    if (const AxElement replace = replaceButton(); !replace.isNull()) {
        accessibility().performAction(replace, ax::Press);
        pause(1.0);
    }
    // No save window left: nothing more to press.
    if (saveDialog().isNull())
        return;

    // Still open: the Save button inside the sheet found before typing is pressed as a last step.
    const AxElement save = axlecture::firstBreadthFirst(sheet, 4000, [](const AxElement& e) { return buttonTitledOneOf(e, saveTitles()); });
    if (!save.isNull()) {
        accessibility().performAction(save, ax::Press);
        pause(1.0);
    }
}

// Looks 24 times, 0.5 s apart (about 12 s), for the patch folder Logic wrote, then throws
// patchNotSaved.
QString LogicCapturer::findSaved(const QString& name, const QDateTime& since)
{
    for (int scan = 0; scan < 24; ++scan) {
        pause(0.5);
        if (const std::optional<QString> found = scanSaved(name, since))
            return *found;
    }
    throw CaptureError::patchNotSaved();
}

std::optional<QString> LogicCapturer::scanSaved(const QString& name, const QDateTime& since) const
{
    // Both sides are NFC, so a name stored decomposed on disk still compares equal.
    const QString wanted = text::nfc(name + QStringLiteral(".patch"));
    std::optional<QString> found;
    walkVisible(homePath(QStringLiteral("Music/Audio Music Apps/Patches")), [&](const QFileInfo& entry) {
        if (text::nfc(entry.fileName()) != wanted)
            return true;
        // A .patch entry counts only when its #Root.cst exists and was modified after since, so an
        // older patch of the same name is passed over. The first such entry in walk order is
        // returned.
        const QFileInfo root(joinPath(entry.filePath(), QStringLiteral("#Root.cst")));
        if (!root.exists())
            return true;
        if (root.lastModified() > since) {
            found = entry.filePath();
            return false;
        }
        return true;
    });
    return found;
}
