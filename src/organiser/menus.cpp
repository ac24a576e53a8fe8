// Logic's menu bar pressed by French paths, its open menus and their search
// field, read afresh at every call.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicui.h"
#include "platform/services.h"

#include <QScopeGuard>

using namespace tt;

namespace {
// Elements examined by the fallback walk of a level and by the look for menus
// inside the mixer pane.
constexpr int kBudgetParcours = 3000;
// Elements examined per menu by the menu-item walk.
constexpr int kBudgetItems = 400;
} // namespace

bool ProjectOrganizer::pressMenu(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    AxElement courant = logicui::menuBar(app);
    if (courant.isNull())
        return false;
    for (qsizetype niveau = 0; niveau < path.size(); ++niveau) {
        const QString& titre = path.at(niveau);
        AxElement trouve;
        for (const AxElement& c : logicui::directCandidates(courant, niveau == 0))
            if (logicui::matchesTitle(c, titre)) {
                trouve = c;
                break;
            }
        if (trouve.isNull()) {
            // Anywhere below the current level, the current element included: an
            // item of a sub-menu whose title the path leaves out.
            axlecture::parcourir(courant, kBudgetParcours, [&](const AxElement& e) {
                const QString role = str(e, ax::Role);
                if ((role == QLatin1String("AXMenuBarItem") || role == QLatin1String("AXMenuItem")) && logicui::matchesTitle(e, titre))
                    trouve = e;
                return trouve.isNull();
            });
        }
        if (trouve.isNull()) {
            log(QStringLiteral("menu introuvable : ") + path.join(QStringLiteral(" \u203A ")));
            return false;
        }
        courant = trouve;
    }
    return accessibility().performAction(courant, ax::Press) == AxStatus::Success;
}

bool ProjectOrganizer::pressMenuSilently(const QStringList& path)
{
    std::function<void(const QString&)> garde = std::exchange(log, [](const QString&) {});
    const auto retour = qScopeGuard([&] { log = std::move(garde); });
    return pressMenu(path);
}

QList<AxElement> ProjectOrganizer::openMenus() const
{
    QList<AxElement> menus = logicui::openMenus(app);
    if (!mixer.isNull())
        axlecture::parcourir(mixer, kBudgetParcours, [&](const AxElement& e) {
            if (str(e, ax::Role) == QLatin1String("AXMenu"))
                menus << e;
            return true;
        });
    return menus;
}

AxElement ProjectOrganizer::searchFocused() const
{
    return logicui::searchFocused(app);
}

QList<AxElement> ProjectOrganizer::menuItems(const QList<AxElement>& menus) const
{
    QList<AxElement> items;
    for (const AxElement& menu : menus)
        items << logicui::menuItems(menu, kBudgetItems);
    return items;
}
