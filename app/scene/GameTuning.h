#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/BubbleColor.h"
#include "game/board/ChallengeRange.h"
#include "game/economy/GiftItem.h"
#include "game/flow/LevelLoader.h"

/// The designers' numbers: what makes a level long or short, easy or hard, and how fast the
/// player climbs the ranks. The numbers live in data/tuning.txt (read at start with
/// `LoadTuningFile`); this struct is what the file fills, and the scene assembly hands its
/// fields to the components. A default-made struct holds no tuning, only the shape of it.
struct GameTuning {
    // Board (file section [board]).
    /// Least number of one colour's bubbles, joined across cell sides, that pop together.
    int SequenceSize = 0;
    /// Spin of a falling bubble and its gravity scale, drawn from [x, y].
    Engine::Vector2 DropTorque;
    Engine::Vector2 DropGravity;
    /// Seconds before a listed bubble pops, and extra seconds per world unit from the first
    /// listed bubble, each drawn from [x, y].
    Engine::Vector2 PopDelay;
    Engine::Vector2 PopDelayPerUnit;
    /// Chance in [0, 1] of coins for a bubble a goal needed; coins per drop [x, y); the factor
    /// on a full row's coins, drawn from [x, y].
    float CoinChance = 0;
    Engine::Vector2Int CoinsPerDrop;
    Engine::Vector2 RowCoinFactor;
    /// Level score of a popped bubble per bubble of its group.
    float ScorePerBubble = 0;
    /// How far below the top row the pack booster reaches, in cells.
    int LineDepth = 0;

    // Launcher (section [launcher]).
    /// The firing impulse; the shapes weigh 1 kilogram, so it is their launch speed (units per
    /// second).
    float ShotSpeed = 0;
    /// Seconds for the next shape to load and for the launcher to glide home after a cancel.
    float SpawnSeconds = 0;
    float CancelSeconds = 0;
    /// Below the launcher by more than this (a negative number of units) an aim is cancelled.
    float CancelDepth = 0;

    // Boosters (section [boosters]): seconds of a turn, a swap and the recolour pulse.
    float RotateSeconds = 0;
    float SwapSeconds = 0;
    float RecolourSeconds = 0;
    /// Coins each booster costs, by `ShooterBooster` value (keys named by its definition).
    std::vector<int> BoosterPrices;

    // Shop (section [shop]): per kind (Outfit, Hat, Color, Rocket) the price and the opening
    // level (stored level, from 0) of each of its six items; the rockets cost diamonds, the
    // rest coins. The quick buy: diamonds paid and coins given.
    std::vector<std::vector<int>> ShopPrices;
    std::vector<std::vector<int>> ShopLevels;
    int QuickBuyDiamonds = 0;
    int QuickBuyCoins = 0;

    // Upgrades (section [upgrades]): the value (percent) and price of each level, the same for
    // the three upgrades, and the stored level each opens at (coin chance, coin amount,
    // diamond chance).
    std::vector<int> UpgradeValues;
    std::vector<int> UpgradeCosts;
    std::vector<int> UpgradeLocks;

    // End of level (section [flow]): waits before and after the win or loss event, seconds
    // (x after a win, y after a loss).
    Engine::Vector2 PreFinishDelay;
    Engine::Vector2 PostFinishDelay;

    // Goals (section [goals]).
    /// One goal range per colour slot (slot 0: bubbles of any colour; the colours share one).
    std::vector<ChallengeRange> GoalRanges;
    /// Per difficulty (Normal, Hard, VeryHard): factor on every goal, and the least share of
    /// the layout's slots that carry a goal.
    std::vector<float> DifficultyMultipliers;
    std::vector<float> DifficultyGoalShares;
    /// Goal rows on screen: the most goals a level can have (a layout constant, not tuning).
    static constexpr int GoalRows = 4;

    // Ranks and XP (sections [ranks] and [xp]).
    /// One rank: its shown name, its badge colour and the XP of its divisions (none for the top).
    struct RankTier {
        std::string Name;
        Engine::Color Badge;
        std::vector<std::int32_t> DivisionXp;
    };
    /// The seven ranks, lowest first. Names and badges are the look; the file gives the XP of
    /// the five divisions of every rank below the top one.
    std::vector<RankTier> Ranks = RankLooks();
    /// The factor range turning a level's score into XP after a win and after a loss.
    Engine::Vector2 WinXpFactor;
    Engine::Vector2 LossXpFactor;
    /// XP of one star on the leaderboard recap (before the factor).
    int XpPerStar = 0;

    // Leaderboard (section [leaderboard]).
    /// A board's lifetime: days, hours, minutes.
    int LeaderboardReset[3] = {0, 0, 0};
    /// Score drop between generated rows, drawn from [x, y).
    Engine::Vector2Int LeaderboardScoreStep;
    /// Largest score step between rows put on top in a climb, and the most rows put on top.
    int LeaderboardMaxJump = 0;
    int LeaderboardMaxPlaces = 0;
    /// Seconds: before a climb, of a count-up alone, of a climb's count-up, of a climb's scroll.
    float LeaderboardStartDelay = 0;
    float LeaderboardScoreSeconds = 0;
    float LeaderboardClimbSeconds = 0;
    float LeaderboardScrollSeconds = 0;
    /// Bounds of the scroll time of one place, seconds.
    Engine::Vector2 LeaderboardPlaceSeconds;

    // Recap stars (section [stars]).
    /// A won level's score per goal bubble (the fewest bubbles that meet its goals) for the
    /// second star (x) and the third (y).
    Engine::Vector2 StarScorePerGoal;

    // Gifts (section [gift]).
    /// The gift kinds, one per currency in `GiftType` order (coins, diamonds): amount range,
    /// level bonus and its last level, limit and multiple.
    std::vector<Vantorel::Gift::GiftItem> Gifts{{._type = Vantorel::Gift::GiftType::Coins},
                                                {._type = Vantorel::Gift::GiftType::Diamonds}};
    /// Seconds from opening a gift to its reward, and from the reward to the panel closing.
    float GiftOpenSeconds = 0;
    float GiftCollectSeconds = 0;

    // Roulette (section [roulette]).
    /// Needle cycles per second.
    float RouletteSpeed = 0;
    /// The needle's travel (0 to 1) at the start, the middle and the end of a cycle, joined smoothly.
    std::vector<float> RouletteSwing;
    /// The needle's angle in degrees at travel 0 and at travel 1.
    Engine::Vector2 RouletteAngles;
    /// Ascending travel thresholds of x1 to x5 (the dial's segments end there).
    std::vector<float> RouletteThresholds;
    /// The multipliers the dial offers.
    static constexpr int RouletteSegments = 5;

    /// The ranks' names and badge colours, lowest first, without division XP.
    static std::vector<RankTier> RankLooks();
    // Start screen (section [start]): the stored level (0-based) from which a tab opens.
    int ShopLevel = 0;
    int UpgradesLevel = 0;

    // Worlds (section [world]): the first stored level (from 0) at which the scenery may
    // change, and the chance of a change added every level it stays (also its lowest chance).
    int WorldChangeMinLevel = 0;
    float WorldChangeRatio = 0;
    /// Praise shown when a division or rank is reached.
    static std::vector<std::string> NiceWords();
};

/// Parses the tuning file's text. fileName only names the file in faults. Every key must be
/// given once; an unknown key, a missing key, a bad number, a wrong count of numbers or a number
/// out of its range is a fault with the file's name and line. Never throws.
Vantorel::LevelMap::LevelFileResult<GameTuning> ParseTuning(std::string_view text, std::string_view fileName);

/// Reads and parses a tuning file (data/tuning.txt).
Vantorel::LevelMap::LevelFileResult<GameTuning> LoadTuningFile(const std::filesystem::path& path);
