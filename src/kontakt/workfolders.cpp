// The resave's work folders: copies of the instruments, dated so that Kontakt's
// rewrite is always newer, and links to their neighbours.

#include "kontakt/batchresaver.h"

#include "automation/steplog.h"
#include "platform/clock.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace tt;

namespace {

// An absolute path without "." or ".." components, double or trailing slashes.
QString standard(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether folder is path itself or one of its ancestors (whole components).
bool within(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

int depth(const QString& path)
{
    return int(path.split(u'/', Qt::SkipEmptyParts).size());
}

// Work root names differ from each other even where the file system ignores
// case and composition.
QString nameKey(const QString& name)
{
    return text::lower(text::nfc(name));
}

QString unsafeFolder(const QString& nki)
{
    return QStringLiteral("dossier de travail sûr pour ") + QFileInfo(nki).fileName();
}

// One work root per distinct library root, in the order of the items: the root's
// own last component, or, when an earlier root took it, that name followed by
// " 2", " 3" … that no root of the call uses. Throws for a root without a usable
// name ("/").
QHash<QString, QString> workRoots(const QList<ResaveItem>& items, const QString& runFolder)
{
    QStringList roots;
    QSet<QString> reserved;
    for (const ResaveItem& item : items) {
        const QString root = standard(item.root);
        const QString name = QFileInfo(root).fileName();
        if (name.isEmpty() || name == u"." || name == u"..")
            throw ResaveError::notFound(unsafeFolder(item.nki));
        if (!roots.contains(root)) {
            roots << root;
            reserved.insert(nameKey(name));
        }
    }
    QHash<QString, QString> out;
    QSet<QString> taken;
    for (const QString& root : roots) {
        const QString own = QFileInfo(root).fileName();
        QString name = own;
        for (int n = 2; taken.contains(nameKey(name)); ++n) {
            const QString candidate = own + QStringLiteral(" %1").arg(n);
            if (!reserved.contains(nameKey(candidate)))
                name = candidate;
        }
        taken.insert(nameKey(name));
        out.insert(root, joinPath(runFolder, name));
    }
    return out;
}

// Whether path lies inside folder once every link on its way is followed: whole
// components of canonical paths, and no link on the way that leads nowhere (its
// target could be made later, anywhere).
bool safelyInside(const QString& path, const QString& folder)
{
    if (!isInside(path, folder))
        return false;
    for (QString p = path; p.size() > 1; p = parentOf(p)) {
        const QFileInfo info(p);
        if (info.isSymLink() && !info.exists())
            return false;
    }
    return true;
}

// Sets a file's modification date; false with the reason when it cannot.
bool setModified(const QString& path, const QDateTime& when, QString& reason)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.setFileTime(when, QFileDevice::FileModificationTime)) {
        reason = f.errorString();
        return false;
    }
    return true;
}

} // namespace

QString BatchResaver::workBase()
{
    return homePath(QStringLiteral("Library/Application Support/TesmoraPatch/Resave"));
}

QMap<QString, ResaveJob> BatchResaver::prepare(const QList<ResaveItem>& items)
{
    QMap<QString, ResaveJob> jobs;
    if (items.isEmpty())
        return jobs;
    const qint64 stamp = tt::clock().now().toSecsSinceEpoch();
    const QString runFolder = joinPath(workBase(), QString::number(stamp));
    const QHash<QString, QString> roots = workRoots(items, runFolder);
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

    for (const ResaveItem& item : items) {
        const QString root = standard(item.root);
        const QString nki = standard(item.nki);
        const QString workRoot = roots.value(root);
        const QString relative = nki.startsWith(root + u'/') ? nki.mid(root.size() + 1) : QFileInfo(nki).fileName();
        const QString destination = joinPath(workRoot, relative);
        const QString folder = parentOf(destination);

        // Checked on canonical paths, whole components, before anything is made,
        // and again once the folder exists: a link on the way must not lead out.
        if (!safelyInside(destination, runFolder))
            throw ResaveError::notFound(unsafeFolder(nki));
        if (!QDir().mkpath(folder))
            throw ResaveSystemError(tr("Impossible de créer le dossier « %@ ».", folder));
        if (!safelyInside(folder, runFolder) || QFileInfo(destination).isSymLink() || !safelyInside(destination, runFolder))
            throw ResaveError::notFound(unsafeFolder(nki));

        if (!QFileInfo::exists(destination)) {
            QFile source(item.nki);
            if (!source.copy(destination))
                throw ResaveSystemError(tr("Impossible de copier « %@ » : %@", item.nki, source.errorString()));
            // Kontakt rewrites the copy in place, even when the original is read-only.
            QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QString reason;
        if (!setModified(destination, epoch, reason))
            throw ResaveSystemError(tr("Impossible de changer la date de « %@ » : %@", destination, reason));

        ResaveJob& job = jobs[item.root];
        job.workRoot = workRoot;
        job.files << destination;
    }

    // Each folder is walked once per call, however many instruments sit beside it.
    QHash<QString, bool> answers;
    for (const ResaveItem& item : items)
        mirrorSiblings(item.root, item.nki, roots.value(standard(item.root)), answers);
    return jobs;
}

void BatchResaver::mirrorSiblings(const QString& root, const QString& nki, const QString& workRoot)
{
    QHash<QString, bool> answers;
    mirrorSiblings(root, nki, workRoot, answers);
}

void BatchResaver::mirrorSiblings(const QString& rootPath, const QString& nkiPath, const QString& workRoot, QHash<QString, bool>& answers)
{
    const QString root = standard(rootPath);
    const QString nki = standard(nkiPath);

    // The instrument's folder up to the root, then up to two folders above.
    QStringList folders;
    QString f = parentOf(nki);
    if (within(f, root)) {
        for (;;) {
            folders << f;
            if (f == root || f == u"/")
                break;
            f = parentOf(f);
        }
    }
    const QString volumes = standard(volumesPath());
    QString above = folders.isEmpty() ? root : folders.last();
    for (int i = 0; i < 2; ++i) {
        above = parentOf(above);
        if (above == u"/" || above == volumes)
            break;
        folders << above;
    }

    const QString base = workBase();
    for (const QString& folder : folders) {
        QString mirror;
        if (within(folder, root)) {
            mirror = workRoot + folder.mid(root.size());
        } else {
            mirror = workRoot;
            for (int up = depth(root) - depth(folder); up > 0; --up)
                mirror = parentOf(mirror);
        }
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (name.startsWith(u'.') || name.toLower().endsWith(QStringLiteral(".nki")))
                continue;
            const QString source = joinPath(folder, name);
            if (QFileInfo(source).isDir()) {
                auto it = answers.find(source);
                if (it == answers.end())
                    it = answers.insert(source, containsNki(source));
                if (*it)
                    continue;
            }
            const QString place = joinPath(mirror, name);
            const QFileInfo existing(place);
            if (existing.exists() || existing.isSymLink())
                continue;
            // Links are made only inside the work base, whatever links lie on the way.
            if (!isInside(place, base))
                continue;
            QDir().mkpath(mirror);
            QFile::link(source, place);
        }
    }
}

bool BatchResaver::containsNki(const QString& folder, qint64 cap)
{
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable())
        return false;
    // Level by level: instruments usually sit above their samples, so a library
    // is told apart without walking its samples. The answer does not depend on
    // the order.
    qint64 seen = 0;
    QList<QString> folders{folder};
    for (qsizetype next = 0; next < folders.size(); ++next) {
        QDirIterator it(folders[next], QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.suffix().toLower() == u"nki")
                return true;
            if (info.isSymLink()) {
                // A linked folder may hold anything, the user's instruments included.
                if (info.isDir())
                    return true;
            } else if (info.isDir()) {
                folders << info.filePath();
            }
            if (++seen >= cap)
                return true;
        }
    }
    return false;
}

void BatchResaver::step(ResaveStep s)
{
    trace(QStringLiteral("ÉTAPE : ") + ResaveSteps::label(s));
    onStep(s);
}
