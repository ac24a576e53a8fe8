#include "simdesktop/simtracks.h"

#include "platform/input.h"

#include <algorithm>
#include <limits>

namespace tt::sim {

namespace {
const QString kLayoutItem = QStringLiteral("AXLayoutItem");
constexpr double kScrollBarWidth = 15;
constexpr double kIndent = 16;

void translate(Node& node, double dy)
{
    if (node.frame)
        node.frame->translate(0, dy);
    for (const NodePtr& c : node.children)
        translate(*c, dy);
}
} // namespace

SimTracks::SimTracks(SimDesktop& desktop, Scene scene, Words words, std::function<void(qint32 delta)> onWheel)
    : m_desktop(desktop)
    , m_scene(std::move(scene))
    , m_words(std::move(words))
    , m_onWheel(std::move(onWheel))
    , m_areaFrame(m_scene.area)
{
    std::lock_guard lock(m_desktop.mutex());
    const std::weak_ptr<int> alive = m_alive;
    const QRectF a = m_areaFrame;
    m_area = El(QStringLiteral("AXScrollArea")).frame(a).onScroll([this, alive](Node&, const InputEvent& e) {
        if (alive.expired() || e.wheelY == 0)
            return;
        if (m_onWheel)
            m_onWheel(e.wheelY);
        else
            wheel(e.wheelY);
    });
    m_scrollBar = El(QStringLiteral("AXScrollBar"))
                      .attr(ax::Orientation, QStringLiteral("AXVerticalOrientation"))
                      .value(0.0)
                      .frame({a.right() - kScrollBarWidth, a.top(), kScrollBarWidth, a.height()});
    rebuild();
}

SimTracks::~SimTracks() = default;

NodePtr SimTracks::list() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_list;
}

// ---------------------------------------------------------------- the tracks

QList<SimTracks::Track> SimTracks::numbered(int count, const QString& prefix)
{
    QList<Track> out;
    for (int i = 1; i <= count; ++i)
        out << Track{.name = prefix + QString::number(i)};
    return out;
}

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
    return int(m_entries.size() - 1);
}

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
    if (index < 0 || index >= m_entries.size() || !m_entries[index].track.isStack())
        return;
    m_entries[index].track.open = open;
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

QList<bool> SimTracks::hidden() const
{
    // A track is hidden while it sits deeper than a closed stack met before it.
    QList<bool> out;
    out.reserve(m_entries.size());
    int closed = std::numeric_limits<int>::max(); // the level of the closed stack hiding
    for (const Entry& e : m_entries) {
        const bool hide = e.track.level > closed;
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

void SimTracks::select(const QList<int>& indexes)
{
    std::lock_guard lock(m_desktop.mutex());
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].selected = indexes.contains(i);
    m_anchor = 0;
    showSelection();
}

int SimTracks::indexOf(quint64 id) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

void SimTracks::click(quint64 id, quint64 flags)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    const int anchor = m_anchor ? indexOf(m_anchor) : -1;
    const QList<bool> hide = hidden();
    if ((flags & keys::ShiftFlag) && anchor >= 0 && !hide[anchor]) {
        // The shown tracks between the last plain click and this one.
        const int from = std::min(anchor, index);
        const int to = std::max(anchor, index);
        for (int i = 0; i < m_entries.size(); ++i)
            m_entries[i].selected = i >= from && i <= to && !hide[i];
    } else if (flags & keys::CommandFlag) {
        m_entries[index].selected = !m_entries[index].selected;
    } else {
        for (Entry& e : m_entries)
            e.selected = false;
        m_entries[index].selected = true;
        m_anchor = id;
    }
    showSelection();
}

void SimTracks::showSelection()
{
    for (const Entry& e : m_entries)
        if (const NodePtr h = m_headers.value(e.id))
            h->attrs.insert(ax::Selected, e.selected);
}

// ---------------------------------------------------------------- scrolling

double SimTracks::heightOf(const Track& track) const
{
    return track.height > 0 ? track.height : m_scene.trackHeight;
}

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

double SimTracks::maxOffset() const
{
    std::lock_guard lock(m_desktop.mutex());
    return std::max(0.0, contentHeight() - m_areaFrame.height());
}

void SimTracks::setAreaFrame(const QRectF& frame)
{
    std::lock_guard lock(m_desktop.mutex());
    m_areaFrame = frame;
    m_area->frame = frame;
    m_scrollBar->frame = QRectF(frame.right() - kScrollBarWidth, frame.top(), kScrollBarWidth, frame.height());
    scrollTo(m_offset);
}

QRectF SimTracks::areaFrame() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_areaFrame;
}

void SimTracks::wheel(qint32 delta)
{
    std::lock_guard lock(m_desktop.mutex());
    scrollTo(m_offset + (m_scene.reversedWheel ? delta : -delta));
}

void SimTracks::scrollTo(double offset)
{
    std::lock_guard lock(m_desktop.mutex());
    m_offset = std::clamp(offset, 0.0, maxOffset());
    refresh();
}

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

QString SimTracks::label(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (index < 0 || index >= m_entries.size())
        return {};
    const Track& t = m_entries[index].track;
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
    El header = El(kLayoutItem).frame(r).attr(ax::Selected, e.selected);
    if (m_scene.label == Label::Title)
        header.title(text);
    else
        header.title(QString()).description(text);
    // The line a click aims at: half the height, at most 20 points down.
    const double line = r.top() + std::min(20.0, r.height() / 2);
    const double indent = kIndent * t.level;
    if (t.isStack()) {
        const QRectF control(r.left() + 6 + indent, line - 7, 14, 14);
        if (m_scene.disclosure == Disclosure::Triangle)
            header.add(El(QStringLiteral("AXDisclosureTriangle")).value(t.open ? 1.0 : 0.0).frame(control));
        else
            header.add(El(QStringLiteral("AXButton")).help(m_words.stackHelp).frame(control));
    }
    header.add(El(QStringLiteral("AXStaticText")).value(t.name).frame({r.left() + 28 + indent, line - 8, 140, 16}));
    header.add(El(QStringLiteral("AXButton")).title(QStringLiteral("M")).description(m_words.mute).frame({r.right() - 60, line - 8, 20, 16}));
    header.add(El(QStringLiteral("AXButton")).title(QStringLiteral("S")).description(m_words.solo).frame({r.right() - 36, line - 8, 20, 16}));

    NodePtr node = header;
    const std::weak_ptr<int> alive = m_alive;
    const quint64 id = e.id;
    node->onClick = [this, alive, id](Node&, const InputEvent& ev) {
        if (!alive.expired())
            click(id, ev.flags);
    };
    // Logic takes no writes on a header: it is selected by clicking.
    node->onSet = [](Node&, const QString&, const AxValue&) { return AxStatus::AttributeUnsupported; };
    return node;
}

void SimTracks::rebuild()
{
    // A new list element and new headers: the ones read before vanish.
    if (m_list)
        m_list->detach();
    for (const NodePtr& h : std::as_const(m_headers))
        h->detach();
    m_headers.clear();
    m_scrollBar->detach();
    m_list = El(QStringLiteral("AXLayoutArea")).description(m_words.list);
    m_area->add(m_list);
    m_area->add(m_scrollBar);
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, contentHeight() - m_areaFrame.height()));
    refresh();
}

void SimTracks::refresh()
{
    const QRectF a = m_areaFrame;
    const double content = contentHeight();
    m_list->frame = QRectF(a.left(), a.top() - m_offset, a.width() - kScrollBarWidth, content);
    const double range = std::max(0.0, content - a.height());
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
        if (y < to && y + h > from) {
            inView.insert(m_entries[i].id, QRectF(a.left(), y, a.width() - kScrollBarWidth, h));
            order << i;
        }
        y += h;
    }
    // Those that left go; those that stay follow the list; newcomers are added last.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!inView.contains(it.key())) {
            m_list->removeChild(it.value());
            it = m_headers.erase(it);
        } else {
            translate(*it.value(), inView.value(it.key()).top() - it.value()->frame->top());
            ++it;
        }
    }
    for (int i : order) {
        const quint64 id = m_entries[i].id;
        if (!m_headers.contains(id))
            m_headers.insert(id, m_list->add(makeHeader(i, inView.value(id))));
    }
}

} // namespace tt::sim
