#include "automation/run.h"

#include "platform/services.h"

#include <QCoreApplication>

namespace tt {

bool RunHandle::isFinished() const
{
    return m_finished->load();
}

RunHandle::~RunHandle()
{
    // A run still working is cancelled; one that has ended leaves its token as it
    // is (it is shared with the objects of the run).
    if (!m_finished->load())
        m_token.cancel();
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
        return;
    }
    // Released by its own work: the worker is already on its way out, with nothing
    // of the handle left to touch.
    m_thread.detach();
}

void RunHandle::join()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void RunHandle::wait()
{
    join();
}

void onMainThread(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

std::shared_ptr<RunHandle> startRun(CancelToken token, std::function<void(const CancelToken&)> work,
                                    std::function<void(std::exception_ptr error)> finished)
{
    auto handle = std::make_shared<RunHandle>();
    handle->m_token = token;
    // The worker holds no share of the handle: the owner decides when it goes.
    const std::weak_ptr<RunHandle> weak = handle;
    std::lock_guard lock(handle->m_mutex);
    handle->m_thread = std::thread([weak, done = handle->m_finished, token, work = std::move(work),
                                    finished = std::move(finished)]() mutable {
        std::exception_ptr error;
        try {
            work(token);
        } catch (...) {
            error = std::current_exception();
        }
        // What the work captured goes here, on the worker, before the handle can
        // report the end.
        work = nullptr;
        done->store(true);
        onMainThread([weak, finished = std::move(finished), error] {
            const std::shared_ptr<RunHandle> h = weak.lock();
            if (!h)
                return;
            // The work is over and the thread only exits: joining it is immediate.
            h->join();
            if (finished)
                finished(error);
        });
    });
    return handle;
}

std::function<void(const QString&)> queuedToMainThread(std::function<void(const QString&)> fn)
{
    return [fn = std::move(fn)](const QString& line) {
        onMainThread([fn, line] { fn(line); });
    };
}

EscapeMonitor::EscapeMonitor(std::function<void()> onStop)
{
    m_token = keyMonitor().addKeyDownMonitor([onStop = std::move(onStop)](const KeyDownSeen& key) {
        if (key.keyCode == keys::Escape && key.sourcePid != ownProcessId())
            onStop();
    });
}

EscapeMonitor::~EscapeMonitor()
{
    keyMonitor().removeMonitor(m_token);
}

} // namespace tt
