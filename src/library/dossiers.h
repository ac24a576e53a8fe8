#pragma once

// The app's folders in the user's Music folder, the three template projects it
// works with ("Stems.logicx", "ReverbBus.logicx", "Vierge.logicx"), their working
// copies, and the Logic application with which projects are opened.
//
// The template projects are made in Logic: the application bundle may carry them
// (resources "Stems"), or the earlier application's folder "Music/TesmoraPatch/Stems"
// may hold them. installer() copies what it finds into the user's Stems folder and
// never replaces a copy the user already has.
//
// No operation reports an error: each step is tried once and a failure leads to
// the next step; the operations that give a location give nothing on failure.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace Dossiers {

// The template projects, in the order every walk over them takes.
const QStringList& modeles();

QString racine();      // home + "Music/TesmoraTemplate", the app's data folder
QString stems();       // racine() + "Stems"
QString ancienStems(); // home + "Music/TesmoraPatch/Stems", only ever read
// racine() + "_import", created (with its parents) by every call.
QString travail();

// Whether an entry name of travail() has the form of a template import's working
// copy: a name, one space, digits, ".logicx" ("Stems 1700000000.logicx"), the
// name compared composed.
bool estCopieDeTravail(const QString& nom);
// Clears travail() of the working copies of template imports (estCopieDeTravail)
// last modified more than an hour before maintenant: each dated by itself (a link
// by the link, never its target), a link or a file removed itself, a folder with
// what it holds (links inside removed, never followed). Nothing else in the
// folder is touched; an entry whose date cannot be read stays; failures are
// ignored.
void purgerCopiesDeTravail(const QDateTime& maintenant);

// Copies the template projects found in the sources (the bundle's "Stems"
// resources, then ancienStems()) into stems(), skipping every name already there.
void installer();

// The first existing file of that name among the user's copy, the shipped copy,
// the earlier application's copy and the folder above it; nothing when none.
std::optional<QString> modele(const QString& nom);

// Moves the user's template projects to the Trash and installs the sources again.
// A template is moved only when a source is there to take its place.
void reinitialiser();

// A fresh copy of "Vierge.logicx" as "_import/Génération de patches.logicx" (the
// previous one goes to the Trash); nothing when there is no blank project or the
// copy fails.
std::optional<QString> projetGeneration();

// A fresh copy of "Vierge.logicx" as "_import/Template <yyyy-MM-dd HH'h'mm>.logicx",
// numbered " (2)", " (3)" … when the name is taken.
std::optional<QString> projetTemplate();

// Copies a file or a package whole through tt::copyTree: into a hidden sibling
// first, renamed at the end, so that a failed copy leaves nothing at the
// destination; links inside keep their own text. False when the source is
// missing, something is already at the destination, or the copy fails.
bool copierEntier(const QString& source, const QString& destination);

// The Logic application to open projects with: the running one (remembered under
// "logicApp"), else the default application of Logic projects when it is an
// installed Logic, else the remembered one when it still exists, else the
// installed Logic of the highest version; nothing when no Logic is known. The
// running and installed ones are those of tt::applicationsLogic().
std::optional<QString> logicAUtiliser();

// Opens the template project nom of the Stems folder in that Logic (the system's
// default application when none); opens the Stems folder when the template is
// missing.
void modifier(const QString& nom);

// Compares two version texts, runs of digits by their value ("10.10" > "10.9").
// Negative, zero or positive.
int comparerVersions(const QString& a, const QString& b);

} // namespace Dossiers
