// The organiser's readings of the track list on the simulated desktop: a main
// window of about 40,000 elements (an arrange area of regions beside the tracks
// area) holding 300 track headers.
//
// - The full reading of visibleHeaders (no cached parent), against the floor of
//   the same walk reading only each element's role and children.
// - The quick path (the cached parent's children), against the floor of those
//   children's roles.
// - regionsSur, which walks the whole window for each track, against the same
//   floor as the full reading.
//   ./build/benchmarks/tt_bench_pistesorganiser --benchmark_min_time=0.5

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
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

        o.log = [](const QString&) {};
        o.setLogic(tt::workspace().runningApplication(logic->pid()));
        o.app = tt::accessibility().applicationElement(logic->pid());
        window = o.mainWindow();
        headers = o.visibleHeaders();
        parent = o.headerParent;
        tt::axlecture::parcourir(window, 1000000, [&](const tt::AxElement&) { return ++elements, true; });
    }

    tt::sim::SimDesktop desk;
    std::unique_ptr<tt::sim::SimLogic> logic;
    ProjectOrganizer o;
    tt::AxElement window;
    tt::AxElement parent;
    QList<ProjectOrganizer::Header> headers;
    int elements = 0;
};

Window& scene()
{
    static Window w;
    return w;
}

void BM_FullReading(benchmark::State& state)
{
    Window& w = scene();
    qsizetype found = 0;
    for (auto _ : state) {
        w.o.headerParent = {};
        found = w.o.visibleHeaders().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["elements"] = w.elements;
    state.counters["headers"] = double(found);
    state.SetItemsProcessed(state.iterations() * w.elements);
}
BENCHMARK(BM_FullReading)->Unit(benchmark::kMillisecond);

void BM_RegionsSur(benchmark::State& state)
{
    Window& w = scene();
    int regions = 0;
    for (auto _ : state) {
        regions = w.o.regionsSur(w.headers.at(bench::kPistes / 2));
        benchmark::DoNotOptimize(regions);
    }
    state.SetItemsProcessed(state.iterations() * w.elements);
}
BENCHMARK(BM_RegionsSur)->Unit(benchmark::kMillisecond);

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

void BM_QuickPath(benchmark::State& state)
{
    Window& w = scene();
    qsizetype found = 0;
    for (auto _ : state) {
        w.o.headerParent = w.parent;
        found = w.o.visibleHeaders().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["headers"] = double(found);
}
BENCHMARK(BM_QuickPath)->Unit(benchmark::kMicrosecond);

void BM_FloorParentsChildrenRoles(benchmark::State& state)
{
    Window& w = scene();
    for (auto _ : state) {
        int layoutItems = 0;
        for (const tt::AxElement& k : kids(w.parent))
            layoutItems += str(k, tt::ax::Role) == QLatin1String("AXLayoutItem");
        benchmark::DoNotOptimize(layoutItems);
    }
}
BENCHMARK(BM_FloorParentsChildrenRoles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
