#pragma once

// A small Logic Pro on the simulated desktop, with what the automation relies on:
// the application element, the tracks window "<project> - Pistes/Tracks/Pistas",
// a menu bar in French, English or Spanish (menus held while closed, items that
// press, check marks, items disabled without a project), the Window menu with
// "Open Main Window" and the open projects' tracks windows, the mixer as a pane
// of the tracks window (key X, View menu), sub-menus at any depth, pop-up menus (a
// search field, the output menu with its Bus sub-menus, opened from the
// inspector's output slot), modal alerts, plug-in windows with a Compare
// control, and the project package whose "Alternatives/000/ProjectData" Logic
// reads when it opens the project and writes back, chunk by chunk, when it saves.
//
// Several projects may be open at once, each with its own windows. The front
// project is the one whose window is in front of Logic's others (when none of
// them shows a window: the one opened or brought forward last); saving, Close
// Project and the windows a test adds concern the front project only.
//
// Logic may be on another desktop than the displayed one (moveToOtherDesktop):
// its windows stay in AXWindows but leave the on-screen window list.
//
// Like the real Logic it works in parallel with whoever asks: opening a project
// through the workspace, closing it, every menu command (and Command-S) and the
// focus of a pop-up's search field take effect after a delay on the virtual clock
// (Delays), never inside the call that asked. Its launch too: the process runs
// from the start, its menu bar and windows come after the launch delay. The
// scene's own calls (openProject, closeProject, save, showAlert, openPopup ...)
// act at once.
//
// Later behaviour is added as the drivers need it: a test reaches every node and
// may add its own items (addMenuItem) and handlers.

#include "project/projectdata.h"
#include "simdesktop/simdesktop.h"
#include "simdesktop/simkontaktview.h"
#include "simdesktop/simtracks.h"

#include <chrono>
#include <optional>

namespace tt::sim {

class SimLogic {
public:
    enum class Language { French, English, Spanish };
    // The View menu's item that shows the Library: "Show Library" (with its check
    // mark), "Library" ("Bibliothèque", "Biblioteca"; checked while shown), or
    // "Show Library" that reads "Hide Library" while shown ("Afficher/Masquer la
    // bibliothèque", "Mostrar/Ocultar biblioteca"), without a check mark.
    enum class LibraryItem { ShowLibrary, Library, ShowHide };

    // How long Logic takes, on the virtual clock. A test that needs the easy case
    // sets a delay to zero; a slow Logic takes several seconds to open (kSlowOpen).
    struct Delays {
        // From the start of the process (at once when the workspace opens Logic) to
        // its menu bar and windows, the project open at launch included; a package
        // opened meanwhile shows open later than that.
        std::chrono::milliseconds launch{0};
        std::chrono::milliseconds open{600};        // an opened package shows its project
        std::chrono::milliseconds close{400};       // Close Project: the project's windows go
        std::chrono::milliseconds command{200};     // any other menu command, and Command-S
        std::chrono::milliseconds searchFocus{300}; // a pop-up's search field takes the focus
        std::chrono::milliseconds saveWrite{200};   // from the start of a save to the data written
        std::chrono::milliseconds saveDone{400};    // from the start of a save to the ".bak" gone
        std::chrono::milliseconds saveSheet{400};   // the Library's "Save…": its sheet shows
        std::chrono::milliseconds patchWrite{300};  // a confirmed patch name: the patch written
        std::chrono::milliseconds scroll{50};       // a wheel event over the track list: the list moved
    };
    static constexpr std::chrono::milliseconds kSlowOpen{8000};

    // ---------------------------------------------------------------- mixer pane scene
    // The View menu's mixer item: "Afficher/Masquer la table de mixage" ("Show/Hide
    // Mixer", "Mostrar/Ocultar mezclador"), its title following the pane, or one
    // item "Table de mixage" ("Mixer", "Mezclador") checked while the pane shows.
    enum class MixerItem { ShowHide, Single };
    // One channel strip of the mixer; a name alone makes a track's instrument strip.
    struct MixerStrip {
        enum class Kind { Instrument, Audio, Aux };
        MixerStrip(QString name = {}) : name(std::move(name)) {} // NOLINT(google-explicit-constructor)
        MixerStrip(QString name, Kind kind, QString input, QString output = {}, bool track = true)
            : name(std::move(name)), kind(kind), input(std::move(input)), output(std::move(output)), track(track)
        {
        }
        QString name;
        Kind kind = Kind::Instrument;
        // What the instrument slot shows (the plug-in), or the input slot of an
        // audio or auxiliary strip ("Bus 3", "Entrée 1").
        QString input;
        // What the output slot shows; empty: the stereo output ("Sortie st",
        // "Stereo Out", "Salida est").
        QString output;
        // The strip of a track, listed by the Tracks view; false (an auxiliary
        // without a track): listed by the All view only.
        bool track = true;
        // The fader's level in dB; the volume field shows it with one decimal
        // ("-6.5"; "-6,5" in French and Spanish).
        double volume = 0.0;
    };
    // What a double-click on a strip's field does (simlogicmixeredit.cpp): the
    // field opens for editing; it opens but keeps its text whatever is written to
    // it; or no field opens.
    enum class FieldEdit { Opens, KeepsText, NoField };
    // Where the slot buttons carry their slot label ("Slot d’entrée", "Input slot",
    // "Ranura de entrada", "Slot de sortie" ...): description, help, or nowhere.
    enum class SlotLabel { Description, Help, None };
    // Where the slot buttons show their text: value or title; or nowhere (None: the
    // text is drawn only, no attribute of the button gives it).
    enum class SlotText { Value, Title, None };
    // The pane's views: the selected track's strip, the tracks' strips, all strips.
    enum class MixerView { Single, Tracks, All };
    struct MixerScene {
        MixerItem item = MixerItem::ShowHide;
        QList<MixerStrip> strips{MixerStrip(QStringLiteral("Inst 1"))};   // in the mixer's order
        SlotLabel slotLabel = SlotLabel::Description;
        SlotText slotText = SlotText::Value;
        MixerView view = MixerView::Tracks;   // until a view button is pressed
        bool narrow = false;                  // narrow strips, until a width button is pressed
        // Horizontal scrolling (simlogicmixerscroll.cpp): a negative horizontal
        // delta shows later strips, unless the scene reverses the wheel (the user's
        // scrolling preference).
        bool reversedWheel = false;
        // Strips out of the strips area's view keep their elements, framed outside
        // it; false: they leave the tree until scrolled back into view.
        bool outOfViewInTree = true;
        // Editing by a double-click (simlogicmixeredit.cpp): the name field, the
        // volume field, and a double-click on the volume field that lands on the
        // strip's name field instead.
        FieldEdit nameEdit = FieldEdit::Opens;
        FieldEdit volumeEdit = FieldEdit::Opens;
        bool volumeOpensName = false;
        // The mixer's Options menu (simlogicmixeroptions.cpp): whether the pane has
        // its Options button; its menu under the button, else among the
        // application's pop-up menus; more text after each item's title (a
        // shortcut, "…"); items whose press reports an error.
        bool optionsButton = true;
        bool optionsMenuUnderButton = true;
        QString optionsSuffix{};
        bool optionsItemsFail = false;
        // The mixer's filter row (simlogicmixerfilter.cpp): whether the pane's bar
        // shows it; the instrument box's label ("Instr", "Inst" or "Inst."); the
        // label of a box whose state Logic does not expose (no "AXValue").
        bool filterRow = false;
        QString instrFilterLabel = QStringLiteral("Instr");
        QString unreadableFilter{};
        // New aux strips (simlogicmixernewaux.cpp): what makes one (the Options
        // item or Control-N; Control-N alone; nothing), whether the pane shown
        // lists it as Logic makes it (else once hidden and shown again), and the
        // name Logic gives it (none: "Aux <n>").
        enum class NewAux { OptionsOrShortcut, ShortcutOnly, Never };
        NewAux newAux = NewAux::OptionsOrShortcut;
        bool newAuxListed = false;
        std::optional<QString> newAuxName{};
        // Slot buttons only in view (simlogicmixerview.cpp): a strip listed whose
        // middle lies outside the strips area's span has none of its slot buttons
        // (instrument slot and its open button, input, audio effect and output
        // slots) until it is scrolled into view.
        bool slotsOnlyInView = false;
        // A strip's slot menu after a choice (simlogicmixerscroll.cpp): the choice
        // shows on the slot at once, while the menu stays on show this long, its
        // search field keeping the focus, before it closes.
        std::chrono::milliseconds slotMenuLingers{0};
        // A strip's slot after a choice: the strip keeps the routing at once, but
        // its slot takes the new text only this long after the menu has gone
        // (after its lingering, when it lingers).
        std::chrono::milliseconds slotShowsLate{0};
        // What an output slot shows for the stereo output; empty: its short title
        // ("Sortie st", "Stereo Out", "Salida est"). Logic may show it by its pair
        // of outputs ("Sortie 1-2") or shorter ("St Out").
        QString stereoOutputShows{};
    };
    // ---------------------------------------------------------------- end of mixer pane scene

    // ---------------------------------------------------------------- inspector scene
    // How the inspector's plug-in windows and the colour palette come.
    struct InspectorScene {
        // From a press of an instrument slot's open button to its plug-in window;
        // none: the window never opens.
        std::optional<std::chrono::milliseconds> pluginWindow = std::chrono::milliseconds(500);
        // From Track › Assign Track Color… (after the command delay) to the palette;
        // none: the palette never opens.
        std::optional<std::chrono::milliseconds> palette = std::chrono::milliseconds(300);
        QRectF paletteFrame = QRectF(360, 420, 737, 134);
        QString paletteTitle{};     // empty: "Couleur", "Colors", "Colores"
        // The inspected track's audio-effect slots, by plug-in name, above and
        // below its instrument slot (simlogicpluginwindows.cpp).
        QStringList effectsAbove{};
        QStringList effectsBelow{};
        // How a press of an open button opens the plug-in window: at every press,
        // only at the second press for that track, or never (simlogicpluginwindows.cpp).
        enum class Opening { FirstPress, SecondPress, Never };
        Opening opening = Opening::FirstPress;
        // The plug-in windows' "AXCloseButton" attribute; false: none, their close
        // button lies deeper, in a group of the title bar.
        bool closeAttribute = true;
        // The name field takes no rename: set and confirmed, it shows the track's
        // name back and the track keeps it (simlogicvoletgauche.cpp).
        bool refusesRename = false;
        // From a change of the inspected track to the inspector showing it (the
        // name field, slots and output); changes to the same track show at once.
        std::chrono::milliseconds selectionLag{0};
        // The palette shows only from the second press of its menu item on: the
        // first press opens nothing (simlogicvoletgauche.cpp).
        bool paletteSecondPress = false;
        // The palette's close control: a button of subrole "AXCloseButton" (the
        // window's close button), a plain button titled "Fermer" ("Close",
        // "Cerrar") that closes it, or none at all.
        enum class PaletteClose { CloseButton, TitledButton, None };
        PaletteClose paletteClose = PaletteClose::CloseButton;
        // The output slot's menu after a choice (simlogicvoletgauche.cpp): the
        // choice shows on the slot at once, while the menu stays on show this long,
        // its search field keeping the focus, before it closes.
        std::chrono::milliseconds outputMenuLingers{0};
        // Where the output slot shows its routing: its title, its value, or nowhere.
        SlotText outputSlotText = SlotText::Title;
        // The output slot after a choice: the tracks keep the routing at once, but
        // the slot takes the new text only this long after the menu has gone
        // (after its lingering, when it lingers).
        std::chrono::milliseconds outputSlotShowsLate{0};
        // What the output slot shows for the stereo output; empty: its title
        // ("Sortie stéréo", "Stereo Output", "Salida estéreo"). Logic may show it
        // by its pair of outputs ("Sortie 1-2") or shortened ("St Out").
        QString stereoOutputShows{};
    };
    // ---------------------------------------------------------------- end of inspector scene

    // ---------------------------------------------------------------- Library search scene
    // The Library's search field: an "AXSearchField", or an "AXTextField" of
    // subrole "AXSearchField".
    enum class SearchFieldRole { SearchField, TextField };
    struct LibraryScene {
        // The patches the Library's search looks through, by name, in the order
        // it lists them; several may share a name.
        QStringList patches{};
        SearchFieldRole field = SearchFieldRole::SearchField;
        // From the end of the launch, the search index is still loading: a search
        // made meanwhile shows no row (until the next search).
        std::chrono::milliseconds indexLoading{0};
        std::chrono::milliseconds search{300};  // a search: its rows show
        std::chrono::milliseconds load{800};    // a row chosen: the selected track bears the patch's name
        bool refusesRowSelection = false;       // "AXSelected" on a row answers Failure (a click still chooses)
        bool addsTracks = true;                 // Track › New Software Instrument Track adds a track
    };
    // ---------------------------------------------------------------- end of Library search scene

    // ---------------------------------------------------------------- track chores scene
    // Which of the Track menu's delete items this Logic has.
    struct ChoresScene {
        bool deleteTracksItem = true;   // "Supprimer les pistes", "Delete Tracks", "Eliminar pistas"
        bool deleteTrackItem = true;    // "Supprimer la piste", "Delete Track", "Eliminar pista"
    };
    // ---------------------------------------------------------------- end of track chores scene

    // ---------------------------------------------------------------- Kontakt tracks scene
    // A patch of the Library whose channel strip holds Kontakt 8 with nothing
    // loaded (a family template "VK Kontakt - <family>", a fingerprint patch): its
    // name and the colour it carries (-1: none).
    struct KontaktPatch {
        QString name;
        int color = -1;
    };
    struct KontaktTracksScene {
        bool emptyPatch = true;              // the Library holds the empty Kontakt patch "VK Kontakt"
        QList<KontaktPatch> patches{};       // the other Kontakt patches it holds, after Options::library's
        KontaktViewOptions view{};           // the Kontakt 8 every plug-in window shows (its dialog in Logic's language)
        // Kontakt 8 crashes once it has loaded one of these instruments (by the name
        // it gives them), or when the plug-in window of a Kontakt holding one closes.
        QStringList crashWhileLoading{};
        QStringList crashOnClose{};
        std::chrono::milliseconds crashAlert{0};   // from the crash to Logic's alert
        // Where the Library's save sheet writes, under Logic's patch folder: the
        // folder the user saved in last; empty: the patch folder itself.
        QString saveFolder{};
    };
    // ---------------------------------------------------------------- end of Kontakt tracks scene

    // ---------------------------------------------------------------- project documents scene
    // What every window of a saved project answers for "AXDocument": the package's
    // file URL (a folder's, ending in "/"), the file URL of the project data inside
    // it ("…/Alternatives/000/ProjectData"), or nothing. A project never saved
    // (no package) answers nothing whatever the scene.
    enum class Document { PackageUrl, FileInsideUrl, None };
    // ---------------------------------------------------------------- end of project documents scene

    struct Options {
        Language language = Language::English;
        QString projectName = QStringLiteral("Essai");
        QString packagePath{};          // the project package; empty: none on disk
        bool projectOpen = true;        // a project (and its tracks window) is open
        bool chooserAtLaunch = false;   // with no project open: the project chooser shows
        QString bundlePath = QStringLiteral("/Applications/Logic Pro.app");
        QString version = QStringLiteral("11.1");
        LibraryItem libraryItem = LibraryItem::ShowLibrary;
        Delays delays = {};
        MixerScene mixer = {};
        LibraryScene library = {};
        SimTracks::Scene tracks = {};   // how every project's tracks area shows its tracks
        InspectorScene inspector = {};
        ChoresScene chores = {};
        KontaktTracksScene kontaktTracks = {};
        Document document = Document::PackageUrl;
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
    // Adds an item at a path of titles in the interface language: the bar title,
    // the items that open sub-menus (created when missing), then the item itself.
    // Like the menus of the menu bar, a sub-menu is in the accessibility tree while
    // closed. The press is recorded as the whole path.
    NodePtr addMenuItem(const QStringList& path, std::function<void(Node&)> onPress = {});

    // Projects.
    // Opens at once, in front of the projects already open. With a package, Logic
    // reads its data file (a blank project is written when the package has none);
    // a data file that is not a project is refused with an alert, and nothing
    // opens. A package already open only comes forward.
    void openProject(const QString& name, const QString& packagePath = {});
    // Closes the front project and its windows, the other projects' untouched.
    void closeProject();
    // The open projects' names, in the order they were opened.
    QStringList projectNames() const;
    // The front project's tracks window (null without a project).
    NodePtr tracksWindow() const;
    // The front project as Logic holds it in memory: read when it opened, written
    // back by a save. A test may change it as Logic would (a track made through its
    // menus).
    const ProjetDirect::Projet& projectData() const;
    void setProjectData(ProjetDirect::Projet data);
    // The front project's inspector name field (labelled "Nom", "Name" or
    // "Nombre") and track-header area (tracks().area()), which scrolls under wheel
    // events over it.
    NodePtr inspectorNameField() const;
    NodePtr headerArea() const;
    // The wheel amounts (pixels) the header area received, in order; the list
    // moves the scroll delay later.
    QList<qint32> headerScrolls() const;
    // The front project's tracks and their headers in its tracks window
    // (simtracks.h); its stacks open and close, and its tracks move, the command
    // delay after their disclosure control or a drag asked. A project opened from a package shows the instrument tracks
    // its data holds, in track order, with their stacks (summing stacks, open);
    // setProjectData shows those of the new data. What a test changes in the
    // tracks is not written back into the data. std::logic_error without a project.
    SimTracks& tracks() const;
    // The project chooser ("Choisir un projet", "Choose a Project", "Seleccionar un
    // proyecto"); opening a project closes it.
    NodePtr showProjectChooser();
    // The front project's name; empty without a project.
    QString projectName() const;
    // Saves the front project at once: "ProjectData.bak" appears, the data file is rewritten with the
    // project's chunks saveWrite later and the ".bak" removed saveDone later. The
    // data file's dates are virtual times, from its creation on. Through the menu or
    // Command-S the save starts after the command delay.
    void save();
    int saves() const { return m_saves; }

    // Windows. Every window of a project has a title that begins with its name.
    // The front project's mixer window ("<project> - Table de mixage", "- Mixer",
    // "- Mezclador"); with closeButton, its close button closes it.
    NodePtr showMixer(bool closeButton = false);
    // A plug-in window of the front project, titled with its track's name
    // (inspector section).
    NodePtr addPluginWindow(const QString& title);
    // A region opened in a window of its own (an editor), "<project> - <region> -
    // Région" ("- Region", "- Pasaje"); its close button closes it.
    NodePtr showRegionWindow(const QString& region);
    // A modal alert (untitled window of subrole AXDialog): static texts and
    // buttons; pressing or clicking a button closes it and records the title.
    // While it shows, Logic answers nothing else. As the system's alerts, its
    // "AXDefaultButton" is the button at index defaultButton (the first, by
    // default: Return's); none: the alert has no such attribute.
    NodePtr showAlert(const QStringList& texts, const QStringList& buttons, const QString& subrole = QStringLiteral("AXDialog"),
                      std::optional<qsizetype> defaultButton = 0);
    // The system's OK button in Logic's language: "OK", "OK", "Aceptar". Logic's
    // own one-button alerts (a project that does not open, an import refused)
    // carry it.
    QString okButton() const;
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
    // With on, a slot routed to a named bus (the inspector's output slot, a mixer
    // strip's input and output slots) shows the bus's name alone ("STEM CORDES"
    // for "Bus 12 STEM CORDES"), as Logic does once a bus is named; the routing
    // kept is the entry chosen all the same. Off at first: the entry's title.
    void showBusNamesOnSlots(bool on);

    // The output menu that the inspector's output slot opens.
    // search: Logic's search field at the top of the menu, if any, takes the focus
    // searchFocus after the menu opens (AtOpen), or only once clicked (OnClick: the
    // menu opens with the field under the pointer, so a second click on the slot
    // lands on it). Typing filters every entry of the menu, the buses of the Bus
    // sub-menus included whether opened or not, into a list of hits (entries
    // holding the text, in menu order); Down then Return chooses the first hit;
    // erasing the text brings the menu back.
    // ranges: the bus ranges under "Bus", outer level first ({32}: "Bus 1 – 32" ...;
    // {128, 32} nests two levels; {} lists the buses in "Bus" itself).
    enum class MenuSearch { None, AtOpen, OnClick };
    struct OutputMenu {
        int busCount = 128;
        QChar dash = QChar(0x2013);
        QList<int> ranges{32};
        MenuSearch search = MenuSearch::None;
        // A range's label; by default "Bus <first> <dash> <last>".
        std::function<QString(int first, int last)> rangeLabel;
        // Down then Return in a search that lists no hit: the menu closes, nothing
        // chosen; false: the menu stays as it is.
        bool emptyReturnCloses = false;
    };
    // The menu the slot opens; a test may change it at any time.
    OutputMenu& outputMenu() { return m_outputMenu; }
    // Opens an output menu with its top row at the point (the search field when
    // there is one); onChosen gets the entry chosen.
    NodePtr openOutputMenu(const OutputMenu& menu, QPointF at, std::function<void(const QString&)> onChosen = {});
    // The front project's inspector output slot: a pop-up button (role AXButton,
    // help "Slot de sortie", "Output slot", "Ranura de salida") showing the track's
    // output; a click opens outputMenu() there, and a choice shows on the slot.
    NodePtr outputSlot() const;
    QStringList chosen() const { return m_chosen; }
    // Every item of a pop-up menu pressed (entries and items opening sub-menus
    // alike), by title, in order.
    QStringList popupPressed() const;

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

    // Kontakt 8 in a plug-in window of the selected track (titled with the track),
    // in front, its file dialog in Logic's language; replaces any earlier one.
    std::shared_ptr<SimKontaktView> showKontakt(KontaktViewOptions options = {}, const QString& track = QStringLiteral("Inst 1"));
    std::shared_ptr<SimKontaktView> kontakt() const;

    // ---------------------------------------------------------------- Library search and new tracks (simlibrary.cpp)
    // While shown, the Library pane lies at the left of the tracks window (the
    // inspector, the tracks area and the mixer pane move right by its width). Its
    // search field shows "Rechercher des sons" ("Search Sounds", "Buscar sonidos")
    // as its placeholder and takes "AXFocused", "AXSelectedTextRange",
    // "AXSelectedText" (replacing the selection: the text is searched, as typed)
    // and "AXValue" (stored, not searched); "AXConfirm", Return and typed keys
    // search its value. A search shows its rows the search delay later: one
    // "AXRow" per patch of the catalogue whose name holds every word searched
    // (case ignored; none for an empty search), each with its name in an
    // "AXStaticText" of an "AXCell", in a list four parents above the field.
    // Choosing a row ("AXSelected" set to true, or a click) loads its patch on the
    // selected track: the load delay later, the track bears the patch's name.
    // The field of the front project's Library; null while hidden.
    NodePtr libraryField() const;
    // The result rows shown now.
    QList<NodePtr> libraryRows() const;
    // The patches loaded on tracks, in order.
    QStringList loadedPatches() const;
    // The scene of the Library and of new tracks; a test may change it at any time.
    LibraryScene& library() { return m_options.library; }
    // Track › New Software Instrument Track, the command delay later: an
    // instrument track "Inst <n>" (n one more than the highest of the project's
    // "Inst" tracks) right after the selected track (after a selected stack's
    // members; at the end without a selection), at its level, selected alone and
    // scrolled into view; nothing when the scene says so. Track › Delete Track
    // ("Supprimer la piste", "Eliminar pista"): the selected tracks go (a stack
    // with its members), and the track that takes their place is selected.
    // The inspector's channel strip Setting button (help "Setting button",
    // "Bouton reglage", "Boton ajuste") of the front project.
    NodePtr settingButton() const;
    // A main window dead to accessibility: the front project's tracks window
    // answers with one empty child (its title and frame kept) until revived.
    void setMainWindowDead(bool dead);
    // ---------------------------------------------------------------- end of Library search and new tracks

    // Every menu item pressed, as its path of titles joined with " > ".
    QStringList pressed() const { return m_pressed; }

    // ---------------------------------------------------------------- mixer pane (simlogicmixer.cpp)
    // The mixer as a pane of the front project's tracks window: an "AXGroup"
    // described "Table de mixage" ("Mixer", "Mezclador") holding
    // - a bar with the view radio buttons "Unique", "Pistes", "Tout" ("Single",
    //   "Tracks", "All"; "Individual", "Pistas", "Todo") and the width radio
    //   buttons "Larges", "Étroites" ("Wide", "Narrow"; "Anchas", "Estrechas");
    // - the row labels, static texts valued "Réglage", "Entrée", "Effets audio",
    //   "Sortie" ("Setting", "Input", "Audio FX", "Output"; "Ajuste", "Entrada",
    //   "Efectos de audio", "Salida") at their rows' heights;
    // - the strips the view lists, in the mixer's order, each a group: a setting
    //   button; on the Input row a switch (subrole "AXSwitch") and either the
    //   instrument slot with its open button ("ouvrir", "open", "abrir") or the
    //   input slot; an audio effect slot; the output slot on the Output row; the
    //   volume field (an "AXTextField" described "Volume", "Volumen"); the fader;
    //   the mute and solo switches; last, the name field (an "AXTextField"
    //   described "Nom", "Name", "Nombre", valued with the strip's name). Slot
    //   buttons carry their label and show their text where the scene says.
    // The key X shows or hides the pane when Logic is in front and no text field
    // has the focus (a focused field takes the key as typing); the View menu's
    // item does the same; both act after the command delay. A view or width
    // button is selected at once and the strips follow after the command delay.
    // The pane lists the strips Logic had when it showed: a strip made meanwhile
    // appears once the pane is hidden and shown again. Escape in a strip's name
    // field ends its edit: the field gets its name back and loses the focus.
    // While the pane shows, the tracks area (tracks()) ends where it begins.
    // The pane of the front project's tracks window; null while hidden.
    NodePtr mixerPane() const;
    // The scene's own switch: at once.
    NodePtr showMixerPane();
    void hideMixerPane();
    // The View menu's mixer item.
    NodePtr mixerItem() const;
    // The mixer's strips (one list, whichever project is in front).
    QList<MixerStrip> mixerStrips() const;
    // A strip made in Logic (a track or an auxiliary), at the end of the mixer.
    void addMixerStrip(const MixerStrip& strip);
    // The view and the strip width the pane's buttons chose last.
    MixerView mixerView() const;
    bool mixerNarrow() const;
    // The strip groups the pane lists, in order; empty while hidden.
    QList<NodePtr> mixerStripGroups() const;
    // The name field of the strip the pane lists under that name; null when none.
    NodePtr mixerNameField(const QString& strip) const;
    // Horizontal scrolling (simlogicmixerscroll.cpp). A wheel event with two
    // wheels (pixels) whose pointer lies in the pane's strips area, on nothing in
    // front of it, scrolls the strips by its horizontal delta
    // (MixerScene::reversedWheel), the scroll delay later, clamped to both ends; a
    // vertical wheel alone moves nothing. The strips' frames follow; as the scene
    // chooses, a strip wholly out of the area's view leaves the tree. Shown again,
    // the pane starts at its first strip. Clicks reach only what lies inside the
    // area.
    // The strips area's scroll position, in points from its first strip, and its
    // largest value for the strips listed.
    double mixerOffset() const;
    double mixerMaxOffset() const;
    // The horizontal deltas the strips area received, in order.
    QList<qint32> mixerScrolls() const;
    // The scene's own scrolling: at once, clamped.
    void scrollMixerTo(double offset);
    // Slot menus (simlogicmixerscroll.cpp). A click on a strip's output slot opens
    // the output menu there (openOutputMenu with outputMenu(): its search field as
    // that scene says); a click on an audio or auxiliary strip's input slot opens
    // the input menu there: "Pas d’entrée", "Entrée 1", "Entrée 2" ("No Input",
    // "Input 1", "Input 2"; "Sin entrada", "Entrada 1", "Entrada 2") with the same
    // Bus sub-menus and search field. The entry chosen shows on the slot (where
    // the scene puts slot texts) and stays with the strip: the stereo output as
    // the stereo-out text, any other entry as titled.
    // Plug-in windows over the mixer (simlogicmixerscroll.cpp): a plug-in window of
    // the front project titled with its track's name, at that frame (over the
    // mixer, say), with its close button in its top-left corner; with dialog, its
    // subrole is "AXDialog" (a dialog titled like the track).
    NodePtr addPluginWindow(const QString& title, const QRectF& frame, bool dialog = false);
    // Strip fields (simlogicmixeredit.cpp). A click on a strip's name field selects
    // the strip alone, and its track (the first of its name) when it has one. A
    // double-click on it opens it for editing as MixerScene::nameEdit says: the
    // field takes the focus with the caret after the name, "AXSelectedTextRange"
    // and "AXSelectedText" (the selection replaced) and typed keys; Return renames
    // the strip to its text without the blanks around it, and its track (an empty
    // name is refused: the name stays); Escape ends the edit unchanged. Either lets
    // the focus go, and the pane redraws its strips (their elements made anew). A
    // double-click on the volume field opens it the same way (MixerScene::
    // volumeEdit), or the name field instead (volumeOpensName): Return sets the
    // fader to the number written ("0", "-6", "-3,5"; at most +6 dB), anything else
    // leaves it; Escape too.
    // The names of the selected strips, in the mixer's order.
    QStringList mixerSelection() const;
    // The volume field of the strip the pane lists under that name; null when none.
    NodePtr mixerVolumeField(const QString& strip) const;
    // The mixer's Options menu (simlogicmixeroptions.cpp). The pane's bar holds two
    // menu buttons ("AXMenuButton"), "Édition" and "Options" ("Edit", "Options";
    // "Edición", "Opciones"), the second as the scene says. Options, pressed or
    // clicked, opens its menu (an "AXMenu" under the button, or among the
    // application's pop-up menus, as the scene says); its items, in the interface
    // language and each followed by the scene's suffix:
    // - "Créer une tranche de console auxiliaire" ("Create New Auxiliary Channel
    //   Strip", "Crear nuevo canal auxiliar"): the command delay later, Logic makes
    //   an auxiliary strip without a track, "Aux <n>" (one more than the highest
    //   number of its strips named so), at the end of its strips (addMixerStrip: the
    //   pane lists it once shown again);
    // - "Créer des pistes pour les tranches de console sélectionnées" ("Create
    //   Tracks for Selected Channel Strips", "Crear pistas para canales
    //   seleccionados"): the command delay later, each selected strip without a
    //   track gets one of its name and kind at the end of the front project's
    //   tracks, those new tracks selected, and the Tracks view lists the strip;
    // - "Sélectionner les tranches de console inutilisées" ("Select Unused Channel
    //   Strips", "Seleccionar canales no utilizados"): recorded only.
    // A press on an item closes the menu and is recorded; one the scene makes fail
    // answers Failure, does nothing and leaves the menu open. Escape closes it.
    NodePtr mixerOptionsButton() const;
    // The Options menu open now; null when none.
    NodePtr mixerOptionsMenu() const;
    // The items pressed with success, by their titles, in order.
    QStringList mixerOptionsPressed() const;
    // The strips area's horizontal scroll bar (simlogicmixerbar.cpp): a child of the
    // pane after the strips area, role "AXScrollBar", "AXOrientation"
    // "AXHorizontalOrientation", there only while the strips listed are wider than
    // the area. Its "AXValue" is the scroll position as a share of the largest, 0 to
    // 1; a number written to it is taken at once (clamped to 0 … 1) and the strips
    // move there the scroll delay later, as after the wheel; any other write is
    // refused. Null when there is none.
    NodePtr mixerScrollBar() const;
    // The filter row (simlogicmixerfilter.cpp), when MixerScene::filterRow: a group of
    // the pane's bar holding eight check boxes ("AXCheckBox") titled, in order,
    // "Audio", the instrument label, "Aux.", "Bus", "Entrée", "Sortie",
    // "Maître/VCA", "MIDI" ("Input", "Output", "Master/VCA"; "Entrada", "Salida",
    // "Maestro/VCA"), each valued 1 when on and 0 when off (all on at first).
    // "AXPress" toggles a box at once and, the command delay later, the pane lists
    // only the strips of the kinds switched on (audio, instrument, aux; no strip of
    // the other kinds). The boxes' states, in that order; the scene's own setting,
    // at once; the presses taken so far.
    QList<bool> mixerFilters() const;
    void setMixerFilters(const QList<bool>& on);
    int mixerFilterPresses() const;
    // New aux strips (simlogicmixernewaux.cpp). The Options item makes one as
    // MixerScene::newAux says; so does Control-N (Control alone with N) once it
    // reaches Logic with a project open, the command delay later, as the Options
    // item does: "Aux <n>" (or the scene's name) at the end of Logic's strips,
    // without a track. With MixerScene::newAuxListed the pane shown lists it then,
    // with every strip Logic has; otherwise once hidden and shown again. The new
    // aux strips made so far, by name, in order.
    QStringList newAuxStrips() const;
    // ---------------------------------------------------------------- end of mixer pane

    // ---------------------------------------------------------------- inspector, palette, plug-in windows (simlogicvoletgauche.cpp)
    // The left inspector of the front project's tracks window, showing the channel
    // strip of the inspected track (SimTracks::inspected):
    //
    //   AXLayoutItem, help "Inspecteur gauche" ("Left inspector", "Inspector izquierdo")
    //     AXStaticText "Piste :" ("Track:", "Pista:")   a no-break space before the French colon
    //     AXTextField described "Nom"                   inspectorNameField(), on the label's line, right of it
    //     AXGroup, the channel strip
    //       AXGroup titled with the plug-in             instrumentSlot(), for a track with a plug-in
    //         AXButton "ouvrir" ("open", "abrir")
    //       AXButton, help "Slot de sortie"             outputSlot()
    //
    // The name field shows the track's name. Setting its AXValue, then AXConfirm,
    // renames the track to the value without the blanks around it, its header and
    // its mixer strip with it (an empty name is refused: the field shows the name
    // back). While no track is inspected the
    // strip shown last stays ("Inst 1" without plug-in at first) and no rename
    // is taken. Any change of the tracks redraws the instrument slot.
    // The open button, pressed or clicked, opens the track's plug-in window
    // (addPluginWindow, titled with the track's name) Options::inspector.pluginWindow
    // later, or brings it to the front when it is open already.
    NodePtr inspector() const;
    NodePtr instrumentSlot() const;
    // The scene in force; a test may change it at any time.
    InspectorScene& inspectorScene() { return m_options.inspector; }

    // Track › Assign Track Color… opens Logic's colour palette
    // Options::inspector.palette after the command: a floating window titled
    // "Couleur" ("Colors", "Colores", or the scene's title), of the scene's frame,
    // with a close button; the menu item again brings it to the front. Its 4 rows of
    // 24 cells are drawn on a plan 737 × 134 points scaled to the window: column c
    // centred 60 + 27.96 × c points from the left, the rows 46, 67, 86 and 106
    // points from the top, each cell 24 × 16 points. A click in a cell gives the
    // selected tracks its colour: the top row holds 73 to 95, then 0; the others 1 to
    // 24, 25 to 48, 49 to 72. A click between cells or beside them does nothing.
    // Null while closed.
    NodePtr palette() const;
    // ---------------------------------------------------------------- end of inspector

    // ---------------------------------------------------------------- inspector slots, plug-in window opening, player windows (simlogicpluginwindows.cpp)
    // Beside its instrument slot, the inspected track's strip shows the scene's
    // audio-effect slots (InspectorScene::effectsAbove and effectsBelow): groups
    // titled with the effect's name, 22 points apart above and below the
    // instrument slot, each with its own open button ("ouvrir", "open", "abrir"),
    // which opens the track's plug-in window as the instrument's does; and its
    // group slot, an AXPopUpButton of help "Slot de groupe" ("Group slot", "Ranura de
    // grupo") under the output slot. They are redrawn with the instrument slot.
    // The scene's own switches, at once: the inspector hidden (its item leaves the
    // tracks window) or shown again; the name field left out or put back.
    void setInspectorShown(bool shown);
    void setInspectorNameField(bool shown);
    NodePtr groupSlot() const;
    QList<NodePtr> effectSlots() const;
    // Plug-in windows open as InspectorScene::opening says: at every press; only
    // at the second press for that track (the first one is taken and nothing
    // comes; the count starts again once a window opened); or never: the press
    // makes, the usual delay later, a window titled with the track's name that
    // the window server lists off-screen, with its frame, but that Logic keeps out
    // of its AXWindows and nothing draws (once per title). With
    // InspectorScene::closeAttribute false, a plug-in window made then has no
    // "AXCloseButton" attribute: its close button (subrole "AXCloseButton") lies
    // in a group of its title bar.
    // The presses of open buttons that opened nothing yet, by track name.
    int pendingPluginPresses(const QString& track) const;
    // The hidden plug-in windows made so far (Opening::Never).
    QList<NodePtr> hiddenPluginWindows() const;
    // A player's window: a plug-in window titled with the track's name shows the
    // player's recognised lines (in fractions of the window, origin bottom left),
    // drawn `draws` after the window opens (none: it never draws; zero: at
    // once), then each of its redraws. A click inside the box of the first line
    // reading `tab` among the lines shown shows afterTab's lines tabDelay later (the player's page for that tab, SINE's
    // "Performance" with its loaded articulations); clicks elsewhere do nothing.
    struct PlayerWindow {
        QList<SimLine> lines{};
        std::optional<std::chrono::milliseconds> draws = std::chrono::milliseconds(0);
        QString tab{};
        QList<SimLine> afterTab{};
        std::chrono::milliseconds tabDelay{300};
        // A player still loading draws again: each entry's lines shown that long
        // after the window opens (a tab clicked meanwhile still shows its page).
        struct Redraw {
            std::chrono::milliseconds after;
            QList<SimLine> lines;
        };
        QList<Redraw> redraws{};
    };
    // The player of the windows titled track, from the next one made on.
    void setPlayerWindow(const QString& track, PlayerWindow player);
    // The clicks on the tab, by track, in order.
    int tabClicks(const QString& track) const;
    // ---------------------------------------------------------------- end of inspector slots, plug-in window opening, player windows

    // ---------------------------------------------------------------- track chores (simlogicpistes.cpp)
    // Track › Delete Tracks ("Supprimer les pistes", "Eliminar pistas"), beside
    // Delete Track: pressed, the selected tracks go the command delay later, as
    // with Delete Track (a stack with its members; the track that takes their place
    // is selected). Either item may be left out of the menu (Options::chores).
    // Command-Backspace does the same once it reaches Logic: only while Logic is in
    // front, no alert shows and no text field of Logic has the focus (a field takes
    // it as editing its text); other modifiers held with it make it another key.
    // The stem tracks the stems template brings: one auxiliary track per stem,
    // named "STEM " and the stem's French label ("STEM Cordes" … "STEM Autres"),
    // whatever Logic's language, in the stems' order.
    static QList<SimTracks::Track> stemTracks();
    // ---------------------------------------------------------------- end of track chores

    // ---------------------------------------------------------------- Track Stack creation (simlogicstacks.cpp)
    // How Logic makes Track Stacks; a test may change it at any time.
    struct StacksScene {
        // From Track › Create Track Stack… (after the command delay) to its sheet;
        // none: the sheet never opens.
        std::optional<std::chrono::milliseconds> sheet = std::chrono::milliseconds(300);
        // From the sheet to its two kind radio buttons; none: they never show.
        std::optional<std::chrono::milliseconds> options = std::chrono::milliseconds(0);
        // The words a new stack's default name begins with; empty: Logic's own,
        // "Pile de sommation" and "Pile de dossiers" in French, "Sum" and "Folder"
        // in English and in Spanish.
        QString summingName{};
        QString folderName{};
        // A stack renamed through the inspector keeps its name: its header is
        // unchanged and the name field shows what was typed until it is redrawn.
        bool keepsNames = false;
    };
    // Track › Create Track Stack… ("Créer une Track Stack…", "Crear Track Stack…"),
    // enabled only while the front project has tracks selected and no stack sheet
    // shows. Its command, the command delay and StacksScene::sheet later, shows an
    // "AXSheet" in the front project's tracks window (when tracks are still
    // selected):
    //
    //   AXSheet                                   stackSheet(), focused: Escape cancels, Return creates
    //     AXStaticText "Créer une Track Stack"    ("Create Track Stack", "Crear Track Stack")
    //     AXRadioGroup                            StacksScene::options after the sheet
    //       AXRadioButton "Pile de dossiers"      ("Folder Stack", "Pila de carpetas"), AXValue 1: chosen at first
    //       AXRadioButton "Pile de sommation"     ("Summing Stack", "Pila de suma"), AXValue 0
    //     AXButton "Annuler"                      ("Cancel", "Cancelar"): closes the sheet
    //     AXButton "Créer"                        ("Create", "Crear")
    //
    // A radio button pressed or clicked is chosen (AXValue 1, the other 0). Create,
    // pressed or clicked, closes the sheet and, the command delay later, makes a
    // stack of the chosen kind of the tracks selected then: the stack takes the
    // place of the first of them, at its level, and holds them in their order
    // (each with what it holds) one level deeper; it is open and named with the
    // default words and a number, one more than the project's stacks of that kind
    // ("Sum 2", "Pile de sommation 3"). The new stack is then the one track
    // selected: the inspector shows it, with its name field and output slot.
    // Each track keeps its own output: the inspector's output slot shows the
    // inspected track's (Track::output; the stereo output while empty), and an
    // entry chosen in its menu becomes the inspected track's output.
    StacksScene& stacksScene() { return m_stacks; }
    // The stack sheet shown now; null when none.
    NodePtr stackSheet() const;
    // The Track menu's item.
    NodePtr createStackItem() const;
    // ---------------------------------------------------------------- end of Track Stack creation

    // ---------------------------------------------------------------- Keyscape (simlogickeyscape.cpp)
    // Keyscape's plug-in window, which draws every text itself: only text
    // recognition reads it. Positions are fractions of the window, from its top
    // left, y downwards.
    struct KeyscapeScene {
        QRectF frame = QRectF(240, 120, 1000, 700);
        QString patch = QStringLiteral("LA Custom C7 Grand"); // the patch, under the header
        QString model = QStringLiteral("Model: Custom C7");    // the instrument, under the patch
        bool splash = true;             // the splash page shows first
        bool splashStays = false;       // the splash page stays up whatever is clicked
        bool logoReads = true;          // the maker's logo on the splash page reads as text
        // From a click on the logo to the player's page.
        std::chrono::milliseconds leave{500};
    };
    // A Keyscape plug-in window of the front project titled with its track's
    // name, in front (it replaces any earlier one). Under Logic's own header
    // (its header texts "Manuel", "Comparer", "Copier", "Coller" in Logic's
    // language, read on screen, 0.025 to 0.055 down) Keyscape shows:
    // - its splash page first (unless the scene says not): "Keyscape Software
    //   v1.3.3c", "Keyscape Patches v1.3.0" and "You are up to date" in the middle,
    //   "Show Credits" and "Diagnostics" at the bottom left, and the maker's logo
    //   at the right, a picture from 0.84 to 0.98 across and 0.12 to 0.22 down
    //   whose lower part is its text "SPECTRASONICS" (0.84375 to 0.96875 across,
    //   0.1875 to 0.21875 down; the scene may make it unreadable). A click on the
    //   logo picture shows the player's page leave later (never when the splash
    //   stays); clicks elsewhere do nothing;
    // - the player's page: "Back" at the top left, the header "KEYSCAPE" in the
    //   middle (0.42 to 0.58 across, 0.11 to 0.155 down), its navigation "Main",
    //   "Settings", "Info" at the right and the patch's name in the middle, both
    //   from 0.16 down (0.16 to 0.19 and 0.165 to 0.2), the model line under them
    //   (0.215 to 0.24), "Factory" and "User" at the left lower down.
    // The lines come to the recogniser top to bottom, then left to right.
    NodePtr showKeyscape(const QString& track);
    NodePtr showKeyscape(const QString& track, KeyscapeScene scene);
    // Whether Keyscape's window shows its splash page now.
    bool keyscapeSplashShown() const;
    // The clicks Keyscape's page received (screen points), in order.
    QList<QPointF> keyscapeClicks() const;
    // ---------------------------------------------------------------- end of Keyscape

    // ---------------------------------------------------------------- Kontakt tracks (simlogickontakt.cpp)
    // The Library holds the empty Kontakt patch "VK Kontakt" (unless the scene
    // says otherwise) and the scene's Kontakt patches, searched after
    // Options::library's. A row of one chosen loads it on the selected track: the
    // track bears its name, Kontakt 8 in its instrument slot (a plug-in instance of
    // its own, nothing loaded) and the colour the patch carries.
    // The slot's open button opens the instance's plug-in window, titled with the
    // track's name, showing the landed Kontakt view (SimKontaktView, the scene's
    // options, its file dialog in Logic's language); closed and opened again, the
    // window shows the same Kontakt, with what it loaded. The list of recent scripts
    // is Kontakt's own, shared by every instance.
    // Kontakt 8 crashes as the scene chooses: once it has loaded a listed
    // instrument, or when the window of a Kontakt holding one closes. Logic then
    // reloads the plug-in empty (an open window shows the new instance in place of
    // the old, its view rebuilt) and, the scene's crashAlert later, shows its modal
    // alert "L’Audio Unit « Kontakt 8 » a rencontré un problème." ("The Audio Unit
    // “Kontakt 8” had a problem.", "La Audio Unit «Kontakt 8» ha tenido un
    // problema.") with the buttons "Ignorer" and "Récupérer" ("Ignore", "Recover";
    // "Ignorar", "Recuperar").
    // A patch saved through the Library's sheet goes into the scene's saveFolder
    // and its "#Root.cst" names the instrument the selected track's Kontakt holds.
    KontaktTracksScene& kontaktTracks() { return m_options.kontaktTracks; }
    // The Kontakt view of a track's plug-in instance (null before its window first
    // opened, after a crash, or for a track without one), and what it holds.
    std::shared_ptr<SimKontaktView> trackKontakt(int index) const;
    QString trackInstrument(int index) const;
    // The crashes of Kontakt 8 so far, by the instrument it held ("" when empty).
    QStringList kontaktCrashes() const;
    // ---------------------------------------------------------------- end of Kontakt tracks

    // Desktops. moveToOtherDesktop puts Logic on a desktop that is not displayed;
    // activating Logic then brings that desktop into view when activationShowsIt
    // (the system's usual setting), else Logic comes to the front unseen.
    // comeBackAfter: the user displays Logic's desktop that long from now.
    void moveToOtherDesktop(bool activationShowsIt);
    void comeBackAfter(std::chrono::milliseconds delay);
    bool onOtherDesktop() const;

    // ---------------------------------------------------------------- template import (simlogicimport.cpp)
    // How Logic imports the tracks of another project; a test may change it at any
    // time.
    struct ImportScene {
        // From File › Import › Logic Projects… (after the command delay) to its file
        // chooser; none: the chooser never opens.
        std::optional<std::chrono::milliseconds> chooser = std::chrono::milliseconds(500);
        // From Command-Shift-G to the go-to sheet.
        std::chrono::milliseconds goTo{300};
        // What has the focus once the go-to sheet shows: its path field (a text
        // field or a combo box), the chooser's file list, or nothing.
        enum class Focus { TextField, ComboBox, FileList, Nothing };
        Focus goToFocus = Focus::TextField;
        bool importButton = true;   // the chooser has its Import button
        // From the chooser confirmed to Logic's refusal, or to its import browser.
        std::chrono::milliseconds refusal{300};
        std::chrono::milliseconds browser{1000};
        bool auxTicked = true;      // the browser's Aux. category box at first
        int boxes = 6;              // check boxes of a row
        // By track name: another number of boxes, the boxes ticked at first, and
        // the boxes that take a press and stay as they are (positions from 0, left
        // to right).
        QMap<QString, int> boxesOf{};
        QMap<QString, QList<int>> ticked{};
        QMap<QString, QList<int>> deaf{};
        bool addButton = true;      // the browser has its Add button
        // (simlogicimportgoto.cpp) The go-to sheet's Go button ("Aller", "Go",
        // "Ir"), right of its field, and the focus on it rather than where
        // goToFocus says.
        bool goToFocusOnButton = false;
        // What the path field reads back of a path written into its AXValue: as
        // written, a leading "~" made the home folder, a slash added at the end,
        // or its last character changed.
        enum class ReadBack { AsWritten, TildeExpanded, SlashAdded, LastCharacterChanged };
        ReadBack goToReadBack = ReadBack::AsWritten;
        // (simlogicimportbrowser.cpp) The browser as Logic may show it: its Aux.
        // category box that many points below the other category boxes' row; its
        // Add buttons at these frames (empty: the one at its usual place); Add kept
        // disabled that long after the browser shows, whatever is ticked; the boxes
        // that show the mixed state (AXValue 2) at first, by track name (a press
        // ticks them; meanwhile they bring their track in as a ticked box does);
        // and what the browser does once Add has added the tracks: close, untick
        // every box of its rows where they stand, or stay as it is.
        double auxBoxBelow = 0;
        QList<QRectF> addButtons{};
        std::chrono::milliseconds addDisabledFor{0};
        QMap<QString, QList<int>> mixed{};
        enum class AfterAdd { Closes, ClearsTicks, KeepsTicks };
        AfterAdd afterAdd = AfterAdd::Closes;
    };
    ImportScene& importScene() { return m_importScene; }
    // File › Import › Logic Projects… ("Fichier › Importer › Projets Logic…",
    // "Archivo › Importar › Proyectos de Logic…"), enabled while a project is open.
    // Its command, the command delay and ImportScene::chooser later, opens Logic's
    // file chooser, a modal window (while it shows, Logic answers nothing else):
    //
    //   AXWindow "Importer"             ("Import", "Importar"), subrole AXDialog: importChooser()
    //     AXOutline                     the file list, focused; keys reach the chooser
    //     AXButton "Annuler"            ("Cancel", "Cancelar"): closes the chooser
    //     AXButton "Importer"           as the scene says; enabled once a path was gone to
    //     [AXSheet                      the go-to sheet: goToSheet()
    //       AXTextField | AXComboBox]   its path field, editable; AXValue may be written
    //
    // Command-Shift-G (Command and Shift, no other modifier) shows the go-to sheet
    // ImportScene::goTo later, with the focus where the scene says. Return in its
    // field goes to the path as it stands (the sheet closes, the focus goes back
    // to the file list); Escape in the field closes the sheet, elsewhere it
    // cancels the chooser. Return with the sheet closed, or the Import button,
    // confirms the path gone to (nothing before one): the chooser closes and,
    // ImportScene::refusal later, Logic refuses with its alert (showAlert, button
    // okButton(): "Aceptar" in Spanish) a path that is no readable project, "Importation impossible : « X »
    // est introuvable" or "… n’est pas un projet lisible" ("Import impossible:
    // …"; "No se puede importar: …"), or a project open in Logic, "Le projet « X »
    // est déjà ouvert." ("The project “X” is already open.", "El proyecto «X» ya
    // está abierto."); otherwise, ImportScene::browser later, the front project's
    // tracks window shows the import browser of that project, which Logic reads
    // then (never writing to it):
    //
    //   AXGroup "Importer"                  importBrowser(), at the window's right
    //     AXCheckBox "Global" "Audio" "Inst." "Aux."   the categories on one row; all
    //                                       ticked (AXValue 1) but Aux. as the scene says
    //     then one row per track of a ticked category, in the project's order, while
    //     rows fit in the browser (22 points each):
    //       AXStaticText "3"                its number in the project
    //       AXStaticText "Aux."             its type: "Audio", "Inst." or "Aux."
    //       AXStaticText "STEM Cordes"      its name
    //       AXCheckBox × n                  right of the name, what to import of it
    //     AXButton "Fermer"                 ("Close", "Cerrar"): closes the browser
    //     AXButton "Ajouter"                ("Add", "Añadir"), as the scene says;
    //                                       enabled only while a row's box is ticked
    //
    // A box pressed or clicked is ticked or unticked at once (a deaf one stays); a
    // category box's rows come or go the command delay later, each row keeping its
    // boxes. Add, the command delay later, adds the tracks of the rows with a
    // ticked box to the front project's tracks, named and of the kind they have in
    // that project, right after the selected track and what it holds, at its level
    // (at the end without a selection), selects them and closes the browser.
    // The tracks Logic reads from a project: those its track list
    // "Alternatives/000/Tracks.json" names (this simulated Logic's record of what
    // its data file does not describe), else the instrument tracks of its data
    // file; the project must have a data file that reads.
    // Makes such a project: a blank data file and the track list of these tracks
    // (stacks left out). False when it cannot be written.
    static bool makeTemplate(const QString& package, const QList<SimTracks::Track>& tracks);
    // (simlogicimportbrowser.cpp) The aux tracks Add brings in also become mixer
    // strips (addMixerStrip), after the mixer's existing strips, in the browser's
    // order, each named as its track, with the input and output its project's
    // track list gives it ("input" and "output"; none: no input, the stereo
    // output); the bus menu's readings name them with their buses like any strip.
    // Makes a template as makeTemplate does, its track list also giving each track
    // its output (Track::output) and the input of those named in inputs.
    static bool makeTemplate(const QString& package, const QList<SimTracks::Track>& tracks, const QMap<QString, QString>& inputs);
    NodePtr importItem() const;
    NodePtr importChooser() const;
    NodePtr goToSheet() const;
    NodePtr importBrowser() const;
    // The path the chooser has gone to; empty before.
    QString chooserPath() const;
    // The projects whose tracks the browser listed, in order.
    QStringList importsRead() const;
    // ---------------------------------------------------------------- end of template import

    // ---------------------------------------------------------------- strips of imported tracks (simlogicimportstrips.cpp)
    // When Logic has the strips of the aux tracks an import added (template import
    // section) is the scene's: some time after the tracks are added, or never; and
    // the pane may leave them out of some showings after that before it lists
    // them (the pane lists the strips Logic has when it shows, mixer pane section).
    struct ImportStripsScene {
        // From the tracks added to Logic having their strips; none: never.
        std::optional<std::chrono::milliseconds> made = std::chrono::milliseconds(0);
        // Showings of the pane, once the strips are made, that still leave them out.
        int showingsLeftOut = 0;
    };
    ImportStripsScene& importStripsScene() { return m_importStripsScene; }
    // ---------------------------------------------------------------- end of strips of imported tracks

    // ---------------------------------------------------------------- regions and horizontal zoom (simlogictracklist.cpp)
    // The regions of the front project's tracks area, to the right of the track
    // headers, each on its track's row:
    //
    //   AXScrollArea                    regionsArea(): from the headers' area to the window's right edge
    //     AXLayoutArea "Régions"        ("Regions", "Pasajes")
    //       AXLayoutItem "Cors 1"       one per region in view; help "La région « Cors 1 »" ("The region “Cors
    //                                   1”", "El pasaje “Cors 1”") unless the scene gives its own
    //
    // A region lies on its track's row (a point inside it at the top and bottom) and
    // follows it as the list scrolls; like the headers, only the regions of shown
    // tracks whose row is in view (or within the scene's margin) are in the tree,
    // and they go while their track is hidden by a closed stack.
    // Its left edge is at the area's left edge plus its start times the horizontal
    // zoom, its width its length times the zoom (at least 1 point): a negative start
    // lies over the headers. The area and its regions come with the first region
    // added or the first zoom step.
    // Command-Left arrow zooms the tracks area out one step (the zoom × 0.8, down to
    // 1/64), the command delay after it reaches Logic: only while Logic is in front,
    // no alert shows and no text field, text area or search field of Logic has the
    // focus (the field takes it as moving its caret). Each step Logic makes is
    // recorded. Escape takes the focus out of such a field (the Library's search
    // field too), as it does in Logic.
    struct Region {
        int track = 0;          // the track's index (0 for track 1)
        double start = 0;       // points right of the area's left edge at zoom 1
        double length = 120;    // points at zoom 1
        QString name{};         // its description
        std::optional<QString> help{};   // none: Logic's own, with the name
    };
    // Adds a region to the front project; its number among the project's regions.
    // std::logic_error without a project.
    int addRegion(const Region& region);
    // A region's element while it is in the tree; null otherwise.
    NodePtr regionElement(int number) const;
    // The front project's regions area; null before it has one.
    NodePtr regionsArea() const;
    // The front project's horizontal zoom (1 until zoomed out).
    double horizontalZoom() const;
    // The zoom after each step Logic made, in order (the front project's).
    QList<double> zoomSteps() const;
    // ---------------------------------------------------------------- end of regions and horizontal zoom

    // ---------------------------------------------------------------- bus menu as drawn (simlogicbusmenu.cpp)
    // Logic draws the hits of a searched output (or input) menu as pixels: no
    // element tells which bus is taken. Each hit that is a bus is drawn as a line
    // of text for the display capture, one row 22 points high each from 30 points
    // below the menu's top down, 16 points from its left edge: "Bus 12 → Strings"
    // for a bus that strips of the mixer receive (their names after the arrow,
    // joined by ", "), a bare "Bus 13" for a free one; the rows may run past the
    // menu's frame (a list longer than the screen). Erasing the search text takes
    // the lines away. The scene adds what Logic draws besides.
    struct BusMenuScene {
        // Words drawn as their own lines on a bus's row, right of it ("Read", "C").
        QMap<int, QStringList> marks;
        // Buses whose user is drawn as a separate line on its row (the bus line
        // then reads "Bus 12 →"), that many points lower than the bus line.
        QMap<int, double> nameApart;
        // Lines of other columns: a text at a point relative to the menu's top
        // left, drawn whenever bus rows are.
        QList<QPair<QString, QPointF>> others;
        // The search field keeps this text whatever is typed (an older search).
        std::optional<QString> keptText;
        // (simlogicbussearch.cpp) The search also finds a bus by the names of the
        // strips that receive it, as its row shows them after the arrow ("STEM"
        // finds "Bus 104 → STEM Cordes, Lead"); off: by its title only.
        bool searchesUsers = false;
    };
    BusMenuScene& busMenuScene() { return m_busMenuScene; }
    // The lines the menu draws for a search value, in fractions of its frame.
    QList<SimLine> busMenuLines(const QRectF& menuFrame, const QString& value) const;
    // (simlogicbussearch.cpp) Whether a search value finds a bus: its title holds
    // it, or, as the scene says, the names of the strips receiving it (joined by
    // ", ") do, in any case. The names of those strips, in the mixer's order.
    bool busFound(int bus, const QString& value) const;
    QStringList busUsers(int bus) const;
    // ---------------------------------------------------------------- end of bus menu as drawn

    // ---------------------------------------------------------------- group menu (simlogicgroupmenu.cpp)
    // The inspector's group slot is a pop-up button (AXPopUpButton). A click opens
    // the group menu under it, drawn as text only (lines for the display capture,
    // one row 22 points high each): "Groupe 1 : Cordes" ("Group 1: Cordes",
    // "Grupo 1: Cordes") for each group, then "Nouveau…" ("(New)", "Nuevo"). A
    // click on a group's row puts the selected tracks in it; on the new entry it
    // makes a group without a name, puts them in it and focuses its name field (an
    // AXTextField whose placeholder holds "membre", "member" or "miembro") below
    // the slot, which takes the name as the scene says; anywhere else in the menu
    // closes it. Escape closes it too. The name field stays once named, the focus gone.
    enum class GroupNaming { ValueAndConfirm, TypingOnly, NoField };
    struct GroupMenuScene {
        QStringList groups;   // the project's groups, numbered from 1
        GroupNaming naming = GroupNaming::ValueAndConfirm;
    };
    GroupMenuScene& groupMenuScene() { return m_groupMenuScene; }
    // A track's group (1 …), 0 when it has none; the group names, numbered from 1.
    int groupOf(int track) const;
    QStringList groupNames() const;
    // The new group's name field while it is shown; null otherwise.
    NodePtr groupNameField() const;
    // ---------------------------------------------------------------- end of group menu

    // ---------------------------------------------------------------- track icon picker (simlogiciconpicker.cpp)
    // Track › Assign Track Icon… ("Attribuer une icône de piste…", "Asignar icono de
    // pista…") opens the icon picker after the command, as a popover of the front
    // project's tracks window holding its icon cells (AXButton, identifier
    // "icone.N", N from 0), 48 of them; it takes the keys, and Escape closes it.
    // The item again while it shows changes nothing. No icon is given here.
    NodePtr iconPicker() const;
    // ---------------------------------------------------------------- end of track icon picker

    // ---------------------------------------------------------------- packages opened (simlogicopening.cpp)
    // A project opened from a package that has a track list (makeTemplate: the
    // record of what its data file does not describe) shows the tracks that list
    // names, in its order and of their kinds, as the import browser lists them;
    // otherwise the instrument tracks of its data. Opened through the workspace,
    // it shows Delays::open after the request (a slow Logic, kSlowOpen or more).
    // The tracks a package's list names; none when it has no list.
    static std::optional<QList<SimTracks::Track>> trackList(const QString& package);
    // ---------------------------------------------------------------- end of packages opened

    // ---------------------------------------------------------------- several tracks selected (simlogicselection.cpp)
    // Tracks are selected in the track list as SimTracks says: a plain click on a
    // header selects its track alone, a Command-click adds it (or takes it out
    // again); the modifiers held since the last flags-changed event count with
    // those the click carries, so a Command left down makes every later click a
    // Command-click. A setting made in the inspector while several tracks are
    // selected applies to all of them, as Logic does: the output chosen from the
    // output slot's menu (each selected track keeps it; the inspected one when
    // none is selected) and the colour clicked in the palette.
    // ---------------------------------------------------------------- end of several tracks selected

private:
    struct Inspector;   // the inspector's own elements (simlogicvoletgauche.cpp)
    struct Regions;     // a project's regions, their area and its zoom (simlogictracklist.cpp)
    struct Project {
        QString name;
        QString package;
        ProjetDirect::Projet data;
        NodePtr tracksWindow;
        NodePtr nameField;
        std::shared_ptr<SimTracks> tracks;
        NodePtr outputSlot;
        // What the output slot goes on showing while a choice shows late
        // (InspectorScene::outputSlotShowsLate); none: the inspected track's output.
        std::optional<QString> outputHeld;
        QList<std::weak_ptr<Node>> windows;     // every window of the project
        std::shared_ptr<Inspector> inspector;
        std::shared_ptr<Regions> regions;       // simlogictracklist.cpp; none until used
    };
    using ProjectPtr = std::shared_ptr<Project>;

    ProjectPtr front() const;
    // Adds to a window its close button, at that frame, which closes it.
    static NodePtr withCloseButton(NodePtr window, const QRectF& frame);
    NodePtr addProjectWindow(const ProjectPtr& project, NodePtr window);
    // A project's tracks window back (when closed) and in front, the project chosen.
    void bringBack(const ProjectPtr& project);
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
    std::optional<ProjetDirect::Projet> loadProject(const QString& packagePath);
    // The tracks a project's data holds, as its tracks area shows them.
    static QList<SimTracks::Track> tracksOf(const ProjetDirect::Projet& data);
    NodePtr submenuItem(const QString& title, std::function<void(const NodePtr& menu)> fill);
    // The buses first..last under a menu, grouped by the ranges from level on.
    void fillBuses(const NodePtr& menu, int first, int last, int level, const OutputMenu& options,
                   const std::function<void(const QString&)>& choose);
    QString busTitle(int bus) const;
    // Makes field a menu's search field: typing or Delete sets its value and
    // filter refills the menu; Down then Return chooses the first item (with no
    // item, closes the menu when emptyReturnCloses); Escape closes the menus.
    void searchField(const NodePtr& field, const std::weak_ptr<Node>& popup, std::function<void(const QString&)> choose,
                     std::function<void(Node& popup, const QString& value)> filter, bool emptyReturnCloses = false);
    // Runs fn after delay on the virtual clock (at once for no delay), under the
    // desktop's lock, unless Logic has quit or this object is gone by then.
    void later(std::chrono::milliseconds delay, std::function<void()> fn);

    SimDesktop& m_desktop;
    Options m_options;
    SimApp* m_app = nullptr;
    NodePtr m_menuBar;
    std::vector<ProjectPtr> m_projects;
    std::weak_ptr<Project> m_current;           // opened or brought forward last
    NodePtr m_chooser;
    QList<qint32> m_headerScrolls;
    NodePtr m_libraryItem;
    NodePtr m_saveItem;
    NodePtr m_saveAsItem;
    NodePtr m_closeItem;
    QMap<int, QString> m_busNames;
    OutputMenu m_outputMenu;
    bool m_libraryShown = false;
    int m_saves = 0;
    QStringList m_pressed;
    QStringList m_alertAnswers;
    QStringList m_chosen;
    QStringList m_popupPressed;
    NodePtr m_libraryPane;
    NodePtr m_saveSheet;
    std::weak_ptr<Node> m_focusBeforeSheet;
    bool m_nameSelected = false;
    QStringList m_savedPatches;
    std::shared_ptr<SimKontaktView> m_kontakt;
    qint64 m_launchedAtMs = 0;                  // virtual time when the launch ends
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    // ---------------------------------------------------------------- template import (simlogicimport.cpp)
    struct Import;   // the chooser, its go-to sheet and the browser
    // Adds the File menu's Import item.
    void installImport();
    ImportScene m_importScene;
    NodePtr m_importItem;
    std::shared_ptr<Import> m_import;
    // The go-to sheet just shown, its path field made as ImportScene's go-to
    // members say (simlogicimportgoto.cpp).
    void goToSheetShown(const NodePtr& sheet, const NodePtr& field);
    // The mixer strips of the aux tracks an import added (simlogicimportbrowser.cpp).
    void importedStrips(const QString& package, const QList<SimTracks::Track>& added);
    // ---------------------------------------------------------------- end of template import

    // ---------------------------------------------------------------- strips of imported tracks (simlogicimportstrips.cpp)
    // One strip of an imported track, made and held as ImportStripsScene says.
    void stripImported(const MixerStrip& strip);
    // The pane shows: the strips made and left out of enough showings join Logic's
    // list; the others count this showing.
    void releaseImportedStrips();
    struct HeldStrip {
        MixerStrip strip;
        int showingsLeft = 0;
    };
    ImportStripsScene m_importStripsScene;
    QList<HeldStrip> m_heldStrips;
    // ---------------------------------------------------------------- end of strips of imported tracks

    // ---------------------------------------------------------------- mixer pane (simlogicmixer.cpp)
    // Adds the View menu's item and the key X.
    void installMixer();
    void setMixerShown(bool shown);
    void refreshMixerItem();
    NodePtr makeMixerPane();
    // The radio buttons of one choice, the one at selected chosen; a press selects
    // its button at once and calls choose with its index.
    El mixerRadios(const QStringList& titles, qsizetype selected, QRectF frame, std::function<void(qsizetype)> choose);
    // The strip groups of the listed strips, for the view and width in force.
    void layoutMixerStrips();
    NodePtr makeMixerStrip(const MixerStrip& strip, qreal x, qreal width);
    // The strips area's wheel (simlogicmixerscroll.cpp).
    void wheelMixer(const InputEvent& event);
    // The slot menus of the strip listed at index (in m_paneStrips) made in group.
    void wireMixerSlots(const NodePtr& group, qsizetype index);
    void showOnSlot(const std::weak_ptr<Node>& slot, qsizetype index, bool output, const QString& chosen);
    // The slot menu a choice closed, back on show for lingers
    // (MixerScene::slotMenuLingers, InspectorScene::outputMenuLingers); the menu
    // is held meanwhile: nothing else keeps a closed menu.
    void lingerSlotMenu(std::chrono::milliseconds lingers);
    NodePtr m_lingeringSlotMenu;
    // A slot button showing text where at says (MixerScene::slotText,
    // InspectorScene::outputSlotText): its title, its value, or nowhere.
    static void showSlotText(Node& slot, SlotText at, const QString& text);
    // What a slot routed to that entry shows (showBusNamesOnSlots).
    QString slotShows(const QString& routing) const;
    // What a mixer strip's output slot shows for the stereo output
    // (MixerScene::stereoOutputShows).
    QString stripStereoOutput() const;
    // What the inspector's output slot shows for a routing: the stereo output
    // (none, or its title) as InspectorScene::stereoOutputShows says, any other
    // as slotShows.
    QString inspectorOutputShows(const QString& routing) const;
    bool m_busNamesOnSlots = false;
    // A pop-up menu of these first entries, then the Bus sub-menus (see
    // openOutputMenu); openOutputMenu is one.
    NodePtr openSlotMenu(const QStringList& entries, const OutputMenu& options, QPointF at, std::function<void(const QString&)> onChosen);
    NodePtr m_mixerItem;
    QList<MixerStrip> m_mixerStrips;         // Logic's strips
    QList<MixerStrip> m_paneStrips;          // those the pane shown knows
    std::weak_ptr<Node> m_stripsArea;        // the pane's strips area
    MixerView m_mixerView = MixerView::Tracks;
    bool m_mixerNarrow = false;
    double m_mixerOffset = 0;                // the strips area's scroll position
    QList<qint32> m_mixerScrolls;
    // Strip fields (simlogicmixeredit.cpp): the clicks and keys of the name and
    // volume fields of the strip listed at index, made in group.
    void wireMixerFields(const NodePtr& group, qsizetype index);
    void openMixerField(const NodePtr& field, FieldEdit edit);
    void selectMixerStrip(qsizetype index);
    void renameMixerStrip(qsizetype index, const QString& name);
    void setMixerVolume(qsizetype index, const QString& typed);
    QString volumeText(double volume) const;
    QList<qsizetype> m_mixerSelected;        // the selected strips' indexes in Logic's list
    // The mixer's Options menu (simlogicmixeroptions.cpp): Escape closes it.
    void installMixerOptions();
    // The bar's menu buttons, added to it.
    void addMixerMenuButtons(El& bar);
    void openMixerOptions(const NodePtr& button);
    void closeMixerOptions();
    void newAuxStrip();
    void tracksForSelectedStrips();
    std::weak_ptr<Node> m_optionsMenu;
    QStringList m_optionsPressed;
    // The filter row (simlogicmixerfilter.cpp): added to the bar; whether a strip's
    // kind is switched on.
    void addMixerFilters(El& bar);
    bool mixerFilterShows(const MixerStrip& strip) const;
    QList<bool> m_mixerFilters = QList<bool>(8, true);
    int m_mixerFilterPresses = 0;
    // New aux strips (simlogicmixernewaux.cpp): Control-N; one made by the
    // Options item (byShortcut false) or the shortcut, as the scene says.
    void installMixerNewAux();
    void makeNewAux(bool byShortcut);
    QStringList m_newAuxStrips;
    // The inspected track the inspector shows, for InspectorScene::selectionLag.
    int m_inspectorShows = -1;
    // A track renamed through the inspector: its mixer strip follows.
    void renameTrackStrip(const QString& before, const QString& name);
    // The strips area's scroll bar (simlogicmixerbar.cpp): there and showing the
    // scroll position, or gone, as the strips listed need.
    void placeMixerScrollBar();
    std::weak_ptr<Node> m_mixerBar;
    // A strip group just laid out loses its slot buttons when MixerScene::
    // slotsOnlyInView says so and its middle lies outside view (simlogicmixerview.cpp).
    void keepSlotsInView(const NodePtr& group, const QRectF& view);
    // ---------------------------------------------------------------- end of mixer pane

    // ---------------------------------------------------------------- inspector (simlogicvoletgauche.cpp)
    // The inspector of a new project: its name field, output slot and the rest.
    NodePtr makeInspector(const ProjectPtr& project);
    // Shows the inspected track's strip.
    void refreshInspector(const ProjectPtr& project);
    void renameInspected(const ProjectPtr& project);
    void openPluginWindow(const ProjectPtr& project);
    NodePtr makePluginWindow(const ProjectPtr& project, const QString& title);
    void openPalette();
    void clickPalette(const QPointF& point);
    NodePtr m_palette;
    // The presses of the palette's menu item (InspectorScene::paletteSecondPress).
    int m_palettePresses = 0;
    // ---------------------------------------------------------------- end of inspector

    // ---------------------------------------------------------------- Library search and new tracks (simlibrary.cpp)
    // Wires the View menu's Library item and the Track menu's commands.
    void installLibrary();
    void refreshLibraryItem();
    // The browser inside the Library pane: the search field and the result list.
    NodePtr makeLibraryBrowser();
    // A project's inspector, tracks area and mixer pane beside the Library (moved
    // right while the pane shows in its window), the area ending above the mixer.
    void layoutBesideLibrary();
    void addSettingButton(const ProjectPtr& project);
    void searchLibrary(const QString& text);
    void showResults(const QStringList& names);
    void chooseRow(Node& row);
    void newTrack();
    void deleteTracks();
    NodePtr m_libraryField;
    NodePtr m_results;
    quint64 m_searches = 0;
    QStringList m_loaded;
    NodePtr m_deadTwin;
    std::weak_ptr<Project> m_deadProject;
    // ---------------------------------------------------------------- end of Library search and new tracks

    // ---------------------------------------------------------------- track chores (simlogicpistes.cpp)
    // The Track menu's delete items as the scene wants them, and Command-Backspace.
    void installChores();
    // ---------------------------------------------------------------- end of track chores

    // ---------------------------------------------------------------- Track Stack creation (simlogicstacks.cpp)
    // Adds the Track menu's item.
    void installStacks();
    // Follows a project's selection for the item.
    void watchStacks(const ProjectPtr& project);
    void refreshStackItem();
    void showStackSheet();
    void closeStackSheet();
    // Makes the stack of the selected tracks in the front project.
    void makeStack(bool folder);
    // Whether a rename of the track through the inspector is kept out (StacksScene::keepsNames).
    bool keepsName(const ProjectPtr& project, int index) const;
    // The inspected track's output becomes the entry chosen in the slot's menu.
    void routeInspected(const ProjectPtr& project, const QString& chosen);
    // The slot shows the inspected track's output.
    void showOutput(const ProjectPtr& project);
    StacksScene m_stacks;
    NodePtr m_stackItem;
    NodePtr m_stackSheet;
    std::weak_ptr<Node> m_focusBeforeStackSheet;
    // ---------------------------------------------------------------- end of Track Stack creation

    // ---------------------------------------------------------------- Keyscape (simlogickeyscape.cpp)
    struct Keyscape;
    void refreshKeyscape();
    void clickKeyscape(const QPointF& point);
    std::shared_ptr<Keyscape> m_keyscape;
    // ---------------------------------------------------------------- end of Keyscape

    // ---------------------------------------------------------------- Kontakt tracks (simlogickontakt.cpp)
    struct KontaktInstance;   // one Kontakt 8 plug-in on a channel strip
    // The Library's patches: Options::library's, then the Kontakt ones.
    QStringList libraryCatalogue() const;
    // What loading a patch of the Library does to a track beyond its name.
    void loadPatchOn(SimTracks::Track& track, const QString& patch);
    // Opens (or brings forward) the window of a track's Kontakt instance; false
    // when the instance is unknown.
    bool openKontaktWindow(const ProjectPtr& project, int instance, const QString& title);
    void makeKontaktWindow(const ProjectPtr& project, KontaktInstance& k, const QString& title);
    void kontaktRan(int instance);
    void crashKontakt(int instance);
    // The folder the save sheet writes in.
    QString saveFolderPath() const;
    // The instrument the selected track's Kontakt holds; none without one.
    std::optional<QString> selectedKontaktInstrument() const;
    QHash<int, std::shared_ptr<KontaktInstance>> m_kontaktInstances;
    int m_nextKontakt = 0;
    QStringList m_kontaktRecent;             // Kontakt's recent scripts
    QStringList m_kontaktCrashes;
    // ---------------------------------------------------------------- end of Kontakt tracks

    // ---------------------------------------------------------------- project documents (simlogicdocuments.cpp)
    // What a project's windows answer for "AXDocument"; empty: nothing.
    QString documentOf(const Project& project) const;
    // ---------------------------------------------------------------- end of project documents

    // ---------------------------------------------------------------- inspector slots, plug-in windows (simlogicpluginwindows.cpp)
    // The inspector's strip of a project (simlogicvoletgauche.cpp).
    NodePtr inspectorStrip(const ProjectPtr& project) const;
    // Draws the scene's effect slots and the group slot about the instrument slot
    // at that point (its top left), the earlier ones gone.
    void drawInspectorSlots(const ProjectPtr& project, QPointF instrumentAt);
    // Whether a press for that track opens its window now (Opening::SecondPress
    // counts), and the hidden window of Opening::Never.
    bool pressOpens(const QString& title);
    void makeHiddenPluginWindow(const ProjectPtr& project, const QString& title);
    // The close control and the player's lines of a plug-in window just made.
    void dressPluginWindow(const NodePtr& window, const QString& title);
    struct InspectorExtras;
    std::shared_ptr<InspectorExtras> m_inspectorExtras;
    InspectorExtras& inspectorExtras();
    // ---------------------------------------------------------------- end of inspector slots, plug-in windows

    // ---------------------------------------------------------------- saved track list (simlogicsave.cpp)
    // The project's data as its tracks area now shows it, which a save writes: the
    // data itself while the tracks are those it holds; otherwise its tracks in the
    // area's order (each kept record of its name, else a new track's records),
    // with their levels and Track Stack main tracks, those gone removed.
    static ProjetDirect::Projet dataShown(const ProjetDirect::Projet& data, const QList<SimTracks::Track>& tracks);
    // ---------------------------------------------------------------- end of saved track list

    // ---------------------------------------------------------------- regions and horizontal zoom (simlogictracklist.cpp)
    // Command-Left and Escape.
    void installTrackList();
    // The project's regions, made (with their area) on first use.
    Regions& regionsOf(const ProjectPtr& project);
    void layoutRegions(const ProjectPtr& project);
    void zoomOut(const ProjectPtr& project);
    // Whether Logic's focused element takes typing as text (a text field, text area
    // or search field).
    bool textFieldFocused() const;
    // Makes Escape in a text field let the focus go.
    void escapeLeavesField(const NodePtr& field);
    // ---------------------------------------------------------------- end of regions and horizontal zoom

    // ---------------------------------------------------------------- bus menu as drawn (simlogicbusmenu.cpp)
    // Draws a searched menu's bus hits.
    void drawBusHits(Node& popup, const QString& value);
    // With keptText, the field's value reads that text while the menu filters on
    // what was typed.
    void keepOlderText(const NodePtr& field);
    BusMenuScene m_busMenuScene;
    // ---------------------------------------------------------------- end of bus menu as drawn

    // ---------------------------------------------------------------- group menu (simlogicgroupmenu.cpp)
    // Makes the inspector's group slot open the group menu.
    void wireGroupSlot(const NodePtr& slot);
    void openGroupMenu(const NodePtr& slot);
    void newGroupField(const NodePtr& slot);
    GroupMenuScene m_groupMenuScene;
    QMap<int, int> m_trackGroups;
    std::weak_ptr<Node> m_groupNameField;
    // ---------------------------------------------------------------- end of group menu

    // ---------------------------------------------------------------- track icon picker (simlogiciconpicker.cpp)
    void installIconPicker();
    void openIconPicker();
    std::weak_ptr<Node> m_iconPicker;
    // ---------------------------------------------------------------- end of track icon picker

    // ---------------------------------------------------------------- several tracks selected (simlogicselection.cpp)
    // The entry chosen in the output slot's menu becomes the output of every
    // selected track, else of the inspected one.
    void routeSelected(const ProjectPtr& project, const QString& chosen);
    // ---------------------------------------------------------------- end of several tracks selected
};

} // namespace tt::sim
