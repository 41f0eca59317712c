/*
 * Sets up and draws the game for the scene benchmarks. A benchmark holds a Quiet while its session
 * runs on the shipped config, then either draws whole frames or times the draw list alone. Quiet
 * swaps process-wide state, so nested ones must end in reverse order.
 */
#include "bench/BenchScene.h"

#include <filesystem>

#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "tests/support/ShippedTuning.h"

namespace BenchScene {

GameConfig ShippedConfig() {
    // Loaded on the first call and shared by later configs; a failed load stays null for the whole
    // run.
    static const auto levels = [] {
        const auto folder = std::filesystem::path(POPGRID_DATA_DIR) / "levels";
        auto result = LoadLevelFiles(folder, SceneLayout::Geometry());
        return result ? std::make_shared<const Vantorel::LevelMap::LevelListFile>(result.Value()) : nullptr;
    }();
    GameConfig config;
    config.Levels = levels;
    config.Tuning = TestSupport::ShippedTuning();
    return config;
}

Quiet::Quiet() : previous(Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>())) {
    sink = Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
}

Quiet::~Quiet() {
    Engine::Log::SetSink(std::move(sink));
    Engine::Settings::SetStore(std::move(previous));
}

std::size_t DrawnFrame::Draw(GameSession& session) {
    // BuildFrame appends, so without this the previous frame's commands would be drawn and counted
    // again.
    list.Clear();
    session.BuildFrame(list);
    target.Draw(list);
    return list.Commands().size();
}

void TimeDrawList(benchmark::State& state, GameSession& session) {
    Engine::DrawList list;
    for (auto _ : state) {
        list.Clear();
        session.BuildFrame(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
}

} // namespace BenchScene
