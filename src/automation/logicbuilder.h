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

#include "automation/builderror.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/workspace.h"

#include <QMap>
#include <QPointF>
#include <QSet>
#include <QString>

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

    // Logic's labels for comparison: ellipses removed, typographic apostrophe
    // straightened, no-break spaces made spaces, trimmed, lower case.
    static QString norm(const QString& text);
};
