/*
 * Times Classeur on "name\tbank" entries: once as a single 50,000-entry call, once with one entry
 * per call, and its norm on single strings. All three benchmarks build their input with entries(n)
 * outside the timed loop. BENCHMARK_MAIN supplies main, with no application object and no sandbox.
 */
#include "library/classeur.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// 50,000 "name\tbank" entries mixing classifiable names, names decided by their
// bank, and names that match nothing.
QStringList entries(int n)
{
    // Entry i pairs name i % 20, suffixed with i, with bank (i / 20) % 10, so each bank covers 20
    // consecutive entries. For i = 25 the entry is "Hi-Hat Open 25\tPercussion Collection".
    const char* const names[] = {
        "Violins 1 Legato", "VLN2 Spiccato", "Celli Sus", "Alto Flute Staccato", "Bass Clarinet Long",
        "Hi-Hat Open", "Taiko Drums Ensemble", "Ambient Texture", "Warm", "Epic Horns a6",
        "Kontakt_Strings.nki", "Grand Piano Felt", "Synth Lead Saw", "Init Patch", "Chœurs Femmes",
        "Flûte Solo", "Trombone Section", "Drum Kit Brushes", "Sub Bass", "Mysterious Swell",
    };
    const char* const banks[] = {
        "Berlin Strings", "Percussion Collection", "Arcade Loops", "Keyscape", "Studio Kits",
        "Pigments Presets", "Cinematic Toolkit", "", "Orchestral Tools", "Vintage Keys",
    };
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1 %2\t%3").arg(QString::fromUtf8(names[i % 20])).arg(i).arg(QString::fromUtf8(banks[(i / 20) % 10]));
    return out;
}

void BM_Classer50k(benchmark::State& state)
{
    const QStringList input = entries(50000);
    Classeur::classer(input.mid(0, 1)); // compile the patterns once before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(Classeur::classer(input));
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_Classer50k)->Unit(benchmark::kMillisecond);

// Callers that classify one name at a time pay the pattern look-ups on each call.
void BM_ClasserOneByOne(benchmark::State& state)
{
    const QStringList input = entries(5000);
    // There are 5,000 calls of one entry each. The per-item rate is what compares with the batched
    // call's.
    for (auto _ : state) {
        for (const QString& s : input)
            benchmark::DoNotOptimize(Classeur::classer(QStringList{s}));
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_ClasserOneByOne)->Unit(benchmark::kMillisecond);

void BM_Norm(benchmark::State& state)
{
    const QStringList input = entries(1000);
    for (auto _ : state) {
        // norm is given the whole entry, tab and bank included.
        for (const QString& s : input)
            benchmark::DoNotOptimize(Classeur::norm(s));
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_Norm);

} // namespace

BENCHMARK_MAIN();
