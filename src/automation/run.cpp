#include "automation/run.h"

#include "platform/services.h"

#include <QCoreApplication>

namespace tt {

bool RunHandle::isFinished() const
{
    return m_finished.load();
}

RunHandle::~RunHandle()
{
    // Normally joined on the main thread when the run ends; a handle released
    // otherwise (the application quitting first) lets its thread go.
    if (m_thread.joinable())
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
    std::lock_guard lock(handle->m_mutex);
    handle->m_thread = std::thread([handle, token, work = std::move(work), finished = std::move(finished)] {
        std::exception_ptr error;
        try {
            work(token);
        } catch (...) {
            error = std::current_exception();
        }
        handle->m_finished.store(true);
        onMainThread([handle, finished, error] {
            // The work is over and the thread only exits: joining it is immediate.
            handle->join();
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
