/*
 * Draws goals from per-slot bubble counts and follows them to completion as bubbles are
 * registered. Slot 0 stands for any colour; GenerateTargets picks the goal slots and their
 * targets, ApplyChallenges puts them on the rows, and RegisterBubble raises the counts, updates
 * the rows and completes the challenge. A typical test calls Build, changes the tuning, seeds or
 * scripts the random numbers, then calls Generate and ApplyChallenges before it registers a
 * bubble. Random numbers, time and the sound backend are global, so the fixture prepares them for
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/Challenge.h"
#include "game/presentation/Audio.h"

using Vantorel::LevelMap::LevelDifficulty;

namespace {

// The goal sound and the completion sound are told apart by their haptic presets, which the
// audio player plays whether or not the record has a clip.
constexpr Engine::HapticPreset GoalHaptic = Engine::HapticPreset::Success;
constexpr Engine::HapticPreset CompletionHaptic = Engine::HapticPreset::HeavyImpact;

// A goals panel with `rows` goal rows (canvas group; icon image on child 0, count text on
// child 1), an audio player and a challenge whose tuning the test fills in.
class ChallengeTest : public ::testing::Test {
protected:
    // The fixed seed makes draws that a test neither seeds nor scripts come out the same on every
    // run.
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Random::InitState(7);
        sounds = &Engine::RecordingSoundBackend::Install();
    }
    // A failing test can leave scripted numbers behind, and they must not reach the next test. The
    // scene is still alive here, because gtest destroys the fixture's members after TearDown.
    void TearDown() override {
        Engine::Random::ClearScript();
        Engine::Sound::SetBackend(nullptr);
    }

    // May be called again within a test: the new scene replaces the old one, and `challenge`,
    // `grid_` and `pivot_` are pointed into it. Tuning has to be set after Build, since it belongs
    // to the new challenge.
    void Build(int rows) {
        scene = std::make_unique<Engine::Scene>("Challenge", [this, rows](Engine::Scene& s) {
            s.CreateNode("Audio").AddComponent<Master::Audio>();
            Engine::Node& pivot = s.CreateNode("Goals");
            pivot.AddComponent<Engine::RectTransform>();
            // Starts hidden, so that a test can see GenerateChallenge show it.
            pivot.SetActive(false);
            Engine::Node& grid = pivot.AddChild("Grid");
            grid.AddComponent<Engine::RectTransform>();
            for (int i = 0; i < rows; ++i) {
                Engine::Node& row = grid.AddChild("Row" + std::to_string(i));
                row.AddComponent<Engine::RectTransform>();
                row.AddComponent<Engine::CanvasGroup>();
                Engine::Node& icon = row.AddChild("Icon");
                icon.AddComponent<Engine::RectTransform>();
                icon.AddComponent<Engine::Image>();
                Engine::Node& count = row.AddChild("Count");
                count.AddComponent<Engine::RectTransform>();
                count.AddComponent<Engine::Text>();
            }
            challenge = s.CreateNode("Challenge").AddComponentWith<Challenge>([&](Challenge& c) {
                c._challengePivot = &pivot;
                c._challengeGrid = &grid;
                c._difficultyMultiplier = {1.0f, 1.5f, 2.0f};
                // A share of 1 makes a goal of each candidate slot, so by default the goals do not
                // depend on the draw while there are rows enough.
                c._difficultyChallenges = {1.0f, 1.0f, 1.0f};
                // Equal ends fix the base at 10 whatever is drawn, and the cap of 1000 keeps the
                // redraw out of tests that do not ask for it.
                c._challengeRanges.assign(BubbleColorCount,
                                          ChallengeRange{.LimitRange = {10, 10}, .MaxLimit = {1000, 0}});
                // Each slot gets its own sprite name and red value, so an icon tells which slot
                // its row shows: slot 3 has "goal3" and a red of 0.3.
                for (int slot = 0; slot < BubbleColorCount; ++slot) {
                    c._challengeSprites.push_back("goal" + std::to_string(slot));
                    c._challengeColors.push_back(Engine::Color{0.1f * static_cast<float>(slot), 0.5f, 1, 1});
                }
                c._challengeSound.Haptic = GoalHaptic;
                c._completionSound.Haptic = CompletionHaptic;
            });
            grid_ = &grid;
            pivot_ = &pivot;
        });
        scene->Build();
    }

    // Draws goals from a count array with the challenge's current tuning.
    std::vector<int> Generate(const std::vector<int>& counts, int level = 0,
                              LevelDifficulty difficulty = LevelDifficulty::Normal) {
        // GenerateTargets is called directly here, so the targets are stored and the challenge
        // reopened by hand. Tests that read the rows call ApplyChallenges afterwards.
        challenge->_currentTarget = challenge->GenerateTargets(level, counts, difficulty);
        challenge->IsCompleted = false;
        return challenge->_currentTarget;
    }

    // `i` is a row, not a slot: row i shows slot _currentTypes[i], so with goals on slots 0, 1 and
    // 3 the last one is in row 2.
    Engine::Node& Row(int i) const { return *grid_->Child(i); }
    std::string RowText(int i) const { return Row(i).Child(1)->GetComponent<Engine::Text>()->GetText(); }
    bool RowInteractable(int i) const { return Row(i).GetComponent<Engine::CanvasGroup>()->Interactable(); }
    int Count(std::vector<Engine::HapticPreset> const& list, Engine::HapticPreset p) const {
        int n = 0;
        for (auto h : list) n += h == p;
        return n;
    }

    Engine::RecordingSoundBackend* sounds = nullptr;
    std::unique_ptr<Engine::Scene> scene;
    // These pointers lead into `scene` and are not owned; they hold until the next Build.
    Challenge* challenge = nullptr;
    Engine::Node* grid_ = nullptr;
    Engine::Node* pivot_ = nullptr;
};

// Half of three candidates is 1.5, raised to 2, and the draw from [2, 3) can give nothing else.
// With no share the draw starts at 0 and stops at 2, one short of the three candidates. The number
// of rows caps the result in both kinds of case.
TEST_F(ChallengeTest, GoalCountFollowsTheCandidateSlotsTheShareAndTheRows) {
    struct Case {
        const char* Name;
        std::vector<int> Counts;
        float Share;
        int Rows;
        // The smallest and largest goal count seen over the seeds. Both have to occur; they are
        // not just bounds.
        int Least, Most;
    };
    const Case cases[] = {
        // Two colours: slots 0, 1 and 3 are the candidates.
        {"half of three slots asks for exactly two", {5, 3, 0, 2, 0, 0, 0}, 0.5f, 5, 2, 2},
        {"a share of one sets every slot", {5, 3, 0, 2, 0, 0, 0}, 1.0f, 5, 3, 3},
        {"no share draws from zero up to two", {5, 3, 0, 2, 0, 0, 0}, 0.0f, 5, 0, 2},
        {"two rows cap four candidates", {9, 3, 4, 2, 0, 0, 0}, 1.0f, 2, 2, 2},
        {"two rows cap any draw", {9, 3, 4, 2, 0, 0, 0}, 0.0f, 2, 0, 2},
        {"a share above one sets every slot", {5, 3, 0, 2, 0, 0, 0}, 1.5f, 5, 3, 3},
        {"an empty layout has no candidates", {0, 0, 0, 0, 0, 0, 0}, 1.0f, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows are made with the scene, so each case needs a new one.
        Build(c.Rows);
        challenge->_difficultyChallenges = {c.Share, c.Share, c.Share};
        // Both start outside the possible counts, so the first seed replaces them.
        int least = 99, most = -1;
        for (int seed = 0; seed < 60; ++seed) {
            Engine::Random::InitState(static_cast<std::uint64_t>(seed));
            Generate(c.Counts);
            const std::vector<int>& types = challenge->_currentTypes;
            const int k = static_cast<int>(types.size());
            least = std::min(least, k);
            most = std::max(most, k);
            for (size_t i = 0; i < types.size(); ++i) {
                EXPECT_GT(c.Counts[static_cast<size_t>(types[i])], 0) << "goal on an empty slot";
                if (i > 0) {
                    EXPECT_LT(types[i - 1], types[i]) << "goal slots ascending";
                }
            }
        }
        EXPECT_EQ(least, c.Least);
        EXPECT_EQ(most, c.Most);
    }
}

TEST_F(ChallengeTest, DrawsShuffleKeysThenCountThenPerGoalValuesInThatOrder) {
    Build(5);
    challenge->_difficultyChallenges = {0.5f, 0.5f, 0.5f};
    challenge->_challengeRanges[1] = {.LimitRange = {10, 20}, .CountMultiplier = {0, 1}, .MaxLimit = {12, 0}};
    challenge->_challengeRanges[3] = {.LimitRange = {10, 20}, .CountMultiplier = {0, 1}, .MaxLimit = {100, 0}};
    // The keys sort upwards: 0.1, 0.5, 0.9 puts slot 1 first, then 3, then 0, and a count of 2
    // takes the first two. Slot 1 starts from 10 + 0.5 x 10 = 15, and its redraw gives 12 + 0.25 x
    // 8 = 14.
    Engine::Random::Script({
        0.9, 0.1, 0.5, // keys of slots 0, 1, 3: shuffled to 1, 3, 0
        0.0,           // goal count in [2, 3)
        0.5, 1.0,      // slot 1: base 15, + 1 x 3 = 18, above the cap of 12 ...
        0.25,          // ... so redrawn from [12, 20]: 14
        0.0, 0.5,      // slot 3: base 10, + 0.5 x 2 = 11
    });
    const std::vector<int> targets = Generate({5, 3, 0, 2, 0, 0, 0});
    // A skipped draw, such as a missing redraw, would leave a number over and shift the values
    // meant for slot 3.
    EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
    EXPECT_EQ(challenge->_currentTypes, (std::vector<int>{1, 3}));
    EXPECT_EQ(targets, (std::vector<int>{0, 14, 0, 11, 0, 0, 0}));
    EXPECT_EQ(challenge->_currentCount, std::vector<int>(BubbleColorCount, 0));
}

TEST_F(ChallengeTest, TargetIsTheDrawTimesTheDifficultyRoundedUp) {
    struct Case {
        const char* Name;
        ChallengeRange Range;
        int Level;
        float Multiplier;
        // Fractions of the range they are drawn from: 0.5 on 10 to 20 gives 15. The third number
        // is there only where the cap is passed.
        std::vector<double> Draws; // base, count factor[, redraw]
        int Target;
    };
    const ChallengeRange plain{.LimitRange = {10, 20}, .MaxLimit = {100, 0}};
    // The bonus is 2 per level, at most 5, and goes to levels below 10. Level 4 would earn 8, is
    // held to 5 and ends at 10 + 5 = 15.
    const ChallengeRange bonus{
        .LimitRange = {10, 10}, .ExtraStartingLevel = 10, .ExtraPerLevel = {2, 5}, .MaxLimit = {100, 0}};
    const ChallengeRange capped{.LimitRange = {30, 40}, .CountMultiplier = {10, 10}, .MaxLimit = {50, 0}};
    const Case cases[] = {
        {"lowest base x 1.5", plain, 0, 1.5f, {0, 0}, 15},
        {"highest base x 1.5", plain, 0, 1.5f, {1, 0}, 30},
        {"15 x 1.5 = 22.5 rounds up", plain, 0, 1.5f, {0.5, 0}, 23},
        {"10.1 rounds up to 11", plain, 0, 1.0f, {0.01, 0}, 11},
        {"level 0 has no bonus to give", bonus, 0, 1.0f, {0, 0}, 10},
        {"level 1 adds 2", bonus, 1, 1.0f, {0, 0}, 12},
        {"level 4 adds 8 capped to 5", bonus, 4, 1.0f, {0, 0}, 15},
        {"level 9 still adds the cap", bonus, 9, 1.0f, {0, 0}, 15},
        {"level 10 adds nothing", bonus, 10, 1.0f, {0, 0}, 10},
        {"level 25 adds nothing", bonus, 25, 1.0f, {0, 0}, 10},
        // 30 + 10 x 4 = 70 passes 50: redrawn between 50 and 40 (the range runs downwards).
        {"redraw at its start", capped, 0, 1.0f, {0, 0, 0}, 50},
        {"redraw at its end", capped, 0, 1.0f, {0, 0, 1}, 40},
        {"redraw halfway", capped, 0, 1.0f, {0, 0, 0.5}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(5);
        // The same multiplier for every difficulty, so the result does not hang on which one
        // Generate passes.
        challenge->_difficultyMultiplier = {c.Multiplier, c.Multiplier, c.Multiplier};
        challenge->_challengeRanges[1] = c.Range;
        // Numbers left over from a failed case would be drawn first and shift this one.
        Engine::Random::ClearScript();
        // One candidate (slot 1 only, four bubbles): one key, no goal-count draw (1 of [1, 1)).
        Engine::Random::Script({0.5});
        // Relies on Script adding to what is queued: the base, the factor and any redraw follow
        // the key.
        for (double d : c.Draws) Engine::Random::Script({d});
        const std::vector<int> targets = Generate({0, 4, 0, 0, 0, 0, 0}, c.Level);
        EXPECT_EQ(Engine::Random::ScriptedRemaining(), 0);
        EXPECT_EQ(targets[1], c.Target);
    }
}

TEST_F(ChallengeTest, GenerateChallengeShowsOneRowPerGoalFromTheLayoutCounts) {
    Build(5);
    // A layout of three blue and two red bubbles: goals on slots 0, 1 and 3.
    auto layout = Engine::Node::NewTemplate("Layout");
    // GenerateChallenge counts the bubbles of this area itself, where the other tests hand
    // Generate a finished count array.
    auto* area = layout->AddComponent<BubbleArea>();
    for (BubbleColor color :
         {BubbleColor::Blue, BubbleColor::Red, BubbleColor::Blue, BubbleColor::Red, BubbleColor::Blue})
        layout->AddChild("B").AddComponentWith<Bubble>([color](Bubble& b) { b._bubbleColor = color; });
    // Three different multipliers, so the "20" expected below can only come from the one for Hard.
    challenge->_difficultyMultiplier = {1.0f, 2.0f, 3.0f};
    challenge->GenerateChallenge(3, *area, LevelDifficulty::Hard);

    EXPECT_TRUE(pivot_->ActiveSelf());
    ASSERT_EQ(challenge->_currentTypes, (std::vector<int>{0, 1, 3}));
    // Five rows for three goals: the last two have to be hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(i).ActiveSelf(), i < 3) << "row " << i;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int slot = challenge->_currentTypes[static_cast<size_t>(i)];
        const auto* icon = Row(i).Child(0)->GetComponent<Engine::Image>();
        EXPECT_EQ(icon->Picture(), "goal" + std::to_string(slot));
        EXPECT_FLOAT_EQ(icon->GetColor().r, 0.1f * static_cast<float>(slot));
        EXPECT_EQ(RowText(i), "20"); // 10 x the Hard multiplier
        EXPECT_TRUE(RowInteractable(i));
    }
    EXPECT_FALSE(challenge->IsCompleted);
}

TEST_F(ChallengeTest, ReachedGoalShowsNoNumberAndIsNotInteractable) {
    Build(3);
    // Blue's target is the smallest and the any-colour target far off, so blue's goal is reached
    // while the other two stay open.
    challenge->_challengeRanges[1].LimitRange = {2, 2};
    challenge->_challengeRanges[3].LimitRange = {3, 3};
    challenge->_challengeRanges[0].LimitRange = {40, 40};
    Generate({5, 3, 0, 2, 0, 0, 0});
    challenge->ApplyChallenges();
    ASSERT_EQ(challenge->_currentTypes, (std::vector<int>{0, 1, 3}));

    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Blue));
    EXPECT_EQ(RowText(1), "1");
    EXPECT_EQ(Count(sounds->Haptics, GoalHaptic), 0);
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Blue));
    // A reached goal shows an empty text, not "0".
    EXPECT_EQ(RowText(1), "");
    EXPECT_FALSE(RowInteractable(1));
    EXPECT_EQ(Count(sounds->Haptics, GoalHaptic), 1);
    // Past its own target a blue bubble still counts for the any-colour goal.
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Blue));
    EXPECT_EQ(RowText(1), "");
    // Three blues have counted here too: 40 - 3 = 37.
    EXPECT_EQ(RowText(0), "37");
    EXPECT_TRUE(RowInteractable(0));
    EXPECT_EQ(Count(sounds->Haptics, GoalHaptic), 1);
    EXPECT_FALSE(challenge->IsCompleted);
}

TEST_F(ChallengeTest, RemainingCountsDownToZeroAndNeverBelow) {
    Build(3);
    challenge->_challengeRanges[0].LimitRange = {4, 4};
    challenge->_challengeRanges[1].LimitRange = {2, 2};
    Generate({4, 4, 0, 0, 0, 0, 0});
    challenge->ApplyChallenges();
    ASSERT_EQ(challenge->_currentTypes, (std::vector<int>{0, 1}));
    EXPECT_EQ(challenge->Remaining(0), 4);
    EXPECT_EQ(challenge->Remaining(1), 2);
    // Each blue counts on both slots: 4 - 3 leaves 1 for any colour, while 2 - 3 would be -1 and
    // is held at 0.
    for (int i = 0; i < 3; ++i) challenge->RegisterBubble(BubbleColor::Blue);
    EXPECT_EQ(challenge->Remaining(0), 1);
    // Past its target a goal needs nothing more.
    EXPECT_EQ(challenge->Remaining(1), 0);
    // A slot without a goal, or outside the slots, needs nothing.
    EXPECT_EQ(challenge->Remaining(2), 0);
    // One below the first slot, and next one past the last.
    EXPECT_EQ(challenge->Remaining(-1), 0);
    EXPECT_EQ(challenge->Remaining(BubbleColorCount), 0);
}

TEST_F(ChallengeTest, RegisteringAColourWithoutAGoal) {
    Build(3);
    challenge->_challengeRanges[0].LimitRange = {2, 2};
    challenge->_challengeRanges[1].LimitRange = {5, 5};

    // Goals on slots 0 and 1; green has none, yet raises the any-colour count while it lasts.
    Generate({4, 4, 0, 0, 0, 0, 0});
    challenge->ApplyChallenges();
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Green));
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Green));
    EXPECT_EQ(RowText(0), "");
    // The first two greens met the any-colour target of 2, so the third helps no open goal and the
    // call returns false. The counts still rise past the target, to 3 on both slots.
    EXPECT_FALSE(challenge->RegisterBubble(BubbleColor::Green));
    EXPECT_EQ(challenge->_currentCount[0], 3);
    EXPECT_EQ(challenge->_currentCount[4], 3);
    EXPECT_EQ(RowText(1), "5");

    // Without an any-colour goal a colour without a goal never counts.
    sounds->Clear();
    challenge->_difficultyChallenges = {0, 0, 0};
    // With no share the goal count comes from [0, 2), where 0.6 gives 1. The lower key puts slot 1
    // ahead of slot 0, so the any-colour goal is the one left out.
    Engine::Random::Script({0.9, 0.1, 0.6}); // slot 1 shuffled first, one goal
    Generate({4, 4, 0, 0, 0, 0, 0});
    challenge->ApplyChallenges();
    ASSERT_EQ(challenge->_currentTypes, (std::vector<int>{1}));
    EXPECT_FALSE(challenge->RegisterBubble(BubbleColor::Green));
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Blue));
    EXPECT_EQ(Count(sounds->Haptics, GoalHaptic), 0);
}

TEST_F(ChallengeTest, LastGoalCompletesOnceWithTheCompletionSoundFirst) {
    Build(3);
    challenge->_challengeRanges[0].LimitRange = {2, 2};
    challenge->_challengeRanges[1].LimitRange = {1, 1};
    Generate({4, 4, 0, 0, 0, 0, 0});
    challenge->ApplyChallenges();

    // Takes the any-colour goal to 1 of 2, so that one blue can finish both goals together.
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Green));
    EXPECT_FALSE(challenge->IsCompleted);
    sounds->Clear();
    // This blue bubble reaches both goals: the challenge completes, the completion sound plays,
    // then the blue goal's sound; the any-colour goal is not announced once completed.
    EXPECT_TRUE(challenge->RegisterBubble(BubbleColor::Blue));
    EXPECT_TRUE(challenge->IsCompleted);
    EXPECT_EQ(sounds->Haptics, (std::vector<Engine::HapticPreset>{CompletionHaptic, GoalHaptic}));

    sounds->Clear();
    // After completion a bubble counts for nothing, and completing again plays no second sound.
    EXPECT_FALSE(challenge->RegisterBubble(BubbleColor::Blue));
    EXPECT_TRUE(challenge->IsCompleted);
    challenge->CompleteChallenges();
    EXPECT_EQ(Count(sounds->Haptics, CompletionHaptic), 0);
}

TEST_F(ChallengeTest, NoGoalsCompleteTheMomentTheyAreShown) {
    Build(3);
    challenge->_difficultyChallenges = {0, 0, 0};
    // The equal keys do not matter, since a goal count of 0 takes neither slot.
    Engine::Random::Script({0.5, 0.5, 0.0}); // two keys, then a goal count of 0
    Generate({2, 2, 0, 0, 0, 0, 0});
    ASSERT_TRUE(challenge->_currentTypes.empty());
    // With no goal to reach, no bubble could trigger the completion, so showing the goals has to
    // do it.
    challenge->ApplyChallenges();
    EXPECT_TRUE(challenge->IsCompleted);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Row(i).ActiveSelf());
    EXPECT_EQ(Count(sounds->Haptics, CompletionHaptic), 1);

    // The scene control reopens the goals without drawing new ones; none to reach, so done again.
    challenge->GenerateChallenges();
    // Reopening clears the completed state first, which is why the sound plays a second time,
    // unlike a repeated CompleteChallenges.
    EXPECT_TRUE(challenge->IsCompleted);
    EXPECT_EQ(Count(sounds->Haptics, CompletionHaptic), 2);
}

TEST_F(ChallengeTest, CompleteChallengesEndsTheLevelEarlyOnce) {
    Build(3);
    Generate({4, 4, 0, 0, 0, 0, 0});
    challenge->ApplyChallenges();
    ASSERT_FALSE(challenge->IsCompleted);
    // Nothing was registered against the targets of 10, so the completion comes from this call
    // alone; the second call finds the challenge completed and stays silent.
    challenge->CompleteChallenges();
    challenge->CompleteChallenges();
    EXPECT_TRUE(challenge->IsCompleted);
    EXPECT_EQ(Count(sounds->Haptics, CompletionHaptic), 1);
}

} // namespace
