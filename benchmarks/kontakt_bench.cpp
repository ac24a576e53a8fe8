// Preparing the batch resave's work folders: 200 instruments beside a samples
// folder of 100,000 files. Every instrument's neighbours are mirrored, and the
// samples folder must be walked to know that it holds no instrument; one walk per
// preparation, whatever the number of instruments.
//
// Floor: copying and dating the 200 instruments plus one walk of the samples folder.

#include "kontakt/batchresaver.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/defaults.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Used both for the fixture's instrument count and for items processed, so each iteration reports
// 200 items whatever work it does.
constexpr int kInstruments = 200;
// Split into kSamples / 1000 = 100 folders of 1,000 files each under Samples.
constexpr int kSamples = 100000;

// Built once through library() and shared by the three benchmarks. Member order matters: dir is
// constructed before the body uses its path, and on destruction scope goes before clock and dir,
// so the installed services never outlive them.
struct Library {
    Library()
    {
        // For as long as scope lives, roots resolve under the temporary folder, defaults go to a
        // file inside it, and the virtual clock serves as the IClock.
        scope.set(tt::Roots::under(dir.path()));
        scope.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(dir.filePath(QStringLiteral("defaults.json"))));
        scope.install<tt::IClock>(clock);
        root = dir.filePath(QStringLiteral("Disk/Libraries/Big Library"));
        QDir().mkpath(root + QStringLiteral("/Instruments"));
        for (int i = 0; i < kInstruments; ++i) {
            const QString nki = root + QStringLiteral("/Instruments/Patch %1.nki").arg(i);
            QFile f(nki);
            f.open(QIODevice::WriteOnly);
            // Each instrument is 4,096 bytes of the byte char(i); the open result is not checked.
            f.write(QByteArray(4096, char(i)));
            // Every item shares the same library root; only the instrument path differs.
            items << ResaveItem{root, nki};
        }
        for (int folder = 0; folder < kSamples / 1000; ++folder) {
            const QString samples = root + QStringLiteral("/Samples/Part %1").arg(folder);
            QDir().mkpath(samples);
            for (int i = 0; i < 1000; ++i)
                QFile(samples + QStringLiteral("/s%1.ncw").arg(i)).open(QIODevice::WriteOnly);
        }
    }
    // A new run folder for each preparation.
    void nextSecond() { clock.advance(std::chrono::seconds(1)); }

    QTemporaryDir dir;
    tt::VirtualClock clock;
    tt::ScopedServices scope;
    QString root;
    QList<ResaveItem> items;
};

Library& library()
{
    // A function-local static, so the 100,200 files are made on first use, before any timed loop
    // starts.
    static Library lib;
    return lib;
}

void BM_Prepare(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        lib.nextSecond();
        // DoNotOptimize keeps the preparation's result from being discarded.
        benchmark::DoNotOptimize(BatchResaver::prepare(lib.items));
    }
    state.SetItemsProcessed(state.iterations() * kInstruments);
}
// A fixed five runs; each advances the clock and so prepares into a new run folder.
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same work with each instrument's neighbours mirrored on its own, the
// samples folder walked once per instrument.
void BM_PrepareWithoutSharedAnswers(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        lib.nextSecond();
        // The run folder name comes from the clock's milliseconds, which nextSecond has just moved
        // forward, so no two runs collide.
        const QString run = tt::joinPath(BatchResaver::workBase(), QStringLiteral("x%1").arg(lib.clock.monotonicMs()));
        for (const ResaveItem& item : lib.items) {
            const QString copy = run + QStringLiteral("/Big Library/Instruments/") + QFileInfo(item.nki).fileName();
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(item.nki, copy);
        }
        // Mirroring per instrument walks the samples folder once for each of the 200 items, which
        // is why this variant runs a single iteration.
        for (const ResaveItem& item : lib.items)
            BatchResaver::mirrorSiblings(item.root, item.nki, run + QStringLiteral("/Big Library"));
    }
    state.SetItemsProcessed(state.iterations() * kInstruments);
}
BENCHMARK(BM_PrepareWithoutSharedAnswers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FloorCopiesAndOneWalk(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        lib.nextSecond();
        // The floor copies into the temporary folder rather than under the work base.
        const QString run = lib.dir.filePath(QStringLiteral("floor/%1").arg(lib.clock.monotonicMs()));
        QDir().mkpath(run);
        for (const ResaveItem& item : lib.items) {
            const QString copy = run + u'/' + QFileInfo(item.nki).fileName();
            QFile::copy(item.nki, copy);
            QFile f(copy);
            f.open(QIODevice::ReadOnly);
            // Dating sets each copy's modification time to the epoch in UTC.
            f.setFileTime(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), QFileDevice::FileModificationTime);
        }
        qint64 seen = 0;
        QDirIterator it(lib.root + QStringLiteral("/Samples"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // The bool adds 0 or 1; the samples folder holds only .ncw files, so seen stays 0
            // while every entry, hidden ones included, is still visited.
            seen += it.fileInfo().suffix() == u"nki";
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * kInstruments);
}
BENCHMARK(BM_FloorCopiesAndOneWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
