// The Track Stacks of the track list opened for the tidy and closed again after
// it, found by the disclosure control of their headers.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/services.h"

#include <algorithm>

using namespace tt;

namespace {

constexpr int kPassesMax = 20;
constexpr double kPauseOuverture = 0.3;
constexpr double kPauseFermeture = 0.2;

} // namespace

AxElement ProjectOrganizer::stackTriangle(const Header& header)
{
    return entetes::stackTriangle(header.el);
}

namespace {

// The header as it stands now: the element collected, or, when the list dropped
// it while scrolling on (Logic keeps only the headers near the view), the one
// found once the track is brought back into view.
ProjectOrganizer::Header actuel(ProjectOrganizer& o, const ProjectOrganizer::Header& header)
{
    if (!str(header.el, ax::Role).isEmpty())
        return header;
    ProjectOrganizer::Header h = header;
    h.el = o.scrollIntoView(header);
    return h;
}

} // namespace

int ProjectOrganizer::expandStacks()
{
    int ouvertes = 0;
    for (int passe = 0; passe < kPassesMax; ++passe) {
        const QList<Header> tous = collectAllHeaders();
        if (tous.isEmpty())
            return ouvertes;
        int cettePasse = 0;
        for (const Header& lu : tous) {
            const Header h = actuel(*this, lu);
            const AxElement triangle = stackTriangle(h);
            if (triangle.isNull() || num(triangle) != 0)
                continue;
            scrollIntoView(h);
            accessibility().performAction(triangle, ax::Press);
            dormir(kPauseOuverture);
            if (num(triangle) == 0)
                continue;
            stacksOuvertes << int(h.index);
            log(QStringLiteral("Track Stack ouverte : « ") + h.name + QStringLiteral(" »"));
            ++ouvertes;
            ++cettePasse;
        }
        if (cettePasse == 0)
            return ouvertes;
        // The members of a stack just opened need not lie beside the headers read
        // so far (Logic may hold them in a group of their stack's): the next pass
        // reads the whole window again.
        headerParent = {};
    }
    return ouvertes;
}

void ProjectOrganizer::collapseStacks()
{
    if (stacksOuvertes.isEmpty())
        return;
    // The stacks opened hold headers the parent read before may not hold: the
    // whole window is read again.
    headerParent = {};
    const QList<Header> tous = collectAllHeaders();
    QList<int> numeros = stacksOuvertes;
    std::sort(numeros.begin(), numeros.end(), std::greater<>());
    for (const int n : numeros) {
        const auto it = std::find_if(tous.cbegin(), tous.cend(), [n](const Header& h) { return h.index == n; });
        if (it == tous.cend())
            continue;
        const Header h = actuel(*this, *it);
        const AxElement triangle = stackTriangle(h);
        if (triangle.isNull() || num(triangle) == 0)
            continue;
        scrollIntoView(h);
        accessibility().performAction(triangle, ax::Press);
        dormir(kPauseFermeture);
    }
    log(QStringLiteral("Track Stacks refermées : ") + QString::number(stacksOuvertes.size()));
    stacksOuvertes.clear();
}
