#pragma once
#include <optional>
#include <random>
#include <string_view>

#include "app/bot/BotPlanner.h"

struct BoosterDefinition;

/// How well the bot plays. `Expert` is the careful planner: it weighs every column for the
/// piece, its turns and the waiting piece, and uses the boosters by their rules. `Casual` plays
/// as an average person: it looks only at the piece as it comes (no turning or swapping to find
/// a better landing), its aim now and then slips a column aside, and it reaches for a booster
/// only when it is cheap.
struct BotSkill {
    /// Look at the piece's turns and at the waiting piece before firing.
    bool LooksAhead = true;
    /// Chance in percent, per shot, that the aim slips a column to a side, and, of those, that
    /// it slips two.
    int SlipPercent = 0;
    int FarSlipPercent = 0;
    /// Chance in percent that a booster the rules would use is used (100: always).
    int BoosterPercent = 100;
    /// The dearest booster (in coins) this player pays for; none: any price.
    std::optional<int> MostBoosterPrice;

    static BotSkill Expert() { return {}; }
    static BotSkill Casual() {
        return {
            .LooksAhead = false, .SlipPercent = 50, .FarSlipPercent = 30, .BoosterPercent = 50, .MostBoosterPrice = 60};
    }
    /// "expert" or "casual"; nothing for another name.
    static std::optional<BotSkill> Named(std::string_view name);

    /// Whether to use a booster the rules would use now, at price coins (0: free).
    bool MayUseBooster(int price, std::mt19937& random) const;
    /// Where the shot goes: the best shot's launcher x, or, when the aim slips, the launcher x
    /// one (or two) columns to a side where the shot can be fired.
    float Aim(const ShotOutcome& best, const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
              const BoardGeometry& geometry, Engine::Vector2 launcherRange, std::mt19937& random) const;
};
