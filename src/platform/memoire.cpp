#include "platform/memoire.h"

#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <unistd.h>

#include <cstdint>

namespace tt {

void rendreMemoireLibre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void peupler(const void* debut, qsizetype octets)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Linux 5.14 and later; older systems answer EINVAL and the pages fault in
    // one by one as before.
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (!debut || octets <= 0)
        return;
    // Only the whole pages inside the block: the pages at its ends may hold other
    // allocations, which are no concern of this one.
    const uintptr_t premier = (reinterpret_cast<uintptr_t>(debut) + page - 1) & ~(page - 1);
    const uintptr_t fin = (reinterpret_cast<uintptr_t>(debut) + uintptr_t(octets)) & ~(page - 1);
    if (fin > premier)
        madvise(reinterpret_cast<void*>(premier), fin - premier, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(debut);
    Q_UNUSED(octets);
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
