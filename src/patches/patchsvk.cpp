/*
 * Copies the application's bundled reference patches into the user's patch library at start-up.
 * installerSiBesoin walks a fixed table of references. It skips each one whose library lookup
 * already finds a copy, or whose player component is not installed. Otherwise it copies the
 * resource bundle into dossier() through copier, which builds the copy in a hidden sibling and
 * renames it into place. chemin and existe hand Qt paths to std::filesystem, so that a dangling
 * link still counts as present.
 */
#include "patches/patchsvk.h"

#include "patches/modelesfamilles.h"
#include "patches/patchssine.h"

#include "library/bibliotheque.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace PatchsVK {

namespace fs = std::filesystem;

namespace {

// A reference: its bundle name without ".patch", the lookup that answers a copy already in the
// library, and the component that must be installed before it is copied.
struct Reference {
    QString nom;
    std::function<std::optional<QString>()> presente; // finds it in the patch library
    QString composant;
};

fs::path chemin(const QString& p)
{
    return fs::path(QFile::encodeName(p).toStdString());
}

bool existe(const QString& p)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link leading nowhere still counts as existing; on
    // error the status is "not found" and the answer is false.
    return fs::exists(fs::symlink_status(chemin(p), ec));
}

// Copies a bundle whole: into a hidden sibling, renamed into place at the end, so
// that a failed copy leaves nothing half made; links inside are copied as links.
bool copier(const QString& source, const QString& vers)
{
    const QFileInfo cible(vers);
    // Eight zero-padded hex digits from a random number, e.g. 48879 gives ".X.patch.tmp-0000beef"
    // beside "X.patch".
    const QString temporaire = QDir(cible.absolutePath())
                                   .filePath(QStringLiteral(".%1.tmp-%2")
                                                 .arg(cible.fileName())
                                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    std::error_code ec;
    fs::copy(chemin(source), chemin(temporaire), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // The destination is tested again just before the rename; if something stands there now, the
    // staged copy is removed and the call fails rather than replacing it.
    if (!ec && !existe(vers))
        fs::rename(chemin(temporaire), chemin(vers), ec);
    else if (!ec)
        ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
        std::error_code ignore;
        fs::remove_all(chemin(temporaire), ignore);
        return false;
    }
    return true;
}

} // namespace

QString dossier()
{
    return tt::joinPath(Bibliotheque::racineLogic(), QStringLiteral("TesmoraTemplate"));
}

bool composant(const QString& nom)
{
    const QString bundle = nom + QStringLiteral(".component");
    return QFileInfo::exists(tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components/") + bundle))
        || QFileInfo::exists(tt::homePath(QStringLiteral("Library/Audio/Plug-Ins/Components/") + bundle));
}

QStringList installerSiBesoin()
{
    QStringList copies;
    const QString ressources = tt::resourcesPath();
    if (ressources.isEmpty() || !QFileInfo(ressources).isDir())
        return copies;
    const Reference references[] = {
        {ModelesKontakt::kVide, &ModelesKontakt::source, QStringLiteral("Kontakt 8")},
        {PatchsSINE::nomReference, &PatchsSINE::reference, QStringLiteral("SINE Player")},
    };
    for (const Reference& r : references) {
        if (r.presente() || !composant(r.composant))
            continue;
        const QString bundle = r.nom + QStringLiteral(".patch");
        const QString source = tt::joinPath(ressources, QStringLiteral("PatchsVK/") + bundle);
        if (!QFileInfo(source).isDir())
            continue;
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(dossier());
        const QString vers = tt::joinPath(dossier(), bundle);
        // A bundle already at the destination is never replaced, even one the lookup did not
        // recognise.
        if (existe(vers))
            continue;
        if (copier(source, vers))
            copies.append(r.nom);
    }
    return copies;
}

} // namespace PatchsVK
