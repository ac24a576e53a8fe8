#pragma once

// What the synth preset readers share among themselves (not for other libraries).

#include "patches/lecteurs.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Synthes::interne {

// "/Users/Shared" under the roots in force: "Shared" beside the home folder.
QString dossierPartage();

// The path with its links resolved; the path unchanged when it does not exist.
QString resolu(const QString& chemin);

// The file's text when it is valid UTF-8; nothing when it cannot be read or is not.
std::optional<QString> lireUtf8(const QString& chemin);

struct Parcours {
    int profondeurMax = -1;      // deepest entry visited (a direct child is at 1); -1: no bound
    bool entrerPaquets = true;   // false: packages (tt::isPackageName) are visited but not entered
};

// Visits every entry below `racine` depth first, each folder's entries in name
// order, with its depth; hidden entries are skipped and links are never entered.
// Returns false when `racine` cannot be listed.
bool parcourir(const QString& racine, const Parcours& options,
               const std::function<void(const QFileInfo& entree, int profondeur)>& visite);

// Each word (a run of characters between blanks, tabs or line breaks) with its first
// letter in capitals and the rest in lower case.
QString capitaliser(const QString& texte);

// The family of the classifier's first answer for "name<TAB>bank"; empty when none.
QString famille(const QString& nom, const QString& banque);

// The category of a file below a preset root: its path (links resolved) without the
// resolved root and "/", cut at "/"; the first piece when there are two or more,
// otherwise "Divers".
QString categorieSousRacine(const QString& fichier, const QString& racine);

} // namespace Synthes::interne
