// Loading the library: the cache of 50,000 user patches read into the library
// (parse, vendor resolution and clean-up, merge, bank names, indexes), and the scan
// of a patch folder of 5,000 bundles.

#include "library/bibliotheque.h"
#include "library/classeur.h"
#include "library/patchesapple.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

const QStringList& instruments()
{
    static const QStringList list{
        QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Cellos"), QStringLiteral("Basses"),
        QStringLiteral("Horns"), QStringLiteral("Trumpets"), QStringLiteral("Flûte"), QStringLiteral("Hautbois"),
        QStringLiteral("Clarinette"), QStringLiteral("Bassons"), QStringLiteral("Timbales"), QStringLiteral("Harpe"),
        QStringLiteral("Célesta"), QStringLiteral("Chœurs"), QStringLiteral("Mark-Tree"), QStringLiteral("Pad_Warm")};
    return list;
}

// The text of a cache of n user patches over 40 vendors and 300 banks, with
// sub-folders, as a real patch folder gives it.
QString cacheDe(int n)
{
    const QString racine = Bibliotheque::racineLogic();
    QStringList lignes;
    lignes.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString vendor = i % 10 == 0 ? QStringLiteral("Albion") : QStringLiteral("VENDOR_%1").arg(i % 40);
        const QString bank = QStringLiteral("Bank %1 Vol.%2").arg(i % 300).arg(i % 7);
        const QString name = QStringLiteral("%1 Legato %2").arg(instruments().at(i % instruments().size())).arg(i);
        const QString famille = PatchesApple::ordre().at(i % PatchesApple::ordre().size());
        const QString path = QStringLiteral("%1/%2/%3/0%4 Longs/%5.patch").arg(racine, vendor, bank).arg(i % 5).arg(name);
        lignes.append(QStringList{QStringLiteral("@@P"), path, vendor, bank, name, famille,
                                  QString::number(PatchesApple::rang(famille))}
                          .join(u'\t'));
    }
    return lignes.join(u'\n');
}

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
    QTemporaryDir sandbox;
    tt::ScopedServices sandboxed;
    sandboxed.set(tt::Roots::under(sandbox.path()));
    sandboxed.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(sandbox.filePath(QStringLiteral("defaults.json"))));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
