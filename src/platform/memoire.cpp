#include "platform/memoire.h"

#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace tt {

void rendreMemoireLibre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

qint64 memoireResidente()
{
#if defined(__linux__)
    // The second field of statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> champs = statm.readAll().split(' ');
    if (champs.size() < 2)
        return 0;
    return champs.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
#else
    return 0;
#endif
}

} // namespace tt
