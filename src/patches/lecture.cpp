/*
 * Reads a whole file through the platform reader and turns any outcome but Ok into nothing.
 */
#include "patches/lecture.h"

#include "platform/jsonfile.h"

namespace Patches {

std::optional<QByteArray> lireTout(const QString& chemin)
{
    QByteArray octets;
    if (tt::readFileBytes(chemin, &octets) != tt::ReadOutcome::Ok)
        return std::nullopt;
    return octets;
}

} // namespace Patches
