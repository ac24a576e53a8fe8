/*
 * Times the library's search, its index rebuild and its per-patch search text over a made-up set
 * of Logic patches. The search benchmarks share one 50,000-patch library, built on the first use.
 * The rebuild and search-text benchmarks each build their own list outside the timed loop. main
 * points the roots at a temporary folder before any benchmark runs, and keeps it until the run is
 * over.
 */
#include "library/bibliotheque.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// A library of n Logic patches spread over vendors, banks and folders, with
// accented and separated names as real libraries have them.
QList<Patch> library(int n)
{
    // Sixteen instruments and eight articulations. Patch i takes instrument i % 16 and
    // articulation (i / 16) % 8, so each articulation spans 16 consecutive patches. For i = 17 the
    // name is "Violas Staccato 17", the vendor "Vendor 17" and the bank "Bank 17 Vol.3".
    static const QStringList instruments{
        QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Cellos"), QStringLiteral("Basses"),
        QStringLiteral("Horns"), QStringLiteral("Trumpets"), QStringLiteral("Flûte"), QStringLiteral("Hautbois"),
        QStringLiteral("Clarinette"), QStringLiteral("Bassons"), QStringLiteral("Timbales"), QStringLiteral("Harpe"),
        QStringLiteral("Célesta"), QStringLiteral("Chœurs"), QStringLiteral("Mark-Tree"), QStringLiteral("Pad_Warm")};
    static const QStringList articulations{
        QStringLiteral("Legato"), QStringLiteral("Staccato"), QStringLiteral("Pizzicato"), QStringLiteral("Tremolo"),
        QStringLiteral("Sustain"), QStringLiteral("Spiccato"), QStringLiteral("Marcato"), QStringLiteral("Col Legno")};
    QList<Patch> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString vendor = QStringLiteral("Vendor %1").arg(i % 40);
        const QString bank = QStringLiteral("Bank %1 Vol.%2").arg(i % 300).arg(i % 7);
        const QString name = QStringLiteral("%1 %2 %3").arg(instruments.at(i % instruments.size()),
                                                             articulations.at((i / 16) % articulations.size()))
                                 .arg(i);
        const QString path = QStringLiteral("/Users/ana/Music/Audio Music Apps/Patches/Instrument/%1/%2/%3.patch")
                                 .arg(vendor, bank, name);
        out.append(Patch(path, vendor, bank, name, QStringLiteral("violon"), 0));
    }
    return out;
}

Bibliotheque& bib50000()
{
    // Built once, on the first call, and never freed. Every search benchmark reads the same
    // library, and none of them pays for the 50,000-patch build in its timing.
    static Bibliotheque* bib = [] {
        auto* b = new Bibliotheque;
        b->setTous(library(50000));
        return b;
    }();
    return *bib;
}

void BM_Chercher(benchmark::State& state, const char* query)
{
    Bibliotheque& bib = bib50000();
    const QString q = QString::fromUtf8(query);
    // Only the last iteration's total is kept. It feeds the matches counter, so each query's hit
    // count is reported beside its time.
    qsizetype total = 0;
    for (auto _ : state) {
        const Bibliotheque::Resultat r = bib.chercher(q);
        total = r.total;
        benchmark::DoNotOptimize(r);
    }
    state.counters["matches"] = static_cast<double>(total);
}
BENCHMARK_CAPTURE(BM_Chercher, one_word_many_matches, "cello")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chercher, two_words, "flute legato")->Unit(benchmark::kMillisecond);
// Upper case, an accent and a cut-off last word in one query.
BENCHMARK_CAPTURE(BM_Chercher, accented_three_words, "CÉLESTA col leg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chercher, no_match, "zzzz")->Unit(benchmark::kMillisecond);

// The rebuild of every index, search texts included, done once per load.
void BM_Appliquer(benchmark::State& state)
{
    const QList<Patch> tous = library(static_cast<int>(state.range(0)));
    Bibliotheque bib;
    // The same Bibliotheque is handed the same 50,000-patch list on every iteration.
    for (auto _ : state)
        bib.setTous(tous);
    // Items are patches times iterations, so the report gives patches indexed per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Appliquer)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
void BM_TexteRecherche(benchmark::State& state)
{
    const QList<Patch> tous = library(50000);
    // Each iteration computes the search text of all 50,000 patches one by one.
    for (auto _ : state)
        for (const Patch& p : tous)
            benchmark::DoNotOptimize(Bibliotheque::texteRecherche(p));
}
BENCHMARK(BM_TexteRecherche)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never read the real home's files.
    QTemporaryDir sandbox;
    // sandbox is declared first, so it is destroyed last: the services scope ends before the
    // temporary folder is removed.
    tt::ScopedServices sandboxed;
    sandboxed.set(tt::Roots::under(sandbox.path()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
