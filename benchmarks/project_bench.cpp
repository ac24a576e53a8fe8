// Reading and saving a large "ProjectData" against copying the same file.
//   ./build/benchmarks/tt_bench_project --benchmark_min_time=1

#include "project/projectdata.h"

#include "platform/jsonfile.h"

#include "support/logicfixtures.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

namespace fx = tt::test::logic;

// About 20 MB: 2,500 tracks, each strip with three plug-in states of ~2.7 KB.
struct BigProject {
    QTemporaryDir dir;
    QString source;
    qint64 size = 0;

    BigProject()
    {
        fx::ProjectBuilder builder;
        builder.addTracks(2500, QStringLiteral("Piste"), {.plugins = {2, 9, 12}, .pluginSize = 2700});
        builder.tail(QByteArray(4096, 't'));
        source = builder.write(dir.filePath(QStringLiteral("ProjectData")));
        size = QFile(source).size();
    }
};

BigProject& project()
{
    static BigProject p;
    return p;
}

void BM_ReadAndSave(benchmark::State& state)
{
    BigProject& p = project();
    const QString out = p.dir.filePath(QStringLiteral("saved"));
    for (auto _ : state) {
        const ProjetDirect::Projet projet = ProjetDirect::ouvrirProjet(p.source);
        ProjetDirect::enregistrerProjet(projet, out);
    }
    state.SetBytesProcessed(state.iterations() * p.size);
    state.counters["MB"] = double(p.size) / 1e6;
}
BENCHMARK(BM_ReadAndSave)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state)
{
    BigProject& p = project();
    const QString out = p.dir.filePath(QStringLiteral("copy"));
    for (auto _ : state) {
        QFile::remove(out);
        QFile::copy(p.source, out);
    }
    state.SetBytesProcessed(state.iterations() * p.size);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// Reading the bytes and writing them atomically, without parsing: the floor of
// what a safe save can cost.
void BM_ReadAndAtomicWrite(benchmark::State& state)
{
    BigProject& p = project();
    const QString out = p.dir.filePath(QStringLiteral("atomic"));
    for (auto _ : state) {
        QFile f(p.source);
        f.open(QIODevice::ReadOnly);
        tt::writeFileAtomically(out, f.readAll());
    }
    state.SetBytesProcessed(state.iterations() * p.size);
}
BENCHMARK(BM_ReadAndAtomicWrite)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
