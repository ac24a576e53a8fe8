#pragma once

// The context menu of a bank row, in the vendor detail and the family detail:
// "Afficher dans le Finder"; on the disk-instruments tab, the creation of the
// bank's patches (disabled when there is nothing to make or a run is going on);
// "Renommer la banque…"; and, for a bank the user renamed, the way back to its
// name of origin (see ui/details.h).

#include "library/patch.h"

#include <QString>

class Etat;
class QMenu;
class QWidget;

namespace MenuBanque {

QMenu* creer(Etat& etat, const QString& editeur, const QString& banque, const QList<Patch>& patches, QWidget* parent);

} // namespace MenuBanque
