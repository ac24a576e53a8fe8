/*
 * Tests splitting a range of n items for work on several threads. chunkCount and split choose how
 * many chunks from n and a minimum chunk size, capped by the ideal thread count. parallelChunks
 * calls a function with each chunk's index and half-open bounds. In these cases, parallelParts
 * calls its function once per item with a part index. The tests check that chunks cover the range
 * once, in order, and that an exception from one chunk reaches the caller after the others end.
 * They also check that a run keeps the count it was split with when the core count changes.
 */
#include "platform/parallel.h"
#include "support/guards.h"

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
        // k is at least 1, even for n = 0, and at most the ideal thread count.
        const int k = tt::chunkCount(n, 100);
        EXPECT_GE(k, 1);
        EXPECT_LE(k, std::max(1, QThread::idealThreadCount()));
        QList<std::pair<qsizetype, qsizetype>> bornes(k, {-1, -1});
        // Counts visits per index, atomically because chunks run at the same time.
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
            // With several chunks, each holds at least one fewer than the minimum of 100 items.
            if (k > 1) {
                EXPECT_GE(fin - debut, 100 - 1);
            }
            attendu = fin;
        }
        // The last end must be n: with each start equal to the previous end, there is no gap and
        // no overlap.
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
        // Only the last chunk throws; every other chunk counts itself.
        tt::parallelChunks(100000, 1000, [&](int chunk, qsizetype, qsizetype) {
            if (chunk == k - 1)
                throw std::runtime_error("dernier");
            ++finis;
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "dernier");
    }
    // All k - 1 other chunks finished, so the error was rethrown only after every chunk ended.
    EXPECT_EQ(finis.load(), k - 1);
}

// What is kept per chunk or per thread is sized before the run: cores counted
// anew in between, from this thread or another, never take the run past it.
TEST(Parallel, ARunKeepsTheCountItWasGivenWhateverTheCoresDoMeanwhile)
{
    struct Cas {
        const char* nom;
        int avant;
        int pendant;
    };
    const Cas cas[] = {{"more cores", 2, 16}, {"fewer cores", 16, 2}, {"one core", 8, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // ForcedCores sets the core count that the two splits below are computed with.
        const tt::test::ForcedCores forces(c.avant);
        const tt::Split chunks = tt::split(100000, 100);
        const tt::Split fils = tt::split(500, 1);
        // The count changes after splitting. The runs must still use chunks.count and fils.count,
        // so every index passed stays in range and each chunk runs once.
        tt::forcerCoeurs(c.pendant);

        std::vector<std::atomic<int>> parChunk(static_cast<size_t>(chunks.count));
        std::atomic<int> horsChunks{0};
        std::atomic<qsizetype> couverts{0};
        tt::parallelChunks(100000, chunks, [&](int chunk, qsizetype debut, qsizetype fin) {
            if (chunk < 0 || chunk >= chunks.count)
                ++horsChunks;
            else
                ++parChunk[size_t(chunk)];
            couverts += fin - debut;
        });
        EXPECT_EQ(horsChunks.load(), 0);
        EXPECT_EQ(couverts.load(), 100000);
        for (const std::atomic<int>& n : parChunk)
            EXPECT_EQ(n.load(), 1);

        std::vector<std::atomic<int>> parFil(static_cast<size_t>(fils.count));
        std::atomic<int> horsFils{0};
        std::atomic<int> faites{0};
        // 500 items give 500 calls, each with a part index below fils.count.
        tt::parallelParts(500, fils, [&](int fil, int) {
            if (fil < 0 || fil >= fils.count)
                ++horsFils;
            else
                ++parFil[size_t(fil)];
            ++faites;
        });
        EXPECT_EQ(horsFils.load(), 0);
        EXPECT_EQ(faites.load(), 500);
    }
}
