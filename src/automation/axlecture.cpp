/*
 * Reads accessibility attributes through the platform accessibility service and turns every
 * failure into an empty answer: empty text, empty list, null element, 0 or no rectangle. On these
 * readers sit the label, child filtering by role and two bounded tree walks: a depth-first one
 * with an explicit stack and a visitor that steers it, and a breadth-first search with an optional
 * level cap.
 */
#include "automation/axlecture.h"

#include "platform/services.h"

#include <QQueue>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tt;

QString str(const AxElement& element, const QString& attribute)
{
    const AxReply r = accessibility().attribute(element, attribute);
    if (r.status != AxStatus::Success)
        return {};
    const QString* s = r.text();
    // A successful reply whose value is not text still gives the empty text.
    return s ? *s : QString();
}

QList<AxElement> kids(const AxElement& element)
{
    const AxReply r = accessibility().attribute(element, ax::Children);
    if (r.status != AxStatus::Success)
        return {};
    return r.elements();
}

std::optional<QRectF> frame(const AxElement& element)
{
    const AxReply pos = accessibility().attribute(element, ax::Position);
    // Position and size must both be read successfully as a point and a size; either failing gives
    // no rectangle.
    const QPointF* p = pos.status == AxStatus::Success ? std::get_if<QPointF>(&pos.value) : nullptr;
    if (!p)
        return std::nullopt;
    const AxReply size = accessibility().attribute(element, ax::Size);
    const QSizeF* s = size.status == AxStatus::Success ? std::get_if<QSizeF>(&size.value) : nullptr;
    if (!s)
        return std::nullopt;
    return QRectF(*p, *s);
}

int num(const AxElement& element)
{
    const AxReply r = accessibility().attribute(element, ax::Value);
    if (r.status != AxStatus::Success)
        return 0;
    const std::optional<double> n = r.number();
    // NaN and infinities give 0, like a missing value.
    if (!n || !std::isfinite(*n))
        return 0;
    // Truncated toward zero, then clamped into int range so the conversion cannot overflow: 2.9
    // gives 2, -2.9 gives -2, 1e12 gives the int maximum.
    return int(std::clamp(std::trunc(*n), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

namespace tt::axlecture {

QString label(const AxElement& element)
{
    const QString title = str(element, ax::Title);
    return title.isEmpty() ? str(element, ax::Description) : title;
}

AxElement elementOf(const AxElement& element, const QString& attribute)
{
    const AxReply r = accessibility().attribute(element, attribute);
    return r.status == AxStatus::Success ? r.element() : AxElement();
}

QList<AxElement> enfantsDeRole(const AxElement& element, const QString& role)
{
    QList<AxElement> out;
    for (const AxElement& k : kids(element))
        if (str(k, ax::Role) == role)
            out << k;
    return out;
}

void parcourir(const AxElement& racine, int budget, const std::function<Visite(const AxElement&)>& visit, Ordre ordre)
{
    QList<AxElement> pile{racine};
    while (!pile.isEmpty()) {
        // With a budget of 0 or less nothing is visited, not even the root.
        if (budget <= 0)
            return;
        --budget;
        const AxElement e = pile.takeLast();
        const Visite suite = visit(e);
        if (suite == Visite::Arreter)
            return;
        if (suite == Visite::SansEnfants)
            continue;
        // Children are read only after a Continuer, so skipped subtrees cost no attribute reads.
        const QList<AxElement> enfants = kids(e);
        // Document order pushes children in reverse so the first is on top: children A, B, C are
        // pushed C, B, A, and A is visited next.
        if (ordre == Ordre::DernierDAbord)
            pile.append(enfants);
        else
            for (qsizetype i = enfants.size() - 1; i >= 0; --i)
                pile.append(enfants.at(i));
    }
}

void parcourir(const AxElement& racine, int budget, const std::function<bool(const AxElement&)>& visit, Ordre ordre)
{
    // true maps to Continuer and false to Arreter, so this form never skips an element's children.
    parcourir(racine, budget, [&](const AxElement& e) { return visit(e) ? Visite::Continuer : Visite::Arreter; }, ordre);
}

AxElement firstBreadthFirst(const AxElement& root, int limit, const std::function<bool(const AxElement&)>& test, int levels)
{
    // A null root gives null at once, without calling the test.
    if (root.isNull())
        return {};
    // Each element with its level.
    QQueue<std::pair<AxElement, int>> queue;
    queue.enqueue({root, 1});
    int examined = 0;
    // examined counts tested elements, so a limit of 0 tests nothing and gives null.
    while (!queue.isEmpty() && examined < limit) {
        const auto [element, level] = queue.dequeue();
        ++examined;
        if (test(element))
            return element;
        // With levels 2, root (level 1) and its children (level 2) are tested, but the children's
        // children are never queued.
        if (levels > 0 && level >= levels)
            continue;
        for (const AxElement& child : kids(element))
            queue.enqueue({child, level + 1});
    }
    return {};
}

} // namespace tt::axlecture
