// The selected tracks coloured through Logic's track colour palette: one cell of
// the palette window clicked at the shared geometry's point, the palette opened
// from the Track menu and closed again. Nothing is read back.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/palettecouleurs.h"
#include "library/ll.h"
#include "platform/services.h"

using namespace tt;
using tt::axlecture::label;
using tt::axlecture::parcourir;

namespace {

// Looks for the palette after a press of the menu item, a quarter of a second apart.
constexpr int kRegardsPalette = 12;
// The palette's elements looked at for its close control.
constexpr int kLimiteFermeture = 50;

const QString kIntrouvable = QStringLiteral("palette de couleurs introuvable");

// The palette's close control: the first element, the window itself first, that
// is a close button or titled (described) with a form of "fermer"; null when none.
AxElement boutonFermer(const AxElement& fenetre)
{
    AxElement trouve;
    parcourir(fenetre, kLimiteFermeture, [&](const AxElement& e) {
        if (str(e, ax::Subrole) == QStringLiteral("AXCloseButton") || LL::est(label(e), QStringLiteral("fermer"))) {
            trouve = e;
            return false;
        }
        return true;
    });
    return trouve;
}

} // namespace

void ProjectOrganizer::applyColor(int index)
{
    if (index < 0)
        return;
    // Beyond the last cell there is nothing to click: no colour is given.
    const std::optional<palette::Cellule> cellule = palette::cellule(index);
    if (!cellule)
        return;
    frontMainWindow();

    AxElement fenetre = palette::fenetre(windows());
    for (int essai = 0; fenetre.isNull() && essai < 2; ++essai) {
        if (!pressMenu({QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste…")})) {
            log(QStringLiteral("couleur : menu Piste › Attribuer une couleur… indisponible"));
            return;
        }
        for (int i = 0; i < kRegardsPalette && fenetre.isNull(); ++i) {
            dormir(0.25);
            fenetre = palette::fenetre(windows());
        }
        if (fenetre.isNull())
            log(essai == 0 ? QStringLiteral("couleur : palette pas encore visible, nouvel essai") : kIntrouvable);
    }
    if (fenetre.isNull())
        return;
    const std::optional<QRectF> cadre = frame(fenetre);
    if (!cadre) {
        log(kIntrouvable);
        return;
    }

    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    if (m_logic)
        bot.click(palette::point(*cellule, *cadre));
    dormir(0.3);

    if (const AxElement fermer = boutonFermer(fenetre); !fermer.isNull())
        accessibility().performAction(fermer, ax::Press);
    dormir(0.2);
}
