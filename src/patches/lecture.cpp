#include "patches/lecture.h"

#include <QFile>

namespace Patches {

std::optional<QByteArray> lireTout(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return octets;
}

} // namespace Patches
