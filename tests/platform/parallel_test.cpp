#include "platform/parallel.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

TEST(Parallel, ChunksCoverTheRangeOnceInOrder)
{
    const qsizetype cas[] = {0, 1, 7, 999, 1000, 1001, 12345};
    for (const qsizetype n : cas) {
        SCOPED_TRACE(n);
        const int k = tt::chunkCount(n, 100);
        EXPECT_GE(k, 1);
        EXPECT_LE(k, std::max(1, QThread::idealThreadCount()));
        QList<std::pair<qsizetype, qsizetype>> bornes(k, {-1, -1});
        std::vector<std::atomic<int>> vus(static_cast<size_t>(n));
        tt::parallelChunks(n, 100, [&](int chunk, qsizetype debut, qsizetype fin) {
            bornes[chunk] = {debut, fin};
            for (qsizetype i = debut; i < fin; ++i)
                ++vus[static_cast<size_t>(i)];
        });
        qsizetype attendu = 0;
        for (const auto& [debut, fin] : bornes) {
            EXPECT_EQ(debut, attendu);
            EXPECT_GE(fin, debut);
            if (k > 1) {
                EXPECT_GE(fin - debut, 100 - 1);
            }
            attendu = fin;
        }
        EXPECT_EQ(attendu, n);
        for (qsizetype i = 0; i < n; ++i)
            ASSERT_EQ(vus[static_cast<size_t>(i)].load(), 1) << i;
    }
    // Small lists stay on the calling thread.
    EXPECT_EQ(tt::chunkCount(99, 100), 1);
}

TEST(Parallel, AnErrorReachesTheCallerOnceEveryChunkHasEnded)
{
    std::atomic<int> finis{0};
    const int k = tt::chunkCount(100000, 1000);
    try {
        tt::parallelChunks(100000, 1000, [&](int chunk, qsizetype, qsizetype) {
            if (chunk == k - 1)
                throw std::runtime_error("dernier");
            ++finis;
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "dernier");
    }
    EXPECT_EQ(finis.load(), k - 1);
}
