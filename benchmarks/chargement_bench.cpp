// Loading the library: the cache of 50,000 user patches read into the library
// (parse, vendor resolution and clean-up, merge, bank names, indexes), and the scan
// of a patch folder of 5,000 bundles.

#include "bacasable.h"
#include "bibliothequefictive.h"

#include "library/bibliotheque.h"
#include "library/classeur.h"
#include "library/patchesapple.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/memoire.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using bench::cacheDe;
using bench::instruments;

void BM_ChargerLeCache(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    tt::writeFileAtomically(Bibliotheque::cache(), cacheDe(n).toUtf8());
    Bibliotheque bib;
    for (auto _ : state) {
        bib.recharger();
        benchmark::DoNotOptimize(bib.patches().size());
    }
    state.counters["entries"] = static_cast<double>(bib.tous().size());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ChargerLeCache)->Arg(50000)->Unit(benchmark::kMillisecond);

// The whole load from the cache, as at start-up, where every page it writes is new
// to the process: each iteration begins once the previous one's memory has gone
// back to the system. Run it held to a few processors (taskset) for a small machine.
void BM_ChargerLeCacheMemoireNeuve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    tt::writeFileAtomically(Bibliotheque::cache(), cacheDe(n).toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        auto bib = std::make_unique<Bibliotheque>();
        tt::rendreMemoireLibre();
        state.ResumeTiming();
        bib->recharger();
        benchmark::DoNotOptimize(bib->patches().size());
        state.PauseTiming();
        bib.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ChargerLeCacheMemoireNeuve)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parse alone (vendor table, resolution, clean-up, groups).
void BM_Analyser(benchmark::State& state)
{
    const QString texte = cacheDe(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Bibliotheque::analyser(texte));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Analyser)->Arg(50000)->Unit(benchmark::kMillisecond);

// The merge of the disk index and the bank names over the parsed entries.
void BM_Fusionner(benchmark::State& state)
{
    const QList<Patch> entrees = Bibliotheque::analyser(cacheDe(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(Bibliotheque::appliquerNomsBanques(Bibliotheque::fusionner(entrees)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Fusionner)->Arg(50000)->Unit(benchmark::kMillisecond);

// The indexes of the patches tab over the loaded entries (search texts, vendors,
// banks, families, name counts).
void BM_Indexer(benchmark::State& state)
{
    const QList<Patch> entrees =
        Bibliotheque::appliquerNomsBanques(Bibliotheque::fusionner(Bibliotheque::analyser(cacheDe(static_cast<int>(state.range(0))))));
    for (auto _ : state)
        benchmark::DoNotOptimize(Bibliotheque::indexer(entrees, Bibliotheque::kOngletPatches));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Indexer)->Arg(50000)->Unit(benchmark::kMillisecond);

// 40,000 folders of one length that differ only before their last 24 bytes, read
// and indexed, against as many ordinary folders of the same length in the same
// run: "ratio" is the first's time over the second's (near 1 when the folders'
// tables hash the whole folder).
void BM_DossiersDeMemeFin(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto texte = [n](bool memeFin) {
        QStringList lignes;
        lignes.reserve(n);
        const QString fin = QStringLiteral("abcdefghijklmnopqrstuvwx");
        for (int i = 0; i < n; ++i) {
            const QString numero = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            const QString dossier = memeFin ? numero + u'-' + fin : fin + u'-' + numero;
            lignes << QStringList{QStringLiteral("@@P"), QStringLiteral("/u/Instrument/Acme/Strings/") + dossier + QStringLiteral("/Violins.patch"),
                                  QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins %1").arg(i),
                                  QStringLiteral("Cordes"), QStringLiteral("0")}
                          .join(u'\t');
        }
        return lignes.join(u'\n');
    };
    const QString ordinaires = texte(false);
    const QString memeFin = texte(true);
    using Horloge = std::chrono::steady_clock;
    const auto mesurer = [](const QString& t) {
        const auto debut = Horloge::now();
        benchmark::DoNotOptimize(Bibliotheque::indexer(Bibliotheque::analyser(t), Bibliotheque::kOngletPatches));
        return std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
    };
    double msOrdinaires = 0;
    double msMemeFin = 0;
    for (auto _ : state) {
        msOrdinaires += mesurer(ordinaires);
        msMemeFin += mesurer(memeFin);
    }
    const double k = static_cast<double>(state.iterations());
    state.counters["ordinary_ms"] = msOrdinaires / k;
    state.counters["shared_end_ms"] = msMemeFin / k;
    state.counters["ratio"] = msOrdinaires > 0 ? msMemeFin / msOrdinaires : 0;
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_DossiersDeMemeFin)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A patch folder of n bundles: 20 vendors, 25 banks each, one sub-folder level,
// half the data.plist files binary, a few multi-channel and "_" folders.
void creerArbre(int n)
{
    const QString racine = Bibliotheque::racineLogic();
    const QList<int> icones = Classeur::icones().values();
    for (int i = 0; i < n; ++i) {
        const QString dossier = QStringLiteral("%1/Vendor %2/Bank %3/0%4 Shorts/%5 %6.patch")
                                    .arg(racine).arg(i % 20).arg(i % 25).arg(i % 3)
                                    .arg(instruments().at(i % instruments().size())).arg(i);
        QDir().mkpath(dossier);
        QVariantList canaux{QVariantMap{{QStringLiteral("Track_icon"), qint64(icones.at(i % icones.size()) + 4096)},
                                        {QStringLiteral("Name"), QStringLiteral("Inst 1")}}};
        if (i % 97 == 0)
            canaux.append(canaux.first());
        tt::Plist::writeFile(dossier + QStringLiteral("/data.plist"), QVariantMap{{QStringLiteral("channels"), canaux}},
                             i % 2 ? tt::Plist::Format::Binary : tt::Plist::Format::Xml);
        QFile cst(dossier + QStringLiteral("/#Root.cst"));
        if (cst.open(QIODevice::WriteOnly))
            cst.write(QByteArray(2048, 'x'));
    }
    QDir().mkpath(racine + QStringLiteral("/_VK Kontakt/VK Kontakt - cordes.patch"));
}

void BM_LirePatches(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    creerArbre(n);
    qsizetype lignes = 0;
    for (auto _ : state) {
        const QString texte = Bibliotheque::lirePatches();
        lignes = texte.count(u'\n') + 1;
        benchmark::DoNotOptimize(texte);
    }
    state.counters["lines"] = static_cast<double>(lignes);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LirePatches)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never read or write the real home's files.
    bench::BacASable bac;
    return bench::lancer(argc, argv);
}
