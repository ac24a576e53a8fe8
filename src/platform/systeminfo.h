#pragma once

// What the machine says about itself, for the support diagnostic: the hardware
// name, the processors, the memory, the system's version text, the user's
// preferred languages and the name of this process.
//
// Reached through tt::systemInfo(): the one installed in the registry (tests
// install their own machine), else this machine's, read through Linux. Every call
// may be made from any thread.

#include <QString>
#include <QStringList>

namespace tt {

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    // The "machine" field of the uname record ("arm64", "x86_64"); empty when the
    // record cannot be read.
    virtual QString machine() = 0;
    // The number of processors.
    virtual int processorCount() = 0;
    // The physical memory, in bytes.
    virtual quint64 physicalMemory() = 0;
    // The system's version as a text to read.
    virtual QString operatingSystemVersion() = 0;
    // The user's preferred languages, most wanted first.
    virtual QStringList preferredLanguages() = 0;
    // The name of the running process.
    virtual QString processName() = 0;
};

// This machine, through Linux. The preferred languages are the user default
// "AppleLanguages" the program keeps for its interface, else the system's.
class LinuxSystemInfo final : public ISystemInfo {
public:
    QString machine() override;
    int processorCount() override;
    quint64 physicalMemory() override;
    QString operatingSystemVersion() override;
    QStringList preferredLanguages() override;
    QString processName() override;
};

// The "machine" field of a uname record: at most its first `taille` bytes, up to
// the first zero byte, as UTF-8 (a bad sequence becomes U+FFFD).
QString unameField(const char* champ, qsizetype taille);

ISystemInfo& systemInfo();

} // namespace tt
