/*
 * Finds, opens, closes and nests Logic's Track Stacks through track headers read via
 * accessibility. stackHeaderNamed is the common lookup: it reads the shown headers, scrolls when
 * needed and brings the result into view. basculerPile uses it to set a stack's disclosure state.
 * rangerDansFamille closes the bank, opens the family, drags the bank under the family header and
 * checks the result by header order, then with estDansFamille. The builder's header cache is
 * cleared before each reading that follows an action, because a toggled or dragged stack changes
 * the list.
 */
#include "builder/piles.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/syntheticinput.h"
#include "builder/listepistes.h"
#include "platform/localisation.h"
#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <limits>

using tt::AxElement;
using tt::entetes::stackTriangle;

namespace Builder {

namespace {
constexpr double kMemberIndent = 6;   // points beyond the stack's indentation
constexpr int kLookupSteps = 40;      // per scroll pass
constexpr double kSettle = 0.6;       // seconds after acting on a stack or a drag
constexpr double kControlGap = 14;    // points right of a disclosure control
constexpr double kGrabIn = 50;        // points in from a header's left edge
constexpr double kDropDown = 3;       // points below the target's top edge
constexpr int kDragSteps = 25;

// Puts the builder's sansCache back on every way out.
class SansCache {
public:
    // Saves the flag and forces it on for the object's lifetime; the destructor restores the saved
    // value even when a reading throws, and copying is deleted so the restore happens once.
    explicit SansCache(LogicBuilder& b) : m_b(b), m_before(b.sansCache) { b.sansCache = true; }
    ~SansCache() { m_b.sansCache = m_before; }
    SansCache(const SansCache&) = delete;
    SansCache& operator=(const SansCache&) = delete;

private:
    LogicBuilder& m_b;
    bool m_before;
};

QString quoted(const QString& name)
{
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

// The lowest stack header of the list bearing the normalised name.
std::optional<Header> lowestStackNamed(const QList<Header>& headers, const QString& wanted)
{
    // The loop walks from the end so that, among several headers of the name, the lowest is
    // returned; a header without a disclosure control is passed over.
    for (auto it = headers.crbegin(); it != headers.crend(); ++it)
        if (LogicBuilder::norm(it->name) == wanted && !stackTriangle(it->el).isNull())
            return *it;
    return std::nullopt;
}

// Whether a header of that normalised name comes after the header numbered after.
bool followedByName(const QList<Header>& headers, const QString& wanted, qint64 after)
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const Header& h) { return h.index > after && LogicBuilder::norm(h.name) == wanted; });
}

// A disclosure control's frame, when the header has one that can be read.
std::optional<QRectF> controlFrame(const Header& header)
{
    const AxElement control = stackTriangle(header.el);
    return control.isNull() ? std::nullopt : frame(control);
}

// The drag as Logic takes it: moved, down, 25 dragged events on the straight line,
// a rest, up at the drop point; blocking waits between them, no modifier.
void drag(QPointF from, QPointF to)
{
    // The waits block the calling thread for about 100 + 150 + 25×25 + 400 + 300 = 1575 ms in all.
    // Step i lies at i/25 of the way, so the last dragged event lands exactly on the drop point.
    tt::input().post(tt::InputEvent::mouse(tt::EventKind::MouseMoved, from));
    tt::synth::wait(100);
    tt::input().post(tt::InputEvent::mouse(tt::EventKind::MouseDown, from));
    tt::synth::wait(150);
    for (int i = 1; i <= kDragSteps; ++i) {
        tt::input().post(tt::InputEvent::mouse(tt::EventKind::MouseDragged, from + (to - from) * (double(i) / kDragSteps)));
        tt::synth::wait(25);
    }
    tt::synth::wait(400);
    tt::input().post(tt::InputEvent::mouse(tt::EventKind::MouseUp, to));
    tt::synth::wait(300);
}
} // namespace

std::optional<bool> pileDeployee(const Header& header)
{
    const AxElement control = stackTriangle(header.el);
    if (control.isNull())
        return std::nullopt;
    const tt::AxReply value = tt::accessibility().attribute(control, tt::ax::Value);
    // The value is truncated: 0.7 counts as closed, while 1 or -1 counts as open.
    if (const std::optional<double> number = value.status == tt::AxStatus::Success ? value.number() : std::nullopt)
        return std::trunc(*number) != 0;
    const tt::AxReply expanded = tt::accessibility().attribute(control, tt::ax::Expanded);
    if (expanded.status == tt::AxStatus::Success)
        return expanded.boolean();
    return std::nullopt;
}

double retrait(const Header& header)
{
    // The search starts at infinity so that the first readable child frame sets it; when no child
    // frame reads, the header's own left edge is used.
    double left = std::numeric_limits<double>::infinity();
    for (const AxElement& child : kids(header.el))
        if (const std::optional<QRectF> r = frame(child))
            left = std::min(left, r->left());
    return std::isinf(left) ? header.frame.left() : left;
}

QList<Header> membresVisibles(LogicBuilder& b, const Header& stack)
{
    b.headerParent = {};
    const SansCache whole(b);
    const QList<Header> headers = visibleHeaders(b);
    const auto at = std::find_if(headers.cbegin(), headers.cend(), [&](const Header& h) { return h.index == stack.index; });
    if (at == headers.cend())
        return {};
    const double indent = retrait(stack);
    const AxElement parent = tt::axlecture::elementOf(stack.el, tt::ax::Parent);
    QList<Header> members;
    // A following header ends the members when it shares the stack's parent (or either parent is
    // unreadable) and sits no more than 6 points beyond the stack's indent. With the stack at
    // x=100, a header at 104 ends the list and one at 110 joins it.
    for (auto it = at + 1; it != headers.cend(); ++it) {
        const AxElement own = tt::axlecture::elementOf(it->el, tt::ax::Parent);
        const bool elsewhere = !parent.isNull() && !own.isNull() && parent != own;
        if (!elsewhere && retrait(*it) <= indent + kMemberIndent)
            break;
        members << *it;
    }
    return members;
}

std::optional<Header> stackHeaderNamed(LogicBuilder& b, const QString& nom)
{
    b.headerParent = {};
    const QString wanted = LogicBuilder::norm(nom);
    // The shown headers are checked first; the scroll callback returning true stops the passes
    // once a match is seen.
    std::optional<Header> found = lowestStackNamed(visibleHeaders(b), wanted);
    if (!found)
        scrollPasses(b, kLookupSteps, [&](const QList<Header>& headers) {
            found = lowestStackNamed(headers, wanted);
            return found.has_value();
        });
    if (!found)
        return std::nullopt;
    // ensureVisible returns the header re-read once it is on screen, which may carry a new frame.
    return ensureVisible(b, {*found}, {found->name}).first();
}

std::optional<Header> basculerPile(LogicBuilder& b, const QString& nom, bool ouvrir)
{
    const std::optional<Header> h = stackHeaderNamed(b, nom);
    if (!h)
        return std::nullopt;
    const std::optional<bool> state = pileDeployee(*h);
    // Comparing the optional with a bool is false when the state is unknown, so an unknown control
    // falls through to the next branch.
    if (state == ouvrir)
        return h;
    if (!state) {
        // The control tells nothing: the members shown say whether it is open.
        const bool open = !membresVisibles(b, *h).isEmpty();
        if (const AxElement control = stackTriangle(h->el); open != ouvrir && !control.isNull()) {
            tt::accessibility().performAction(control, tt::ax::Press);
            b.pause(kSettle);
        }
        // The header is looked up again because the press may have moved it; whether the state
        // changed is not checked.
        return stackHeaderNamed(b, nom);
    }

    AxElement control = stackTriangle(h->el);
    if (control.isNull())
        return std::nullopt;
    // The three ways are tried in order: a click on the control's centre with Logic activated, an
    // accessibility Press, then writing Value 1 or 0. Each is followed by a pause and a fresh
    // lookup. The first way that shows the wanted state is logged with its number.
    for (int method = 1; method <= 3; ++method) {
        switch (method) {
        case 1:
            b.activate();
            if (const std::optional<QRectF> r = frame(control))
                b.click(r->center());
            break;
        case 2:
            tt::accessibility().performAction(control, tt::ax::Press);
            break;
        default:
            tt::accessibility().setAttribute(control, tt::ax::Value, ouvrir ? 1.0 : 0.0);
            break;
        }
        b.pause(kSettle);
        const std::optional<Header> now = stackHeaderNamed(b, nom);
        if (!now)
            return std::nullopt;
        if (pileDeployee(*now) == ouvrir) {
            b.log(QStringLiteral("[pile] ") + quoted(nom) + QLatin1Char(' ') + (ouvrir ? QStringLiteral("ouverte") : QStringLiteral("refermée"))
                  + QStringLiteral(" (méthode %1)").arg(method));
            return now;
        }
        control = stackTriangle(now->el);
        if (control.isNull())
            return std::nullopt;
    }
    b.log(QStringLiteral("[pile] ⚠︎ ") + quoted(nom) + QStringLiteral(" : impossible de ")
          + (ouvrir ? QStringLiteral("l'ouvrir") : QStringLiteral("la refermer")));
    return std::nullopt;
}

bool rangerDansFamille(LogicBuilder& b, const QString& pile, const QString& famille)
{
    // The one failure path: it logs the warning and returns false.
    const auto fail = [&] {
        b.log(tr("⚠︎ pile « %@ » : impossible de la ranger dans « %@ »", pile, famille));
        return false;
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The bank is closed and the family opened at the start of each attempt, so a second
        // attempt starts from the same state as the first.
        if (!basculerPile(b, pile, false))
            return fail();
        const std::optional<Header> family = basculerPile(b, famille, true);
        if (!family)
            return fail();
        // The first header after the open family: its first member, or the next track.
        b.headerParent = {};
        std::optional<Header> target;
        for (const Header& h : visibleHeaders(b))
            if (h.index > family->index && (!target || h.index < target->index))
                target = h;
        if (!target)
            return fail();
        const std::optional<Header> bank = stackHeaderNamed(b, pile);
        if (!bank)
            return fail();
        b.activate();

        // The grab point sits 50 points in from the bank's left edge, or 14 points right of its
        // readable control (a control ending at x=212 gives 226), level with its centre. The drop
        // point sits 3 points below the target's top edge.
        const QRectF s = frame(bank->el).value_or(bank->frame);
        QPointF grab(s.left() + kGrabIn, s.center().y());
        if (const std::optional<QRectF> c = controlFrame(*bank))
            grab = QPointF(c->right() + kControlGap, c->center().y());
        const QRectF t = frame(target->el).value_or(target->frame);
        QPointF drop(t.left() + kGrabIn, t.top() + kDropDown);
        if (const std::optional<QRectF> c = controlFrame(*target))
            drop.setX(c->right() + kControlGap);

        b.log(QStringLiteral("[pile] glisser ") + quoted(pile) + QStringLiteral(" #%1 vers ").arg(bank->index) + quoted(famille)
              + QStringLiteral(" (avant ") + quoted(target->name) + QStringLiteral(" #%1), essai %2").arg(target->index).arg(attempt));
        // The events go to whatever lies under the pointer: only with Logic in front.
        if (!tt::synth::ensureFrontmost(b.logic ? b.logic->pid : 0))
            continue;
        // When Logic cannot be brought to the front, the continue above skips the attempt, so two
        // such failures reach fail() without any drag posted.
        drag(grab, drop);
        b.pause(kSettle);

        // The bank counts as inside when its header now directly follows the family's (family
        // index + 1); otherwise estDansFamille decides, and an unknown answer counts as not
        // inside.
        bool inside = false;
        b.headerParent = {};
        if (const std::optional<Header> family2 = stackHeaderNamed(b, famille))
            if (const std::optional<Header> bank2 = stackHeaderNamed(b, pile))
                inside = bank2->index == family2->index + 1;
        if (!inside)
            inside = estDansFamille(b, pile, famille) == true;
        if (inside) {
            b.log(tr("✓ pile « %@ » rangée dans « %@ »", pile, famille));
            return true;
        }
    }
    return fail();
}

std::optional<bool> estDansFamille(LogicBuilder& b, const QString& pile, const QString& famille)
{
    // Closing the family hides its members, so any header of the bank's name still after the
    // family lies outside it.
    const std::optional<Header> family = basculerPile(b, famille, false);
    if (!family)
        return std::nullopt;
    b.headerParent = {};
    const QString wanted = LogicBuilder::norm(pile);
    // Looked for over the whole list, not only the part shown: a bank left outside
    // may lie scrolled out of view.
    const auto outside = [&](const QList<Header>& headers) { return followedByName(headers, wanted, family->index); };
    // scrollPasses runs only when the shown headers do not show the bank outside, and it stops at
    // the first reading where they do.
    const bool out = outside(visibleHeaders(b)) || scrollPasses(b, kLookupSteps, outside);
    // The family is reopened whatever the answer, and the result of reopening it is not checked.
    basculerPile(b, famille, true);
    b.headerParent = {};
    return !out;
}

} // namespace Builder
