/*
 * Posts synthetic key events through input() with fixed clock() sleeps. Before sending keys or
 * text, it checks that the target process is frontmost in workspace(), once per call and not once
 * per event. A failed check only suppresses the posts, so the caller's timing is the same either
 * way.
 */
#include "automation/syntheticinput.h"

#include "automation/steplog.h"
#include "platform/clock.h"
#include "platform/services.h"

namespace tt::synth {

void wait(int ms)
{
    clock().sleepFor(std::chrono::milliseconds(ms));
}

namespace {
bool isFront(qint64 pid)
{
    const std::optional<RunningApplication> front = workspace().frontmostApplication();
    return front && front->pid == pid;
}
} // namespace

bool ensureFrontmost(qint64 pid)
{
    if (pid == 0 || isFront(pid))
        return true;
    // At most two activation requests, each followed by up to ten checks 50 ms apart; the wait
    // after the very last check is not followed by another check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        workspace().activate(pid);
        for (int i = 0; i < 10; ++i) {
            if (isFront(pid))
                return true;
            wait(50);
        }
    }
    const std::optional<RunningApplication> target = workspace().runningApplication(pid);
    trace(QStringLiteral("touches non envoyées : %1 n'est pas au premier plan").arg(target ? target->name : QString::number(pid)));
    return false;
}

void key(quint16 keyCode, quint64 flags, qint64 targetPid)
{
    const bool front = ensureFrontmost(targetPid);
    if (front)
        input().post(InputEvent::key(EventKind::KeyDown, keyCode, flags));
    wait(40);
    if (front)
        input().post(InputEvent::key(EventKind::KeyUp, keyCode, flags));
    wait(150);
}

void type(const QString& text, qint64 targetPid)
{
    // An empty text skips the check entirely, so it neither activates the target nor writes to the
    // step log.
    const bool front = text.isEmpty() || ensureFrontmost(targetPid);
    for (const QChar unit : text) {
        if (front) {
            input().post(InputEvent::key(EventKind::KeyDown, keys::A, 0, QString(unit)));
            // Each QChar is one UTF-16 unit, so a character outside the basic plane goes out as
            // two event pairs, one per surrogate half.
            input().post(InputEvent::key(EventKind::KeyUp, keys::A, 0, QString(unit)));
        }
        wait(8);
    }
    wait(200);
}

void releaseModifiers()
{
    for (quint16 code : {keys::Command, keys::RightCommand, keys::Shift, keys::RightShift, keys::Option, keys::RightOption,
                         keys::Control, keys::RightControl})
        input().post(InputEvent::key(EventKind::FlagsChanged, code, 0));
    wait(60);
}

} // namespace tt::synth
