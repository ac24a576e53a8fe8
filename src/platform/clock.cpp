/*
 * Implements the cancellation token and the two clocks. The token's mutex, condition variable and
 * flag are shared by all copies, and cancel wakes every waiter. The system clock sleeps on that
 * condition variable so a cancel cuts the sleep short, and queues schedule's timer onto the
 * application object's thread. The virtual clock keeps elapsed milliseconds and a list of pending
 * callbacks, fires them in time order during sleepFor and advance, and counts slept time
 * separately.
 */
#include "platform/clock.h"

#include "platform/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace tt {

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

void CancelToken::cancel() const
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->cancelled = true;
    }
    // The flag is set under the mutex, so a waiter's predicate cannot miss it; notifying after
    // unlocking avoids waking a waiter into a held lock.
    m_state->cv.notify_all();
}

bool CancelToken::isCancelled() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->cancelled;
}

bool CancelToken::waitUntil(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(m_state->mutex);
    // The predicate is checked before waiting and after each wake-up, so an earlier cancel returns
    // true at once; false means the deadline passed uncancelled.
    return m_state->cv.wait_until(lock, deadline, [this] { return m_state->cancelled; });
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SleepResult SystemClock::sleepFor(std::chrono::milliseconds duration, const CancelToken* token)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    if (token) {
        if (token->isCancelled())
            return SleepResult::Cancelled;
        return token->waitUntil(deadline) ? SleepResult::Cancelled : SleepResult::Completed;
    }
    std::this_thread::sleep_until(deadline);
    return SleepResult::Completed;
}

void SystemClock::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop, and the action is dropped without ever
    // running.
    if (!app)
        return;
    // The timer is started on the main thread, whatever thread asks.
    QMetaObject::invokeMethod(
        app, [app, delay, action = std::move(action)]() mutable { QTimer::singleShot(delay, app, std::move(action)); },
        Qt::QueuedConnection);
}

VirtualClock::VirtualClock(QDateTime start)
    : m_start(std::move(start))
{
}

QDateTime VirtualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_start.addMSecs(m_elapsed);
}

qint64 VirtualClock::monotonicMs() const
{
    std::lock_guard lock(m_mutex);
    return m_elapsed;
}

SleepResult VirtualClock::runUntil(qint64 target, const CancelToken* token)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (token && token->isCancelled())
            return SleepResult::Cancelled;
        // Earliest due time first; equal times run in scheduling order by seq, so callbacks at 500
        // with seq 3 and 4 run 3 then 4.
        auto next = std::min_element(m_scheduled.begin(), m_scheduled.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        // Callbacks due exactly at target still run; later ones stay queued.
        if (next == m_scheduled.end() || next->at > target)
            break;
        const qint64 at = next->at;
        std::function<void()> action = std::move(next->action);
        m_scheduled.erase(next);
        // Time never moves backwards: a callback already past due adds nothing to slept time.
        m_slept += std::max<qint64>(0, at - m_elapsed);
        m_elapsed = std::max(m_elapsed, at);
        // The lock is released while the action runs, so it can use this clock, and a callback it
        // schedules at or before target is found on the next pass.
        lock.unlock();
        action();
        lock.lock();
    }
    if (token && token->isCancelled())
        return SleepResult::Cancelled;
    // Example: at elapsed 200, sleepFor(300) targets 500; a callback at 350 adds 150, then this
    // line adds the other 150.
    m_slept += std::max<qint64>(0, target - m_elapsed);
    m_elapsed = std::max(m_elapsed, target);
    return SleepResult::Completed;
}

SleepResult VirtualClock::sleepFor(std::chrono::milliseconds duration, const CancelToken* token)
{
    qint64 target;
    {
        std::lock_guard lock(m_mutex);
        target = m_elapsed + duration.count();
    }
    return runUntil(target, token);
}

void VirtualClock::advance(std::chrono::milliseconds duration)
{
    qint64 target;
    {
        std::lock_guard lock(m_mutex);
        target = m_elapsed + duration.count();
    }
    runUntil(target, nullptr);
    std::lock_guard lock(m_mutex);
    // runUntil counted the advanced span as slept; subtracting it leaves sleptMs counting only
    // sleeps, so advance(1000) adds and removes 1000.
    m_slept -= duration.count(); // advancing is not sleeping
}

void VirtualClock::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_scheduled.push_back({m_elapsed + delay.count(), m_seq++, std::move(action)});
}

qint64 VirtualClock::sleptMs() const
{
    std::lock_guard lock(m_mutex);
    return m_slept;
}

IClock& clock()
{
    return service<IClock, SystemClock>();
}

} // namespace tt
