#pragma once

// The description file every orchestral project carries at the top of its package:
// how the template was made, which patches it holds and which tracks it left unused.

#include "project/bilan.h"

#include "library/patch.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace ProjetDirect {

// The description file's name, and the colour index it announces for unused tracks.
inline constexpr char ficheNom[] = "TesmoraTemplate.json";
inline constexpr quint8 couleurVide = 71;

// The description: format version, time of writing (UTC, to the second), duration,
// skeleton, reserve, the placed patches (name, stem label in the interface
// language, vendor, bank) and the names of the unused tracks.
QJsonObject fiche(const Bilan& bilan, const QList<Patch>& places, const QStringList& vides, bool couleur,
                  const QDateTime& cree);

// Writes the description into the package, pretty-printed with sorted keys.
// Returns false when it cannot be written; the project is not affected.
bool ecrireFiche(const QString& package, const QJsonObject& description);

} // namespace ProjetDirect
