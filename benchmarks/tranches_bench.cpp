// Reading the mixer's strips (ProjectOrganizer::scanStrips) on the simulated
// Logic's mixer pane of 300 strips, its dump already written, as the reveal does
// twice per scroll step.
//
// Floor: the same trees walked reading only roles and children: the walk for the
// name fields (an element whose children hold a text field is a strip, not
// entered), then each strip's own walk.
//   ./build/benchmarks/tt_bench_tranches --benchmark_min_time=0.5

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int kStrips = 300;

struct Mixer {
    Mixer()
    {
        using Strip = tt::sim::SimLogic::MixerStrip;
        tt::sim::SimLogic::Options options;
        options.mixer.view = tt::sim::SimLogic::MixerView::All;
        options.mixer.strips.clear();
        for (int i = 0; i < kStrips; ++i) {
            const QString name = QStringLiteral("Tranche %1").arg(i + 1);
            switch (i % 3) {
            case 0: options.mixer.strips << Strip(name, Strip::Kind::Instrument, QStringLiteral("Kontakt 8"), QStringLiteral("Bus %1").arg(100 + i % 11)); break;
            case 1: options.mixer.strips << Strip(name, Strip::Kind::Audio, QStringLiteral("Entrée 1")); break;
            default: options.mixer.strips << Strip(name, Strip::Kind::Aux, QStringLiteral("Bus %1").arg(i % 64 + 1)); break;
            }
        }
        logic = std::make_unique<tt::sim::SimLogic>(desk, options);
        pane = tt::sim::handle(logic->showMixerPane());
        // Nothing reaches the home folder: no step log, the dump taken as written.
        o.log = [](const QString&) {};
        o.stripDumped = true;
        o.setLogic(tt::workspace().runningApplication(logic->pid()));
        o.app = tt::accessibility().applicationElement(logic->pid());
        o.mixer = pane;
        tt::axlecture::parcourir(pane, 1000000, [&](const tt::AxElement&) { return ++elements, true; });
    }

    tt::sim::SimDesktop desk;
    std::unique_ptr<tt::sim::SimLogic> logic;
    ProjectOrganizer o;
    tt::AxElement pane;
    int elements = 0;
};

Mixer& scene()
{
    static Mixer m;
    return m;
}

void BM_ScanStrips(benchmark::State& state)
{
    Mixer& m = scene();
    qsizetype strips = 0;
    for (auto _ : state) {
        strips = m.o.scanStrips().size();
        benchmark::DoNotOptimize(strips);
    }
    state.counters["strips"] = double(strips);
    state.counters["elements"] = m.elements;
    state.SetItemsProcessed(state.iterations() * m.elements);
}
BENCHMARK(BM_ScanStrips)->Unit(benchmark::kMillisecond);

void BM_FloorRoleAndChildren(benchmark::State& state)
{
    Mixer& m = scene();
    const QString textField = QStringLiteral("AXTextField");
    for (auto _ : state) {
        QList<tt::AxElement> groups;
        tt::axlecture::parcourir(m.pane, 200000, [&](const tt::AxElement& e) {
            const QList<tt::AxElement> children = kids(e);
            for (const tt::AxElement& c : children)
                if (str(c, tt::ax::Role) == textField) {
                    groups << e;
                    return tt::axlecture::Visite::SansEnfants;
                }
            return tt::axlecture::Visite::Continuer;
        });
        int roles = 0;
        for (const tt::AxElement& g : groups)
            tt::axlecture::parcourir(g, 400, [&](const tt::AxElement& e) {
                roles += str(e, tt::ax::Role).size();
                return true;
            });
        benchmark::DoNotOptimize(roles);
    }
    state.SetItemsProcessed(state.iterations() * m.elements);
}
BENCHMARK(BM_FloorRoleAndChildren)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
