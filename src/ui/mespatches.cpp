/*
 * Decides what step 1's bottom bar says and whether its step-2 button works, reading only the Etat
 * it is given, and reports where TesmoraDeck stands for the sheet about other editors. statut
 * picks, in order, a running creation, then a stored summary, then the patch count, and
 * texteStatut turns that choice into text. etape2 switches the shared work mode to instant only
 * when etape2Active allows it. deck() asks the workspace at each call: running first, then
 * installed, else absent, in which case the site address is appended.
 */
#include "ui/mespatches.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"

#include "state/etat.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"
#include "platform/workspace.h"

#include <QFileInfo>

namespace MesPatches {

Statut statut(const Etat& etat)
{
    // A run in progress wins over a summary still held from an earlier run.
    if (etat.enCours())
        return Statut::progression;
    if (etat.bilan())
        return Statut::bilan;
    return Statut::compte;
}

QString texteStatut(const Etat& etat)
{
    switch (statut(etat)) {
    case Statut::progression:
        // An empty step name falls back to the generic creation text.
        return etat.etape().isEmpty() ? ::tr("Création en cours…") : etat.etape();
    case Statut::bilan:
        return *etat.bilan();
    case Statut::compte:
        break;
    }
    // The count is cast to qint64 so it matches the %lld placeholder.
    return ::tr("%lld patch(es) prêt(s) pour votre template", qint64(etat.bib().nbPatches()));
}

bool etape2Pleine(const Etat& etat)
{
    // Zero patches leave the button drawn empty; one patch is enough to fill it.
    return etat.bib().nbPatches() >= 1;
}

bool etape2Active(const Etat& etat)
{
    return etape2Pleine(etat) && !etat.enCours();
}

void etape2(const Etat& etat, ModeApp& mode)
{
    // A press while the button is disabled, or during a run, changes nothing.
    if (etape2Active(etat))
        mode.setMode(Parcours::kInstant);
}

void creer(Etat& etat, const QList<Patch>& patches)
{
    etat.creer(patches, std::nullopt);
}

} // namespace MesPatches

namespace AutresEditeurs {

bool deckInstalle()
{
    // The bundle identifier lookup comes first; the Applications folder path is only a fallback.
    if (!tt::workspace().applicationsWithBundleIdentifier(kIdentifiantDeck).isEmpty())
        return true;
    const QFileInfo app(tt::applicationsPath(kNomDeck + QStringLiteral(".app")));
    // exists() follows links and is false for a dangling one, so isSymLink() also counts a link
    // whose target is gone.
    return app.exists() || app.isSymLink();
}

Deck deck()
{
    for (const tt::RunningApplication& a : tt::workspace().runningApplications()) {
        // Terminated entries are skipped, and this is a prefix match, so any name beginning with
        // kNomDeck counts.
        if (!a.terminated && a.name.startsWith(kNomDeck))
            return Deck::ouvert;
    }
    return deckInstalle() ? Deck::installe : Deck::absent;
}

QString adresseSite()
{
    const QString adresse = tt::text::trim(tt::Defaults::stringValue(kCleSite));
    // A blank or whitespace-only default falls back to kSiteParDefaut.
    return adresse.isEmpty() ? kSiteParDefaut : adresse;
}

QString statutDeck()
{
    switch (deck()) {
    case Deck::ouvert:
        return L(QStringLiteral("Deck is open · capture available"), QStringLiteral("Deck est ouvert · capture disponible"),
                 QStringLiteral("Deck está abierto · captura disponible"));
    case Deck::installe:
        return L(QStringLiteral("Deck is installed: open it to capture"),
                 QStringLiteral("Deck est installé : ouvrez-le pour capturer"),
                 QStringLiteral("Deck está instalado: ábralo para capturar"));
    case Deck::absent:
        break;
    }
    // Only the absent case names the site, appended after the localised sentence.
    return L(QStringLiteral("TesmoraDeck is available on "), QStringLiteral("TesmoraDeck est disponible sur "),
             QStringLiteral("TesmoraDeck está disponible en "))
        + adresseSite();
}

} // namespace AutresEditeurs
