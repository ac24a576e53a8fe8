/*
 * Decides which work modes and screens are available behind a developer flag, and computes the
 * patch-library signature. dev() prefers a Developpeur value in the registry and otherwise caches
 * one disk check. complet() combines that flag with the client-view default, which it reads at
 * each call, and modeValide() uses complet() to demote the developer-only modes. The signature
 * walks the patch folder recursively, counting bundles and combining their path hashes with XOR.
 */
#include "ui/parcours.h"

#include "state/version.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/packages.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <mutex>

namespace Parcours {

QString cheminDev()
{
    // Plain concatenation onto the home folder, as the developer item was always found.
    return tt::homePath() + QStringLiteral("/DEV APP HB/OLD/TesmoraPatch");
}

bool devPresent()
{
    const QFileInfo item(cheminDev());
    return item.exists() || item.isSymLink();
}

bool dev()
{
    // The registry is consulted on every call, before the cached value, so a registered
    // Developpeur overrides the disk check at any time.
    if (const auto installe = tt::registry().find<Developpeur>())
        return installe->actif;
    static std::once_flag fait;
    static bool present = false;
    // call_once runs the disk check once, even when several threads call dev() together.
    std::call_once(fait, [] { present = devPresent(); });
    return present;
}

bool complet()
{
    return dev() && !tt::Defaults::boolValue(kCleClient, false);
}

QString modeValide(const QString& mode)
{
    // scan is tested first, so it gives patches even in the complete configuration. With complet()
    // false, build gives instant.
    if (mode == kScan)
        return kPatches;
    if (!complet() && (mode == kBuild || mode == kTidy))
        return kInstant;
    if (mode == kPatches || mode == kInstant || mode == kBuild || mode == kTidy)
        return mode;
    return kPatches;
}

Ecran ecran(const QString& mode)
{
    if (mode == kTidy)
        return Ecran::ranger;
    if (mode == kPatches || mode == kScan)
        return Ecran::mesPatches;
    return Ecran::modele;
}

// ---- The patch-library signature ------------------------------------------------

quint64 hacherChemin(QByteArrayView utf8)
{
    quint64 h = kGraine;
    for (const char octet : utf8) {
        // Each byte is XORed in before the multiply, so the hash depends on byte order. quint64
        // arithmetic wraps modulo 2^64.
        h ^= static_cast<unsigned char>(octet);
        h *= 0x100000001B3ULL;
    }
    return h;
}

namespace {

struct Compte {
    quint64 bundles = 0;
    quint64 hachage = kGraine;
};

// Depth first. Hidden entries are skipped; patch bundles are counted and never
// entered, nor is any other package or linked folder; unreadable folders give
// nothing.
void parcourir(const QString& dossier, Compte& compte)
{
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& e : entrees) {
        const QString nom = e.fileName();
        if (nom.startsWith(u'.') || e.isHidden())
            continue;
        if (e.suffix() == u"patch" && nom.size() > 6) {
            ++compte.bundles;
            QString chemin = e.absoluteFilePath();
            // Trailing slashes are removed so that the same bundle always hashes the same path.
            while (chemin.size() > 1 && chemin.endsWith(u'/'))
                chemin.chop(1);
            // XOR makes the total independent of the order in which entries are listed.
            compte.hachage ^= hacherChemin(chemin.toUtf8());
            continue;
        }
        if (!e.isDir() || e.isSymLink() || tt::isPackageName(nom))
            continue;
        parcourir(e.filePath(), compte);
    }
}

} // namespace

QString signaturePatches(const QString& racine, const QString& version)
{
    const QFileInfo dossier(racine);
    if (!dossier.isDir() || !dossier.isReadable() || !QDir(racine).isReadable())
        return QStringLiteral("0");
    Compte compte;
    parcourir(racine, compte);
    return QString::number(compte.bundles) + u'-' + QString::number(compte.hachage) + u'-' + version;
}

QString signaturePatches()
{
    return signaturePatches(Bibliotheque::racineLogic(), versionApp());
}

} // namespace Parcours
