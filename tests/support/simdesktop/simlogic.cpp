/*
 * Simulates a localized music application on a SimDesktop for tests. It builds the menu bar,
 * project windows with their track lists, output and search popups, alerts, a library pane and a
 * patch save sheet, and writes project and patch files stamped with the desktop's virtual clock.
 * Public entry points take the desktop mutex, and helpers they call lock it again, so that mutex
 * must allow re-entry by the same thread. Deferred work goes through later(), which runs on the
 * virtual clock and is dropped once this object or its app is gone. Open projects live in
 * m_projects; front() picks the active one, and opening or closing a project rebuilds the Window
 * menu and refreshes which items are enabled.
 */
#include "simdesktop/simlogic.h"

#include "platform/roots.h"
#include "project/orchestral.h"
#include "support/logicfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tt::sim {

using namespace std::chrono_literals;

namespace {
// Accessibility role names of the simulated tree; menus, items and popups are found by comparing a
// node's role with these, not by title alone.
const QString kMenuBar = QStringLiteral("AXMenuBar");
const QString kBarItem = QStringLiteral("AXMenuBarItem");
const QString kMenu = QStringLiteral("AXMenu");
const QString kItem = QStringLiteral("AXMenuItem");
const QString kWindow = QStringLiteral("AXWindow");
const QString kButton = QStringLiteral("AXButton");

// The data file of a package always sits under alternative 000, e.g. "/x/Song" gives
// "/x/Song/Alternatives/000/ProjectData".
QString dataPath(const QString& package)
{
    return package + QStringLiteral("/Alternatives/000/ProjectData");
}

// Writes in place, as Logic does (no temporary beside it), dated in virtual time.
bool writeDated(const QString& path, const QByteArray& bytes, const QDateTime& date)
{
    // Parent folders are created first, so a package that has no Alternatives folder yet can still
    // be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // ok needs both a complete write and a successful flush; flushing before the date is set keeps
    // buffered bytes from being written at close and stamping the real time over the virtual one.
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
    return ok;
}
} // namespace

// Runs entirely under the desktop lock; the menus are built now but attached only when the launch
// delay has passed.
SimLogic::SimLogic(SimDesktop& desktop, Options options)
    : m_desktop(desktop)
    , m_options(std::move(options))
{
    std::lock_guard lock(m_desktop.mutex());
    // Registers the app on the desktop; m_app stays owned by the desktop and is used by every
    // method below.
    m_app = &m_desktop.addApp(BundleId, QStringLiteral("Logic Pro"), m_options.bundlePath);
    m_app->version = m_options.version;
    // The menu bar is made now and shows once the launch ends.
    m_menuBar = El(kMenuBar);

    const QString file = L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo"));
    // Bar items are appended in creation order, so the application menu comes first, then File
    // (created by the next call), Track, View and Window.
    barItem(QStringLiteral("Logic Pro"));
    addMenuItem(file, L3(QStringLiteral("Nouveau…"), QStringLiteral("New…"), QStringLiteral("Nuevo…")));
    // Save goes through makeItem, so a press is recorded at once and save() runs after the command
    // delay.
    m_saveItem = addMenuItem(file, L3(QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar")),
                             [this](Node&) { save(); });
    // Labels may carry three full stops and no-break spaces as well as "…" and "’".
    m_saveAsItem = addMenuItem(file, L3(QStringLiteral("Enregistrer\u00A0sous..."), QStringLiteral("Save As..."),
                                        QStringLiteral("Guardar como...")));
    // Built with makeItem directly instead of addMenuItem so that Close Project waits for the
    // close delay rather than the command delay; the File menu already exists from the calls
    // above.
    m_closeItem = menu(file)->add(makeItem(L3(QStringLiteral("Fermer le projet"), QStringLiteral("Close Project"), QStringLiteral("Cerrar proyecto")),
                                           file, [this](Node&) { closeProject(); }, &Delays::close));
    addMenuItem(L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                L3(QStringLiteral("Nouvelle piste d’instrument logiciel"), QStringLiteral("New Software Instrument Track"),
                   QStringLiteral("Nueva pista de instrumento de software")));
    addMenuItem(L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                L3(QStringLiteral("Attribuer une couleur de piste…"), QStringLiteral("Assign Track Color…"),
                   QStringLiteral("Asignar color de pista…")),
                [this](Node&) { openPalette(); });
    // The View item's wording depends on the option, e.g. "Library" or "Show Library" in English;
    // both toggle the same pane.
    const QString libraryLabel =
        m_options.libraryItem == LibraryItem::Library
            ? L3(QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca"))
            : L3(QStringLiteral("Afficher la bibliothèque"), QStringLiteral("Show Library"), QStringLiteral("Mostrar biblioteca"));
    m_libraryItem = addMenuItem(L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")), libraryLabel,
                                [this](Node&) { setLibraryShown(!m_libraryShown); });
    // The Window menu is created empty here and filled by rebuildWindowMenu below.
    barItem(L3(QStringLiteral("Fenêtre"), QStringLiteral("Window"), QStringLiteral("Ventana")));
    // Sets the menu label and creates the library pane, which stays detached because no project is
    // open yet.
    setLibraryShown(false);

    m_app->onKey = [this](Node&, const InputEvent& e) {
        // flags must equal CommandFlag exactly, so Shift-Command-S or Option-Command-S do not
        // save.
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::S && e.flags == keys::CommandFlag) {
            // The shortcut of File › Save: nothing without a project.
            if (front())
                later(m_options.delays.command, [this] { save(); });
        } else if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape) {
            // Escape closes every popup menu directly under the app, whatever has focus.
            closePopups();
        }
        // Every key is reported as handled, including ones that do nothing.
        return true;
    };
    // Only the first URL of an open request is used; the package opens after the launch and open
    // delays.
    m_app->onOpen = [this](const QList<QUrl>& urls) { requestOpen(urls.first().toLocalFile()); };
    installImport();
    installMixer();
    installLibrary();
    installChores();
    installStacks();
    installTrackList();
    installIconPicker();
    // Must follow the Window bar item's creation, since it looks that menu up by title.
    rebuildWindowMenu();

    // Kept so requestOpen can wait out whatever remains of the launch before opening a package.
    m_launchedAtMs = m_desktop.clock().monotonicMs() + m_options.delays.launch.count();
    // At launch end the menu bar appears, then a project opens or the chooser shows, and only then
    // are the items' enabled states set, so they reflect the project just opened.
    later(m_options.delays.launch, [this] {
        m_app->element->add(m_menuBar);
        if (m_options.projectOpen)
            openProject(m_options.projectName, m_options.packagePath);
        else if (m_options.chooserAtLaunch)
            showProjectChooser();
        refreshItems();
    });
}

SimLogic::~SimLogic()
{
    // Its elements call back into this object: Logic goes with it.
    m_desktop.quit(*m_app);
}

void SimLogic::later(std::chrono::milliseconds delay, std::function<void()> fn)
{
    // m_alive expires when this object is destroyed; a scheduled callback holding only this weak
    // copy returns before touching this.
    const std::weak_ptr<int> alive = m_alive;
    auto run = [this, alive, fn = std::move(fn)] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_desktop.mutex());
        // Callbacks also stop once the desktop marks the app terminated, e.g. after quit.
        if (!m_app->terminated)
            fn();
    };
    // A zero or negative delay runs at once, inside the caller's own lock, which is why the lock
    // taken in run must be re-entrant.
    if (delay.count() <= 0)
        run();
    else
        m_desktop.clock().schedule(delay, std::move(run));
}

NodePtr SimLogic::showProjectChooser()
{
    std::lock_guard lock(m_desktop.mutex());
    // Only one chooser exists: a second call replaces the first; openProject removes it when a
    // project opens.
    if (m_chooser)
        m_chooser->detach();
    m_chooser = m_desktop.addWindow(*m_app, El(kWindow)
                                                .subrole(QStringLiteral("AXStandardWindow"))
                                                .title(L3(QStringLiteral("Choisir un projet"), QStringLiteral("Choose a Project"),
                                                          QStringLiteral("Seleccionar un proyecto")))
                                                .frame({240, 120, 960, 640}));
    return m_chooser;
}

QList<qint32> SimLogic::headerScrolls() const
{
    std::lock_guard lock(m_desktop.mutex());
    // Wheel deltas are recorded when received, before the delayed scroll applies them, so this
    // list can run ahead of the track list.
    return m_headerScrolls;
}

NodePtr SimLogic::submenuItem(const QString& title, std::function<void(const NodePtr& menu)> fill)
{
    // The sub-menu opens when AXSelected is set on its item, and the item's
    // siblings close theirs; a press does nothing.
    NodePtr item = El(kItem).title(title).attr(ax::Selected, false).onPress([this, title](Node&) { m_popupPressed << title; });
    item->onSet = [fill](Node& n, const QString& name, const AxValue& value) {
        const bool* on = std::get_if<bool>(&value);
        // Only AXSelected can be set, and only to a bool; anything else is refused with a status,
        // not an exception.
        if (name != ax::Selected)
            return AxStatus::AttributeUnsupported;
        if (!on)
            return AxStatus::IllegalArgument;
        const auto close = [](Node& i) {
            i.attrs.insert(ax::Selected, false);
            // Copied first because removeChild edits the list being walked.
            const auto menus = i.children;
            for (const NodePtr& m : menus)
                if (m->role() == kMenu)
                    i.removeChild(m);
        };
        // Opening closes every sibling item, and with it their sub-menus, so only one branch is
        // open per level.
        if (*on) {
            if (NodePtr parent = n.parent.lock())
                for (const NodePtr& sibling : parent->children)
                    if (sibling.get() != &n && sibling->role() == kItem)
                        close(*sibling);
            // Re-selecting an already open item keeps its menu; a closed item loses its menu, so
            // fill runs again on the next open and sees current bus names.
            const bool open = std::any_of(n.children.cbegin(), n.children.cend(), [](const NodePtr& c) { return c->role() == kMenu; });
            if (!open)
                fill(n.add(El(kMenu)));
            n.attrs.insert(ax::Selected, true);
        } else {
            close(n);
        }
        return AxStatus::Success;
    };
    return item;
}

// Shortcut with the default pointer position (320, 210); other OutputMenu fields keep their
// defaults.
NodePtr SimLogic::openOutputMenu(int busCount, QChar dash)
{
    OutputMenu options;
    options.busCount = busCount;
    options.dash = dash;
    return openOutputMenu(options, QPointF(320, 210));
}

QString SimLogic::busTitle(int bus) const
{
    const QString name = m_busNames.value(bus);
    // E.g. bus 3 named "Drums" gives "Bus 3 Drums"; without a name it is just "Bus 3".
    return QStringLiteral("Bus %1").arg(bus) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

void SimLogic::fillBuses(const NodePtr& menu, int first, int last, int level, const OutputMenu& options,
                         const std::function<void(const QString&)>& choose)
{
    // Leaf level: no range size for this depth, or a size of zero or less, lists one item per bus
    // from first to last inclusive.
    if (level >= options.ranges.size() || options.ranges.at(level) <= 0) {
        for (int bus = first; bus <= last; ++bus) {
            const QString t = busTitle(bus);
            menu->add(El(kItem).title(t).onPress([this, choose, t](Node&) {
                m_popupPressed << t;
                choose(t);
            }));
        }
        return;
    }
    const int size = options.ranges.at(level);
    // Groups buses into chunks of size, each a sub-menu filled on opening. With busCount 40 and
    // ranges {16}: "Bus 1 – 16", "Bus 17 – 32", "Bus 33 – 40" (min clamps the last), and opening
    // the second lists Bus 17 to Bus 32.
    for (int from = first; from <= last; from += size) {
        const int to = std::min(last, from + size - 1);
        // rangeLabel, when set, overrides the default wording built from the dash option.
        const QString label = options.rangeLabel ? options.rangeLabel(from, to)
                                                 : QStringLiteral("Bus %1 %2 %3").arg(from).arg(options.dash).arg(to);
        // options is copied into each closure so a sub-menu can still be filled after the caller's
        // OutputMenu is gone.
        menu->add(submenuItem(label, [this, from, to, level, options, choose](const NodePtr& sub) {
            fillBuses(sub, from, to, level + 1, options, choose);
        }));
    }
}

NodePtr SimLogic::openOutputMenu(const OutputMenu& options, QPointF at, std::function<void(const QString&)> onChosen)
{
    // The fixed outputs shown above the Bus sub-menu, in the app's language.
    const QStringList outputs{L3(QStringLiteral("Pas de sortie"), QStringLiteral("No Output"), QStringLiteral("Sin salida")),
                              L3(QStringLiteral("Sortie stéréo"), QStringLiteral("Stereo Output"), QStringLiteral("Salida estéreo"))};
    return openSlotMenu(outputs, options, at, std::move(onChosen));
}

NodePtr SimLogic::openSlotMenu(const QStringList& outputs, const OutputMenu& options, QPointF at, std::function<void(const QString&)> onChosen)
{
    std::lock_guard lock(m_desktop.mutex());
    // The top row under the pointer.
    NodePtr popup = El(kMenu).frame({at.x() - 20, at.y() - 10, 240, 400});
    std::weak_ptr<Node> weakPopup = popup;
    // A choice records the title, closes this popup if it is still open, then reports to the
    // caller; a weak pointer so the items inside the popup do not keep it alive.
    auto choose = [this, weakPopup, onChosen](const QString& title) {
        m_chosen << title;
        if (NodePtr p = weakPopup.lock())
            p->detach();
        if (onChosen)
            onChosen(title);
    };
    for (const QString& t : outputs)
        popup->add(El(kItem).title(t).onPress([this, choose, t](Node&) {
            m_popupPressed << t;
            choose(t);
        }));
    // The Bus opener's title is not localized; its buses are built only when it is selected.
    popup->add(submenuItem(QStringLiteral("Bus"), [this, options, choose](const NodePtr& buses) {
        fillBuses(buses, 1, options.busCount, 0, options, choose);
    }));

    if (options.search != MenuSearch::None) {
        // The search field sits just inside the popup's top left corner.
        NodePtr field = El(QStringLiteral("AXTextField")).subrole(QStringLiteral("AXSearchField")).editable().frame({at.x() - 16, at.y() - 8, 232, 20});
        const std::weak_ptr<Node> weakField = field;
        // Focus moves after the search-focus delay, and only if the field is still in the app's
        // tree, so a menu closed meanwhile leaves focus where it was.
        const auto focusLater = [this, weakField] {
            later(m_options.delays.searchFocus, [this, weakField] {
                if (NodePtr f = weakField.lock(); f && f->root() == m_app->element)
                    m_app->focused = f;
            });
        };
        field->onClick = [focusLater](Node&, const InputEvent&) { focusLater(); };
        // Shared by the filter's calls: the first call captures the menu's original rows so an
        // empty search can put them back.
        auto menuItems = std::make_shared<QList<NodePtr>>();
        const int busCount = options.busCount;
        // Filtering replaces the rows by a flat list of matches from the outputs and from every
        // bus, sub-menus included; e.g. "st" in English keeps "Stereo Output". Each new row
        // chooses like the originals.
        searchField(field, weakPopup, choose, [this, menuItems, choose, outputs, busCount](Node& p, const QString& value) {
            if (menuItems->isEmpty())
                for (const NodePtr& c : p.children)
                    if (c->role() == kItem)
                        menuItems->append(c);
            const auto shown = p.children;
            for (const NodePtr& c : shown)
                if (c->role() == kItem)
                    p.removeChild(c);
            // An empty search restores the original rows, Bus opener included, in their first
            // order.
            if (value.isEmpty()) {
                for (const NodePtr& item : *menuItems)
                    p.add(item);
                drawBusHits(p, value);
                return;
            }
            // Every entry of the menu, those of its sub-menus included.
            QStringList entries;
            for (const QString& t : outputs)
                if (t.contains(value, Qt::CaseInsensitive))
                    entries << t;
            for (int bus = 1; bus <= busCount; ++bus)
                if (busFound(bus, value))
                    entries << busTitle(bus);
            for (const QString& t : entries)
                p.add(El(kItem).title(t).onPress([this, choose, t](Node&) {
                    m_popupPressed << t;
                    choose(t);
                }));
            drawBusHits(p, value);
        }, options.emptyReturnCloses);
        // Prepended by hand rather than added, so the field is the first child above the rows; add
        // would append, and parent must then be set explicitly.
        keepOlderText(field);
        popup->children.prepend(field);
        field->parent = popup;
        // With AtOpen the field takes focus without a click; otherwise only a click on it does.
        if (options.search == MenuSearch::AtOpen)
            focusLater();
    }
    // The popup is attached to the app element directly, which is where closePopups looks for it.
    m_app->element->add(popup);
    return popup;
}

QStringList SimLogic::popupPressed() const
{
    std::lock_guard lock(m_desktop.mutex());
    // Titles of every popup row pressed, sub-menu openers included, in press order.
    return m_popupPressed;
}

NodePtr SimLogic::outputSlot() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    // The slot of the front project; null when no project is open.
    return p ? p->outputSlot : nullptr;
}

void SimLogic::nameBus(int bus, const QString& name)
{
    std::lock_guard lock(m_desktop.mutex());
    // Used by busTitle and slotShows; bus menus pick it up when they are next filled, while rows
    // already built keep their titles.
    m_busNames.insert(bus, name);
}

void SimLogic::showBusNamesOnSlots(bool on)
{
    std::lock_guard lock(m_desktop.mutex());
    m_busNamesOnSlots = on;
}

QString SimLogic::slotShows(const QString& routing) const
{
    // With names off the routing shows as given.
    if (!m_busNamesOnSlots)
        return routing;
    // Matches only a routing starting with "Bus" and a number, e.g. "Bus 3 Drums" with bus 3 named
    // "Drums" shows "Drums"; "Bus 30" without a name for 30 stays "Bus 30".
    static const QRegularExpression entree(QStringLiteral("^Bus (\\d+)\\b"));
    const QRegularExpressionMatch m = entree.match(routing);
    if (!m.hasMatch())
        return routing;
    const QString name = m_busNames.value(m.captured(1).toInt());
    return name.isEmpty() ? routing : name;
}

QString SimLogic::stripStereoOutput() const
{
    // An option overrides the shortened stereo label the mixer strip shows.
    if (!m_options.mixer.stereoOutputShows.isEmpty())
        return m_options.mixer.stereoOutputShows;
    return L3(QStringLiteral("Sortie st"), QStringLiteral("Stereo Out"), QStringLiteral("Salida est"));
}

QString SimLogic::inspectorOutputShows(const QString& routing) const
{
    const QString stereo = L3(QStringLiteral("Sortie stéréo"), QStringLiteral("Stereo Output"), QStringLiteral("Salida estéreo"));
    // Routings other than empty or stereo follow the slot's wording, bus names included.
    if (!routing.isEmpty() && routing != stereo)
        return slotShows(routing);
    // Empty and stereo routings both show the stereo label, or the inspector option when set.
    return m_options.inspector.stereoOutputShows.isEmpty() ? stereo : m_options.inspector.stereoOutputShows;
}

QString SimLogic::L3(const QString& fr, const QString& en, const QString& es) const
{
    switch (m_options.language) {
    case Language::French: return fr;
    case Language::English: return en;
    case Language::Spanish: return es;
    }
    // Reached only for a language value outside the three cases; English is the fallback.
    return en;
}

// Find-or-create by title without locking; callers hold the desktop lock. A new bar item gets a
// menu child of the same title.
NodePtr SimLogic::barItem(const QString& title)
{
    for (const NodePtr& c : m_menuBar->children)
        if (c->title() == title)
            return c;
    NodePtr bar = m_menuBar->add(El(kBarItem).title(title));
    bar->add(El(kMenu).title(title));
    return bar;
}

NodePtr SimLogic::menu(const QString& barTitle) const
{
    std::lock_guard lock(m_desktop.mutex());
    // Returns the first menu under the first bar item with that title, or null when there is none.
    for (const NodePtr& c : m_menuBar->children)
        if (c->title() == barTitle)
            for (const NodePtr& m : c->children)
                if (m->role() == kMenu)
                    return m;
    return nullptr;
}

// path is the bar title then item titles down through sub-menus, e.g. {"File", "Save"}; the last
// item reached is returned, null when a step is missing.
NodePtr SimLogic::item(const QStringList& path) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (path.isEmpty())
        return nullptr;
    NodePtr current = menu(path.first());
    NodePtr found;
    for (qsizetype i = 1; i < path.size() && current; ++i) {
        found = nullptr;
        // The scan does not stop at the first match, so among items with the same title the last
        // one wins.
        for (const NodePtr& c : current->children)
            if (c->role() == kItem && c->title() == path[i])
                found = c;
        if (!found)
            return nullptr;
        current = nullptr;
        for (const NodePtr& c : found->children)
            if (c->role() == kMenu)
                current = c;
    }
    return found;
}

NodePtr SimLogic::makeItem(const QString& title, const QString& barTitle, std::function<void(Node&)> onPress,
                           std::chrono::milliseconds Delays::*delay)
{
    // The pressed label joins bar and title, e.g. "File > Save".
    const QString label = barTitle + QStringLiteral(" > ") + title;
    return El(kItem).title(title).attr(ax::Enabled, true).onPress([this, label, onPress, delay](Node& n) {
        // The press is taken at once; the command runs when Logic gets to it.
        m_pressed << label;
        if (!onPress)
            return;
        // A weak pointer so that an item removed before its delay, such as a rebuilt Window menu
        // row, does nothing.
        const std::weak_ptr<Node> weak = n.weak_from_this();
        // delay is a member pointer into Delays, so each item picks its own wait, e.g. command or
        // close.
        later(m_options.delays.*delay, [onPress, weak] {
            if (NodePtr item = weak.lock())
                onPress(*item);
        });
    });
}

NodePtr SimLogic::addMenuItem(const QString& barTitle, const QString& title, std::function<void(Node&)> onPress)
{
    std::lock_guard lock(m_desktop.mutex());
    barItem(barTitle);
    NodePtr m = menu(barTitle);
    // Appends to the end of the bar's menu, so menu order follows call order.
    return m->add(makeItem(title, barTitle, std::move(onPress), &Delays::command));
}

NodePtr SimLogic::addMenuItem(const QStringList& path, std::function<void(Node&)> onPress)
{
    std::lock_guard lock(m_desktop.mutex());
    // A path needs at least a bar title and an item title; shorter paths add nothing and return
    // null.
    if (path.size() < 2)
        return nullptr;
    barItem(path.first());
    NodePtr current = menu(path.first());
    // Every element between the bar and the last is a sub-menu opener: an existing item of that
    // title is reused, otherwise one is created with its menu.
    for (qsizetype i = 1; i + 1 < path.size(); ++i) {
        NodePtr opener;
        for (const NodePtr& c : current->children)
            if (c->role() == kItem && c->title() == path.at(i))
                opener = c;
        if (!opener)
            opener = current->add(El(kItem).title(path.at(i)).attr(ax::Enabled, true).add(El(kMenu).title(path.at(i))));
        current = nullptr;
        for (const NodePtr& c : opener->children)
            if (c->role() == kMenu)
                current = c;
        // An existing opener without a menu is given one so the walk can go on.
        if (!current)
            current = opener->add(El(kMenu).title(path.at(i)));
    }
    // The recorded label names the whole path, e.g. {"View", "Show", "Mixer"} records "View > Show
    // > Mixer".
    return current->add(makeItem(path.last(), path.mid(0, path.size() - 1).join(QStringLiteral(" > ")), std::move(onPress), &Delays::command));
}

void SimLogic::refreshItems()
{
    // Saving and closing need a project.
    const bool project = !m_projects.empty();
    // Enabled whenever any project is open, not only when one is in front; items not created yet
    // are skipped.
    for (const NodePtr& item : {m_saveItem, m_saveAsItem, m_closeItem, m_importItem})
        if (item)
            item->attrs.insert(ax::Enabled, project);
    refreshStackItem();
}

void SimLogic::setLibraryShown(bool shown)
{
    // State first: the label and the pane placement both read m_libraryShown.
    m_libraryShown = shown;
    refreshLibraryItem();
    placeLibraryPane();
}

// Walks each project's windows still attached under the app element and keeps the one with the
// highest stackOrder; with >= a tie goes to the one met later.
SimLogic::ProjectPtr SimLogic::front() const
{
    // The project of Logic's frontmost window shown, else the one opened or
    // brought forward last.
    ProjectPtr best;
    quint64 order = 0;
    for (const ProjectPtr& p : m_projects)
        for (const std::weak_ptr<Node>& weak : p->windows)
            if (NodePtr w = weak.lock(); w && w->parent.lock() == m_app->element && w->stackOrder >= order) {
                order = w->stackOrder;
                best = p;
            }
    // E.g. project A with all windows closed and B's mixer showing: B is front.
    if (best)
        return best;
    if (ProjectPtr current = m_current.lock())
        return current;
    // With no window showing, the project last opened or brought back wins, then the last in the
    // list, then null.
    return m_projects.empty() ? nullptr : m_projects.back();
}

NodePtr SimLogic::addProjectWindow(const ProjectPtr& project, NodePtr window)
{
    // Kept weakly so front() can rank the window and closeProject can close it with the project.
    project->windows << window;
    // The document attribute is set only when documentOf gives a non-empty value.
    if (const QString document = documentOf(*project); !document.isEmpty())
        window->set(ax::Document, document);
    return m_desktop.addWindow(*m_app, window);
}

QStringList SimLogic::projectNames() const
{
    std::lock_guard lock(m_desktop.mutex());
    QStringList names;
    for (const ProjectPtr& p : m_projects)
        names << p->name;
    return names;
}

QString SimLogic::projectName() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->name : QString();
}

NodePtr SimLogic::tracksWindow() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->tracksWindow : nullptr;
}

NodePtr SimLogic::inspectorNameField() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->nameField : nullptr;
}

NodePtr SimLogic::headerArea() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->tracks->area() : nullptr;
}

SimTracks& SimLogic::tracks() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    // Callers must check a project is open first; without one this throws.
    if (!p)
        throw std::logic_error("no project open in the simulated Logic");
    return *p->tracks;
}

QList<SimTracks::Track> SimLogic::tracksOf(const ProjetDirect::Projet& data)
{
    // The main track list: its tracks in track order, named by their Envi; the
    // data tells a stack's main track and the levels, not a folder from a summing
    // stack nor whether it is open.
    const ProjetDirect::Morceaux pistes = ProjetDirect::pistesInstrument(data.morceaux);
    QList<SimTracks::Track> out;
    // A track that heads a stack becomes a summing stack; all others are instrument tracks, each
    // keeping its nesting level.
    for (const ProjetDirect::PisteModele& p : ProjetDirect::modelePistes(pistes, data.morceaux))
        out << SimTracks::Track{.name = p.nom,
                                .kind = p.tete ? SimTracks::Kind::SummingStack : SimTracks::Kind::Instrument,
                                .level = p.niveau};
    return out;
}

const ProjetDirect::Projet& SimLogic::projectData() const
{
    // Without a project a shared empty project is returned, so the reference stays valid.
    static const ProjetDirect::Projet none;
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    return p ? p->data : none;
}

void SimLogic::setProjectData(ProjetDirect::Projet data)
{
    std::lock_guard lock(m_desktop.mutex());
    // Without a project this does nothing; otherwise the track list is rebuilt from the new data
    // at once.
    if (const ProjectPtr p = front()) {
        p->data = std::move(data);
        p->tracks->setTracks(tracksOf(p->data));
    }
}

void SimLogic::bringBack(const ProjectPtr& project)
{
    // Ignores null and projects already closed, e.g. a Window menu row whose project went away.
    if (!project || std::find(m_projects.cbegin(), m_projects.cend(), project) == m_projects.cend())
        return;
    const NodePtr win = project->tracksWindow;
    // A closed tracks window is reattached before it is raised; m_current then makes it the
    // fallback front project.
    if (!win->parent.lock())
        m_app->element->add(win);
    win->onScreen = true;
    win->attrs.insert(ax::Main, true);
    m_desktop.raise(win);
    m_current = project;
}

void SimLogic::rebuildWindowMenu()
{
    // "Open Main Window" brings the front project's tracks window back (disabled
    // without a project); then every open project's tracks window is listed,
    // shown or not, and choosing one brings it back and to the front.
    const QString title = L3(QStringLiteral("Fenêtre"), QStringLiteral("Window"), QStringLiteral("Ventana"));
    // Rebuilt from scratch each time, so rows of closed projects disappear and new ones are
    // appended in opening order.
    NodePtr m = menu(title);
    m->children.clear();
    NodePtr principale = m->add(makeItem(L3(QStringLiteral("Ouvrir la fenêtre principale"), QStringLiteral("Open Main Window"),
                                            QStringLiteral("Abrir ventana principal")),
                                         title, [this](Node&) { bringBack(front()); }, &Delays::command));
    // The first row is enabled only while some project is open.
    principale->attrs.insert(ax::Enabled, !m_projects.empty());
    for (const ProjectPtr& p : m_projects) {
        // Rows hold the project weakly so the menu does not keep a closed project alive.
        const std::weak_ptr<Project> weak = p;
        m->add(makeItem(p->tracksWindow->title(), title, [this, weak](Node&) { bringBack(weak.lock()); }, &Delays::command));
    }
}

void SimLogic::requestOpen(const QString& packagePath)
{
    // Logic opens the package in its own time, once launched; one already open
    // comes forward.
    const std::chrono::milliseconds launching(std::max<qint64>(0, m_launchedAtMs - m_desktop.clock().monotonicMs()));
    later(launching + m_options.delays.open, [this, packagePath] {
        for (const ProjectPtr& p : m_projects)
            if (!p->package.isEmpty() && p->package == packagePath) {
                if (!p->tracksWindow->parent.lock())
                    m_app->element->add(p->tracksWindow);
                m_desktop.raise(p->tracksWindow);
                m_current = p;
                return;
            }
        // The project is named from the file name up to its last dot, e.g. "/a/My.Song.pkg" gives
        // "My.Song".
        openProject(QFileInfo(packagePath).completeBaseName(), packagePath);
    });
}

std::optional<ProjetDirect::Projet> SimLogic::loadProject(const QString& packagePath)
{
    const QString data = dataPath(packagePath);
    // A package without a data file opens as a blank project, and that blank data is written into
    // it dated in virtual time.
    if (!QFileInfo::exists(data)) {
        // A package without data: Logic starts it as a blank project.
        ProjetDirect::Projet blank = test::logic::ProjectBuilder().projet();
        try {
            writeDated(data, ProjetDirect::octetsProjet(blank), m_desktop.clock().now());
        } catch (...) {
            // A throw while encoding or writing the blank data makes the open fail, which shows
            // the alert.
            return std::nullopt;
        }
        return blank;
    }
    try {
        // Any throw while reading yields no data, and openProject then shows the could-not-open
        // alert.
        return ProjetDirect::ouvrirProjet(data);
    } catch (...) {
        return std::nullopt;
    }
}

void SimLogic::openProject(const QString& name, const QString& packagePath)
{
    std::lock_guard lock(m_desktop.mutex());
    // An open project with the same package comes forward instead of opening twice; projects
    // without a package are never matched.
    for (const ProjectPtr& p : m_projects)
        if (!packagePath.isEmpty() && p->package == packagePath) {
            if (!p->tracksWindow->parent.lock())
                m_app->element->add(p->tracksWindow);
            m_desktop.raise(p->tracksWindow);
            m_current = p;
            return;
        }
    auto project = std::make_shared<Project>();
    // An empty package path opens a project with default data and no file to load or save.
    if (!packagePath.isEmpty()) {
        std::optional<ProjetDirect::Projet> data = loadProject(packagePath);
        if (!data) {
            showAlert({L3(QStringLiteral("Le projet « %1 » n’a pas pu être ouvert."), QStringLiteral("The project “%1” could not be opened."),
                          QStringLiteral("No se ha podido abrir el proyecto “%1”."))
                           .arg(name)},
                      {okButton()});
            return;
        }
        project->data = std::move(*data);
    }
    project->name = name;
    project->package = packagePath;
    // The tracks window title, e.g. "Song - Tracks".
    const QString title = name + QStringLiteral(" - ") + L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas"));
    NodePtr close = El(kButton).subrole(QStringLiteral("AXCloseButton")).frame({8, 28, 14, 14});
    SimTracks::Words words;
    words.track = L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista"));
    words.guillemets = m_options.language == Language::French;
    words.list = L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas"));
    words.stackHelp = L3(QStringLiteral("Afficher ou masquer les sous-pistes de la pile de pistes"),
                         QStringLiteral("Show or hide the Track Stack’s subtracks"),
                         QStringLiteral("Mostrar u ocultar las subpistas de la pila de pistas"));
    words.mute = L3(QStringLiteral("Muet"), QStringLiteral("Mute"), QStringLiteral("Silenciar"));
    words.solo = QStringLiteral("Solo");
    const std::weak_ptr<Project> weakProject = project;
    // The wheel callback holds the project weakly, so a scroll arriving after the project closed
    // does nothing.
    project->tracks = std::make_shared<SimTracks>(m_desktop, m_options.tracks, words, [this, weakProject](qint32 delta) {
        // The wheel is taken at once; the list moves when Logic gets to it.
        m_headerScrolls << delta;
        later(m_options.delays.scroll, [weakProject, delta] {
            if (const ProjectPtr p = weakProject.lock())
                p->tracks->wheel(delta);
        });
    });
    // A stack opened or closed, a track dragged: done when Logic gets to it.
    project->tracks->setPace([this](std::function<void()> action) { later(m_options.delays.command, std::move(action)); });
    // A track list given for the package takes precedence over one derived from its data.
    const std::optional<QList<SimTracks::Track>> listed = packagePath.isEmpty() ? std::nullopt : trackList(packagePath);
    project->tracks->setTracks(listed ? *listed : tracksOf(project->data));
    watchStacks(project);
    project->tracksWindow = El(kWindow)
                                .subrole(QStringLiteral("AXStandardWindow"))
                                .title(title)
                                .frame({0, 25, 1440, 875})
                                .attr(ax::Main, true)
                                .attr(ax::CloseButton, handle(close))
                                .add(close)
                                .add(makeInspector(project))
                                .add(project->tracks->area());
    addSettingButton(project);
    // Closing the tracks window leaves the project open, without a window: the
    // Window menu brings it back.
    std::weak_ptr<Node> weak = project->tracksWindow;
    // The close button detaches only the window; the project stays in m_projects.
    close->actions.insert(ax::Press, [weak](Node&) {
        if (NodePtr w = weak.lock())
            w->detach();
        return AxStatus::Success;
    });
    // Opening any project removes the chooser.
    if (m_chooser) {
        m_chooser->detach();
        m_chooser = nullptr;
    }
    // Added and made current before addProjectWindow and placeLibraryPane so front() already
    // returns it and the library pane moves into its window.
    m_projects.push_back(project);
    m_current = project;
    addProjectWindow(project, project->tracksWindow);
    placeLibraryPane();
    rebuildWindowMenu();
    refreshItems();
}

void SimLogic::closeProject()
{
    std::lock_guard lock(m_desktop.mutex());
    // Only the front project closes, with every window recorded for it.
    const ProjectPtr project = front();
    if (!project)
        return;
    for (const std::weak_ptr<Node>& weak : project->windows)
        if (NodePtr w = weak.lock())
            w->detach();
    m_projects.erase(std::remove(m_projects.begin(), m_projects.end(), project), m_projects.end());
    placeLibraryPane();
    rebuildWindowMenu();
    refreshItems();
}

void SimLogic::save()
{
    std::lock_guard lock(m_desktop.mutex());
    // Counted for every save command, even when nothing is written because there is no project or
    // no package.
    ++m_saves;
    const ProjectPtr project = front();
    if (!project || project->package.isEmpty())
        return;
    const QString data = dataPath(project->package);
    const QString bak = data + QStringLiteral(".bak");
    QByteArray bytes;
    try {
        // The data is rebuilt from the stored data and the current track list; if that throws,
        // nothing is written and no backup is made.
        ProjetDirect::Projet shown = dataShown(project->data, project->tracks->tracks());
        bytes = ProjetDirect::octetsProjet(shown);
        project->data = std::move(shown);
    } catch (...) {
        return;
    }
    // A stale backup is replaced by a copy of the current file, which stays beside it from now
    // until the save-done delay.
    QFile::remove(bak);
    QFile::copy(data, bak);
    // The write happens after saveWrite and the backup is removed after saveDone, so a watcher can
    // see the backup and then the new file in between.
    later(m_options.delays.saveWrite, [this, data, bytes] { writeDated(data, bytes, m_desktop.clock().now()); });
    later(m_options.delays.saveDone, [bak] { QFile::remove(bak); });
}

NodePtr SimLogic::showMixer(bool closeButton)
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    // Without a project the title starts with " - " and the window is not tied to any project.
    const QString title = (project ? project->name : QString()) + QStringLiteral(" - ")
                        + L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador"));
    NodePtr window = El(kWindow).subrole(QStringLiteral("AXStandardWindow")).title(title).frame({40, 80, 1200, 600});
    if (closeButton)
        withCloseButton(window, {48, 83, 14, 14});
    return project ? addProjectWindow(project, window) : m_desktop.addWindow(*m_app, window);
}

NodePtr SimLogic::withCloseButton(NodePtr window, const QRectF& frame)
{
    NodePtr close = El(kButton).subrole(QStringLiteral("AXCloseButton")).frame(frame);
    // The button is linked as the window's close button attribute as well as added as a child.
    window->attrs.insert(ax::CloseButton, handle(close));
    window->add(close);
    // Weak, since the button lives inside the window and a strong capture would keep the window
    // alive through its own child.
    std::weak_ptr<Node> weak = window;
    close->actions.insert(ax::Press, [weak](Node&) {
        if (NodePtr w = weak.lock())
            w->detach();
        return AxStatus::Success;
    });
    return window;
}

NodePtr SimLogic::showRegionWindow(const QString& region)
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    // E.g. "Song - Verse - Region" with a project, "Verse - Region" without.
    const QString title = (project ? project->name + QStringLiteral(" - ") : QString()) + region + QStringLiteral(" - ")
                        + L3(QStringLiteral("Région"), QStringLiteral("Region"), QStringLiteral("Pasaje"));
    NodePtr window = withCloseButton(El(kWindow).subrole(QStringLiteral("AXStandardWindow")).title(title).frame({100, 200, 900, 400}),
                                     {108, 228, 14, 14});
    window->add(El(QStringLiteral("AXGroup")).frame({100, 240, 900, 360}));
    return project ? addProjectWindow(project, window) : m_desktop.addWindow(*m_app, window);
}

NodePtr SimLogic::showAlert(const QStringList& texts, const QStringList& buttons, const QString& subrole, std::optional<qsizetype> defaultButton)
{
    std::lock_guard lock(m_desktop.mutex());
    // Alerts are modal and titleless, with one static text per entry of texts.
    El alert = El(kWindow).subrole(subrole).title(QString()).frame({500, 300, 460, 200}).modal();
    for (const QString& t : texts)
        alert.add(El(QStringLiteral("AXStaticText")).value(t));
    NodePtr window = alert.node();
    std::weak_ptr<Node> weak = window;
    // Buttons are laid from right to left: the first at x 860, the second at 760, and so on.
    qreal x = 860;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QString b = buttons.at(i);
        // A press records the answer and closes the alert.
        const NodePtr button = El(kButton).title(b).frame({x, 460, 90, 24}).onPress([this, weak, b](Node&) {
            m_alertAnswers << b;
            if (NodePtr w = weak.lock())
                w->detach();
        });
        alert.add(button);
        // defaultButton is an index into buttons; one out of range marks no default.
        if (defaultButton && *defaultButton == i)
            window->attrs.insert(ax::DefaultButton, handle(button));
        x -= 100;
    }
    return m_desktop.addWindow(*m_app, window);
}

QString SimLogic::okButton() const
{
    return L3(QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Aceptar"));
}

void SimLogic::searchField(const NodePtr& field, const std::weak_ptr<Node>& popup, std::function<void(const QString&)> choose,
                           std::function<void(Node& popup, const QString& value)> filter, bool emptyReturnCloses)
{
    // Set by Down and cleared by typing; Return chooses only while it is set.
    auto highlighted = std::make_shared<bool>(false);
    field->onKey = [this, popup, highlighted, choose, filter, emptyReturnCloses](Node& f, const InputEvent& e) {
        // A key-up carrying text is swallowed; other non-key-down events are passed on.
        if (e.kind == EventKind::KeyUp && !e.text.isEmpty())
            return true;
        if (e.kind != EventKind::KeyDown)
            return false;
        const NodePtr p = popup.lock();
        const bool erase = e.keyCode == keys::Delete && e.text.isEmpty();
        // Typing without modifiers edits the field and refilters: "b" then "u" gives "bu"; Delete
        // with no text drops the last character.
        if ((!e.text.isEmpty() || erase) && e.flags == 0) {
            QString value = f.text(ax::Value);
            if (erase)
                value.chop(1);
            else
                value += e.text;
            f.attrs.insert(ax::Value, value);
            *highlighted = false;
            if (p)
                filter(*p, value);
            return true;
        }
        // Text typed with modifiers is not handled here.
        if (!e.text.isEmpty())
            return false;
        if (e.keyCode == keys::Down) {
            *highlighted = true;
            return true;
        }
        // Chooses the first item row left by the filter, e.g. Down then Return after "bu"; the
        // field itself is never chosen since its role is not an item.
        if (e.keyCode == keys::Return && *highlighted) {
            if (p) {
                for (const NodePtr& c : p->children)
                    if (c->role() == kItem) {
                        choose(c->title());
                        return true;
                    }
                // With no row left, Return closes the popup only when emptyReturnCloses is set; it
                // is consumed either way.
                if (emptyReturnCloses)
                    p->detach();
            }
            return true;
        }
        // Escape closes every popup, not just this one.
        if (e.keyCode == keys::Escape) {
            closePopups();
            return true;
        }
        return false;
    };
}

NodePtr SimLogic::openPopup(const QStringList& items, bool withSearchField)
{
    std::lock_guard lock(m_desktop.mutex());
    // One 24-point row per item plus one, e.g. three items give a height of 96.
    NodePtr popup = El(kMenu).frame({300, 200, 240, 24.0 * (items.size() + 1)});
    std::weak_ptr<Node> weakPopup = popup;
    auto choose = [this, weakPopup](const QString& title) {
        m_chosen << title;
        if (NodePtr p = weakPopup.lock())
            p->detach();
    };
    NodePtr field;
    if (withSearchField) {
        field = El(QStringLiteral("AXTextField")).subrole(QStringLiteral("AXSearchField")).editable().frame({304, 202, 232, 20});
        // Typing filters the menu: only the items holding the text stay.
        auto all = std::make_shared<QList<NodePtr>>();
        // The filter snapshots the rows on its first call, removes them all, and re-adds those
        // whose title holds the text, case-insensitively and in their original order.
        searchField(field, weakPopup, choose, [all](Node& p, const QString& value) {
            if (all->isEmpty())
                for (const NodePtr& c : p.children)
                    if (c->role() == kItem)
                        all->append(c);
            for (const NodePtr& item : *all)
                p.removeChild(item);
            for (const NodePtr& item : *all)
                if (item->title().contains(value, Qt::CaseInsensitive))
                    p.add(item);
        });
        // Added before the rows, so the field stays first and filtering only ever touches the
        // rows.
        popup->add(field);
    }
    for (const QString& t : items)
        popup->add(El(kItem).title(t).onPress([this, choose, t](Node&) {
            m_popupPressed << t;
            choose(t);
        }));
    m_app->element->add(popup);
    if (field) {
        // The field takes the focus when Logic gets to it, if the menu is still open.
        const std::weak_ptr<Node> weakField = field;
        // Focus moves after the search-focus delay only if the popup is still attached.
        later(m_options.delays.searchFocus, [this, weakField] {
            if (NodePtr f = weakField.lock(); f && f->root() == m_app->element)
                m_app->focused = f;
        });
    }
    return popup;
}

void SimLogic::moveToOtherDesktop(bool activationShowsIt)
{
    m_desktop.moveToOtherDesktop(*m_app, activationShowsIt);
}

void SimLogic::comeBackAfter(std::chrono::milliseconds delay)
{
    // Deferred through later(), so it does not happen if the object is gone first.
    later(delay, [this] { m_desktop.showDesktopOf(*m_app); });
}

bool SimLogic::onOtherDesktop() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_app->otherDesktop;
}

void SimLogic::closePopups()
{
    std::lock_guard lock(m_desktop.mutex());
    // Copied because detach edits the list; only menus directly under the app are closed, not the
    // menu bar's menus.
    const auto children = m_app->element->children;
    for (const NodePtr& c : children)
        if (c->role() == kMenu)
            c->detach();
}

// ---------------------------------------------------------------- Library and patches

QString SimLogic::patchFolder()
{
    return homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument"));
}

void SimLogic::placeLibraryPane()
{
    // The pane is built once and moved between projects' tracks windows afterwards.
    if (!m_libraryPane) {
        const QString save = L3(QStringLiteral("Enregistrer\u2026"), QStringLiteral("Save\u2026"), QStringLiteral("Guardar\u2026"));
        m_libraryPane = El(QStringLiteral("AXGroup"))
                            .description(L3(QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca")))
                            .frame({0, 100, 210, 760})
                            .add(makeLibraryBrowser())
                            .add(El(kButton).title(L3(QStringLiteral("Supprimer"), QStringLiteral("Delete"), QStringLiteral("Eliminar"))).frame({8, 828, 90, 22}))
                            .add(El(kButton).title(save).frame({110, 828, 90, 22}).onPress([this](Node&) {
                                // The save sheet appears after the saveSheet delay; showSaveSheet
                                // then ignores the request if a sheet is open or no project is.
                                later(m_options.delays.saveSheet, [this] { showSaveSheet(); });
                            }));
    }
    // One pane, in the front project's tracks window.
    m_libraryPane->detach();
    if (const ProjectPtr project = front(); m_libraryShown && project)
        project->tracksWindow->add(m_libraryPane);
    layoutBesideLibrary();
}

NodePtr SimLogic::saveSheet() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_saveSheet;
}

QStringList SimLogic::savedPatches() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_savedPatches;
}

void SimLogic::showSaveSheet()
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    // At most one sheet at a time, and none without a project.
    if (m_saveSheet || !project)
        return;
    const QString strip = project->nameField->text(ax::Value);
    // The strip's name, selected: the first key typed replaces it.
    m_nameSelected = true;
    // Only key-downs are handled; all other events are swallowed.
    NodePtr field = El(QStringLiteral("AXTextField")).value(strip).editable().frame({520, 180, 300, 22}).onKey([this](Node& f, const InputEvent& e) {
        if (e.kind != EventKind::KeyDown)
            return true;
        QString value = f.text(ax::Value);
        if (e.keyCode == keys::Return && e.flags == 0) {
            confirmSave();
            return true;
        }
        if (e.keyCode == keys::Escape) {
            closeSaveSheet();
            return true;
        }
        // Editing rules: Command-A selects all; Delete clears a selection, else drops one
        // character; plain typing replaces a selection, else appends. E.g. with "Piano" selected,
        // "K" then "e" gives "Ke", and Delete gives "K".
        if (e.keyCode == keys::A && (e.flags & keys::CommandFlag))
            m_nameSelected = true;
        else if (e.keyCode == keys::Delete && e.text.isEmpty())
            value = m_nameSelected ? QString() : value.chopped(std::min<qsizetype>(1, value.size()));
        else if (!e.text.isEmpty() && !(e.flags & (keys::CommandFlag | keys::ControlFlag)))
            value = m_nameSelected ? e.text : value + e.text;
        else
            return true;
        // Any edit ends the selection; Command-A keeps it.
        if (!(e.keyCode == keys::A && (e.flags & keys::CommandFlag)))
            m_nameSelected = false;
        f.attrs.insert(ax::Value, value);
        return true;
    });
    m_saveSheet = El(QStringLiteral("AXSheet"))
                      .frame({420, 140, 520, 180})
                      .add(El(QStringLiteral("AXStaticText")).value(L3(QStringLiteral("Enregistrer sous :"), QStringLiteral("Save As:"), QStringLiteral("Guardar como:"))))
                      .add(field)
                      .add(El(kButton).title(L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar"))).frame({700, 280, 100, 24}).onPress([this](Node&) {
                          closeSaveSheet();
                      }))
                      .add(El(kButton).title(L3(QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar"))).frame({820, 280, 100, 24}).onPress([this](Node&) {
                          confirmSave();
                      }));
    // The sheet is attached to the front project's tracks window, and the previous focus is kept
    // for closeSaveSheet to restore.
    project->tracksWindow->add(m_saveSheet);
    m_focusBeforeSheet = m_app->focused;
    m_app->focused = field;
}

void SimLogic::confirmSave()
{
    std::lock_guard lock(m_desktop.mutex());
    if (!m_saveSheet || m_saveSheet->find(QStringLiteral("AXSheet")) != m_saveSheet)
        return; // a question is already up
    const NodePtr field = m_saveSheet->find(QStringLiteral("AXTextField"));
    const QString name = field ? field->text(ax::Value) : QString();
    // Blank or whitespace-only names do nothing.
    if (name.trimmed().isEmpty())
        return;
    // The target is a .patch folder named after the typed name, under saveFolderPath().
    const QString folder = joinPath(saveFolderPath(), name + QStringLiteral(".patch"));
    std::weak_ptr<Node> weakSheet = m_saveSheet;
    // Written a little later, unless the sheet went meanwhile.
    const auto saveLater = [this, folder, weakSheet] {
        later(m_options.delays.patchWrite, [this, folder, weakSheet] {
            const NodePtr sheet = weakSheet.lock();
            // Checks the same sheet is still open, so a sheet closed or replaced in the meantime
            // writes nothing.
            if (!sheet || sheet != m_saveSheet)
                return;
            writePatch(folder);
            closeSaveSheet();
        });
    };
    if (!QFileInfo::exists(folder)) {
        saveLater();
        return;
    }
    // The name is taken: Logic asks first (Return answers Cancel).
    later(150ms, [this, name, weakSheet, saveLater] {
        NodePtr sheet = weakSheet.lock();
        if (!sheet || sheet != m_saveSheet)
            return;
        NodePtr question = El(QStringLiteral("AXSheet")).frame({460, 170, 440, 120}).node();
        std::weak_ptr<Node> weakQuestion = question;
        // Dismissing removes the question and gives focus back to the name field.
        const auto dismiss = [this, weakQuestion] {
            if (NodePtr q = weakQuestion.lock())
                q->detach();
            if (m_saveSheet)
                m_app->focused = m_saveSheet->find(QStringLiteral("AXTextField"));
        };
        question->add(El(QStringLiteral("AXStaticText"))
                          .value(L3(QStringLiteral("« %1 » existe déjà. Voulez-vous le remplacer ?"), QStringLiteral("\u201c%1\u201d already exists. Do you want to replace it?"),
                                    QStringLiteral("«%1» ya existe. ¿Quieres reemplazarlo?"))
                                     .arg(name)));
        question->add(El(kButton).title(L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar"))).onPress([dismiss](Node&) { dismiss(); }));
        question->add(El(kButton).title(L3(QStringLiteral("Remplacer"), QStringLiteral("Replace"), QStringLiteral("Reemplazar"))).onPress([saveLater](Node&) {
            saveLater();
        }));
        // Both Return and Escape cancel, and every key is swallowed while the question has focus.
        question->onKey = [dismiss](Node&, const InputEvent& e) {
            if (e.kind == EventKind::KeyDown && (e.keyCode == keys::Return || e.keyCode == keys::Escape))
                dismiss();
            return true;
        };
        sheet->add(question);
        m_app->focused = question;
    });
}

void SimLogic::writePatch(const QString& folder)
{
    // Creates the .patch folder, then writes its #Root.cst file inside.
    QDir().mkpath(folder);
    const QString strip = joinPath(folder, QStringLiteral("#Root.cst"));
    QFile f(strip);
    // If the file cannot be opened, the patch is not recorded in m_savedPatches.
    if (!f.open(QIODevice::WriteOnly))
        return;
    const ProjectPtr project = front();
    // Plain text: the strip name from the inspector field, then an instrument line from the
    // selected instrument, else from the open plugin view, else none.
    QByteArray bytes = "channel strip: " + (project ? project->nameField->text(ax::Value) : QString()).toUtf8() + '\n';
    if (const std::optional<QString> instrument = selectedKontaktInstrument())
        bytes += "Kontakt 8: " + instrument->toUtf8() + '\n';
    else if (m_kontakt)
        bytes += "Kontakt 8: " + m_kontakt->instrument().toUtf8() + '\n';
    f.write(bytes);
    f.flush();
    // Dated in virtual time after the flush so no later write changes the date.
    f.setFileTime(m_desktop.clock().now(), QFileDevice::FileModificationTime);
    f.close();
    m_savedPatches << folder;
}

void SimLogic::closeSaveSheet()
{
    std::lock_guard lock(m_desktop.mutex());
    if (!m_saveSheet)
        return;
    m_saveSheet->detach();
    m_saveSheet = nullptr;
    // Focus goes back to what it was before the sheet opened.
    m_app->focused = m_focusBeforeSheet;
}

std::shared_ptr<SimKontaktView> SimLogic::showKontakt(KontaktViewOptions options, const QString& track)
{
    std::lock_guard lock(m_desktop.mutex());
    // Only one plugin view at a time: the previous one's window is detached first.
    if (m_kontakt && m_kontakt->window())
        m_kontakt->window()->detach();
    NodePtr window = addPluginWindow(track);
    window->frame = QRectF(200, 100, 1000, 680);
    // The view's file dialog uses the app's language; its open button reads the same as the dialog
    // title.
    options.dialogTitle = L3(QStringLiteral("Ouvrir"), QStringLiteral("Open"), QStringLiteral("Abrir"));
    options.openLabel = options.dialogTitle;
    options.cancelLabel = L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar"));
    m_kontakt = SimKontaktView::attach(m_desktop, *m_app, window, std::move(options));
    return m_kontakt;
}

std::shared_ptr<SimKontaktView> SimLogic::kontakt() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_kontakt;
}

} // namespace tt::sim
