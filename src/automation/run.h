#pragma once

// Running an automation off the main thread (see the threading rule in
// automation/logicbuilder.h).
//
//   auto run = tt::startRun(builder.task, [&](const tt::CancelToken&) { ... },
//                           [](std::exception_ptr error) { ... });   // main thread
//   builder.log = tt::queuedToMainThread([this](const QString& l) { journal << l; });
//   tt::EscapeMonitor escape([&] { builder.requestStop(); });

#include "platform/clock.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tt {

// One run on its own worker thread.
class RunHandle {
public:
    ~RunHandle();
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
    std::atomic<bool> m_finished{false};
};

// Starts work on a new thread with the run's token; finished is called on the main
// thread with the error that ended the run (null when it ended normally).
std::shared_ptr<RunHandle> startRun(CancelToken token, std::function<void(const CancelToken&)> work,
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
