// Fuzz target of the stored settings as the game finds them: any values under the keys the
// game reads (an edited or damaged save), then the start of a shipped level played by the bot. Nothing may
// crash, overflow, hang or log an error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/scene/LevelAssembly.h"
#include "fuzz/FuzzGame.h"

namespace {

// Every key the game reads: player data, rank, bests, switches, shop selections, some unlock
// markers and the upgrade panels' levels.
constexpr std::array<std::string_view, 21> Keys = {
    "Level",
    "Coins",
    "Diamonds",
    "XP",
    "Rank",
    "Division",
    "BestScore",
    "BestTime",
    "Music",
    "Sound",
    "Haptics",
    "Outfit",
    "Hat",
    "Color",
    "Rocket",
    "Hat2",
    "Outfit1",
    "Rocket3",
    "CoinChanceUpgrade",
    "CoinAmountUpgrade",
    "DiamondChanceUpgrade",
};

std::shared_ptr<const Vantorel::LevelMap::LevelListFile> ShippedLevels() {
    static const auto levels = [] {
        auto loaded = LoadLevelFiles(std::filesystem::path(POPGRID_DATA_DIR) / "levels", SceneLayout::Geometry());
        if (!loaded) std::abort();
        return std::make_shared<const Vantorel::LevelMap::LevelListFile>(std::move(loaded.Value()));
    }();
    return levels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::GameSlate slate;
    // Records of five bytes: a key, then a 32-bit value (little end first); a key byte with its
    // top bit set stores the value's decimal text under the key instead (a value of the wrong kind).
    std::uint32_t seed = 1;
    for (std::size_t at = 0; at + 5 <= size; at += 5) {
        const std::string key(Keys[data[at] % Keys.size()]);
        std::int32_t value = 0;
        std::memcpy(&value, data + at + 1, sizeof value);
        if (data[at] & 0x80)
            slate.Store().SetString(key, std::to_string(value));
        else
            slate.Store().SetInt(key, value);
        seed = seed * 31 + static_cast<std::uint32_t>(value);
    }
    // Twenty seconds of play reach the shots, the rewards and the stored writes.
    Fuzz::PlayOneLevel(ShippedLevels(), seed, 60 * 20, false);
    return 0;
}
