// The simulated Logic's inspector slots beside the instrument slot, the ways its
// plug-in windows open (or do not), their close control, and the players' windows
// with the text they draw (simlogic.h, section of the same name).

#include "simdesktop/simlogic.h"

namespace tt::sim {

namespace {
const QString kButton = QStringLiteral("AXButton");
const QString kGroup = QStringLiteral("AXGroup");
// Vertical pitch between neighbouring inspector slots.
constexpr double kSlotStep = 22;

// A box in fractions of a frame (origin bottom left) as screen points.
QRectF onScreen(const QRectF& box, const QRectF& frame)
{
    // The fraction's y counts from the bottom, so it is flipped. For example, box (0.1, 0.2, 0.3,
    // 0.1) in frame (100, 50, 200, 400) gives x 120, y 50 + 0.7 × 400 = 330, width 60 and height
    // 40.
    return QRectF(frame.x() + box.x() * frame.width(), frame.y() + (1.0 - box.y() - box.height()) * frame.height(),
                  box.width() * frame.width(), box.height() * frame.height());
}
} // namespace

// Weak entries do not keep detached slots alive. Only hidden holds strong pointers, so those
// windows stay listed after they leave the tree.
struct SimLogic::InspectorExtras {
    QList<std::weak_ptr<Node>> drawn;           // the effect slots and the group slot drawn last
    std::weak_ptr<Node> groupSlot;
    QList<std::weak_ptr<Node>> effects;
    QMap<QString, int> pendingPresses;         // by track name
    QList<NodePtr> hidden;                     // the windows of Opening::Never
    QMap<QString, PlayerWindow> players;       // by track name
    // Clicks that hit a player's tab, by the title given to dressPluginWindow.
    QMap<QString, int> tabClicks;
};

SimLogic::InspectorExtras& SimLogic::inspectorExtras()
{
    // Created on first use. The const readers below check for null and report empty or zero
    // instead of creating it.
    if (!m_inspectorExtras)
        m_inspectorExtras = std::make_shared<InspectorExtras>();
    return *m_inspectorExtras;
}

// ---------------------------------------------------------------- inspector slots

void SimLogic::drawInspectorSlots(const ProjectPtr& project, QPointF instrumentAt)
{
    InspectorExtras& extras = inspectorExtras();
    const NodePtr strip = inspectorStrip(project);
    if (!strip)
        return;
    // Only nodes from the previous drawing that still hang under this strip are removed; anything
    // moved elsewhere is left.
    for (const std::weak_ptr<Node>& weak : extras.drawn)
        if (const NodePtr n = weak.lock(); n && n->parent.lock() == strip)
            n->detach();
    extras.drawn.clear();
    extras.effects.clear();

    const std::weak_ptr<Project> weakProject = project;
    // Each effect slot is a group holding an "open" button. The button holds the project weakly,
    // so a press after the project is gone does nothing.
    const auto effect = [&](const QString& name, QPointF at) {
        NodePtr open = El(kButton)
                           .title(L3(QStringLiteral("ouvrir"), QStringLiteral("open"), QStringLiteral("abrir")))
                           .frame({at, QSizeF(24, 18)})
                           .onPress([this, weakProject](Node&) {
                               if (const ProjectPtr p = weakProject.lock())
                                   openPluginWindow(p);
                           });
        NodePtr slot = El(kGroup).title(name).frame({at, QSizeF(160, 18)}).add(open);
        strip->add(slot);
        extras.drawn << slot;
        extras.effects << slot;
    };
    const InspectorScene& scene = m_options.inspector;
    // Slots above stack upward, with the last one nearest the instrument. With two above, slot 0
    // sits 44 points up and slot 1 sits 22 points up. Slots below start 22 points down.
    for (qsizetype i = 0; i < scene.effectsAbove.size(); ++i)
        effect(scene.effectsAbove.at(i), instrumentAt - QPointF(0, kSlotStep * double(scene.effectsAbove.size() - i)));
    for (qsizetype i = 0; i < scene.effectsBelow.size(); ++i)
        effect(scene.effectsBelow.at(i), instrumentAt + QPointF(0, kSlotStep * double(i + 1)));

    // The group slot sits one step below the output slot, or below a default frame when there is
    // none.
    const QRectF output = project->outputSlot && project->outputSlot->frame ? *project->outputSlot->frame : QRectF(20, 520, 160, 18);
    NodePtr group = El(QStringLiteral("AXPopUpButton"))
                        .help(L3(QStringLiteral("Slot de groupe"), QStringLiteral("Group slot"), QStringLiteral("Ranura de grupo")))
                        .frame(output.translated(0, kSlotStep));
    wireGroupSlot(group);
    strip->add(group);
    extras.drawn << group;
    // groupSlot always refers to the latest drawing.
    extras.groupSlot = group;
}

void SimLogic::setInspectorShown(bool shown)
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    const NodePtr strip = inspectorStrip(project);
    if (!strip)
        return;
    // The item, found through the strip's parent whether shown or hidden.
    const NodePtr owner = strip->parent.lock();
    if (!owner)
        return;
    const bool attachedNow = owner->parent.lock() == project->tracksWindow;
    if (shown == attachedNow)
        return;
    if (!shown) {
        owner->detach();
        return;
    }
    // Reattached by hand at index 1, or at 0 when the window is empty, so it sits after the
    // window's first child.
    owner->parent = project->tracksWindow;
    project->tracksWindow->children.insert(std::min<qsizetype>(1, project->tracksWindow->children.size()), owner);
}

void SimLogic::setInspectorNameField(bool shown)
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    const NodePtr strip = inspectorStrip(project);
    const NodePtr item = strip ? strip->parent.lock() : nullptr;
    if (!item || !project->nameField)
        return;
    // The name field counts as shown only while its parent is the inspector item.
    const bool there = project->nameField->parent.lock() == item;
    if (shown == there)
        return;
    if (!shown) {
        project->nameField->detach();
        return;
    }
    project->nameField->parent = item;
    item->children.insert(std::min<qsizetype>(1, item->children.size()), project->nameField);
}

NodePtr SimLogic::groupSlot() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_inspectorExtras ? m_inspectorExtras->groupSlot.lock() : nullptr;
}

QList<NodePtr> SimLogic::effectSlots() const
{
    std::lock_guard lock(m_desktop.mutex());
    QList<NodePtr> out;
    if (m_inspectorExtras)
        for (const std::weak_ptr<Node>& weak : m_inspectorExtras->effects)
            if (const NodePtr n = weak.lock())
                out << n;
    return out;
}

// ---------------------------------------------------------------- opening

bool SimLogic::pressOpens(const QString& title)
{
    InspectorExtras& extras = inspectorExtras();
    // Only SecondPress holds presses back; every other opening mode opens on each press.
    if (m_options.inspector.opening != InspectorScene::Opening::SecondPress)
        return true;
    // The first press leaves a count of 1 and returns false. The second reaches 2, returns true
    // and removes the entry, so pendingPluginPresses reads 0 again and the next press starts over.
    int& presses = extras.pendingPresses[title];
    if (++presses < 2)
        return false;
    extras.pendingPresses.remove(title);
    return true;
}

int SimLogic::pendingPluginPresses(const QString& track) const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_inspectorExtras ? m_inspectorExtras->pendingPresses.value(track) : 0;
}

void SimLogic::makeHiddenPluginWindow(const ProjectPtr& project, const QString& title)
{
    InspectorExtras& extras = inspectorExtras();
    // No second hidden window is made while one with the same title still hangs under the
    // application element.
    for (const NodePtr& w : extras.hidden)
        if (w->title() == title && w->parent.lock() == m_app->element)
            return;
    NodePtr window = withCloseButton(El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXStandardWindow")).title(title).frame({200, 100, 700, 500}),
                                     {208, 128, 14, 14});
    // The window exists in the tree but is off screen and ordered out.
    window->onScreen = false;
    window->orderedOut = true;
    extras.hidden << window;
    if (project)
        addProjectWindow(project, window);
    else
        m_desktop.addWindow(*m_app, window);
}

QList<NodePtr> SimLogic::hiddenPluginWindows() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_inspectorExtras ? m_inspectorExtras->hidden : QList<NodePtr>{};
}

// ---------------------------------------------------------------- close control and players

void SimLogic::dressPluginWindow(const NodePtr& window, const QString& title)
{
    // Without the close attribute, the first close button is moved two groups deep under a "title
    // bar" group. It can then be reached only by searching descendants, not among the window's
    // direct children.
    if (!m_options.inspector.closeAttribute) {
        window->attrs.remove(ax::CloseButton);
        const QList<NodePtr> children = window->children;
        for (const NodePtr& c : children)
            if (c->text(ax::Subrole) == QLatin1String("AXCloseButton")) {
                c->detach();
                window->add(El(kGroup).description(QStringLiteral("title bar")).add(El(kGroup).add(c)));
                break;
            }
    }

    InspectorExtras& extras = inspectorExtras();
    // Only titles registered through setPlayerWindow get drawn lines or a tab.
    if (!extras.players.contains(title))
        return;
    const PlayerWindow player = extras.players.value(title);
    const std::weak_ptr<Node> weak = window;
    // The lines shown now; the tab's page once it was clicked.
    auto shown = std::make_shared<QList<SimLine>>();
    // These are shared by the scheduled draws and the click handler. Once the tab is clicked,
    // draws still pending are dropped.
    auto tabbed = std::make_shared<bool>(false);
    // Scheduled work checks this weak pointer and does nothing once m_alive no longer holds its
    // value.
    const std::weak_ptr<int> alive = m_alive;
    const auto draw = [this, weak, shown, tabbed, alive](std::chrono::milliseconds after, const QList<SimLine>& lines) {
        later(after, [this, weak, shown, tabbed, alive, lines] {
            if (alive.expired() || *tabbed)
                return;
            if (const NodePtr w = weak.lock()) {
                m_desktop.setRecognizedLines(w, lines);
                *shown = lines;
            }
        });
    };
    // With no first draw time set, neither the lines nor any redraw are ever shown.
    if (player.draws) {
        draw(*player.draws, player.lines);
        for (const PlayerWindow::Redraw& r : player.redraws)
            draw(r.after, r.lines);
    }
    // Without a tab text, the window gets no click handler.
    if (player.tab.isEmpty())
        return;
    window->onClick = [this, weak, player, shown, tabbed, alive, title](Node&, const InputEvent& e) {
        const NodePtr w = weak.lock();
        // After the first tab hit, further clicks are ignored.
        if (!w || !w->frame || *tabbed)
            return;
        // The tab is looked for among the lines shown now. A click before they are drawn finds
        // nothing, and a click outside the tab's box ends without counting.
        for (const SimLine& line : *shown) {
            if (line.text != player.tab)
                continue;
            if (!onScreen(line.box, *w->frame).contains(e.point))
                return;
            // The click is counted at once, and the tab's page replaces the lines after tabDelay.
            ++inspectorExtras().tabClicks[title];
            *tabbed = true;
            later(player.tabDelay, [this, weak, player, alive] {
                if (alive.expired())
                    return;
                if (const NodePtr win = weak.lock())
                    m_desktop.setRecognizedLines(win, player.afterTab);
            });
            return;
        }
    };
}

void SimLogic::setPlayerWindow(const QString& track, PlayerWindow player)
{
    std::lock_guard lock(m_desktop.mutex());
    // Insert replaces any earlier player for that track. Only windows dressed afterwards use the
    // new one.
    inspectorExtras().players.insert(track, std::move(player));
}

int SimLogic::tabClicks(const QString& track) const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_inspectorExtras ? m_inspectorExtras->tabClicks.value(track) : 0;
}

} // namespace tt::sim
