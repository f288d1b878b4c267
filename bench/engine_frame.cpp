// One frame of the engine without pixels: schedules, 440 running actions and
// the tree walk of 500 nodes (into a canvas that only records the draws).
#include <benchmark/benchmark.h>

#include "core/render.h"
#include "engine_scene.h"

namespace {

void BM_HeadlessFrameUpdateOnly(benchmark::State& state) {
    enginebench::buildScene();
    for (auto _ : state) eng::Director::instance().step(1.0 / 60.0);
    eng::Director::instance().reset();
}
BENCHMARK(BM_HeadlessFrameUpdateOnly);

void BM_HeadlessFrameWithTreeWalk(benchmark::State& state) {
    enginebench::buildScene();
    eng::RecordingBackend record;
    eng::Director::instance().setRenderBackend(&record);
    for (auto _ : state) eng::Director::instance().step(1.0 / 60.0);
    state.counters["draws"] = static_cast<double>(record.last.commands.size());
    eng::Director::instance().reset();
}
BENCHMARK(BM_HeadlessFrameWithTreeWalk);

}  // namespace
