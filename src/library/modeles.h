#pragma once

// Saved template models: a named selection of patches with two build options, one
// JSON file per model in the folder "Modèles" of the app's data folder.
//
// File form (pretty-printed, keys sorted):
//   {"nom": "…", "patches": [{"banque": "…", "chemin": "…", "editeur": "…",
//    "patch": "…"}, …], "stems": true, "trackStacks": false}
// "chemin", "stems" and "trackStacks" may be missing (or null); everything else is
// required, and a file that breaks a rule is unreadable as a whole.

#include "platform/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One saved patch.
struct EntreeModele {
    QString editeur;
    QString banque;                // the bank's name of origin
    QString patch;
    std::optional<QString> chemin; // the patch's path in the library

    friend bool operator==(const EntreeModele&, const EntreeModele&) = default;
};

size_t qHash(const EntreeModele& entree, size_t seed = 0);

// One saved template.
struct Modele {
    QString nom;
    QList<EntreeModele> patches;
    std::optional<bool> trackStacks;
    std::optional<bool> stems;

    friend bool operator==(const Modele&, const Modele&) = default;
};

namespace Modeles {

// The folder "Modèles" in the app's data folder.
QString dossier();

// The file name of a model: its name with "/" and ":" made "-", then ".json".
QString nomFichier(const QString& nom);

// The model files (extension exactly "json"), in Finder order of their names.
// Creates the folder; a folder that cannot be listed gives an empty list.
QStringList liste();

// Writes a model, replacing the file of the same name. A file of that name that
// holds another model (two names that give the same file name, such as "A/B" and
// "A-B") is left alone and the save is refused. On failure the result's text says
// why, in the interface language; nothing is written then.
tt::FileResult enregistrer(const Modele& modele);

// Reads a model file; nullopt with a message on failure (no partial model).
std::optional<Modele> charger(const QString& chemin, QString* erreur = nullptr);

// The JSON form of a model and back (strict, see above).
QByteArray encoder(const Modele& modele);
std::optional<Modele> decoder(const QByteArray& json, QString* erreur = nullptr);

} // namespace Modeles
