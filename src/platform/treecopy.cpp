#include "platform/treecopy.h"

#include "platform/localisation.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(Q_OS_MACOS)
#include <unistd.h>
#endif

namespace tt {

namespace {

// Something is there, a dangling link included.
bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What went wrong, with the entry it went wrong on.
struct Failure {
    QString path;
    QString message;
};

// Copies one entry (not followed when it is a link) to `to`, which does not exist.
bool copyEntry(const QFileInfo& from, const QString& to, Failure& failure)
{
    if (from.isSymLink()) {
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(fsPath(from.filePath()), error);
        if (!error)
            std::filesystem::create_symlink(text, fsPath(to), error);
        if (error) {
            failure = {from.filePath(), QString::fromStdString(error.message())};
            return false;
        }
        return true;
    }
    if (from.isDir()) {
        if (::mkdir(QFile::encodeName(to).constData(), 0755) != 0) {
            failure = {to, systemMessage(errno)};
            return false;
        }
        QDir dir(from.filePath());
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        // A folder that cannot be listed reads as empty: make sure it was readable.
        if (entries.isEmpty() && !dir.isReadable()) {
            failure = {from.filePath(), systemMessage(EACCES)};
            return false;
        }
        for (const QFileInfo& entry : entries)
            if (!copyEntry(entry, joinPath(to, entry.fileName()), failure))
                return false;
        return true;
    }
    if (!from.isFile()) {
        // A pipe would block the copy, a socket or a device cannot be copied.
        failure = {from.filePath(), QStringLiteral("not a regular file")};
        return false;
    }
    QFile file(from.filePath());
    if (!file.copy(to)) {
        failure = {from.filePath(), file.errorString()};
        return false;
    }
    return true;
}

void removeMade(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively(); // never follows the links inside
    else if (present(path))
        QFile::remove(path);
}

// Renames without ever replacing what is at `to`; errno set on failure.
bool renameExclusive(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#elif defined(Q_OS_MACOS) && defined(RENAME_EXCL)
    if (::renamex_np(a.constData(), b.constData(), RENAME_EXCL) == 0)
        return true;
    if (errno != ENOTSUP)
        return false;
#endif
    // A file system without an exclusive rename: look first.
    if (present(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(a.constData(), b.constData()) == 0;
}

} // namespace

FileResult copyTree(const QString& source, const QString& destination)
{
    const QFileInfo from(source);
    if (!from.exists())
        return FileResult::failure(FileResult::Code::NotFound, ::tr("« %@ » est introuvable.", source));
    const auto exists = [&] {
        return FileResult::failure(FileResult::Code::AlreadyExists, ::tr("« %@ » existe déjà.", destination));
    };
    const auto cannot = [&](const QString& detail) {
        return FileResult::failure(FileResult::Code::CannotWrite,
                                   ::tr("Impossible de copier « %@ » vers « %@ » : %@", source, destination, detail), detail);
    };
    if (present(destination))
        return exists();
    const QFileInfo to(destination);
    const QString folder = to.absolutePath();
    if (!QFileInfo(folder).isDir())
        return cannot(systemMessage(ENOENT));

    const QString temporary = joinPath(
        folder, QStringLiteral(".%1.%2.tmp").arg(to.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    // The source itself is what its path names: a link there is followed.
    const QFileInfo resolved(from.isSymLink() ? from.canonicalFilePath() : from.absoluteFilePath());
    Failure failure;
    if (!copyEntry(resolved, temporary, failure)) {
        removeMade(temporary);
        return cannot(failure.path == source || failure.path == temporary
                          ? failure.message
                          : QStringLiteral("%1 (%2)").arg(failure.message, failure.path));
    }
    if (!renameExclusive(temporary, destination)) {
        const int error = errno;
        removeMade(temporary);
        return error == EEXIST || error == ENOTEMPTY ? exists() : cannot(systemMessage(error));
    }
    return {};
}

} // namespace tt
