#include "app/scene/GameTuning.h"

namespace GameTuning {

std::vector<ChallengeRange> GoalRanges() {
    // Any colour: a base of 16 to 24 plus two thirds to all of the layout, growing a little
    // with each of the first 40 levels; capped so big layouts stay one sitting long.
    const ChallengeRange any{.LimitRange = {16, 24},
                             .CountMultiplier = {0.65f, 1.0f},
                             .ExtraStartingLevel = 40,
                             .ExtraPerLevel = {0.5f, 16},
                             .MaxLimit = {90, 0}};
    // One colour: a base of 8 to 12 plus two thirds to all of that colour's bubbles: the
    // pieces bring more of it.
    const ChallengeRange colour{.LimitRange = {8, 12},
                                .CountMultiplier = {0.6f, 1.0f},
                                .ExtraStartingLevel = 40,
                                .ExtraPerLevel = {0.25f, 8},
                                .MaxLimit = {40, 0}};
    std::vector<ChallengeRange> ranges(7, colour);
    ranges[0] = any;
    return ranges;
}

std::vector<float> DifficultyMultipliers() { return {1.0f, 1.15f, 1.3f}; }

std::vector<float> DifficultyGoalShares() { return {0.3f, 0.5f, 0.7f}; }

std::vector<RankTier> Ranks() {
    // A won level brings about 1000 to 4000 XP: a division every level or two at first, the
    // top rank after some sixty levels.
    return {
        {"Bronze", Engine::Color::Hex(0xD08A4E), {800, 1000, 1200, 1400, 1600}},
        {"Silver", Engine::Color::Hex(0xC8D2E0), {1800, 2000, 2200, 2400, 2600}},
        {"Gold", Engine::Color::Hex(0xFFD23F), {2800, 3100, 3400, 3700, 4000}},
        {"Platinum", Engine::Color::Hex(0x7FF0D8), {4300, 4600, 4900, 5200, 5500}},
        {"Diamond", Engine::Color::Hex(0x7FD8FF), {5800, 6200, 6600, 7000, 7400}},
        {"Master", Engine::Color::Hex(0xC77DFF), {8000, 9000, 10000, 11000, 12000}},
        // The top rank has no divisions: the climb ends there.
        {"Legend", Engine::Color::Hex(0xFF5E7E), {}},
    };
}

std::vector<std::string> NiceWords() { return {"Great!", "Awesome!", "Super!", "Brilliant!", "Fantastic!", "Wow!"}; }

} // namespace GameTuning
