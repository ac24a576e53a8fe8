// The simulated Logic's Library browser (its search field and result rows, the
// View menu's Library item in its forms, the patch a chosen row loads), the Track
// menu's new and delete commands, the inspector's Setting button, and a main
// window dead to accessibility.

#include "simdesktop/simlogic.h"

#include "platform/input.h"
#include "platform/regex.h"

#include <algorithm>

namespace tt::sim {

namespace {
const QString kGroup = QStringLiteral("AXGroup");
const QString kRow = QStringLiteral("AXRow");
const QString kCheck = QStringLiteral("\u2713");
constexpr double kLibraryWidth = 210;
// Result rows stack from kRowTop, each kRowHeight tall; for example, the third row's top is 176 +
// 2 × 22 = 220.
constexpr double kMixerLeft = 210;      // where the mixer pane begins without the Library
constexpr double kRowTop = 176;
constexpr double kRowHeight = 22;

// Moves an element and everything in it sideways.
void shiftX(Node& node, double dx)
{
    // A zero shift returns at once, so the subtree is not walked for nothing.
    if (dx == 0)
        return;
    if (node.frame)
        node.frame->translate(dx, 0);
    for (const NodePtr& c : node.children)
        shiftX(*c, dx);
}

// The child of window that holds node (node itself when it is one); null when
// node is not inside window.
NodePtr childHolding(const NodePtr& window, NodePtr node)
{
    // Climbs parent links until it reaches an element whose parent is window. For a field inside a
    // group inside window, this returns the group.
    for (; node; node = node->parent.lock())
        if (node->parent.lock() == window)
            return node;
    return nullptr;
}

// Whether a patch name holds every word of the search, case ignored.
bool holdsEvery(const QString& name, const QStringList& words)
{
    // An empty word list passes every name, since all_of holds on an empty range; searchLibrary
    // only calls this with at least one word.
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return name.contains(w, Qt::CaseInsensitive); });
}
} // namespace

// ---------------------------------------------------------------- menus

void SimLogic::installLibrary()
{
    // The Library item records its title as it reads when pressed.
    const QString view = L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
    // Records the item's title as it reads at the moment of the press, such as "View > Show
    // Library". The shown state flips only after the command delay.
    m_libraryItem->actions.insert(ax::Press, [this, view](Node& item) {
        m_pressed << view + QStringLiteral(" > ") + item.title();
        later(m_options.delays.command, [this] { setLibraryShown(!m_libraryShown); });
        return AxStatus::Success;
    });
    refreshLibraryItem();

    // The Track menu: New Software Instrument Track acts; Delete Track follows.
    const QString track = L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista"));
    const QString newTitle = L3(QStringLiteral("Nouvelle piste d’instrument logiciel"), QStringLiteral("New Software Instrument Track"),
                                QStringLiteral("Nueva pista de instrumento de software"));
    // Only when the Track menu already holds the item are its actions swapped for those of a
    // freshly made item that calls newTrack. Delete Track is added either way.
    if (const NodePtr item = this->item({track, newTitle}))
        item->actions = makeItem(newTitle, track, [this](Node&) { newTrack(); }, &Delays::command)->actions;
    addMenuItem(track, L3(QStringLiteral("Supprimer la piste"), QStringLiteral("Delete Track"), QStringLiteral("Eliminar pista")),
                [this](Node&) { deleteTracks(); });
}

void SimLogic::refreshLibraryItem()
{
    // With LibraryItem::Library the title stays fixed and a check mark shows the state. With
    // ShowHide the title flips between Hide and Show and never carries a mark. Any other form
    // always reads Show Library but still gets the check mark while the Library is shown.
    const bool form = m_options.libraryItem == LibraryItem::ShowHide;
    if (m_options.libraryItem == LibraryItem::Library)
        m_libraryItem->attrs.insert(ax::Title, L3(QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca")));
    else if (form && m_libraryShown)
        m_libraryItem->attrs.insert(ax::Title, L3(QStringLiteral("Masquer la bibliothèque"), QStringLiteral("Hide Library"), QStringLiteral("Ocultar biblioteca")));
    else
        m_libraryItem->attrs.insert(ax::Title, L3(QStringLiteral("Afficher la bibliothèque"), QStringLiteral("Show Library"), QStringLiteral("Mostrar biblioteca")));
    if (m_libraryShown && !form)
        m_libraryItem->attrs.insert(ax::MenuItemMarkChar, kCheck);
    else
        m_libraryItem->attrs.remove(ax::MenuItemMarkChar);
}

// ---------------------------------------------------------------- the Library pane

NodePtr SimLogic::makeLibraryBrowser()
{
    // pane > split group > browser > search bar > field: the result list lies
    // four parents above the field.
    const QString placeholder = L3(QStringLiteral("Rechercher des sons"), QStringLiteral("Search Sounds"), QStringLiteral("Buscar sonidos"));
    El field = m_options.library.field == SearchFieldRole::TextField
                   ? El(QStringLiteral("AXTextField")).subrole(QStringLiteral("AXSearchField"))
                   : El(QStringLiteral("AXSearchField"));
    // The field starts empty with an empty selection range, so a later SelectedText set inserts at
    // position 0.
    field.attr(ax::PlaceholderValue, placeholder).value(QString()).attr(ax::SelectedTextRange, AxRange{}).editable().frame({8, 108, 194, 22});
    m_libraryField = field;
    // Answers only Focused, SelectedTextRange, SelectedText and Value. Every other attribute is
    // reported as unsupported, and a value of the wrong type as an illegal argument.
    m_libraryField->onSet = [this](Node& f, const QString& name, const AxValue& value) {
        const QString* text = std::get_if<QString>(&value);
        if (name == ax::Focused) {
            const bool* on = std::get_if<bool>(&value);
            if (!on)
                return AxStatus::IllegalArgument;
            // Unfocusing clears the app's focus only when this field holds it, so another
            // element's focus is left alone.
            if (*on)
                m_app->focused = f.weak_from_this();
            else if (m_app->focused.lock().get() == &f)
                m_app->focused.reset();
            return AxStatus::Success;
        }
        if (name == ax::SelectedTextRange) {
            const AxRange* r = std::get_if<AxRange>(&value);
            if (!r)
                return AxStatus::IllegalArgument;
            const qint64 size = f.text(ax::Value).size();
            // The range is clamped to the text. For "abc" (size 3) and a range {5, 2}, from
            // becomes 3 and the length is clamped to 0, giving {3, 0}.
            const qint64 from = std::clamp<qint64>(r->location, 0, size);
            f.attrs.insert(ax::SelectedTextRange, AxRange{from, std::clamp<qint64>(r->length, 0, size - from)});
            return AxStatus::Success;
        }
        if (name == ax::SelectedText) {
            // As if typed over the selection: the search follows.
            if (!text)
                return AxStatus::IllegalArgument;
            QString current = f.text(ax::Value);
            const AxValue stored = f.attrs.value(ax::SelectedTextRange);
            // With no stored range, the text is inserted at the end.
            AxRange r{current.size(), 0};
            if (const AxRange* sel = std::get_if<AxRange>(&stored))
                r = *sel;
            const qint64 from = std::clamp<qint64>(r.location, 0, current.size());
            // For example, a value of "pian", a selection of {4, 0} and text "o" give "piano", a
            // caret at {5, 0} and a search for "piano".
            current.replace(from, std::clamp<qint64>(r.length, 0, current.size() - from), *text);
            f.attrs.insert(ax::Value, current);
            f.attrs.insert(ax::SelectedTextRange, AxRange{from + text->size(), 0});
            searchLibrary(current);
            return AxStatus::Success;
        }
        if (name == ax::Value) {
            // The text changes; nothing is searched until confirmed.
            if (!text)
                return AxStatus::IllegalArgument;
            f.attrs.insert(ax::Value, *text);
            f.attrs.insert(ax::SelectedTextRange, AxRange{text->size(), 0});
            return AxStatus::Success;
        }
        return AxStatus::AttributeUnsupported;
    };
    // Confirm is one way a Value set turns into a search; Return in onKey is the other.
    m_libraryField->actions.insert(ax::Confirm, [this](Node& f) {
        searchLibrary(f.text(ax::Value));
        return AxStatus::Success;
    });
    // KeyUp is consumed, and other non-KeyDown events are not. Return without modifiers searches
    // the current text. Delete without text drops the last character. Text typed without Command
    // or Control is appended. Anything else is left to others.
    m_libraryField->onKey = [this](Node& f, const InputEvent& e) {
        if (e.kind != EventKind::KeyDown)
            return e.kind == EventKind::KeyUp;
        QString value = f.text(ax::Value);
        if (e.keyCode == keys::Return && e.flags == 0) {
            searchLibrary(value);
            return true;
        }
        if (e.keyCode == keys::Delete && e.text.isEmpty())
            value.chop(1);
        else if (!e.text.isEmpty() && !(e.flags & (keys::CommandFlag | keys::ControlFlag)))
            value += e.text;
        else
            return false;
        f.attrs.insert(ax::Value, value);
        f.attrs.insert(ax::SelectedTextRange, AxRange{value.size(), 0});
        // Each edit searches at once; searchLibrary's counter makes only the last of quick edits
        // show.
        searchLibrary(value);
        return true;
    };
    escapeLeavesField(m_libraryField);

    m_results = El(QStringLiteral("AXOutline"))
                    .description(L3(QStringLiteral("Résultats"), QStringLiteral("Results"), QStringLiteral("Resultados")))
                    .frame({0, kRowTop, kLibraryWidth, 640});
    return El(QStringLiteral("AXSplitGroup"))
        .frame({0, 100, kLibraryWidth, 720})
        .add(El(kGroup)
                 .frame({0, 100, kLibraryWidth, 720})
                 .add(El(kGroup).frame({0, 100, kLibraryWidth, 36}).add(m_libraryField))
                 .add(El(QStringLiteral("AXScrollArea")).frame({0, kRowTop, kLibraryWidth, 640}).add(m_results)));
}

void SimLogic::layoutBesideLibrary()
{
    const QString mixer = L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador"));
    for (const ProjectPtr& p : m_projects) {
        const NodePtr window = p->tracksWindow;
        // The shift equals the Library width only while the pane is attached to this project's
        // window, otherwise it is 0.
        const double shift = m_libraryPane && m_libraryPane->parent.lock() == window ? kLibraryWidth : 0;
        // The inspector is moved so its left edge lands at shift. Its left of 0 with a shift of
        // 210 moves it 210 right; hiding moves it back. Calling this again changes nothing.
        if (const NodePtr inspector = childHolding(window, p->nameField); inspector && inspector->frame)
            shiftX(*inspector, shift - inspector->frame->left());
        QRectF area = m_options.tracks.area.translated(shift, 0);
        for (const NodePtr& c : window->children)
            if (c->role() == kGroup && c->text(ax::Description) == mixer && c->frame) {
                // Each mixer group's left edge is set to 210 plus the shift.
                shiftX(*c, kMixerLeft + shift - c->frame->left());
                // The tracks area ends where the pane begins.
                area.setBottom(std::min(area.bottom(), c->frame->top()));
            }
        p->tracks->setAreaFrame(area);
    }
}

NodePtr SimLogic::libraryField() const
{
    std::lock_guard lock(m_desktop.mutex());
    // The field is returned only while the Library shows and a project is in front; otherwise the
    // result is null.
    return m_libraryShown && front() ? m_libraryField : nullptr;
}

QList<NodePtr> SimLogic::libraryRows() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_results->children;
}

QStringList SimLogic::loadedPatches() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_loaded;
}

void SimLogic::searchLibrary(const QString& text)
{
    // The rows follow the last search; one made while the index loads finds nothing.
    const quint64 search = ++m_searches;
    // Within indexLoading ms of launch, nothing is found. With indexLoading 2000, a launch at 1000
    // and a search at 2500, the search is loading and the rows are emptied.
    const bool loading = m_desktop.clock().monotonicMs() < m_launchedAtMs + m_options.library.indexLoading.count();
    QStringList names;
    // The text is simplified and then split, so "  grand   piano " gives ["grand", "piano"]. Empty
    // text gives no words and clears the rows.
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!loading && !words.isEmpty())
        for (const QString& name : libraryCatalogue())
            if (holdsEvery(name, words))
                names << name;
    // Typing "p" then "pi" quickly queues two callbacks; the first finds m_searches advanced and
    // drops its names.
    later(m_options.library.search, [this, search, names] {
        if (search == m_searches)
            showResults(names);
    });
}

void SimLogic::showResults(const QStringList& names)
{
    // The child list is copied before removing, since removeChild changes m_results->children.
    const auto rows = m_results->children;
    for (const NodePtr& r : rows)
        m_results->removeChild(r);
    const double left = m_results->frame ? m_results->frame->left() : 0;
    double top = m_results->frame ? m_results->frame->top() : kRowTop;
    for (const QString& name : names) {
        const QRectF frame(left, top, kLibraryWidth, kRowHeight);
        // Each row starts unselected. Its static text is inset 24 points from the left and 3 from
        // the top and bottom, inside a cell that has the row's frame.
        NodePtr row = El(kRow).attr(ax::Selected, false).frame(frame).add(
            El(QStringLiteral("AXCell")).frame(frame).add(El(QStringLiteral("AXStaticText")).value(name).frame(frame.adjusted(24, 3, -4, -3))));
        // Setting Selected to true chooses the row: it selects only this row and loads its patch.
        // False just clears this row. refusesRowSelection makes both fail.
        row->onSet = [this](Node& r, const QString& attribute, const AxValue& value) {
            if (attribute != ax::Selected)
                return AxStatus::AttributeUnsupported;
            const bool* on = std::get_if<bool>(&value);
            if (!on)
                return AxStatus::IllegalArgument;
            if (m_options.library.refusesRowSelection)
                return AxStatus::Failure;
            if (*on)
                chooseRow(r);
            else
                r.attrs.insert(ax::Selected, false);
            return AxStatus::Success;
        };
        row->onClick = [this](Node& r, const InputEvent&) { chooseRow(r); };
        m_results->add(row);
        top += kRowHeight;
    }
}

void SimLogic::chooseRow(Node& row)
{
    // Exactly the chosen row ends up selected; every other row is set to false.
    for (const NodePtr& r : m_results->children)
        r->attrs.insert(ax::Selected, r.get() == &row);
    const NodePtr text = row.find(QStringLiteral("AXStaticText"));
    const QString patch = text ? text->text(ax::Value) : QString();
    // Logic loads the patch on the track selected when it gets to it.
    later(m_options.library.load, [this, patch] {
        const ProjectPtr p = front();
        if (!p || patch.isEmpty())
            return;
        const QList<int> selected = p->tracks->selected();
        if (selected.isEmpty())
            return;
        QList<SimTracks::Track> tracks = p->tracks->tracks();
        // The chosen track is renamed to the patch before loadPatchOn sees it.
        tracks[selected.first()].name = patch;
        loadPatchOn(tracks[selected.first()], patch);
        p->tracks->setTracks(tracks);
        // The previous selection is applied again after the track list is replaced.
        p->tracks->select(selected);
        m_loaded << patch;
    });
}

// ---------------------------------------------------------------- new and deleted tracks

void SimLogic::newTrack()
{
    const ProjectPtr p = front();
    if (!p || !m_options.library.addsTracks)
        return;
    SimTracks& t = *p->tracks;
    QList<SimTracks::Track> tracks = t.tracks();
    const QList<int> selected = t.selected();
    // With nothing selected, the new track is appended at the end at level 0.
    qsizetype at = tracks.size();
    int level = 0;
    // Otherwise it goes after the last selected track and its members, at that track's level.
    // Track 2 selected with members [3, 4] puts the new track at index 5.
    if (!selected.isEmpty()) {
        const int s = selected.last();
        level = tracks.at(s).level;
        const QList<int> members = t.members(s);
        at = (members.isEmpty() ? s : members.last()) + 1;
    }
    // Only names of the exact form "Inst N" count. With "Inst 1" and "Inst 3" present, the new
    // track is "Inst 4"; with none, it is "Inst 1".
    static const QRegularExpression numbered = Regex::make(QStringLiteral("^Inst (\\d+)$"));
    int highest = 0;
    for (const SimTracks::Track& track : tracks)
        if (const QRegularExpressionMatch m = numbered.match(track.name); m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    tracks.insert(at, SimTracks::Track{.name = QStringLiteral("Inst %1").arg(highest + 1), .level = level});
    t.setTracks(tracks);
    t.select({int(at)});
    // Logic scrolls the new track into view.
    if (const std::optional<QRectF> header = t.headerFrame(int(at))) {
        const QRectF area = t.areaFrame();
        if (header->bottom() > area.bottom())
            t.scrollTo(t.offset() + header->bottom() - area.bottom());
        else if (header->top() < area.top())
            t.scrollTo(t.offset() - (area.top() - header->top()));
    }
}

void SimLogic::deleteTracks()
{
    const ProjectPtr p = front();
    if (!p)
        return;
    SimTracks& t = *p->tracks;
    QList<int> gone = t.selected();
    if (gone.isEmpty())
        return;
    // Members of each selected track join the list. Sorting and removing duplicates keeps each
    // index once; for selected {1, 4}, where track 1 holds 2, the list is {1, 2, 4}.
    for (const int s : t.selected())
        gone << t.members(s);
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    QList<SimTracks::Track> tracks = t.tracks();
    // Removal runs from the highest index down, so the lower indices still to be removed stay
    // valid.
    for (auto it = gone.crbegin(); it != gone.crend(); ++it)
        tracks.removeAt(*it);
    t.setTracks(tracks);
    if (!tracks.isEmpty())
        t.select({int(std::min<qsizetype>(gone.first(), tracks.size() - 1))});
}

// ---------------------------------------------------------------- the Setting button and a dead main window

void SimLogic::addSettingButton(const ProjectPtr& project)
{
    // The button joins the name field's parent at a fixed frame. Without that parent, nothing is
    // added.
    const NodePtr inspector = project->nameField->parent.lock();
    if (!inspector)
        return;
    inspector->add(El(QStringLiteral("AXButton"))
                       .title(L3(QStringLiteral("Réglage"), QStringLiteral("Setting"), QStringLiteral("Ajuste")))
                       .help(L3(QStringLiteral("Bouton reglage"), QStringLiteral("Setting button"), QStringLiteral("Boton ajuste")))
                       .frame({20, 146, 160, 18}));
}

NodePtr SimLogic::settingButton() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    if (!p)
        return nullptr;
    const NodePtr inspector = p->nameField->parent.lock();
    if (!inspector)
        return nullptr;
    // The button is found by its help text in the current language, not by its title.
    for (const NodePtr& c : inspector->children)
        if (c->role() == QLatin1String("AXButton") && !c->text(ax::Help).isEmpty()
            && c->text(ax::Help) == L3(QStringLiteral("Bouton reglage"), QStringLiteral("Setting button"), QStringLiteral("Boton ajuste")))
            return c;
    return nullptr;
}

void SimLogic::setMainWindowDead(bool dead)
{
    std::lock_guard lock(m_desktop.mutex());
    // Reviving detaches the twin and puts the real window back into the app and in front, provided
    // its project still exists. Without a twin, nothing happens.
    if (!dead) {
        if (!m_deadTwin)
            return;
        m_deadTwin->detach();
        m_deadTwin = nullptr;
        if (const ProjectPtr p = m_deadProject.lock()) {
            m_app->element->add(p->tracksWindow);
            m_desktop.raise(p->tracksWindow);
        }
        return;
    }
    const ProjectPtr p = front();
    // Only one twin exists at a time, and only for a front project.
    if (m_deadTwin || !p)
        return;
    // Its title and frame answer; inside, one empty group.
    const NodePtr real = p->tracksWindow;
    m_deadTwin = El(QStringLiteral("AXWindow"))
                     .subrole(QStringLiteral("AXStandardWindow"))
                     .title(real->title())
                     .frame(real->frame.value_or(QRectF()))
                     .attr(ax::Main, true)
                     .add(El(kGroup).frame(real->frame.value_or(QRectF())));
    m_deadProject = p;
    // The real window leaves the tree and the twin stands in its place as the project's window, so
    // readers meet only its title, frame, main flag and an empty group.
    real->detach();
    addProjectWindow(p, m_deadTwin);
}

} // namespace tt::sim
