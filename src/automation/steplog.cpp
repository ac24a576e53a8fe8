/*
 * Formats step-log and developer-journal records and appends bytes to files. trace() ties these
 * together under one process-wide mutex: it makes the diagnostic folder when it is missing, then
 * adds one record to its etapes.txt. Failures are swallowed, so a caller never learns that a
 * record was lost.
 */
#include "automation/steplog.h"

#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace tt::steplog {

namespace {
// Keeps concurrent records whole and in call order.
std::mutex g_mutex;
} // namespace

QString diagnosticDir()
{
    return homePath(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic"));
}

bool ensureDiagnosticDir()
{
    const QString dir = diagnosticDir();
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir))
            return false;
        // Set only when this call made the folder; a folder that already existed keeps its mode.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(dir).isDir();
}

QByteArray record(const QDateTime& time, const QString& text)
{
    return (QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + text + QLatin1Char('\n')).toUtf8();
}

QString developerDir()
{
    // Plain concatenation: the home path has no trailing slash.
    return homePath() + QStringLiteral("/DEV APP HB/TesmoraTemplate/_diagnostic");
}

QByteArray journalRecord(const QDateTime& time, const QString& line)
{
    return (time.toString(QStringLiteral("dd/MM HH:mm:ss")) + QStringLiteral("  ") + line + QLatin1Char('\n')).toUtf8();
}

void append(const QString& path, const QByteArray& bytes, bool createAtomically)
{
    if (QFileInfo::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(bytes);
        return;
    }
    if (createAtomically) {
        writeFileAtomically(path, bytes);
        return;
    }
    QFile f(path);
    // NewOnly fails rather than truncating when the file appeared after the exists() check, so
    // that record is dropped.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        f.write(bytes);
}

} // namespace tt::steplog

void trace(const QString& text)
{
    using namespace tt::steplog;
    // Held across folder creation and the append, so no other trace() in this process races the
    // exists-then-create choice in append.
    std::lock_guard lock(g_mutex);
    ensureDiagnosticDir();
    append(tt::joinPath(diagnosticDir(), QStringLiteral("etapes.txt")), record(tt::clock().now(), text), true);
}
