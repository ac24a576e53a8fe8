// The disk scan of a generated tree of 100,000 files in 2,000 folders (40 vendor
// folders of 49 library folders; each folder holds 50 files: in a library folder
// a ".nicnt" sheet, 4 Kontakt instruments, an NKS preset and 44 sample files),
// against plain recursive walks of the same tree in the same run. The floor is
// the standard library's recursive directory iterator, which lists every entry
// and its kind and does nothing else.

#include "bacasable.h"

#include "disks/disques.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

namespace {

constexpr int kEditeurs = 40;
constexpr int kBanquesParEditeur = 49;
constexpr int kFichiersParDossier = 50;

const QStringList& instruments()
{
    static const QStringList list{QStringLiteral("Violins Legato"), QStringLiteral("Celli Spiccato"),
                                  QStringLiteral("Horns a4"), QStringLiteral("Flute Solo"),
                                  QStringLiteral("Timpani Hits"), QStringLiteral("Choir Aahs")};
    return list;
}

void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}

QString racine()
{
    return tt::volumesPath(QStringLiteral("Bench"));
}

// The tree, made once per run.
void creerArbre()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (int e = 0; e < kEditeurs; ++e) {
        const QString editeur = QStringLiteral("%1/Vendor %2").arg(racine()).arg(e);
        QDir().mkpath(editeur);
        for (int f = 0; f < kFichiersParDossier; ++f)
            ecrire(QStringLiteral("%1/Artwork %2.ncw").arg(editeur).arg(f), "x");
        for (int b = 0; b < kBanquesParEditeur; ++b) {
            const QString banque = QStringLiteral("%1/Vendor %2 - Bank %3").arg(editeur).arg(e).arg(b);
            QDir().mkpath(banque);
            ecrire(banque + QStringLiteral("/Bank.nicnt"),
                   QStringLiteral("<Name>Library %1-%2</Name><Company>Vendor %1</Company>").arg(e).arg(b).toUtf8());
            for (int i = 0; i < 4; ++i) {
                const QString nom = instruments().at((b + i) % instruments().size());
                ecrire(QStringLiteral("%1/%2 %3.nki").arg(banque, nom).arg(i), "x");
            }
            ecrire(banque + QStringLiteral("/Preset.nksf"), "x");
            for (int f = 0; f < kFichiersParDossier - 6; ++f)
                ecrire(QStringLiteral("%1/Sample %2.ncw").arg(banque).arg(f), "x");
        }
    }
}

void BM_ParcoursStd(benchmark::State& state)
{
    creerArbre();
    const std::filesystem::path r = racine().toStdString();
    qint64 fichiers = 0;
    for (auto _ : state) {
        fichiers = 0;
        qint64 dossiers = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(r)) {
            if (e.is_directory())
                ++dossiers;
            else
                ++fichiers;
        }
        benchmark::DoNotOptimize(dossiers);
    }
    state.counters["files"] = static_cast<double>(fichiers);
}
BENCHMARK(BM_ParcoursStd)->Unit(benchmark::kMillisecond);

void BM_ParcoursQt(benchmark::State& state)
{
    creerArbre();
    qint64 fichiers = 0;
    for (auto _ : state) {
        fichiers = 0;
        QDirIterator it(racine(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (!it.fileInfo().isDir())
                ++fichiers;
        }
        benchmark::DoNotOptimize(fichiers);
    }
    state.counters["files"] = static_cast<double>(fichiers);
}
BENCHMARK(BM_ParcoursQt)->Unit(benchmark::kMillisecond);

// The whole scan: walk, bank sheets, names, classification, naming pass, duplicate
// removal, the sheets and the three preset lists written.
void BM_Analyser(benchmark::State& state)
{
    creerArbre();
    qsizetype trouves = 0;
    for (auto _ : state) {
        const QList<InstrumentDisque> liste = Disques::analyser({racine()});
        trouves = liste.size();
        benchmark::DoNotOptimize(liste);
    }
    state.counters["instruments"] = static_cast<double>(trouves);
}
BENCHMARK(BM_Analyser)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never read or write the real home's files.
    bench::BacASable bac;
    return bench::lancer(argc, argv);
}
