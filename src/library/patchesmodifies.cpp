#include "library/patchesmodifies.h"

#include "library/dossiers.h"
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QCoreApplication>
#include <QThread>

namespace PatchesModifies {

QString marqueur()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("patches-modifies.txt"));
}

Avis& avis()
{
    static Avis* const instance = [] {
        auto* a = new Avis;
        if (QCoreApplication* app = QCoreApplication::instance(); app && a->thread() != app->thread())
            a->moveToThread(app->thread());
        return a;
    }();
    return *instance;
}

void annoncer()
{
    Avis& a = avis();
    QMetaObject::invokeMethod(&a, [&a] { Q_EMIT a.patchesModifies(); }, Qt::QueuedConnection);
}

void signaler()
{
    tt::writeFileAtomically(marqueur(), tt::clock().now().toString(Qt::ISODate).toUtf8());
    annoncer();
}

} // namespace PatchesModifies
