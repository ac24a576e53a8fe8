/*
 * Walks a folder tree depth first and tells from a name's extension whether a folder is a package.
 * The walk recurses through a helper that carries the depth and asks a callback, entry by entry,
 * whether to go deeper.
 */
#include "readers/arborescence.h"

#include "platform/text.h"

#include <QDir>
#include <QStringList>

namespace Lecteurs {

namespace {

void descendre(const QString& dossier, int profondeur,
               const std::function<Suite(const QFileInfo&, int)>& visite)
{
    const QFileInfoList entrees =
        QDir(dossier).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entree : entrees) {
        // Names starting with a dot are dropped before the callback sees them, so they are neither
        // visited nor entered.
        if (entree.fileName().startsWith(QLatin1Char('.')))
            continue;
        const Suite suite = visite(entree, profondeur);
        // The callback's answer counts only for real folders; a link to a folder is never
        // followed, which also keeps the walk out of link cycles.
        if (suite == Suite::entrer && entree.isDir() && !entree.isSymLink())
            descendre(entree.filePath(), profondeur + 1, visite);
    }
}

} // namespace

void parcourir(const QString& racine, const std::function<Suite(const QFileInfo&, int)>& visite)
{
    descendre(racine, 1, visite);
}

bool estPaquet(const QString& nom)
{
    static const QStringList extensions = {
        QStringLiteral("app"),       QStringLiteral("bundle"),    QStringLiteral("component"),
        QStringLiteral("vst"),       QStringLiteral("vst3"),      QStringLiteral("aaxplugin"),
        QStringLiteral("plugin"),    QStringLiteral("framework"), QStringLiteral("kext"),
        QStringLiteral("appex"),     QStringLiteral("xpc"),       QStringLiteral("pkg"),
        QStringLiteral("mpkg"),      QStringLiteral("logicx"),    QStringLiteral("logic"),
        QStringLiteral("patch"),     QStringLiteral("band"),      QStringLiteral("rtfd"),
        QStringLiteral("photoslibrary"), QStringLiteral("musiclibrary"),
    };
    // No dot, or only a leading one, means no extension: ".app" gives false, while "Synth.VST3" is
    // lowered to "vst3" and gives true.
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point <= 0)
        return false;
    return extensions.contains(tt::text::lower(nom.mid(point + 1)));
}

} // namespace Lecteurs
