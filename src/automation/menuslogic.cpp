/*
 * Writes, once per Logic version and preferred language, a text file listing the titles of Logic's
 * menu bar as paths joined by " › ", but only when the developer folder exists. releverSiNouveau
 * checks the folder, builds the file name from version() and languesPreferees(), and stops if that
 * file exists. Only then does it read the menu bar, which lignes walks through parcourir. The
 * language source is state shared behind a mutex, which tests replace through setLanguesPreferees.
 */
#include "automation/menuslogic.h"

#include "automation/axlecture.h"
#include "automation/steplog.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QFileInfo>
#include <QLocale>

#include <mutex>

using namespace tt;

namespace MenusLogic {

namespace {

std::mutex g_mutex;
std::function<QStringList()> g_langues;

const QString kSeparateur = QStringLiteral(" \u203A ");

// Walks depth-first, listing each titled element before its descendants. An AXMenu adds no path
// segment but costs a level: from the bar at depth 0, a bar item is listed at 0, its items at 2
// and their sub-menu items at 4, and the descent into those last items stops at 5.
void parcourir(const AxElement& element, const QString& chemin, int profondeur, QStringList& lignes)
{
    if (profondeur > 4)
        return;
    for (const AxElement& enfant : kids(element)) {
        if (str(enfant, ax::Role) == QLatin1String("AXMenu")) {
            parcourir(enfant, chemin, profondeur + 1, lignes);
            continue;
        }
        const QString titre = str(enfant, ax::Title);
        if (titre.isEmpty())
            continue;
        const QString sous = chemin.isEmpty() ? titre : chemin + kSeparateur + titre;
        lignes << sous;
        parcourir(enfant, sous, profondeur + 1, lignes);
    }
}

QString version(const RunningApplication& logic)
{
    if (logic.bundlePath.isEmpty())
        return QStringLiteral("?");
    const QVariant v = bundleInformation(logic.bundlePath).value(QStringLiteral("CFBundleShortVersionString"));
    // A missing key, a value that is not text, or an empty one all give "?", which then goes into
    // the file name.
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
        return QStringLiteral("?");
    return v.toString();
}

} // namespace

QStringList languesPreferees()
{
    {
        std::lock_guard lock(g_mutex);
        // Only the check and the call of the installed source happen under the lock; the defaults
        // fallback is read outside it.
        if (g_langues)
            return g_langues();
    }
    const QStringList stored = Defaults::stringList(QStringLiteral("AppleLanguages"));
    return stored.isEmpty() ? QLocale::system().uiLanguages() : stored;
}

void setLanguesPreferees(std::function<QStringList()> source)
{
    std::lock_guard lock(g_mutex);
    g_langues = std::move(source);
}

QStringList lignes(const AxElement& menuBar)
{
    QStringList out;
    parcourir(menuBar, QString(), 0, out);
    return out;
}

void releverSiNouveau(const AxElement& app, const RunningApplication& logic)
{
    const QString dossier = steplog::developerDir();
    if (!QFileInfo::exists(dossier))
        return;

    const QString v = version(logic);
    const QStringList langues = languesPreferees();
    const QString langue = langues.isEmpty() ? QStringLiteral("?") : langues.first();
    // Both come from outside: each becomes one safe file-name component.
    const QString fichier = joinPath(dossier, QStringLiteral("menus-logic-") + safeFileName(v, QStringLiteral("?")) + QLatin1Char('-')
                                                  + safeFileName(langue, QStringLiteral("?")) + QStringLiteral(".txt"));
    // Checked before the menu bar is read, so an existing dump costs no accessibility walk.
    if (QFileInfo::exists(fichier))
        return;

    const QString nomAppli = logic.bundlePath.isEmpty() ? QString() : QFileInfo(logic.bundlePath).fileName();
    QStringList texte;
    texte << QStringLiteral("Logic ") + v + QStringLiteral(" \u2014 ") + nomAppli + QStringLiteral(" \u2014 langue ") + langue
                 + QStringLiteral(" \u2014 ") + tt::clock().now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");

    const AxReply barre = accessibility().attribute(app, ax::MenuBar);
    // Nothing is written when the bar cannot be read, so a later call tries again.
    if (barre.status != AxStatus::Success || barre.element().isNull())
        return;
    texte << lignes(barre.element());
    writeFileAtomically(fichier, texte.join(QLatin1Char('\n')).toUtf8());
}

} // namespace MenusLogic
