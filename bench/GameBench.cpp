// The whole game: simulated frames per second of the headless bot (physics, sequences, UI,
// no drawing), and the cost of drawing one frame of the real scene with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/bot/Bot.h"
#include "app/scene/GameSounds.h"
#include "app/scene/LevelAssembly.h"
#include "app/session/GameSession.h"
#include "bench/BenchScene.h"
#include "engine/audio/Sound.h"
#include "engine/backend/sdl/SdlBaseline.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/RecapPanel.h"

namespace {

using BenchScene::Quiet;
using BenchScene::ShippedConfig;

// Frames of the bot playing level after level, 1/60 s each.
void BM_BotFrames(benchmark::State& state) {
    Quiet quiet;
    GameSession session(ShippedConfig(), 540, 960, 1, true);
    for (auto _ : state) session.Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotFrames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

enum class Moment { Start, Play, Recap };

// Runs the bot until the moment: the start control up, a level in play (a few shots fired, pops
// in flight), or the recap filling its XP bar.
void RunTo(GameSession& session, Moment moment) {
    if (moment == Moment::Start) return;
    for (int i = 0; i < 20000; ++i) {
        session.Step();
        const GameSceneParts& parts = session.Parts();
        const bool recap = parts.Recap && parts.Recap->GetNode().ActiveInHierarchy();
        if (moment == Moment::Play && !recap && session.Player()->Shots() >= 3) break;
        if (moment == Moment::Recap && recap) break;
    }
    for (int i = 0; i < 20; ++i) session.Step();
}

// One drawn frame at a size: the world (board, launcher, pops, falling bubbles) and the UI.
void DrawFrame(benchmark::State& state, int width, int height, Moment moment) {
    Quiet quiet;
    GameSession session(ShippedConfig(), width, height, 1, true);
    RunTo(session, moment);
    BenchScene::DrawnFrame frame(width, height);
    frame.Draw(session); // the looks are painted once, then blitted
    std::size_t commands = 0;
    for (auto _ : state) commands = frame.Draw(session);
    state.counters["commands"] = static_cast<double>(commands);
}

void BM_GameFrame1080x1920(benchmark::State& state) { DrawFrame(state, 1080, 1920, Moment::Play); }
BENCHMARK(BM_GameFrame1080x1920)->Unit(benchmark::kMillisecond);

void BM_GameFrame540x960(benchmark::State& state) { DrawFrame(state, 540, 960, Moment::Play); }
BENCHMARK(BM_GameFrame540x960)->Unit(benchmark::kMillisecond);

void BM_StartFrame1080x1920(benchmark::State& state) { DrawFrame(state, 1080, 1920, Moment::Start); }
BENCHMARK(BM_StartFrame1080x1920)->Unit(benchmark::kMillisecond);

// The recap dims the whole frame behind its card.
void BM_RecapFrame1080x1920(benchmark::State& state) { DrawFrame(state, 1080, 1920, Moment::Recap); }
BENCHMARK(BM_RecapFrame1080x1920)->Unit(benchmark::kMillisecond);

// Building the draw list alone (no pixels).
void BM_GameDrawList1080x1920(benchmark::State& state) {
    Quiet quiet;
    GameSession session(ShippedConfig(), 1080, 1920, 1, true);
    RunTo(session, Moment::Play);
    BenchScene::TimeDrawList(state, session);
}
BENCHMARK(BM_GameDrawList1080x1920)->Unit(benchmark::kMicrosecond);

// The sound effects and the music loop, made in code at start (the music after the first frame).
void BM_MakeMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameSounds::MakeMusic());
}
BENCHMARK(BM_MakeMusic)->Unit(benchmark::kMillisecond);

} // namespace
