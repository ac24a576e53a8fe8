// The detail of an open quick-patches row of 20,000 sounds: its elements made with
// one file test each (half of the sounds have their patch in a temporary tree),
// then sorted by state, group and name and split into its sections. Against, in
// the same run, the floors: the 20,000 file tests alone (the standard library's
// existence test on paths made beforehand), and a stable sort of 20,000 keys made
// beforehand. A sort that makes its keys at each comparison is measured too.

#include "bacasable.h"

#include "quickpatches/detailpatches.h"
#include "quickpatches/ordre.h"
#include "quickpatches/pagesynthes.h"

#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

constexpr int kSons = 20000;
constexpr int kCategories = 40;

QString racine()
{
    return tt::homePath(QStringLiteral("Patches"));
}

QString destination(const Synthes::Preset& p)
{
    return racine() + u'/' + p.categorie + u'/' + p.nom + QStringLiteral(".patch");
}

// The player's line and its tree, made once per run: every other sound has its patch.
const EtatSynthes::Ligne& ligne()
{
    static const EtatSynthes::Ligne l = [] {
        EtatSynthes::Ligne out;
        out.lecteur = Synthes::Lecteur::arturia;
        const QStringList mots{QStringLiteral("Brass"), QStringLiteral("éclat"), QStringLiteral("Pad"),
                               QStringLiteral("lead"), QStringLiteral("Ωmega"), QStringLiteral("Keys")};
        for (int i = 0; i < kSons; ++i) {
            Synthes::Preset p;
            // Names in mixed case, with accents, in no order.
            const int n = (i * 7919) % kSons;
            p.nom = QStringLiteral("%1 %2").arg(mots.at(n % mots.size())).arg(n, 5, 10, QLatin1Char('0'));
            p.categorie = QStringLiteral("Catégorie %1").arg(i % kCategories);
            if (i % 3 == 0)
                p.dossier = QStringLiteral("Factory");
            if (i % 2 == 0)
                QDir().mkpath(destination(p));
            out.presets << p;
        }
        out.nouveaux = kSons / 2;
        return out;
    }();
    return l;
}

PageSynthes::Destinations destinations()
{
    PageSynthes::Destinations d;
    d.lecteur = [](Synthes::Lecteur, const Synthes::Preset& p) { return destination(p); };
    return d;
}

// Floor: the file tests alone.
void BM_PlancherFichiers(benchmark::State& state)
{
    std::vector<std::filesystem::path> chemins;
    for (const Synthes::Preset& p : ligne().presets)
        chemins.emplace_back(destination(p).toStdString());
    for (auto _ : state) {
        int existants = 0;
        for (const auto& c : chemins) {
            std::error_code e;
            existants += std::filesystem::exists(c, e);
        }
        benchmark::DoNotOptimize(existants);
    }
}
BENCHMARK(BM_PlancherFichiers)->Unit(benchmark::kMillisecond);

// Floor: a stable sort of keys made beforehand.
void BM_PlancherTri(benchmark::State& state)
{
    struct Cles {
        int etat;
        Ordre::Cle groupe;
        Ordre::Cle nom;
    };
    std::vector<Cles> cles;
    int i = 0;
    for (const Synthes::Preset& p : ligne().presets)
        cles.push_back({i++ % 2, Ordre::cle(p.categorie), Ordre::cle(p.nom)});
    for (auto _ : state) {
        std::vector<int> ordre(cles.size());
        std::iota(ordre.begin(), ordre.end(), 0);
        std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
            const Cles& x = cles[size_t(a)];
            const Cles& y = cles[size_t(b)];
            if (x.etat != y.etat)
                return x.etat < y.etat;
            if (const int c = x.groupe.compare(y.groupe); c != 0)
                return c < 0;
            return x.nom < y.nom;
        });
        benchmark::DoNotOptimize(ordre);
    }
}
BENCHMARK(BM_PlancherTri)->Unit(benchmark::kMillisecond);

// The open row: elements with their file tests, sort and partition.
void BM_DetailOuvert(benchmark::State& state)
{
    const EtatSynthes::Ligne& l = ligne();
    const PageSynthes::Destinations d = destinations();
    qsizetype aFaire = 0;
    for (auto _ : state) {
        const QList<DetailPatches::Element> elements = PageSynthes::elements(l, d);
        const DetailPatches::Partition p = DetailPatches(false, elements).partition();
        aFaire = p.aFaire.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["aFaire"] = double(aFaire);
}
BENCHMARK(BM_DetailOuvert)->Unit(benchmark::kMillisecond);

// Its parts: the elements alone, then the sort and partition alone.
void BM_Elements(benchmark::State& state)
{
    const EtatSynthes::Ligne& l = ligne();
    const PageSynthes::Destinations d = destinations();
    for (auto _ : state)
        benchmark::DoNotOptimize(PageSynthes::elements(l, d));
}
BENCHMARK(BM_Elements)->Unit(benchmark::kMillisecond);

void BM_TriesEtPartition(benchmark::State& state)
{
    const DetailPatches detail(false, PageSynthes::elements(ligne(), destinations()));
    for (auto _ : state)
        benchmark::DoNotOptimize(detail.partition());
}
BENCHMARK(BM_TriesEtPartition)->Unit(benchmark::kMillisecond);

// For comparison: the same sort making its keys at each comparison.
void BM_TriClesParComparaison(benchmark::State& state)
{
    const QList<DetailPatches::Element> elements = PageSynthes::elements(ligne(), destinations());
    for (auto _ : state) {
        QList<DetailPatches::Element> tries = elements;
        std::stable_sort(tries.begin(), tries.end(), [](const DetailPatches::Element& a, const DetailPatches::Element& b) {
            if (a.etat != b.etat)
                return a.etat < b.etat;
            if (const int c = tt::text::compareCodePoints(tt::text::nfc(tt::text::lower(a.groupe)),
                                                          tt::text::nfc(tt::text::lower(b.groupe)));
                c != 0)
                return c < 0;
            return tt::text::compareCodePoints(tt::text::nfc(tt::text::lower(a.nom)), tt::text::nfc(tt::text::lower(b.nom))) < 0;
        });
        benchmark::DoNotOptimize(tries);
    }
}
BENCHMARK(BM_TriClesParComparaison)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never read or write the real home's files.
    bench::BacASable bac;
    return bench::lancer(argc, argv);
}
