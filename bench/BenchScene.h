#pragma once
// What the scene benchmarks share: the shipped game's config, a quiet, in-memory run, and a
// frame drawn with the software renderer.
#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/scene/GameConfig.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/storage/ISettingsStore.h"

class GameSession;

namespace BenchScene {

/// The shipped level files and tuning (read once).
GameConfig ShippedConfig();

/// A fresh save in memory and a quiet log while it lives.
struct Quiet {
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    std::unique_ptr<Engine::ISettingsStore> previous;
    Engine::Log::Sink sink;
};

/// Pixels of a session's frames: each `Draw` builds the session's draw list anew and draws it.
struct DrawnFrame {
    DrawnFrame(int width, int height) : target(width, height) {}
    /// Draws what session shows now; returns the number of draw commands.
    std::size_t Draw(GameSession& session);
    Engine::SdlHeadlessTarget target;
    Engine::DrawList list;
};

/// Times building the session's draw list (no pixels), as it stands now.
void TimeDrawList(benchmark::State& state, GameSession& session);

} // namespace BenchScene
