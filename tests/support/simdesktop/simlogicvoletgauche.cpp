// The simulated Logic's left inspector, its plug-in windows and its colour
// palette (simlogic.h, inspector section).

#include "simdesktop/simlogic.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tt::sim {

namespace {
const QString kButton = QStringLiteral("AXButton");
const QString kGroup = QStringLiteral("AXGroup");
const QString kWindow = QStringLiteral("AXWindow");
// The inspector shows this name until the first refresh with an inspected track.
const QString kStrip = QStringLiteral("Inst 1");   // the strip shown before any track is inspected

// The palette as Logic draws it, on its plan of 737 × 134 points.
constexpr double kPlanWidth = 737;
constexpr double kPlanHeight = 134;
constexpr double kFirstColumn = 60;
constexpr double kColumnStep = 27.96;
constexpr std::array<double, 4> kRows{46, 67, 86, 106};
constexpr double kCellHalfWidth = 12;
constexpr double kCellHalfHeight = 8;
constexpr int kColumns = 24;

// The colour of the cell under a point of the plan; -1 between cells or beside them.
int colourAt(double x, double y)
{
    // The row is the last entry of kRows within 8 points of y; the rows are at least 19 apart, so
    // at most one can match.
    int row = -1;
    for (int r = 0; r < int(kRows.size()); ++r)
        if (std::abs(y - kRows[r]) <= kCellHalfHeight)
            row = r;
    // Example: x 115.92 gives (115.92 − 60) / 27.96 = 2, so column 2 is centred at 115.92 and the
    // point is within 12 of it; at y 67 this is row 1, giving colour 3.
    const double column = std::round((x - kFirstColumn) / kColumnStep);
    if (row < 0 || column < 0 || column >= kColumns || std::abs(x - (kFirstColumn + kColumnStep * column)) > kCellHalfWidth)
        return -1;
    const int c = int(column);
    switch (row) {
    // Row 0 gives 73 to 95, except its last column, which gives 0. Row 1 gives 1 to 24, row 2
    // gives 25 to 48, and row 3 gives 49 to 72.
    case 0: return c == kColumns - 1 ? 0 : 73 + c;
    case 1: return 1 + c;
    case 2: return 25 + c;
    default: return 49 + c;
    }
}
} // namespace

// One inspector per project, built by makeInspector and redrawn by refreshInspector whenever the
// inspected track changes.
struct SimLogic::Inspector {
    NodePtr item;           // the AXLayoutItem
    NodePtr label;          // "Piste :"
    NodePtr strip;          // the channel strip
    NodePtr instrument;     // the instrument slot; null without a plug-in
    QString name = kStrip;  // the name of the strip shown
    // Held weakly, so closed plug-in windows simply fail to lock when openPluginWindow looks for
    // one to raise.
    QList<std::weak_ptr<Node>> pluginWindows;
};

NodePtr SimLogic::makeInspector(const ProjectPtr& project)
{
    auto inspector = std::make_shared<Inspector>();
    project->inspector = inspector;
    const std::weak_ptr<Project> weakProject = project;

    project->nameField = El(QStringLiteral("AXTextField"))
                             .description(L3(QStringLiteral("Nom"), QStringLiteral("Name"), QStringLiteral("Nombre")))
                             .value(kStrip)
                             .editable()
                             .frame({52, 120, 148, 20});
    // Confirming the name field renames the inspected track; renameInspected may instead put the
    // old name back.
    project->nameField->actions.insert(ax::Confirm, [this, weakProject](Node&) {
        if (const ProjectPtr p = weakProject.lock())
            renameInspected(p);
        return AxStatus::Success;
    });
    // The output slot opens the output menu where it is clicked; the choice shows
    // on the slot (the menu lingering as the scene says).
    project->outputSlot = El(kButton)
                              .help(L3(QStringLiteral("Slot de sortie"), QStringLiteral("Output slot"), QStringLiteral("Ranura de salida")))
                              .frame({20, 520, 160, 18});
    // Before any track is inspected, the slot shows what inspectorOutputShows gives for an empty
    // output.
    showSlotText(*project->outputSlot, m_options.inspector.outputSlotText, inspectorOutputShows({}));
    const std::weak_ptr<Node> weakSlot = project->outputSlot;
    project->outputSlot->onClick = [this, weakSlot, weakProject](Node&, const InputEvent& e) {
        const NodePtr menu = openOutputMenu(m_outputMenu, e.point, [this, weakSlot, weakProject](const QString& chosen) {
            const ProjectPtr p = weakProject.lock();
            const std::chrono::milliseconds late = m_options.inspector.outputSlotShowsLate;
            // With a late delay, the slot text at the time of the first choice is held. A later
            // choice while it is held keeps that first text. After the menu's linger time plus the
            // late delay, the held text is dropped and showOutput shows the track's current
            // output.
            if (p && late > std::chrono::milliseconds(0)) {
                // The slot goes on showing what it showed until the menu has gone and late is past.
                if (NodePtr slot = weakSlot.lock(); slot && !p->outputHeld)
                    p->outputHeld = slot->text(m_options.inspector.outputSlotText == SlotText::Value ? ax::Value : ax::Title);
                later(std::max(m_options.inspector.outputMenuLingers, std::chrono::milliseconds(0)) + late, [this, weakProject] {
                    if (const ProjectPtr held = weakProject.lock()) {
                        held->outputHeld.reset();
                        showOutput(held);
                    }
                });
            } else if (NodePtr slot = weakSlot.lock()) {
                showSlotText(*slot, m_options.inspector.outputSlotText, inspectorOutputShows(chosen));
            }
            if (p)
                routeSelected(p, chosen);   // every selected track keeps it
            lingerSlotMenu(m_options.inspector.outputMenuLingers);
        });
        // Held so that a choice can keep it on show.
        m_lingeringSlotMenu = m_options.inspector.outputMenuLingers > std::chrono::milliseconds(0) ? menu : nullptr;
    };

    inspector->label = El(QStringLiteral("AXStaticText"))
                           .value(L3(QStringLiteral("Piste\u00A0:"), QStringLiteral("Track:"), QStringLiteral("Pista:")))
                           .frame({10, 120, 40, 20});
    inspector->strip = El(kGroup)
                           .description(L3(QStringLiteral("Tranche de console"), QStringLiteral("Channel Strip"), QStringLiteral("Canal")))
                           .frame({10, 440, 190, 440})
                           .add(project->outputSlot);
    inspector->item = El(QStringLiteral("AXLayoutItem"))
                          .help(L3(QStringLiteral("Inspecteur gauche"), QStringLiteral("Left inspector"), QStringLiteral("Inspector izquierdo")))
                          .frame({0, 100, 210, 800})
                          .add(inspector->label)
                          .add(project->nameField)
                          .add(inspector->strip);

    const std::weak_ptr<int> alive = m_alive;
    project->tracks->addObserver([this, alive, weakProject] {
        if (alive.expired())
            return;
        const ProjectPtr p = weakProject.lock();
        if (!p)
            return;
        const int now = p->tracks->inspected();
        // With a lag, a new inspected track is shown only after the lag. m_inspectorShows changes
        // only when that deferred refresh runs, so each change during the lag schedules one more
        // refresh.
        if (m_options.inspector.selectionLag.count() > 0 && now != m_inspectorShows) {
            // Another track: the inspector follows the scene's lag later.
            later(m_options.inspector.selectionLag, [this, alive, weakProject] {
                if (alive.expired())
                    return;
                if (const ProjectPtr q = weakProject.lock()) {
                    m_inspectorShows = q->tracks->inspected();
                    refreshInspector(q);
                }
            });
            return;
        }
        m_inspectorShows = now;
        refreshInspector(p);
    });
    refreshInspector(project);
    return inspector->item;
}

void SimLogic::refreshInspector(const ProjectPtr& project)
{
    Inspector& inspector = *project->inspector;
    const int i = project->tracks->inspected();
    // With no inspected track, the name, output and slots shown last all stay.
    if (i < 0)
        return; // the strip shown last stays
    const SimTracks::Track track = project->tracks->tracks().at(i);
    const QString plugin = track.plugin;
    inspector.name = track.name;
    project->nameField->attrs.insert(ax::Value, inspector.name);
    showOutput(project);

    // Redrawn: the slot read before vanishes.
    if (inspector.instrument)
        inspector.instrument->detach();
    inspector.instrument = nullptr;
    // At the top of the strip, wherever the inspector stands now.
    const QPointF at = inspector.strip->frame.value_or(QRectF()).topLeft() + QPointF(10, 40);
    drawInspectorSlots(project, at);
    if (plugin.isEmpty())
        return;
    const std::weak_ptr<Project> weakProject = project;
    NodePtr open = El(kButton)
                       .title(L3(QStringLiteral("ouvrir"), QStringLiteral("open"), QStringLiteral("abrir")))
                       .frame({at, QSizeF(24, 18)})
                       .onPress([this, weakProject](Node&) {
                           if (const ProjectPtr p = weakProject.lock())
                               openPluginWindow(p);
                       });
    inspector.instrument = El(kGroup).title(plugin).frame({at, QSizeF(160, 18)}).add(open);
    // The slot is prepended directly to the children rather than added, so its parent is set here
    // by hand. This puts the instrument slot before the output slot.
    inspector.instrument->parent = inspector.strip;
    inspector.strip->children.prepend(inspector.instrument);
}

void SimLogic::renameInspected(const ProjectPtr& project)
{
    const Inspector& inspector = *project->inspector;
    const QString name = tt::text::trim(project->nameField->text(ax::Value));
    const int i = project->tracks->inspected();
    // When no track is inspected, the trimmed name is empty, or the scene refuses renaming, the
    // field goes back to the name shown last.
    if (i < 0 || name.isEmpty() || m_options.inspector.refusesRename) {
        project->nameField->attrs.insert(ax::Value, inspector.name);
        return;
    }
    if (keepsName(project, i))
        return; // the field shows what was typed, the track keeps its name
    SimTracks::Track track = project->tracks->tracks().at(i);
    const QString before = track.name;
    track.name = name;
    // setTrack notifies the tracks' observers, which refresh the inspector with the new name.
    project->tracks->setTrack(i, track);   // the inspector follows
    // The old name is needed to find the mixer strips to rename, so it is read before the track
    // changes.
    renameTrackStrip(before, name);
}

NodePtr SimLogic::inspector() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->inspector->item : nullptr;
}

NodePtr SimLogic::instrumentSlot() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->inspector->instrument : nullptr;
}

// ---------------------------------------------------------------- plug-in windows

void SimLogic::openPluginWindow(const ProjectPtr& project)
{
    const std::optional<std::chrono::milliseconds> delay = m_options.inspector.pluginWindow;
    // With no plug-in window delay in the scene, a press never opens a window.
    if (!delay)
        return;
    const QString title = project->inspector->name;
    if (!pressOpens(title))
        return;
    // In the Never mode, only a hidden window is made, and no existing window is looked for.
    if (m_options.inspector.opening == InspectorScene::Opening::Never) {
        const std::weak_ptr<Project> weak = project;
        later(*delay, [this, weak, title] {
            if (const ProjectPtr p = weak.lock())
                makeHiddenPluginWindow(p, title);
        });
        return;
    }
    // The plug-in instance of the track pressed for (its Kontakt), if it has one.
    const int inspected = project->tracks->inspected();
    // Instance 0 is used when no track is inspected, and it skips the Kontakt window.
    const int instance = inspected < 0 ? 0 : project->tracks->tracks().at(inspected).pluginInstance;
    const std::weak_ptr<Project> weakProject = project;
    later(*delay, [this, weakProject, title, instance] {
        const ProjectPtr p = weakProject.lock();
        // A project closed during the delay gets no window.
        if (!p || std::find(m_projects.cbegin(), m_projects.cend(), p) == m_projects.cend())
            return;
        if (instance && openKontaktWindow(p, instance, title))
            return;
        // An open window with the same title that is still in the application is raised instead of
        // a second one being made.
        for (const std::weak_ptr<Node>& weak : p->inspector->pluginWindows)
            if (const NodePtr w = weak.lock(); w && w->parent.lock() == m_app->element && w->title() == title) {
                m_desktop.raise(w);
                return;
            }
        makePluginWindow(p, title);
    });
}

NodePtr SimLogic::addPluginWindow(const QString& title)
{
    std::lock_guard lock(m_desktop.mutex());
    return makePluginWindow(front(), title);
}

NodePtr SimLogic::makePluginWindow(const ProjectPtr& project, const QString& title)
{
    NodePtr window = withCloseButton(El(kWindow).subrole(QStringLiteral("AXStandardWindow")).title(title).frame({200, 100, 700, 500}),
                                     {208, 128, 14, 14});
    window->add(El(kGroup).add(El(kButton).title(L3(QStringLiteral("Comparer"), QStringLiteral("Compare"), QStringLiteral("Comparar")))));
    // Without a project, the window goes straight onto the desktop and is not recorded in any
    // inspector's window list.
    if (!project) {
        m_desktop.addWindow(*m_app, window);
        dressPluginWindow(window, title);
        return window;
    }
    project->inspector->pluginWindows << window;
    addProjectWindow(project, window);
    dressPluginWindow(window, title);
    return window;
}

NodePtr SimLogic::inspectorStrip(const ProjectPtr& project) const
{
    return project && project->inspector ? project->inspector->strip : nullptr;
}

// ---------------------------------------------------------------- the colour palette

NodePtr SimLogic::palette() const
{
    std::lock_guard lock(m_desktop.mutex());
    // The palette counts as open only while it is attached to the application; once its close
    // button detaches it, this returns null and the next openPalette builds a new palette.
    return m_palette && m_palette->parent.lock() == m_app->element ? m_palette : nullptr;
}

void SimLogic::openPalette()
{
    if (palette()) {
        m_desktop.raise(m_palette);
        return;
    }
    const std::optional<std::chrono::milliseconds> delay = m_options.inspector.palette;
    if (!delay)
        return;
    // With paletteSecondPress, the first press is only counted; the counter is never reset here,
    // so every press from the second on proceeds.
    if (m_options.inspector.paletteSecondPress && ++m_palettePresses < 2)
        return;
    later(*delay, [this] {
        // Checked again after the delay, since another press may have opened the palette in the
        // meantime.
        if (palette())
            return;
        const InspectorScene& scene = m_options.inspector;
        const QRectF f = scene.paletteFrame;
        const QString title = scene.paletteTitle.isEmpty() ? L3(QStringLiteral("Couleur"), QStringLiteral("Colors"), QStringLiteral("Colores"))
                                                           : scene.paletteTitle;
        NodePtr window = El(kWindow)
                             .subrole(QStringLiteral("AXFloatingWindow"))
                             .title(title)
                             .frame(f)
                             .floating()
                             .onClick([this](Node&, const InputEvent& e) { clickPalette(e.point); });
        switch (scene.paletteClose) {
        case InspectorScene::PaletteClose::CloseButton:
            m_palette = withCloseButton(window, {f.left() + 6, f.top() + 4, 12, 12});
            break;
        case InspectorScene::PaletteClose::TitledButton: {
            NodePtr fermer = El(kButton)
                                 .title(L3(QStringLiteral("Fermer"), QStringLiteral("Close"), QStringLiteral("Cerrar")))
                                 .frame({f.right() - 70, f.bottom() - 24, 60, 18});
            std::weak_ptr<Node> weak = window;
            fermer->actions.insert(ax::Press, [weak](Node&) {
                if (NodePtr w = weak.lock())
                    w->detach();
                return AxStatus::Success;
            });
            window->add(fermer);
            m_palette = window;
            break;
        }
        case InspectorScene::PaletteClose::None:
            m_palette = window;
            break;
        }
        // Layer 3 is set before the window is added to the desktop.
        m_palette->layer = 3;   // the floating windows' level
        m_desktop.addWindow(*m_app, m_palette);
    });
}

void SimLogic::clickPalette(const QPointF& point)
{
    const ProjectPtr project = front();
    if (!m_palette || !m_palette->frame || !project)
        return;
    const QRectF f = *m_palette->frame;
    if (f.width() <= 0 || f.height() <= 0)
        return;
    // The click is scaled onto the 737 × 134 plan. Example: a palette 1474 wide clicked 231.84
    // from its left edge gives x 115.92 on the plan.
    const int colour = colourAt((point.x() - f.left()) * kPlanWidth / f.width(), (point.y() - f.top()) * kPlanHeight / f.height());
    if (colour < 0)
        return;
    SimTracks& tracks = *project->tracks;
    // The colour goes to every selected track; with nothing selected, nothing changes.
    for (const int i : tracks.selected()) {
        SimTracks::Track track = tracks.tracks().at(i);
        track.color = colour;
        tracks.setTrack(i, track);
    }
}

void SimLogic::renameTrackStrip(const QString& before, const QString& name)
{
    // The mixer strip of the track (the first of a track's strips of that name).
    for (QList<MixerStrip>* list : {&m_paneStrips, &m_mixerStrips})
        for (MixerStrip& strip : *list)
            if (strip.track && strip.name == before) {
                strip.name = name;
                break;
            }
    layoutMixerStrips();
}

void SimLogic::showSlotText(Node& slot, SlotText at, const QString& text)
{
    // SlotText::None leaves the slot untouched, so no choice ever shows on it.
    switch (at) {
    case SlotText::Title: slot.attrs.insert(ax::Title, text); break;
    case SlotText::Value: slot.attrs.insert(ax::Value, text); break;
    case SlotText::None: break;
    }
}

} // namespace tt::sim
