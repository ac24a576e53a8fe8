// The simulated Logic's tracks area beyond its headers: the regions on the tracks'
// rows, Command-Left that zooms the area out horizontally, and Escape that takes
// the focus out of a text field.

#include "simdesktop/simlogic.h"

#include "platform/input.h"

#include <algorithm>
#include <stdexcept>

namespace tt::sim {

namespace {
// Only these four modifier bits are compared, so any other bits in e.flags do not stop a shortcut
// from matching.
constexpr quint64 kModifiers = keys::CommandFlag | keys::ShiftFlag | keys::OptionFlag | keys::ControlFlag;
// Each Command-Left multiplies the zoom by 0.8: 1, 0.8, 0.64 and so on, never below 1/64.
constexpr double kZoomStep = 0.8;
constexpr double kZoomFloor = 1.0 / 64;
// A region's inset from its row's top and bottom.
constexpr double kInset = 2;
} // namespace

// The region state of one project, created on first use by regionsOf. shown holds nodes only for
// regions whose row is near the view, and steps records every zoom value reached.
struct SimLogic::Regions {
    QList<Region> regions;
    QHash<int, NodePtr> shown;          // the regions in the tree, by number
    NodePtr area;
    NodePtr list;
    double zoom = 1;
    QList<double> steps;
};

void SimLogic::installTrackList()
{
    // The previous application key handler is captured by value and called for every key not
    // consumed here, so earlier handlers keep working.
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        const quint64 mods = e.flags & kModifiers;
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Left && mods == keys::CommandFlag) {
            // A field takes it as moving its caret.
            if (textFieldFocused())
                return true;
            if (const ProjectPtr p = front()) {
                const std::weak_ptr<Project> weak = p;
                later(m_options.delays.command, [this, weak] {
                    if (const ProjectPtr project = weak.lock())
                        zoomOut(project);
                });
            }
            // The key is consumed even when no project is in front.
            return true;
        }
        // Escape only clears the focus and still goes on to the earlier handler.
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape && mods == 0 && textFieldFocused())
            m_app->focused.reset();
        return others ? others(application, e) : false;
    };
}

bool SimLogic::textFieldFocused() const
{
    const NodePtr f = m_app->focused.lock();
    // A focused node outside the application's tree does not count as a focused field.
    if (!f || f->root() != m_app->element)
        return false;
    const QString role = f->role();
    return f->editable || role == QLatin1String("AXTextField") || role == QLatin1String("AXTextArea")
        || role == QLatin1String("AXSearchField");
}

void SimLogic::escapeLeavesField(const NodePtr& field)
{
    const std::weak_ptr<int> alive = m_alive;
    // Escape without modifiers is consumed even when this field is not the focused one, and then
    // the focus is left as it is; every other key goes to the field's own handler.
    field->onKey = [this, alive, own = field->onKey](Node& f, const InputEvent& e) {
        if (!alive.expired() && e.kind == EventKind::KeyDown && e.keyCode == keys::Escape && (e.flags & kModifiers) == 0) {
            if (m_app->focused.lock().get() == &f)
                m_app->focused.reset();
            return true;
        }
        return own ? own(f, e) : false;
    };
}

SimLogic::Regions& SimLogic::regionsOf(const ProjectPtr& project)
{
    if (project->regions)
        return *project->regions;
    // The first call builds the scroll area and the list, adds them to the tracks window, and
    // registers a view observer that lays the regions out again whenever the tracks' view changes.
    project->regions = std::make_shared<Regions>();
    Regions& r = *project->regions;
    r.list = El(QStringLiteral("AXLayoutArea")).description(L3(QStringLiteral("Régions"), QStringLiteral("Regions"), QStringLiteral("Pasajes")));
    r.area = El(QStringLiteral("AXScrollArea")).add(r.list);
    project->tracksWindow->add(r.area);
    const std::weak_ptr<Project> weak = project;
    project->tracks->addViewObserver([this, weak, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired())
            return;
        if (const ProjectPtr p = weak.lock())
            layoutRegions(p);
    });
    layoutRegions(project);
    return r;
}

void SimLogic::layoutRegions(const ProjectPtr& project)
{
    if (!project->regions)
        return;
    Regions& r = *project->regions;
    SimTracks& tracks = *project->tracks;
    const QRectF a = tracks.areaFrame();
    const QRectF window = project->tracksWindow->frame.value_or(QRectF());
    // The area runs from the right edge of the tracks area to the window's right edge; the width
    // is clamped at 0 when the window is narrower.
    const QRectF area(a.right(), a.top(), std::max(0.0, window.right() - a.right()), a.height());
    r.area->frame = area;
    r.list->frame = area;
    const double margin = tracks.scene().margin;
    for (int n = 0; n < r.regions.size(); ++n) {
        const Region& region = r.regions.at(n);
        const std::optional<QRectF> row = tracks.headerFrame(region.track);
        // A region counts as in view while its row overlaps the tracks area widened by the scene
        // margin. A region leaving the view loses its node and gets a new one when it comes back.
        const bool inView = row && row->top() < a.bottom() + margin && row->bottom() > a.top() - margin;
        NodePtr node = r.shown.value(n);
        if (!inView) {
            if (node) {
                node->detach();
                r.shown.remove(n);
            }
            continue;
        }
        // Example: at zoom 0.8, start 100 and length 50 give x = area left + 80 and width 40; a
        // row 20 high gives a height of 16 starting 2 below the row's top. Width and height never
        // go below 1.
        const QRectF f(area.left() + region.start * r.zoom, row->top() + kInset, std::max(1.0, region.length * r.zoom),
                       std::max(1.0, row->height() - 2 * kInset));
        if (!node) {
            const QString help = region.help.value_or(L3(QStringLiteral("La région « %1 »"), QStringLiteral("The region “%1”"),
                                                         QStringLiteral("El pasaje “%1”"))
                                                          .arg(region.name));
            node = El(QStringLiteral("AXLayoutItem")).description(region.name).help(help);
            r.list->add(node);
            r.shown.insert(n, node);
        }
        node->frame = f;
    }
}

void SimLogic::zoomOut(const ProjectPtr& project)
{
    Regions& r = regionsOf(project);
    // Each step is recorded even when it is clamped at the floor, so presses at 1/64 add repeated
    // entries.
    r.zoom = std::max(kZoomFloor, r.zoom * kZoomStep);
    r.steps << r.zoom;
    layoutRegions(project);
}

int SimLogic::addRegion(const Region& region)
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    if (!p)
        throw std::logic_error("no project open in the simulated Logic");
    Regions& r = regionsOf(p);
    r.regions << region;
    layoutRegions(p);
    // The returned index is the number that regionElement takes.
    return int(r.regions.size()) - 1;
}

NodePtr SimLogic::regionElement(int number) const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p && p->regions ? p->regions->shown.value(number) : nullptr;
}

NodePtr SimLogic::regionsArea() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p && p->regions ? p->regions->area : nullptr;
}

double SimLogic::horizontalZoom() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    // Reports 1.0 until the project has any region state.
    return p && p->regions ? p->regions->zoom : 1.0;
}

QList<double> SimLogic::zoomSteps() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p && p->regions ? p->regions->steps : QList<double>{};
}

} // namespace tt::sim
