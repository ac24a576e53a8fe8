/*
 * Delivers progress to the application's thread and tests whether a destination is taken: poster
 * queues the call on the application object, or calls it at once when there is none.
 */
#include "patches/progression.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Synthes {

void poster(const Progression& progression, qint64 fait, qint64 total)
{
    if (!progression)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        progression(fait, total);
        return;
    }
    QMetaObject::invokeMethod(app, [progression, fait, total] { progression(fait, total); }, Qt::QueuedConnection);
}

bool occupe(const QString& chemin)
{
    const QFileInfo info(chemin);
    // exists() follows links, so isSymLink is what catches a dangling link.
    return info.exists() || info.isSymLink();
}

} // namespace Synthes
