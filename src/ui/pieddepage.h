#pragma once

// The footer of the main window, apart from its widgets: the version line and the
// interface-language menu.

#include <QList>
#include <QString>

class Etat;

namespace PiedDePage {

// The product notice and the application's version: "… TesmoraTemplate v0.1.0".
QString ligneVersion();

struct Langue {
    QString nom;  // in its own language
    QString code; // "en", "fr", "es"
};
// English, Français, Español, in that order.
const QList<Langue>& langues();
// The stored language ("vkLang"), "en" when none is stored.
QString codeCourant();
// The menu's label: "EN", "FR" or "ES" for those codes, "EN" for anything else.
QString libelle();
// Chooses a language: nothing when it is the current one; otherwise it is stored
// and the application starts again in it, the window's ticked patches (etat, when
// given) kept for the new start.
void choisir(const QString& code, Etat* etat = nullptr);

} // namespace PiedDePage
