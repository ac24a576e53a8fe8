/*
 * Implements the ordered depth-first walk. parcourir starts parcourirDans at depth 1 with a stop
 * flag, and each call lists one folder in name order, visits every entry, and descends into
 * non-link folders when visite answers Continuer. The flag carries an Arreter from any depth back
 * up through every level. Only the top call's result, listing or not, reaches the caller.
 */
#include "disks/parcours.h"

#include "platform/roots.h"

#include <QDir>

namespace Disques::interne {

QString dossierUtilisateurs()
{
    // The parent of the cleaned home path: a home of "/Users/u" gives "/Users".
    return QFileInfo(QDir::cleanPath(tt::homePath())).path();
}

namespace {

bool parcourirDans(const QString& dossier, int profondeur, const OptionsParcours& options,
                   const std::function<Suite(const QFileInfo&, int)>& visite, bool& arrete)
{
    QDir dir(dossier);
    if (!dir.exists() || !dir.isReadable())
        return false;
    QDir::Filters filtres = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (options.cachesAussi)
        filtres |= QDir::Hidden;
    const QFileInfoList entrees = dir.entryInfoList(filtres, QDir::Name);
    for (const QFileInfo& e : entrees) {
        const Suite suite = visite(e, profondeur);
        if (suite == Suite::Arreter) {
            arrete = true;
            return true;
        }
        if (suite == Suite::Continuer && e.isDir() && !e.isSymLink()) {
            parcourirDans(e.filePath(), profondeur + 1, options, visite, arrete);
            if (arrete)
                return true;
        }
    }
    return true;
}

} // namespace

bool parcourir(const QString& dossier, const OptionsParcours& options,
               const std::function<Suite(const QFileInfo&, int)>& visite)
{
    bool arrete = false;
    return parcourirDans(dossier, 1, options, visite, arrete);
}

} // namespace Disques::interne
