/*
 * SimKontakt plays a sampler application on a SimDesktop. A launcher registered for its bundle
 * path adds the application, a splash and, after a delay, a main window. Drawn texts reach tests
 * only as recognised lines, and clicks land through each window's onClick on rectangles kept per
 * window number. Every timed step goes through later(), which runs it under the desktop lock,
 * after which redraw() republishes lines and click rectangles from the member window pointers; a
 * null member means that window is closed. The batch resave runs from a menu through an optional
 * confirmation, a folder chooser built as an accessibility tree, a progress window with Content
 * Missing alerts and a done dialog, and quitting may ask to save; m_alive and the launch count
 * stop handlers and timers of a destroyed simulator or an earlier launch.
 */
#include "simdesktop/simkontakt.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace tt::sim {

namespace {

// Roles of the windows, buttons and texts built here.
const QString kWindow = QStringLiteral("AXWindow");
const QString kButton = QStringLiteral("AXButton");
const QString kText = QStringLiteral("AXStaticText");
// Height in points of one menu row and one listing row; rows stack at this pitch.
constexpr double kRow = 24;

// A drawn text as the recogniser reads it: its box normalised to the window,
// origin at the bottom left.
SimLine lineFor(const QString& text, const QRectF& r, const QRectF& w)
{
    SimLine l;
    l.text = text;
    // QRectF::bottom() is y plus height, so the vertical offset counts up from the window's bottom
    // edge: a window (100, 100, 800, 600) and a text at (120, 130, 44, 22) give the box (0.025,
    // 0.913, 0.055, 0.037). Both rectangles are in global points.
    l.box = QRectF((r.x() - w.x()) / w.width(), (w.bottom() - r.bottom()) / w.height(), r.width() / w.width(), r.height() / w.height());
    return l;
}

QRectF centred(const QRectF& over, double width, double height)
{
    // A rectangle of that size with the same centre: centred((0, 0, 800, 600), 400, 240) is (200,
    // 180, 400, 240).
    return QRectF(over.center().x() - width / 2, over.center().y() - height / 2, width, height);
}

QRectF at(const QRectF& window, double x, double y, double width, double height)
{
    // Offsets count from the window's top-left, so every rectangle built with it is in global
    // points and follows the window's frame as it is when built.
    return QRectF(window.x() + x, window.y() + y, width, height);
}

// Every instrument under a folder, links followed (each real folder once).
void collectInstruments(const QString& folder, QSet<QString>& visited, QStringList& out)
{
    // The canonical path resolves links, so a folder reached through two links is walked once and
    // a loop of links ends; it is empty for a path that does not exist (a broken link), which is
    // skipped.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    // Hidden and system entries are included and sorted by name, so the queue's order is fixed for
    // a given tree; isDir() follows links to folders.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Paths are kept as reached, through the link rather than canonical, and the suffix test
        // ignores case, so A.NKI counts.
        if (entry.isDir())
            collectInstruments(entry.filePath(), visited, out);
        else if (entry.suffix().toLower() == u"nki")
            out << entry.filePath();
    }
}

} // namespace

SimKontakt::SimKontakt(SimDesktop& desktop, Options options)
    : m_desktop(desktop)
    , m_options(std::move(options))
{
    // Each opening with the bundle path launches a fresh instance through launch(); the weak copy
    // lets the assertion catch a launch after this simulator is gone.
    std::weak_ptr<int> alive = m_alive;
    m_desktop.registerLauncher(m_options.bundlePath, [this, alive](SimDesktop&) -> SimApp& {
        Q_ASSERT(!alive.expired());
        return launch();
    });
}

SimKontakt::~SimKontakt()
{
    // Under the lock, so no handler or timer runs halfway: resetting m_alive makes every later()
    // step, window handler and setter built here return early, and the two hooks are cleared
    // because they live on the SimApp, which the desktop keeps.
    std::lock_guard lock(m_desktop.mutex());
    m_alive.reset();
    if (m_app) {
        m_app->onKey = nullptr;
        m_app->onQuit = nullptr;
    }
}

SimApp* SimKontakt::app() const
{
    // Every accessor takes the desktop's lock because timers and handlers change these members on
    // whatever thread caused them.
    std::lock_guard lock(m_desktop.mutex());
    return m_app;
}

bool SimKontakt::running() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_app && !m_app->terminated;
}

bool SimKontakt::forced() const
{
    std::lock_guard lock(m_desktop.mutex());
    // A terminated application that quitNow() did not end was stopped by the desktop from outside.
    return m_app && m_app->terminated && !m_quitByItself;
}

int SimKontakt::launches() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_launches;
}

NodePtr SimKontakt::mainWindow() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_main;
}

NodePtr SimKontakt::chooser() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_chooser;
}

NodePtr SimKontakt::goToField() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_field;
}

QString SimKontakt::chooserFolder() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_chooserFolder;
}

bool SimKontakt::batchRunning() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_batch;
}

QStringList SimKontakt::resaved() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_resaved;
}

QStringList SimKontakt::validated() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_validated;
}

QStringList SimKontakt::clicks() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_clicks;
}

int SimKontakt::closeClicksMissed() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_closeMissed;
}

int SimKontakt::quitRequests() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_quitRequests;
}

int SimKontakt::savesOnQuit() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_savesOnQuit;
}

bool SimKontakt::batchAborted() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_aborted;
}

// ---------------------------------------------------------------- launch

SimApp& SimKontakt::launch()
{
    // The increment makes later() drop steps still scheduled by an earlier launch; the lines after
    // it forget every window and batch state of that launch.
    std::lock_guard lock(m_desktop.mutex());
    ++m_launches;
    m_splash = m_main = m_whatsNew = m_confirm = m_chooser = m_sheet = m_field = m_location = m_listing = nullptr;
    m_progress = m_alert = m_done = m_save = nullptr;
    m_items.clear();
    m_menu = Menu::None;
    m_offDesktop = m_minimised = m_batch = m_quitByItself = false;
    m_queue.clear();
    m_missingAnswered.clear();

    // Kept for Start::OtherDesktop, which puts back in front the application that was there before
    // this launch.
    m_frontBeforeLaunch = m_desktop.frontmostPid();
    m_app = &m_desktop.addApp(BundleId, QStringLiteral("Kontakt 8"), m_options.bundlePath);
    m_app->version = m_options.version;
    std::weak_ptr<int> alive = m_alive;
    // Keys the focused element does not consume come to onKey(), which consumes every key event it
    // is given.
    m_app->onKey = [this, alive](Node&, const InputEvent& e) { return !alive.expired() && onKey(e); };
    m_app->onQuit = [this, alive] {
        if (!alive.expired())
            quitRequested();
    };
    if (m_options.splash)
        m_splash = addWindow(El(kWindow).frame(centred(m_options.mainFrame, 400, 240)));
    // A negative windowDelayMs leaves the application with only its splash, or with no window, for
    // good.
    if (m_options.windowDelayMs >= 0)
        later(m_options.windowDelayMs, [this] { showMain(); });
    // tick() starts the 100 ms poll that notices activation; it lasts as long as this launch does.
    m_wasFront = false;
    tick();
    redraw();
    return *m_app;
}

void SimKontakt::tick()
{
    // Activation brings a window back from another desktop.
    later(100, [this] {
        // Only the rising edge counts: the window comes back at the first poll after the
        // application reaches the front, at most 100 ms after activation lands; further polls
        // while it stays in front change nothing.
        const bool front = m_desktop.frontmostPid() == m_app->pid;
        if (front && !m_wasFront && m_offDesktop) {
            m_offDesktop = false;
            place();
        }
        m_wasFront = front;
        // Rescheduled through later(), so the poll stops with a relaunch, a quit or the
        // simulator's destruction.
        tick();
    });
}

void SimKontakt::showMain()
{
    // The splash goes first, so redraw() never publishes both.
    removeWindow(m_splash);
    std::weak_ptr<int> alive = m_alive;
    m_main = addWindow(El(kWindow)
                           .subrole(QStringLiteral("AXStandardWindow"))
                           .title(QStringLiteral("Kontakt 8"))
                           .frame(m_options.mainFrame)
                           .attr(ax::Minimized, false)
                           .onSet([this, alive](Node&, const QString& name, const AxValue& value) {
                               if (alive.expired())
                                   return AxStatus::CannotComplete;
                               // Minimising is asynchronous: a bool write answers Success at once
                               // and AXMinimized and onScreen change 300 ms later through place();
                               // a non-bool value and every other attribute are refused.
                               if (name != ax::Minimized)
                                   return AxStatus::AttributeUnsupported;
                               const bool* on = std::get_if<bool>(&value);
                               if (!on)
                                   return AxStatus::IllegalArgument;
                               const bool minimise = *on;
                               later(300, [this, minimise] {
                                   m_minimised = minimise;
                                   place();
                               });
                               return AxStatus::Success;
                           }));
    switch (m_options.start) {
    case Start::OnScreen:
        break;
    case Start::OtherDesktop:
        // The window opens on its own desktop; the one in front stays the user's.
        m_offDesktop = true;
        // Only when the launch brought it forward: the previous application returns to the front
        // at once, and m_wasFront false makes the next activation a rising edge for tick().
        if (m_desktop.frontmostPid() == m_app->pid)
            m_desktop.setFrontmost(m_frontBeforeLaunch);
        m_wasFront = false;
        break;
    case Start::Minimised:
        m_minimised = true;
        break;
    case Start::Hidden:
        // Only the application's flag changes; place() still treats the window as visible.
        m_app->hidden = true;
        break;
    }
    if (m_options.whatsNew)
        showWhatsNew();
    place();
}

void SimKontakt::place()
{
    // A window is on screen only when on the displayed desktop and not minimised; the what's-new
    // window follows the main one.
    const bool visible = !m_offDesktop && !m_minimised;
    if (m_main) {
        m_main->onScreen = visible;
        // AXMinimized reads the state place() last applied, so a read between a write and its 300
        // ms delay still gives the old value.
        m_main->attrs.insert(ax::Minimized, m_minimised);
    }
    if (m_whatsNew)
        m_whatsNew->onScreen = visible;
}

void SimKontakt::showWhatsNew()
{
    // Only its subrole says floating, and it is not marked modal, yet modalUp() counts it, so it
    // blocks clicks on the main window until its cross closes it.
    m_whatsNew = addWindow(El(kWindow).subrole(QStringLiteral("AXFloatingWindow")).frame(centred(m_options.mainFrame, 600, 420)));
}

// ---------------------------------------------------------------- windows

NodePtr SimKontakt::modalWindow(const QRectF& frame)
{
    // Every dialog here is a modal window of its application on the desktop; keys that reach the
    // window itself go to onKey().
    std::weak_ptr<int> alive = m_alive;
    return addWindow(El(kWindow).subrole(QStringLiteral("AXDialog")).frame(frame).modal().onKey([this, alive](Node&, const InputEvent& e) {
        return !alive.expired() && onKey(e);
    }));
}

NodePtr SimKontakt::addWindow(NodePtr window)
{
    m_desktop.addWindow(*m_app, window);
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<Node> weak = window;
    // The window's own onClick takes every click that reaches it, including clicks that go up from
    // its plain texts, and clickIn() maps the point onto the drawn items; the weak pointer keeps
    // the window from owning itself through its handler.
    window->onClick = [this, alive, weak](Node&, const InputEvent& e) {
        if (NodePtr w = weak.lock(); w && !alive.expired())
            clickIn(w, e.point);
    };
    // Publishes the new window's lines at once, so recognition sees it without waiting for a
    // timer.
    redraw();
    return window;
}

void SimKontakt::removeWindow(NodePtr& window)
{
    // Takes the member itself: detaching takes the window off the desktop, and resetting the
    // member is what closes it for modalUp(), redraw() and the key handling; a null member is a
    // no-op.
    if (!window)
        return;
    window->detach();
    window.reset();
    redraw();
}

void SimKontakt::later(int ms, std::function<void()> action)
{
    std::weak_ptr<int> alive = m_alive;
    const int launch = m_launches;
    // A negative delay counts as zero. The step is dropped when the simulator is gone, another
    // launch has happened or the application has terminated; otherwise it runs under the lock and
    // the screen is redrawn after it, so actions need not redraw.
    m_desktop.clock().schedule(std::chrono::milliseconds(std::max(0, ms)), [this, alive, launch, action = std::move(action)] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_desktop.mutex());
        if (launch != m_launches || !m_app || m_app->terminated)
            return;
        action();
        redraw();
    });
}

bool SimKontakt::modalUp() const
{
    // Any of these open makes clickIn() ignore the main window; the progress counts too, so menus
    // cannot be used during a batch.
    return m_whatsNew || m_confirm || m_chooser || m_alert || m_done || m_save || m_progress;
}

QList<SimKontakt::Item> SimKontakt::menuRows(const QStringList& entries, QPointF topLeft, double width, Menu kind) const
{
    QList<Item> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i];
        // Each entry becomes one kRow-tall row below topLeft: the third file-menu entry of a main
        // frame at (100, 100) sits at y 100 + 58 + 48 = 206. The const_cast lets the const item
        // list carry a handler that changes state.
        rows << Item{entry, QRectF(topLeft.x(), topLeft.y() + i * kRow, width, kRow), [this, entry, kind, i] {
                         const_cast<SimKontakt*>(this)->choose(entry, kind, i);
                     }};
    }
    return rows;
}

QList<SimKontakt::Item> SimKontakt::mainItems() const
{
    auto* self = const_cast<SimKontakt*>(this);
    const QRectF w = m_main->frame.value_or(QRectF());
    QList<Item> items;
    // The logo is a picture: clicked, never read.
    items << Item{QString(), at(w, 16, 28, 88, 28), [self] {
                      self->m_clicks << QStringLiteral("logo");
                      if (self->m_menu == Menu::Logo || self->m_menu == Menu::LogoFile)
                          self->m_menu = Menu::None;
                      else
                          self->later(self->m_options.delays.menuMs, [self] { self->m_menu = Menu::Logo; });
                  }};
    if (m_options.fileText)
        items << Item{QStringLiteral("FILE"), at(w, 120, 30, 44, 22), [self] {
                          self->m_clicks << QStringLiteral("FILE");
                          if (self->m_menu == Menu::File)
                              self->m_menu = Menu::None;
                          else
                              self->later(self->m_options.delays.menuMs, [self] { self->m_menu = Menu::File; });
                      }};
    // Items without a handler still take the click: clickIn() stops at them, so clicking them
    // leaves an open menu open.
    items << Item{QStringLiteral("LIBRARY"), at(w, 176, 30, 70, 22), {}};
    items << Item{QStringLiteral("VIEW"), at(w, 256, 30, 48, 22), {}};
    items << Item{QStringLiteral("Multi Rack"), at(w, 20, 420, 120, 20), {}};
    if (m_menu == Menu::File)
        items << menuRows(m_options.fileMenu, at(w, 120, 58, 0, 0).topLeft(), 240, Menu::File);
    if (m_menu == Menu::Logo || m_menu == Menu::LogoFile)
        items << menuRows(m_options.logoMenu, at(w, 16, 58, 0, 0).topLeft(), 200, Menu::Logo);
    if (m_menu == Menu::LogoFile) {
        // The file submenu opens beside the logo menu (x 16 + 200 = 216) at the row of
        // logoFileEntry; an entry missing from the list gives -1, clamped to the first row. With
        // the entry third, the rows start 58 + 48 = 106 below the window's top.
        const int row = std::max<int>(0, m_options.logoMenu.indexOf(m_options.logoFileEntry));
        items << menuRows(m_options.fileMenu, at(w, 216, 58 + row * kRow, 0, 0).topLeft(), 240, Menu::File);
    }
    return items;
}

void SimKontakt::choose(const QString& entry, Menu kind, int)
{
    // Every chosen entry is recorded. The batch item is tested before the menu kind, so it starts
    // the batch from either menu; the logo menu's file entry leaves the logo menu open until its
    // submenu appears.
    m_clicks << entry;
    if (entry == m_options.batchItem) {
        m_menu = Menu::None;
        startBatch();
    } else if (kind == Menu::Logo && entry == m_options.logoFileEntry) {
        later(m_options.delays.menuMs, [this] { m_menu = Menu::LogoFile; });
    } else {
        m_menu = Menu::None;
    }
}

void SimKontakt::clickIn(const NodePtr& window, QPointF point)
{
    std::lock_guard lock(m_desktop.mutex());
    if (!m_app || m_app->terminated)
        return;
    // Clicks on the main window do nothing at all while a dialog, the chooser, the progress or the
    // what's-new window is up, not even closing a menu.
    if (window == m_main && modalUp())
        return;
    const QList<Item> items = m_items.value(window->windowNumber);
    // m_items holds the items as redraw() sorted them, so walking backwards tries the lowest item
    // first and, among items with the same top, the rightmost; the first rectangle holding the
    // point takes the click.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->rect.contains(point)) {
            if (it->onClick)
                it->onClick();
            redraw();
            return;
        }
    }
    // A miss on the main window closes any menu; a miss on the what's-new window, its cross
    // missed, is counted for closeClicksMissed().
    if (window == m_main)
        m_menu = Menu::None;
    if (window == m_whatsNew)
        ++m_closeMissed;
    redraw();
}

void SimKontakt::redraw()
{
    // Rebuilds from the member pointers alone: each call replaces every window's click rectangles
    // and recognised lines, so a window shows whatever its current state draws.
    if (!m_app)
        return;
    auto* self = this;
    m_items.clear();
    const auto publish = [&](const NodePtr& window, QList<Item> items) {
        if (!window || !window->frame)
            return;
        // Sorting by top, then left, gives the lines in reading order and fixes the order
        // clickIn() walks.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
        });
        QList<SimLine> lines;
        // Only items with text become lines, their boxes in fractions of the window's
        // accessibility frame.
        for (const Item& item : items)
            if (!item.text.isEmpty())
                lines << lineFor(item.text, item.rect, *window->frame);
        m_items.insert(window->windowNumber, items);
        m_desktop.setRecognizedLines(window, lines);
    };

    if (m_splash) {
        const QRectF w = *m_splash->frame;
        publish(m_splash, {Item{QStringLiteral("KONTAKT 8"), at(w, 100, 80, 200, 40), {}}, Item{QStringLiteral("Loading..."), at(w, 140, 170, 120, 20), {}}});
    }
    if (m_main)
        publish(m_main, mainItems());
    if (m_whatsNew) {
        const QRectF w = *m_whatsNew->frame;
        const QRectF title = at(w, 140, 60, 320, 26);
        const QRectF main = m_options.mainFrame;
        // The cross is placed from the title's centre by whatsNewClose in fractions of the main
        // frame, not this window: (0.3, -0.05) with a main frame of 800 × 600 puts it 240 points
        // right of and 30 above the title's centre, crossSize points square.
        const QPointF cross(title.center().x() + m_options.whatsNewClose.x() * main.width(),
                            title.center().y() + m_options.whatsNewClose.y() * main.height());
        const double s = m_options.crossSize;
        publish(m_whatsNew, {Item{QStringLiteral("WHAT'S NEW IN KONTAKT 8"), title, {}},
                             Item{QStringLiteral("Kontakt 8.2 brings new instruments and effects."), at(w, 60, 140, 480, 22), {}},
                             Item{QString(), QRectF(cross.x() - s / 2, cross.y() - s / 2, s, s), [self] {
                                      self->m_clicks << QStringLiteral("\u00d7");
                                      // The window closes 200 ms after the hit; a second hit
                                      // before then schedules another removal, which finds the
                                      // member null.
                                      self->later(200, [self] { self->removeWindow(self->m_whatsNew); });
                                  }}});
    }
    if (m_confirm) {
        const QRectF w = *m_confirm->frame;
        QList<Item> items;
        for (int i = 0; i < m_options.confirmationLines.size(); ++i)
            items << Item{m_options.confirmationLines[i], at(w, 20, 30 + i * 26, 440, 22), {}};
        items << Item{QStringLiteral("Yes"), at(w, 250, 150, 90, 28), [self] {
                          self->m_clicks << QStringLiteral("Yes");
                          self->removeWindow(self->m_confirm);
                          // Yes closes the dialog at once and opens the chooser delays.chooserMs
                          // later; No only closes it.
                          self->later(self->m_options.delays.chooserMs, [self] { self->showChooser(); });
                      }};
        items << Item{QStringLiteral("No"), at(w, 360, 150, 90, 28), [self] {
                          self->m_clicks << QStringLiteral("No");
                          self->removeWindow(self->m_confirm);
                      }};
        publish(m_confirm, items);
    }
    if (m_chooser) {
        // The system's chooser answers accessibility; what it shows is its elements.
        QList<Item> items;
        // The chooser draws what its accessibility tree holds: each element with a frame shows its
        // title, else its value, so navigation and the go-to sheet change what is read; text
        // fields are left out, so a typed path never shows.
        std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
            QString t = n->title();
            if (t.isEmpty())
                t = n->text(ax::Value);
            if (n->frame && !t.isEmpty() && n->role() != QLatin1String("AXTextField"))
                items << Item{t, *n->frame, {}};
            for (const NodePtr& c : n->children)
                walk(c);
        };
        for (const NodePtr& c : m_chooser->children)
            walk(c);
        publish(m_chooser, items);
    }
    if (m_progress) {
        const QRectF w = *m_progress->frame;
        const double width = w.width();
        // The button sits at the window's middle whatever progressWidth is; clicking it aborts the
        // batch through finishBatch(true).
        publish(m_progress, {Item{QStringLiteral("Progress"), at(w, 16, 12, width - 32, 20), {}},
                             Item{QStringLiteral("Resaving patches..."), at(w, 16, 104, width - 32, 20), {}},
                             Item{m_options.progressButton, at(w, width / 2 - 35, 57, 70, 26), [self] {
                                      self->m_clicks << self->m_options.progressButton;
                                      self->finishBatch(true);
                                  }}});
    }
    if (m_alert) {
        const QRectF w = *m_alert->frame;
        publish(m_alert, {Item{QStringLiteral("Content Missing"), at(w, 20, 20, 300, 24), {}},
                          Item{QStringLiteral("Some samples of this instrument could not be found."), at(w, 20, 60, 480, 22), {}},
                          Item{QStringLiteral("Browse for folder..."), at(w, 20, 190, 200, 28), [self] { self->m_clicks << QStringLiteral("Browse for folder..."); }},
                          Item{QStringLiteral("Ignore this time"), at(w, 340, 190, 160, 28), [self] {
                                   self->m_clicks << QStringLiteral("Ignore this time");
                                   // Ignoring the alert after the last file answers it; any other
                                   // marks the index it came before as answered, so nextFile()
                                   // resaves that file instead of asking again. The batch resumes
                                   // delays.closeMs later.
                                   if (self->m_afterCopies == AfterCopies::Shown)
                                       self->m_afterCopies = AfterCopies::Answered;
                                   else
                                       self->m_missingAnswered << self->m_nextFile;
                                   self->removeWindow(self->m_alert);
                                   self->later(self->m_options.delays.closeMs, [self] { self->nextFile(); });
                               }}});
    }
    if (m_done) {
        const QRectF w = *m_done->frame;
        // OK answers the done dialog as Return and Escape do.
        publish(m_done, {Item{QStringLiteral("Finished"), at(w, 20, 14, 140, 20), {}}, Item{QStringLiteral("OK"), at(w, 55, 38, 70, 24), [self] {
                                                                                               self->m_clicks << QStringLiteral("OK");
                                                                                               self->answerDone();
                                                                                           }}});
    }
    if (m_save) {
        const QRectF w = *m_save->frame;
        QList<Item> items;
        for (int i = 0; i < m_options.saveQuestion.size(); ++i)
            items << Item{m_options.saveQuestion[i], at(w, 20, 24 + i * 26, 440, 22), {}};
        for (int i = 0; i < m_options.saveButtons.size(); ++i) {
            const QString button = m_options.saveButtons[i];
            items << Item{button, at(w, 20 + i * 150, 130, 130, 28), [self, button] {
                              self->m_clicks << button;
                              // The cancel button only closes the dialog; any other quits after
                              // delays.quitMs, counting a save unless it is the don't-save button.
                              // A name equal to both counts as cancel.
                              if (button == self->m_options.cancelQuit) {
                                  self->removeWindow(self->m_save);
                                  return;
                              }
                              if (button != self->m_options.dontSave)
                                  ++self->m_savesOnQuit;
                              self->removeWindow(self->m_save);
                              self->later(self->m_options.delays.quitMs, [self] { self->quitNow(); });
                          }};
        }
        publish(m_save, items);
    }
}

// ---------------------------------------------------------------- keys

bool SimKontakt::onKey(const InputEvent& e)
{
    std::lock_guard lock(m_desktop.mutex());
    // Every key event given here is consumed, key-ups included; only key-downs act, and one
    // matching nothing still redraws.
    if (e.kind != EventKind::KeyDown)
        return true;
    const quint64 commandShift = keys::CommandFlag | keys::ShiftFlag;
    // Escape closes one thing, in this order: the go-to sheet, the chooser, the confirmation, the
    // done dialog (answered), the save dialog, else any menu. The alert and the progress ignore
    // it.
    if (e.keyCode == keys::Escape) {
        if (m_sheet)
            closeGoTo();
        else if (m_chooser)
            cancelChooser();
        else if (m_confirm)
            removeWindow(m_confirm);
        else if (m_done)
            answerDone();
        else if (m_save)
            removeWindow(m_save);
        else
            m_menu = Menu::None;
    } else if (e.keyCode == keys::G && e.flags == commandShift) {
        // Flags must equal Command and Shift exactly, held modifiers included, so adding Option
        // does nothing; the sheet opens delays.menuMs later.
        if (m_chooser && !m_sheet)
            openGoTo();
    } else if (e.keyCode == keys::Return && e.flags == 0) {
        // Return with no modifier validates the chooser unless the go-to sheet is open, else
        // answers the done dialog.
        if (m_chooser && !m_sheet)
            validate();
        else if (m_done)
            answerDone();
    }
    redraw();
    return true;
}

// ---------------------------------------------------------------- batch resave

void SimKontakt::startBatch()
{
    // With a confirmation, it appears delays.dialogMs after the menu choice; without one the
    // chooser comes delays.chooserMs after.
    if (m_options.confirmation)
        later(m_options.delays.dialogMs, [this] { showConfirmation(); });
    else
        later(m_options.delays.chooserMs, [this] { showChooser(); });
}

void SimKontakt::showConfirmation()
{
    m_confirm = modalWindow(centred(m_options.mainFrame, 480, 200));
}

void SimKontakt::showChooser()
{
    const QRectF w = centred(m_options.mainFrame, 760, 460);
    // An empty chooserStart starts at the home folder; cleanPath turns a start such as /a/b/../c/
    // into /a/c.
    m_chooserFolder = m_options.chooserStart.isEmpty() ? homePath() : QDir::cleanPath(m_options.chooserStart);
    std::weak_ptr<int> alive = m_alive;
    // Press actions and clicks on the buttons come from the desktop outside later(), so these
    // wrappers check m_alive, take the lock and redraw themselves; a press answers CannotComplete
    // once the simulator is gone.
    const auto pressing = [this, alive](std::function<void()> fn) {
        return [this, alive, fn](Node&) {
            if (alive.expired())
                return AxStatus::CannotComplete;
            std::lock_guard lock(m_desktop.mutex());
            fn();
            redraw();
            return AxStatus::Success;
        };
    };
    const auto clicking = [this, alive](std::function<void()> fn) {
        return [this, alive, fn](Node&, const InputEvent&) {
            if (alive.expired())
                return;
            std::lock_guard lock(m_desktop.mutex());
            fn();
            redraw();
        };
    };
    // The pop-up shows only the folder's last name, as navigate() keeps it.
    m_location = El(QStringLiteral("AXPopUpButton")).value(QFileInfo(m_chooserFolder).fileName()).frame(at(w, 250, 20, 260, 24));
    m_listing = El(QStringLiteral("AXOutline")).frame(at(w, 20, 60, 720, 330));
    NodePtr window = El(kWindow)
                         .subrole(QStringLiteral("AXDialog"))
                         .frame(w)
                         .modal()
                         .add(El(kText).value(QStringLiteral("Choose a folder")).frame(at(w, 20, 20, 200, 22)))
                         .add(m_location)
                         .add(m_listing)
                         .add(El(kButton)
                                  .title(QStringLiteral("Cancel"))
                                  .frame(at(w, 520, 410, 100, 28))
                                  .action(ax::Press, pressing([this] { cancelChooser(); }))
                                  .onClick(clicking([this] { cancelChooser(); })))
                         .add(El(kButton)
                                  .title(m_options.openButton)
                                  .frame(at(w, 640, 410, 100, 28))
                                  .action(ax::Press, pressing([this] { validate(); }))
                                  .onClick(clicking([this] { validate(); })));
    // The window list reports the window at this layer.
    window->layer = m_options.chooserLayer;
    // The window list then names the panel-service process as owner, while the elements stay in
    // this application's tree; that process is made once and made again only after it terminates.
    if (m_options.chooserOwner == ChooserOwner::PanelService) {
        // Drawn by the system's panel service; its elements reach Kontakt's.
        if (!m_panelService || m_panelService->terminated)
            m_panelService = &m_desktop.addApp(PanelServiceId, QStringLiteral("Open and Save Panel Service"));
        window->listedOwnerPid = m_panelService->pid;
    }
    // addWindow also gives the chooser its onClick, so clicks on its texts reach clickIn() and
    // meet items without handlers; its buttons take their own clicks.
    m_chooser = addWindow(window);
    navigate(m_chooserFolder);
}

void SimKontakt::navigate(const QString& folder)
{
    if (!m_chooser)
        return;
    m_chooserFolder = folder;
    m_location->attrs.insert(ax::Value, QFileInfo(folder).fileName());
    // The listing is rebuilt on each navigation; rows are removed while walking a copy, since
    // removeChild() changes the children list.
    for (const NodePtr& row : QList<NodePtr>(m_listing->children))
        m_listing->removeChild(row);
    const QRectF l = *m_listing->frame;
    // At most 13 entries, sorted by name, one kRow each: the last text ends at 4 + 12 × 24 + 22 =
    // 314, inside the 330-point listing. Without the Hidden filter, hidden entries are not listed.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (int i = 0; i < names.size() && i < 13; ++i)
        m_listing->add(El(QStringLiteral("AXRow")).add(El(kText).value(names[i]).frame(at(l, 8, 4 + i * kRow, 400, 22))));
    m_desktop.setFocus(*m_app, m_listing);
}

void SimKontakt::openGoTo()
{
    // The check is repeated after the delay, since the chooser may have closed or a second
    // shortcut opened a sheet meanwhile.
    later(m_options.delays.menuMs, [this] {
        if (!m_chooser || m_sheet)
            return;
        std::weak_ptr<int> alive = m_alive;
        const QRectF w = *m_chooser->frame;
        m_field = El(QStringLiteral("AXTextField"))
                      .editable()
                      .frame(at(w, 200, 70, 360, 24))
                      .onSet([this, alive](Node&, const QString& name, const AxValue& value) {
                          // A direct AXValue write works only with goToValueSettable; the
                          // attribute and that option are checked before the type, so a non-string
                          // write elsewhere answers AttributeUnsupported. An accepted write goes
                          // through setFieldValue() as typing does.
                          if (alive.expired())
                              return AxStatus::CannotComplete;
                          const QString* text = std::get_if<QString>(&value);
                          if (name != ax::Value || !m_options.goToValueSettable)
                              return AxStatus::AttributeUnsupported;
                          if (!text)
                              return AxStatus::IllegalArgument;
                          setFieldValue(*text);
                          return AxStatus::Success;
                      })
                      .onKey([this, alive](Node& field, const InputEvent& e) {
                          if (alive.expired())
                              return false;
                          if (e.kind != EventKind::KeyDown)
                              return true;
                          // Command-A selects everything: the next plain key replaces the field's
                          // text instead of extending it.
                          if (e.keyCode == keys::A && e.flags == keys::CommandFlag) {
                              m_selectAll = true;
                              return true;
                          }
                          if (e.keyCode == keys::Return && e.flags == 0) {
                              goToTyped();
                              return true;
                          }
                          if (e.keyCode == keys::Escape) {
                              closeGoTo();
                              return true;
                          }
                          // Other keys with modifiers are not consumed and go on to the
                          // application; plain keys edit the text.
                          if (e.flags != 0)
                              return false;
                          QString value = m_selectAll ? QString() : field.text(ax::Value);
                          m_selectAll = false;
                          // Delete with no text removes the last character, nothing on an empty
                          // field; any other key appends its text, possibly empty. "/Us" then
                          // Delete gives "/U"; after Command-A, typing "x" gives "x".
                          if (e.keyCode == keys::Delete && e.text.isEmpty())
                              value.chop(1);
                          else
                              value += e.text;
                          setFieldValue(value);
                          return true;
                      });
        m_sheet = El(QStringLiteral("AXSheet"))
                      .frame(at(w, 180, 40, 400, 90))
                      .add(El(kText).value(QStringLiteral("Go to the folder:")).frame(at(w, 200, 46, 200, 20)))
                      .add(m_field);
        m_chooser->add(m_sheet);
        m_selectAll = false;
        // The field gets the focus delays.focusMs after the sheet appears, and only if the sheet
        // is still open.
        later(m_options.delays.focusMs, [this] {
            if (m_field)
                m_desktop.setFocus(*m_app, m_field);
        });
    });
}

void SimKontakt::closeGoTo()
{
    if (!m_sheet)
        return;
    // Detaching the sheet takes the field with it; focus returns to the listing while the chooser
    // is up.
    m_sheet->detach();
    m_sheet = m_field = nullptr;
    if (m_listing)
        m_desktop.setFocus(*m_app, m_listing);
}

void SimKontakt::setFieldValue(const QString& value)
{
    if (!m_field)
        return;
    // goToCompletion, when set, rewrites every value the field takes, typed or written.
    m_field->attrs.insert(ax::Value, m_options.goToCompletion ? m_options.goToCompletion(value) : value);
}

void SimKontakt::goToTyped()
{
    if (!m_field)
        return;
    QString typed = m_field->text(ax::Value);
    // As the system's go-to field, a leading "~" is the home folder.
    if (typed == u"~" || typed.startsWith(QStringLiteral("~/")))
        typed = tt::homePath() + typed.mid(1);
    // Only an existing absolute folder is accepted after expansion: "~/Music" with home /home/t
    // becomes /home/t/Music, while "~music", a relative path or a file leaves the sheet open and
    // the chooser where it is.
    const QFileInfo folder(typed);
    if (typed.isEmpty() || !folder.isAbsolute() || !folder.isDir())
        return; // the field stays, the chooser does not move
    const QString target = QDir::cleanPath(typed);
    // The sheet closes and the listing moves together, delays.navigateMs after Return.
    later(m_options.delays.navigateMs, [this, target] {
        closeGoTo();
        navigate(target);
    });
}

void SimKontakt::validate()
{
    if (!m_chooser)
        return;
    // The folder is the one shown when Return or the open button comes, not when the chooser
    // closes.
    const QString folder = m_chooserFolder;
    // Without choosesFolders, Return and the open button do nothing at all.
    if (!m_options.choosesFolders) {
        // Into the selected folder, if any; the chooser stays.
        return;
    }
    // Checked again after the delay, since a cancel may have closed the chooser; the folder is
    // recorded for validated() and the batch starts delays.startMs after the chooser closes.
    later(m_options.delays.closeMs, [this, folder] {
        if (!m_chooser)
            return;
        m_sheet = m_field = m_location = m_listing = nullptr;
        removeWindow(m_chooser);
        m_validated << folder;
        later(m_options.delays.startMs, [this, folder] { runBatch(folder); });
    });
}

void SimKontakt::cancelChooser()
{
    // The chooser stays until delays.closeMs have passed, so meanwhile it still blocks quitting
    // and takes Return.
    later(m_options.delays.closeMs, [this] {
        m_sheet = m_field = m_location = m_listing = nullptr;
        removeWindow(m_chooser);
    });
}

void SimKontakt::runBatch(const QString& folder)
{
    // The queue is fixed when the batch starts: files added to the folder later are not resaved.
    QSet<QString> visited;
    m_queue.clear();
    collectInstruments(folder, visited, m_queue);
    m_nextFile = 0;
    m_total = int(m_queue.size());
    m_batch = true;
    m_aborted = false;
    m_missingAnswered.clear();
    m_afterCopies = AfterCopies::None;
    // The progress window is not modal and quitRequested() does not wait for it; the first file is
    // handled perFileMs after it appears.
    m_progress = addWindow(El(kWindow).frame(centred(m_options.mainFrame, m_options.progressWidth, 140)));
    later(m_options.perFileMs, [this] { nextFile(); });
}

void SimKontakt::nextFile()
{
    // A step is ignored while an alert is up; the alert's Ignore button restarts the chain.
    if (!m_batch || m_alert)
        return;
    // An index in contentMissingBefore asks once before that file: with {1}, file 0 is resaved,
    // the next step shows the alert, and Ignore lets file 1 go. An empty queue with 0 in the set
    // still asks first.
    if (m_options.contentMissingBefore.contains(m_nextFile) && !m_missingAnswered.contains(m_nextFile)) {
        showContentMissing();
        return;
    }
    if (m_nextFile >= m_queue.size()) {
        // A "Content Missing" still to come after the last file holds the batch.
        if (m_afterCopies == AfterCopies::Waiting || m_afterCopies == AfterCopies::Shown)
            return;
        finishBatch(false);
        return;
    }
    // m_nextFile is the index of the next file to resave, so it equals the queue's size once the
    // last one is done.
    resaveFile(m_queue[m_nextFile++]);
    // After the last file an alert can follow contentMissingAfterCopiesMs later; while it is
    // Waiting or Shown, the step finding the queue empty returns without rescheduling, so only its
    // Ignore, setting Answered and calling nextFile(), ends the batch.
    if (m_nextFile == m_queue.size() && m_options.contentMissingAfterCopiesMs >= 0) {
        m_afterCopies = AfterCopies::Waiting;
        later(m_options.contentMissingAfterCopiesMs, [this] {
            // Dropped when the batch was aborted meanwhile or another alert is up.
            if (!m_batch || m_afterCopies != AfterCopies::Waiting || m_alert)
                return;
            m_afterCopies = AfterCopies::Shown;
            showContentMissing();
        });
    }
    later(m_options.perFileMs, [this] { nextFile(); });
}

void SimKontakt::showContentMissing()
{
    m_alert = modalWindow(centred(m_options.mainFrame, 520, 240));
}

void SimKontakt::resaveFile(const QString& path)
{
    QFile file(path);
    // A file that vanished or cannot be opened is skipped without being recorded.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return; // gone or unreadable: Kontakt skips it
    QByteArray bytes = file.readAll();
    file.close();
    // The mark is added only once, so resaving a file again leaves its content unchanged.
    if (!bytes.startsWith(ResavedMark))
        bytes.prepend(ResavedMark);
    // Written in place, through links, as an application saving a document does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.flush(); // the date must come after the last write
    // The modification time comes from the virtual clock, so tests compare it with clock().now();
    // the path is recorded in resaved() only after the write.
    file.setFileTime(m_desktop.clock().now(), QFileDevice::FileModificationTime);
    file.close();
    m_resaved << path;
}

void SimKontakt::finishBatch(bool aborted)
{
    // Any open alert closes first, an abort included.
    removeWindow(m_alert);
    // With doneHoldsBatch a normal end keeps the batch running and the progress shown under the
    // done dialog until answerDone() ends both; the guard keeps a second call from making a second
    // dialog.
    if (!aborted && m_options.doneDialog && m_options.doneHoldsBatch) {
        // Over the progress, which stays until the dialog is answered.
        if (!m_done)
            m_done = modalWindow(centred(m_options.mainFrame, 180, 100));
        return;
    }
    // Otherwise the batch ends now, aborted or not, and the done dialog, when wanted, follows only
    // a normal end.
    m_batch = false;
    m_aborted = aborted;
    removeWindow(m_progress);
    if (!aborted && m_options.doneDialog)
        m_done = modalWindow(centred(m_options.mainFrame, 180, 100));
}

void SimKontakt::answerDone()
{
    removeWindow(m_done);
    // Only a held batch ends here; a done dialog shown after the batch ended just closes.
    if (m_batch && m_options.doneHoldsBatch) {
        m_batch = false;
        m_aborted = false;
        removeWindow(m_progress);
    }
}

// ---------------------------------------------------------------- quitting

void SimKontakt::quitRequested()
{
    std::lock_guard lock(m_desktop.mutex());
    // Every request is counted, the unheard ones too.
    ++m_quitRequests;
    // A dialog or the chooser holds the application: the request is not heard.
    if (m_confirm || m_chooser || m_alert || m_done || m_save)
        return;
    // The progress and the what's-new window do not hold a request, so quitting during a batch
    // ends it through quitNow().
    switch (m_options.onQuit) {
    case OnQuit::Quits:
        later(m_options.delays.quitMs, [this] { quitNow(); });
        break;
    case OnQuit::AsksToSave:
        later(m_options.delays.dialogMs, [this] {
            // A second request before the dialog appears makes no second dialog.
            if (!m_save)
                m_save = modalWindow(centred(m_options.mainFrame, 480, 180));
        });
        break;
    case OnQuit::Ignores:
        break;
    }
}

void SimKontakt::quitNow()
{
    // Marks the quit as the application's own, so forced() stays false; once the application reads
    // as terminated, later() drops every pending step.
    m_quitByItself = true;
    m_batch = false;
    m_desktop.quit(*m_app);
}

} // namespace tt::sim
