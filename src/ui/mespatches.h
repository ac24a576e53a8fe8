#pragma once

// The rules of step 1's page ("Mes patches") and of its sheet about the players
// the program cannot read, apart from their widgets.
//
// The page's bottom bar shows, first that applies: the run's progress, the last
// summary, or the number of patches ready; its step-2 button moves on to the
// instant mode once the library holds a patch and no run is on.
//
// The sheet tells whether the sibling capture application, TesmoraDeck, is open
// (a running application whose name begins with "TesmoraDeck"), installed (the
// workspace knows its bundle identifier, or "TesmoraDeck.app" lies in the
// Applications folder) or missing (then the maker's web site is named).

#include "library/patch.h"

#include <QList>
#include <QString>

class Etat;
class ModeApp;

namespace MesPatches {

enum class Statut {
    progression, // a run is on: its step, or "Création en cours…"
    bilan,       // the last summary
    compte,      // "<n> patch(es) prêt(s) pour votre template"
};
Statut statut(const Etat& etat);
// The text of the status, in the interface language.
QString texteStatut(const Etat& etat);

// The step-2 button: drawn full once the library holds a patch; enabled then,
// unless a run is on. It writes "instant" into the work mode.
bool etape2Pleine(const Etat& etat);
bool etape2Active(const Etat& etat);
void etape2(const Etat& etat, ModeApp& mode);

// The banks view's creation: Logic patches made for those instruments.
void creer(Etat& etat, const QList<Patch>& patches);

} // namespace MesPatches

namespace AutresEditeurs {

inline const QString kIdentifiantDeck = QStringLiteral("com.brenvale.tesmoradeck");
inline const QString kNomDeck = QStringLiteral("TesmoraDeck");
// User default: the maker's web site named when TesmoraDeck is missing.
inline const QString kCleSite = QStringLiteral("adresseSite");
inline const QString kSiteParDefaut = QStringLiteral("brenvale.com");

enum class Deck { ouvert, installe, absent };
// Asked of the workspace at each call.
Deck deck();
bool deckInstalle();
QString adresseSite();
// The footer of the TesmoraDeck card, in the interface language.
QString statutDeck();

} // namespace AutresEditeurs
