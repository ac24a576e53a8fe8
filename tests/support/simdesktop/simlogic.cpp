#include "simdesktop/simlogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/roots.h"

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
} // namespace

SimLogic::SimLogic(SimDesktop& desktop, Options options)
    : m_desktop(desktop)
    , m_options(std::move(options))
{
    std::lock_guard lock(m_desktop.mutex());
    m_app = &m_desktop.addApp(BundleId, QStringLiteral("Logic Pro"), m_options.bundlePath);
    m_app->version = m_options.version;
    m_menuBar = m_app->element->add(El(kMenuBar));

    barItem(QStringLiteral("Logic Pro"));
    addMenuItem(L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                L3(QStringLiteral("Nouveau…"), QStringLiteral("New…"), QStringLiteral("Nuevo…")));
    addMenuItem(L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                L3(QStringLiteral("Enregistrer"), QStringLiteral("Save"), QStringLiteral("Guardar")),
                [this](Node&) { save(); });
    // Labels may carry three full stops and no-break spaces as well as "…" and "’".
    addMenuItem(L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                L3(QStringLiteral("Enregistrer\u00A0sous..."), QStringLiteral("Save As..."), QStringLiteral("Guardar como...")));
    addMenuItem(L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                L3(QStringLiteral("Fermer le projet"), QStringLiteral("Close Project"), QStringLiteral("Cerrar proyecto")),
                [this](Node&) { closeProject(); });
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
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::S && e.flags == keys::CommandFlag)
            save();
        else if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape)
            closePopups();
        return true;
    };
    m_app->onOpen = [this](const QList<QUrl>& urls) {
        const QString path = urls.first().toLocalFile();
        openProject(QFileInfo(path).completeBaseName(), path);
    };

    if (m_options.projectOpen)
        openProject(m_options.projectName, m_options.packagePath);
    else if (m_options.chooserAtLaunch)
        showProjectChooser();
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
    NodePtr busItem = popup->add(El(kItem).title(QStringLiteral("Bus")));
    NodePtr ranges = busItem->add(El(kMenu));
    for (int first = 1; first <= busCount; first += 32) {
        const int last = std::min(busCount, first + 31);
        NodePtr range = ranges->add(El(kItem).title(QString::number(first) + dash + QString::number(last)));
        NodePtr buses = range->add(El(kMenu));
        range->onSet = [buses, first, last, choose](Node& n, const QString& name, const AxValue& value) {
            const bool* on = std::get_if<bool>(&value);
            if (name != ax::Selected || !on)
                return AxStatus::AttributeUnsupported;
            n.attrs.insert(ax::Selected, *on);
            if (*on && buses->children.isEmpty())
                for (int bus = first; bus <= last; ++bus) {
                    const QString t = QStringLiteral("Bus %1").arg(bus);
                    buses->add(El(kItem).title(t).onPress([choose, t](Node&) { choose(t); }));
                }
            return AxStatus::Success;
        };
    }
    m_app->element->add(popup);
    return popup;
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

NodePtr SimLogic::makeItem(const QString& title, const QString& barTitle, std::function<void(Node&)> onPress)
{
    const QString label = barTitle + QStringLiteral(" > ") + title;
    return El(kItem).title(title).attr(ax::Enabled, true).onPress([this, label, onPress](Node& n) {
        m_pressed << label;
        if (onPress)
            onPress(n);
    });
}

NodePtr SimLogic::addMenuItem(const QString& barTitle, const QString& title, std::function<void(Node&)> onPress)
{
    std::lock_guard lock(m_desktop.mutex());
    NodePtr bar = barItem(barTitle);
    NodePtr m = menu(barTitle);
    return m->add(makeItem(title, barTitle, std::move(onPress)));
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
    const QString title = L3(QStringLiteral("Fenêtre"), QStringLiteral("Window"), QStringLiteral("Ventana"));
    NodePtr m = menu(title);
    m->children.clear();
    for (const NodePtr& w : m_app->element->children) {
        const QString t = w->title();
        if (w->role() == kWindow && t.endsWith(QStringLiteral(" - ") + L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas")))) {
            std::weak_ptr<Node> weak = w;
            m->add(makeItem(t, title, [this, weak](Node&) {
                if (NodePtr win = weak.lock()) {
                    win->onScreen = true;
                    win->attrs.insert(ax::Main, true);
                }
            }));
        }
    }
}

void SimLogic::openProject(const QString& name, const QString& packagePath)
{
    std::lock_guard lock(m_desktop.mutex());
    m_project = name;
    m_package = packagePath;
    if (!packagePath.isEmpty()) {
        const QString data = packagePath + QStringLiteral("/Alternatives/000/ProjectData");
        QDir().mkpath(QFileInfo(data).absolutePath());
        if (!QFileInfo::exists(data)) {
            QFile f(data);
            if (f.open(QIODevice::WriteOnly)) {
                f.write("gnoS");
                f.flush();
                f.setFileTime(m_desktop.clock().now(), QFileDevice::FileModificationTime);
            }
        }
    }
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
    std::weak_ptr<Node> weak = m_tracksWindow;
    close->actions.insert(ax::Press, [this, weak](Node&) {
        if (NodePtr w = weak.lock())
            w->detach();
        rebuildWindowMenu();
        return AxStatus::Success;
    });
    rebuildWindowMenu();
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
    rebuildWindowMenu();
}

void SimLogic::save()
{
    std::lock_guard lock(m_desktop.mutex());
    ++m_saves;
    if (m_package.isEmpty())
        return;
    const QString data = m_package + QStringLiteral("/Alternatives/000/ProjectData");
    const QString bak = data + QStringLiteral(".bak");
    QFile::copy(data, bak);
    VirtualClock& clock = m_desktop.clock();
    clock.schedule(200ms, [data, &clock, n = m_saves] {
        QFile f(data);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("gnoS");
            f.write(QByteArray::number(n));
            f.flush();
            f.setFileTime(clock.now(), QFileDevice::FileModificationTime);
        }
    });
    clock.schedule(400ms, [bak] { QFile::remove(bak); });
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
                         .title(title)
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
    El alert = El(kWindow).subrole(subrole).title(QString()).frame({500, 300, 460, 200});
    for (const QString& t : texts)
        alert.add(El(QStringLiteral("AXStaticText")).value(t));
    NodePtr window = alert.node();
    std::weak_ptr<Node> weak = window;
    for (const QString& b : buttons)
        alert.add(El(kButton).title(b).onPress([this, weak, b](Node&) {
            m_alertAnswers << b;
            if (NodePtr w = weak.lock())
                w->detach();
        }));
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
    if (field)
        m_app->focused = field;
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
                                m_desktop.clock().schedule(m_options.sheetDelay, [this] { showSaveSheet(); });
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
        m_desktop.clock().schedule(m_options.saveDelay, [this, folder, weakSheet] {
            std::lock_guard lock(m_desktop.mutex());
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
    m_desktop.clock().schedule(150ms, [this, name, weakSheet, saveLater] {
        std::lock_guard lock(m_desktop.mutex());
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
    NodePtr window = addPluginWindow(m_project + QStringLiteral(" - ") + track);
    window->frame = QRectF(200, 100, 1000, 680);
    // A window just opened is in front of the others.
    m_app->element->children.removeAll(window);
    m_app->element->children.prepend(window);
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
