#include "simdesktop/simlogic.h"

#include "platform/roots.h"
#include "support/logicfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tt::sim {

using namespace std::chrono_literals;

namespace {
const QString kMenuBar = QStringLiteral("AXMenuBar");
const QString kBarItem = QStringLiteral("AXMenuBarItem");
const QString kMenu = QStringLiteral("AXMenu");
const QString kItem = QStringLiteral("AXMenuItem");
const QString kWindow = QStringLiteral("AXWindow");
const QString kButton = QStringLiteral("AXButton");
const QString kCheck = QStringLiteral("\u2713");

QString dataPath(const QString& package)
{
    return package + QStringLiteral("/Alternatives/000/ProjectData");
}

// Writes in place, as Logic does (no temporary beside it), dated in virtual time.
bool writeDated(const QString& path, const QByteArray& bytes, const QDateTime& date)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
    return ok;
}
} // namespace

SimLogic::SimLogic(SimDesktop& desktop, Options options)
    : m_desktop(desktop)
    , m_options(std::move(options))
{
    std::lock_guard lock(m_desktop.mutex());
    m_app = &m_desktop.addApp(BundleId, QStringLiteral("Logic Pro"), m_options.bundlePath);
    m_app->version = m_options.version;
    m_menuBar = m_app->element->add(El(kMenuBar));

    const QString file = L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo"));
    barItem(QStringLiteral("Logic Pro"));
    addMenuItem(file, L3(QStringLiteral("Nouveau…"), QStringLiteral("New…"), QStringLiteral("Nuevo…")));
    m_saveItem = addMenuItem(file, L3(QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar")),
                             [this](Node&) { save(); });
    // Labels may carry three full stops and no-break spaces as well as "…" and "’".
    m_saveAsItem = addMenuItem(file, L3(QStringLiteral("Enregistrer\u00A0sous..."), QStringLiteral("Save As..."),
                                        QStringLiteral("Guardar como...")));
    m_closeItem = menu(file)->add(makeItem(L3(QStringLiteral("Fermer le projet"), QStringLiteral("Close Project"), QStringLiteral("Cerrar proyecto")),
                                           file, [this](Node&) { closeProject(); }, &Delays::close));
    addMenuItem(L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                L3(QStringLiteral("Nouvelle piste d’instrument logiciel"), QStringLiteral("New Software Instrument Track"),
                   QStringLiteral("Nueva pista de instrumento de software")));
    addMenuItem(L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                L3(QStringLiteral("Attribuer une couleur de piste…"), QStringLiteral("Assign Track Color…"),
                   QStringLiteral("Asignar color de pista…")));
    const QString libraryLabel =
        m_options.libraryItem == LibraryItem::Library
            ? L3(QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca"))
            : L3(QStringLiteral("Afficher la bibliothèque"), QStringLiteral("Show Library"), QStringLiteral("Mostrar biblioteca"));
    m_libraryItem = addMenuItem(L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización")), libraryLabel,
                                [this](Node&) { setLibraryShown(!m_libraryShown); });
    barItem(L3(QStringLiteral("Fenêtre"), QStringLiteral("Window"), QStringLiteral("Ventana")));
    setLibraryShown(false);

    m_app->onKey = [this](Node&, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::S && e.flags == keys::CommandFlag) {
            // The shortcut of File › Save: nothing without a project.
            if (!m_project.isEmpty())
                later(m_options.delays.command, [this] { save(); });
        } else if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape) {
            closePopups();
        }
        return true;
    };
    m_app->onOpen = [this](const QList<QUrl>& urls) { requestOpen(urls.first().toLocalFile()); };

    if (m_options.projectOpen)
        openProject(m_options.projectName, m_options.packagePath);
    else if (m_options.chooserAtLaunch)
        showProjectChooser();
    refreshItems();
}

SimLogic::~SimLogic()
{
    // Its elements call back into this object: Logic goes with it.
    m_desktop.quit(*m_app);
}

void SimLogic::later(std::chrono::milliseconds delay, std::function<void()> fn)
{
    const std::weak_ptr<int> alive = m_alive;
    auto run = [this, alive, fn = std::move(fn)] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_desktop.mutex());
        if (!m_app->terminated)
            fn();
    };
    if (delay.count() <= 0)
        run();
    else
        m_desktop.clock().schedule(delay, std::move(run));
}

NodePtr SimLogic::showProjectChooser()
{
    std::lock_guard lock(m_desktop.mutex());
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
    return m_headerScrolls;
}

NodePtr SimLogic::submenuItem(const QString& title, std::function<void(const NodePtr& menu)> fill)
{
    // The sub-menu opens when AXSelected is set on its item, and the item's
    // siblings close theirs; a press does nothing.
    NodePtr item = El(kItem).title(title).attr(ax::Selected, false).onPress([](Node&) {});
    item->onSet = [fill](Node& n, const QString& name, const AxValue& value) {
        const bool* on = std::get_if<bool>(&value);
        if (name != ax::Selected)
            return AxStatus::AttributeUnsupported;
        if (!on)
            return AxStatus::IllegalArgument;
        const auto close = [](Node& i) {
            i.attrs.insert(ax::Selected, false);
            const auto menus = i.children;
            for (const NodePtr& m : menus)
                if (m->role() == kMenu)
                    i.removeChild(m);
        };
        if (*on) {
            if (NodePtr parent = n.parent.lock())
                for (const NodePtr& sibling : parent->children)
                    if (sibling.get() != &n && sibling->role() == kItem)
                        close(*sibling);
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

NodePtr SimLogic::openOutputMenu(int busCount, QChar dash)
{
    std::lock_guard lock(m_desktop.mutex());
    NodePtr popup = El(kMenu).frame({300, 200, 200, 72});
    std::weak_ptr<Node> weakPopup = popup;
    auto choose = [this, weakPopup](const QString& title) {
        m_chosen << title;
        if (NodePtr p = weakPopup.lock())
            p->detach();
    };
    for (const QString& t : {L3(QStringLiteral("Pas de sortie"), QStringLiteral("No Output"), QStringLiteral("Sin salida")),
                             L3(QStringLiteral("Sortie stéréo"), QStringLiteral("Stereo Output"), QStringLiteral("Salida estéreo"))})
        popup->add(El(kItem).title(t).onPress([choose, t](Node&) { choose(t); }));
    popup->add(submenuItem(QStringLiteral("Bus"), [this, busCount, dash, choose](const NodePtr& ranges) {
        for (int first = 1; first <= busCount; first += 32) {
            const int last = std::min(busCount, first + 31);
            const QString label = QStringLiteral("Bus %1 %2 %3").arg(first).arg(dash).arg(last);
            ranges->add(submenuItem(label, [this, first, last, choose](const NodePtr& buses) {
                for (int bus = first; bus <= last; ++bus) {
                    const QString name = m_busNames.value(bus);
                    const QString t = QStringLiteral("Bus %1").arg(bus) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
                    buses->add(El(kItem).title(t).onPress([choose, t](Node&) { choose(t); }));
                }
            }));
        }
    }));
    m_app->element->add(popup);
    return popup;
}

void SimLogic::nameBus(int bus, const QString& name)
{
    std::lock_guard lock(m_desktop.mutex());
    m_busNames.insert(bus, name);
}

QString SimLogic::L3(const QString& fr, const QString& en, const QString& es) const
{
    switch (m_options.language) {
    case Language::French: return fr;
    case Language::English: return en;
    case Language::Spanish: return es;
    }
    return en;
}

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
    for (const NodePtr& c : m_menuBar->children)
        if (c->title() == barTitle)
            for (const NodePtr& m : c->children)
                if (m->role() == kMenu)
                    return m;
    return nullptr;
}

NodePtr SimLogic::item(const QStringList& path) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (path.isEmpty())
        return nullptr;
    NodePtr current = menu(path.first());
    NodePtr found;
    for (qsizetype i = 1; i < path.size() && current; ++i) {
        found = nullptr;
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
    const QString label = barTitle + QStringLiteral(" > ") + title;
    return El(kItem).title(title).attr(ax::Enabled, true).onPress([this, label, onPress, delay](Node& n) {
        // The press is taken at once; the command runs when Logic gets to it.
        m_pressed << label;
        if (!onPress)
            return;
        const std::weak_ptr<Node> weak = n.weak_from_this();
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
    return m->add(makeItem(title, barTitle, std::move(onPress), &Delays::command));
}

void SimLogic::refreshItems()
{
    // Saving and closing need a project.
    const bool project = !m_project.isEmpty();
    for (const NodePtr& item : {m_saveItem, m_saveAsItem, m_closeItem})
        if (item)
            item->attrs.insert(ax::Enabled, project);
}

void SimLogic::setLibraryShown(bool shown)
{
    m_libraryShown = shown;
    m_libraryItem->attrs.insert(ax::MenuItemMarkChar, shown ? AxValue(kCheck) : AxValue());
    if (!shown)
        m_libraryItem->attrs.remove(ax::MenuItemMarkChar);
    placeLibraryPane();
}

void SimLogic::rebuildWindowMenu()
{
    // The open project's tracks window is listed, shown or not; choosing it brings
    // it back and to the front.
    const QString title = L3(QStringLiteral("Fenêtre"), QStringLiteral("Window"), QStringLiteral("Ventana"));
    NodePtr m = menu(title);
    m->children.clear();
    if (!m_tracksWindow)
        return;
    const std::weak_ptr<Node> weak = m_tracksWindow;
    m->add(makeItem(m_tracksWindow->title(), title, [this, weak](Node&) {
        NodePtr win = weak.lock();
        if (!win || win != m_tracksWindow)
            return;
        if (!win->parent.lock())
            m_app->element->add(win);
        win->onScreen = true;
        win->attrs.insert(ax::Main, true);
        m_desktop.raise(win);
    }, &Delays::command));
}

void SimLogic::requestOpen(const QString& packagePath)
{
    // Logic opens the package in its own time; one already open comes forward.
    later(m_options.delays.open, [this, packagePath] {
        if (!m_project.isEmpty() && m_package == packagePath) {
            if (m_tracksWindow && !m_tracksWindow->parent.lock())
                m_app->element->add(m_tracksWindow);
            m_desktop.raise(m_tracksWindow);
            return;
        }
        openProject(QFileInfo(packagePath).completeBaseName(), packagePath);
    });
}

bool SimLogic::loadProject(const QString& packagePath)
{
    const QString data = dataPath(packagePath);
    if (!QFileInfo::exists(data)) {
        // A package without data: Logic starts it as a blank project.
        m_data = test::logic::ProjectBuilder().projet();
        try {
            writeDated(data, ProjetDirect::octetsProjet(m_data), m_desktop.clock().now());
        } catch (...) {
            return false;
        }
        return true;
    }
    try {
        m_data = ProjetDirect::ouvrirProjet(data);
    } catch (...) {
        return false;
    }
    return true;
}

void SimLogic::setProjectData(ProjetDirect::Projet data)
{
    std::lock_guard lock(m_desktop.mutex());
    m_data = std::move(data);
}

void SimLogic::openProject(const QString& name, const QString& packagePath)
{
    std::lock_guard lock(m_desktop.mutex());
    if (!packagePath.isEmpty() && !loadProject(packagePath)) {
        showAlert({L3(QStringLiteral("Le projet « %1 » n’a pas pu être ouvert."), QStringLiteral("The project “%1” could not be opened."),
                      QStringLiteral("No se ha podido abrir el proyecto “%1”."))
                       .arg(name)},
                  {QStringLiteral("OK")});
        return;
    }
    m_project = name;
    m_package = packagePath;
    const QString title = name + QStringLiteral(" - ") + L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas"));
    NodePtr close = El(kButton).subrole(QStringLiteral("AXCloseButton")).frame({8, 28, 14, 14});
    m_tracksWindow = m_desktop.addWindow(*m_app, El(kWindow)
                                                     .subrole(QStringLiteral("AXStandardWindow"))
                                                     .title(title)
                                                     .frame({0, 25, 1440, 875})
                                                     .attr(ax::Main, true)
                                                     .attr(ax::CloseButton, handle(close))
                                                     .add(close));
    m_nameField = El(QStringLiteral("AXTextField"))
                      .description(L3(QStringLiteral("Nom"), QStringLiteral("Name"), QStringLiteral("Nombre")))
                      .value(QStringLiteral("Inst 1"))
                      .editable()
                      .frame({10, 120, 180, 20});
    m_headerArea = El(QStringLiteral("AXGroup")).frame({220, 140, 260, 700}).onScroll([this](Node&, const InputEvent& e) {
        m_headerScrolls << e.wheelY;
    });
    m_tracksWindow->add(El(QStringLiteral("AXGroup")).frame({0, 100, 210, 800}).add(m_nameField));
    m_tracksWindow->add(m_headerArea);
    if (m_chooser) {
        m_chooser->detach();
        m_chooser = nullptr;
    }
    placeLibraryPane();
    // Closing the tracks window leaves the project open, without a window: the
    // Window menu brings it back.
    std::weak_ptr<Node> weak = m_tracksWindow;
    close->actions.insert(ax::Press, [weak](Node&) {
        if (NodePtr w = weak.lock())
            w->detach();
        return AxStatus::Success;
    });
    rebuildWindowMenu();
    refreshItems();
}

void SimLogic::closeProject()
{
    std::lock_guard lock(m_desktop.mutex());
    if (m_project.isEmpty())
        return;
    const QString prefix = m_project;
    const auto windows = m_app->element->children;
    for (const NodePtr& w : windows)
        if (w->role() == kWindow && w->title().startsWith(prefix))
            w->detach();
    m_tracksWindow = nullptr;
    m_project.clear();
    m_package.clear();
    m_data = {};
    rebuildWindowMenu();
    refreshItems();
}

void SimLogic::save()
{
    std::lock_guard lock(m_desktop.mutex());
    ++m_saves;
    if (m_package.isEmpty() || m_project.isEmpty())
        return;
    const QString data = dataPath(m_package);
    const QString bak = data + QStringLiteral(".bak");
    QByteArray bytes;
    try {
        bytes = ProjetDirect::octetsProjet(m_data);
    } catch (...) {
        return;
    }
    QFile::remove(bak);
    QFile::copy(data, bak);
    later(m_options.delays.saveWrite, [this, data, bytes] { writeDated(data, bytes, m_desktop.clock().now()); });
    later(m_options.delays.saveDone, [bak] { QFile::remove(bak); });
}

NodePtr SimLogic::showMixer()
{
    const QString title = m_project + QStringLiteral(" - ") + L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador"));
    return m_desktop.addWindow(*m_app, El(kWindow).subrole(QStringLiteral("AXStandardWindow")).title(title).frame({40, 80, 1200, 600}));
}

NodePtr SimLogic::addPluginWindow(const QString& title)
{
    std::lock_guard lock(m_desktop.mutex());
    NodePtr close = El(kButton).subrole(QStringLiteral("AXCloseButton")).frame({208, 128, 14, 14});
    NodePtr window = El(kWindow)
                         .subrole(QStringLiteral("AXStandardWindow"))
                         .title(m_project.isEmpty() ? title : m_project + QStringLiteral(" - ") + title)
                         .frame({200, 100, 700, 500})
                         .attr(ax::CloseButton, handle(close))
                         .add(close)
                         .add(El(QStringLiteral("AXGroup")).add(El(kButton).title(L3(QStringLiteral("Comparer"), QStringLiteral("Compare"), QStringLiteral("Comparar")))));
    std::weak_ptr<Node> weak = window;
    close->actions.insert(ax::Press, [weak](Node&) {
        if (NodePtr w = weak.lock())
            w->detach();
        return AxStatus::Success;
    });
    return m_desktop.addWindow(*m_app, window);
}

NodePtr SimLogic::showAlert(const QStringList& texts, const QStringList& buttons, const QString& subrole)
{
    std::lock_guard lock(m_desktop.mutex());
    El alert = El(kWindow).subrole(subrole).title(QString()).frame({500, 300, 460, 200}).modal();
    for (const QString& t : texts)
        alert.add(El(QStringLiteral("AXStaticText")).value(t));
    NodePtr window = alert.node();
    std::weak_ptr<Node> weak = window;
    qreal x = 860;
    for (const QString& b : buttons) {
        alert.add(El(kButton).title(b).frame({x, 460, 90, 24}).onPress([this, weak, b](Node&) {
            m_alertAnswers << b;
            if (NodePtr w = weak.lock())
                w->detach();
        }));
        x -= 100;
    }
    return m_desktop.addWindow(*m_app, window);
}

NodePtr SimLogic::openPopup(const QStringList& items, bool withSearchField)
{
    std::lock_guard lock(m_desktop.mutex());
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
        auto highlighted = std::make_shared<bool>(false);
        auto all = std::make_shared<QList<NodePtr>>();
        field->onKey = [this, weakPopup, highlighted, choose, all](Node& f, const InputEvent& e) {
            if (e.kind == EventKind::KeyUp && !e.text.isEmpty())
                return true;
            if (e.kind != EventKind::KeyDown)
                return false;
            const bool erase = e.keyCode == keys::Delete && e.text.isEmpty();
            if ((!e.text.isEmpty() || erase) && e.flags == 0) {
                // Typing filters the menu: only the items holding the text stay.
                QString value = f.text(ax::Value);
                if (erase)
                    value.chop(1);
                else
                    value += e.text;
                f.attrs.insert(ax::Value, value);
                if (NodePtr p = weakPopup.lock()) {
                    if (all->isEmpty())
                        for (const NodePtr& c : p->children)
                            if (c->role() == kItem)
                                all->append(c);
                    for (const NodePtr& item : *all)
                        p->removeChild(item);
                    for (const NodePtr& item : *all)
                        if (item->title().contains(value, Qt::CaseInsensitive))
                            p->add(item);
                }
                return true;
            }
            if (!e.text.isEmpty())
                return false;
            if (e.keyCode == keys::Down) {
                *highlighted = true;
                return true;
            }
            if (e.keyCode == keys::Return && *highlighted) {
                if (NodePtr p = weakPopup.lock())
                    for (const NodePtr& c : p->children)
                        if (c->role() == kItem) {
                            choose(c->title());
                            break;
                        }
                return true;
            }
            if (e.keyCode == keys::Escape) {
                closePopups();
                return true;
            }
            return false;
        };
        popup->add(field);
    }
    for (const QString& t : items)
        popup->add(El(kItem).title(t).onPress([choose, t](Node&) { choose(t); }));
    m_app->element->add(popup);
    if (field) {
        // The field takes the focus when Logic gets to it, if the menu is still open.
        const std::weak_ptr<Node> weakField = field;
        later(m_options.delays.searchFocus, [this, weakField] {
            if (NodePtr f = weakField.lock(); f && f->root() == m_app->element)
                m_app->focused = f;
        });
    }
    return popup;
}

void SimLogic::closePopups()
{
    std::lock_guard lock(m_desktop.mutex());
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
    if (!m_libraryPane) {
        const QString save = L3(QStringLiteral("Enregistrer\u2026"), QStringLiteral("Save\u2026"), QStringLiteral("Guardar\u2026"));
        m_libraryPane = El(QStringLiteral("AXGroup"))
                            .description(L3(QStringLiteral("Bibliothèque"), QStringLiteral("Library"), QStringLiteral("Biblioteca")))
                            .frame({0, 100, 210, 760})
                            .add(El(QStringLiteral("AXSearchField")).editable().frame({8, 108, 194, 22}))
                            .add(El(kButton).title(L3(QStringLiteral("Supprimer"), QStringLiteral("Delete"), QStringLiteral("Eliminar"))).frame({8, 828, 90, 22}))
                            .add(El(kButton).title(save).frame({110, 828, 90, 22}).onPress([this](Node&) {
                                later(m_options.delays.saveSheet, [this] { showSaveSheet(); });
                            }));
    }
    m_libraryPane->detach();
    if (m_libraryShown && m_tracksWindow)
        m_tracksWindow->add(m_libraryPane);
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
    if (m_saveSheet || !m_tracksWindow)
        return;
    const QString strip = m_nameField ? m_nameField->text(ax::Value) : QStringLiteral("Inst 1");
    // The strip's name, selected: the first key typed replaces it.
    m_nameSelected = true;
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
        if (e.keyCode == keys::A && (e.flags & keys::CommandFlag))
            m_nameSelected = true;
        else if (e.keyCode == keys::Delete && e.text.isEmpty())
            value = m_nameSelected ? QString() : value.chopped(std::min<qsizetype>(1, value.size()));
        else if (!e.text.isEmpty() && !(e.flags & (keys::CommandFlag | keys::ControlFlag)))
            value = m_nameSelected ? e.text : value + e.text;
        else
            return true;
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
    m_tracksWindow->add(m_saveSheet);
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
    if (name.trimmed().isEmpty())
        return;
    const QString folder = joinPath(patchFolder(), name + QStringLiteral(".patch"));
    std::weak_ptr<Node> weakSheet = m_saveSheet;
    // Written a little later, unless the sheet went meanwhile.
    const auto saveLater = [this, folder, weakSheet] {
        later(m_options.delays.patchWrite, [this, folder, weakSheet] {
            if (weakSheet.lock() != m_saveSheet)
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
    QDir().mkpath(folder);
    const QString strip = joinPath(folder, QStringLiteral("#Root.cst"));
    QFile f(strip);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes = "channel strip: " + (m_nameField ? m_nameField->text(ax::Value) : QString()).toUtf8() + '\n';
    if (m_kontakt)
        bytes += "Kontakt 8: " + m_kontakt->instrument().toUtf8() + '\n';
    f.write(bytes);
    f.flush();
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
    m_app->focused = m_focusBeforeSheet;
}

std::shared_ptr<SimKontaktView> SimLogic::showKontakt(KontaktViewOptions options, const QString& track)
{
    std::lock_guard lock(m_desktop.mutex());
    if (m_kontakt && m_kontakt->window())
        m_kontakt->window()->detach();
    NodePtr window = addPluginWindow(track);
    window->frame = QRectF(200, 100, 1000, 680);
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
