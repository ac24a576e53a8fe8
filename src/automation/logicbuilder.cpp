/*
 * The LogicBuilder's basic tools: the wrapping done by the log field, the stop request, the
 * developer journal, pauses, synthetic clicks, keys and wheel steps, and the normal form of
 * labels. Of these, only pause looks at the stop flag and the run's token. The clicks wait through
 * synth::wait, which is not cancellable.
 */
#include "automation/logicbuilder.h"

#include "automation/axlecture.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QFileInfo>

#include <cmath>

using namespace tt;

LogicBuilder::LogField& LogicBuilder::LogField::operator=(std::function<void(const QString&)> callback)
{
    m_fn = [callback = std::move(callback)](const QString& line) {
        // The journal copy is made first, so a line is journaled even when the callback assigned
        // is empty.
        LogicBuilder::journal(line);
        if (callback)
            callback(line);
    };
    return *this;
}

void LogicBuilder::LogField::operator()(const QString& line) const
{
    if (m_fn)
        m_fn(line);
}

void LogicBuilder::requestStop()
{
    stopRequested.store(true);
    // The flag is for pause's checks before and after a wait; cancelling the token wakes a sleep
    // already under way.
    task.cancel();
}

void LogicBuilder::journal(const QString& line)
{
    const QString dir = steplog::developerDir();
    // Without a developer folder, nothing is written and nothing is created.
    if (!QFileInfo(dir).isDir())
        return;
    steplog::append(joinPath(dir, QStringLiteral("journal-creation.txt")), steplog::journalRecord(tt::clock().now(), line), false);
}

void LogicBuilder::pause(double seconds)
{
    if (stopRequested.load())
        throw BuildError::stop();
    // Example: 0.15 s gives 150000000 ns, then 150 ms; a negative duration becomes 0.
    const double ns = std::max(0.0, std::trunc(seconds * 1e9));
    const auto ms = std::chrono::milliseconds(static_cast<qint64>(ns / 1e6));
    if (tt::clock().sleepFor(ms, &task) == SleepResult::Cancelled)
        throw TaskCancelled();
    if (stopRequested.load())
        throw BuildError::stop();
}

void LogicBuilder::click(QPointF point, quint64 flags)
{
    input().post(InputEvent::mouse(EventKind::MouseMoved, point));
    synth::wait(60);
    input().post(InputEvent::mouse(EventKind::MouseDown, point, flags));
    synth::wait(40);
    input().post(InputEvent::mouse(EventKind::MouseUp, point, flags));
    synth::wait(40);
    synth::wait(150);
}

void LogicBuilder::key(quint16 keyCode, quint64 flags)
{
    // With no Logic connected, pid 0 is passed.
    synth::key(keyCode, flags, logic ? logic->pid : 0);
}

void LogicBuilder::wheel(double amount)
{
    if (headerArea.isNull())
        return;
    const std::optional<QRectF> area = frame(headerArea);
    if (!area)
        return;
    input().post(InputEvent::mouse(EventKind::MouseMoved, QPointF(area->left() + 60, area->center().y())));
    // Clamped before the conversion to qint32.
    const double clamped = std::clamp(amount, -4000.0, 4000.0);
    input().post(InputEvent::wheel(static_cast<qint32>(clamped)));
    pause(0.2);
}

QString LogicBuilder::norm(const QString& text)
{
    QString s = text;
    // Both the ellipsis character and three dots are removed, so "Save…" and "Save..." both become
    // "save".
    s.remove(QChar(0x2026));
    s.remove(QStringLiteral("..."));
    s.replace(QChar(0x2019), QLatin1Char('\''));
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    return text::lower(text::trim(s));
}
