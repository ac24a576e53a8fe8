#pragma once

// Logic's factory patches: the patches Logic Pro carries inside its application
// bundle, read into library entries with vendor "Apple" (or "Alchemy" for the
// patches of Logic's Alchemy synthesizer), a bank and group from their folders and
// a family guessed from the English words of their folders and name.
//
// Also the score order of the orchestral families and the rank every part of the
// library gives a family.
//
// Nothing here touches the library object: every function may run on any thread.

#include "library/patch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace PatchesApple {

// The 22 orchestral families in score order ("flute" … "cordes").
const QStringList& ordre();

// The place of a family key in ordre(): 0 to 21, 99 for anything else.
qint64 rang(const QString& famille);

// "patches-apple.tsv" and "patches-apple-recherche.txt" in the app's data folder.
QString cache();
QString rapport();

// The full scan of the factory patches; rewrites the report, and the cache when
// the factory folder could be read. Empty when no Logic is found.
QList<Patch> scanner();

// The entries of "patches-apple.tsv"; empty when it is missing or unreadable.
QList<Patch> lireCache();

// The Logic application bundle that holds factory patches: the running Logic,
// then "Logic Pro 12.app", "Logic Pro.app" and "Logic Pro X.app" in the
// Applications folder, then every application known under Logic's bundle
// identifier.
std::optional<QString> applicationLogic();

// The folder of factory patches inside a Logic bundle.
QString dossierPatches(const QString& application);

// The family key the English words of a text suggest, or the empty text.
QString famille(const QString& texte);

// Whether a patch bundle belongs to Alchemy ("#Root.cst" holds the word).
bool estAlchemy(const QString& bundle);

// A folder name without its leading number: "01 Orchestral" → "Orchestral",
// "z10 Legacy" → "Legacy".
QString propre(const QString& dossier);

// A decimal rank field: an optional sign, then digits only; 99 otherwise.
qint64 lireRang(QStringView champ);

} // namespace PatchesApple
