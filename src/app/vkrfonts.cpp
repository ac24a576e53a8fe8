/*
 * Lists the logo font names and registers their files from the resources folder with Qt's font
 * database.
 */
#include "app/vkrfonts.h"

#include "platform/roots.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

namespace VKRFonts {

const QStringList& noms()
{
    static const QStringList names{QStringLiteral("InterDisplay-Medium"), QStringLiteral("Sora-ExtraBold")};
    return names;
}

int registerFonts()
{
    // Called on the main thread only, during start-up.
    static QSet<QString> registered;
    int count = 0;
    for (const QString& name : noms()) {
        const QString path = tt::resourcesPath(QStringLiteral("fonts/%1.ttf").arg(name));
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        const QString canonical = info.canonicalFilePath();
        if (registered.contains(canonical))
            continue;
        // A negative id means Qt refused the file: it is not counted or remembered, so a later
        // call tries it again.
        if (QFontDatabase::addApplicationFont(canonical) < 0)
            continue;
        registered.insert(canonical);
        ++count;
    }
    return count;
}

} // namespace VKRFonts
