// The same 500-node scene as engine_frame, drawn into pixels by the SDL2
// backend on an offscreen 960 x 640 target (SDL's software renderer).
#include <benchmark/benchmark.h>

#include "engine_scene.h"
#include "render/targets.h"

namespace {

void BM_OffscreenFrame960x640(benchmark::State& state) {
    enginebench::buildScene();
    eng::OffscreenTarget target(960, 640);
    target.attach();
    for (auto _ : state) eng::Director::instance().step(1.0 / 60.0);
    state.counters["uploads"] = static_cast<double>(target.backend().uploadedTextures());
    state.counters["texts"] = static_cast<double>(target.backend().cachedTexts());
    eng::Director::instance().reset();
}
BENCHMARK(BM_OffscreenFrame960x640)->Unit(benchmark::kMillisecond);

}  // namespace
