/*
 * Helpers shared by the synth preset readers: resolving paths, reading UTF-8 text, walking folders
 * with a depth bound, capitalizing names and deriving a family or category. The walk recurses with
 * a depth counter and options that decide whether to enter each folder; categories compare
 * link-resolved paths on both sides.
 */
#include "readers/communsynthes.h"

#include "library/classeur.h"

#include "patches/lecture.h"

#include "platform/packages.h"
#include "platform/roots.h"

#include <QDir>
#include <QStringDecoder>

namespace Synthes::interne {

QString dossierPartage()
{
    // The home path is cleaned first so a trailing slash does not make its parent the home itself:
    // "/Users/me/" gives "/Users/Shared".
    return tt::joinPath(QFileInfo(QDir::cleanPath(tt::homePath())).path(), QStringLiteral("Shared"));
}

QString resolu(const QString& chemin)
{
    // canonicalFilePath is empty for a path that does not exist, hence the fallback.
    const QString canonique = QFileInfo(chemin).canonicalFilePath();
    return canonique.isEmpty() ? chemin : canonique;
}

std::optional<QString> lireUtf8(const QString& chemin)
{
    const std::optional<QByteArray> octets = Patches::lireTout(chemin);
    if (!octets)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8.decode(*octets);
    // Bytes that are not valid UTF-8 reject the whole file rather than being replaced.
    if (utf8.hasError())
        return std::nullopt;
    return texte;
}

namespace {

bool parcourirDans(const QString& dossier, int profondeur, const Parcours& options,
                   const std::function<void(const QFileInfo&, int)>& visite)
{
    QDir dir(dossier);
    // Only the root's answer reaches the caller; an unreadable subfolder is skipped without
    // notice.
    if (!dir.exists() || !dir.isReadable())
        return false;
    const QFileInfoList entrees = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entree : entrees) {
        visite(entree, profondeur);
        if (!entree.isDir() || entree.isSymLink())
            continue;
        // With profondeurMax 2, entries at depth 2 are visited but not entered, so nothing deeper
        // is seen.
        if (options.profondeurMax >= 0 && profondeur >= options.profondeurMax)
            continue;
        if (!options.entrerPaquets && tt::isPackageName(entree.fileName()))
            continue;
        parcourirDans(entree.filePath(), profondeur + 1, options, visite);
    }
    return true;
}

} // namespace

bool parcourir(const QString& racine, const Parcours& options, const std::function<void(const QFileInfo&, int)>& visite)
{
    return parcourirDans(racine, 1, options, visite);
}

QString capitaliser(const QString& texte)
{
    QString sortie;
    sortie.reserve(texte.size());
    bool debutMot = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.isSpace()) {
            sortie += c;
            debutMot = true;
            continue;
        }
        // A character outside the basic plane is two code units: keep them together.
        const qsizetype n = c.isHighSurrogate() && i + 1 < texte.size() ? 2 : 1;
        const QString un = texte.mid(i, n);
        // "hello WORLD" becomes "Hello World".
        sortie += debutMot ? un.toUpper() : un.toLower();
        debutMot = false;
        i += n - 1;
    }
    return sortie;
}

QString famille(const QString& nom, const QString& banque)
{
    const QList<Classement> reponses = Classeur::classer(QStringList{nom + u'\t' + banque});
    return reponses.isEmpty() ? QString() : reponses.first().family;
}

QString categorieSousRacine(const QString& fichier, const QString& racine)
{
    QString relatif = resolu(fichier);
    // With root "/a", "/a/Pads/x.fxp" gives "Pads/x.fxp" and the category "Pads"; "/a/x.fxp"
    // leaves a single piece, so "Divers".
    relatif.remove(resolu(racine) + u'/');
    const QStringList parties = relatif.split(u'/');
    return parties.size() >= 2 ? parties.first() : QStringLiteral("Divers");
}

} // namespace Synthes::interne
