#pragma once

// Logic's track colour palette as the builder and the organiser click it: 96
// colours in 4 rows of 24 cells, drawn on a plan of 737 × 134 points that Logic
// scales to the palette window, whatever its size.
//
//   if (const auto cell = palette::cellule(index))
//       click(palette::point(*cell, *frame(palette::fenetre(windows))));

#include "platform/accessibility.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace tt::palette {

// The plan: its size, the middle of column 0 and the step to the next column, the
// middles of rows 0 to 3 from the top.
inline constexpr double kLargeur = 737;
inline constexpr double kHauteur = 134;
inline constexpr double kPremiereColonne = 60;
inline constexpr double kPasColonne = 27.96;
inline constexpr std::array<double, 4> kRangees{46, 67, 86, 106};
inline constexpr int kColonnes = 24;

struct Cellule {
    int rangee = 0;     // 0 at the top
    int colonne = 0;    // 0 at the left
    friend bool operator==(const Cellule&, const Cellule&) = default;
};

// The cell of a colour index: 0 is the last cell of row 0, 1 to 24 row 1, 25 to
// 48 row 2, 49 to 72 row 3, 73 to 95 the first 23 cells of row 0. None below 0
// (no colour wanted) and above 95, which would lie beyond the last cell.
std::optional<Cellule> cellule(int index);

// Where to click a cell in a palette window of that frame (screen points).
QPointF point(const Cellule& cellule, const QRectF& cadre);

// The palette window among Logic's windows: the first whose title is a form of
// "couleur" ("Couleur", "Color", "Colors", "Colores"); null when none.
AxElement fenetre(const QList<AxElement>& fenetres);

} // namespace tt::palette
