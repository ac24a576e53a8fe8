#pragma once

// The view of a Kontakt 8 instrument plug-in on the simulated desktop, inside a
// window of any application (a Logic plug-in window, or the program's own window
// hosting the unit). What Kontakt shows and does, as the automation meets it:
//
// - A top bar with the KONTAKT logo (read on screen only, unless the host gives it
//   an "AXMenuButton"), and per version an "AXButton" "FILE" (its text read on
//   screen too), an "AXMenuButton" "Kontakt File Menu", or neither (8.14 and
//   later: the File menu is reached through the logo menu's "Files" entry).
// - Menus drawn inside the view, read on screen, answering clicks inside their
//   lines: the File menu ("Run Lua Script…", "Run recent Lua script", "Rerun last
//   Lua Script" …), the logo menu ("Files" …), the list of recent scripts (their
//   file names). A second click on the button or the logo, a click elsewhere in
//   the view, or Escape closes them; the lines they cover are not read.
// - "Run Lua Script…" opens a file dialog (a window of the host application):
//   Command-Shift-G shows its go-to field (which keeps the last folder typed),
//   Command-A selects the field's text, typing replaces it, Return goes to the
//   path (a file is then selected), Return again opens the selected file. Kontakt
//   then runs the chosen file with the real Lua interpreter and the stand-in of
//   its script calls, a little later on the virtual clock.
// - The instrument browser ("Combined", "One-shots", the last instrument file)
//   shows until its small untitled icon near the top-right corner of the window
//   (or an "AXButton" "Close Browser", when the version has one) is pressed.
// - The rack: the loaded instrument's name just above a row holding "omni" and
//   "out"; an empty rack invites to drop instruments.
//
// Every effect of a click or a key takes place after a delay of virtual time.

#include "simdesktop/simdesktop.h"

#include "kontaktlua/luakontakt.h"

#include <chrono>
#include <memory>

namespace tt::sim {

// How Kontakt's File menu is reached.
enum class KontaktFileAccess {
    FileButton,       // an "AXButton" titled "FILE"
    FileMenuButton,   // an "AXMenuButton" titled "Kontakt File Menu"
    LogoOnly,         // neither: the logo menu's "Files" entry
};

struct KontaktViewOptions {
    QString version = QStringLiteral("8.2.0");
    std::optional<KontaktFileAccess> fileAccess;  // default: from the version
    QString logoText = QStringLiteral("KONTAKT"); // how the logo reads on screen; empty: not read
    QString logoMenuButton;                        // when set: an "AXMenuButton" with that title over the logo
    bool closeBrowserButton = false;               // an "AXButton" "Close Browser" while the browser shows
    bool browserOpen = true;                       // the browser shows at first
    QStringList recentScripts;                     // full paths, the most recent first
    double headerHeight = 60;                      // the host's controls above the view
    // The file dialog's labels (the host application's language).
    QString dialogTitle = QStringLiteral("Open");
    QString openLabel = QStringLiteral("Open");
    QString cancelLabel = QStringLiteral("Cancel");
    QString goToStart = QStringLiteral("~/Documents"); // what the go-to field holds the first time
    test::LuaKontaktOptions lua;
    // Called (under the desktop's lock) after each script run, once its answer is
    // written: a test may stand for a Kontakt that answers otherwise.
    std::function<void(const QString& script)> afterRun;
    std::chrono::milliseconds menuDelay{150};      // a menu shows after a click
    std::chrono::milliseconds dialogDelay{700};    // the file dialog shows after "Run Lua Script…"
    std::chrono::milliseconds goToDelay{300};      // the go-to field shows, the dialog goes to a path
    std::chrono::milliseconds runDelay{400};       // a script runs after it was chosen
    // ---- The rack and Kontakt's settings as a reader of the window meets them (simkontaktrack.cpp)
    // Developer Options › Lua scripting: off, no script runs (none is listed as
    // recent, none answers), whatever the menus show.
    bool luaScripting = true;
    // What the default view's MIDI channel field reads ("omni", "12", "A 3",
    // "Port: omni").
    QString channel = QStringLiteral("omni");
    // The instruments in the rack at first, in its order; what a script sees in
    // the rack. Several show as the multi rack's headers (name above "Output:"
    // and "MIDI Ch:"), one in the default view's slot.
    QStringList rack;
    // The instrument shown under its snapshot menu ("New (default)", its name
    // just below) instead of the rack slot.
    bool snapshotView = false;
    // The recogniser reads the logo and the FILE button as one line
    // ("KONTAKT FILE"), from the logo's left to the button's right.
    bool logoWithFile = false;
};

class SimKontaktView : public std::enable_shared_from_this<SimKontaktView> {
public:
    // Builds the view in window (a window of host on desk, whose frame it keeps,
    // 1000 × 680 when it has none) below the host's own controls.
    static std::shared_ptr<SimKontaktView> attach(SimDesktop& desk, SimApp& host, const NodePtr& window, KontaktViewOptions options = {});

    // The access of a version: "FILE" before 8.10, "Kontakt File Menu" from 8.10,
    // neither from 8.14.
    static KontaktFileAccess accessForVersion(const QString& version);

    NodePtr window() const { return m_window; }
    NodePtr view() const { return m_view; }
    // The File menu button ("FILE" or "Kontakt File Menu"); null when the version has none.
    NodePtr fileButton() const { return m_fileButton; }
    NodePtr logoButton() const { return m_logoButton; }
    // The browser's close icon (small, untitled, top right) and "Close Browser".
    NodePtr browserIcon() const { return m_browserIcon; }
    NodePtr closeBrowserButton() const { return m_closeBrowser; }
    // Other small untitled buttons of the top bar, which the browser icon must not
    // be taken for; how often they were pressed.
    QList<NodePtr> decoys() const { return m_decoys; }
    int decoyPresses() const;
    // The logo's rectangle on screen.
    QRectF logoRect() const;

    // State.
    QString instrument() const;          // the loaded instrument's name; empty: none
    bool browserShown() const;
    QStringList openMenus() const;       // "file", "logo", "files", "recent", innermost last
    NodePtr fileDialog() const;          // the open file dialog; null when none
    NodePtr goToField() const;           // its go-to field while shown
    QStringList recentScripts() const;
    QStringList scriptsRun() const;      // paths, in run order
    QList<test::LuaKontaktRun> runs() const;
    // The instruments in the rack, in its order (the first is instrument()).
    QStringList rack() const;
    // Clicks that reached the view, and which of them a menu line took.
    QStringList entriesClicked() const;

    // What the rack's label reads as on screen (a recognition that differs from
    // the name); empty: the instrument's name.
    void setRackReading(const QString& text);
    // Runs a script at once, as if chosen in Kontakt.
    void runScript(const QString& path);
    // Keys the host application receives outside the file dialog (attach() routes
    // them here first): Escape closes an open menu. True when consumed.
    bool handleKey(const InputEvent& e);

private:
    struct Text {
        QString text;
        QRectF rect;                 // screen points
        QRectF area;                 // what a click may hit (defaults to rect)
        std::function<void()> onClick;
    };
    struct OpenMenu {
        QString kind;
        QRectF anchor;               // the button, logo or entry it hangs from
        bool beside = false;         // a submenu: to the right of its anchor
    };

    SimKontaktView(SimDesktop& desk, SimApp& host, NodePtr window, KontaktViewOptions options);
    void build();
    void refresh();
    QList<Text> texts() const;
    QList<Text> menuTexts(const OpenMenu& menu, QRectF* area) const;
    QStringList entries(const QString& kind) const;
    void clickAt(const QPointF& p);
    void chooseEntry(const QString& kind, const QString& entry, const QRectF& entryRect);
    void toggleMenu(const QString& kind, const QRectF& anchor);
    void openMenuLater(const QString& kind, const QRectF& anchor, bool beside);
    void closeMenus();
    void later(std::chrono::milliseconds delay, std::function<void(SimKontaktView&)> fn);
    void setBrowser(bool shown);
    void openDialog();
    void closeDialog();
    void showGoTo();
    void goTo(const QString& typed);
    QPointF at(double x, double y) const;  // view point to screen point
    QRectF rect(double x, double y, double w, double h) const;
    // The rack's lines, its left edge at x0 (view points).
    QList<Text> rackTexts(double x0) const;
    // The top bar's logo and FILE texts.
    QList<Text> logoTexts() const;

    SimDesktop& m_desk;
    SimApp& m_host;
    NodePtr m_window;
    KontaktViewOptions m_options;
    KontaktFileAccess m_access;
    NodePtr m_view;
    NodePtr m_fileButton;
    NodePtr m_logoButton;
    NodePtr m_browserIcon;
    NodePtr m_closeBrowser;
    QList<NodePtr> m_decoys;
    QString m_instrument;
    QString m_instrumentFile;
    QString m_rackReading;
    QStringList m_others;     // the rack's instruments after the first
    bool m_browser = true;
    QList<OpenMenu> m_menus;
    QString m_pending;        // a menu clicked open, not shown yet
    int m_generation = 0;     // counts the closings of every menu
    QStringList m_recent;
    QString m_last;
    QStringList m_scriptsRun;
    QList<test::LuaKontaktRun> m_runs;
    QStringList m_clicked;
    NodePtr m_dialog;
    NodePtr m_goTo;
    NodePtr m_goToField;
    std::weak_ptr<Node> m_focusBefore;
    QString m_goToText;
    bool m_goToSelected = false;
    QString m_dialogFolder;
    QString m_dialogSelection;
};

} // namespace tt::sim
