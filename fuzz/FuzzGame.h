#pragma once
// What the game's fuzz targets share: a clean slate for each input (in-memory stored settings,
// recorded sound, a log that drops the plain lines) and one level played by the bot.
#include <cstdint>
#include <memory>
#include <string>

#include "app/scene/GameConfig.h"
#include "engine/storage/MemorySettingsStore.h"

namespace Fuzz {

/// Installs fresh in-memory settings, a recording sound backend and a log that keeps warnings and errors only for one input;
/// puts the previous ones back when it goes.
class GameSlate {
public:
    GameSlate();
    ~GameSlate();
    GameSlate(const GameSlate&) = delete;
    GameSlate& operator=(const GameSlate&) = delete;

    /// The stored settings the game reads for this input.
    Engine::MemorySettingsStore& Store() { return *_store; }

private:
    Engine::MemorySettingsStore* _store = nullptr;
};

/// Lets the bot play one level of levels (the stored level's record) to its recap and on
/// through the recap's button, for at most mostFrames frames. Aborts the process (a finding)
/// when the game logs an error, and when the level has not ended by then if it must end.
void PlayOneLevel(std::shared_ptr<const Vantorel::LevelMap::LevelListFile> levels, std::uint32_t seed,
                  std::uint64_t mostFrames, bool mustEnd);

/// A new empty folder under the temporary folder, made once per process and emptied per call.
const std::string& ScratchFolder();

} // namespace Fuzz
