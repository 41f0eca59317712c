// The start screen: building the level strip (20 items copied from their template, laid out
// and scrolled), and the first frame of a level: the scene built, one tick, the frame drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "bench/BenchScene.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/LevelMap.h"

namespace {

using BenchScene::Quiet;
using BenchScene::ShippedConfig;

// The strip of stored level 12 built again and again in the live start screen.
void BM_LevelStrip(benchmark::State& state) {
    Quiet quiet;
    Vantorel::Scripts::GameData::Level(12);
    GameSession session(ShippedConfig(), 1080, 1920, 1, false);
    session.Step();
    Vantorel::LevelMap::LevelMap& map = *session.Parts().LevelMap;
    Engine::Node& strip = *map._levels;
    const auto& levels = *session.Parts().Manager->_levelList;
    for (auto _ : state) {
        state.PauseTiming();
        while (strip.ChildCount() > 0) session.Scene().DestroyImmediate(strip.Child(strip.ChildCount() - 1));
        state.ResumeTiming();
        map.LoadLevels(levels, 12);
    }
    state.counters["items"] = static_cast<double>(strip.ChildCount());
}
BENCHMARK(BM_LevelStrip)->Unit(benchmark::kMicrosecond);

// From nothing to the start screen on screen: the scene built (strip included), one tick, the
// frame drawn. The painted looks stay cached from the first run, as they do between levels.
void StartScreenFirstFrame(benchmark::State& state, int width, int height) {
    Quiet quiet;
    Vantorel::Scripts::GameData::Level(12);
    BenchScene::DrawnFrame frame(width, height);
    std::size_t commands = 0;
    for (auto _ : state) {
        GameSession session(ShippedConfig(), width, height, 1, false);
        session.Step();
        commands = frame.Draw(session);
    }
    state.counters["commands"] = static_cast<double>(commands);
}

void BM_StartScreenFirstFrame540x960(benchmark::State& state) { StartScreenFirstFrame(state, 540, 960); }
BENCHMARK(BM_StartScreenFirstFrame540x960)->Unit(benchmark::kMillisecond);

void BM_StartScreenFirstFrame1080x1920(benchmark::State& state) { StartScreenFirstFrame(state, 1080, 1920); }
BENCHMARK(BM_StartScreenFirstFrame1080x1920)->Unit(benchmark::kMillisecond);

// One frame of the start screen at rest, as the window loop runs it: a tick of 1/60 s, then the
// frame's draw list built when something drawn may have changed. The Play button and the
// character breathe, so now and then it is.
// The start screen of stored level 12 at 768 x 1366, two seconds after it opened.
std::unique_ptr<GameSession> RestingStartScreen() {
    Vantorel::Scripts::GameData::Level(12);
    auto session = std::make_unique<GameSession>(ShippedConfig(), 768, 1366, 1, false);
    for (int i = 0; i < 120; ++i) session->Step(1.0f / 60);
    return session;
}

void BM_StartScreenIdleFrame(benchmark::State& state) {
    Quiet quiet;
    const std::unique_ptr<GameSession> resting = RestingStartScreen();
    GameSession& session = *resting;
    Engine::DrawList frame;
    std::int64_t built = 0;
    for (auto _ : state) {
        session.Step(1.0f / 60);
        built += session.BuildFrameIfChanged(frame);
        benchmark::DoNotOptimize(frame.Commands().data());
    }
    state.counters["commands"] = static_cast<double>(frame.Commands().size());
    state.counters["built"] = benchmark::Counter(static_cast<double>(built) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartScreenIdleFrame)->Unit(benchmark::kMicrosecond);

// The two halves of it: the tick alone, and the draw list alone.
void BM_StartScreenIdleTick(benchmark::State& state) {
    Quiet quiet;
    const std::unique_ptr<GameSession> session = RestingStartScreen();
    for (auto _ : state) session->Step(1.0f / 60);
}
BENCHMARK(BM_StartScreenIdleTick)->Unit(benchmark::kMicrosecond);

void BM_StartScreenIdleDrawList(benchmark::State& state) {
    Quiet quiet;
    const std::unique_ptr<GameSession> session = RestingStartScreen();
    BenchScene::TimeDrawList(state, *session);
}
BENCHMARK(BM_StartScreenIdleDrawList)->Unit(benchmark::kMicrosecond);

} // namespace
