#include "automation/logicui.h"

#include "automation/axlecture.h"
#include "library/ll.h"
#include "platform/services.h"

namespace tt::logicui {

namespace {
const QString kMenuBarItem = QStringLiteral("AXMenuBarItem");
const QString kMenu = QStringLiteral("AXMenu");
const QString kMenuItem = QStringLiteral("AXMenuItem");
} // namespace

QList<AxElement> windows(const AxElement& app)
{
    if (app.isNull())
        return {};
    const AxReply r = accessibility().attribute(app, ax::Windows);
    if (r.status != AxStatus::Success)
        return {};
    return r.elements();
}

AxElement menuBar(const AxElement& app)
{
    return app.isNull() ? AxElement() : axlecture::elementOf(app, ax::MenuBar);
}

bool matchesTitle(const AxElement& element, const QString& title)
{
    return LL::est(axlecture::label(element), title);
}

QList<AxElement> directCandidates(const AxElement& current, bool atBar)
{
    if (atBar)
        return axlecture::enfantsDeRole(current, kMenuBarItem);
    QList<AxElement> out;
    for (const AxElement& menu : axlecture::enfantsDeRole(current, kMenu))
        out << axlecture::enfantsDeRole(menu, kMenuItem);
    return out;
}

QList<AxElement> menuItems(const AxElement& menu, int budget)
{
    QList<AxElement> items;
    if (menu.isNull())
        return items;
    axlecture::parcourir(menu, budget, [&](const AxElement& e) {
        if (str(e, ax::Role) == kMenuItem)
            items << e;
        return true;
    });
    return items;
}

QList<AxElement> openMenus(const AxElement& app)
{
    if (app.isNull())
        return {};
    return axlecture::enfantsDeRole(app, kMenu);
}

AxElement searchFocused(const AxElement& app)
{
    if (app.isNull())
        return {};
    const AxElement champ = axlecture::elementOf(app, ax::FocusedUIElement);
    if (champ.isNull())
        return {};
    const QString role = str(champ, ax::Role);
    if (role != QLatin1String("AXSearchField") && role != QLatin1String("AXTextField"))
        return {};
    if (LL::est(axlecture::label(champ), QStringLiteral("nom")))
        return {};
    const AxElement fenetre = axlecture::elementOf(champ, ax::Window);
    if (!fenetre.isNull() && str(fenetre, ax::Title).contains(QLatin1String(".logicx")))
        return {};
    return champ;
}

} // namespace tt::logicui
