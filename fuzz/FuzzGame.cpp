/*
 * Gives each fuzz input its own engine state and plays one level with the bot. GameSlate swaps
 * process-wide services on construction and its destructor puts the earlier settings store and log
 * sink back, so it should outlive the play it covers. PlayOneLevel turns a failed run into an
 * abort, which is how a fuzzer notices it.
 */
#include "fuzz/FuzzGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/bot/BotRun.h"
#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/LevelMap.h"

namespace Fuzz {

namespace {
// Shared by all slates, so only one may live at a time: a second would overwrite what the first
// saved.
std::unique_ptr<Engine::ISettingsStore> previousStore;
Engine::Log::Sink previousSink;
} // namespace

GameSlate::GameSlate() {
    auto store = std::make_unique<Engine::MemorySettingsStore>();
    // Taken before the move: Settings owns the store from then on, and this pointer is good only
    // while the store lives.
    _store = store.get();
    previousStore = Engine::Settings::SetStore(std::move(store));
    Engine::RecordingSoundBackend::Install();
    Engine::Time::Reset();
    Engine::Random::ClearScript();
    Vantorel::LevelMap::LevelMap::NewLevel = false;
    previousSink = Engine::Log::SetSink([](Engine::Log::Level level, std::string_view line) {
        if (level != Engine::Log::Level::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

GameSlate::~GameSlate() {
    Engine::Log::SetSink(std::move(previousSink));
    Engine::Settings::SetStore(std::move(previousStore));
    Engine::Sound::SetBackend(nullptr);
    Engine::Time::Reset();
}

void PlayOneLevel(std::shared_ptr<const Vantorel::LevelMap::LevelListFile> levels, std::uint32_t seed,
                  std::uint64_t mostFrames, bool mustEnd) {
    // Read from disk on the first call only and shared by later inputs; a tuning file that does
    // not load aborts.
    static const std::shared_ptr<const GameTuning> tuning = [] {
        auto loaded = LoadTuningFile(std::filesystem::path(POPGRID_DATA_DIR) / "tuning.txt");
        if (!loaded) std::abort();
        return std::make_shared<const GameTuning>(std::move(loaded.Value()));
    }();
    GameConfig config;
    config.Levels = std::move(levels);
    config.Tuning = tuning;
    GameSession session(config, 540, 960, seed, true);
    BotRunOptions options;
    options.Levels = 1;
    options.MostFramesPerLevel = mostFrames;
    const BotRunResult result = RunBot(session, options);
    // Without mustEnd, a failure that logged no errors is accepted, such as a level still running
    // when its frames are used up.
    if (result.Failed && (mustEnd || !result.Errors.empty())) {
        std::fprintf(stderr, "fuzz: the level failed: %s\n", result.Failure.c_str());
        for (const std::string& line : result.Errors) std::fprintf(stderr, "fuzz: logged: %s\n", line.c_str());
        std::abort();
    }
}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "popgrid-fuzz-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern then holds the
        // real path.
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

} // namespace Fuzz
