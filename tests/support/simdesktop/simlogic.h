#pragma once

// A small Logic Pro on the simulated desktop, with what the automation relies on:
// the application element, the tracks window "<project> - Pistes/Tracks/Pistas",
// a menu bar in French, English or Spanish (menus held while closed, items that
// press, check marks), the Window menu listing the open projects' tracks windows,
// a pop-up menu with a search field, alerts, plug-in windows with a Compare
// control, and the project package whose "Alternatives/000/ProjectData" is
// rewritten on save.
//
// Later behaviour is added Part by Part: a test reaches every node and may add its
// own items (addMenuItem) and handlers.

#include "simdesktop/simdesktop.h"
#include "simdesktop/simkontakt.h"

namespace tt::sim {

class SimLogic {
public:
    enum class Language { French, English, Spanish };
    // The View menu's item that shows the Library: "Show Library" (with its check
    // mark) or "Library" ("Bibliothèque", "Biblioteca").
    enum class LibraryItem { ShowLibrary, Library };

    struct Options {
        Language language = Language::English;
        QString projectName = QStringLiteral("Essai");
        QString packagePath;            // the project package; empty: none on disk
        bool projectOpen = true;        // a project (and its tracks window) is open
        bool chooserAtLaunch = false;   // with no project open: the project chooser shows
        QString bundlePath = QStringLiteral("/Applications/Logic Pro.app");
        QString version = QStringLiteral("11.1");
        LibraryItem libraryItem = LibraryItem::ShowLibrary;
        // The Library's save sheet shows after its "Save…" button was pressed; a
        // confirmed save is written a little later.
        std::chrono::milliseconds sheetDelay{400};
        std::chrono::milliseconds saveDelay{300};
    };

    static inline const QString BundleId = QStringLiteral("com.apple.logic10");

    SimLogic(SimDesktop& desktop, Options options);

    SimApp& app() { return *m_app; }
    qint64 pid() const { return m_app->pid; }
    Language language() const { return m_options.language; }

    // The text of a label in the interface language: L3("Fichier", "File", "Archivo").
    QString L3(const QString& fr, const QString& en, const QString& es) const;

    NodePtr menuBar() const { return m_menuBar; }
    // The menu (role AXMenu) under a menu bar title; null when none.
    NodePtr menu(const QString& barTitle) const;
    // The item at a path of titles in the interface language; null when none.
    NodePtr item(const QStringList& path) const;
    // Adds an item to the menu of a bar title (created when missing).
    NodePtr addMenuItem(const QString& barTitle, const QString& title, std::function<void(Node&)> onPress = {});

    // Project.
    void openProject(const QString& name, const QString& packagePath = {});
    void closeProject();
    NodePtr tracksWindow() const { return m_tracksWindow; }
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
    // Saves: "ProjectData.bak" appears, the data file is rewritten 200 ms later
    // and the ".bak" removed 400 ms later. The data file's dates are virtual times,
    // from its creation on.
    void save();
    int saves() const { return m_saves; }

    // Windows.
    NodePtr showMixer();
    NodePtr addPluginWindow(const QString& title);
    // An alert (untitled window of subrole AXDialog): static texts and buttons;
    // pressing a button closes it and records the title.
    NodePtr showAlert(const QStringList& texts, const QStringList& buttons, const QString& subrole = QStringLiteral("AXDialog"));
    QStringList alertAnswers() const { return m_alertAnswers; }

    // Pop-up menu (an AXMenu child of the application element). With a search
    // field, the field takes the focus; typing filters the items (only those
    // holding the typed text stay, in order), Down then Return chooses the first
    // that stays. Escape closes it.
    NodePtr openPopup(const QStringList& items, bool withSearchField);
    void closePopups();
    // A track's output menu: "No Output", "Stereo Output" and an item "Bus" whose
    // sub-menu groups the buses 1 to busCount under ranges of 32 ("1–32", the two
    // numbers joined by the dash given). A range's own sub-menu fills only once
    // AXSelected is set on it; pressing a bus chooses it and closes the menu.
    NodePtr openOutputMenu(int busCount = 128, QChar dash = QChar(0x2013));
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
    NodePtr makeItem(const QString& title, const QString& barTitle, std::function<void(Node&)> onPress);
    NodePtr barItem(const QString& title);
    void rebuildWindowMenu();
    void setLibraryShown(bool shown);
    void placeLibraryPane();
    void showSaveSheet();
    void confirmSave();
    void writePatch(const QString& folder);
    void closeSaveSheet();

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
    QString m_project;
    QString m_package;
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
};

} // namespace tt::sim
