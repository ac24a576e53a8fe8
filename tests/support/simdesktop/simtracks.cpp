/*
 * Models a scrolling track list as accessibility nodes on a SimDesktop: a scroll area that holds a
 * layout area of per-track header items and a vertical scroll bar. m_entries is the model, one
 * entry per track with a stable id, the track and a selected flag, kept in order, with nesting
 * given by each track's level; a closed stack hides the deeper tracks after it. rebuild replaces
 * the list element and every header, while refresh only places the shown headers that fall within
 * the view plus a margin, reusing headers by id. Clicks, presses, value writes and drags on the
 * nodes feed back into selection, stack toggles and moves, and toggles and moves can be deferred
 * through the pace function. Public methods take the desktop mutex; helpers such as hidden, notify
 * and moveTrack expect the caller to hold it, and nested calls take it again.
 */
#include "simdesktop/simtracks.h"

#include "platform/input.h"

#include <algorithm>
#include <limits>

namespace tt::sim {

namespace {
// Role of each track header node; containerFor and dropGroupsLeftEmpty build the member groups
// from kGroup.
const QString kLayoutItem = QStringLiteral("AXLayoutItem");
const QString kGroup = QStringLiteral("AXGroup");
// Headers and the list are this much narrower than the area, and the scroll bar fills that strip
// at the area's right edge.
constexpr double kScrollBarWidth = 15;

// Moves a node and its whole subtree by the same amount; a node without a frame is skipped, but
// its children are still moved.
void translate(Node& node, double dx, double dy)
{
    if (node.frame)
        node.frame->translate(dx, dy);
    for (const NodePtr& c : node.children)
        translate(*c, dx, dy);
}
} // namespace

// The area frame kept in m_areaFrame outlives the node's own frame, which loseAreaFrame can drop,
// so layout always works from m_areaFrame.
SimTracks::SimTracks(SimDesktop& desktop, Scene scene, Words words, std::function<void(qint32 delta)> onWheel)
    : m_desktop(desktop)
    , m_scene(std::move(scene))
    , m_words(std::move(words))
    , m_onWheel(std::move(onWheel))
    , m_areaFrame(m_scene.area)
{
    std::lock_guard lock(m_desktop.mutex());
    // Every callback holds only this weak reference and does nothing once it has expired, so
    // events that reach nodes after this object is gone are dropped.
    const std::weak_ptr<int> alive = m_alive;
    const QRectF a = m_areaFrame;
    m_area = El(QStringLiteral("AXScrollArea")).frame(a).onScroll([this, alive](Node&, const InputEvent& e) {
        // Horizontal-only wheel events carry wheelY 0 and are ignored. A given onWheel replaces
        // the built-in scrolling.
        if (alive.expired() || e.wheelY == 0)
            return;
        if (m_onWheel)
            m_onWheel(e.wheelY);
        else
            wheel(e.wheelY);
        // Counts wheel events set by loseAreaFrameAfter; for example, after loseAreaFrameAfter(2)
        // the second wheel drops the area's frame. At 0 the counter is off.
        if (m_frameLostAfter > 0 && --m_frameLostAfter == 0)
            loseAreaFrame();
    });
    // The scroll bar's value is set by refresh to the scrolled fraction, 0 at the top.
    m_scrollBar = El(QStringLiteral("AXScrollBar"))
                      .attr(ax::Orientation, QStringLiteral("AXVerticalOrientation"))
                      .value(0.0)
                      .frame({a.right() - kScrollBarWidth, a.top(), kScrollBarWidth, a.height()});
    // Creates the list element and the first headers; without it m_list stays empty and refresh
    // would have nothing to frame.
    rebuild();
}

SimTracks::~SimTracks() = default;

// Toggles and drag moves hand their action to this function instead of running it at once; the
// action takes the lock itself, so it can run later from anywhere.
void SimTracks::setPace(std::function<void(std::function<void()> action)> later)
{
    std::lock_guard lock(m_desktop.mutex());
    m_later = std::move(later);
}

NodePtr SimTracks::list() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_list;
}

// ---------------------------------------------------------------- the tracks

QList<SimTracks::Track> SimTracks::numbered(int count, const QString& prefix)
{
    // Names run from 1 to count, e.g. count 3 with prefix "T" gives T1, T2, T3. A count of 0 or
    // less gives an empty list.
    QList<Track> out;
    for (int i = 1; i <= count; ++i)
        out << Track{.name = prefix + QString::number(i)};
    return out;
}

// Fresh ids mean no old header matches, and the anchor is cleared so the next shift-click acts as
// a plain click.
void SimTracks::setTracks(const QList<Track>& tracks)
{
    std::lock_guard lock(m_desktop.mutex());
    m_entries.clear();
    for (const Track& t : tracks)
        m_entries.append({m_nextId++, t, false});
    m_anchor = 0;
    rebuild();
}

int SimTracks::add(const Track& track)
{
    std::lock_guard lock(m_desktop.mutex());
    m_entries.append({m_nextId++, track, false});
    rebuild();
    // The new track is always last, so its index is the new size minus one.
    return int(m_entries.size() - 1);
}

// Members are appended right after the stack at level 1, which is what members, stackOf and hidden
// use to find them.
int SimTracks::addStack(const QString& name, const QStringList& members, Kind kind, bool open, Kind memberKind)
{
    std::lock_guard lock(m_desktop.mutex());
    const int stack = int(m_entries.size());
    m_entries.append({m_nextId++, Track{.name = name, .kind = kind, .level = 0, .open = open}, false});
    for (const QString& m : members)
        m_entries.append({m_nextId++, Track{.name = m, .kind = memberKind, .level = 1}, false});
    rebuild();
    return stack;
}

void SimTracks::setOpen(int index, bool open)
{
    std::lock_guard lock(m_desktop.mutex());
    // Calls on an index that is out of range or is not a stack do nothing.
    if (index < 0 || index >= m_entries.size() || !m_entries[index].track.isStack())
        return;
    m_entries[index].track.open = open;
    // The list stays: the members' headers come or go, the others follow.
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, contentHeight() - m_areaFrame.height()));
    refresh();
}

// Rebuilds rather than refreshes because the name, level or height shown in existing headers may
// have changed.
void SimTracks::setTrack(int index, const Track& track)
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index].track = track;
    rebuild();
}

QList<SimTracks::Track> SimTracks::tracks() const
{
    std::lock_guard lock(m_desktop.mutex());
    QList<Track> out;
    for (const Entry& e : m_entries)
        out << e.track;
    return out;
}

QStringList SimTracks::names() const
{
    std::lock_guard lock(m_desktop.mutex());
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.track.name;
    return out;
}

int SimTracks::count() const
{
    std::lock_guard lock(m_desktop.mutex());
    return int(m_entries.size());
}

// Collects the run of entries after the stack that are deeper than it, nested stacks' members
// included, stopping at the first entry at or above its level.
QList<int> SimTracks::members(int stack) const
{
    std::lock_guard lock(m_desktop.mutex());
    QList<int> out;
    if (stack < 0 || stack >= m_entries.size() || !m_entries[stack].track.isStack())
        return out;
    const int level = m_entries[stack].track.level;
    for (int i = stack + 1; i < m_entries.size() && m_entries[i].track.level > level; ++i)
        out << i;
    return out;
}

// Walks back to the nearest shallower entry; if that entry is not a stack, the track has no stack
// and the result is -1. Top-level tracks also give -1.
int SimTracks::stackOf(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return -1;
    const int level = m_entries[index].track.level;
    for (int i = index - 1; i >= 0; --i) {
        const Track& t = m_entries[i].track;
        if (t.level < level)
            return t.isStack() ? i : -1;
    }
    return -1;
}

// For example, with levels and states A(0, closed stack), B(1), C(0): B is hidden because 1 > 0,
// and C resets the hiding level because 0 is not deeper.
QList<bool> SimTracks::hidden() const
{
    // A track is hidden while it sits deeper than a closed stack met before it.
    QList<bool> out;
    out.reserve(m_entries.size());
    int closed = std::numeric_limits<int>::max(); // the level of the closed stack hiding
    for (const Entry& e : m_entries) {
        const bool hide = e.track.level > closed;
        // Only a track that is itself shown can start or end a hiding run, so a closed stack
        // inside a hidden one leaves the outer level in force.
        if (!hide)
            closed = e.track.isStack() && !e.track.open ? e.track.level : std::numeric_limits<int>::max();
        out << hide;
    }
    return out;
}

QList<int> SimTracks::shown() const
{
    std::lock_guard lock(m_desktop.mutex());
    const QList<bool> hide = hidden();
    QList<int> out;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!hide[i])
            out << i;
    return out;
}

// ---------------------------------------------------------------- selection

QList<int> SimTracks::selected() const
{
    std::lock_guard lock(m_desktop.mutex());
    QList<int> out;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].selected)
            out << i;
    return out;
}

QStringList SimTracks::selectedNames() const
{
    std::lock_guard lock(m_desktop.mutex());
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.selected)
            out << e.track.name;
    return out;
}

// Indexes out of range are ignored. The anchor is cleared, so a shift-click right after this acts
// as a plain click.
void SimTracks::select(const QList<int>& indexes)
{
    std::lock_guard lock(m_desktop.mutex());
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].selected = indexes.contains(i);
    m_anchor = 0;
    showSelection();
}

// Falls back to the id that notify last recorded, so with nothing selected the last selected track
// is still reported, by its current index, or -1 once it is gone.
int SimTracks::inspected() const
{
    std::lock_guard lock(m_desktop.mutex());
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].selected)
            return i;
    return m_inspected ? indexOf(m_inspected) : -1;
}

void SimTracks::addObserver(std::function<void()> observer)
{
    std::lock_guard lock(m_desktop.mutex());
    m_observers << std::move(observer);
}

void SimTracks::addViewObserver(std::function<void()> observer)
{
    std::lock_guard lock(m_desktop.mutex());
    m_viewObservers << std::move(observer);
}

// Records the first selected track for inspected before calling observers.
void SimTracks::notify()
{
    for (const Entry& e : m_entries)
        if (e.selected) {
            m_inspected = e.id;
            break;
        }
    // Iterates a copy so an observer that adds observers does not change the list being walked.
    const auto observers = m_observers;
    for (const auto& o : observers)
        o();
}

int SimTracks::indexOf(quint64 id) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

// Works by id so a header's callback still finds its track after moves; an unknown id is ignored.
void SimTracks::click(quint64 id, quint64 flags)
{
    int index = indexOf(id);
    if (index < 0)
        return;
    // Only plain clicks can be redirected by a scripted missed click.
    if (!(flags & (keys::ShiftFlag | keys::CommandFlag)))
        index = missedClick(index);
    id = m_entries[index].id;
    const int anchor = m_anchor ? indexOf(m_anchor) : -1;
    const QList<bool> hide = hidden();
    // Shift extends only from a plain-click anchor that still exists and is shown; otherwise shift
    // alone falls through to a plain click.
    if ((flags & keys::ShiftFlag) && anchor >= 0 && !hide[anchor]) {
        // The shown tracks between the last plain click and this one.
        const int from = std::min(anchor, index);
        const int to = std::max(anchor, index);
        for (int i = 0; i < m_entries.size(); ++i)
            m_entries[i].selected = i >= from && i <= to && !hide[i];
    } else if (flags & keys::CommandFlag) {
        // Command toggles one track and keeps the anchor, so a later shift-click still extends
        // from the last plain click.
        m_entries[index].selected = !m_entries[index].selected;
    } else {
        for (Entry& e : m_entries)
            e.selected = false;
        m_entries[index].selected = true;
        m_anchor = id;
    }
    showSelection();
}

// Redirects a plain click while the track's name has missed clicks left; the budget starts from
// the scene's count, and each redirect spends one.
int SimTracks::missedClick(int index)
{
    const QString name = m_entries[index].track.name;
    // m_missed persists per name, so a scene count of 2 redirects only the first two plain clicks
    // on that name.
    const int left = m_missed.value(name, m_scene.missedClicks.value(name, 0));
    if (left <= 0)
        return index;
    m_missed.insert(name, left - 1);
    // The neighbour shown after it, else the one shown before it.
    const QList<bool> hide = hidden();
    for (int i = index + 1; i < m_entries.size(); ++i)
        if (!hide[i])
            return i;
    for (int i = index - 1; i >= 0; --i)
        if (!hide[i])
            return i;
    return index;
}

// Only headers that exist get the attribute here; a header made later reads selection in
// makeHeader.
void SimTracks::showSelection()
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (const NodePtr h = m_headers.value(m_entries[i].id))
            h->attrs.insert(ax::Selected, selectedShown(i));
    notify();
}

// Decides whether a selected track reports Selected: All shows each one, First only the earliest
// selected, None none.
bool SimTracks::selectedShown(int index) const
{
    if (!m_entries[index].selected)
        return false;
    switch (m_scene.selectionShown) {
    case SelectionShown::All:
        return true;
    case SelectionShown::First:
        for (int i = 0; i < index; ++i)
            if (m_entries[i].selected)
                return false;
        return true;
    case SelectionShown::None:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- scrolling

double SimTracks::heightOf(const Track& track) const
{
    // A track height of 0 or less falls back to the scene's default.
    return track.height > 0 ? track.height : m_scene.trackHeight;
}

// Hidden tracks add nothing, so closing a stack shrinks the content and can lower the largest
// offset.
double SimTracks::contentHeight() const
{
    const QList<bool> hide = hidden();
    double h = 0;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!hide[i])
            h += heightOf(m_entries[i].track);
    return h;
}

double SimTracks::offset() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_offset;
}

// For example, content 500 in a 200-high area allows offsets up to 300; content shorter than the
// area allows only 0.
double SimTracks::maxOffset() const
{
    std::lock_guard lock(m_desktop.mutex());
    return std::max(0.0, contentHeight() - m_areaFrame.height());
}

// Re-clamps through scrollTo, since a taller area lowers the largest offset.
void SimTracks::setAreaFrame(const QRectF& frame)
{
    std::lock_guard lock(m_desktop.mutex());
    m_areaFrame = frame;
    // Once the frame has been lost, the area node stays without one while the scroll bar and
    // headers still follow the new frame.
    if (!m_areaFrameLost)
        m_area->frame = frame;
    m_scrollBar->frame = QRectF(frame.right() - kScrollBarWidth, frame.top(), kScrollBarWidth, frame.height());
    scrollTo(m_offset);
}

QRectF SimTracks::areaFrame() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_areaFrame;
}

// A count of 0 or less loses the frame at once; otherwise the onScroll callback counts wheels
// down.
void SimTracks::loseAreaFrameAfter(int wheels)
{
    std::lock_guard lock(m_desktop.mutex());
    m_frameLostAfter = std::max(0, wheels);
    if (m_frameLostAfter == 0)
        loseAreaFrame();
}

void SimTracks::loseAreaFrame()
{
    // The node reports no frame from now on; setAreaFrame no longer restores it.
    m_areaFrameLost = true;
    m_area->frame.reset();
}

void SimTracks::wheel(qint32 delta)
{
    std::lock_guard lock(m_desktop.mutex());
    if (m_scene.wheelMovesNothing)
        return;
    // A positive delta lowers the offset, moving toward the top, unless the scene reverses the
    // wheel. scrollTo clamps the sum.
    scrollTo(m_offset + (m_scene.reversedWheel ? delta : -delta));
}

void SimTracks::scrollTo(double offset)
{
    std::lock_guard lock(m_desktop.mutex());
    m_offset = std::clamp(offset, 0.0, maxOffset());
    refresh();
}

// Computed from the model and the offset, so a frame is given for shown tracks even when no header
// node exists for them.
std::optional<QRectF> SimTracks::headerFrame(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return std::nullopt;
    const QList<bool> hide = hidden();
    if (hide[index])
        return std::nullopt;
    const QRectF a = m_areaFrame;
    double y = a.top() - m_offset;
    for (int i = 0; i < index; ++i)
        if (!hide[i])
            y += heightOf(m_entries[i].track);
    return QRectF(a.left(), y, a.width() - kScrollBarWidth, heightOf(m_entries[index].track));
}

// For example, in the third position a track named Bass with more set to "muted" reads as the
// track word, then 3, then Bass in curly quotes, then ", muted".
QString SimTracks::label(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return {};
    const Track& t = m_entries[index].track;
    // Curly quotes by default; straight quotes win over guillemets, which carry no-break spaces
    // inside.
    QString open = QStringLiteral("\u201C");
    QString close = QStringLiteral("\u201D");
    if (m_scene.straightQuotes) {
        open = close = QStringLiteral("\"");
    } else if (m_words.guillemets) {
        open = QStringLiteral("\u00AB\u00A0");
        close = QStringLiteral("\u00A0\u00BB");
    }
    QString text = m_words.track + QLatin1Char(' ') + QString::number(index + 1) + QLatin1Char(' ') + open + t.name + close;
    if (!t.more.isEmpty())
        text += QStringLiteral(", ") + t.more;
    return text;
}

// Null for tracks out of view or hidden, since headers exist only for what refresh placed.
NodePtr SimTracks::header(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_headers.value(m_entries[index].id);
}

// ---------------------------------------------------------------- the view

NodePtr SimTracks::makeHeader(int index, const QRectF& r)
{
    const Entry& e = m_entries[index];
    const Track& t = e.track;
    const QString text = label(index);
    // The label goes into the title or, with an empty title, into the description, as the scene
    // chooses.
    El header = El(kLayoutItem).frame(r).attr(ax::Selected, selectedShown(index));
    if (m_scene.label == Label::Title)
        header.title(text);
    else
        header.title(QString()).description(text);
    // The line a click aims at: half the height, at most 20 points down.
    const double line = r.top() + std::min(20.0, r.height() / 2);
    const double indent = m_scene.indent * t.level;
    // A 14-point square centred on the line, moved right by the scene's indent per level.
    const QRectF slot(r.left() + 6 + indent, line - 7, 14, 14);
    // The control or image must stay the first child, since showState takes the first child as the
    // disclosure control.
    if (t.isStack())
        header.add(makeControl(e, slot));
    else
        header.add(El(QStringLiteral("AXImage")).frame(slot));
    header.add(El(QStringLiteral("AXStaticText")).value(t.name).frame({r.left() + 28 + indent, line - 8, 140, 16}));
    // The buttons sit a fixed distance from the header's right edge, M 60 points in and S 36
    // points in.
    header.add(El(QStringLiteral("AXButton")).title(QStringLiteral("M")).description(m_words.mute).frame({r.right() - 60, line - 8, 20, 16}));
    header.add(El(QStringLiteral("AXButton")).title(QStringLiteral("S")).description(m_words.solo).frame({r.right() - 36, line - 8, 20, 16}));

    NodePtr node = header;
    const std::weak_ptr<int> alive = m_alive;
    const quint64 id = e.id;
    node->onClick = [this, alive, id](Node&, const InputEvent& ev) {
        if (!alive.expired())
            click(id, ev.flags);
    };
    node->onDrag = [this, alive, id](Node&, const Drag& drag) {
        if (!alive.expired())
            dropped(id, drag);
    };
    // Logic takes no writes on a header: it is selected by clicking.
    node->onSet = [](Node&, const QString&, const AxValue&) { return AxStatus::AttributeUnsupported; };
    return node;
}

// Click, press and value write each toggle only when their scene switch allows it; the press
// reports success even when it does nothing.
NodePtr SimTracks::makeControl(const Entry& entry, const QRectF& frame)
{
    El control = m_scene.disclosure == Disclosure::Triangle ? El(QStringLiteral("AXDisclosureTriangle"))
                                                            : El(QStringLiteral("AXButton")).help(m_words.stackHelp);
    control.frame(frame);
    NodePtr node = control;
    const std::weak_ptr<int> alive = m_alive;
    const quint64 id = entry.id;
    node->onClick = [this, alive, id](Node&, const InputEvent&) {
        if (!alive.expired() && m_scene.toggles.click)
            toggleLater(id, std::nullopt);
    };
    node->actions.insert(ax::Press, [this, alive, id](Node&) {
        if (!alive.expired() && m_scene.toggles.press)
            toggleLater(id, std::nullopt);
        return AxStatus::Success;
    });
    node->onSet = [this, alive, id](Node& n, const QString& name, const AxValue& value) {
        // Writes are accepted only for the value attribute, and only when the scene exposes state
        // through value.
        if (alive.expired() || name != ax::Value || m_scene.state != DisclosureState::Value)
            return AxStatus::AttributeUnsupported;
        // A number or bool is turned into a request: any nonzero number or true opens, 0 or false
        // closes; other types are refused.
        std::optional<double> number;
        if (const double* d = std::get_if<double>(&value))
            number = *d;
        else if (const bool* b = std::get_if<bool>(&value))
            number = *b ? 1.0 : 0.0;
        if (!number)
            return AxStatus::IllegalArgument;
        // Behind Logic's alert the write is taken and does nothing, as clicks and presses.
        const SimApp* owner = m_desktop.ownerOf(n);
        if (m_scene.toggles.value && !(owner && m_desktop.modalWindow(*owner)))
            toggleLater(id, *number != 0);
        return AxStatus::Success;
    };
    return node;
}

// Rewrites the control's state attributes from the model, called each time a header is placed or
// kept, so toggles show without rebuilding.
void SimTracks::showState(quint64 stackId)
{
    const int index = indexOf(stackId);
    const NodePtr h = m_headers.value(stackId);
    if (index < 0 || !h || !m_entries[index].track.isStack() || h->children.isEmpty())
        return;
    Node& control = *h->children.first();
    const bool open = m_entries[index].track.open;
    // Both are removed first so only the one the scene chooses is present; with neither chosen,
    // the control shows no state.
    control.attrs.remove(ax::Value);
    control.attrs.remove(ax::Expanded);
    if (m_scene.state == DisclosureState::Value)
        control.attrs.insert(ax::Value, open ? 1.0 : 0.0);
    else if (m_scene.state == DisclosureState::Expanded)
        control.attrs.insert(ax::Expanded, open);
}

// With no requested state the stack flips. The lookup by id runs when the action runs, so a stack
// removed meanwhile is skipped.
void SimTracks::toggleLater(quint64 stackId, std::optional<bool> open)
{
    const std::weak_ptr<int> alive = m_alive;
    auto toggle = [this, alive, stackId, open] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_desktop.mutex());
        const int index = indexOf(stackId);
        // A stuck stack takes the request and stays as it is.
        if (index >= 0 && !m_entries[index].track.stuck)
            setOpen(index, open.value_or(!m_entries[index].track.open));
    };
    if (m_later)
        m_later(std::move(toggle));
    else
        toggle();
}

// ---------------------------------------------------------------- drags

void SimTracks::dropped(quint64 id, const Drag& drag)
{
    // The header the button came up on.
    quint64 target = 0;
    // Walks up from the node under the drop until it meets a header; a drop off every header, or
    // onto the dragged track itself, does nothing.
    for (NodePtr n = drag.under; n && !target; n = n->parent.lock())
        for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
            if (it.value() == n) {
                target = it.key();
                break;
            }
    if (!target || target == id)
        return;
    const QRectF r = m_headers.value(target)->frame.value_or(QRectF());
    // For example, with dropBefore 0.5 and a header at top 100 and 20 high, a drop at y 110 or
    // lower goes after it, and above that before it.
    const bool after = drag.to.y() >= r.top() + m_scene.dropBefore * r.height();
    const std::weak_ptr<int> alive = m_alive;
    auto move = [this, alive, id, target, after] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_desktop.mutex());
        moveTrack(id, target, after);
    };
    if (m_later)
        m_later(std::move(move));
    else
        move();
}

// Moves a track with its deeper followers as one block, re-levelled to the target's level.
void SimTracks::moveTrack(quint64 id, quint64 target, bool after)
{
    const int from = indexOf(id);
    const int onto = indexOf(target);
    if (from < 0 || onto < 0)
        return;
    // The track and what it holds: the tracks deeper than it that follow it.
    const auto end = [&](int i) {
        int e = i + 1;
        while (e < m_entries.size() && m_entries[e].track.level > m_entries[i].track.level)
            ++e;
        return e;
    };
    const int to = end(from);
    // Dropping a track onto itself or onto one of its own members does nothing.
    if (onto >= from && onto < to)
        return;
    // Dropping after a stack places the block after the stack's members, not between the stack and
    // them.
    int at = after ? end(onto) : onto;
    const int delta = m_entries[onto].track.level - m_entries[from].track.level;
    QList<Entry> block = m_entries.mid(from, to - from);
    for (Entry& e : block)
        e.track.level += delta;
    m_entries.remove(from, to - from);
    // Removing the block shifts later positions; e.g. moving A after C in A,B,C,D gives at 3, then
    // 2 after removal, giving B,C,A,D.
    if (at > from)
        at -= int(block.size());
    for (qsizetype i = 0; i < block.size(); ++i)
        m_entries.insert(at + i, block.at(i));
    rebuild();
}

// Old nodes are detached, so any node read earlier no longer belongs to the tree; all groups are
// dropped too and rebuilt on demand.
void SimTracks::rebuild()
{
    // A new list element and new headers: the ones read before vanish.
    if (m_list)
        m_list->detach();
    for (const NodePtr& h : std::as_const(m_headers))
        h->detach();
    m_headers.clear();
    m_groups.clear();
    // Detached and added again after the new list so the area's children stay list first, then
    // scroll bar.
    m_scrollBar->detach();
    m_list = El(QStringLiteral("AXLayoutArea")).description(m_words.list);
    m_area->add(m_list);
    m_area->add(m_scrollBar);
    // The model may have shrunk, so the offset is clamped before laying out.
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, contentHeight() - m_areaFrame.height()));
    refresh();
    notify();
}

// Places the list and scroll bar, then keeps, moves, removes or creates headers; nothing else is
// rebuilt, so kept headers keep their label.
void SimTracks::refresh()
{
    const QRectF a = m_areaFrame;
    const double content = contentHeight();
    // The list starts above the area by the offset and is as tall as all shown tracks.
    m_list->frame = QRectF(a.left(), a.top() - m_offset, a.width() - kScrollBarWidth, content);
    const double range = std::max(0.0, content - a.height());
    // For example, content 500 in a 200-high area with offset 150 gives 150 / 300 = 0.5.
    m_scrollBar->attrs.insert(ax::Value, range > 0 ? m_offset / range : 0.0);

    // Which headers lie in view (with the margin), in track order.
    const double from = a.top() - m_scene.margin;
    const double to = a.bottom() + m_scene.margin;
    QHash<quint64, QRectF> inView;
    QList<int> order;
    const QList<bool> hide = hidden();
    double y = a.top() - m_offset;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (hide[i])
            continue;
        const double h = heightOf(m_entries[i].track);
        // A header counts as in view if any part of it falls within the area widened by the margin
        // above and below.
        if (y < to && y + h > from) {
            inView.insert(m_entries[i].id, QRectF(a.left(), y, a.width() - kScrollBarWidth, h));
            order << i;
        }
        y += h;
    }
    // Those that left go; those that stay follow the list; newcomers are added last.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!inView.contains(it.key())) {
            it.value()->detach();
            it = m_headers.erase(it);
        } else {
            // Down or up with the list, sideways with the area (another pane shown).
            const QRectF place = inView.value(it.key());
            // Moves the header and every child by the change in its top left corner.
            translate(*it.value(), place.left() - it.value()->frame->left(), place.top() - it.value()->frame->top());
            showState(it.key());
            ++it;
        }
    }
    // New headers are appended, so after scrolling the children need not be in track order.
    for (int i : order) {
        const quint64 id = m_entries[i].id;
        if (!m_headers.contains(id)) {
            m_headers.insert(id, containerFor(i)->add(makeHeader(i, inView.value(id))));
            showState(id);
        }
    }
    dropGroupsLeftEmpty();
    const auto viewObservers = m_viewObservers;
    for (const auto& o : viewObservers)
        o();
}

// With member groups on, a member goes into a group for its stack, nested inside the group for
// that stack's own stack; groups are cached by stack id.
NodePtr SimTracks::containerFor(int index)
{
    if (!m_scene.memberGroups)
        return m_list;
    const int stack = stackOf(index);
    if (stack < 0)
        return m_list;
    const quint64 id = m_entries[stack].id;
    if (const NodePtr group = m_groups.value(id))
        return group;
    // The group is made on first use even when the stack's own header is out of view.
    const NodePtr group = containerFor(stack)->add(El(kGroup));
    m_groups.insert(id, group);
    return group;
}

void SimTracks::dropGroupsLeftEmpty()
{
    // Repeats because detaching an inner group can leave its outer group empty in turn.
    for (bool again = true; again;) {
        again = false;
        for (auto it = m_groups.begin(); it != m_groups.end();) {
            if (it.value()->children.isEmpty()) {
                it.value()->detach();
                it = m_groups.erase(it);
                again = true;
            } else {
                ++it;
            }
        }
    }
}

} // namespace tt::sim
