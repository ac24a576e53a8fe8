// Reading Logic's track headers by walking its whole main window: about 40,000
// elements (an arrange area of regions beside the tracks area) holding 300 track
// headers, on the simulated desktop.
//
// Floor: the same walk reading only each element's role and children, the two
// reads every walk of another application's interface cannot avoid.
//   ./build/benchmarks/tt_bench_entetes --benchmark_min_time=0.5

#include "builder/listepistes.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"

#include "arrangefictif.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

struct Window {
    Window()
    {
        logic = bench::logicArrange(desk);

        b.logic = tt::workspace().runningApplication(logic->pid());
        b.app = tt::accessibility().applicationElement(logic->pid());
        b.sansCache = true;
        window = b.mainWindow();

        int count = 0;
        tt::axlecture::parcourir(window, 1000000, [&](const tt::AxElement&) { return ++count, true; });
        elements = count;
    }

    tt::sim::SimDesktop desk;
    std::unique_ptr<tt::sim::SimLogic> logic;
    LogicBuilder b;
    tt::AxElement window;
    int elements = 0;
};

Window& scene()
{
    static Window w;
    return w;
}

void BM_VisibleHeadersFullWalk(benchmark::State& state)
{
    Window& w = scene();
    qsizetype found = 0;
    for (auto _ : state) {
        found = Builder::visibleHeaders(w.b).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["elements"] = w.elements;
    state.counters["headers"] = double(found);
    state.SetItemsProcessed(state.iterations() * w.elements);
}
BENCHMARK(BM_VisibleHeadersFullWalk)->Unit(benchmark::kMillisecond);

void BM_FloorRoleAndChildren(benchmark::State& state)
{
    Window& w = scene();
    for (auto _ : state) {
        const int layoutItems = bench::plancherRoleEtEnfants(w.window);
        benchmark::DoNotOptimize(layoutItems);
    }
    state.SetItemsProcessed(state.iterations() * w.elements);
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
