/*
 * Times Disques::cle and Disques::typo over the same 1,000 generated names and reports names
 * processed per second.
 */
#include "library/noms.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

QStringList names(int n)
{
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("EPIC STRINGS_Vol.%1 Violin Ensemble (Legato) ***").arg(i);
    return out;
}

void BM_Cle(benchmark::State& state)
{
    const QStringList input = names(1000);
    for (auto _ : state) {
        for (const QString& s : input)
            benchmark::DoNotOptimize(Disques::cle(s));
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_Cle);

void BM_Typo(benchmark::State& state)
{
    const QStringList input = names(1000);
    for (auto _ : state) {
        for (const QString& s : input)
            benchmark::DoNotOptimize(Disques::typo(s));
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_Typo);

} // namespace

BENCHMARK_MAIN();
