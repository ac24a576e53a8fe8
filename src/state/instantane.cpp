// The instant project: the ticked patches written into a new Logic project
// without Logic, on the main thread while the user waits.

#include "state/instantane.h"

#include "state/etat.h"
#include "state/services.h"

#include "library/dossiers.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"
#include "platform/text.h"
#include "platform/workspace.h"
#include "project/bilan.h"
#include "project/emplacement.h"
#include "project/orchestral.h"
#include "project/squelettes.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <algorithm>

namespace {

// A SINE Player instrument turned into the Logic patch just written for it.
Patch enPatch(const Patch& entree, const QString& chemin)
{
    // Only the path becomes the written file's; vendor, bank, name, family and rank are carried
    // over from the instrument.
    return Patch(chemin, entree.vendor, entree.bank, entree.name, entree.family, entree.rank);
}

bool avant(const QString& a, const QString& b)
{
    // Order by code point, the same under any interface language.
    return tt::text::compareCodePoints(a, b) < 0;
}

} // namespace

namespace Instantane {

QString listeParBanque(const QList<Patch>& entrees)
{
    QMap<QString, qint64> compte;
    for (const Patch& p : entrees)
        ++compte[tt::text::nfc(p.bank.isEmpty() ? p.vendor : p.bank)];
    QStringList noms = compte.keys();
    // Re-sorted by code point rather than left in the map's own order, to match the other lists of
    // this file.
    std::sort(noms.begin(), noms.end(), avant);
    QStringList parties;
    for (const QString& n : noms)
        parties << n + QStringLiteral(" (") + QString::number(compte.value(n)) + u')';
    return parties.join(QStringLiteral(", "));
}

QString resume(const ProjetDirect::Bilan& bilan, bool parcoursComplet)
{
    QString s = ::tr("Projet créé en %@ : %lld piste(s), rangées dans leurs piles et routées vers les stems.",
                     tt::formatPrintf(QStringLiteral("%.2f s"), {bilan.duree}), bilan.pistes);
    // Moved empty tracks are reported only when some were moved and the route is complete.
    if (bilan.empruntees > 0 && parcoursComplet)
        s += u' ' + ::tr("%lld piste(s) vide(s) déplacée(s) vers les piles trop petites.", bilan.empruntees);
    if (!bilan.pleines.empty()) {
        QStringList pleines(bilan.pleines.begin(), bilan.pleines.end());
        // The too-small stacks are sorted so that the sentence reads the same from one run to the
        // next.
        std::sort(pleines.begin(), pleines.end(), avant);
        s += u' ' + ::tr("Piles trop petites (ajoute des pistes vides dans le squelette orchestral) : ")
            + pleines.join(QStringLiteral(", ")) + u'.';
    }
    if (!bilan.ignores.isEmpty()) {
        // Each entry left out says why after its name, when the writer gave a reason.
        QStringList ignores;
        for (qsizetype i = 0; i < bilan.ignores.size(); ++i) {
            const QString& nom = bilan.ignores.at(i);
            // raison takes the same index as ignores, so each name stays paired with its reason.
            const QString pourquoi = bilan.raison(i).texte();
            ignores << (pourquoi.isEmpty() ? nom : nom + QStringLiteral(" (") + pourquoi + u')');
        }
        s += u' ' + ::tr("Non créés : ") + ignores.join(QStringLiteral(", "));
    }
    return s;
}

bool reussi(const ProjetDirect::Bilan& bilan)
{
    // Empty tracks moved between stacks do not count against success.
    return bilan.pleines.empty() && bilan.ignores.isEmpty();
}

} // namespace Instantane

void Etat::creerProjetDirect()
{
    // Nothing starts while a run is in progress or when nothing is ticked.
    if (m_enCours || m_selection.isEmpty())
        return;

    QList<Patch> travail;
    // Patches come in group order, stem by stem, as groupes sorts them.
    for (const BuildGroup& g : groupes())
        travail += g.patches;

    // SINE Player instruments become patch bundles first.
    const auto estSINE = [](const Patch& p) { return p.source == u"SINE"; };
    // The writer and its reference are fetched only when at least one instrument has that source,
    // and the reference is fetched once for all of them.
    if (std::any_of(travail.begin(), travail.end(), estSINE)) {
        tt::IPatchsSINE& ecrivain = tt::patchsSINE();
        const std::optional<QString> reference = ecrivain.reference();
        for (Patch& p : travail) {
            if (!estSINE(p))
                continue;
            const FabricationSINE f = ecrivain.fabriquer(p, reference);
            // An instrument whose bundle was not written keeps its original entry, which the check
            // below then sees.
            if (f.chemin)
                p = enPatch(p, *f.chemin);
        }
        // The library loads again once all bundles are written.
        m_bib->charger(true);
    }

    // Only patch bundles can be written into the project directly.
    QList<Patch> sansPatch;
    for (const Patch& p : travail) {
        if (!p.estPatch())
            sansPatch.append(p);
    }
    if (!sansPatch.isEmpty()) {
        tt::AlertRequest alerte;
        alerte.style = tt::AlertRequest::Style::Warning;
        alerte.message = ::tr("%lld instrument(s) sans patch", qint64(sansPatch.size()));
        alerte.informativeText =
            ::tr("Ces instruments ne peuvent pas être écrits directement dans le projet, il faut que leur plugin les "
                 "charge dans Logic : ")
            + Instantane::listeParBanque(sansPatch) + QStringLiteral(".\n\n")
            + ::tr("« Build in Logic » les charge et, avec l’option « Enregistrer en patch », les enregistre : la "
                   "prochaine fois, ils seront créés instantanément.");
        alerte.buttons = {::tr("Créer sans eux"), ::tr("Créer dans Logic"), ::tr("Annuler")};
        const int choix = tt::dialogs().alert(alerte);
        // Button 0 goes on with the direct write, button 1 hands the whole build to creer, and any
        // other answer stops.
        if (choix == 1) {
            creer();
            return;
        }
        if (choix != 0)
            return;
    }

    const std::optional<QString> lieu = ProjetDirect::demanderEmplacement(tt::dialogs());
    if (!lieu)
        return;
    const QFileInfo existant(*lieu);
    // isSymLink is checked too, because exists follows links and reports a dangling one as absent.
    if (existant.exists() || existant.isSymLink()) {
        setBilan(::tr("Un projet porte déjà ce nom : choisis un autre nom."));
        return;
    }
    if (!ProjetDirect::squeletteOrchestral()) {
        // No skeleton to copy: the builder writes that file and loads in Logic what
        // cannot be written directly.
        creer(std::nullopt, *lieu);
        return;
    }

    ProjetDirect::Bilan bilan;
    // A RunError reports its own description and any other standard exception its what() text;
    // either one ends the call with no project summary.
    try {
        bilan = ProjetDirect::creerOrchestral(travail, *lieu, false);
    } catch (const tt::RunError& e) {
        setBilan(e.description());
        return;
    } catch (const std::exception& e) {
        setBilan(QString::fromUtf8(e.what()));
        return;
    }

    const QString resume = Instantane::resume(bilan, tt::parcours().complet());
    const bool reussi = Instantane::reussi(bilan);

    if (ouvrirDansLogic()) {
        setBilan(resume);
        setBilanReussi(reussi);
        // With no application path found, an empty one is passed to open.
        const QString logic = Dossiers::logicAUtiliser().value_or(QString());
        tt::workspace().open({QUrl::fromLocalFile(*lieu)}, logic, tt::OpenConfiguration{}, {});
    } else {
        // The parent folder's name: for /a/Projets/Suite.ext it is Projets.
        const QString dossier = QFileInfo(QFileInfo(*lieu).absolutePath()).fileName();
        setBilan(resume + u' ' + ::tr("Enregistré dans « %@ », sans ouvrir Logic.", dossier));
        setBilanReussi(reussi);
    }
}
