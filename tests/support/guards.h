#pragma once

// Small helpers shared by the tests: scoped overrides that are always undone (even
// when an assertion fails) and file readers.

#include "platform/clock.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace tt::test {

// A VirtualClock in force for the life of the object.
class VirtualTime {
public:
    explicit VirtualTime(const QDateTime& start = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)));
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    VirtualClock& clock() { return m_clock; }
    VirtualClock* operator->() { return &m_clock; }

private:
    VirtualClock m_clock;
    ScopedServices m_scope;
};

// The interface language for the life of the object; the previous one comes back.
// Made without a code, it only brings the current one back at the end (around
// code that switches the language itself, such as the start-up).
class Language {
public:
    Language();
    explicit Language(const QString& code);
    explicit Language(const char* code) : Language(QString::fromUtf8(code)) {}
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    QString m_previous;
};

// The program working as on a machine of n cores (tt::forcerCoeurs) for the life
// of the object; the processor's count comes back at the end.
class ForcedCores {
public:
    explicit ForcedCores(int n);
    ~ForcedCores();
    ForcedCores(const ForcedCores&) = delete;
    ForcedCores& operator=(const ForcedCores&) = delete;
};

// The process's working folder moved to a new empty folder outside any home for
// the life of the object, so that nothing can pass for it; the previous one comes
// back at the end.
class WorkingFolderElsewhere {
public:
    WorkingFolderElsewhere();
    ~WorkingFolderElsewhere();
    WorkingFolderElsewhere(const WorkingFolderElsewhere&) = delete;
    WorkingFolderElsewhere& operator=(const WorkingFolderElsewhere&) = delete;

    QString path() const { return m_folder.path(); }

private:
    QString m_previous;
    QTemporaryDir m_folder;
};

// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace tt::test
