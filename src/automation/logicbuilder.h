#pragma once

// The Logic driver object: one per build, patch-making or tidy run.
//
// Threading rule of the automation layer (every run follows it):
// - A run executes on a worker thread (tt::startRun), its steps one after the
//   other; nothing of it runs on the main thread.
// - Every wait goes through tt::clock(): pause() and the bot's waits with the run's
//   CancelToken; the short waits inside a click, a key or typing without it.
// - log and progress reach the main thread through queued calls (give the object
//   callbacks wrapped by tt::queuedToMainThread); a run never blocks on the main
//   thread, and the main thread never blocks on a run.
// - The Escape monitor (main thread) writes only stopRequested (atomic) and
//   cancels the run's token; every other field belongs to the run's thread.
// - Platform services (tt::accessibility(), tt::input(), ...) may be called from
//   any thread.
// - The run talks to the user through two hooks its owner sets: consigne (the
//   overlay's instruction, posted to the main thread and never awaited) and
//   demander (a question shown on the main thread; the run waits for the answer
//   with its token, so that Escape still ends the wait).

#include "automation/builderror.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/workspace.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class LogicCapturer;

class LogicBuilder {
public:
    // The inspector of the track selected in Logic's main window.
    struct Insp {
        QString name;
        tt::AxElement nameField;
        tt::AxElement output;
    };

    struct PisteKontakt {
        QString famille;
        QString dernier;
    };

    struct Empreinte {
        QString nom;
        QString resume;
    };

    // The log field: assigning a callback stores a wrapper that first copies each
    // line to the developer journal, then hands it to the callback. Until a
    // callback is assigned, lines go nowhere.
    class LogField {
    public:
        LogField& operator=(std::function<void(const QString&)> callback);
        void operator()(const QString& line) const;

    private:
        std::function<void(const QString&)> m_fn;
    };

    // A question put to the user: a message, its informative text and the buttons,
    // the first being the one that goes on.
    struct Question {
        QString message;
        QString informatif;
        QStringList boutons;
    };

    // What enregistrerEtFermer saw: whether the project's data file settled after
    // the save, and whether the project's windows went after Close Project. The
    // project file may be written directly only when both hold (ok()).
    struct [[nodiscard]] Fermeture {
        bool enregistre = false;
        bool ferme = false;
        bool ok() const { return enregistre && ferme; }
        friend bool operator==(const Fermeture&, const Fermeture&) = default;
    };

    // What gererAlertesLogic answered.
    static inline const QString kPluginRecupere = QStringLiteral("au");
    static inline const QString kVersionEnregistree = QStringLiteral("reprise");

    LogicBuilder() = default;
    LogicBuilder(const LogicBuilder&) = delete;
    LogicBuilder& operator=(const LogicBuilder&) = delete;

    LogField log;
    std::function<void(const QString&)> progress = [](const QString&) {};
    std::atomic<bool> stopRequested{false};
    bool genererPatches = false;
    std::optional<QString> projetAOuvrir;   // path of a project package
    std::optional<QString> fichierDirect;   // path of a project package
    std::optional<tt::RunningApplication> logic;
    tt::AxElement app;
    QSet<QString> alertesNotees;
    bool kontaktPrudent = false;
    tt::AxElement libField;
    std::shared_ptr<LogicCapturer> chargeur;
    std::optional<PisteKontakt> pisteKontakt;
    QMap<QString, Empreinte> empreintes;
    int patchesEnregistres = 0;
    tt::AxElement headerParent;
    tt::AxElement headerArea;
    double wheelSign = -1.0;
    bool sansCache = false;

    // The run's cancellation, shared with the run's owner.
    tt::CancelToken task;

    // Hooks set by the run's owner before the run; both are called on the main
    // thread. consigne shows the overlay's instruction with a text, or hides it
    // (none). demander shows the question and calls repondre once, from any
    // thread, with the index of the button chosen (-1 when dismissed); a run on
    // the main thread itself (a test) calls demander in place, and it must answer
    // before it returns. Unset, the instruction goes nowhere and every question
    // counts as dismissed.
    std::function<void(const std::optional<QString>& texte)> consigne;
    std::function<void(const Question& question, std::function<void(int bouton)> repondre)> demander;

    // The Escape: sets the stop request and cancels the run.
    void requestStop();

    // A second, dated copy of a progress line, kept only where the developer
    // folder exists.
    static void journal(const QString& line);

    // Waits, honouring the stop request (BuildError::stop before and after) and the
    // run's cancellation (tt::TaskCancelled at once).
    void pause(double seconds);

    // Move, 60 ms; button down (flags), 40 ms; button up (flags), 40 ms; 150 ms.
    void click(QPointF point, quint64 flags = 0);
    // The bot's key press, aimed at Logic.
    void key(quint16 keyCode, quint64 flags = 0);
    // One scroll-wheel step over the track-header area, then pause(0.2).
    void wheel(double amount);

    // ---- Logic's windows and the connection

    // Logic's windows ("AXWindows" of app) in accessibility order; empty when unreadable
    // or before a connection.
    QList<tt::AxElement> windows() const;
    // The first of windows() that is a tracks window ("<project> - Pistes",
    // "- Tracks", "- Pistas"); null when none.
    tt::AxElement mainWindow() const;
    // Takes the running Logic, remembers its application ("logicApp"), opens the
    // accessibility connection and, for 20 attempts half a second apart, answers
    // its alerts, brings it forward and picks the project's window from its
    // menus until a tracks window shows. BuildError::msg with the user's text
    // when it cannot; tt::TaskCancelled when the run is cancelled.
    void connect();
    // Brings Logic and its tracks window to the front, then pause(0.15).
    // BuildError::stop (before anything) when the user asked to stop.
    void activate();
    // Presses the first menu item, walking the menu bar from its last title to
    // its first, whose label is a tracks-window title. Whether that press
    // succeeded.
    bool choisirFenetreProjetDansMenu();

    // ---- Logic's alerts

    // Looks once at the windows of dans (app when null) and answers the first
    // alert it recognises: a plug-in crash with its recover button
    // (kPluginRecupere), an automatic-save alert with the last saved version
    // (kVersionEnregistree). An automatic-save alert it cannot answer is logged
    // once per run; any other alert is left alone. At most one press; never throws.
    std::optional<QString> gererAlertesLogic(const tt::AxElement& dans = {});

    // ---- Opening the work project and waiting for Logic

    // Opens the project package in the Logic the user works with, asking the user
    // to prepare Logic first when it is not running or shows another project, and
    // returns once Logic shows a window of that project (2 s after). An open the
    // system refuses is only traced: the project may still be opened by hand.
    // Shows the overlay's instruction after 15 failed checks; fails after 120.
    // BuildError::msg, BuildError::stop, or tt::TaskCancelled (also when the user
    // does not go on).
    void ouvrirProjet(const QString& package);
    // Makes sure a large window of Logic is on the displayed desktop: at once when
    // it is; otherwise brings Logic forward, waits, then asks the user on the
    // overlay and waits up to about two minutes more. Returns whether or not
    // Logic came; fails only with BuildError::stop or tt::TaskCancelled.
    void attendreLogicALEcran();

    // ---- Logic's menus
    //
    // A menu path is a list of labels, French as a rule: the first names a title of
    // the menu bar, each further one an item of the menu opened by the previous one.
    // Each label matches its English and Spanish forms too, in normal form
    // (logicui::matchesTitle).
    // The menu bar is read in the accessibility tree only: nothing opens on screen,
    // no event is sent and nothing waits. Before a connection every read answers
    // its failure value.

    // Presses the item at the end of the path. True when it was found and Logic
    // took the press.
    bool pressMenu(const QStringList& path);
    // Whether the item at the end of the path carries a check mark; none when the
    // path leads nowhere.
    std::optional<bool> menuChecked(const QStringList& path) const;
    // The pop-up menus open on screen (the application's "AXMenu" children).
    QList<tt::AxElement> openMenus() const;
    // Every item of a menu, its sub-menus' included, each before the items of its
    // own sub-menu and before its next sibling; at most 4000 elements examined.
    QList<tt::AxElement> menuItems(const tt::AxElement& menu) const;
    // The search field of an open menu when it has the keyboard focus; null when
    // the focus is elsewhere (the inspector's name field and the fields of a
    // project window do not count).
    tt::AxElement searchFocused() const;

    // Opens the pop-up button el (an output slot) and chooses item in its menu:
    // typed into the menu's search field when Logic puts the focus there (the
    // choice judged once the menu has closed by what the slot shows:
    // logicui::typedChoice), else found by walking the menu, down through "Bus"
    // and the sub-menus of bus ranges. BuildError::msg naming the entry when it
    // cannot (the menu closed with Escape), BuildError::stop during a pause.
    void chooseInMenu(const tt::AxElement& el, const QString& item);

    // ---- Saving and closing

    // Saves the project open in Logic (File › Save, else Command-S), waits up to a
    // minute for its data file to be written and to settle, closes it (File › Close
    // Project) and waits up to 20 s for its windows to go, answering Logic's alerts
    // meanwhile. Never fails on a save or a close that did not happen: the result
    // tells, and a warning is logged. BuildError::stop during a wait.
    Fermeture enregistrerEtFermer(const QString& package);
    // Closes every plug-in window left open (a window holding a Compare control
    // among its first 300 elements, with a close button); the main, tracks and
    // mixer windows stay. BuildError::stop during a wait.
    void fermerFenetresPlugins();

    // ---- Projects' windows

    // The name of a project package: its last component without the extension
    // ("Essai.logicx" gives "Essai").
    static QString nomDuProjet(const QString& package);
    // Whether a window title belongs to project nom: it is nom, or begins with nom
    // followed by " - " or ".logicx" ("Essai - Pistes" is Essai's, "Essai 2 -
    // Pistes" is not). Compared in canonical composition.
    static bool fenetreDuProjet(const QString& titre, const QString& nom);
    // Whether a window title shows another project than nom: not empty, not one of
    // nom's windows, and holding " - " or ".logicx".
    static bool autreProjet(const QString& titre, const QString& nom);

    // Logic's labels for comparison: ellipses removed, typographic apostrophe
    // straightened, no-break spaces made spaces, trimmed, lower case.
    static QString norm(const QString& text);

private:
    // The run's cancellable sleep (the stop flag is not looked at):
    // tt::TaskCancelled when the run is cancelled.
    void dormir(double seconds);
    // Posts the overlay's instruction to the main thread.
    void montrerConsigne(const std::optional<QString>& texte);
    // Asks the question on the main thread and waits for the answer with the
    // run's token.
    int poser(const Question& question);
    bool logicActive() const;
    // The item at the end of a menu path; null when the path leads nowhere.
    tt::AxElement itemDeMenu(const QStringList& path) const;
    // Whether no window of project nom remains (false when Logic's windows cannot
    // be read while it still runs).
    bool fenetresParties(const QString& nom) const;
};
