#pragma once

// The one clock every wait of the program goes through.
//
// Runs sleep through tt::clock().sleepFor(), which returns early when the run's
// CancelToken is cancelled. Tests install a VirtualClock: sleeping advances virtual
// time at once (firing the callbacks scheduled on the way), so a run with minutes
// of waits takes milliseconds.

#include <QDateTime>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tt {

// Shared cancellation of one run. Copies share the same state.
class CancelToken {
public:
    CancelToken();
    void cancel() const;
    bool isCancelled() const;

    // Waits until cancelled or until the deadline passes (real time).
    // Returns true when cancelled.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool cancelled = false;
    };
    std::shared_ptr<State> m_state;
};

enum class SleepResult { Completed, Cancelled };

class IClock {
public:
    virtual ~IClock() = default;
    // Wall-clock time (local time zone).
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale, for deadlines.
    virtual qint64 monotonicMs() const = 0;
    // Sleeps for the duration unless token (when given) is cancelled first.
    virtual SleepResult sleepFor(std::chrono::milliseconds duration, const CancelToken* token = nullptr) = 0;
    // Runs action once delay has passed, without blocking the caller: on the main
    // thread's event loop for real time, when virtual time gets there for tests.
    // Callable from any thread.
    virtual void schedule(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

class SystemClock final : public IClock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
    SleepResult sleepFor(std::chrono::milliseconds duration, const CancelToken* token = nullptr) override;
    void schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
};

// Virtual time for tests: sleeping returns immediately after moving time forward.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)));

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    SleepResult sleepFor(std::chrono::milliseconds duration, const CancelToken* token = nullptr) override;

    // Moves time forward without sleeping (fires due callbacks).
    void advance(std::chrono::milliseconds duration);
    // Runs action when virtual time reaches now + delay (during a sleep or advance).
    void schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
    // Total virtual time slept so far.
    qint64 sleptMs() const;

private:
    struct Scheduled {
        qint64 at;
        qint64 seq;
        std::function<void()> action;
    };
    // Advances to target, firing callbacks; stops early when token is cancelled.
    SleepResult runUntil(qint64 target, const CancelToken* token);

    mutable std::recursive_mutex m_mutex;
    QDateTime m_start;
    qint64 m_elapsed = 0;
    qint64 m_slept = 0;
    qint64 m_seq = 0;
    std::vector<Scheduled> m_scheduled;
};

// The clock in force: the one installed in the registry (tests install a
// VirtualClock with a ScopedServices), else the system clock.
IClock& clock();

} // namespace tt
