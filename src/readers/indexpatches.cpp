/*
 * Builds and queries the patch-name index. construire walks the Logic patch root once. It files
 * the key of each .patch bundle's name under the keys of the folder holding the bundle and of the
 * folder above it. The contient overloads only look keys up in the hash they are given. No state
 * is shared between calls: the index is a plain value that the caller passes back in.
 */
#include "readers/indexpatches.h"

#include "library/bibliotheque.h"
#include "library/noms.h"

#include "disks/parcours.h"
#include "platform/packages.h"

#include <QDir>
#include <QStringList>

namespace IndexPatches {

namespace {

const QString kExtension = QStringLiteral("patch");

// Length in characters (code points), as a key counts them.
qsizetype longueur(const QString& cle)
{
    // Counts a low surrogate only when a high surrogate does not precede it, so a character
    // outside the BMP (two UTF-16 units) counts once. For example, "a" plus one emoji has size 3
    // but length 2.
    qsizetype n = 0;
    for (qsizetype i = 0; i < cle.size(); ++i) {
        if (!(cle.at(i).isLowSurrogate() && i > 0 && cle.at(i - 1).isHighSurrogate()))
            ++n;
    }
    return n;
}

} // namespace

Index construire()
{
    Index index;
    Disques::interne::parcourir(Bibliotheque::racineLogic(), {}, [&](const QFileInfo& entree, int) {
        const QString nom = entree.fileName();
        if (entree.suffix() == kExtension) {
            const QString dossier = entree.absolutePath();
            const QString dessus = QFileInfo(dossier).absolutePath();
            // All bundles of one name share one set, so same-named patches in different folders
            // merge their folder keys. The chopped length (6) drops ".patch" with its dot.
            QSet<QString>& dossiers = index[Disques::cle(nom.chopped(kExtension.size() + 1))];
            dossiers.insert(Disques::cle(QFileInfo(dossier).fileName()));
            dossiers.insert(Disques::cle(QFileInfo(dessus).fileName()));
            return Disques::interne::Suite::NePasEntrer;
        }
        return tt::isPackageName(nom) ? Disques::interne::Suite::NePasEntrer : Disques::interne::Suite::Continuer;
    });
    return index;
}

bool contient(const Index& index, const QString& nom)
{
    return index.contains(Disques::cle(nom));
}

bool contient(const Index& index, const QString& nom, const QString& categorie, const QString& banque)
{
    if (!categorie.isEmpty() && index.contains(Disques::cle(categorie + QStringLiteral(" - ") + nom)))
        return true;
    const auto trouve = index.constFind(Disques::cle(nom));
    if (trouve == index.cend())
        return false;
    const QString b = Disques::cle(banque.split(QStringLiteral(" - ")).constLast());
    if (longueur(b) <= 3)
        return false;
    for (const QString& f : *trouve) {
        // A folder key contained in the bank key counts only above 5 characters, so a 4-character
        // folder key inside a longer bank key does not match.
        if (f.contains(b) || (b.contains(f) && longueur(f) > 5))
            return true;
    }
    return false;
}

} // namespace IndexPatches
