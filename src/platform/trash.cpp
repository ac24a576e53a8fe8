#include "platform/trash.h"

#include "platform/clock.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>

namespace tt {

namespace {

bool existe(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() || info.isSymLink();
}

// The name with " 2", " 3" … before its extension (a package keeps its ".app").
QString numerote(const QString& nom, int n)
{
    if (n < 2)
        return nom;
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point <= 0)
        return nom + QStringLiteral(" %1").arg(n);
    return nom.left(point) + QStringLiteral(" %1").arg(n) + nom.mid(point);
}

} // namespace

QString trashPath()
{
    return homePath(QStringLiteral(".local/share/Trash"));
}

bool moveToTrash(const QString& path)
{
    if (path.isEmpty() || !existe(path))
        return false;
    // The item itself: its folder made absolute, its last component left as it is
    // (a link is moved, never followed).
    const QFileInfo info(path);
    const QString item = QDir::cleanPath(QFileInfo(info.absolutePath()).absoluteFilePath() + u'/' + info.fileName());
    const QString corbeille = trashPath();
    const QString fichiers = joinPath(corbeille, QStringLiteral("files"));
    const QString infos = joinPath(corbeille, QStringLiteral("info"));
    if (info.fileName().isEmpty() || item == u"/")
        return false;
    // The Trash, or a folder holding it, never moves into itself (a link to one is
    // only a link, and moves).
    if (!info.isSymLink()) {
        const QString canonique = info.canonicalFilePath();
        if (canonique == QFileInfo(corbeille).canonicalFilePath() || isInside(corbeille, item))
            return false;
    }
    if (!QDir().mkpath(fichiers) || !QDir().mkpath(infos))
        return false;

    for (int n = 1; n < 10000; ++n) {
        const QString nom = numerote(info.fileName(), n);
        const QString cible = joinPath(fichiers, nom);
        if (existe(cible))
            continue;
        // The record is made first and only when its name is free: it reserves the
        // name against another program moving an item of the same name.
        QFile fiche(joinPath(infos, nom + QStringLiteral(".trashinfo")));
        if (!fiche.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (existe(fiche.fileName()))
                continue;
            return false;
        }
        const QByteArray texte = QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(item, "/")
                                 + QByteArrayLiteral("\nDeletionDate=")
                                 + clock().now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + '\n';
        const bool ecrit = fiche.write(texte) == texte.size() && fiche.flush();
        fiche.close();
        // One rename, never a copy: across disks the system refuses it.
        if (!ecrit || existe(cible) || std::rename(QFile::encodeName(item).constData(), QFile::encodeName(cible).constData()) != 0) {
            fiche.remove();
            return false;
        }
        return true;
    }
    return false;
}

} // namespace tt
