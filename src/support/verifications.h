#pragma once

// The set-up checks: whether this machine is ready for the program. Each check is
// one row (Verif): a state, a title and a detail in the interface language and,
// where the user can act, a button label and an action. toutes() builds the whole
// list afresh at each call, in this order:
//
//   "apps"     the application runs from an Applications folder      ok / bloque
//   "ax"       the Accessibility permission                           ok / bloque
//   "ecran"    the Screen Recording permission                        ok / conseil
//   "logic"    Logic Pro 12 or later                                  ok / bloque
//   "k8"       Kontakt 8 (no row without any Kontakt component)       ok / conseil
//   "kdev"     Kontakt answered through the Lua bridge (with Kontakt 8 only)
//                                                                     ok / conseil
//   "patches"  the user's Logic patches ("art", the articulation sets,
//              in TesmoraDeck)                                        ok / conseil
//
// The texts are fixed in three languages and picked by VKApp::langue(). Every
// query goes through the platform layer and the roots in force; nothing here fails
// or blocks for long (toutes() runs on the main thread every 2 seconds while the
// assistant is open). Main thread only.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum class EtatVerif {
    ok,       // satisfied
    conseil,  // recommended: the program works without it
    bloque,   // the program cannot do its work until it is fixed
};

struct Verif {
    QString id;       // "apps", "ax", "ecran", "logic", "k8", "kdev", "patches", "art"
    QString titre;
    QString detail;
    EtatVerif etat = EtatVerif::ok;
    std::optional<QString> bouton;   // the button's label; none: no button
    std::function<void()> action;    // what the button does

    // The row shows its button only with both a label and an action.
    bool aUnBouton() const { return bouton.has_value() && static_cast<bool>(action); }
};

namespace Verifications {

// The user default set once Kontakt has answered through its Lua bridge.
QString cleLuaOK();

// Every row, in order.
QList<Verif> toutes();

// Opens the Privacy & Security settings at an anchor ("Privacy_Accessibility",
// "Privacy_ScreenCapture"); nothing when the text does not form a URL.
void reglages(const QString& ancre);

// The "CFBundleShortVersionString" of a bundle; "?" when it cannot be read or is
// not a text.
QString version(const QString& bundle);

// The major number of a version: the first non-empty piece between dots, read as
// an optional sign and digits only; 0 when there is none or it does not read
// ("12.0.1" 12, ".12" 12, "12a" 0, "?" 0).
int majeure(const QString& version);

// Whether Kontakt has answered through its Lua bridge: the user default, else a
// "reponse.txt" in "Music/TesmoraDeck" or "Music/TesmoraTemplate/capture" of the
// home folder (which then sets the user default: once seen, always seen).
bool luaVu();

// Whether a folder holds, at any depth, an entry whose path ends with the suffix
// (case-sensitive). Hidden entries and "_to_delete" folders are skipped with
// everything below them; packages are entered; links to folders are not followed.
// A missing or unreadable folder holds nothing.
bool contient(const QString& dossier, const QString& suffixe);

// The rows in each blocking state, and in the advice state.
int bloquants(const QList<Verif>& verifs);
int conseils(const QList<Verif>& verifs);

} // namespace Verifications
