/*
 * Simulates Kontakt's plug-in view inside a host window: a group below the host's header, a FILE
 * button or file menu button chosen by version, a logo menu button, a browser toggle beside two
 * decoy buttons, and a Lua script open dialog with its Go To sheet. Clicks and keys become
 * deferred work on the desktop's virtual clock through later(), which runs under the desktop mutex
 * and drops work once the view is gone. Changes to menus, browser and rack end in refresh(), which
 * turns texts() into recognised lines relative to the window. Menus open after menuDelay, and a
 * generation counter lets any close cancel menus still on their way.
 */
#include "simdesktop/simkontaktview.h"

#include "platform/roots.h"

#include <QFileInfo>
#include <QVersionNumber>

#include <algorithm>

namespace tt::sim {

namespace {

const QString kButton = QStringLiteral("AXButton");
const double kTopBar = 46;       // Kontakt's own bar, below the host's controls
const double kEntryHeight = 22;
const double kMenuWidth = 240;
const double kBrowserWidth = 330;

const QString kRunLua = QStringLiteral("Run Lua Script\u2026");
const QString kRunRecent = QStringLiteral("Run recent Lua script");
const QString kRerun = QStringLiteral("Rerun last Lua Script");

// Seven points per character, capped at 216: a 20-character label is 140 wide, a 40-character one
// 216.
double textWidth(const QString& s)
{
    return std::min(kMenuWidth - 24, 7.0 * double(s.size()));
}

} // namespace

// 8.14 and later give LogoOnly, 8.10 up to 8.14 a file menu button, anything lower a FILE button;
// a string with no version segments parses to a null version, which compares below 8.10.
KontaktFileAccess SimKontaktView::accessForVersion(const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    if (v >= QVersionNumber(8, 14))
        return KontaktFileAccess::LogoOnly;
    if (v >= QVersionNumber(8, 10))
        return KontaktFileAccess::FileMenuButton;
    return KontaktFileAccess::FileButton;
}

// build() needs weak_from_this(), so it cannot run in the constructor; the view must be owned by
// this shared_ptr before it is built.
std::shared_ptr<SimKontaktView> SimKontaktView::attach(SimDesktop& desk, SimApp& host, const NodePtr& window, KontaktViewOptions options)
{
    std::lock_guard lock(desk.mutex());
    std::shared_ptr<SimKontaktView> view(new SimKontaktView(desk, host, window, std::move(options)));
    view->build();
    return view;
}

// An explicit fileAccess option overrides the version's; the rack's first name becomes the loaded
// instrument and the rest the other rack slots.
SimKontaktView::SimKontaktView(SimDesktop& desk, SimApp& host, NodePtr window, KontaktViewOptions options)
    : m_desk(desk)
    , m_host(host)
    , m_window(std::move(window))
    , m_options(std::move(options))
    , m_access(m_options.fileAccess.value_or(accessForVersion(m_options.version)))
    , m_browser(m_options.browserOpen)
    , m_recent(m_options.recentScripts)
    , m_goToText(m_options.goToStart)
{
    if (!m_options.rack.isEmpty()) {
        m_instrument = m_options.rack.first();
        m_others = m_options.rack.mid(1);
    }
}

// View coordinates to screen: a window at (100,50) with a 28-point header maps (12,10) to
// (112,88).
QPointF SimKontaktView::at(double x, double y) const
{
    const QRectF w = m_window->frame.value_or(QRectF());
    return QPointF(w.x() + x, w.y() + m_options.headerHeight + y);
}

QRectF SimKontaktView::rect(double x, double y, double w, double h) const
{
    return QRectF(at(x, y), QSizeF(w, h));
}

QRectF SimKontaktView::logoRect() const
{
    return rect(12, 10, 96, 24);
}

// A window without a frame gets 1000×680 at the origin, written back because texts() and refresh()
// dereference the frame unconditionally.
void SimKontaktView::build()
{
    const QRectF w = m_window->frame.value_or(QRectF(0, 0, 1000, 680));
    m_window->frame = w;
    std::weak_ptr<SimKontaktView> weak = weak_from_this();

    // The group spans the window below the header and routes every click on it to clickAt().
    m_view = El(QStringLiteral("AXGroup"))
                 .frame(QRectF(w.x(), w.y() + m_options.headerHeight, w.width(), w.height() - m_options.headerHeight))
                 .onClick([weak](Node&, const InputEvent& e) {
                     if (auto v = weak.lock())
                         v->clickAt(e.point);
                 });
    m_window->add(m_view);

    switch (m_access) {
    case KontaktFileAccess::FileButton:
        m_fileButton = El(kButton).title(QStringLiteral("FILE")).frame(rect(124, 12, 48, 20));
        break;
    case KontaktFileAccess::FileMenuButton:
        m_fileButton = El(QStringLiteral("AXMenuButton")).title(QStringLiteral("Kontakt File Menu")).frame(rect(124, 12, 24, 20));
        break;
    case KontaktFileAccess::LogoOnly:
        break;
    }
    if (m_fileButton) {
        // Toggles the "file" menu anchored under the button's own frame.
        m_fileButton->onClick = [weak](Node& n, const InputEvent&) {
            if (auto v = weak.lock())
                v->toggleMenu(QStringLiteral("file"), *n.frame);
        };
        m_view->add(m_fileButton);
    }
    // Without a title no logo button is added, but clickAt() still opens the logo menu for clicks
    // inside logoRect().
    if (!m_options.logoMenuButton.isEmpty()) {
        m_logoButton = El(QStringLiteral("AXMenuButton")).title(m_options.logoMenuButton).frame(logoRect()).onClick([weak](Node&, const InputEvent&) {
            if (auto v = weak.lock())
                v->toggleMenu(QStringLiteral("logo"), v->logoRect());
        });
        m_view->add(m_logoButton);
    }

    // The browser's toggle: small and untitled, near the window's top-right corner.
    const QPointF iconCentre(w.x() + 0.965 * w.width(), w.y() + 0.125 * w.height());
    // For a 1000×680 window at the origin the centre is (965, 85), so the button spans 956 to 974
    // across; each press flips the browser after 100 ms of virtual time.
    m_browserIcon = El(kButton).frame(QRectF(iconCentre - QPointF(9, 9), QSizeF(18, 18))).onPress([weak](Node&) {
        if (auto v = weak.lock())
            v->later(std::chrono::milliseconds(100), [](SimKontaktView& view) { view.setBrowser(!view.m_browser); });
    });
    m_view->add(m_browserIcon);
    // Other small untitled buttons: one not far enough right, one too high (among
    // the host's controls).
    const auto decoy = [](const QRectF& r) { return El(kButton).frame(r).onPress([](Node&) {}).node(); };
    // At 90% of the width, level with the real toggle, it does nothing but count presses.
    m_decoys << decoy(QRectF(QPointF(w.x() + 0.90 * w.width(), iconCentre.y()) - QPointF(9, 9), QSizeF(18, 18)));
    // At 5% of the height, added to the window rather than the view, so it sits among the host's
    // controls.
    m_decoys << decoy(QRectF(QPointF(iconCentre.x(), w.y() + 0.05 * w.height()) - QPointF(9, 9), QSizeF(18, 18)));
    m_view->add(m_decoys.at(0));
    m_window->add(m_decoys.at(1));

    // Escape closes an open menu, whatever the host does with its other keys.
    m_host.onKey = [weak, previous = m_host.onKey](Node& n, const InputEvent& e) {
        // Escape is taken only while a menu is open; every other key goes to the handler the host
        // had before.
        if (auto v = weak.lock(); v && v->handleKey(e))
            return true;
        return previous ? previous(n, e) : false;
    };

    if (m_options.closeBrowserButton)
        m_closeBrowser = El(kButton).title(QStringLiteral("Close Browser")).frame(rect(16, w.height() - m_options.headerHeight - 40, 120, 24)).onPress([weak](Node&) {
            if (auto v = weak.lock())
                v->later(std::chrono::milliseconds(100), [](SimKontaktView& view) { view.setBrowser(false); });
        });
    // Attaches the Close Browser button when the browser starts open and draws the first
    // recognised lines.
    setBrowser(m_browser);
}

// Total presses on both decoys, to tell when a press hit the wrong button.
int SimKontaktView::decoyPresses() const
{
    std::lock_guard lock(m_desk.mutex());
    int n = 0;
    for (const NodePtr& d : m_decoys)
        n += d->presses;
    return n;
}

// Detaching first means the Close Browser button is never added twice, and hiding the browser
// removes it.
void SimKontaktView::setBrowser(bool shown)
{
    m_browser = shown;
    if (m_closeBrowser) {
        m_closeBrowser->detach();
        if (shown)
            m_view->add(m_closeBrowser);
    }
    refresh();
}

// "file" and "files" share the same list; "recent" lists the file names of recent scripts, or a
// placeholder when there are none; any other kind gives nothing.
QStringList SimKontaktView::entries(const QString& kind) const
{
    if (kind == QLatin1String("file") || kind == QLatin1String("files"))
        return {QStringLiteral("New Instrument"), QStringLiteral("Load\u2026"), QStringLiteral("Save As\u2026"), QStringLiteral("Batch Resave\u2026"),
                kRunLua, kRunRecent, kRerun, QStringLiteral("Reveal Lua Scripts in Finder")};
    if (kind == QLatin1String("logo"))
        return {QStringLiteral("Files"), QStringLiteral("Library"), QStringLiteral("Options\u2026"), QStringLiteral("Help"), QStringLiteral("About Kontakt")};
    if (kind == QLatin1String("recent")) {
        QStringList names;
        for (const QString& path : m_recent)
            names << QFileInfo(path).fileName();
        return names.isEmpty() ? QStringList{QStringLiteral("No Recent Scripts")} : names;
    }
    return {};
}

// A top-level menu drops 2 points below its anchor; a submenu opens 2 right of and 4 above it. The
// area is 22 per entry plus 8, so the 5-entry logo menu is 118 high.
QList<SimKontaktView::Text> SimKontaktView::menuTexts(const OpenMenu& menu, QRectF* area) const
{
    const QStringList labels = entries(menu.kind);
    const QPointF origin = menu.beside ? QPointF(menu.anchor.right() + 2, menu.anchor.top() - 4) : QPointF(menu.anchor.left(), menu.anchor.bottom() + 2);
    *area = QRectF(origin, QSizeF(kMenuWidth, kEntryHeight * labels.size() + 8));
    QList<Text> out;
    // The cast is needed only because this method is const; it also requires the view to be owned
    // by a shared_ptr.
    std::weak_ptr<SimKontaktView> weak = std::const_pointer_cast<SimKontaktView>(shared_from_this());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF entry(origin.x(), origin.y() + 4 + kEntryHeight * i, kMenuWidth, kEntryHeight);
        Text t;
        t.text = labels.at(i);
        t.rect = QRectF(entry.x() + 12, entry.y() + 3, textWidth(t.text), 16);
        t.area = entry;
        const QString kind = menu.kind;
        const QString label = t.text;
        // For the placeholder entry value(i) gives an empty path, so clicking it only closes the
        // menus.
        const QString path = kind == QLatin1String("recent") ? m_recent.value(i) : QString();
        // Captures the label and path by value, so the click acts on what was drawn even if the
        // menus change before it runs.
        t.onClick = [weak, kind, label, entry, path] {
            auto v = weak.lock();
            if (!v)
                return;
            v->m_clicked << label;
            if (kind == QLatin1String("recent")) {
                v->closeMenus();
                if (!path.isEmpty())
                    v->later(v->m_options.runDelay, [path](SimKontaktView& view) { view.runScript(path); });
                return;
            }
            v->chooseEntry(kind, label, entry);
        };
        out << t;
    }
    return out;
}

// With menus [logo, files, recent], a click in "files" finds level 1 and drops "recent"; a kind
// not open gives -1 and drops them all.
void SimKontaktView::chooseEntry(const QString& kind, const QString& entry, const QRectF& entryRect)
{
    // Deeper menus than the one clicked close.
    qsizetype level = -1;
    for (qsizetype i = 0; i < m_menus.size(); ++i)
        if (m_menus.at(i).kind == kind)
            level = i;
    while (m_menus.size() > level + 1)
        m_menus.removeLast();

    // refresh() first so the trimmed menus vanish at once; the submenu appears beside the entry
    // only after menuDelay.
    if (kind == QLatin1String("logo") && entry == QLatin1String("Files")) {
        refresh();
        openMenuLater(QStringLiteral("files"), entryRect, true);
        return;
    }
    if (entry == kRunRecent) {
        refresh();
        openMenuLater(QStringLiteral("recent"), entryRect, true);
        return;
    }
    // Every other entry closes all menus; Rerun does nothing until some script has run.
    closeMenus();
    if (entry == kRunLua)
        later(m_options.dialogDelay, [](SimKontaktView& v) { v.openDialog(); });
    else if (entry == kRerun && !m_last.isEmpty())
        later(m_options.runDelay, [path = m_last](SimKontaktView& v) { v.runScript(path); });
}

// Compares only the top-level menu, so toggling a kind that is open only as a submenu opens it
// afresh.
void SimKontaktView::toggleMenu(const QString& kind, const QRectF& anchor)
{
    // A menu on its way counts as open: the second click, handled after the
    // first, closes it.
    const bool wasOpen = (!m_menus.isEmpty() && m_menus.first().kind == kind) || m_pending == kind;
    closeMenus();
    if (!wasOpen)
        openMenuLater(kind, anchor, false);
}

// depth and generation are snapshots: if the logo menu is requested at depth 0, generation 3, and
// Escape bumps the generation to 4 before the delay, the callback discards it. Only a top-level
// request marks itself pending.
void SimKontaktView::openMenuLater(const QString& kind, const QRectF& anchor, bool beside)
{
    const qsizetype depth = m_menus.size();
    const int generation = m_generation;
    if (depth == 0)
        m_pending = kind;
    later(m_options.menuDelay, [kind, anchor, beside, depth, generation](SimKontaktView& v) {
        // Whatever closed meanwhile keeps it closed.
        if (v.m_generation != generation || v.m_menus.size() != depth)
            return;
        v.m_pending.clear();
        v.m_menus << OpenMenu{kind, anchor, beside};
        v.refresh();
    });
}

void SimKontaktView::closeMenus()
{
    ++m_generation;
    m_pending.clear();
    m_menus.clear();
    refresh();
}

// Menus are searched from the top down; a click inside a menu's area but off its entries does
// nothing. Outside them, the logo toggles its menu and anything else closes the menus.
void SimKontaktView::clickAt(const QPointF& p)
{
    if (!m_menus.isEmpty()) {
        for (qsizetype i = m_menus.size() - 1; i >= 0; --i) {
            QRectF area;
            const QList<Text> lines = menuTexts(m_menus.at(i), &area);
            if (!area.contains(p))
                continue;
            for (const Text& t : lines)
                if (t.area.contains(p)) {
                    t.onClick();
                    return;
                }
            return; // a menu's margin
        }
    }
    if (logoRect().contains(p)) {
        toggleMenu(QStringLiteral("logo"), logoRect());
        return;
    }
    if (!m_menus.isEmpty())
        closeMenus();
}

// Consumes only a KeyDown Escape while a menu is open, so the host's chained handler sees
// everything else.
bool SimKontaktView::handleKey(const InputEvent& e)
{
    std::lock_guard lock(m_desk.mutex());
    if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape && !m_menus.isEmpty()) {
        closeMenus();
        return true;
    }
    return false;
}

// Captures the desk by pointer and the view weakly, and locks before checking the view, so work
// scheduled by a view that is destroyed meanwhile is skipped.
void SimKontaktView::later(std::chrono::milliseconds delay, std::function<void(SimKontaktView&)> fn)
{
    std::weak_ptr<SimKontaktView> weak = weak_from_this();
    SimDesktop* desk = &m_desk;
    m_desk.clock().schedule(delay, [weak, desk, fn = std::move(fn)] {
        std::lock_guard lock(desk->mutex());
        if (auto v = weak.lock())
            fn(*v);
    });
}

// The status texts sit at 55% of the window width. A base text is dropped when its rectangle
// touches any open menu's area, and the menus' own texts are added afterwards.
QList<SimKontaktView::Text> SimKontaktView::texts() const
{
    const QRectF w = *m_window->frame;
    const double viewHeight = w.height() - m_options.headerHeight;
    QList<Text> base;
    base << logoTexts();
    base << Text{QStringLiteral("CPU 2%"), rect(w.width() * 0.55, 14, 50, 14), {}, {}};
    base << Text{QStringLiteral("Disk 0%"), rect(w.width() * 0.55 + 64, 14, 50, 14), {}, {}};
    base << Text{QStringLiteral("Voices 0"), rect(w.width() * 0.55 + 128, 14, 60, 14), {}, {}};

    if (m_browser) {
        base << Text{QStringLiteral("Combined"), rect(16, kTopBar + 12, 64, 16), {}, {}};
        base << Text{QStringLiteral("One-shots"), rect(96, kTopBar + 12, 70, 16), {}, {}};
        base << Text{QStringLiteral("Instruments"), rect(16, kTopBar + 40, 80, 14), {}, {}};
        if (!m_instrumentFile.isEmpty())
            base << Text{m_instrumentFile, rect(16, kTopBar + 62, textWidth(m_instrumentFile), 16), {}, {}};
        if (m_closeBrowser)
            base << Text{QStringLiteral("Close Browser"), rect(24, viewHeight - 36, 100, 16), {}, {}};
    }

    // With the browser open the rack starts at 350 instead of 20.
    const double x0 = m_browser ? kBrowserWidth + 20 : 20;
    base << rackTexts(x0);

    // Open menus are drawn over the rest.
    QList<Text> menus;
    QList<QRectF> covered;
    for (const OpenMenu& menu : m_menus) {
        QRectF area;
        menus << menuTexts(menu, &area);
        covered << area;
    }
    QList<Text> out;
    for (const Text& t : base)
        if (std::none_of(covered.begin(), covered.end(), [&](const QRectF& c) { return c.intersects(t.rect); }))
            out << t;
    out << menus;
    // Read top to bottom, then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Text& a, const Text& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    return out;
}

// Converts to boxes normalised to the window with a bottom-left origin: in a 1000×680 window at
// the origin, a text at (20,100) sized 50×16 gives x 0.02, y 1−116/680 ≈ 0.829, w 0.05, h ≈ 0.024.
void SimKontaktView::refresh()
{
    const QRectF w = *m_window->frame;
    QList<SimLine> lines;
    for (const Text& t : texts()) {
        SimLine line;
        line.text = t.text;
        line.box = QRectF((t.rect.x() - w.x()) / w.width(), 1.0 - (t.rect.bottom() - w.y()) / w.height(), t.rect.width() / w.width(),
                          t.rect.height() / w.height());
        lines << line;
    }
    m_desk.setRecognizedLines(m_window, lines);
}

// With scripting off, the script is neither run nor recorded. An empty Lua rack defaults to the
// rack shown. The path moves to the front of the recent list without duplicates.
void SimKontaktView::runScript(const QString& path)
{
    std::lock_guard lock(m_desk.mutex());
    if (!m_options.luaScripting)
        return;
    test::LuaKontaktOptions lua = m_options.lua;
    if (lua.rack.isEmpty() && !m_instrument.isEmpty())
        lua.rack = QStringList{m_instrument} + m_others;
    const test::LuaKontaktRun run = test::runKontaktScript(path, lua);
    if (m_options.afterRun)
        m_options.afterRun(path);
    m_runs << run;
    m_scriptsRun << path;
    m_last = path;
    m_recent.removeAll(path);
    m_recent.prepend(path);
    // Cleared before applying the loads, so a reset followed by a load leaves only the newly
    // loaded instrument.
    if (run.resetMulti) {
        m_instrument.clear();
        m_rackReading.clear();
        m_others.clear();
    }
    // The last load_instrument call wins; mid(16) skips the "load_instrument " prefix, leaving the
    // path.
    if (!run.loaded.isEmpty()) {
        m_instrument = run.loaded.last();
        for (const QString& call : run.calls)
            if (call.startsWith(QLatin1String("load_instrument ")))
                m_instrumentFile = QFileInfo(call.mid(16)).fileName();
    }
    refresh();
}

// Only one dialog at a time; it opens in Documents with nothing selected, and the focus it takes
// is restored by closeDialog().
void SimKontaktView::openDialog()
{
    if (m_dialog)
        return;
    std::weak_ptr<SimKontaktView> weak = weak_from_this();
    m_dialogFolder = homePath(QStringLiteral("Documents"));
    m_dialogSelection.clear();
    NodePtr list = El(QStringLiteral("AXOutline")).frame({380, 260, 560, 300}).onKey([weak](Node&, const InputEvent& e) {
        auto v = weak.lock();
        if (!v)
            return false;
        // Other kinds of events are consumed too, since the panel is modal.
        if (e.kind != EventKind::KeyDown)
            return true;
        const quint64 goTo = keys::CommandFlag | keys::ShiftFlag;
        // Command-Shift-G opens the Go To sheet after goToDelay; Return with no modifiers runs the
        // selection; every key-down is consumed.
        if (e.keyCode == keys::G && (e.flags & goTo) == goTo)
            v->later(v->m_options.goToDelay, [](SimKontaktView& view) { view.showGoTo(); });
        else if (e.keyCode == keys::Return && e.flags == 0 && !v->m_dialogSelection.isEmpty()) {
            const QString chosen = v->m_dialogSelection;
            v->closeDialog();
            v->later(v->m_options.runDelay, [chosen](SimKontaktView& view) { view.runScript(chosen); });
        } else if (e.keyCode == keys::Escape)
            v->closeDialog();
        return true;
    });
    // The system's open panel runs modally: the host answers nothing else meanwhile.
    m_dialog = El(QStringLiteral("AXWindow"))
                   .modal()
                   .subrole(QStringLiteral("AXDialog"))
                   .title(m_options.dialogTitle)
                   .frame({360, 200, 720, 460})
                   .add(El(QStringLiteral("AXStaticText")).value(QFileInfo(m_dialogFolder).fileName()))
                   .add(list)
                   .add(El(kButton).title(m_options.cancelLabel).frame({820, 610, 100, 24}).onPress([weak](Node&) {
                       if (auto v = weak.lock())
                           v->closeDialog();
                   }))
                   .add(El(kButton).title(m_options.openLabel).frame({940, 610, 100, 24}).onPress([weak](Node&) {
                       auto v = weak.lock();
                       if (!v || v->m_dialogSelection.isEmpty())
                           return;
                       const QString chosen = v->m_dialogSelection;
                       v->closeDialog();
                       v->later(v->m_options.runDelay, [chosen](SimKontaktView& view) { view.runScript(chosen); });
                   }));
    m_desk.addWindow(m_host, m_dialog);
    m_focusBefore = m_host.focused;
    m_desk.setFocus(m_host, list);
}

// Also drops any Go To sheet, then returns focus to whatever was focused before, or to nothing if
// that node is gone.
void SimKontaktView::closeDialog()
{
    if (!m_dialog)
        return;
    m_dialog->detach();
    m_dialog = nullptr;
    m_goTo = nullptr;
    m_goToField = nullptr;
    m_desk.setFocus(m_host, m_focusBefore.lock());
}

// Opens at most once per dialog; the field starts with the last text typed, since m_goToText
// carries over between sheets.
void SimKontaktView::showGoTo()
{
    if (!m_dialog || m_goTo)
        return;
    std::weak_ptr<SimKontaktView> weak = weak_from_this();
    m_goToSelected = false;
    m_goToField = El(QStringLiteral("AXTextField")).value(m_goToText).editable().frame({420, 240, 480, 22}).onKey([weak](Node& field, const InputEvent& e) {
        auto v = weak.lock();
        if (!v)
            return false;
        if (e.kind != EventKind::KeyDown)
            return true;
        QString value = field.text(ax::Value);
        // Command-A marks the whole value selected: the next character replaces it and Delete
        // empties it.
        if (e.keyCode == keys::A && (e.flags & keys::CommandFlag)) {
            v->m_goToSelected = true;
        } else if (e.keyCode == keys::Return && e.flags == 0) {
            v->goTo(value);
            return true;
        } else if (e.keyCode == keys::Escape) {
            v->m_goTo->detach();
            v->m_goTo = nullptr;
            v->m_goToField = nullptr;
            v->m_desk.setFocus(v->m_host, v->m_dialog ? v->m_dialog->find(QStringLiteral("AXOutline")) : nullptr);
            return true;
        } else if (e.keyCode == keys::Delete && e.text.isEmpty()) {
            // Delete without selection removes one character: "~/Doc" becomes "~/Do"; an empty
            // value stays empty.
            value = v->m_goToSelected ? QString() : value.chopped(std::min<qsizetype>(1, value.size()));
            v->m_goToSelected = false;
        } else if (!e.text.isEmpty() && !(e.flags & (keys::CommandFlag | keys::ControlFlag))) {
            value = v->m_goToSelected ? e.text : value + e.text;
            v->m_goToSelected = false;
        }
        field.attrs.insert(ax::Value, value);
        v->m_goToText = value;
        return true;
    });
    m_goTo = El(QStringLiteral("AXSheet")).frame({400, 220, 520, 80}).add(m_goToField).node();
    m_dialog->add(m_goTo);
    m_desk.setFocus(m_host, m_goToField);
}

// "~" or "~/Music" is expanded against the home folder; a relative or missing path leaves the
// sheet open.
void SimKontaktView::goTo(const QString& typed)
{
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = homePath() + path.mid(1);
    const QFileInfo target(path);
    if (!target.isAbsolute() || !target.exists())
        return; // the field stays, as the system's does
    m_goTo->detach();
    m_goTo = nullptr;
    m_goToField = nullptr;
    NodePtr list = m_dialog->find(QStringLiteral("AXOutline"));
    m_desk.setFocus(m_host, list);
    // A folder is entered with no selection; a file opens its folder with the file selected,
    // applied after goToDelay and only if the dialog is still open.
    const QString folder = target.isDir() ? target.absoluteFilePath() : target.absolutePath();
    const QString selection = target.isDir() ? QString() : target.absoluteFilePath();
    later(m_options.goToDelay, [folder, selection](SimKontaktView& v) {
        if (!v.m_dialog)
            return;
        v.m_dialogFolder = folder;
        v.m_dialogSelection = selection;
        if (NodePtr label = v.m_dialog->find(QStringLiteral("AXStaticText")))
            label->attrs.insert(ax::Value, QFileInfo(folder).fileName());
    });
}

QString SimKontaktView::instrument() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_instrument;
}

bool SimKontaktView::browserShown() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_browser;
}

QStringList SimKontaktView::openMenus() const
{
    std::lock_guard lock(m_desk.mutex());
    QStringList out;
    for (const OpenMenu& m : m_menus)
        out << m.kind;
    return out;
}

NodePtr SimKontaktView::fileDialog() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_dialog;
}

NodePtr SimKontaktView::goToField() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_goToField;
}

QStringList SimKontaktView::recentScripts() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_recent;
}

QStringList SimKontaktView::scriptsRun() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_scriptsRun;
}

QList<test::LuaKontaktRun> SimKontaktView::runs() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_runs;
}

QStringList SimKontaktView::entriesClicked() const
{
    std::lock_guard lock(m_desk.mutex());
    return m_clicked;
}

// Changes only how the first rack name reads on screen; m_instrument and the Lua rack are
// unaffected.
void SimKontaktView::setRackReading(const QString& text)
{
    std::lock_guard lock(m_desk.mutex());
    m_rackReading = text;
    refresh();
}

} // namespace tt::sim
