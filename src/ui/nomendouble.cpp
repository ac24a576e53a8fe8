/*
 * Supplies the texts of the duplicate-name popover and finds the other patches of the library that
 * share a patch's exact name.
 */
#include "ui/nomendouble.h"

#include "library/bibliotheque.h"
#include "platform/localisation.h"

namespace NomEnDouble {

QList<Patch> autres(const Bibliotheque& bib, const Patch& patch)
{
    QList<Patch> out;
    for (const Patch& p : bib.patches()) {
        // A differing path excludes the patch itself; the name comparison is exact.
        if (p.name == patch.name && p.path != patch.path) {
            out.append(p);
            // Stops at kAutres: with ten namesakes, only the first six in library order are
            // listed.
            if (out.size() == kAutres)
                break;
        }
    }
    return out;
}

QString ligne(const Patch& autre)
{
    return QStringLiteral("• ") + autre.vendor + QStringLiteral(" › ") + autre.bank;
}

bool patchUsine(const Patch& patch)
{
    // A path inside a ".app/" bundle marks a factory patch, so the remedy points to renaming the
    // other one.
    return patch.path.contains(QStringLiteral(".app/"));
}

QString remede(const Patch& patch)
{
    if (patchUsine(patch))
        return tr("C’est un patch Apple : il ne peut pas être renommé. Renommer l’autre (s’il est à vous) règle le "
                  "problème.");
    return tr("Solution : ⚙︎ › Renommer mes patches en double (ajoute l’abréviation de la banque devant le nom).");
}

QString infobulle()
{
    return tr("Nom en double : clique pour l’explication");
}

QString titre()
{
    return tr("Nom en double");
}

QString explication()
{
    return tr("Un autre patch porte exactement le même nom. Pour créer la piste, l’appli tape ce nom dans la recherche "
              "de la Bibliothèque de Logic, qui affiche alors plusieurs lignes identiques : c’est la première qui est "
              "chargée, peut-être pas celle-ci.");
}

QString memeNom()
{
    return tr("Même nom :");
}

} // namespace NomEnDouble
