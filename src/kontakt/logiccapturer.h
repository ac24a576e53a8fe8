#pragma once

// Loading a Kontakt instrument into the Kontakt 8 plug-in of a Logic track, and
// saving the track's channel strip as a Logic patch.
//
// The bridge. Kontakt loads instruments by running a Lua script. The program
// writes the script and a request into its capture folder
// ("<home>/Music/TesmoraTemplate/capture"); Kontakt runs the script from its own
// menus; the script loads the instrument named by the request and writes an
// answer, which the program reads back:
//   "prochain.txt"  the instrument's path, LF, the request's token, LF
//   "charge.txt"    the token, LF, "ok" or "erreur", LF, the instrument's name
//                   (or Kontakt's error text), no LF at the end
// One request at a time for the whole process: a new request supersedes the
// pending one, whose answer no longer matches the token (`jeton`).
//
// The capturer. One per build: prepare() targets the running Logic Pro; then, for
// each instrument, writeScript() or writeNext(), runScriptOnce() (Kontakt's menus,
// driven from outside) and waitLoaded(); in patch-making mode
// pressSaveInLibrary(), fillSaveSheet(), findSaved(), and cancelSaveDialog() after
// any failure of those three.
//
// Threading: the operations run one after the other on the run's worker thread
// (see automation/logicbuilder.h). Every wait goes through tt::clock() with the
// run's cancellation, the bot's `task`, and a cancelled run ends the operation with
// tt::TaskCancelled. Step lines go to the step log (trace). The static members may
// be used from any thread.

#include "automation/kontaktresaver.h"
#include "kontakt/captureerror.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/workspace.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LogicCapturer {
public:
    // The script's answer to the latest request.
    struct Reponse {
        bool ok = false;
        QString texte;   // the instrument's name, or Kontakt's error text
        friend bool operator==(const Reponse&, const Reponse&) = default;
    };

    LogicCapturer() = default;
    LogicCapturer(const LogicCapturer&) = delete;
    LogicCapturer& operator=(const LogicCapturer&) = delete;

    // Clicks, keys, typing and screen reading; its target is set by prepare(). Its
    // `task` is the run's cancellation for every wait of the capturer.
    KontaktResaver bot;
    std::function<void(const QString&)> log = [](const QString&) {};
    std::optional<tt::RunningApplication> logic;

    // ---- The bridge (static: shared with the hosted Kontakt).

    // The capture folder and its files, under the home folder in force.
    static QString captureDir();
    static QString luaScript();   // "tesmoratemplate.lua"
    static QString nextFile();    // "prochain.txt"
    static QString chargeFile();  // "charge.txt"

    // The token of the latest request; empty until the first one.
    static QString jeton();
    static void setJeton(const QString& token);

    // The script's text for the given request and answer files. Throws
    // CaptureError::unsupportedPath when a path holds a line break.
    static QString scriptText(const QString& requestPath, const QString& answerPath);

    // Creates the capture folder, writes the script, then makes the first request
    // (writeNext). Throws CaptureError::file or CaptureError::unsupportedPath; no
    // request is made when the script could not be written.
    static void writeScript(const QString& nki);
    // A new request: new token, answer removed, request written. Does not create
    // the capture folder. Throws CaptureError::file or
    // CaptureError::unsupportedPath (an instrument path with a line break).
    static void writeNext(const QString& nki);
    // Waits up to attente seconds (polls every 150 ms) for the answer to the latest
    // request; none when the time runs out. Throws tt::TaskCancelled.
    static std::optional<Reponse> reponseLua(double attente = 8.0, const tt::CancelToken* task = nullptr);

    // The user default that records that Kontakt has answered through the bridge
    // once (the set-up checks read it); never cleared.
    static inline const QString kCleLuaOK = QStringLiteral("vkKontaktLuaOK");
    // Records it: called wherever an answer whose token matches our request is
    // read (reponseLua, the hosted Kontakt's load, any other Kontakt query).
    static void noterReponseKontakt();

    // ---- Logic.

    // Targets the running Logic Pro. Throws CaptureError::logicNotRunning (and
    // changes nothing) when none runs.
    void prepare();

    // Makes the Kontakt plug-in shown by Logic run the load script once: from its
    // list of recent scripts, else through "Run Lua Script…" and the file dialog.
    // Throws ResaveError::notFound, CaptureError::kontaktWindowMissing, a screen
    // reading error or tt::TaskCancelled.
    void runScriptOnce();
    // Closes Kontakt's instrument browser when a button for it is found. Never fails.
    void closeBrowserOverlay();

    // Returns once the instrument counts as loaded: the script's answer, else its
    // name read steadily on screen. Throws CaptureError::kontakt (the load failed),
    // CaptureError::notLoaded (90 s of reading without a steady match), a screen
    // reading error or tt::TaskCancelled.
    void waitLoaded(const QString& name, const std::optional<QString>& previous = std::nullopt);

    // Saving the selected track's channel strip as a patch, through the Library's
    // "Save…" button and its sheet.
    void pressSaveInLibrary();
    void fillSaveSheet(const QString& name);
    // The ".patch" folder Logic wrote for that name after since (its "#Root.cst"
    // strictly newer). Throws CaptureError::patchNotSaved after about 12 s.
    QString findSaved(const QString& name, const QDateTime& since);
    void cancelSaveDialog();

    // ---- Text matching of the load confirmation (public for tests).

    // Lower case, "l", "1", "|" and "!" read as "i", only letters, marks and digits.
    static QString norm(const QString& text);
    // Levenshtein distance over code points (after NFC).
    static int distance(const QString& a, const QString& b);
    // The label of Kontakt's rack slot: the text just above the row holding "omni"
    // and "out", as read; none when the reading shows no such row.
    static std::optional<QString> nomEmplacement(const QList<KontaktResaver::Seen>& lines);
    // Whether a reading shows the instrument loaded (the rack slot's label decides
    // when it can be read).
    static bool readingShows(const QList<KontaktResaver::Seen>& lines, const QString& name, const std::optional<QString>& previous);

private:
    void pause(double seconds);
    void toFront();
    tt::AxElement logicElement() const;

    void kontaktMenu(const QString& title, const std::function<bool(const QString&)>& test);
    void menuLogo(const QString& title, const std::function<bool(const QString&)>& test);
    tt::AxElement fileButton() const;
    static std::optional<QPointF> axCenter(const tt::AxElement& element);
    static QPointF center(const KontaktResaver::Seen& seen);

    tt::AxElement saveDialog() const;
    std::optional<QString> scanSaved(const QString& name, const QDateTime& since) const;
    void pressMenu(const QStringList& menus, const QStringList& items);
    static QString title(const tt::AxElement& element);
};
