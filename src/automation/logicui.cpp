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

std::optional<QString> popupText(const AxElement& button)
{
    for (const QString& attribut : {ax::Value, ax::Title, ax::Description}) {
        const AxReply r = accessibility().attribute(button, attribut);
        if (r.status != AxStatus::Success || !r.text() || r.text()->isEmpty())
            continue;
        const QString bas = LL::n(*r.text());
        if (bas.contains(QLatin1String("slot")) || bas.startsWith(QLatin1String("ranura")))
            continue;
        return *r.text();
    }
    return std::nullopt;
}

std::optional<bool> popupShows(const AxElement& button, const QString& entry)
{
    const std::optional<QString> texte = popupText(button);
    if (!texte)
        return std::nullopt;
    const QString montre = LL::n(*texte);
    const QString voulu = LL::n(entry);
    if (voulu.isEmpty())
        return false;
    for (qsizetype at = montre.indexOf(voulu); at >= 0; at = montre.indexOf(voulu, at + 1)) {
        const qsizetype fin = at + voulu.size();
        if ((at == 0 || montre.at(at - 1) == QLatin1Char(' ')) && (fin == montre.size() || montre.at(fin) == QLatin1Char(' ')))
            return true;
    }
    return false;
}

} // namespace tt::logicui
