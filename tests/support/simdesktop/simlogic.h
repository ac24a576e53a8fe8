#pragma once

// A small Logic Pro on the simulated desktop, with what the automation relies on:
// the application element, the tracks window "<project> - Pistes/Tracks/Pistas",
// a menu bar in French, English or Spanish (menus held while closed, items that
// press, check marks, items disabled without a project), the Window menu listing
// the open project's tracks window, pop-up menus (a search field, the output menu
// with its Bus sub-menus), modal alerts, plug-in windows with a Compare control,
// and the project package whose "Alternatives/000/ProjectData" Logic reads when
// it opens the project and writes back, chunk by chunk, when it saves.
//
// Like the real Logic it works in parallel with whoever asks: opening a project
// through the workspace, closing it, every menu command (and Command-S) and the
// focus of a pop-up's search field take effect after a delay on the virtual clock
// (Delays), never inside the call that asked. The scene's own calls (openProject,
// closeProject, save, showAlert, openPopup ...) act at once.
//
// Later behaviour is added as the drivers need it: a test reaches every node and
// may add its own items (addMenuItem) and handlers.

#include "project/projectdata.h"
#include "simdesktop/simdesktop.h"
#include "simdesktop/simkontaktview.h"

#include <chrono>

namespace tt::sim {

class SimLogic {
public:
    enum class Language { French, English, Spanish };
    // The View menu's item that shows the Library: "Show Library" (with its check
    // mark) or "Library" ("Bibliothèque", "Biblioteca").
    enum class LibraryItem { ShowLibrary, Library };

    // How long Logic takes, on the virtual clock. A test that needs the easy case
    // sets a delay to zero; a slow Logic takes several seconds to open (kSlowOpen).
    struct Delays {
        std::chrono::milliseconds open{600};        // an opened package shows its project
        std::chrono::milliseconds close{400};       // Close Project: the project's windows go
        std::chrono::milliseconds command{200};     // any other menu command, and Command-S
        std::chrono::milliseconds searchFocus{300}; // a pop-up's search field takes the focus
        std::chrono::milliseconds saveWrite{200};   // from the start of a save to the data written
        std::chrono::milliseconds saveDone{400};    // from the start of a save to the ".bak" gone
        std::chrono::milliseconds saveSheet{400};   // the Library's "Save…": its sheet shows
        std::chrono::milliseconds patchWrite{300};  // a confirmed patch name: the patch written
    };
    static constexpr std::chrono::milliseconds kSlowOpen{8000};

    struct Options {
        Language language = Language::English;
        QString projectName = QStringLiteral("Essai");
        QString packagePath;            // the project package; empty: none on disk
        bool projectOpen = true;        // a project (and its tracks window) is open
        bool chooserAtLaunch = false;   // with no project open: the project chooser shows
        QString bundlePath = QStringLiteral("/Applications/Logic Pro.app");
        QString version = QStringLiteral("11.1");
        LibraryItem libraryItem = LibraryItem::ShowLibrary;
        Delays delays = {};
    };

    static inline const QString BundleId = QStringLiteral("com.apple.logic10");

    SimLogic(SimDesktop& desktop, Options options);
    ~SimLogic();
    SimLogic(const SimLogic&) = delete;
    SimLogic& operator=(const SimLogic&) = delete;

    SimApp& app() { return *m_app; }
    qint64 pid() const { return m_app->pid; }
    Language language() const { return m_options.language; }
    // The delays in force; a test may change them at any time.
    Delays& delays() { return m_options.delays; }

    // The text of a label in the interface language: L3("Fichier", "File", "Archivo").
    QString L3(const QString& fr, const QString& en, const QString& es) const;

    NodePtr menuBar() const { return m_menuBar; }
    // The menu (role AXMenu) under a menu bar title; null when none.
    NodePtr menu(const QString& barTitle) const;
    // The item at a path of titles in the interface language; null when none.
    NodePtr item(const QStringList& path) const;
    // Adds an item to the menu of a bar title (created when missing). Pressing it
    // records the press at once and runs onPress after the command delay.
    NodePtr addMenuItem(const QString& barTitle, const QString& title, std::function<void(Node&)> onPress = {});

    // Project.
    // Opens at once. With a package, Logic reads its data file (a blank project is
    // written when the package has none); a data file that is not a project is
    // refused with an alert, and nothing opens.
    void openProject(const QString& name, const QString& packagePath = {});
    void closeProject();
    NodePtr tracksWindow() const { return m_tracksWindow; }
    // The project as Logic holds it in memory: read when it opened, written back by
    // a save. A test may change it as Logic would (a track made through its menus).
    const ProjetDirect::Projet& projectData() const { return m_data; }
    void setProjectData(ProjetDirect::Projet data);
    // The tracks window's inspector name field (labelled "Nom", "Name" or "Nombre")
    // and its track-header area, which scrolls under wheel events over it.
    NodePtr inspectorNameField() const { return m_nameField; }
    NodePtr headerArea() const { return m_headerArea; }
    // The wheel amounts (pixels) the header area received, in order.
    QList<qint32> headerScrolls() const;
    // The project chooser ("Choisir un projet", "Choose a Project", "Seleccionar un
    // proyecto"); opening a project closes it.
    NodePtr showProjectChooser();
    QString projectName() const { return m_project; }
    // Saves at once: "ProjectData.bak" appears, the data file is rewritten with the
    // project's chunks saveWrite later and the ".bak" removed saveDone later. The
    // data file's dates are virtual times, from its creation on. Through the menu or
    // Command-S the save starts after the command delay.
    void save();
    int saves() const { return m_saves; }

    // Windows. Every window of the project has a title that begins with its name.
    NodePtr showMixer();
    // A plug-in window "<project> - <title>".
    NodePtr addPluginWindow(const QString& title);
    // A modal alert (untitled window of subrole AXDialog): static texts and
    // buttons; pressing or clicking a button closes it and records the title.
    // While it shows, Logic answers nothing else.
    NodePtr showAlert(const QStringList& texts, const QStringList& buttons, const QString& subrole = QStringLiteral("AXDialog"));
    QStringList alertAnswers() const { return m_alertAnswers; }

    // Pop-up menu (an AXMenu child of the application element). With a search
    // field, the field takes the focus after the search-focus delay; typing filters
    // the items (only those holding the typed text stay, in order), Down then Return
    // chooses the first that stays. Escape closes it.
    NodePtr openPopup(const QStringList& items, bool withSearchField);
    void closePopups();
    // A track's output menu: "No Output", "Stereo Output" and an item "Bus". The
    // Bus sub-menu exists only once AXSelected is set on "Bus": it holds the buses
    // 1 to busCount in ranges of 32, labelled "Bus 1 – 32", "Bus 33 – 64" ... (the
    // dash given, with a blank each side); a range's own sub-menu exists only once
    // AXSelected is set on it. Selecting an item closes its siblings' sub-menus;
    // pressing an item that opens a sub-menu does nothing. A bus is labelled
    // "Bus 12", or "Bus 12 STEM CORDES" once named; pressing it chooses it and
    // closes the menu.
    NodePtr openOutputMenu(int busCount = 128, QChar dash = QChar(0x2013));
    void nameBus(int bus, const QString& name);
    QStringList chosen() const { return m_chosen; }

    // Library toggle (View menu), checked while shown. While shown, the tracks
    // window holds the Library pane with its "Save…" button ("Enregistrer…",
    // "Guardar…"), which saves the selected track's channel strip as a patch: a
    // sheet ("AXSheet") asks for the name in its focused field (the strip's name,
    // selected: typing replaces it); Return or its save button writes
    // "<name>.patch/#Root.cst" in Logic's patch folder, dated on the virtual clock;
    // a name already there first raises a replace question (Return cancels it).
    bool libraryShown() const { return m_libraryShown; }
    NodePtr libraryPane() const { return m_libraryPane; }
    NodePtr saveSheet() const;
    // Logic's user patch folder ("<home>/Music/Audio Music Apps/Patches/Instrument").
    static QString patchFolder();
    // The patch folders written, in order.
    QStringList savedPatches() const;

    // Kontakt 8 in a plug-in window of the selected track ("<project> - <track>"),
    // in front, its file dialog in Logic's language; replaces any earlier one.
    std::shared_ptr<SimKontaktView> showKontakt(KontaktViewOptions options = {}, const QString& track = QStringLiteral("Inst 1"));
    std::shared_ptr<SimKontaktView> kontakt() const;

    // Every menu item pressed, as its path of titles joined with " > ".
    QStringList pressed() const { return m_pressed; }

private:
    NodePtr makeItem(const QString& title, const QString& barTitle, std::function<void(Node&)> onPress,
                     std::chrono::milliseconds Delays::*delay);
    NodePtr barItem(const QString& title);
    void rebuildWindowMenu();
    void refreshItems();
    void setLibraryShown(bool shown);
    void placeLibraryPane();
    void showSaveSheet();
    void confirmSave();
    void writePatch(const QString& folder);
    void closeSaveSheet();
    void requestOpen(const QString& packagePath);
    bool loadProject(const QString& packagePath);
    NodePtr submenuItem(const QString& title, std::function<void(const NodePtr& menu)> fill);
    // Runs fn after delay on the virtual clock (at once for no delay), under the
    // desktop's lock, unless Logic has quit or this object is gone by then.
    void later(std::chrono::milliseconds delay, std::function<void()> fn);

    SimDesktop& m_desktop;
    Options m_options;
    SimApp* m_app = nullptr;
    NodePtr m_menuBar;
    NodePtr m_tracksWindow;
    NodePtr m_nameField;
    NodePtr m_headerArea;
    NodePtr m_chooser;
    QList<qint32> m_headerScrolls;
    NodePtr m_libraryItem;
    NodePtr m_saveItem;
    NodePtr m_saveAsItem;
    NodePtr m_closeItem;
    QString m_project;
    QString m_package;
    ProjetDirect::Projet m_data;
    QMap<int, QString> m_busNames;
    bool m_libraryShown = false;
    int m_saves = 0;
    QStringList m_pressed;
    QStringList m_alertAnswers;
    QStringList m_chosen;
    NodePtr m_libraryPane;
    NodePtr m_saveSheet;
    std::weak_ptr<Node> m_focusBeforeSheet;
    bool m_nameSelected = false;
    QStringList m_savedPatches;
    std::shared_ptr<SimKontaktView> m_kontakt;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace tt::sim
