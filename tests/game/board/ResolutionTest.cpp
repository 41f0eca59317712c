// The resolution of a landing on the real board: colour groups, full rows, the removal wave,
// rewards and score, falling bubbles and the danger line.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/presentation/Audio.h"
#include "tests/support/BoardCases.h"
#include "tests/support/SceneFixture.h"

namespace {

using Vantorel::Scripts::GameData;

// Pops come at once, so a test sees the outcome within a few frames.
void NoDelays(BubbleManager& board) {
    board._dropDelay = {0, 0};
    board._distanceDelay = {0, 0};
}

class Landings : public testing::TestWithParam<LandingCase> {};

TEST_P(Landings, RemoveWhatTheyCompleteAndDropWhatHangsFromNothing) {
    const LandingCase& c = GetParam();
    SceneFixture f;
    NoDelays(f.Board());
    f.SetupLayout(c.layout);
    Engine::LogCapture log;
    f.Land(c.landing);
    f.Seconds(1);
    const std::string line = "DestroyBubbles x" + std::to_string(c.removed);
    if (c.removed > 0)
        EXPECT_EQ(log.Count(line), 1) << line;
    else
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& l) { return l.rfind("DestroyBubbles", 0) == 0; }),
                  0);
    EXPECT_EQ(f.BoardRows(static_cast<int>(c.after.size())), c.after);
    EXPECT_FALSE(f.Board().IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(Board, Landings, testing::ValuesIn(ResolutionLandings()),
                         [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

struct ThresholdCase {
    const char* name;
    int sequenceSize;
    Rows layout;
    LandingCell landing;
    Rows after;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class GroupThreshold : public testing::TestWithParam<ThresholdCase> {};

// The least group size is the board's authored one.
TEST_P(GroupThreshold, GroupsGoFromTheBoardsSequenceSize) {
    const ThresholdCase& c = GetParam();
    SceneFixture f;
    NoDelays(f.Board());
    f.Board()._sequenceSize = c.sequenceSize;
    f.SetupLayout(c.layout);
    f.Land({c.landing});
    f.Seconds(1);
    EXPECT_EQ(f.BoardRows(static_cast<int>(c.after.size())), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GroupThreshold,
    testing::Values(
        ThresholdCase{
            "PairGoesWithTwo", 2, {"bbbbbbbb", "R......."}, {1, 1, BubbleColor::Red}, {"bbbbbbbb", "........"}},
        ThresholdCase{
            "ThreeStayWithFour", 4, {"bbbbbbbb", "RR......"}, {2, 1, BubbleColor::Red}, {"bbbbbbbb", "RRR....."}},
        ThresholdCase{
            "FourGoWithFour", 4, {"bbbbbbbb", "RRR....."}, {3, 1, BubbleColor::Red}, {"bbbbbbbb", "........"}}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

TEST(Resolution, ABubbleListedByARowAndAGroupIsRemovedAndScoredOnce) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._sequenceScore = 1;
    // The yellow completes row 1 and lists it, red included; the red then joins the reds above
    // and below it, which are not in the row.
    f.SetupLayout({"bbbbbbrb", "YGYG.B.C", "......R."});
    Engine::LogCapture log;
    f.Land({{4, 1, BubbleColor::Yellow}, {6, 1, BubbleColor::Red}});
    f.Frames(1);
    EXPECT_EQ(f.Board().BubbleSequence().size(), 10u);
    EXPECT_EQ(log.Count("DestroyBubbles x10"), 1);
    f.Seconds(1);
    EXPECT_EQ(f.BoardRows(3), (Rows{"bbbbbb.b", "........", "........"}));
    // Ten pops, each worth ceil(1 x 10).
    EXPECT_EQ(GameData::Instance->Score, 100);
}

TEST(Resolution, NewBubblesAreSnappedIntoTheirCellsAndTakenOntoTheBoard) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    const Engine::Vector3 centre = f.CellCenter(3, 1);
    Bubble* bubble = f.Board().InstantiateNewBubble(&f.GetScene().Root(), centre + Engine::Vector3{0.3f, -0.2f, 0},
                                                    ToIndex(BubbleColor::Red));
    f.Board().OnNewBubble(bubble);
    EXPECT_EQ(bubble->GetNode().Position(), centre);
    EXPECT_EQ(bubble->GetNode().Parent(), f.Parts().BubblesArea);
}

TEST(Resolution, ConsecutiveRemovalsListOnlyTheirOwnBubbles) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._sequenceScore = 1;
    f.SetupLayout({"bbbbbbbb", "RR.Y..GG"});
    Engine::LogCapture log;
    f.Land({{2, 1, BubbleColor::Red}});
    f.Seconds(0.5f);
    f.Land({{5, 1, BubbleColor::Green}});
    f.Seconds(0.5f);
    // Row 1 then holds the yellow alone.
    f.Board().StartSequence(f.Board().DestroyLastLine());
    f.Seconds(0.5f);
    EXPECT_EQ(log.Count("DestroyBubbles x3"), 2);
    EXPECT_EQ(log.Count("DestroyBubbles x1"), 1);
    EXPECT_EQ(f.BoardRows(2), (Rows{"bbbbbbbb", "........"}));
    // Six pops worth ceil(1 x 3) each; the silent one adds nothing.
    EXPECT_EQ(GameData::Instance->Score, 18);
}

// The group search counts as listed what its list holds already, and nothing else: a bubble
// listed by an earlier search (of a list since cleared) is found again.
TEST(Resolution, AGroupSearchPassesOverWhatItsListHoldsAndOnlyThat) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb", "RRR.....", "R......."});
    f.Frames(1);
    Bubble* a = f.At(0, 1);
    Bubble* b = f.At(1, 1);
    Bubble* c = f.At(2, 1);
    Bubble* d = f.At(0, 2);
    std::vector<Bubble*> list;
    BubbleManager::CheckBubbleSequence(list, b);
    EXPECT_EQ(list, (std::vector<Bubble*>{b, a, d, c}));
    list.clear();
    BubbleManager::CheckBubbleSequence(list, a);
    EXPECT_EQ(list, (std::vector<Bubble*>{a, b, c, d})) << "a new search on an emptied list lists the group again";
    // A bubble the list holds is neither listed again nor searched through.
    list = {b};
    BubbleManager::CheckBubbleSequence(list, a);
    EXPECT_EQ(list, (std::vector<Bubble*>{b, a, d}));
    list = {a};
    BubbleManager::CheckBubbleSequence(list, a);
    EXPECT_EQ(list, (std::vector<Bubble*>{a, b, c, d})) << "the start itself may be listed already";
}

TEST(Resolution, EachBubblesDelayDrawsItsDistanceFactorBeforeItsBaseDelay) {
    SceneFixture f;
    f.Board()._distanceDelay = {0, 0.2f};
    f.Board()._dropDelay = {0, 1};
    f.SetupLayout({"bbbbbbbb", "RR......"});
    Engine::Weak<Bubble> first(f.At(0, 1));
    Engine::Weak<Bubble> second(f.At(1, 1));
    // First bubble: factor 0, base 0. Second, one unit away: factor 0.2 per unit, base 0;
    // the other way round it would wait a whole second.
    Engine::Random::Script({0, 0, 1, 0});
    f.Board().DestroyBubblesInSequence({f.At(0, 1), f.At(1, 1)}, true);
    f.Seconds(0.1f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    f.Seconds(0.2f);
    EXPECT_FALSE(second);
}

TEST(Resolution, TheWaveReachesEachBubbleAfterItsDistanceDelay) {
    SceneFixture f;
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0.1f, 0.1f};
    f.SetupLayout({"bbbbbbbb", ".RRR...."});
    std::vector<Engine::Weak<Bubble>> row;
    for (int column = 1; column <= 3; ++column) row.emplace_back(f.At(column, 1));
    f.Land({{0, 1, BubbleColor::Red}});
    // The removal starts in the resolution's second frame, when the listed bubbles leave the board.
    double start = -1;
    std::vector<double> popped(3, -1);
    for (int frame = 0; frame < 60; ++frame) {
        f.Frames(1);
        if (start < 0 && f.BubbleCount() == 8) start = Engine::Time::Now();
        for (size_t i = 0; i < row.size(); ++i)
            if (popped[i] < 0 && !row[i]) popped[i] = Engine::Time::Now();
    }
    ASSERT_GE(start, 0);
    const double frame = 1.0 / 60;
    for (size_t i = 0; i < row.size(); ++i) {
        const double expected = 0.1 * static_cast<double>(i + 1);
        EXPECT_GE(popped[i] - start, expected - frame * 0.5) << "bubble " << i;
        EXPECT_LE(popped[i] - start, expected + frame * 1.5) << "bubble " << i;
    }
}

TEST(Resolution, PoppingBubblesAreOffTheBoardAtOnceButStayVisibleUntilTheirDelay) {
    SceneFixture f;
    f.Board()._dropDelay = {0.5f, 0.5f};
    f.Board()._distanceDelay = {0, 0};
    f.SetupLayout({"bbbbbbbb", "RR......"});
    Bubble* red = f.At(0, 1);
    ASSERT_NE(red, nullptr);
    Engine::Weak<Bubble> weak(red);
    f.Land({{2, 1, BubbleColor::Red}});
    f.Frames(2);
    ASSERT_TRUE(weak);
    EXPECT_EQ(red->GetNode().Parent(), f.Parts().DropArea);
    EXPECT_EQ(f.At(0, 1), nullptr);
    EXPECT_EQ(red->GetNode().Position(), f.CellCenter(0, 1));
    f.Seconds(0.6f);
    EXPECT_FALSE(weak);
}

TEST(Resolution, FallingBubblesAreDynamicSpinningAndEarnNothing) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._dropGravity = {2, 2};
    f.Board()._dropTorque = {30, 30};
    f.Board()._dropLoot = {3, 4};
    f.SetupLayout({"b.......", "bYY.....", ".G......"});
    Bubble* green = f.At(1, 2);
    ASSERT_NE(green, nullptr);
    // Its collider was off: falling switches it back on.
    green->SetCollisionEnabled(false);
    f.Land({{3, 1, BubbleColor::Yellow}});
    f.Frames(3);
    EXPECT_TRUE(green->_collider->Enabled());
    // The green hung from the yellows only.
    EXPECT_EQ(green->GetNode().Parent(), f.Parts().DropArea);
    EXPECT_EQ(green->_body->BodyType(), Engine::RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(green->_body->GravityScale(), 2);
    EXPECT_EQ(green->_body->Constraints(), Engine::RigidbodyConstraints2D::None);
    f.FixedSteps(10);
    EXPECT_LT(green->GetNode().Position().y, f.CellCenter(1, 2).y - 0.1f);
    EXPECT_GT(green->_body->AngularVelocity(), 0);
    // Three yellows at 3 coins each; the falling green pays nothing.
    f.Seconds(2);
    EXPECT_EQ(GameData::Instance->GameCoins, 9);
}

TEST(Resolution, AFullRowsBubblesAreLinedAndPayTheRowFactor) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._dropLoot = {3, 4};
    f.Board()._lineMultiplier = {1.5f, 1.5f};
    f.SetupLayout({"bbbbbbbb", "RGYRGYR."});
    std::vector<Bubble*> row;
    for (int column = 0; column < 7; ++column) row.push_back(f.At(column, 1));
    f.Land({{7, 1, BubbleColor::Yellow}});
    f.Frames(1);
    for (Bubble* bubble : row) EXPECT_TRUE(bubble->isLined);
    f.Seconds(1);
    // Eight bubbles, 3 coins each times 1.5 rounded up.
    EXPECT_EQ(GameData::Instance->GameCoins, 8 * 5);
}

TEST(Resolution, GoalBubblesEarnStarsAndDropCoinsByChanceOthersAlwaysDrop) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._dropChance = 0;
    f.Board()._dropLoot = {2, 3};
    // A goal of two reds.
    Challenge* challenge = f.GetScene().CreateNode("Challenge").AddComponent<Challenge>();
    challenge->_currentTarget[ToIndex(BubbleColor::Red)] = 2;
    challenge->_currentTypes = {ToIndex(BubbleColor::Red)};
    f.Board()._challenge = challenge;
    f.SetupLayout({"bbbbbbbb", "RR......"});
    Engine::LogCapture log;
    f.Land({{2, 1, BubbleColor::Red}});
    f.Seconds(1);
    // Two reds were needed: a star each and, with a chance of 0, no coins. The third was not
    // needed: it drops coins for sure. The second red completed the goals: the level is won once.
    EXPECT_EQ(challenge->_currentCount[ToIndex(BubbleColor::Red)], 3);
    EXPECT_EQ(GameData::Instance->Stars, 2);
    EXPECT_EQ(GameData::Instance->GameCoins, 2);
    EXPECT_TRUE(f.Board().IsGameOver());
    EXPECT_EQ(log.Count("Game Over!"), 1);
}

struct CoinCase {
    double chanceDraw; // the unit drawn against the drop chance (1 here: no goals)
    double amountDraw; // the unit mapped onto [2, 5)
    bool lined;
    int coins;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << "chance " << c.chanceDraw << " amount " << c.amountDraw << (c.lined ? " lined" : "");
}

class CoinDrops : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinDrops, DrawTheAmountFromTheRangeAndMultiplyARowsBubbles) {
    const CoinCase& c = GetParam();
    SceneFixture f({.WithRewards = true});
    f.Board()._dropLoot = {2, 5};
    f.Board()._lineMultiplier = {1.5f, 1.5f};
    f.SetupLayout({"bbbbbbbb", "R......."});
    Bubble* red = f.At(0, 1);
    ASSERT_NE(red, nullptr);
    red->isLined = c.lined;
    // The removal's two delay draws, then at the pop: the chance, the amount, the row factor.
    Engine::Random::Script({0, 0, c.chanceDraw, c.amountDraw, 0.5});
    f.Board().DestroyBubblesInSequence({red}, false);
    f.Seconds(0.5f);
    EXPECT_EQ(GameData::Instance->GameCoins, c.coins);
}

INSTANTIATE_TEST_SUITE_P(Draws, CoinDrops,
                         testing::Values(CoinCase{0, 0, false, 2}, CoinCase{0.3, 0.5, false, 3},
                                         CoinCase{0.99, 1, false, 4}, CoinCase{1, 0.5, false, 0},
                                         CoinCase{0, 0.5, true, 5}));

TEST(Resolution, SilentRemovalsAndBoardsWithoutGoalsScoreAsTheySay) {
    SceneFixture f({.WithRewards = true});
    NoDelays(f.Board());
    f.Board()._sequenceScore = 2.5f;
    f.Board()._dropLoot = {1, 2};
    f.SetupLayout({"bbbbbbbb", "RR....GG"});
    f.Land({{2, 1, BubbleColor::Red}});
    f.Seconds(1);
    // Three pops of ceil(2.5 x 3) = 8, and a coin each (no goals: every bubble drops).
    EXPECT_EQ(GameData::Instance->Score, 24);
    EXPECT_EQ(GameData::Instance->GameCoins, 3);
    f.Board().DestroyBubblesInSequence({f.At(6, 1), f.At(7, 1)}, true);
    f.Seconds(1);
    EXPECT_EQ(GameData::Instance->Score, 24);
    EXPECT_EQ(GameData::Instance->GameCoins, 3);
    EXPECT_EQ(f.BubbleCount(), 8);
}

struct DangerCase {
    const char* name;
    float lineAboveRow2; // the danger line's height above the centres of row 2
    BubbleColor color;   // red completes a group of three, green completes nothing
    bool lost;
    bool firstAbove = false; // another new bubble, above the line, comes first in the landing
};

void PrintTo(const DangerCase& c, std::ostream* os) { *os << c.name; }

class DangerLine : public testing::TestWithParam<DangerCase> {};

TEST_P(DangerLine, LosesOnlyALandingThatRemovesNothingBelowIt) {
    const DangerCase& c = GetParam();
    SceneFixture f;
    NoDelays(f.Board());
    f.Board()._gameOverOffset = f.CellCenter(0, 2).y + c.lineAboveRow2;
    f.SetupLayout({"bbbbbbbb", "RR......"});
    Engine::LogCapture log;
    std::vector<LandingCell> landing;
    if (c.firstAbove) landing.push_back({5, 1, BubbleColor::Yellow});
    landing.push_back({1, 2, c.color});
    f.Land(landing);
    f.Seconds(0.5f);
    EXPECT_EQ(f.Board().IsGameOver(), c.lost);
    EXPECT_EQ(log.Count("Game Over!"), c.lost ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Landings, DangerLine,
                         testing::Values(DangerCase{"BelowRemovingNothing", 0.5f, BubbleColor::Green, true},
                                         DangerCase{"BelowCompletingAGroup", 0.5f, BubbleColor::Red, false},
                                         DangerCase{"OnTheLine", 0, BubbleColor::Green, false},
                                         DangerCase{"AboveTheLine", -0.5f, BubbleColor::Green, false},
                                         DangerCase{"SecondNewBubbleBelow", 0.5f, BubbleColor::Green, true, true}),
                         [](const testing::TestParamInfo<DangerCase>& info) { return std::string(info.param.name); });

TEST(Resolution, PlaysItsSoundsOncePerLandingPerPopAndPerFallingCheck) {
    Engine::RecordingSoundBackend& sounds = Engine::RecordingSoundBackend::Install();
    // Each sound carries its own haptic, so the recorder tells them apart.
    const auto landed = Engine::HapticPreset::Selection;
    const auto popped = Engine::HapticPreset::LightImpact;
    const auto fell = Engine::HapticPreset::Success;
    auto count = [&](Engine::HapticPreset preset) {
        return std::count(sounds.Haptics.begin(), sounds.Haptics.end(), preset);
    };
    SceneFixture f({.Customize = [&](SceneFixture& fixture) {
        fixture.GetScene().CreateNode("Audio").AddComponent<Master::Audio>();
        fixture.Board()._newBubblesSound.Haptic = landed;
        fixture.Board()._destroySound.Haptic = popped;
        fixture.Board()._floatingSound.Haptic = fell;
    }});
    NoDelays(f.Board());
    f.SetupLayout({"bbbbbbbb", "RR......"});
    f.Land({{2, 1, BubbleColor::Yellow}});
    f.Seconds(0.5f);
    EXPECT_EQ(count(landed), 1);
    EXPECT_EQ(count(popped), 0);
    EXPECT_EQ(count(fell), 0);
    f.Land({{3, 1, BubbleColor::Yellow}, {4, 1, BubbleColor::Yellow}});
    f.Seconds(0.5f);
    EXPECT_EQ(count(landed), 2);
    EXPECT_EQ(count(popped), 3);
    EXPECT_EQ(count(fell), 1);
    // Clearing the lowest row is silent (nothing registered), but each bubble still pops.
    f.Land({{0, 2, BubbleColor::Green}});
    f.Seconds(0.5f);
    ASSERT_EQ(f.BoardRows(3), (Rows{"bbbbbbbb", "RR......", "G......."}));
    f.Board().StartSequence(f.Board().DestroyLastLine());
    f.Seconds(0.5f);
    EXPECT_EQ(f.BoardRows(3), (Rows{"bbbbbbbb", "RR......", "........"}));
    EXPECT_EQ(count(popped), 4);
    EXPECT_EQ(count(fell), 1) << "no falling check";
    Engine::Sound::SetBackend(nullptr);
}

} // namespace
