// The set-up checks, as the assistant reruns them on the main thread every 2
// seconds: a Logic patch folder of 20,000 entries holding no ".patch" (so the
// walk goes to its end), two Logic bundles and three Kontakt components, against
// a bare recursive listing of the same patch folder in the same run (the floor).
// The goal: toutes() within 1.5 times the floor.

#include "bacasable.h"

#include "automation/logicactif.h"
#include "platform/plist.h"
#include "platform/roots.h"
#include "support/verifications.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QVariantMap>

namespace {

constexpr int kDossiers = 200;
constexpr int kParDossier = 99;   // 200 folders + 200 × 99 files = 20,000 entries

QString dossierPatches()
{
    return tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument"));
}

void bundle(const QString& chemin, const QVariantMap& info)
{
    QDir().mkpath(tt::joinPath(chemin, QStringLiteral("Contents")));
    tt::Plist::writeFile(tt::joinPath(chemin, QStringLiteral("Contents/Info.plist")), info, tt::Plist::Format::Xml);
}

// The machine, made once per run.
void preparer()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (int d = 0; d < kDossiers; ++d) {
        const QString dossier = QStringLiteral("%1/Banque %2").arg(dossierPatches()).arg(d);
        QDir().mkpath(dossier);
        for (int f = 0; f < kParDossier; ++f) {
            QFile fichier(QStringLiteral("%1/Réglage %2.cst").arg(dossier).arg(f));
            if (fichier.open(QIODevice::WriteOnly))
                fichier.write("x");
        }
    }
    for (const auto& [nom, version] : {std::pair{QStringLiteral("Logic Pro.app"), QStringLiteral("12.0.1")},
                                       std::pair{QStringLiteral("Logic Pro 11.app"), QStringLiteral("11.2")}})
        bundle(tt::applicationsPath(nom), {{QStringLiteral("CFBundleIdentifier"), LogicActif::kBundleId},
                                           {QStringLiteral("CFBundleShortVersionString"), version}});
    for (const QString& nom : {QStringLiteral("Kontakt 8"), QStringLiteral("Kontakt 7"), QStringLiteral("Kontakt")})
        bundle(tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components/") + nom + QStringLiteral(".component")),
               {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("8.2.0")}});
}

// The floor: every entry of the patch folder listed, nothing else.
void BM_ListageNu(benchmark::State& state)
{
    preparer();
    qint64 entrees = 0;
    for (auto _ : state) {
        entrees = 0;
        QDirIterator it(dossierPatches(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++entrees;
        }
        benchmark::DoNotOptimize(entrees);
    }
    state.counters["entries"] = static_cast<double>(entrees);
}
BENCHMARK(BM_ListageNu)->Unit(benchmark::kMillisecond);

void BM_Toutes(benchmark::State& state)
{
    preparer();
    qsizetype lignes = 0;
    for (auto _ : state) {
        const QList<Verif> verifs = Verifications::toutes();
        lignes = verifs.size();
        benchmark::DoNotOptimize(verifs);
    }
    state.counters["rows"] = static_cast<double>(lignes);
}
BENCHMARK(BM_Toutes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never read or write the real home's files.
    bench::BacASable bac;
    return bench::lancer(argc, argv);
}
