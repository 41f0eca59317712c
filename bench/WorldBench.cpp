// The scenery's cost: a drawn frame of a level in play at the phone's reference size with each
// world shown, against the same frame with the scenery put away (the sky alone behind the board).
#include <benchmark/benchmark.h>

#include "app/bot/Bot.h"
#include "app/session/GameSession.h"
#include "bench/BenchScene.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "game/presentation/WorldRandomizer.h"

namespace {

// world: the index shown, or -1 for none.
void DrawWorldFrame(benchmark::State& state, int world) {
    BenchScene::Quiet quiet;
    GameSession session(BenchScene::ShippedConfig(), 1080, 1920, 1, true);
    // A level in play: a few shots fired, pops and falls under way.
    for (int i = 0; i < 20000 && session.Player()->Shots() < 3; ++i) session.Step();
    for (int i = 0; i < 20; ++i) session.Step();
    // The same moment in every variant: the world is chosen last (a level may have ended and
    // the scene reloaded meanwhile, with its own world).
    Helper::WorldRandomizer& worlds = *session.Parts().Worlds;
    if (world >= 0)
        worlds.SetWorld(world);
    else
        worlds.GetNode().SetActive(false);
    Engine::SdlHeadlessTarget target(1080, 1920);
    Engine::DrawList list;
    session.BuildFrame(list);
    target.Draw(list); // the looks are painted once, then blitted
    for (auto _ : state) {
        list.Clear();
        session.BuildFrame(list);
        target.Draw(list);
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}

void BM_FrameWithoutWorld1080x1920(benchmark::State& state) { DrawWorldFrame(state, -1); }
BENCHMARK(BM_FrameWithoutWorld1080x1920)->Unit(benchmark::kMillisecond);

// Arguments: the world shown (night city, reef, grove, dunes).
void BM_FrameWithWorld1080x1920(benchmark::State& state) { DrawWorldFrame(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_FrameWithWorld1080x1920)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
