/*
 * Finds a file by name under a folder, depth first and in name order, without descending into
 * .patch bundles or links.
 */
#include "patches/chercherpatch.h"

#include <QDir>
#include <QFileInfo>

namespace Patches {

std::optional<QString> chercherPatch(const QString& dossier, const QString& nomFichier)
{
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                              QDir::Name);
    for (const QFileInfo& entree : entrees) {
        // A .patch entry is either the match or skipped, never entered.
        if (entree.suffix() == u"patch") {
            if (entree.fileName() == nomFichier)
                return entree.filePath();
            continue;
        }
        if (entree.isDir() && !entree.isSymLink()) {
            if (std::optional<QString> trouve = chercherPatch(entree.filePath(), nomFichier))
                return trouve;
        }
    }
    return std::nullopt;
}

} // namespace Patches
