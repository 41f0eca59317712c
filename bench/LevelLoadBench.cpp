// What loading the levels costs at start: reading and checking the level files, and making the
// layout templates of every record from the board's bubble templates.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/scene/LevelAssembly.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelLoader.h"

namespace {

// The two stages are timed apart. The first benchmark goes back to the level folder on every pass,
// while the second loads the files and sets up the board's templates once, before its loop, so its
// time covers just creating the list and reaching its templates. Each also reports how much data
// it handled.
const std::filesystem::path LevelsFolder = std::filesystem::path(POPGRID_DATA_DIR) / "levels";

void LevelFilesParse(benchmark::State& state) {
    int records = 0;
    for (auto _ : state) {
        auto result = LoadLevelFiles(LevelsFolder);
        // A failed load shows up as a record count of -1, which an empty but valid set (0) can't
        // be mistaken for.
        records = result.Ok() ? static_cast<int>(result.Value().Records.size()) : -1;
        benchmark::DoNotOptimize(result);
    }
    state.counters["records"] = records;
}
BENCHMARK(LevelFilesParse)->Unit(benchmark::kMicrosecond);

void LevelListTemplates(benchmark::State& state) {
    const auto files = LoadLevelFiles(LevelsFolder);
    BoardTemplates templates;
    Engine::Scene scene("Bench", [&](Engine::Scene& s) { templates = CreateBoardTemplates(s); });
    scene.Build();
    int bubbles = 0;
    for (const auto& record : files.Value().Records) bubbles += static_cast<int>(record.Layout->Cells.size());
    for (auto _ : state) {
        auto list = CreateLevelList(files.Value(), templates);
        // Handing each record's template to DoNotOptimize keeps the compiler from dropping the
        // work as unused.
        for (int i = 0; i < list->Count(); ++i) benchmark::DoNotOptimize(list->Record(i).Template);
    }
    state.counters["bubbles"] = bubbles;
}
BENCHMARK(LevelListTemplates)->Unit(benchmark::kMillisecond);

} // namespace
