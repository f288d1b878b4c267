// The table scene drawn into pixels at 960 x 640 by the SDL2 backend on an
// offscreen target (SDL's software renderer), with the generated pictures:
// the table opened as `ddz --scene table` opens it, after the deal's fan-out
// has landed. The logic's record lives in a fresh temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/director.h"
#include "platform/file_utils.h"
#include "render/targets.h"
#include "screens/table/table_app.h"
#include "services/settings_store.h"

namespace {

void BM_TableSceneOffscreen960x640(benchmark::State& state) {
    char folder[] = "/tmp/ddz-bench-table-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::FileUtils::instance().setWritableDir(folder);
    eng::OffscreenTarget target(960, 640);
    target.attach();
    TableApp app(DDZ_ART_DIR, 1010);
    app.launch();
    eng::Director& director = eng::Director::instance();
    // The first round is dealt one second after the table opens; the fan-out
    // takes about a second more.
    for (int i = 0; i < 180; ++i) director.step(1.0 / 60.0);
    for (auto _ : state) director.step(1.0 / 60.0);
    state.counters["uploads"] = static_cast<double>(target.backend().uploadedTextures());
    state.counters["texts"] = static_cast<double>(target.backend().cachedTexts());
    director.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableSceneOffscreen960x640)->Unit(benchmark::kMillisecond);

// The same table with a stored player name of 200,000 letters (a damaged but
// valid settings store): the name's rasters are bounded, so a frame costs
// about what it costs with a short name (goal: within 1.5 times the table
// above; the name once made frames 12 times slower).
void BM_TableSceneWith200000LetterName(benchmark::State& state) {
    char folder[] = "/tmp/ddz-bench-name-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::FileUtils::instance().setWritableDir(folder);
    std::string name;
    for (int i = 0; i < 200000; ++i) name += static_cast<char>('a' + i % 26);
    eng::SettingsStore::instance().setString("NAME_INFO", name);
    eng::OffscreenTarget target(960, 640);
    target.attach();
    TableApp app(DDZ_ART_DIR, 1010);
    app.launch();
    eng::Director& director = eng::Director::instance();
    for (int i = 0; i < 180; ++i) director.step(1.0 / 60.0);
    for (auto _ : state) director.step(1.0 / 60.0);
    state.counters["texts"] = static_cast<double>(target.backend().cachedTexts());
    director.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableSceneWith200000LetterName)->Unit(benchmark::kMillisecond);

}  // namespace
