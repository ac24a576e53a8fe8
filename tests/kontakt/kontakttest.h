#pragma once

// Helpers shared by the tests of the Kontakt batch resave.

#include "automation/steplog.h"
#include "platform/roots.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <ostream>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tt::test {

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file's modification time in seconds since 1970 (links followed); -1 when it
// cannot be read.
inline qint64 modifiedSecs(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

// Every entry below a folder, relative, sorted; links as "name -> target",
// folders with a final "/".
inline QStringList tree(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString line = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            line += u'/';
        out << line;
    }
    out.sort();
    return out;
}

// Whether the named screenshot was saved in the diagnostic folder.
inline bool screenshot(const QString& name)
{
    return QFileInfo::exists(joinPath(steplog::diagnosticDir(), name + QStringLiteral(".png")));
}

// The step log's lines without their time.
inline QStringList stepLog()
{
    QStringList out;
    const QString text = QString::fromUtf8(bytesOf(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt"))));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        out << line.mid(11);
    return out;
}

} // namespace tt::test
