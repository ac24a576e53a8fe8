#pragma once

// The texts of the instant project run (Etat::creerProjetDirect).

#include "library/patch.h"
#include "project/bilan.h"

#include <QList>
#include <QString>

namespace Instantane {

// "Alpha (3), Beta (1), Gamma (1)": entries counted by bank (by vendor when the
// bank is empty), in text order.
QString listeParBanque(const QList<Patch>& entrees);

// The summary of a written project, without the sentence on the folder:
// moved empty tracks are told only on the full route.
QString resume(const ProjetDirect::Bilan& bilan, bool parcoursComplet);

// Whether that summary reports a complete success: no stack too small, nothing
// left out.
bool reussi(const ProjetDirect::Bilan& bilan);

} // namespace Instantane
