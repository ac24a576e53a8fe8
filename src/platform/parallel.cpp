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

void parallelChunks(qsizetype n, qsizetype minChunk, const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work)
{
    const int k = chunkCount(n, minChunk);
    const auto bornes = [&](int i) { return std::pair<qsizetype, qsizetype>{n * i / k, n * (i + 1) / k}; };
    if (k == 1) {
        work(0, 0, n);
        return;
    }
    std::vector<std::exception_ptr> erreurs(static_cast<size_t>(k));
    std::vector<std::thread> fils;
    fils.reserve(size_t(k - 1));
    for (int i = 1; i < k; ++i) {
        fils.emplace_back([&, i] {
            cederLaPlace();
            try {
                const auto [debut, fin] = bornes(i);
                work(i, debut, fin);
            } catch (...) {
                erreurs[size_t(i)] = std::current_exception();
            }
        });
    }
    try {
        const auto [debut, fin] = bornes(0);
        work(0, debut, fin);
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

void parallelParts(int parts, const std::function<void(int thread, int part)>& work)
{
    if (parts <= 0)
        return;
    const int k = chunkCount(parts, 1);
    std::atomic<int> suivante{0};
    const auto travailler = [&](int fil) {
        for (int part = suivante.fetch_add(1, std::memory_order_relaxed); part < parts;
             part = suivante.fetch_add(1, std::memory_order_relaxed))
            work(fil, part);
    };
    std::vector<std::exception_ptr> erreurs(static_cast<size_t>(k));
    std::vector<std::thread> fils;
    fils.reserve(size_t(k - 1));
    for (int i = 1; i < k; ++i) {
        fils.emplace_back([&, i] {
            cederLaPlace();
            try {
                travailler(i);
            } catch (...) {
                erreurs[size_t(i)] = std::current_exception();
            }
        });
    }
    try {
        travailler(0);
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

} // namespace tt
