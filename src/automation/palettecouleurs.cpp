/*
 * Maps a colour index to a palette cell and that cell to a screen point, scaling the fixed plan to
 * the window's frame; fenetre finds the window whose frame is used.
 */
#include "automation/palettecouleurs.h"

#include "automation/axlecture.h"
#include "library/ll.h"

namespace tt::palette {

std::optional<Cellule> cellule(int index)
{
    if (index < 0 || index > 95)
        return std::nullopt;
    if (index == 0)
        return Cellule{0, kColonnes - 1};
    if (index <= 24)
        return Cellule{1, index - 1};
    if (index <= 48)
        return Cellule{2, index - 25};
    if (index <= 72)
        return Cellule{3, index - 49};
    return Cellule{0, index - 73};
}

QPointF point(const Cellule& c, const QRectF& cadre)
{
    // Column 1 lies at 60 + 27.96 = 87.96 plan points, so in a frame 1474 wide it is 175.92 points
    // from the frame's left.
    return QPointF(cadre.left() + cadre.width() / kLargeur * (kPremiereColonne + kPasColonne * c.colonne),
                   cadre.top() + cadre.height() / kHauteur * kRangees.at(c.rangee));
}

AxElement fenetre(const QList<AxElement>& fenetres)
{
    for (const AxElement& w : fenetres)
        if (LL::est(str(w, ax::Title), QStringLiteral("couleur")))
            return w;
    return {};
}

} // namespace tt::palette
