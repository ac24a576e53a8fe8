#include "automation/logicui.h"

#include "automation/axlecture.h"
#include "library/ll.h"
#include "platform/regex.h"
#include "platform/services.h"

#include <limits>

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

namespace {
// Two numbers joined by a hyphen or an en dash: a range of buses ("Bus 33 – 64").
const QRegularExpression& rangePattern()
{
    static const QRegularExpression pattern = Regex::make(QStringLiteral("(\\d+)\\s*[-\u2013]\\s*(\\d+)"));
    return pattern;
}
} // namespace

std::optional<Range> range(const QString& title)
{
    const QRegularExpressionMatch m = rangePattern().match(title);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<qint64> first = digits(m.capturedView(1));
    const std::optional<qint64> last = digits(m.capturedView(2));
    if (!first || !last)
        return std::nullopt;
    return Range{*first, *last};
}

bool holdsRange(const QString& title)
{
    return Regex::contains(title, rangePattern());
}

std::optional<qint64> digits(QStringView text)
{
    std::optional<qint64> n;
    for (const QChar c : text) {
        if (!c.isDigit())
            continue;
        const int digit = c.digitValue();
        const qint64 before = n.value_or(0);
        if (before > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        n = before * 10 + digit;
    }
    return n;
}

} // namespace tt::logicui
