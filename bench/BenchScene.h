#pragma once
// What the scene benchmarks share: the shipped game's config and a quiet, in-memory run.
#include <memory>

#include "app/scene/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/storage/ISettingsStore.h"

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

} // namespace BenchScene
