#pragma once

// Work on a long list spread over the processor's cores: [0, n) is cut into
// contiguous chunks, each run on its own thread (the caller's thread takes the
// first one), and the call returns once every chunk is done. Callers gather the
// chunks' results in chunk order, so the outcome is the same as one pass.
//
//   const tt::Split decoupe = tt::split(lignes.size(), 2000);
//   QList<QList<Patch>> parts(decoupe.count);
//   tt::parallelChunks(lignes.size(), decoupe, [&](int chunk, qsizetype begin, qsizetype end) { ... parts[chunk] ... });
//
// What is kept per chunk or per thread is sized with the Split the run is given:
// the cores counted may change in between (the affinity mask, forcerCoeurs), and a
// run never numbers its chunks or threads past its Split.
//
// The work must be safe to run on several threads at once. An exception thrown by
// a chunk is rethrown to the caller (the first, by chunk order) once all have ended.

#include <QtGlobal>

#include <functional>

namespace tt {

// The cores the parallel work of the program counts on: the processor's, or the
// number forced by forcerCoeurs().
int coeurs();
// Makes the program work as on a machine of n cores (0 gives back the processor's):
// the chunks of parallelChunks and the threads of Qt's global pool. For the
// benchmarks, which measure a small machine as well as this one; set it before
// the work starts.
void forcerCoeurs(int n);

// How many chunks parallelChunks makes of n items, each at least minChunk long
// (at least one chunk, at most one per core).
int chunkCount(qsizetype n, qsizetype minChunk);

// A number of chunks or threads counted once, for the caller and the run alike.
struct Split {
    int count = 1;
};
// The chunks of n items, each at least minChunk long: chunkCount's.
Split split(qsizetype n, qsizetype minChunk);

void parallelChunks(qsizetype n, qsizetype minChunk, const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work);
// [0, n) in chunks.count chunks (at least one).
void parallelChunks(qsizetype n, Split chunks, const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work);

// Work cut into parts taken in turn: split(parts, 1).count threads (the caller's
// among them), or threads.count, each take the next part not yet taken until none
// is left, so that a thread slowed down by other work, such as the window being
// drawn, takes fewer. work(thread, part): thread, from 0 to the count less one,
// tells which thread runs the part, for what a thread keeps from one part to the
// next; each thread runs its parts one after the other, in increasing order.
// Returns once every part is done; an exception is rethrown as by parallelChunks.
void parallelParts(int parts, const std::function<void(int thread, int part)>& work);
void parallelParts(int parts, Split threads, const std::function<void(int thread, int part)>& work);

} // namespace tt
