// The instant template: 300 patches written into a synthetic orchestral skeleton.
//   ./build/benchmarks/tt_bench_orchestral --benchmark_min_time=1

#include "project/orchestral.h"

#include "platform/roots.h"

#include "library/familles.h"

#include "support/logicfixtures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

namespace fx = tt::test::logic;

// Eleven family stacks of three 10-track sub-stacks and two direct tracks, and 300
// patches in 30 banks of 10 spread over the first ten stems.
struct Banc {
    // Holds the skeleton, the patch bundles and every project written, and is deleted with the
    // fixture.
    QTemporaryDir dir;
    QString squelette;
    QList<Patch> patches;
    // Incremented each iteration so every project gets its own destination name.
    int compteur = 0;

    Banc()
    {
        // The skeleton holds 11 × (3 × 10 + 2) = 352 tracks, more than the 300 patches to place.
        squelette = fx::orchestralSkeleton({.families = 11, .subStacks = 3, .membersPerSubStack = 10, .directs = 2})
                        .writePackage(dir.filePath(QStringLiteral("Squelettes")), QStringLiteral("Squelette orchestral"));
        const QStringList familles = {"violon", "cor", "flute", "percussions", "batterie",
                                      "guitare", "piano", "choeurs", "synth_pad", "sound_design"};
        const QString dossier = dir.filePath(QStringLiteral("Patches"));
        for (int banque = 0; banque < 30; ++banque) {
            for (int i = 0; i < 10; ++i) {
                const QString nom = QStringLiteral("Patch %1-%2").arg(banque).arg(i);
                const QString bundle = fx::writePatch(dossier, nom, {.plugins = {2, 9, 12}});
                // The family is banque % 10, so banks 0, 10 and 20 all go to violon, and each of
                // the ten families receives 30 patches.
                patches << Patch(bundle, QStringLiteral("Éditeur"), QStringLiteral("Banque %1").arg(banque), nom,
                                 familles.at(banque % familles.size()), 1);
            }
        }
    }
};

void BM_CreerOrchestral300(benchmark::State& state)
{
    // Static, so the skeleton and 300 bundles are written once, on the first run, outside the
    // timed loop.
    static Banc banc;
    for (auto _ : state) {
        const QString dest = banc.dir.filePath(QStringLiteral("Projet %1.logicx").arg(banc.compteur++));
        const ProjetDirect::Bilan bilan = ProjetDirect::creerOrchestralDepuis(banc.patches, banc.squelette, dest, false);
        // 300 is 30 banks of 10; any other count means some patch found no track.
        if (bilan.pistes != 300)
            state.SkipWithError("not every patch was placed");
        // Deletion is paused out of the timing and keeps the temporary folder from growing across
        // iterations.
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["patches"] = 300;
}
BENCHMARK(BM_CreerOrchestral300)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
