#pragma once

// The duplicate-name warning beside a patch, apart from its widgets. The builder
// loads a patch by typing its name into the search of Logic's Library, which then
// lists every patch of that name and loads the first: a name borne by more than
// one patch of the library's current tab is a risk, explained in a popover that
// lists the other patches of that name and points to the remedy.

#include "library/patch.h"

#include <QList>
#include <QString>

class Bibliotheque;

namespace NomEnDouble {

// The other patches a popover lists at most.
inline constexpr qsizetype kAutres = 6;

// The other patches of the tab with exactly that name (case counts), in the tab's
// order, the first kAutres only.
QList<Patch> autres(const Bibliotheque& bib, const Patch& patch);
// "• vendor › bank".
QString ligne(const Patch& autre);
// A factory patch inside the Logic application cannot be renamed.
bool patchUsine(const Patch& patch);
// The remedy that ends the popover.
QString remede(const Patch& patch);

QString infobulle();
QString titre();
QString explication();
QString memeNom();

} // namespace NomEnDouble
