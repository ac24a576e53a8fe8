/*
 * Keeps one Kontakt template per classifier family in "_VK Kontakt", each a copy of the user's
 * empty Kontakt patch made by fabriquer with that family's colour and icon. preparer finds the
 * empty patch with source(), walks familles() and rewrites a template only when its strip file is
 * missing or older than the empty patch's, so a second run writes nothing until the empty patch
 * changes.
 */
#include "patches/modelesfamilles.h"

#include "patches/modeleskontakt.h"

#include "library/bibliotheque.h"
#include "library/classeur.h"

#include "platform/roots.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ModelesKontakt {

namespace {

const QString kCst = QStringLiteral("#Root.cst");

// The modification time of a bundle's strip file; invalid when the bundle or the file is absent.
QDateTime dateCst(const QString& bundle)
{
    return QFileInfo(QDir(bundle).filePath(kCst)).lastModified();
}

} // namespace

QString dossier()
{
    return tt::joinPath(Bibliotheque::racineLogic(), QStringLiteral("_VK Kontakt"));
}

QString nom(const QString& famille)
{
    return kVide + QStringLiteral(" - ") + famille;
}

QString chemin(const QString& famille)
{
    return tt::joinPath(dossier(), nom(famille) + QStringLiteral(".patch"));
}

QStringList familles()
{
    // Union of both tables' keys, so a family with only a colour or only an icon still gets a
    // template, and a key in both tables counts once.
    QSet<QString> cles;
    for (auto it = Classeur::icones().cbegin(); it != Classeur::icones().cend(); ++it)
        cles.insert(it.key());
    for (auto it = Classeur::couleurs().cbegin(); it != Classeur::couleurs().cend(); ++it)
        cles.insert(it.key());
    QStringList liste(cles.cbegin(), cles.cend());
    liste.sort();
    return liste;
}

std::optional<QString> source()
{
    return chercher(Bibliotheque::racineLogic(), kVide + QStringLiteral(".patch"), true);
}

int preparer()
{
    const std::optional<QString> vide = source();
    if (!vide)
        return 0;
    const QDateTime reference = dateCst(*vide); // invalid: the most distant past
    int ecrits = 0;
    for (const QString& famille : familles()) {
        const QString vers = chemin(famille);
        const QDateTime date = dateCst(vers);
        // A template is kept when its date is valid and no older than the reference; with an
        // invalid reference date every existing template counts as current, so only missing ones
        // are written.
        if (date.isValid() && (!reference.isValid() || date >= reference))
            continue;
        // A template is replaced only where it really lies inside the patch folder.
        if (!tt::isInside(vers, Bibliotheque::racineLogic()))
            continue;
        if (fabriquer(*vide, vers, nom(famille), famille))
            ++ecrits;
    }
    if (ecrits > 0)
        noter(QStringLiteral("modèles Kontakt par famille : ") + QString::number(ecrits) + QStringLiteral(" écrit(s) dans ")
              + dossier());
    return ecrits;
}

int Service::preparer()
{
    return ModelesKontakt::preparer();
}

} // namespace ModelesKontakt
