/*
 * Announces that patches changed: signaler rewrites the marker with the current UTC time before
 * posting the notice, so a listener already finds the new marker.
 */
#include "library/patchesmodifies.h"

#include "library/dossiers.h"
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/localnotifications.h"
#include "platform/roots.h"

namespace PatchesModifies {

QString marqueur()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("patches-modifies.txt"));
}

void signaler()
{
    tt::writeFileAtomically(marqueur(), tt::clock().now().toUTC().toString(Qt::ISODate).toUtf8());
    tt::localNotifications().post(kNom);
}

} // namespace PatchesModifies
