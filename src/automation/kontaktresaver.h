#pragma once

// The automation bot: synthetic clicks, keys and typing aimed at one target
// application, its accessibility reads, the reading of its windows by capture and
// text recognition, and the diagnostic dumps. One bot serves one run (see the
// threading rule in automation/logicbuilder.h); its operations are called one
// after the other from that run's thread.

#include "automation/resaveerror.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/textrecognition.h"
#include "platform/workspace.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The system refused to list the windows (no Screen Recording permission); its
// text is the system's reason.
class ScreenReadError : public tt::RunError {
public:
    explicit ScreenReadError(const QString& reason) : m_reason(reason) {}
    QString reason() const { return m_reason; }
    QString description() const override { return m_reason; }

private:
    QString m_reason;
};

class KontaktResaver {
public:
    // One window of the system window list.
    struct Win {
        quint32 id = 0;
        QRectF bounds;
    };

    // One recognised line: its text, the recogniser's candidate (for the box of any
    // part of it) and the frame of the window it was read in.
    struct Seen {
        QString text;
        tt::TextCandidatePtr obs;
        QRectF frame;
    };

    // A text located on screen: the searched text and the centre of its match.
    struct Found {
        QString text;
        QPointF point;
    };

    KontaktResaver() = default;
    KontaktResaver(const KontaktResaver&) = delete;
    KontaktResaver& operator=(const KontaktResaver&) = delete;

    std::function<void(const QString&)> log = [](const QString&) {};
    std::function<void(ResaveStep)> onStep = [](ResaveStep) {};
    std::optional<tt::RunningApplication> app;
    int shot = 0;
    bool debug = true;

    // The run's cancellation (ends waitFor's waits).
    tt::CancelToken task;

    static QString debugDir();

    // Target to the front (when set); move, 120 ms; down, 60 ms; up, 250 ms.
    void click(QPointF point);
    void key(quint16 keyCode, quint64 flags = 0);
    void type(const QString& text);

    static bool checkAccessibility(bool prompt);
    static bool checkScreenRecording();

    static std::optional<QString> axValue(const tt::AxElement& element);
    tt::AxElement focusedTextField() const;
    bool axTreeContains(const QString& text) const;

    // Captures and recognises every on-screen window of the target. Throws
    // ScreenReadError when the system refuses the window list.
    QList<Seen> readScreen(bool save);
    static std::optional<Found> find(const QString& text, bool word, bool dialogOnly, const QList<Seen>& lines);
    // Reads the screen twice a second until the text shows; ResaveError::notFound
    // when the time is up, tt::TaskCancelled when the run is cancelled.
    Found waitFor(const QString& text, bool word = false, int seconds = 10);
    void saveFullScreen(const QString& name);
    void saveDebug(const QImage& picture, const QStringList& texts, const QRectF& frame);

    // The number of a capture dump ("%02d"), and the cap on dumps per bot.
    static constexpr int kMaxDumps = 40;

private:
    qint64 targetPid() const { return app ? app->pid : 0; }
};
