#include "project/emplacement.h"

#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ProjetDirect {

namespace {

const QString kDernierDossier = QStringLiteral("dernierDossierProjet");

IPanneauEnregistrement* g_panneau = nullptr;

} // namespace

std::optional<QString> PanneauEnregistrementQt::choisir(const DemandeEnregistrement& demande)
{
    QFileDialog dialogue(nullptr, demande.titre, QDir(demande.dossierDepart).filePath(demande.nomPropose));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::ReadOnly, !demande.creerDossiers);
    // A package is a folder on this side: the dialog must not ask to replace it.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().first();
}

IPanneauEnregistrement& panneauEnregistrement()
{
    static PanneauEnregistrementQt machine;
    return g_panneau ? *g_panneau : machine;
}

void installerPanneauEnregistrement(IPanneauEnregistrement* panneau) { g_panneau = panneau; }

std::optional<QString> demanderEmplacement(IPanneauEnregistrement& panneau)
{
    DemandeEnregistrement demande;
    demande.titre = tr("Créer un nouveau projet Logic");
    demande.nomPropose = tr("Nouveau projet");
    demande.creerDossiers = true;
    const QString memorise = tt::Defaults::stringValue(kDernierDossier);
    demande.dossierDepart = !memorise.isEmpty() && QFileInfo::exists(memorise) ? memorise
                                                                              : tt::homePath(QStringLiteral("Music/Logic"));

    const std::optional<QString> choix = panneau.choisir(demande);
    if (!choix || choix->isEmpty())
        return std::nullopt;
    QString chemin = tt::text::nfc(QDir::cleanPath(*choix));
    tt::Defaults::setValue(kDernierDossier, QFileInfo(chemin).absolutePath());
    if (QFileInfo(chemin).suffix() != QStringLiteral("logicx"))
        chemin += QStringLiteral(".logicx");
    return chemin;
}

} // namespace ProjetDirect
