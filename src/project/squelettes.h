#pragma once

// Skeleton projects: the Logic packages the direct writer copies and fills.
//
// Numbered skeletons ("Squelette 16.logicx") serve the builder in Logic; orchestral
// skeletons ("Squelette orchestral 2.logicx") serve the instant template. Both are
// made in Logic by the user or carried among the application's resources; every
// usable one holds "Alternatives/000/ProjectData".

#include <QString>
#include <QStringList>

#include <optional>

namespace ProjetDirect {

// Where the project data of the first alternative lives inside a package.
inline constexpr char kDonneesProjet[] = "Alternatives/000/ProjectData";

// Folders searched for numbered skeletons, in order: the resources' "Squelettes"
// (when there is a resources folder), then "Music/Logic" in the home folder.
QStringList dossiersSquelettes();

// The numbered skeleton for n patches: the smallest number that is at least n, else
// the largest one (the last found among equals); none when there is no skeleton.
// Candidates lie in a searched folder directly or one folder deep.
std::optional<QString> squelette(qint64 n);

// Folders searched for orchestral skeletons, in order: "Music/Logic/Squelette
// orchestral" in the home folder, then the resources' "Squelettes".
QStringList dossiersOrchestraux();

// The usable orchestral skeletons of the first folder that has any, by number
// (an unnumbered skeleton counts as the largest), in the order they are tried.
QStringList squelettesOrchestraux();
// The last of them (the highest-numbered or the unnumbered one), or none.
std::optional<QString> squeletteOrchestral();

// Items removed from every alternative of a copied skeleton, in this order.
const QStringList& elementsNettoyes();

// Copies a skeleton package to `destination`, which this call creates itself and
// which must not exist: an existing file or folder there is never touched. Then
// removes the items of elementsNettoyes() from every alternative of the copy.
// Throws ErreurFichier when the destination exists or the copy fails; a partial
// copy made by this call is removed again.
void copierSquelette(const QString& source, const QString& destination);

// The project data file of a package copied by copierSquelette. Throws
// Erreur::illisible("ProjectData") when it is missing or lies outside the package
// (through a link), so that a write can never reach the skeleton or anything else.
QString donneesCopie(const QString& package);

// Removes a package that this run created (copierSquelette). Failures are ignored.
void supprimerCopie(const QString& destination);

} // namespace ProjetDirect
