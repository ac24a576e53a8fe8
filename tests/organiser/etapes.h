#pragma once

// The step log's lines as written in the test's home, without their time.

#include "automation/steplog.h"
#include "platform/roots.h"

#include <QFile>
#include <QStringList>

namespace tt::test {

inline QStringList etapes()
{
    QFile f(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        out << ligne.mid(11); // "[HH:mm:ss] "
    return out;
}

// Forgets what the step log holds so far.
inline void oublierEtapes()
{
    QFile::remove(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
}

} // namespace tt::test
