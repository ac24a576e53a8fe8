#include "platform/parallel.h"

#include <QThread>
#include <QThreadPool>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace tt {

namespace {

// The helpers give way to the threads that draw the windows: they run at a lower
// priority, where the system allows it.
void cederLaPlace()
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
#endif
}

std::atomic<int> g_coeursForces{0};

} // namespace

int coeurs()
{
    const int forces = g_coeursForces.load(std::memory_order_relaxed);
    return forces > 0 ? forces : QThread::idealThreadCount();
}

void forcerCoeurs(int n)
{
    g_coeursForces.store(std::max(0, n), std::memory_order_relaxed);
    QThreadPool::globalInstance()->setMaxThreadCount(coeurs());
}

int chunkCount(qsizetype n, qsizetype minChunk)
{
    const qsizetype parTaille = minChunk > 0 ? n / minChunk : n;
    // One core is left to the main thread, but on two cores both work: the
    // helpers give way to the main thread (they run at a lower priority).
    const qsizetype aides = std::max(std::min(2, coeurs()), coeurs() - 1);
    return int(std::clamp<qsizetype>(std::min(parTaille, aides), 1, 64));
}

Split split(qsizetype n, qsizetype minChunk)
{
    return Split{chunkCount(n, minChunk)};
}

namespace {

// Runs faire(i) for i in [0, k) on k threads, the caller's running 0; returns once
// all have ended, rethrowing the first exception by i.
void surFils(int k, const std::function<void(int)>& faire)
{
    std::vector<std::exception_ptr> erreurs(static_cast<size_t>(k));
    std::vector<std::thread> fils;
    fils.reserve(size_t(std::max(0, k - 1)));
    for (int i = 1; i < k; ++i) {
        fils.emplace_back([&, i] {
            cederLaPlace();
            try {
                faire(i);
            } catch (...) {
                erreurs[size_t(i)] = std::current_exception();
            }
        });
    }
    try {
        faire(0);
    } catch (...) {
        erreurs[0] = std::current_exception();
    }
    for (std::thread& f : fils)
        f.join();
    for (const std::exception_ptr& e : erreurs) {
        if (e)
            std::rethrow_exception(e);
    }
}

} // namespace

void parallelChunks(qsizetype n, qsizetype minChunk, const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work)
{
    parallelChunks(n, split(n, minChunk), work);
}

void parallelChunks(qsizetype n, Split chunks, const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work)
{
    const int k = std::max(1, chunks.count);
    if (k == 1) {
        work(0, 0, n);
        return;
    }
    surFils(k, [&](int i) { work(i, n * i / k, n * (i + 1) / k); });
}

void parallelParts(int parts, const std::function<void(int thread, int part)>& work)
{
    parallelParts(parts, split(parts, 1), work);
}

void parallelParts(int parts, Split threads, const std::function<void(int thread, int part)>& work)
{
    if (parts <= 0)
        return;
    std::atomic<int> suivante{0};
    surFils(std::max(1, threads.count), [&](int fil) {
        for (int part = suivante.fetch_add(1, std::memory_order_relaxed); part < parts;
             part = suivante.fetch_add(1, std::memory_order_relaxed))
            work(fil, part);
    });
}

} // namespace tt
