/*
 * Reads what the machine says about itself through POSIX calls and Qt. On failure each method
 * falls back to a plain value (empty text, zero memory, at least one processor) and does not
 * report an error. systemInfo() returns the implementation installed in the registry, else
 * LinuxSystemInfo.
 */
#include "platform/systeminfo.h"

#include "platform/defaults.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QSysInfo>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace tt {

QString unameField(const char* champ, qsizetype taille)
{
    // strnlen stops at taille, so a field with no terminating zero is read only up to that many
    // bytes.
    const qsizetype longueur = static_cast<qsizetype>(::strnlen(champ, static_cast<size_t>(taille)));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8(QByteArrayView(champ, longueur));
}

QString LinuxSystemInfo::machine()
{
    struct utsname nom {};
    if (::uname(&nom) != 0)
        return {};
    // The field's size is capped at 256 bytes.
    return unameField(nom.machine, qMin<qsizetype>(sizeof nom.machine, 256));
}

int LinuxSystemInfo::processorCount()
{
    // sysconf gives -1 on failure. hardware_concurrency may give 0, so the result is at least 1.
    const long n = ::sysconf(_SC_NPROCESSORS_CONF);
    if (n > 0)
        return static_cast<int>(n);
    return static_cast<int>(qMax(1u, std::thread::hardware_concurrency()));
}

quint64 LinuxSystemInfo::physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long taille = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || taille <= 0)
        return 0;
    // Both factors are widened before multiplying. For example, 4,194,304 pages of 4,096 bytes
    // give 17,179,869,184 bytes.
    return static_cast<quint64>(pages) * static_cast<quint64>(taille);
}

QString LinuxSystemInfo::operatingSystemVersion()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + u' '
        + QSysInfo::kernelVersion() + u')';
}

QStringList LinuxSystemInfo::preferredLanguages()
{
    // A non-empty stored list takes precedence over the system locale's languages.
    const QStringList choisies = Defaults::stringList(QStringLiteral("AppleLanguages"));
    if (!choisies.isEmpty())
        return choisies;
    return QLocale::system().uiLanguages();
}

QString LinuxSystemInfo::processName()
{
    // With an application object, the executable's file name is used.
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Without an application object: the kernel's name of the process (cut to 15
    // bytes).
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromUtf8(comm.readAll()).trimmed();
    return {};
}

ISystemInfo& systemInfo()
{
    return service<ISystemInfo, LinuxSystemInfo>();
}

} // namespace tt
