#pragma once
// A clean slate for a game test: fresh in-memory stored settings, a recording sound backend and
// analytics recorder, reset game time, random generator and the flags that cross scene
// reloads. Everything is put back when it goes out of scope.
#include <memory>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/RecordingAnalytics.h"
#include "engine/storage/Settings.h"
#include "game/presentation/WorldRandomizer.h"
#include "game/progress/LevelMap.h"

namespace TestSupport {

class GameTestEnvironment {
public:
    GameTestEnvironment()
        : _previousStore(Engine::Settings::SetStore(std::make_unique<Engine::MemorySettingsStore>())),
          _sound(&Engine::RecordingSoundBackend::Install()) {
        auto analytics = std::make_unique<Engine::RecordingAnalytics>();
        _analytics = analytics.get();
        _previousAnalytics = Engine::Analytics::Set(std::move(analytics));
        Engine::Time::Reset();
        Engine::Random::ClearScript();
        Engine::Random::InitState(12345);
        Vantorel::LevelMap::LevelMap::NewLevel = false;
        Helper::WorldRandomizer::Reset();
    }
    ~GameTestEnvironment() {
        Engine::Settings::SetStore(std::move(_previousStore));
        Engine::Analytics::Set(std::move(_previousAnalytics));
        Engine::Sound::SetBackend(nullptr);
        Engine::Time::Reset();
        Engine::Random::ClearScript();
        Vantorel::LevelMap::LevelMap::NewLevel = false;
        Helper::WorldRandomizer::Reset();
    }
    GameTestEnvironment(const GameTestEnvironment&) = delete;
    GameTestEnvironment& operator=(const GameTestEnvironment&) = delete;

    /// Every sound call since the start.
    Engine::RecordingSoundBackend& Sound() const { return *_sound; }
    /// Every analytics report since the start.
    Engine::RecordingAnalytics& Analytics() const { return *_analytics; }

private:
    std::unique_ptr<Engine::ISettingsStore> _previousStore;
    std::unique_ptr<Engine::IAnalytics> _previousAnalytics;
    Engine::RecordingSoundBackend* _sound;
    Engine::RecordingAnalytics* _analytics = nullptr;
};

} // namespace TestSupport
