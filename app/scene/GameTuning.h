#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/ChallengeRange.h"

/// The designers' numbers: what makes a level long or short, easy or hard, and how fast the
/// player climbs the ranks. Kept together so the game is tuned in one place.
namespace GameTuning {

/// One goal range per colour slot (slot 0: bubbles of any colour).
std::vector<ChallengeRange> GoalRanges();
/// Per difficulty (Normal, Hard, VeryHard): factor on every goal.
std::vector<float> DifficultyMultipliers();
/// Per difficulty: the least share of the layout's slots that carry a goal.
std::vector<float> DifficultyGoalShares();
/// Goal rows on screen: the most goals a level can have.
inline constexpr int GoalRows = 4;

/// One rank: its shown name, its badge colour and the XP of its five divisions (none for the top).
struct RankTier {
    std::string Name;
    Engine::Color Badge;
    std::vector<std::int32_t> DivisionXp;
};
/// The seven ranks, lowest first.
std::vector<RankTier> Ranks();
/// Praise shown when a division or rank is reached.
std::vector<std::string> NiceWords();

/// The factor range turning a level's score into XP after a win and after a loss.
inline constexpr Engine::Vector2 WinXpFactor{0.18f, 0.24f};
inline constexpr Engine::Vector2 LossXpFactor{0.06f, 0.1f};

/// Recap stars of a won level: its score per goal bubble (the fewest bubbles that meet its
/// goals) for the second star (x) and the third (y); a popped bubble scores ScorePerBubble
/// times its group's size, so these are ten times the mean group a goal bubble went in.
inline constexpr Engine::Vector2 StarScorePerGoal{80, 150};

/// Launcher: firing speed (units per second), loading and cancel times.
inline constexpr float ShotSpeed = 32;
inline constexpr float SpawnSeconds = 0.16f;
inline constexpr float CancelSeconds = 0.12f;
/// Below the launcher by more than this (units) an aim is cancelled.
inline constexpr float CancelDepth = -1.25f;
/// Booster timings, seconds.
inline constexpr float RotateSeconds = 0.14f;
inline constexpr float SwapSeconds = 0.22f;
inline constexpr float RecolourSeconds = 0.3f;

/// Board: chance of coins for a bubble a goal needed, coins per drop [min, max), row factor.
inline constexpr float CoinChance = 0.35f;
inline constexpr Engine::Vector2Int CoinsPerDrop{1, 4};
inline constexpr Engine::Vector2 RowCoinFactor{1.5f, 2.0f};
/// Level score of a popped bubble per bubble of its group.
inline constexpr float ScorePerBubble = 10;

/// End of level: waits before and after the win or loss event, seconds (win, loss).
inline constexpr Engine::Vector2 PreFinishDelay{0.9f, 0.7f};
inline constexpr Engine::Vector2 PostFinishDelay{0.5f, 0.4f};

} // namespace GameTuning
