#pragma once

// Running an automation off the main thread (see the threading rule in
// automation/logicbuilder.h).
//
// The owner of a run keeps its handle as the last member it declares, so that the
// handle goes first: destroying it cancels the run and waits for its worker, and
// only then does what the run used go. The work captures what it uses by shared
// pointer (or lives no longer than the handle's owner); the finished callback runs
// on the main thread, and only while the handle lives.
//
//   m_builder = std::make_shared<LogicBuilder>();
//   m_builder->log = tt::queuedToMainThread([this](const QString& l) { m_journal << l; });
//   m_escape = std::make_unique<tt::EscapeMonitor>([builder = m_builder] { builder->requestStop(); });
//   m_run = tt::startRun(m_builder->task,
//                        [builder = m_builder](const tt::CancelToken&) { /* builder's steps */ },
//                        [this](std::exception_ptr error) { runEnded(error); });

#include "platform/clock.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tt {

// One run on its own worker thread, owned by its handle: the worker never outlives
// it.
class RunHandle {
public:
    RunHandle() = default;
    // Cancels the run's token (unless the work has ended) and waits for the worker
    // to end; the finished callback is then never called. This is the application quitting during a
    // run: every wait of the run ends at once on the cancellation.
    ~RunHandle();
    RunHandle(const RunHandle&) = delete;
    RunHandle& operator=(const RunHandle&) = delete;

    const CancelToken& token() const { return m_token; }
    void cancel() const { m_token.cancel(); }
    bool isFinished() const;
    // Blocks until the worker has ended. For shutdown and tests only: the main
    // thread never waits for a run while it works.
    void wait();

private:
    friend std::shared_ptr<RunHandle> startRun(CancelToken, std::function<void(const CancelToken&)>, std::function<void(std::exception_ptr)>);
    void join();
    CancelToken m_token;
    std::mutex m_mutex;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
};

// Starts work on a new thread with the run's token; finished is called on the main
// thread with the error that ended the run (null when it ended normally), unless
// the handle is gone by then. Dropping the handle at once cancels the run.
[[nodiscard]] std::shared_ptr<RunHandle> startRun(CancelToken token, std::function<void(const CancelToken&)> work,
                                                  std::function<void(std::exception_ptr error)> finished);

// A callback that may be called from any thread and runs fn on the main thread,
// later, in call order.
std::function<void(const QString&)> queuedToMainThread(std::function<void(const QString&)> fn);

// Runs fn on the main thread later (never waits).
void onMainThread(std::function<void()> fn);

// Watches the Escape key while a run drives another application: the user's
// Escape calls onStop; the Escapes the program posts itself are ignored.
class EscapeMonitor {
public:
    explicit EscapeMonitor(std::function<void()> onStop);
    ~EscapeMonitor();
    EscapeMonitor(const EscapeMonitor&) = delete;
    EscapeMonitor& operator=(const EscapeMonitor&) = delete;

private:
    int m_token = 0;
};

} // namespace tt
