#pragma once

// The project organiser: one per tidy of the project open in Logic Pro. It owns
// its automation bot and the state its operations share for the length of one
// tidy, and gives the tidy its hands on Logic: the windows and the main (tracks)
// window, the menu bar pressed by French paths in any of Logic's languages, the
// open menus and their search field, and the mixer as a pane of the main window.
//
// Threading: the operations run on the tidy's one task, one after the other (the
// rule heads automation/logicbuilder.h). Their waits are the tidy's cancellable
// sleeps (tt::clock() with task), ended by tt::TaskCancelled once the task is
// cancelled; the organiser never looks at the builder's stop flag. log and
// progress are called on the tidy's task: a replacement that shows the text
// hands it to the main thread itself. Diagnostic lines are French and
// untranslated.
//
//   ProjectOrganizer o;
//   o.setLogic(LogicActif::app());                       // the bot aims at it too
//   o.app = tt::accessibility().applicationElement(o.logic()->pid);
//   o.pressMenu({"Fenêtre", "Ouvrir la fenêtre principale"});   // "Window › Open Main Window" too

#include "automation/entetes.h"
#include "automation/kontaktresaver.h"
#include "library/classeur.h"
#include "organiser/constantes.h"
#include "organiser/projet.h"
#include "organiser/projeterror.h"
#include "organiser/strip.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/workspace.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

class ProjectOrganizer {
public:
    // The instrument read in a plug-in window: the player as the reading reports
    // it, the instrument's name as shown (videMarker for an empty Kontakt rack),
    // its library when the reading found it, and whether the window holds several.
    struct Lu {
        QString player;
        QString raw;
        QString bank;
        bool multi = false;

        friend bool operator==(const Lu&, const Lu&) = default;
    };

    // The inspector of the selected track: the track's name (its name field's
    // value; without the field, the inspector item's title or description) and
    // name field, the instrument slot's label and open button (none: plugin
    // empty), the output slot and the text it shows.
    struct Insp {
        QString name;
        tt::AxElement nameField;
        QString plugin;
        tt::AxElement open;
        tt::AxElement output;
        QString outputText;
    };

    // One track as the track pass read it, for the family pass: its number in the
    // track list, its name after the pass, the classifier's answer as the family
    // pass must apply it (-1 in colour, icon or bus: that setting stays), and the
    // stem bus of its family whatever the options (-1 when not given).
    struct Lecture {
        int header = 0;
        QString name;
        Classement cl;
        int stem = -1;
    };

    // The classifier a tidy is given: texts "name<tab>bank" in, one answer per
    // text in the same order (none: nothing classified).
    using Classify = std::function<QList<Classement>(const QStringList& texts)>;

    // The passes the tidy calls, as one table of callables. Each entry defaults to
    // the organiser's member of that name, so that the driver runs the real passes;
    // a test puts its own in, to prove the driver on its own. Every entry may wait
    // and throw as its member does.
    struct Passes {
        // The stems pass: stem strips and premaster, busMap and the stem buses.
        std::function<void(const QList<StemDef>& stems, const ProjetOptions& options, ProjetBilan& bilan)> setupStems;
        // The track pass: reads, renames and classifies, returns the readings.
        std::function<QList<Lecture>(const ProjetOptions& options, const Classify& classify, ProjetBilan& bilan)> fastRename;
        // The effect returns and the effects stem.
        std::function<void(ProjetBilan& bilan)> setupFX;
        // Colour, icon, output bus and group, family by family.
        std::function<void(const QList<Lecture>& lectures, const QSet<int>& stemBuses, const QMap<int, QString>& labels,
                           ProjetBilan& bilan)>
            applyByFamily;
        // Closes the Track Stacks the track pass opened.
        std::function<void()> collapseStacks;
        // The template import the effect returns call: the template at url, the
        // rows whose names keep accepts.
        std::function<bool(const QString& url, const std::function<bool(const QString& row)>& keep)> importTemplate;

        // The table of the organiser's own members.
        static Passes of(ProjectOrganizer& organizer);
    };

    ProjectOrganizer();
    // An organiser whose waits end once the tidy's run is cancelled.
    explicit ProjectOrganizer(tt::CancelToken task);
    // Joins the jobs applyIcon left behind.
    ~ProjectOrganizer();
    ProjectOrganizer(const ProjectOrganizer&) = delete;
    ProjectOrganizer& operator=(const ProjectOrganizer&) = delete;

    // The tidy's cancellation, shared with the bot.
    const tt::CancelToken task;
    // The synthetic input; its target is Logic (setLogic).
    KontaktResaver bot;
    // The tidy's journal: the step log ("etapes.txt") until replaced.
    std::function<void(const QString&)> log;
    // The current step shown to the user: nothing until replaced.
    std::function<void(const QString&)> progress = [](const QString&) {};
    // Logic's application element; set by the tidy before any operation.
    tt::AxElement app;
    // The mixer pane of the main window, once found.
    tt::AxElement mixer;
    // The main window's frame before the mixer was enlarged.
    std::optional<QRectF> mixerFrameAvant;
    // The organiser itself showed the mixer pane.
    bool paneShownByApp = false;
    // The last mixer reading: its summary line, every strip's name, the
    // instrument strips' names.
    QString lastScan;
    QStringList lastNames;
    QStringList lastInstrNames;
    // The strip dump was written in this tidy.
    bool stripDumped = false;
    // The sign of the horizontal wheel steps that bring a strip into view.
    double sensMolette = 1.0;
    // The diagnostic lines of the strip-revealing scroll; nothing in a tidy sets it.
    bool diagReveal = false;
    // The icon picker's dump was written in this tidy.
    bool iconsDumped = false;
    // A stem bus of the stem table -> the bus the stems use in this project; a bus
    // without an entry is used as it is.
    QMap<int, int> busMap;
    // Bus occupancy read from Logic's bus menu, by groups of ten (key: bus / 10).
    QMap<int, QSet<int>> decennies;
    // The buses of the effects stem's aux ("STEM FX") and of the premaster strip;
    // the stems template's own until the stems pass installs others.
    int fxStemBusEffectif = 111;
    int premasterBus = 255;
    // When set, only a tracks window whose title begins with it is the main window.
    std::optional<QString> projetImpose;
    // What the user must check by hand, in the order found.
    QStringList aVerifier;
    // The left inspector's root and its channel strip, once found.
    tt::AxElement inspRoot;
    tt::AxElement inspStrip;
    // The parent of the track headers and the header area (the vertical wheel's
    // target), once found.
    tt::AxElement headerParent;
    tt::AxElement headerArea;
    // The sign of the vertical wheel delta that moves the track list towards
    // higher track numbers.
    double wheelSign = -1.0;
    // The track numbers of the Track Stacks the tidy opened, to close them again.
    QList<int> stacksOuvertes;
    // The safety copy written in this tidy.
    std::optional<QString> copieFaite;

    // The running Logic, and the bot's target with it: keys and clicks reach
    // Logic only, and none is sent without it.
    const std::optional<tt::RunningApplication>& logic() const { return m_logic; }
    void setLogic(std::optional<tt::RunningApplication> application);
    // Binds the organiser to the running Logic by itself, as the tidy and the
    // developer tools start: logic and the bot's target set to LogicActif::app(),
    // app to its application element with a messaging time-out of 3 s. Answers
    // that Logic; ProjetError::logicAbsent when it does not run.
    tt::RunningApplication connecter();

    // ---- The tidy's task

    // The tidy's cancellable pause: tt::TaskCancelled once the task is cancelled,
    // at once or during the wait.
    void dormir(double seconds);
    // tt::TaskCancelled when the task is cancelled; the passes check it per track,
    // per group and per strip.
    void verifierAnnulation() const;

    // ---- Track names

    // Whether a track name is one Logic gives ("Inst 3", "Instrument logiciel",
    // "Software Instrument 2", "Kontakt 7", "Audio 4", "Vide Kontakt 2" ..., in any
    // case, with optional blanks and digits after it) or blank: the user's names
    // are kept. The name is tested as it stands (" Inst 1" is the user's).
    static bool isDefaultName(const QString& name);
    // Whether it is an audio or aux track's default name ("Audio", "AUX 3",
    // "aux.12"): a default name the track pass never renames.
    static bool isAudioDefaultName(const QString& name);
    // The track's new name from what its plug-in window showed: a Kontakt
    // instrument "EHS - Violins" gives its last part after the first part's code
    // when that is a code (two to five capitals or digits), else the library's
    // code (abbreviation), without a leading number ("01 Violins"), without a code
    // that would repeat the name's library, " (multi)" added for several
    // instruments; at most 60 characters, never cutting one apart.
    static QString trackName(const Lu& reading);
    // A library's short code: the user's own from the user default "abreviations"
    // (a dictionary of library name to code, read at every call, ignored when one
    // of its values is not a text), else the first three characters of a one-word
    // name or the initials of its first four words, upper-cased ("Hall" HAL,
    // "8Bit Century Strings" 8CS); empty for a name without words.
    static QString abbreviation(const QString& bank);

    // ---- Windows

    // Logic's windows, in Logic's order; empty when they cannot be read.
    QList<tt::AxElement> windows() const;
    // The first tracks window ("<project> - Pistes", "- Tracks", "- Pistas") that
    // begins with projetImpose when it is set; null when none.
    tt::AxElement mainWindow() const;
    // The main window; when there is none, looks again every 0.5 s, twelve times
    // in all (about 6 s), pressing Window › Open Main Window after the first and
    // the sixth looks that found nothing. Null after the last look.
    tt::AxElement ensureMainWindow();
    // Makes the main window Logic's main one and brings it forward: chosen in the
    // Window menu by its title, set main, raised, then 0.4 s. Without one, logs
    // "fenêtre principale introuvable" and returns at once.
    void frontMainWindow();

    // ---- Menus

    // Presses the item at the end of a path of French titles ("Présentation",
    // "Afficher Table de mixage"), each matched in Logic's language: first among
    // the items of the menus on the way, else anywhere within the first 3000
    // elements below the previous level (so a sub-menu's title may be left out).
    // False, with the line "menu introuvable : " and the path joined with " › ",
    // when a title is missing; false silently for an empty path, an unreadable
    // menu bar or a press Logic refuses. Nothing waits.
    bool pressMenu(const QStringList& path);
    // The open menus: the application's pop-up menus, then the menus inside the
    // mixer pane (within its first 3000 elements), each group in the order met.
    QList<tt::AxElement> openMenus() const;
    // The search field of an open menu when it has the focus; null otherwise.
    tt::AxElement searchFocused() const;
    // The menu items of each menu, in order, within its first 400 elements.
    QList<tt::AxElement> menuItems(const QList<tt::AxElement>& menus) const;

    // ---- Mixer pane

    // The mixer pane of the main window: the nearest ancestor, below the window,
    // of the "All" view button (looked for in the window and six levels below,
    // within 4000 elements) whose first 20000 elements hold a strip name field.
    // Null when there is none; changes nothing.
    tt::AxElement embeddedMixer() const;
    // Shows a hidden pane or hides a shown one, as Logic's key X: Logic brought
    // forward (0.2 s) and its main window too; with a text field focused, Escape
    // and 0.2 s first, then the View menu instead of X when the focus stayed.
    void toggleMixerPane();
    // Whether Logic's focused element takes typing (text field, text area, combo
    // box or search field).
    bool focusedIsText() const;

    // Makes mixer hold the pane with every strip listed, narrow. A separate Mixer
    // window is closed first ("fenêtre de table de mixage séparée fermée", 0.5 s),
    // then the main window brought forward. A held pane whose frame still reads is
    // kept; else the pane is found, or shown (toggleMixerPane, then a look every
    // 0.25 s, 40 times; then View › Show Mixer pressed silently and 40 more looks),
    // paneShownByApp then set. Then the pane is raised and its All (0.4 s) and
    // narrow-strips (0.3 s) buttons pressed when it has them. With enlarge, a main
    // window much smaller than its screen's visible frame fills it, its frame kept
    // in mixerFrameAvant (when none is kept yet) for restoreMixer. Throws
    // ProjetError::mixerAbsent when no pane can be had, after the line "table de
    // mixage intégrée introuvable (Présentation › Table de mixage)".
    void openMixer(bool enlarge);
    // Hides and shows the pane again (1.2 s after each) so that Logic lists the
    // strips made meanwhile, then holds it again (openMixer(false) when it cannot
    // be found at once). paneShownByApp is kept.
    void refreshMixer();
    // When the organiser showed the pane itself: hides it, forgets it, 0.4 s.
    void hideEmbeddedMixer();
    // Puts back the main window's frame kept by openMixer(true) while the pane is
    // held, then forgets it ("table de mixage remise à sa taille", 0.3 s); nothing
    // otherwise.
    void restoreMixer();

    // ---- Strips

    // Whether a lower-cased label names a slot: it contains "slot" or begins with
    // "ranura".
    static bool estSlot(const QString& label);
    // A button's slot label: the first of its description, help and title, lower
    // cased, that names a slot; empty when none does.
    static QString slotLabel(const tt::AxElement& button);
    // The text a slot shows: the first of its value, title and description that
    // is not empty and names no slot, as read; empty when none.
    static QString shown(const tt::AxElement& element);
    // The strips' name fields below root, in document order: the first text field
    // labelled "Nom" ("Name", "Nombre") among an element's children, whose other
    // children are then left aside; within 200000 elements.
    static QList<tt::AxElement> stripNameFields(const tt::AxElement& root);
    // An element's title, description, value and help texts that are not empty,
    // joined with " | ".
    static QString allText(const tt::AxElement& element);
    // The element's action names joined with "," ("AXPress,AXConfirm"); empty
    // when it has none or they cannot be read.
    static QString actionNames(const tt::AxElement& element);
    // A double-click at a screen point with those modifier flags, once Logic is in
    // front (nothing is posted without Logic, or when it does not come forward):
    // move, 100 ms; down and up of click count 1, then of click count 2, 30 ms
    // after each; 250 ms. Blocks about 0.47 s, with no cancellation inside.
    void doubleClick(QPointF point, quint64 flags = 0);
    // The vertical middle of the mixer's first row label (a static text valued one
    // of labels, within its first 600 elements); none without mixer, label or frame.
    std::optional<qreal> rowY(const QStringList& labels) const;
    // The strips of the held pane in the mixer's order; empty without one. Logs
    // its summary line when it changed ("table de mixage : 2 tranche(s) — Violons
    // [instr] → Bus 100 ; Rev [Bus 3] → ?"), keeps the names of a scan that found
    // strips (lastNames, lastInstrNames) and, once per organiser, writes what it
    // read to "tranches.txt" in the diagnostic folder. Reads only; never waits.
    QList<Strip> scanStrips();
    // A fresh scan's first strip of exactly that name; none when there is none.
    std::optional<Strip> refreshed(const QString& name);

    // ---- Strip actions

    // Closes the plug-in windows that may lie over the mixer: every window titled
    // exactly like a strip of the last scan that found strips, unless its title
    // holds ".logicx" or it is a dialog ("fenêtre de plugin fermée : " and the
    // title for each, then "fenêtres de plugins fermées : " and their number, and
    // 0.4 s). A window whose close button cannot be read or refuses the press
    // stays, untold. With raiseMixer, the mixer pane is raised at the end.
    void closePluginWindows(bool raiseMixer);
    // Scrolls the mixer sideways until the strip lies inside the pane's span (its
    // name field's middle more than 4 points inside the pane's frame) with an input
    // or output slot: a fresh scan finds it again by its group, else by its name
    // (the last of that name); each step moves the pointer into the mixer, posts a
    // horizontal wheel of 0.8 × the pane's width (400 to 3000 pixels), waits
    // 0.25 s and scans again to learn the wheel's direction (sensMolette: negated
    // when the strips on show moved the wrong way). A mixer that has not moved yet
    // is read again, 0.25 s apart, up to three times (it redraws late); one that
    // still has not, while it shows its end strip the other way than wanted, was
    // pushed against that end: negated too. Returns once the strip shows, when it
    // or the pane cannot be found, or after 40 steps.
    void reveal(const Strip& strip);
    // Chooses an item in a slot's pop-up menu ("Bus 12", "Sortie stéréo"): with a
    // strip, reveals it and closes the plug-in windows, then clicks the same slot
    // of the strip found afresh by name (for a bus or the stereo output), else
    // button; types the item into the menu's search field when it takes the focus
    // (then Down and Return, the choice judged once the menu has closed by what the
    // slot shows: logicui::typedChoice), or walks the
    // open menus down "Bus" and the ranges holding the bus, at most four levels.
    // Throws ProjetError::echec when the slot has no frame, when the search field
    // did not get the item (Escape, nothing validated) and when the item cannot be
    // found (Escape, "nothing was changed on this strip"). Needs logic: without it
    // nothing is clicked, typed or keyed.
    void chooseInMenu(const tt::AxElement& button, const QString& item, const std::optional<Strip>& strip = std::nullopt);
    // The strip of that exact name brought into view with its slots: up to four
    // reveals (0.4 s after each) while its fresh record lacks its input or output
    // button, five scans in all; the fifth scan's record, complete or not. None as
    // soon as a scan finds no strip of that name.
    std::optional<Strip> visibleStrip(const QString& name);
    // Makes the strip Logic's selected one: revealed, plug-in windows closed (the
    // mixer raised), Logic in front (0.2 s), one click at the centre of the
    // record's name field when it still has a frame, then Escape (0.3 s).
    void select(const Strip& strip);
    // Renames the strip through its name field: revealed, plug-in windows closed,
    // Logic in front (0.2 s), the field of the strip found afresh by name (else the
    // record's) double-clicked (0.4 s); the focused field must be a text field
    // labelled "Nom" or holding the name; its whole text (in UTF-16 units) is
    // replaced by the new name (0.2 s) and read back before Return (0.3 s, the line
    // "renommé : A → B"). Refused quietly without a frame; with the line
    // "renommage impossible (pas de champ) : …" and no key when nothing has the
    // focus; with a line and Escape when another field opened or the text did not
    // take. The record is stale afterwards: find the strip again by name.
    void rename(const Strip& strip, const QString& newName);
    // Sets the strip's fader to 0 dB through its volume field, double-clicked at the
    // centre it had before the reveal (callers hand in a strip in view): "0" written
    // over the whole value and read back, then Return (0.3 s). Nothing without a
    // volume field or its frame; Escape when the name field or no text field got
    // the focus, or "0" did not take; silent always, the name never overwritten.
    void setZeroDB(const Strip& strip);
    // Chooses an item of the mixer's Options menu by its French title: the first
    // "Options" menu button within the pane's first 400 elements pressed (0.4 s),
    // then the first menu item, under the button or in the application's pop-up
    // menus (400 elements each), whose label begins with one of the title's forms
    // in Logic's languages, pressed (0.6 s). True when that press succeeded; false
    // silently without a mixer, a button or a press Logic takes; false after Escape
    // and "option introuvable dans la table de mixage : … — vus : …" when no item
    // matches.
    bool mixerOption(const QString& title);
    // One line describing a focused element: its role, its label between « », and
    // its window's title between « » ("?" when it has none): "AXTextField « Nom »
    // fenêtre « Essai - Pistes »".
    static QString focusDescription(const tt::AxElement& element);

    // What the whole mixer shows: the buses named by any strip's input or output
    // slot, each strip's input bus by its name (the last read wins) and every
    // strip's name.
    struct AllStrips {
        QSet<int> used;
        QMap<QString, int> inputs;
        QSet<QString> names;
    };
    // Reads every strip of the mixer: opens it (openMixer(false)), reads the strips
    // in view, then, when the pane has a horizontal scroll bar (within its first
    // 3000 elements), sets the bar to 0, 0.05 … 1 and reads again 0.25 s after each,
    // and puts the bar's value back (0 when it could not be read). Logs "bus
    // utilisés dans le projet : " and the buses in ascending order. A cancellation
    // leaves the bar where it was last set and logs nothing.
    AllStrips scanAllStrips();

    // ---- The inspector

    // The selected track's inspector: read below inspRoot (8000 elements) while
    // that element still has a frame and the reading finds a name field; else
    // read in the whole main window (80000 elements), inspRoot then becoming the
    // nearest element, from the inspector item up, whose frame holds the name
    // field's centre. The main window's reading is returned as it is, with or
    // without a name field; none without main window or inspector item. Reads
    // only: no click, no wait.
    std::optional<Insp> inspector();
    // Reads the inspector below root, walking at most limit elements, the last
    // child first: the left inspector's layout item (inspStrip, set when found),
    // its open buttons within 800 elements (the first whose slot names a player
    // of supportedPlayers, else the highest on screen), its output slot (help in
    // any of Logic's languages) and the text it shows, the track label ("Piste :",
    // "Track:", "Pista:", spaces ignored) and the text field on its line, right of
    // it. None without inspector item.
    std::optional<Insp> readInspector(const tt::AxElement& root, int limit);

    // ---- Plug-in windows

    // The first of Logic's windows, in Logic's order, whose title passes the test
    // (an unreadable title counts as empty); null when none.
    tt::AxElement window(const std::function<bool(const QString&)>& titled) const;
    // Whether a name read in a Kontakt window may be no instrument's: fewer than
    // three characters (as the user sees them), or "snapshot", "(default)", "new"
    // alone, or a trailing ellipsis ("..." or "…"), in any case.
    static bool isDoubtfulName(const QString& raw);
    // Reads the instrument of the selected track's plug-in window titled title
    // (Logic titles it with the track's name), player being the instrument
    // plug-in's name: Logic brought forward (0.2 s); the window taken as it is when
    // open, else the other plug-in windows closed, open pressed and the window
    // looked for every 0.12 s, 40 times, then the inspector's own open button (or
    // open again) pressed and 30 more looks, a log line telling Logic's windows
    // when it still does not come; up to six recognitions 0.25 s apart until one
    // reads text; then the player's reading: Keyscape, a top-bar synthesizer, the
    // Spitfire family (8 more readings 0.6 s apart), SINE (6 more, 0.5 s apart,
    // then its Performance tab clicked), Kontakt (5 more, 0.4 s apart; a doubtful
    // name or none asks Kontakt through Lua; an empty rack gives videMarker). The
    // window is closed again (its close button; for SINE, Kontakt and the
    // unknown, also a close button found within it) and 0.15 s waited. None when
    // the instrument could not be told. The errors of the screen reading, of
    // Keyscape's and of the Lua query, and the cancellation, end it at once,
    // leaving the window open.
    std::optional<Lu> readPlugin(const tt::AxElement& open, const QString& title, const QString& player);

    // ---- Reading the screen (text recognition)

    // One line of text recognised on screen: its text and its box in fractions of
    // the area read (the window, or the rectangle asked for), x from 0 at the left
    // to 1 at the right, y from 0 at the bottom to 1 at the top. A box point
    // (fx, fy) lies on screen at (R.x + fx × R.width, R.y + (1 − fy) × R.height),
    // R being the window's accessibility frame or the rectangle; the box's top
    // edge is at fy = box.y() + box.height().
    struct Line {
        QString text;
        QRectF box;

        friend bool operator==(const Line&, const Line&) = default;
    };

    // The text of one of Logic's windows, chosen by its title: among the on-screen
    // windows of Logic's process (logic) wider than 200 points, the first whose
    // window-server title is title, else the one nearest (|Δx| + |Δy| + |Δwidth|;
    // the first of equals) to the frame of Logic's first accessibility window of
    // that title, taken only when |Δx| + |Δy| < 40. It is captured alone at twice
    // its size in whole pixels and recognised (accurate, no language correction,
    // no minimum height, no languages); its lines come in the recogniser's order,
    // boxes in fractions of the window. Without a window: the step-log line
    // "lecture « <title> » : fenêtre introuvable à l’écran (<n> fenêtres de Logic,
    // AX (x, y, w, h))" ("AX absente" without an accessibility frame) and no line;
    // else the step-log line "lecture « <title> » : " and the first 120 texts
    // joined by " | ". A failed recognition gives no line. ScreenReadError, with
    // the system's reason, when the screen's content or the capture is refused;
    // the platform's answers are waited for without cancellation.
    QList<Line> ocr(const QString& windowTitled);
    // The text of a rectangle of the screen (points), whatever covers it: the part
    // of it on the display holding its centre (else the first display) is
    // captured at twice its size and recognised as ocr does; the boxes count in
    // fractions of the whole rectangle, even where it runs off the display. No
    // display: no line. Writes nothing to the step log; ScreenReadError as ocr.
    QList<Line> ocrScreen(const QRectF& rect);

    // ---- Reading the players' windows

    // Whether a plug-in's name, lower-cased, holds the keyword of a synthesizer
    // that shows its instrument in a bar at the top of its window ("pigments",
    // "arcade", "keyscape").
    static bool isTopBarPlayer(const QString& name);
    // Whether it holds the keyword of a Spitfire-family player ("spitfire",
    // "abbey road", "bbc symphony", "originals", "albion", "appassionata", the
    // composer-named library, "british drama").
    static bool isSpitfire(const QString& name);
    // A recognised name made clean: blanks trimmed; a leading run of tildes,
    // guillemets, down triangles, "v", bullets, hyphens or spaces before a capital
    // or a digit dropped; a trailing ".nki"; everything from the first «, », @ or
    // |; one leading bullet-like sign; trailing asterisks; blanks trimmed again.
    // "▾ Violins.nki" gives "Violins", "• Grand Piano | Soft" "Grand Piano".
    static QString clean(const QString& s);
    // The lines from the top of the window down (the box's bottom edge, highest
    // first); lines at one height keep their order.
    static QList<Line> topFirst(QList<Line> lines);
    // Whether a line shows Keyscape's splash page ("Show Credits", "You are up to
    // date", "Keyscape Software v…").
    static bool isKeyscapeSplash(const QList<Line>& lines);
    // Keyscape's patch: the highest line of the band just under the "KEYSCAPE"
    // (or "COLLECTOR", "KEYBOARDS") header at the right of x 0.3 (without a header,
    // the band from 0.68 to 0.805), leaving out the player's own words; "Keyscape"
    // without one or for "Default Patch". Player and bank "Keyscape". Step log:
    // "Keyscape : candidats — " and the candidates joined by " | ".
    static Lu parseKeyscape(const QList<Line>& lines);
    // Reads Keyscape's window titled title (0.4 s, then ocr). On its splash page,
    // clicks its maker's logo (6 points above the logo's text; without it, at 91 %
    // across and 16.8 % down the window), logged "Keyscape : page d’accueil, clic
    // sur le logo (x, y)" in the step log, then reads again every 0.35 s until the
    // player's page shows (its "Main", "Back", "Settings" or "Info"), six times at
    // most; parses the last reading. Errors of the reading and cancellation go
    // through.
    Lu readKeyscape(const QString& title);
    // A top-bar synthesizer's instrument: the line nearest the middle of the band
    // under Logic's Compare, Copy and Paste buttons (French or English; without
    // them the band from 0.79 to 0.93), leaving out the player's own words;
    // without one the plug-in's name. Player and bank: the plug-in's name trimmed.
    // Step log: the plug-in's name as given, " : barre du haut — " and the
    // candidates joined by " | ".
    static Lu parseTopBar(const QList<Line>& lines, const QString& plugin);
    // A Spitfire-family player's instrument: the highest "Label: value" line (the
    // player's meter and setting labels left out) gives the value ("Preset:
    // Violins 1: Legato" gives "Violins 1: Legato"); the bank is the lowest line
    // beginning with the plug-in's name (ignoring case) without a colon, else the
    // plug-in's name as given. Nothing without such a line. Step log:
    // "Spitfire : candidats — " and the first six candidates joined by " | ".
    static std::optional<Lu> parseSpitfire(const QList<Line>& lines, const QString& plugin);
    // The SINE player's instrument: the names under its "Loaded Articulations"
    // heading (in any case), from the top down, leaving out lines more than 0.03
    // left of it, numbers, keyswitches ("KS 1"), note names ("C#-1") and bullet
    // lines; a leading number ("1 Violins Legato") dropped. Player "SINE", raw the
    // first name, bank the second (else empty). Nothing without a name.
    static std::optional<Lu> parseSine(const QList<Line>& lines);
    // The instrument's name in the rack slot of Kontakt's default view: the line
    // nearest above the row that holds a MIDI channel field ("omni", "12", "A 3",
    // "Port: omni") left of an "out" label, in a narrow band and starting no more
    // than 0.08 left of the field; a fragment the recogniser glued in front of it
    // dropped when the plain name (at least half as long) stands elsewhere in the
    // window, compared folded. The highest row wins. Step log: "Kontakt (vue
    // Default, emplacement du rack) : « name »".
    static std::optional<QString> kontaktEmplacement(const QList<Line>& lines);
    // Kontakt's instrument: the rack slot's name (kontaktEmplacement); else the
    // names just above the rack headers' Output labels (misread forms such as
    // "Ouput :" or "Uutput:" counted, "0utput:" not), or, with none, above their
    // MIDI Ch labels (the row directly above skipped); else the line just under
    // "New (default)" (step log "Kontakt : nom lu sous « New (default) » — " and
    // the line). Player "Kontakt", no bank, multi with several headers named.
    static std::optional<Lu> parseKontakt(const QList<Line>& lines);

    // ---- Asking Kontakt through a Lua script

    // What Kontakt answered: the first loaded instrument's name and its library's
    // folder (the part of its factory snapshot path before "/Snapshots/"; empty
    // when Kontakt did not tell it).
    struct ReponseLua {
        QString nom;
        QString banque;

        friend bool operator==(const ReponseLua&, const ReponseLua&) = default;
    };
    // The exchange with Kontakt, beside the loading side's files in the capture
    // folder (LogicCapturer::captureDir(), under the home folder in force at each
    // call): the query's script, the token it answers and its answer.
    static QString dossierLua();
    static QString scriptLire();     // "tesmoratidy.lua"
    static QString fichierJeton();   // "tidy-jeton.txt"
    static QString fichierNom();     // "tidy-nom.txt"
    // The query's script for a capture folder: it reads the token, asks Kontakt for
    // the first loaded instrument's name and its options' factory snapshot path
    // (protected calls), and writes "token LF name LF library folder" into the
    // answer file. The folder's path is a Lua literal Kontakt reads back unchanged
    // whatever it holds; none for a path holding a line break.
    static std::optional<QString> scriptTidy(const QString& dossier);
    // Asks the Kontakt of the plug-in window titled title for its instrument: the
    // script and a fresh token written, Kontakt's menu opened from its FILE button
    // or logo read on screen, the script run from its recent scripts (answer
    // awaited 5 s), else through "Run Lua Script…" and its file dialog (6 s). None
    // without an answer (Kontakt's Lua scripting may be off) or with an empty name;
    // each step that fails logs its line. Clicks, keys and typing need logic.
    // Throws tt::TaskCancelled and the window reading's errors.
    std::optional<ReponseLua> kontaktParLua(const QString& title);
    // Opens Kontakt's menu in the window titled title (its FILE button, else its
    // KONTAKT logo, read on screen; clicked a second time when the first click
    // showed no entry) and clicks the first entry whose text, trimmed and
    // lower-cased, passes the test. False when no window, no opener (logged) or no
    // such entry (logged with what was seen, Escape).
    bool menu(const QString& title, const std::function<bool(const QString&)>& entree);
    // The answer to token, waited for up to wait seconds (a look every 0.15 s):
    // "token LF name [LF folder]" in the answer file. Records that Kontakt answered
    // (LogicCapturer::noterReponseKontakt). None when the time runs out.
    std::optional<ReponseLua> reponse(const QString& token, double wait);

    // ---- Track headers and the track list

    // One track header of the tracks area as it was read (automation/entetes.h).
    using Header = tt::entetes::Header;

    // The header an element stands for; none when it is no header.
    static std::optional<Header> parseHeader(const tt::AxElement& element);
    // The headers of the tracks area now, by track number (equal numbers in the
    // order read); empty without a main window or a header. The children of
    // headerParent when they hold headers; else a reading of the main window
    // (80000 elements, into the candidates' children too), which then keeps the
    // lowest header's parent in headerParent (cleared when it cannot be read) and
    // the scroll area above it in headerArea.
    QList<Header> visibleHeaders();
    // Every header of the list, one per track number (the last read wins), by
    // number: the list wheeled up until track 1 shows (200 steps at most), then
    // down until two readings in a row raise the highest number no more (400
    // steps at most), learning wheelSign on the way; the list stays where the
    // descent ended. Writes three step-log lines. Without a readable area, the
    // current reading.
    QList<Header> collectAllHeaders();
    // Wheels the list until the header of that track number lies in the area (its
    // top and first 40 points, within 1 point); its element then, else header.el
    // (no area, or 120 steps spent).
    tt::AxElement scrollIntoView(const Header& header);
    // Brings the header into view and clicks it, with these flags (Command adds
    // the track to the selection): 50 points right of its left edge, half its
    // height (at most 20 points) below its top; move, 40 ms, down, 30 ms, up,
    // 30 ms, then 0.12 s. Nothing is clicked unless Logic is in front.
    void clickHeader(const Header& header, quint64 flags = 0);
    // One vertical wheel event of delta pixels (within ±4000, truncated) over the
    // header area, 60 points right of its left edge at its middle, then 0.15 s.
    // Nothing (and no pause) without a readable area or with Logic not in front.
    void wheel(double delta);

    // ---- Track Stacks

    // The disclosure control of a stack's header; null for an ordinary track.
    static tt::AxElement stackTriangle(const Header& header);
    // Opens every closed stack of the list, pass after pass (a nested stack shows
    // once its parent is open) until a pass opens none, 20 passes at most; each
    // opened is kept in stacksOuvertes and logged "Track Stack ouverte : « … »".
    // The number opened.
    int expandStacks();

    // ---- Regions and the horizontal zoom

    // Whether an element's frame lies on a track's row, right of its header: its
    // left edge more than 4 points right of the row's right edge, its middle less
    // than half the row's height from the row's.
    static bool surLaRangee(const QRectF& rangee, const QRectF& element);
    // The same rule with the right edge given apart: the element's left edge more
    // than 4 points right of bordDroit, its middle less than half the row's height
    // from the row's middle.
    static bool surLaRangee(qreal bordDroit, const QRectF& rangee, const QRectF& element);
    // Whether a help text names a region ("La région …", "Region …", "The region
    // …", "Pasaje …", "El pasaje …", in any case).
    static bool estRegion(const QString& help);
    // The regions on the header's track row; -1 without a main window or a row
    // frame.
    int regionsSur(const Header& header) const;
    // Zooms the tracks area out: main window and Logic in front (0.2 s); Escape
    // (0.2 s) when a text field, text area or search field has the focus; then
    // Command-Left fourteen times, 80 ms apart; 0.6 s. Nothing without logic or app.
    void dezoomerHorizontal();

    // ---- Template import

    // Asked about each Aux. row of a template's import browser, with the row's
    // text: true brings that track in.
    using Keep = std::function<bool(const QString& row)>;

    // Brings Aux. tracks of the template project at url into the open project
    // through Logic's own File › Import › Logic Projects…: "Importing template
    // “<name>”" shown; the working copy made; the main window in front; the
    // project's last track clicked ("dernière piste sélectionnée : « X » (piste
    // N)"); the menu pressed; the chooser awaited (24 looks, 0.25 s before each),
    // raised, Logic in front, 0.2 s; Command-Shift-G, 0.8 s; the path set as the
    // focused field's value (a text field, combo box or search field), 0.4 s,
    // read back exactly; Return, 1.2 s; the chooser's Import button pressed, else
    // Return, 0.8 s; Logic's refusal answered (importAlert); then the browser
    // stage (importFromBrowser), whose answer this is. Every failed step gives
    // false after its line (none when nothing has the focus), pressing Escape and
    // the chooser's Cancel from the go-to step on. Throws only tt::TaskCancelled,
    // from its pauses and those of the calls it makes; nothing is undone then.
    bool importTemplate(const QString& url, const Keep& keep);
    // The template's working copy for this import: "<name> <seconds since 1970>
    // .logicx" in Dossiers::travail() (the seconds from tt::clock()), after the
    // folder is cleared of old working copies (Dossiers::purgerCopiesDeTravail).
    // The template itself, after the line "import : copie de travail impossible
    // (…), modèle d’origine utilisé", when the copy cannot be made. Never fails.
    QString workingCopy(const QString& url);
    // Logic's refusal of an import: in the first of windows() one of whose static
    // texts (its first 300 elements) holds "impossible" or "déjà ouvert" in any
    // case, that text and the first other text of the window that differs from
    // it, joined by a space, once the window's answer is pressed: its default
    // button, else its first Cancel or OK ("OK", "Aceptar") button (its first 300
    // elements; fenetresimport::boutonDeRefus). None when no window shows a refusal.
    std::optional<QString> importAlert();
    // The browser stage of importTemplate, whose answer is the import's: Logic's
    // import browser found in the main window by its "Global" box and an "Aux."
    // box on its row (24 looks, 0.25 s before each: "import : navigateur d’import
    // introuvable" and false); the Aux. box ticked when it is not (0.8 s); each
    // Aux. row below it asked to keep with its name (else "import : « name »
    // laissée de côté"), and on a kept row of six boxes or more the boxes at
    // positions 2 to 5 from the left ticked (0.05 s after each press); 0.5 s; the
    // boxes that read 0 pressed again (0.1 s after each), up to three passes 0.5 s
    // apart, each told; the report line "import : N piste(s) Aux. dans le modèle,
    // E/S cochées : R (cases cochées T/B)"; false after "import : aucune case n’a
    // pu être cochée" without a kept row or a box reading 1; Add (of the buttons
    // below the Aux. box, the one nearest its middle) pressed once not disabled,
    // 12 tries 0.25 s apart ("import : bouton « Ajouter » introuvable ou inactif"
    // and false); then up to 16 checks 0.25 s apart for the boxes unticked or
    // gone (a warning line when they stay), 1.5 s, "import du modèle de stems :
    // terminé" and true. Every walk of the main window examines 80000 elements at
    // most. Throws only tt::TaskCancelled, from its pauses: the browser stays.
    bool importFromBrowser(const Keep& keep);
    // The effect-bus template, "ReverbBus.logicx" where Dossiers::modele finds it;
    // none when there is none.
    static std::optional<QString> fxTemplate();

    // Which Aux. rows of a template come in, and the stems' names. A name as Logic
    // shows it (a strip's, a browser row's) stands for a full name when, lower-cased
    // (no locale) and its outer blanks and tabs trimmed, it holds the full name
    // lower-cased as it stands; or when one of its blank-separated words, or the
    // whole of it, is the full name shortened by Logic with one "…" (U+2026; three
    // full stops do not count): text on both sides of it, the full name beginning
    // with the text before and ending with the text after (for the whole name,
    // those texts trimmed). Not symmetric: the shown name comes first.
    static bool memeNom(const QString& shown, const QString& full);
    // The stems selection: a row comes in when it stands for one of the wanted
    // names (memeNom, the row first). A list and a set of the same names answer
    // alike.
    static Keep selectionStems(const QStringList& wanted);
    static Keep selectionStems(const QSet<QString>& wanted);
    // Whether the project has its effects stem: one of its strip names is one
    // (estStemFX). The effect-bus selection (selectionEffets) is made from it.
    static bool drapeauStemFX(const QSet<QString>& names);
    // Renames the stem strips from their French names ("STEM " and the label) to
    // their names in the interface language (LL::stemTraduit), stem after stem,
    // the tidy's cancellation checked before each: a stem whose name does not
    // change reads no mixer; otherwise a fresh scan, and only when it shows the
    // French name and not the translated one, the strip brought into view
    // (visibleStrip) and renamed. Logs nothing of its own; throws the errors of
    // visibleStrip and rename, and tt::TaskCancelled.
    void traduireStems(const QList<StemDef>& stems);

    // ---- The bus menu

    // What an output menu listed of the buses: every bus number read, and for each
    // taken bus what it is assigned to (the name after its arrow, or "(?) " and the
    // other words of its row).
    struct BusMenu {
        QSet<int> seen;
        QMap<int, QString> used;
    };
    // Rebuilds the bus rows from the lines recognised in the screen rectangle rect:
    // the lines beginning "Bus <digit>" give the column (the median left edge m);
    // lines whose left edge lies within (m − 30, m + 700) are kept, joined into rows
    // by their vertical centres (within 0.35 × the smaller height), each row read
    // left to right for "Bus N → name" ("->", ">"); a row of one bus without an
    // arrow but with words other than Logic's automation labels gives "(?) words".
    static BusMenu readBusMenu(const QList<Line>& lines, const QRectF& rect);
    // Opens the output menu of one strip of the mixer (one well inside the mixer
    // and the screen, else any with an output button), types query into its search
    // field, reads the listed rows from the screen and closes the menu with
    // Escape. None when no strip has an output button, the button has no frame, no
    // search field took the focus after ten looks (a step-log line, Escape), or the
    // field did not read the query back (Escape, and a second one while a menu
    // stays open). Throws the failures of openMixer, closePluginWindows and
    // ocrScreen (the menu then stays open) and the cancellation of its pauses.
    std::optional<BusMenu> searchBusMenu(const QString& query);
    // Whether a bus (1 to 256) is taken, from one reading of the menu per group of
    // ten buses (decennies, key bus / 10), a bus below 10 read alone (key −bus).
    // ProjetError::echec when the menu could not be read or the reading missed a
    // bus of the group (nothing kept then).
    bool busPris(int bus);

    // ---- Groups

    // A group label's key: folded (case and diacritics, no locale), letters and
    // numbers only ("Cordes Graves" and "cordes-graves" give "cordesgraves").
    static QString groupKey(const QString& label);
    // Whether a group-menu line names the group of that key: a line holding
    // "grouper", "group" or "grupo" (any case) and a colon, the text after its
    // first colon keyed like a label, not empty, and equal to the key, or longer
    // than three and beginning the key, or begun by a key of four or more.
    static bool isGroupLine(const QString& line, const QString& key);
    // Puts the selected tracks in the group named label through the inspector's
    // group slot: the menu read from the screen, an existing group of that name
    // chosen, else its new-group entry and the new group named through its name
    // field (its value and confirm, else typed and Return). Every failure is a
    // log line (an unnamed group also goes to aVerifier); nothing without a slot
    // frame. Throws only the cancellation of its pauses and the failures of the
    // screen reading.
    void assignGroup(const QString& label);

    // ---- Track colour
    // Gives the selected tracks the colour of that index (0 to 95) by clicking its
    // cell in Logic's colour palette: the main window in front; the palette taken
    // when open, else pressed from Track › Assign Track Color… and looked for every
    // 0.25 s, 12 times, then pressed once more ("couleur : palette pas encore
    // visible, nouvel essai") and 12 more looks; Logic in front (0.2 s), the cell
    // clicked at the shared geometry's point (0.3 s), the palette closed through its
    // close control within its first 50 elements when it has one (0.2 s). Nothing
    // for an index below 0 or above 95. A missing menu item ("couleur : menu Piste ›
    // Attribuer une couleur… indisponible"), a palette that never shows or has no
    // frame ("palette de couleurs introuvable") end it quietly. Throws only the
    // cancellation of its pauses.
    void applyColor(int index);

    // ---- Track icon
    // Opens Logic's track icon picker and closes it again, choosing no icon: the
    // main window in front; Track › Assign Track Icon… pressed (a missing item
    // ends it after pressMenu's line), 0.6 s; the first time in a tidy
    // (iconsDumped), 0.6 s more and the dump "icones.txt" in the diagnostic
    // folder (the index asked, Logic's windows, then every element of the
    // picker's popovers and sheets, of the other windows than the tracks and
    // mixer windows, and of the application's other popovers, menus and windows),
    // written atomically, a failure ignored, and its line count logged; Logic in
    // front (0.2 s), Escape (0.3 s). Every way out, a cancellation too, leaves a
    // job that makes the mixer held then main again and raises it (0.3 s); the
    // organiser joins it at the latest when it ends. Nothing for an index below 0.
    // Throws only the cancellation of its pauses.
    void applyIcon(int index);
    // Waits for the jobs applyIcon left behind.
    void joindreRelevements();

    // ---- Aux strips and the effect returns

    // Whether a name is an effect return's: a reverb, delay or fx word ("réverb",
    // "rev", "délai", "delay", "dly", "fx"), in any case, then optional blanks and
    // a number, blanks around, nothing else ("Reverb", " réverb 2 ", "fx12"; not
    // "Reverb Hall", "STEM FX", "Rev-2").
    static bool isFXName(const QString& name);
    // The effect returns' test: a name that is no stem's (no "STEM" at its start in
    // any case), not "PREMASTER", and an effect return's (isFXName).
    static bool estRetourEffet(const QString& name);
    // The effects stem's test: "STEM FX" in any case.
    static bool estStemFX(const QString& name);
    // The rows of the effect-bus template to import: every one, or, when the
    // project already has its effects stem, those whose name does not hold
    // "STEM FX" in any case.
    static Keep selectionEffets(bool stemFXPresent);
    // The strips of the whole mixer that pass test, in the mixer's order: those in
    // view; else, the mixer opened again (openMixer(false)), those in view then;
    // else, through the pane's horizontal scroll bar (within its first 3000
    // elements taken last first) set to 0 and to 0.1 … 1, 0.2 s after each, a strip of each name
    // once. Found that way, the bar is left at its right end (1.0, 0.3 s); else it
    // is put back where it was and the list is empty, as it is without a mixer or
    // a bar. Throws openMixer's failures and the cancellation of its pauses.
    QList<Strip> chercherTranches(const std::function<bool(const Strip&)>& test);
    // A new aux strip, as the mixer reads it: the whole mixer's names taken, the
    // Options item "Créer une tranche de console auxiliaire" chosen, then a
    // strip of a default name (isDefaultName) the mixer did not have looked for
    // (chercherTranches) every 0.6 s, five times per cycle, the pane hidden and
    // shown again and one more look after each of the first three cycles; after
    // the fourth, Control-N with the mixer raised and Logic in front ("nouvel Aux :
    // essai avec ⌃N") and as many looks again. ProjetError::echec when none comes.
    Strip newAux();
    // A new aux strip set up: "Creating “name”" shown, the strip made (newAux) and
    // known by Logic's name for it until renamed: revealed until it shows its
    // input slot (three times at most, 0.4 s after each), selected, "Bus <input>"
    // chosen in its input slot and output in its output slot, its fader at 0 dB,
    // renamed, "Aux créé : …" logged; with makeTrack, selected again, given a
    // track through the Options item "Créer des pistes pour les tranches de
    // console sélectionnées", the track given color (none below 0), the mixer made
    // main and raised (0.3 s). ProjetError::echec without an input or an output
    // slot; every failure of the steps goes through, nothing being undone.
    void setupAux(const QString& name, int input, const QString& output, int color, bool makeTrack);

    // ---- The tidy

    // The passes the driver calls; the members below until a test puts others in.
    Passes passes = Passes::of(*this);

    // The whole tidy of the project open in Logic, in its fixed order: Logic found
    // (ProjetError::logicAbsent when it does not run, before anything is logged or
    // touched) and bound, with a messaging time-out of 3 s on its element; the
    // start line; Logic in front (0.2 s) and the main window raised; the safety
    // copy (up to 8 attempts, 0.5 s apart; a line for aVerifier when none could be
    // made); the mixer opened and read when stems, colours, icons or routing are
    // asked; the stems pass, then a second reading; the track pass; the effect
    // returns with stems and importerFX (their failure, other than a cancellation,
    // is logged, recorded in aVerifier, the mixer opened again, and the tidy goes
    // on); the family pass when there are readings; the stacks closed again. The
    // result carries aVerifier in the order found. Every other failure of a step,
    // and a cancellation, ends the tidy with that error and undoes nothing.
    ProjetBilan run(const ProjetOptions& options, const QList<StemDef>& stems, const Classify& classify);

    // ---- The safety copy

    // One attempt at the dated copy of the open project's package, beside it:
    // "<name> (avant Tidy dd-MM HH'h'mm).logicx" in the interface language. The
    // package is the document of one of Logic's windows ("AXDocument", a URL or a
    // path, cut just after ".logicx"); on the last attempt only, else one of the
    // packages the Logic process holds open (the one named like the system's
    // project title, or the only one), else the newest package of that title the
    // file index knows. A copy of the same name already there is kept and counts.
    // True once settled: copieFaite set when the copy exists, or the copy failed
    // ("copie de sécurité impossible : …"). False while no package is found on
    // disk (the last attempt logs what it saw), so that the caller tries again.
    bool copieDeSecurite(bool dernierEssai);
    // The project packages the Logic process holds open, in the tool's order
    // (lsof -p <pid> -Fn), once each; the working copies of template imports
    // ("/_import/") and the program's stems templates ("TesmoraTemplate/Stems")
    // left out. Empty without Logic, or when the tool cannot start.
    QStringList projetsOuvertsParLogic() const;
    // The project title read from the system's window list (off-screen windows
    // included): the first of Logic's tracks windows, cut before its last " - ".
    // None without Logic, without the list (no screen-capture permission for other
    // applications' titles) or without such a window.
    std::optional<QString> titreProjetSysteme() const;
    // The most recently modified package "<nom>.logicx" the file index knows
    // (mdfind), outside the Trash and the template imports' working copies;
    // equal dates: the first listed. The name is escaped in the query (\, ", *)
    // and only a result whose file name is exactly the package's counts. None
    // when the tool cannot start or finds nothing.
    std::optional<QString> chercherProjet(const QString& nom) const;
    // Where the two tools are: the user defaults "outilLsof" and "outilMdfind",
    // else the system's ("/usr/sbin/lsof" and "/usr/bin/mdfind" on macOS).
    static QString outilLsof();
    static QString outilMdfind();

    // ---- The passes of the tidy

    // The stems pass: the stem aux strips and the premaster from a stems template
    // on free buses (tt::passestems); sets busMap, fxStemBusEffectif and
    // premasterBus; options is not read. Throws ProjetError::echec, which ends the
    // tidy, and the failures of the steps it awaits.
    void setupStems(const QList<StemDef>& stems, const ProjetOptions& options, ProjetBilan& bilan);
    // The stems pass's survey and choice of buses (passestems.cpp): what it hands
    // on after importing the stems template onto free buses. busMap, premasterBus
    // and fxStemBusEffectif are already set.
    struct SuiteStems {
        bool importe = false;             // the import went through
        QList<StemDef> installes;         // stems whose strip was there, in the list's order
        QList<StemDef> aInstaller;        // the stems imported, in the list's order
        QString premasterNom;             // "PREMASTER" or "PREMASTER VKR"
        bool premasterEnPlace = false;    // the project had it
        int busPremasterEnPlace = 255;    // its bus then (255 when none or unknown)
        int premasterBus = 255;           // the bus chosen for it
        QSet<QString> noms;               // the strip names before the import
    };
    // The rest of the stems pass once the template's import on free buses
    // returned (stemsapresimport.cpp): the report's stemsCrees and premasterCree
    // set (and kept whatever follows); the mixer opened, enlarged; the new stems
    // awaited; the imported premaster checked, moved onto premasterBus and given
    // its name; each stem moved onto its bus of busMap (its own when unmapped)
    // with its output on premasterBus; the inputs checked; the stems renamed into
    // the interface language (traduireStems). Every failure is ProjetError::echec
    // with a French text telling what state the project is left in (nothing is
    // undone), but for a premaster rename that did not take, which is only
    // logged. Reads busMap and premasterBus only.
    void apresImportStems(const SuiteStems& suite, ProjetBilan& bilan);
    // The track pass: the readings of the tracks whose colour, icon, output or
    // group may change.
    QList<Lecture> fastRename(const ProjetOptions& options, const Classify& classify, ProjetBilan& bilan);
    // The effect returns of the template when the project has none, routed to the
    // effects stem. A project that shows a return (estRetourEffet), uses one of
    // buses 1 to 4 (the slot texts of up to 40 strips, else busPris), has no
    // template or refuses its import keeps everything, after a line. The
    // template's returns and effects stem come in (passes.importTemplate, its
    // effects stem left out when the project has one); on another layout than
    // the template's (fxStemBusEffectif 111, premasterBus 255) the returns,
    // waited for (40 looks, 0.4 s apart, the mixer refreshed before the 11th,
    // 21st and 31st), are routed to fxStemBusEffectif and the effects stem takes
    // that bus and sends to premasterBus (made with setupAux when the project's
    // own is not found). stemsCrees counts the effects stem brought in. The
    // failures of the steps, the cancellation included, go through.
    void setupFX(ProjetBilan& bilan);
    // Colour, icon, output bus and group, one group of like tracks at a time: the
    // readings gathered by colour, icon, bus and stem (the key "color|icon|bus|stem"
    // in decimal), the groups taken in the plain text order of their keys. For each
    // group, after a cancellation check: every header read again, the group's
    // tracks matched by number (none left: the group is passed over silently); the
    // progress line "Colour and output — <family of the first reading, or others>
    // (n)"; the main window and Logic in front (0.2 s); the first track clicked,
    // the others Command-clicked, the modifiers released; the output "Bus <busMap
    // entry, else the bus>" chosen in the inspector's output slot when the bus is
    // a stem bus (routees counts the group's tracks; nothing without an inspector
    // or its output slot); the colour (a palette still open closed by its close
    // button, the main window in front again), the icon, the group of the stem's
    // label (groupees counts the group's tracks); then the line "famille … : n
    // piste(s), couleur …, Bus <the classifier's bus>[, groupe « … »]". Any
    // failure inside a group ends the pass with it; groups done keep their
    // settings.
    void applyByFamily(const QList<Lecture>& lectures, const QSet<int>& stemBuses, const QMap<int, QString>& labels,
                       ProjetBilan& bilan);
    // Closes the Track Stacks listed in stacksOuvertes and empties the list.
    void collapseStacks();

    // ---- The stems pass after the stems template's import on free buses

    // The steps of apresImportStems (above), the rest of the stems pass.
    // The strip name of a stem in the stems template: "STEM " and its label.
    static QString stripDuStem(const StemDef& stem);
    // The finders of that pass on one scan, names compared exactly: the last strip
    // named "PREMASTER"; the last such strip whose input names Bus 255 and that has
    // an input button; the last such strip whose input names that bus; the first
    // strip bearing the stem's strip name.
    static std::optional<Strip> dernierPremaster(const QList<Strip>& scan);
    static std::optional<Strip> dernierPremasterDuModele(const QList<Strip>& scan);
    static std::optional<Strip> dernierPremasterSurBus(const QList<Strip>& scan, int bus);
    static std::optional<Strip> stripDe(const QList<Strip>& scan, const StemDef& stem);
    // Waits for the strips of these stems: the mixer refreshed, then up to 60
    // readings 0.5 s apart, refreshed again at every eighth; "attente des stems
    // importés… (N tranches vues)" at the 10th, 20th … reading that misses one.
    // True once every strip shows ("stems importés visibles dans la table (N
    // tranches)"); false when the time ran out.
    bool attendreStemsImportes(const QList<StemDef>& aInstaller);
    // The imported premaster (the last "PREMASTER" of the mixer, its input on Bus
    // 255) moved onto premasterBus when that is not 255, then named premasterNom
    // when that is not "PREMASTER".
    void reglerPremasterImporte(const QString& premasterNom);
    // Each stem's input moved from its template bus onto its bus of busMap, and
    // its output onto premasterBus when that is not 255; "Routing <strip>" shown.
    void rerouterStems(const QList<StemDef>& aInstaller);
    // ProjetError::echec naming the stems whose input shows a bus other than
    // theirs; else "stems en place (N importé(s))".
    void verifierEntreesStems(const QList<StemDef>& aInstaller);

    // ---- The track pass's own operations

    // The names of the project's instrument tracks: the mixer opened, its filter
    // row found within its first 600 elements, only the instrument filter ("Instr",
    // "Inst", "Inst.") switched on for 0.8 s while the strips' names are read, then
    // every filter button put back as it was (also on a cancellation or an error,
    // which then go on), 0.4 s, and the count logged. None without mixer, without
    // the instrument filter (logged) or without a name read.
    std::optional<QSet<QString>> instrumentNames();
    // Renames the selected track through the inspector's name field: the value set
    // and confirmed, 0.1 s, then true when the inspector shows exactly the new
    // name; false without a field, or after the line "renommage rapide refusé par
    // Logic (old name)". Throws only tt::TaskCancelled.
    bool renameSelected(const Insp& insp, const QString& name);

    // ---- Developer tools: no screen calls them; their lines are tagged "VARIANTE",
    // "TEST", "BUS" and "REGIONS" (or written to a file, for the dump).

    // One element as the dump reads it: every text attribute as text (empty when
    // missing or not a text), its frame when it reads, its action names.
    struct ElementLu {
        QString role;
        QString subrole;
        std::optional<QRectF> frame;
        QString title;
        QString description;
        QString value;
        QString help;
        QString actions;
    };
    static ElementLu lireElement(const tt::AxElement& element);
    // A frame as whole numbers, each truncated toward zero: "10,20 100x30" with
    // the separators given ("x", or "×" for the mixer's line); none when the frame
    // is missing or one of its values is not finite or lies outside the 64-bit
    // integers.
    static std::optional<QString> cadreEntier(const std::optional<QRectF>& frame, const QString& fois = QStringLiteral("x"));
    // The dump's line of an element: "role/subrole [x,y wxh] T=title D=description
    // V=value H=help", and " A=actions" for a line of the main window. The main
    // window's lines keep the value's and the help's first 40 characters, the
    // mixer's the whole value and the help's first 60; "[]" for a frame that is
    // not whole numbers.
    static QString ligneElement(const ElementLu& element, bool fenetrePrincipale);
    // The dump's line of a strip: "name | instr=… | entrée=… «input» bus=N |
    // sortie=… «output» | dB=…" ("-" for an input naming no bus).
    static QString ligneTranche(const Strip& strip);
    // ["A", "B"] and [100, 101]: names between double quotes, numbers as they
    // are, separated by a comma and a space.
    static QString listeNoms(const QStringList& names);
    static QString listeNombres(const QList<int>& numbers);
    // The bus test's line for one prefix: "BUS 10x : vus [100, 101] ; pris
    // 100=STEM Cordes" (buses seen and taken in ascending order), or "BUS 16x :
    // menu illisible" without a reading.
    static QString ligneBus(int prefixe, const std::optional<BusMenu>& lu);
    // Whether an element lies on the region rows of the tracks area beside that
    // header: strictly right of bordDroit + 4 (surLaRangee's rule) and strictly
    // taller than 4 points.
    static bool elementDeRangee(qreal bordDroit, const QRectF& entete, const QRectF& element);
    // Each "role/subrole" with its count, in the order first seen: "AXLayoutItem/=3,
    // AXGroup/AXSplitGroup=1".
    static QString compteRoles(const QStringList& formes);
    // A row element as the region test describes it: the role, « the first 50
    // characters of the title (else of the description) » and the help's first 40.
    static QString descriptionRangee(const QString& role, const QString& title, const QString& description, const QString& help);

    // Writes to the file at url what the accessibility interface shows of Logic:
    // whether this process is trusted, Logic's window titles, the main window's
    // elements (after "=== fenêtre principale"), the mixer's and the strips as
    // scanStrips reads them, after the mixer is opened and enlarged ("ERREUR mixer
    // : …" when it cannot be). The walks take the last element pushed and push
    // the children in their order (so the last child is recorded first), within
    // 80000 elements of the main window and 20000 of the mixer. Without Logic the
    // file holds "Logic n'est pas ouvert". Written atomically in UTF-8, lines
    // joined by LF with none after the last; a write that fails is ignored.
    // Never throws.
    void diagnose(const QString& url);
    // Logs what the mixer shows: the strips before and after the pane is hidden
    // and shown, the pane's frame, "PREMASTER", "STEM Cordes" and "STEM Autres"
    // (the last of each name) brought into view by up to five reveals 0.4 s apart,
    // and the bus menu searched for "Bus 10", "Bus 16" and "Bus 25". Leaves
    // diagReveal set. Throws logicAbsent and what its steps throw.
    void testBus();
    // Logs what lies on the tracks area's rows: the tracks zoomed out, the headers
    // in view, the elements right of them on a header's row (the main window walked
    // as the dump walks, within limite elements), their roles counted and, for the
    // first 25 headers, the row's count and its first four elements described.
    // Throws logicAbsent and what its steps throw.
    void testRegions(int limite = 200000);
    // Turns the copy of the stems template "Stems-<base>-<pm>.logicx" into that
    // variant: opened in Logic (unless open), bound (projetImpose), every stem's
    // input from Bus 100 … 111 moved to base + k and its output from Bus 255 to
    // pm, the Premaster's input from Bus 255 to pm and its name "PREMASTER VKR",
    // then checked and saved with File › Save. ProjetError::echec for a missing
    // file, a variant that does not show, a missing strip or slot, a check that
    // fails or a Save item that cannot be pressed; nothing is undone then.
    void makeVariant(int base, int pm);

private:
    // The bot's key aimed at Logic; nothing without it.
    void key(quint16 keyCode);
    // The bot's click aimed at Logic (brought to the front); nothing without it.
    void cliquer(QPointF point);
    // pressMenu with log silenced during the call.
    bool pressMenuSilently(const QStringList& path);
    // openMixer's looks for the pane, 0.25 s apart; true once mixer holds it.
    bool attendrePanneau();
    // The main window made to fill its screen's visible frame, when much smaller.
    void agrandir();

    std::optional<tt::RunningApplication> m_logic;
    // The window whose frame mixerFrameAvant keeps.
    tt::AxElement m_fenetreAgrandie;
    // The mixer raised again after the icon picker: jobs of their own, joined.
    std::vector<std::thread> m_relevements;
};
