// The simulated Logic's Track Stack creation: the Track menu's item, the stack
// sheet with its kind options and its Create button, the new stack made of the
// selected tracks, and each track's own output through the inspector's slot
// (simlogic.h, Track Stack creation section).

#include "simdesktop/simlogic.h"

#include <algorithm>

namespace tt::sim {

namespace {
const QString kButton = QStringLiteral("AXButton");
const QString kRadio = QStringLiteral("AXRadioButton");
} // namespace

// ---------------------------------------------------------------- the Track menu's item

void SimLogic::installStacks()
{
    // Both the menu title and the item title are given in three wordings (French, English,
    // Spanish) and L3 picks the one in use, so tests in any of those languages find the same item.
    const QString track = L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista"));
    m_stackItem = addMenuItem(track, L3(QStringLiteral("Créer une Track Stack…"), QStringLiteral("Create Track Stack…"),
                                        QStringLiteral("Crear Track Stack…")),
                              [this](Node&) {
                                  // Choosing the item opens nothing unless the scene gives a sheet
                                  // delay; with one, the sheet appears only after that delay has
                                  // passed.
                                  const std::optional<std::chrono::milliseconds> delay = m_stacks.sheet;
                                  if (delay)
                                      later(*delay, [this] { showStackSheet(); });
                              });
    // Sets the item's enabled state at once, without waiting for a track change to trigger the
    // observer.
    refreshStackItem();
}

void SimLogic::watchStacks(const ProjectPtr& project)
{
    // The observer can outlive this SimLogic, so it holds m_alive weakly and refreshes the item
    // only while that pointer has not expired.
    const std::weak_ptr<int> alive = m_alive;
    project->tracks->addObserver([this, alive] {
        if (!alive.expired())
            refreshStackItem();
    });
}

void SimLogic::refreshStackItem()
{
    if (!m_stackItem)
        return;
    const ProjectPtr p = front();
    // The item is enabled only when the front project has at least one selected track and no stack
    // sheet is showing; showing and closing the sheet both call this again, so the item greys out
    // while the sheet is up.
    const bool enabled = p && !p->tracks->selected().isEmpty() && !m_stackSheet;
    m_stackItem->attrs.insert(ax::Enabled, enabled);
}

NodePtr SimLogic::createStackItem() const
{
    // Read under the desktop mutex, as the other getters in these files are.
    std::lock_guard lock(m_desktop.mutex());
    return m_stackItem;
}

// ---------------------------------------------------------------- the sheet

NodePtr SimLogic::stackSheet() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_stackSheet;
}

void SimLogic::showStackSheet()
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    // Does nothing if a sheet is already up, no project is in front, or nothing is selected, so a
    // second trigger never stacks a second sheet.
    if (m_stackSheet || !project || project->tracks->selected().isEmpty())
        return;
    // The fallback is used when the tracks window has no frame. The sheet is 460 wide and centred,
    // 28 below the window's top: with the fallback, the centre x is 720, so the sheet spans x 490
    // to 950 and starts at y 53.
    const QRectF f = project->tracksWindow->frame.value_or(QRectF(0, 25, 1440, 875));
    const QRectF sheet(f.center().x() - 230, f.top() + 28, 460, 170);

    // The kind: one radio button chosen at a time, the folder stack at first.
    NodePtr group = El(QStringLiteral("AXRadioGroup")).frame({sheet.left() + 40, sheet.top() + 50, 380, 50});
    const std::weak_ptr<Node> weakGroup = group;
    // Sets Value 1 on the pressed radio and 0 on each of its siblings. The radios hold this lambda
    // and the group owns the radios, so the group is captured weakly to avoid a reference cycle.
    const auto choose = [weakGroup](Node& chosen) {
        if (const NodePtr g = weakGroup.lock())
            for (const NodePtr& radio : g->children)
                radio->attrs.insert(ax::Value, radio.get() == &chosen ? 1.0 : 0.0);
    };
    const QList<std::pair<QString, QRectF>> kinds{
        {L3(QStringLiteral("Pile de dossiers"), QStringLiteral("Folder Stack"), QStringLiteral("Pila de carpetas")),
         QRectF(sheet.left() + 40, sheet.top() + 54, 180, 18)},
        {L3(QStringLiteral("Pile de sommation"), QStringLiteral("Summing Stack"), QStringLiteral("Pila de suma")),
         QRectF(sheet.left() + 40, sheet.top() + 78, 180, 18)},
    };
    // The first radio is added to an empty group and gets 1, the second gets 0, so Folder Stack
    // starts chosen.
    for (const auto& [title, frame] : kinds)
        group->add(El(kRadio)
                       .title(title)
                       .value(group->children.isEmpty() ? 1.0 : 0.0)
                       .frame(frame)
                       .onPress(choose)
                       .onClick([choose](Node& n, const InputEvent&) { choose(n); }));

    // Re-checks the sheet because Return and a click on Create can both reach here; the second
    // call finds the sheet gone and returns.
    const auto create = [this, weakGroup](Node&) {
        std::lock_guard lock(m_desktop.mutex());
        if (!m_stackSheet)
            return;
        // The kind chosen: the folder stack unless the summing stack's button is.
        bool folder = true;
        // When the options were never placed, the only strong reference to the group was this
        // function's local variable, so the lock fails and the stack stays a folder stack.
        // Otherwise it is a summing stack only when the second radio holds a nonzero double.
        if (const NodePtr g = weakGroup.lock(); g && g->children.size() == 2) {
            const AxValue summing = g->children.at(1)->attrs.value(ax::Value);
            const double* v = std::get_if<double>(&summing);
            folder = !(v && *v != 0);
        }
        // The sheet closes first so the item is re-enabled. makeStack runs after the command
        // delay, outside this lock, and reads the selection as it is at that time.
        closeStackSheet();
        later(m_options.delays.command, [this, folder] { makeStack(folder); });
    };
    m_stackSheet = El(QStringLiteral("AXSheet"))
                       .frame(sheet)
                       .add(El(QStringLiteral("AXStaticText"))
                                .value(L3(QStringLiteral("Créer une Track Stack"), QStringLiteral("Create Track Stack"), QStringLiteral("Crear Track Stack")))
                                .frame({sheet.left() + 20, sheet.top() + 16, 300, 18}))
                       .add(El(kButton)
                                .title(L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar")))
                                .frame({sheet.right() - 220, sheet.bottom() - 40, 90, 24})
                                .onPress([this](Node&) { closeStackSheet(); })
                                .onClick([this](Node&, const InputEvent&) { closeStackSheet(); }))
                       .add(El(kButton)
                                .title(L3(QStringLiteral("Créer"), QStringLiteral("Create"), QStringLiteral("Crear")))
                                .frame({sheet.right() - 110, sheet.bottom() - 40, 90, 24})
                                .onPress(create)
                                .onClick([create](Node& n, const InputEvent&) { create(n); }));
    // The handler returns true for every key, so no key passes on while the sheet is up: Escape
    // cancels and Return creates.
    m_stackSheet->onKey = [this, create](Node& n, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape)
            closeStackSheet();
        else if (e.kind == EventKind::KeyDown && e.keyCode == keys::Return)
            create(n);
        return true; // the sheet holds the keyboard
    };
    // Its options come when the scene says.
    if (const std::optional<std::chrono::milliseconds> options = m_stacks.options) {
        const std::weak_ptr<Node> weakSheet = m_stackSheet;
        // Captures the group strongly, keeping it alive until it is placed. Index 1 puts it after
        // the sheet's title text and before the two buttons.
        const auto place = [weakSheet, group] {
            if (const NodePtr s = weakSheet.lock()) {
                s->children.insert(1, group);   // below the sheet's text
                group->parent = s;
            }
        };
        // A zero or negative delay places the options at once; a scene with no options delay shows
        // the sheet with no kind choices at all.
        if (options->count() <= 0)
            place();
        else
            later(*options, place);
    }
    project->tracksWindow->add(m_stackSheet);
    // The earlier focus is kept so that closeStackSheet can give it back.
    m_focusBeforeStackSheet = m_app->focused;
    m_app->focused = m_stackSheet;
    refreshStackItem();
}

void SimLogic::closeStackSheet()
{
    std::lock_guard lock(m_desktop.mutex());
    if (!m_stackSheet)
        return;
    // Detaches the sheet, forgets it, restores the focus saved when it opened, and re-enables the
    // menu item, in that order.
    m_stackSheet->detach();
    m_stackSheet = nullptr;
    m_app->focused = m_focusBeforeStackSheet;
    refreshStackItem();
}

// ---------------------------------------------------------------- the new stack

void SimLogic::makeStack(bool folder)
{
    const ProjectPtr project = front();
    if (!project)
        return;
    SimTracks& t = *project->tracks;
    const QList<int> selected = t.selected();
    if (selected.isEmpty())
        return;
    const QList<SimTracks::Track> tracks = t.tracks();
    const SimTracks::Kind kind = folder ? SimTracks::Kind::FolderStack : SimTracks::Kind::SummingStack;

    // The selected tracks in order, each with what it holds, one level below the
    // new stack; a track inside a selected stack goes with it.
    const int first = selected.first();
    // The stack takes the level of the first selected track and takes its place in the list.
    const int level = tracks.at(first).level;
    QList<int> moved;
    QList<SimTracks::Track> held;
    for (const int s : selected) {
        if (moved.contains(s))
            continue;
        // Each moved group is shifted so that its selected track lands one level below the stack,
        // and its members keep their depth relative to it. Example: the stack is at level 0 and a
        // selected track is at level 2, so delta is -1; the track goes to level 1 and its member
        // at level 3 goes to 2.
        const int delta = level + 1 - tracks.at(s).level;
        // The track is taken first, then what t.members gives for it. A selected index already
        // moved inside an earlier group is skipped at the top of the loop, so no track is taken
        // twice.
        for (const int i : QList<int>{s} + t.members(s)) {
            moved << i;
            SimTracks::Track m = tracks.at(i);
            m.level += delta;
            held << m;
        }
    }

    // Stacks are numbered by kind: with two folder stacks already in the project, the new one is
    // named "Folder 3" in the English default.
    const qsizetype same = std::count_if(tracks.cbegin(), tracks.cend(), [&](const SimTracks::Track& x) { return x.kind == kind; });
    QString words = folder ? m_stacks.folderName : m_stacks.summingName;
    if (words.isEmpty())
        words = folder ? L3(QStringLiteral("Pile de dossiers"), QStringLiteral("Folder"), QStringLiteral("Folder"))
                       : L3(QStringLiteral("Pile de sommation"), QStringLiteral("Sum"), QStringLiteral("Sum"));
    const SimTracks::Track stack{.name = words + QLatin1Char(' ') + QString::number(same + 1), .kind = kind, .level = level, .open = true};

    QList<SimTracks::Track> out;
    // Rebuilds the list, putting the stack and its moved tracks at index first and dropping each
    // moved index from its old place. Example: tracks A B C D with B and D selected give A, stack,
    // B, D, C.
    for (int i = 0; i < tracks.size(); ++i) {
        if (i == first)
            out << stack << held;
        if (!moved.contains(i))
            out << tracks.at(i);
    }
    t.setTracks(out);
    // Afterwards only the new stack, which sits at index first, is selected.
    t.select({first});
}

bool SimLogic::keepsName(const ProjectPtr& project, int index) const
{
    // A true result makes renameInspected leave the track's name alone; this happens only when the
    // scene sets keepsNames and the index names a stack.
    if (!m_stacks.keepsNames || index < 0)
        return false;
    const QList<SimTracks::Track> tracks = project->tracks->tracks();
    return index < tracks.size() && tracks.at(index).isStack();
}

// ---------------------------------------------------------------- each track's output

void SimLogic::routeInspected(const ProjectPtr& project, const QString& chosen)
{
    SimTracks& t = *project->tracks;
    const int i = t.inspected();
    // A value of -1 means no track is inspected, and the output is then left unchanged.
    if (i < 0)
        return;
    SimTracks::Track track = t.tracks().at(i);
    // An unchanged output leads to no setTrack call.
    if (track.output == chosen)
        return;
    track.output = chosen;
    t.setTrack(i, track);
}

void SimLogic::showOutput(const ProjectPtr& project)
{
    // While a held text is set after a menu choice, the slot keeps showing it whatever the track's
    // output is now.
    if (project->outputSlot && project->outputHeld) {
        showSlotText(*project->outputSlot, m_options.inspector.outputSlotText, *project->outputHeld);
        return;
    }
    const int i = project->tracks->inspected();
    if (i < 0 || !project->outputSlot)
        return;
    const QString output = project->tracks->tracks().at(i).output;
    showSlotText(*project->outputSlot, m_options.inspector.outputSlotText,
                 inspectorOutputShows(output));
}

} // namespace tt::sim
