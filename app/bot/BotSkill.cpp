/*
 * Turns the planner's best shot into the one a player of this skill fires, and decides whether a
 * booster is used. Both draw from the caller's random generator, and a settled case skips its
 * draw, so changing a percentage also shifts the draws that follow.
 */
#include "app/bot/BotSkill.h"

#include <algorithm>

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    if (name == "expert") return Expert();
    if (name == "casual") return Casual();
    return std::nullopt;
}

bool BotSkill::MayUseBooster(int price, std::mt19937& random) const {
    if (MostBoosterPrice && price > *MostBoosterPrice) return false;
    return BoosterPercent >= 100 || std::uniform_int_distribution<int>(0, 99)(random) < BoosterPercent;
}

float BotSkill::Aim(const ShotOutcome& best, const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
                    const BoardGeometry& geometry, Engine::Vector2 launcherRange, std::mt19937& random) const {
    if (!best.Valid) return 0;
    if (SlipPercent <= 0 || std::uniform_int_distribution<int>(0, 99)(random) >= SlipPercent) return best.LauncherX;
    float side = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? -1.0f : 1.0f;
    if (FarSlipPercent > 0 && std::uniform_int_distribution<int>(0, 99)(random) < FarSlipPercent) side *= 2;
    float low = 0, high = 0;
    for (const Engine::Vector2& o : shape.Offsets) {
        low = std::min(low, o.x);
        high = std::max(high, o.x);
    }
    // With side -2 this tries two columns left, then two right, and falls back to the best shot.
    for (float s : {side, -side}) {
        const float x = best.LauncherX + s;
        // Offsets from -1 and a range from -4 need x of at least -3.
        if (x < launcherRange.x - low - 1e-3f || x > launcherRange.y - high + 1e-3f) continue;
        if (SimulateShot(board, shape, needs, geometry, x).Valid) return x;
    }
    return best.LauncherX;
}
