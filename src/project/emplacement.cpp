/*
 * Asks through a save panel where a new project goes, starting in the last remembered folder, and
 * returns a cleaned, NFC-normalised path that ends in the package suffix.
 */
#include "project/emplacement.h"

#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>

namespace ProjetDirect {

namespace {

const QString kDernierDossier = QStringLiteral("dernierDossierProjet");

} // namespace

std::optional<QString> demanderEmplacement(tt::IDialogs& dialogues)
{
    tt::SavePanelRequest demande;
    demande.title = tr("Créer un nouveau projet Logic");
    demande.proposedName = tr("Nouveau projet");
    demande.canCreateFolders = true;
    const QString memorise = tt::Defaults::stringValue(kDernierDossier);
    // The remembered folder is used only when it is set and still exists on disk; otherwise the
    // panel opens in tt::defaultPanelFolder().
    demande.startFolder = !memorise.isEmpty() && QFileInfo::exists(memorise) ? memorise : tt::defaultPanelFolder();

    const std::optional<QString> choix = dialogues.savePanel(demande);
    // A cancel or an empty choice returns early, so the remembered folder stays unchanged.
    if (!choix || choix->isEmpty())
        return std::nullopt;
    QString chemin = tt::text::nfc(QDir::cleanPath(*choix));
    tt::Defaults::setValue(kDernierDossier, QFileInfo(chemin).absolutePath());
    // The comparison is case-sensitive: "Demo.LOGICX" has suffix "LOGICX" and becomes
    // "Demo.LOGICX.logicx".
    if (QFileInfo(chemin).suffix() != QStringLiteral("logicx"))
        chemin += QStringLiteral(".logicx");
    return chemin;
}

} // namespace ProjetDirect
