/*
 * Gathers and formats the support diagnostic and runs the fingerprint import. faits() reads the
 * application's state into a FaitsDiagnostic, lignes() turns it into the report's French lines,
 * and creerDiagnostic() hands those lines and the step-log path to the support service.
 * importerEmpreintes() asks for a file or folder, imports it, merges the library again and reports
 * on the library's status line.
 */
#include "ui/actions.h"

#include "ui/services.h"

#include "state/etat.h"
#include "automation/steplog.h"
#include "disks/disques.h"
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "patches/empreinte.h"
#include "patches/patchssine.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/localisation.h"
#include "platform/roots.h"

#include <QFileInfo>
#include <QPointer>

namespace ActionsSupport {

FaitsDiagnostic faits(const Etat& etat)
{
    FaitsDiagnostic f;
    // One pair per template, in Dossiers::modeles() order, with no path when Dossiers::modele()
    // finds none.
    for (const QString& nom : Dossiers::modeles())
        f.modeles.append({nom, Dossiers::modele(nom)});
    f.nbPatches = etat.bib().nbPatches();
    f.nbLibraries = etat.bib().nbLibraries();
    f.vkKontakt = tt::sourceKontakt().source();
    f.vkSine = PatchsSINE::reference();
    f.racineLogic = Bibliotheque::racineLogic();
    // Whether Logic's folder exists is checked now, so the report tells a missing folder from a
    // present one.
    f.racinePresente = QFileInfo::exists(f.racineLogic);
    // Left empty when the default is absent, so the report reads "aucune encore" rather than an
    // empty name.
    if (tt::Defaults::contains(QStringLiteral("logicApp")))
        f.logicApp = tt::Defaults::stringValue(QStringLiteral("logicApp"));
    // Both counts come from loading the disk index and the sheets again at each diagnostic.
    f.instruments = Disques::charger().size();
    f.fiches = Disques::chargerFiches().size();
    f.enregistrerPatches = etat.enregistrerPatches();
    f.trackStacks = etat.trackStacks();
    f.stems = etat.stems();
    return f;
}

QStringList lignes(const FaitsDiagnostic& f)
{
    // A missing path prints as "absent": a vkSine with no value gives "Patch « VK SINE » :
    // absent".
    const auto ou = [](const std::optional<QString>& chemin) { return chemin.value_or(QStringLiteral("absent")); };
    const auto ouiNon = [](bool v) { return v ? QStringLiteral("oui") : QStringLiteral("non"); };
    QStringList out;
    for (const auto& [nom, chemin] : f.modeles)
        out << nom + QStringLiteral(" : ") + ou(chemin);
    out << QStringLiteral("Patches : %1 · Libraries : %2").arg(f.nbPatches).arg(f.nbLibraries);
    out << QStringLiteral("Patch « VK Kontakt » : ") + ou(f.vkKontakt);
    out << QStringLiteral("Patch « VK SINE » : ") + ou(f.vkSine);
    out << QStringLiteral("Bibliothèque Logic : ") + f.racineLogic + QStringLiteral(" (")
            + (f.racinePresente ? QStringLiteral("présente") : QStringLiteral("absente")) + u')';
    out << QStringLiteral("Version de Logic retenue : ") + f.logicApp.value_or(QStringLiteral("aucune encore"));
    out << QStringLiteral("Disques analysés : %1 instrument(s) · fiches d’identité : %2").arg(f.instruments).arg(f.fiches);
    out << QStringLiteral("Enregistrer en patch : ") + ouiNon(f.enregistrerPatches) + QStringLiteral(" · Track Stacks : ")
            + ouiNon(f.trackStacks) + QStringLiteral(" · stems : ") + ouiNon(f.stems);
    return out;
}

QString journal()
{
    return tt::joinPath(tt::steplog::diagnosticDir(), QStringLiteral("etapes.txt"));
}

void creerDiagnostic(Etat& etat)
{
    // The report is written on a worker; the window may be gone by the time it is.
    tt::support().creerDiagnostic(lignes(faits(etat)), journal(), [etat = QPointer<Etat>(&etat)](const std::optional<QString>& chemin) {
        // Only a failed write (no path) changes the summary, and only while the Etat still exists;
        // the QPointer turns null once it is destroyed.
        if (!chemin && etat)
            etat->setBilan(tr("Diagnostic impossible à écrire sur le Bureau."));
    });
}

void importerEmpreintes(Etat& etat)
{
    tt::OpenPanelRequest demande;
    demande.message = tr("Choisissez le fichier « empreintes.json » reçu de TesmoraAudio, ou le dossier qui le contient.");
    demande.prompt = tr("Mettre à jour");
    demande.chooseFiles = true;
    demande.chooseFolders = true;
    demande.multiple = false;
    demande.suffixes = {QStringLiteral("json")};
    demande.startFolder = tt::defaultPanelFolder();
    const QStringList choix = tt::dialogs().openPanel(demande);
    // A cancelled panel gives an empty list; an empty first path is treated the same.
    if (choix.isEmpty() || choix.first().isEmpty())
        return;
    try {
        const qsizetype n = Empreinte::importer(choix.first());
        // The library is merged again after the import so it reflects the new fingerprints; a
        // RunError from either step puts its description on the status line instead of the count.
        etat.bib().refusionner();
        etat.bib().setMessage(tr("Empreintes mises à jour : %lld instrument(s).", n));
    } catch (const tt::RunError& erreur) {
        etat.bib().setMessage(erreur.description());
    }
}

} // namespace ActionsSupport
