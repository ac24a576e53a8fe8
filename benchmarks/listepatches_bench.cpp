// A bank of 50,000 patches in the patch list, beside floors measured in the same
// run:
// - opening it (sections built, the one section unfolded, the first screen drawn)
//   against sorting the same names in the Finder's order, which any list of the
//   bank must do; counter "ratio";
// - scrolling it (the viewport drawn at twenty places down the list) against
//   drawing the same number of names with the same painter on an image of the
//   viewport's size; counter "ratio" per frame, and "image_ms".
//
//   ./build/benchmarks/tt_bench_listepatches

#include "bacasable.h"

#include "state/etat.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "ui/modelelistepatches.h"
#include "ui/view/listepatches.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPatches = 50000;
constexpr int kImages = 20;

QList<Patch> banque()
{
    QList<Patch> out;
    out.reserve(kPatches);
    const QStringList articulations{QStringLiteral("Legato"), QStringLiteral("Spiccato"), QStringLiteral("Pizzicato"),
                                    QStringLiteral("Tremolo"), QStringLiteral("Sustain")};
    // Names out of order, so that the list has to sort them.
    for (int i = 0; i < kPatches; ++i) {
        const int n = (i * 7919) % kPatches;
        const QString nom = QStringLiteral("Pad %1 %2").arg(articulations.at(n % 5)).arg(n);
        out << Patch(QStringLiteral("/Patches/Instrument/Acme/Banque/%1.patch").arg(nom), QStringLiteral("Acme"),
                     QStringLiteral("Banque"), nom, QStringLiteral("synth_pad"), 9);
    }
    return out;
}

double sortirMs(const QList<Patch>& patches)
{
    QElapsedTimer t;
    t.start();
    QCollator collation;
    collation.setNumericMode(true);
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList noms;
    noms.reserve(patches.size());
    for (const Patch& p : patches)
        noms << p.name;
    std::stable_sort(noms.begin(), noms.end(),
                     [&](const QString& a, const QString& b) { return collation.compare(a, b) < 0; });
    benchmark::DoNotOptimize(noms);
    return t.nsecsElapsed() / 1e6;
}

struct Liste {
    std::unique_ptr<ListePatches> liste;
    explicit Liste(Etat& etat, const QList<Patch>& patches)
    {
        liste = std::make_unique<ListePatches>(etat);
        liste->resize(900, 760);
        liste->show();
        liste->setPatches(QStringLiteral("Banque"), patches);
        liste->modele()->basculer(0);
    }
};

void BM_OuvrirBanque(benchmark::State& state)
{
    Etat etat;
    while (etat.bib().chargement())
        QTest::qWait(10);
    const QList<Patch> patches = banque();
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Liste l(etat, patches);
        const QPixmap image = l.liste->vue()->viewport()->grab();
        benchmark::DoNotOptimize(image);
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    double plancher = 0;
    for (int i = 0; i < 3; ++i)
        plancher += sortirMs(patches);
    plancher /= 3;
    const double moyenne = totalMs / double(state.iterations());
    state.counters["plancher_ms"] = plancher;
    state.counters["ratio"] = moyenne / plancher;
}
BENCHMARK(BM_OuvrirBanque)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Defiler(benchmark::State& state)
{
    Etat etat;
    while (etat.bib().chargement())
        QTest::qWait(10);
    const QList<Patch> patches = banque();
    Liste l(etat, patches);
    QListView* vue = l.liste->vue();
    QScrollBar* barre = vue->verticalScrollBar();
    QWidget* fenetre = vue->viewport();
    // The list laid out as on screen.
    QTest::qWait(50);

    // The names a frame shows: three per row in view.
    int noms = 0;
    for (int ligne = 0; ligne < l.liste->modele()->rowCount(); ++ligne) {
        const QRect r = vue->visualRect(l.liste->modele()->index(ligne, 0));
        if (r.top() > fenetre->height())
            break;
        noms += int(l.liste->modele()->patchesLigne(ligne).size());
    }

    state.counters["noms"] = noms;
    double totalMs = 0;
    qint64 images = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kImages; ++i) {
            barre->setValue(barre->maximum() * i / (kImages - 1));
            const QPixmap image = fenetre->grab();
            benchmark::DoNotOptimize(image);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        images += kImages;
        state.SetIterationTime(ms / 1000.0);
    }

    // The floor: the same number of names drawn on an image of the same size.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kImages; ++i) {
        QPixmap image(fenetre->size());
        image.fill(Qt::black);
        QPainter p(&image);
        p.setFont(fenetre->font());
        p.setPen(Qt::white);
        for (int k = 0; k < noms; ++k)
            p.drawText(QPointF(10 + 280 * (k % 3), 20 + 20 * (k / 3)), patches.at(k).name);
    }
    const double plancher = t.nsecsElapsed() / 1e6 / kImages;
    const double image = totalMs / double(images);
    state.counters["image_ms"] = image;
    state.counters["plancher_ms"] = plancher;
    state.counters["ratio"] = image / plancher;
}
BENCHMARK(BM_Defiler)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Never read or write the real home's files.
    bench::BacASable bac;
    return bench::lancer(argc, argv);
}
