#include "patches/empreintekontakt.h"

#include "patches/empreinte.h"
#include "patches/modelesfamilles.h"
#include "patches/modeleskontakt.h"
#include "patches/reglage.h"
#include "patches/synthes.h"

#include "library/bibliotheque.h"

#include "platform/roots.h"

#include <QFileInfo>

namespace Empreinte {

QString dossier()
{
    return tt::joinPath(ModelesKontakt::dossier(), QStringLiteral("Instruments"));
}

QString nom(const Patch& patch)
{
    // The name becomes a file name: the builder finds the patch by what Logic's
    // library shows, the bundle's name.
    return Synthes::propre(ModelesKontakt::kVide + QStringLiteral(" ~ ") + patch.name);
}

std::optional<Preparation> preparer(const Patch& patch)
{
    const std::optional<Fiche> f = fiche(patch);
    if (!f || (!f->gainDb && !f->jeu))
        return std::nullopt;

    std::optional<QString> depuis;
    if (!patch.family.isEmpty() && QFileInfo(ModelesKontakt::chemin(patch.family)).isDir())
        depuis = ModelesKontakt::chemin(patch.family);
    else
        depuis = ModelesKontakt::source();
    if (!depuis)
        return std::nullopt;

    const QString n = nom(patch);
    const QString vers = tt::joinPath(dossier(), n + QStringLiteral(".patch"));
    // The previous patch is replaced only where it really lies inside the patch folder.
    if (!tt::isInside(vers, Bibliotheque::racineLogic()))
        return std::nullopt;
    QStringList notes;
    const bool ecrit = ModelesKontakt::fabriquer(*depuis, vers, n, patch.family, [&](QByteArray& cst, QVariantMap& canal) {
        notes = regler(*f, cst, canal).notes;
    });
    if (!ecrit)
        return std::nullopt;
    return Preparation{n, notes.join(QStringLiteral(", "))};
}

} // namespace Empreinte
