// The players whose presets lie anywhere on the disks: Decent Sampler and Engine
// Player take the preset files the last disk scan listed (Engine Player adds those
// below Documents).

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "disks/listes.h"

#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QSet>

namespace Synthes {

QList<Preset> decent()
{
    // The first name="..." attribute in DSLibraryInfo.xml becomes the library name. Without the
    // file or a match, the name of the preset's folder stands.
    static const QRegularExpression reNom = tt::Regex::make(QStringLiteral("name=\"([^\"]+)\""));
    QSet<QString> prises;
    QList<Preset> liste;
    for (const QString& chemin : chargerDecent()) {
        const QFileInfo info(chemin);
        if (!info.exists())
            continue;
        QString bibliotheque = QFileInfo(info.path()).completeBaseName();
        if (const std::optional<QString> xml = interne::lireUtf8(QDir(info.path()).filePath(QStringLiteral("DSLibraryInfo.xml")))) {
            const QRegularExpressionMatch m = reNom.match(*xml);
            if (m.hasMatch())
                bibliotheque = m.captured(1);
        }
        bibliotheque = tt::text::trim(bibliotheque);
        const QString nom = tt::text::trim(info.completeBaseName());
        if (nom.isEmpty() || tt::text::lower(nom).startsWith(u"tmpdir"))
            continue;
        // Entries are deduplicated on library and name, lowercased, so a preset listed twice or
        // found in two copies of a library yields one entry, the first.
        const QString cle = tt::text::lower(bibliotheque + u'/' + nom);
        if (prises.contains(cle))
            continue;
        prises.insert(cle);
        Preset p{nom, bibliotheque.isEmpty() ? QStringLiteral("Divers") : bibliotheque, interne::famille(nom, bibliotheque)};
        p.fichier = chemin;
        liste.append(p);
    }
    return liste;
}

// Looks at up to six folders, from the file's own folder upward, and returns the first one holding
// an entry ending in ".content". It gives nothing once the parent is "/" or the folder is its own
// parent.
std::optional<QString> racineEngine(const QString& fichier)
{
    QString dossier = QFileInfo(fichier).path();
    for (int listes = 0; listes < 6; ++listes) {
        const QStringList noms =
            QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& nom : noms)
            if (nom.endsWith(QStringLiteral(".content")))
                return dossier;
        const QString parent = QFileInfo(dossier).path();
        if (parent == u"/" || parent == dossier)
            return std::nullopt;
        dossier = parent;
    }
    return std::nullopt;
}

QList<Preset> engine()
{
    // Paths from the scan list come first, then .epi files up to depth 4 below Documents. A path
    // seen twice is handled once.
    QStringList chemins = chargerEngine();
    interne::parcourir(tt::joinPath(home(), QStringLiteral("Documents")), {.profondeurMax = 4, .entrerPaquets = false},
                       [&](const QFileInfo& entree, int) {
                           if (tt::text::lower(entree.suffix()) == u"epi")
                               chemins.append(entree.filePath());
                       });

    static const QRegularExpression numero = tt::Regex::make(QStringLiteral("^\\d+\\s+"));
    static const QString suffixe = QStringLiteral(" Library");
    QSet<QString> pris;
    QList<Preset> liste;
    for (const QString& chemin : std::as_const(chemins)) {
        if (pris.contains(chemin))
            continue;
        pris.insert(chemin);
        const QFileInfo info(chemin);
        if (!info.exists())
            continue;
        const std::optional<QString> racine = racineEngine(chemin);
        // Only files below the root are kept. Checking with the trailing '/' stops a sibling such
        // as "X Library2" from passing as being below "X Library".
        if (!racine || !chemin.startsWith(*racine + u'/'))
            continue;
        const QString dossier = QFileInfo(info.path()).fileName();
        // A folder named "instruments" gives the category "Divers". Any other folder name loses a
        // leading number and its spaces, so "02 Pads" gives "Pads".
        QString categorie = dossier == u"instruments" ? QStringLiteral("Divers") : QString(dossier).remove(numero);
        QString bibliotheque = QFileInfo(*racine).fileName();
        if (bibliotheque.endsWith(suffixe))
            bibliotheque.chop(suffixe.size());
        const QString nom = info.completeBaseName();
        Preset p{nom, categorie, interne::famille(nom, bibliotheque)};
        p.fichier = chemin;
        p.dossier = bibliotheque;
        // lib is the path relative to the root. For example, root /V/Foo Library and file /V/Foo
        // Library/instruments/a.epi give "instruments/a.epi", with the library name "Foo".
        p.lib = chemin.mid(racine->size() + 1);
        liste.append(p);
    }
    return liste;
}

} // namespace Synthes
