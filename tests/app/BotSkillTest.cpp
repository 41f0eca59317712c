/*
 * Checks how the bot's two skills differ in aim and in spending. BestShot supplies the planner's
 * choice, and each skill's Aim turns it into a launcher position, with a random generator deciding
 * the casual slips. Fixed seeds make the counts repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/bot/BotSkill.h"
#include "tests/support/BoardCases.h"

namespace {

const BoardGeometry Geometry;
constexpr int R = ToIndex(BubbleColor::Red);

TEST(BotSkill, TheExpertFiresWhereThePlannerSaysAndTheCasualAimSlipsToAColumnBeside) {
    const BoardModel board = ModelOf({"bbbbbbbb", "RR......"}, 22, 14);
    const ShapeModel shape{{{0, 0.5f}, {0, -0.5f}}, {R, R}};
    // The centres of the first and the last column, which bound where the launcher may stand.
    const Engine::Vector2 range{-3.5f, 3.5f};
    const ShotOutcome best = BestShot(board, shape, GoalNeeds(7, 0), Geometry, range);
    ASSERT_TRUE(best.Valid);
    std::mt19937 random(5);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BotSkill::Expert().Aim(best, board, shape, GoalNeeds(7, 0), Geometry, range, random), best.LauncherX);
    std::set<float> offsets;
    for (int i = 0; i < 400; ++i) {
        const float x = BotSkill::Casual().Aim(best, board, shape, GoalNeeds(7, 0), Geometry, range, random);
        // Columns are one unit wide, so a slip of one column shows as an offset of 1 or -1.
        offsets.insert(x - best.LauncherX);
        EXPECT_GE(x, range.x);
        EXPECT_LE(x, range.y);
    }
    // On target, one column aside and two aside, never further.
    EXPECT_TRUE(offsets.count(0.0f));
    EXPECT_TRUE(offsets.count(1.0f) || offsets.count(-1.0f));
    EXPECT_TRUE(offsets.count(2.0f) || offsets.count(-2.0f));
    for (float o : offsets) EXPECT_LE(std::abs(o), 2.0f);
}

TEST(BotSkill, TheCasualPlayerPaysOnlyForCheapBoosters) {
    std::mt19937 random(9);
    int cheap = 0;
    for (int i = 0; i < 200; ++i) {
        // One coin above the casual limit must be refused on every draw.
        EXPECT_FALSE(BotSkill::Casual().MayUseBooster(*BotSkill::Casual().MostBoosterPrice + 1, random));
        EXPECT_TRUE(BotSkill::Expert().MayUseBooster(100000, random));
        // Even a free booster is left to chance, so the count must end strictly between none and
        // all 200.
        cheap += BotSkill::Casual().MayUseBooster(0, random);
    }
    EXPECT_GT(cheap, 0);
    EXPECT_LT(cheap, 200);
    EXPECT_FALSE(BotSkill::Named("good"));
    EXPECT_EQ(BotSkill::Named("casual")->SlipPercent, BotSkill::Casual().SlipPercent);
}

} // namespace
