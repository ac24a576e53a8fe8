#include "builder/listepistes.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

using tt::AxElement;
using tt::entetes::parseHeader;

namespace Builder {

namespace {
constexpr int kWalkBudget = 80000;
constexpr double kPassStep = 0.7;      // of the area's height
constexpr int kFindSteps = 60;         // per pass
constexpr int kVisibleSteps = 12;
constexpr double kTopLine = 10;        // points below the area's top
constexpr double kLastShown = 30;      // points of the last header that must show

// The track numbers in list order, joined by ",".
QString signature(const QList<Header>& headers)
{
    QStringList numbers;
    numbers.reserve(headers.size());
    for (const Header& h : headers)
        numbers << QString::number(h.index);
    return numbers.join(QLatin1Char(','));
}

// The headers among the children of the cached parent.
QList<Header> cached(const AxElement& parent)
{
    QList<Header> out;
    for (const AxElement& k : kids(parent))
        if (std::optional<Header> h = parseHeader(k))
            out << *h;
    return out;
}

std::optional<QRectF> areaFrame(const LogicBuilder& b)
{
    return b.headerArea.isNull() ? std::nullopt : frame(b.headerArea);
}

// Whether two readings show the same rows at the same places.
bool sameRows(const QList<Header>& a, const QList<Header>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Header& x, const Header& y) { return x.index == y.index && x.frame == y.frame; });
}

// Whether the rows lie wholly in the area with room below the lowest for another
// as tall: had the list a row more, it would show there in full.
bool wholeInView(const QList<Header>& rows, const QRectF& area)
{
    if (rows.isEmpty())
        return false;
    double top = rows.first().frame.top();
    QRectF lowest = rows.first().frame;
    for (const Header& h : rows) {
        top = std::min(top, h.frame.top());
        if (h.frame.bottom() > lowest.bottom())
            lowest = h.frame;
    }
    return top >= area.top() - 1 && lowest.bottom() + lowest.height() <= area.bottom();
}
} // namespace

QList<Header> visibleHeaders(LogicBuilder& b)
{
    if (!b.sansCache && !b.headerParent.isNull()) {
        QList<Header> headers = cached(b.headerParent);
        if (!headers.isEmpty()) {
            tt::entetes::sortByIndex(headers);
            return headers;
        }
    }
    const AxElement window = b.mainWindow();
    if (window.isNull())
        return {};
    QList<Header> headers;
    tt::axlecture::parcourir(window, kWalkBudget, [&](const AxElement& e) {
        if (str(e, tt::ax::Role) == QLatin1String("AXLayoutItem") && tt::entetes::startsWithTrackWord(tt::axlecture::label(e)))
            if (std::optional<Header> h = parseHeader(e))
                headers << *h;
        return true;
    });
    tt::entetes::sortByIndex(headers);
    if (headers.isEmpty())
        return headers;
    b.headerParent = tt::axlecture::elementOf(headers.first().el, tt::ax::Parent);
    if (!b.headerParent.isNull())
        if (const AxElement area = tt::entetes::enclosingScrollArea(b.headerParent); !area.isNull())
            b.headerArea = area;
    return headers;
}

std::optional<QList<Header>> findBlock(const QList<Header>& headers, const QStringList& names)
{
    if (names.isEmpty() || headers.size() < names.size())
        return std::nullopt;
    QStringList wanted;
    wanted.reserve(names.size());
    for (const QString& n : names)
        wanted << tt::text::nfc(n);
    const qsizetype n = wanted.size();
    for (qsizetype start = headers.size() - n; start >= 0; --start) {
        bool match = true;
        for (qsizetype i = 0; i < n && match; ++i) {
            const Header& h = headers.at(start + i);
            match = h.name == wanted.at(i) && (i == 0 || h.index == headers.at(start + i - 1).index + 1);
        }
        if (match)
            return headers.mid(start, n);
    }
    return std::nullopt;
}

namespace {
// How the passes of a scroll ended.
enum class Passes {
    Accepted,   // the test accepted a reading
    AtTheEnds,  // both passes ran until the list stopped moving
    OnBudget,   // a pass ran out of steps first
    NoArea,     // no header area to scroll (none, or one whose frame no longer reads)
    Blank,      // a reading showed no header
    Unmoved,    // the list never moved, its rows not wholly in the area with room below
};

// The passes of a scroll. A search (whole false) makes both passes whatever the
// first gave, an empty reading ending a pass as a list that stopped moving. The
// whole list's read (whole true) stops at the first answer it cannot use: an area
// whose frame no longer reads before a step, a pass out of steps, or a reading
// without headers, whose rows were never seen. A list that never moved under the
// wheel, at the list's both ends at once or deaf to it, is read whole only when
// its rows leave room at the area's bottom (wholeInView).
Passes passes(LogicBuilder& b, int maxSteps, bool whole, const std::function<bool(const QList<Header>&)>& test)
{
    std::optional<QRectF> area = areaFrame(b);
    if (!area)
        return Passes::NoArea;
    const double height = area->height();
    Passes out = Passes::AtTheEnds;
    QList<Header> last;     // the reading before, from one pass to the next
    bool moved = false;
    for (const double direction : {-1.0, 1.0}) {
        QString previous;
        for (int step = 1;; ++step) {
            // A wheel aimed at an area gone goes nowhere: the list would seem still.
            if (whole && !(area = areaFrame(b)))
                return Passes::NoArea;
            b.wheel(direction * kPassStep * height);
            const QList<Header> headers = visibleHeaders(b);
            if (test(headers))
                return Passes::Accepted;
            if (whole && headers.isEmpty())
                return Passes::Blank;
            moved = moved || (!last.isEmpty() && !sameRows(last, headers));
            last = headers;
            const QString now = signature(headers);
            if (now == previous)
                break;
            // Whether the last step reached the end, only one more could tell.
            if (step >= maxSteps) {
                if (whole)
                    return Passes::OnBudget;
                out = Passes::OnBudget;
                break;
            }
            previous = now;
        }
    }
    if (whole && !moved) {
        area = areaFrame(b);
        if (!area)
            return Passes::NoArea;
        if (!wholeInView(last, *area))
            return Passes::Unmoved;
    }
    return out;
}
} // namespace

bool scrollPasses(LogicBuilder& b, int maxSteps, const std::function<bool(const QList<Header>&)>& test)
{
    return passes(b, maxSteps, false, test) == Passes::Accepted;
}

bool readWholeList(LogicBuilder& b, int maxSteps, const std::function<void(const QList<Header>&)>& note)
{
    return passes(b, maxSteps, true,
                  [&note](const QList<Header>& headers) {
                      note(headers);
                      return false;
                  })
        == Passes::AtTheEnds;
}

std::optional<QList<Header>> findBlockScrolling(LogicBuilder& b, const QStringList& names)
{
    std::optional<QList<Header>> block = findBlock(visibleHeaders(b), names);
    if (block)
        return block;
    scrollPasses(b, kFindSteps, [&](const QList<Header>& headers) {
        block = findBlock(headers, names);
        return block.has_value();
    });
    return block;
}

QList<Header> ensureVisible(LogicBuilder& b, const QList<Header>& block, const QStringList& names)
{
    const std::optional<QRectF> area = areaFrame(b);
    if (!area || block.isEmpty())
        return block;
    const double topLine = area->top() + kTopLine;
    QList<Header> current = block;
    for (int step = 1;; ++step) {
        const std::optional<QRectF> first = frame(current.first().el);
        const std::optional<QRectF> last = frame(current.last().el);
        if (!first || !last)
            return current;
        if (first->top() >= area->top() - 1 && last->top() + std::min(kLastShown, last->height()) <= area->bottom() + 1)
            return current;
        const double offset = first->top() - topLine;
        b.wheel(offset * b.wheelSign);
        const std::optional<QList<Header>> found = findBlock(visibleHeaders(b), names);
        if (!found)
            return current;
        if (const std::optional<QRectF> moved = frame(found->first().el))
            if (std::abs(moved->top() - topLine) > std::abs(offset) + 1)
                b.wheelSign = -b.wheelSign;
        if (step >= kVisibleSteps)
            return *found;
        current = *found;
    }
}

QPointF headerClickPoint(const Header& header)
{
    const QRectF r = frame(header.el).value_or(header.frame);
    QPointF point(r.left() + 50, r.top() + std::min(20.0, r.height() * 0.5));
    if (const AxElement control = tt::entetes::stackTriangle(header.el); !control.isNull())
        if (const std::optional<QRectF> t = frame(control); t && point.x() <= t->right() + 4)
            point = QPointF(t->right() + 14, t->center().y());
    return point;
}

void clickHeader(LogicBuilder& b, const Header& header, quint64 flags)
{
    b.click(headerClickPoint(header), flags);
    b.pause(0.15);
}

} // namespace Builder
