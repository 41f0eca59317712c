// A level played to a win on the real board: the board ends the level, the game manager opens
// the recap after its waits, the XP climbs the rank tables, and the next-level button stores
// the rank and the level and reloads the scene into the next record.
#include <gtest/gtest.h>

#include <memory>

#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/progress/LevelMap.h"
#include "tests/game/progress/ProgressScene.h"
#include "tests/support/SceneFixture.h"

namespace ProgressTest {
namespace {

using Vantorel::Scripts::GameData;

class LevelEndTest : public ProgressScene {
protected:
    /// Builds the board scene; the rank is stored on the fixture's fresh store before the
    /// first build wakes.
    void Make(int rank, int division, int xp) {
        SceneFixtureOptions options;
        options.WithRewards = true;
        options.Customize = [this, rank, division, xp](SceneFixture& f) {
            Engine::Scene& s = f.GetScene();
            if (s.BuildCount() == 0) Store(rank, division, xp);
            f.Board()._dropDelay = {0, 0};
            f.Board()._distanceDelay = {0, 0};
            // Each of the three popped bubbles scores ceil(10 x 3).
            f.Board()._sequenceScore = 10;
            challenge = s.CreateNode("Challenge").AddComponent<Challenge>();
            f.Board()._challenge = challenge;
            Engine::Node& recapNode = AssembleUi(s);
            manager = s.CreateNode("GameManager").AddComponentWith<Master::GameManager>([&](Master::GameManager& g) {
                g._levelList = levels;
                g._recapPanel = &recapNode;
                g._challenge = challenge;
                g._bubbleManager = &f.Board();
                g._preFinishDelay = {1, 2};
                g._postFinishDelay = {0.5f, 3};
            });
        };
        fixture = std::make_unique<SceneFixture>(options);
        active = &fixture->GetScene();
    }

    std::unique_ptr<SceneFixture> fixture;
    Challenge* challenge = nullptr;
};

TEST_F(LevelEndTest, WinOpensTheRecapClimbsTheRanksAndMovesOnToTheNextRecord) {
    levels->_levels[1].Difficulty = Vantorel::LevelMap::LevelDifficulty::VeryHard;
    tables[0] = {20, 20, 20, 20, 20};
    tables[1] = {50, 50, 50, 50, 50};
    Make(0, 3, 10);
    SceneFixture& f = *fixture;
    Tick();
    manager->Play();
    // A goal of two reds, and a landing that completes a red group of three.
    challenge->_currentTarget[static_cast<int>(BubbleColor::Red)] = 2;
    challenge->_currentTypes = {static_cast<int>(BubbleColor::Red)};
    f.SetupLayout({"bbbbbbbb", "RR......"});
    f.Land({{2, 1, BubbleColor::Red}});
    for (int i = 0; i < 20 && !f.Board().IsGameOver(); ++i) Tick();
    ASSERT_TRUE(f.Board().IsGameOver());
    // The recap opens 1.5 s after the win.
    Run(1.25f);
    EXPECT_FALSE(recap->GetNode().ActiveSelf());
    Run(0.375f);
    ASSERT_TRUE(recap->GetNode().ActiveSelf());
    ASSERT_EQ(GameData::Instance->Score, 90);
    EXPECT_EQ(events, "W");

    // 10 of 20 at II, +90: II full (10 left 80), I full (60), then Silver V and IV (10 left).
    ASSERT_TRUE(RunUntilButtons());
    EXPECT_EQ(events, "WDRDF");
    EXPECT_EQ(Sounds(), "fdfrfdf");
    EXPECT_EQ(barLabel->GetText(), "10/50");
    EXPECT_EQ(rankText->GetText(), "Bronze II");

    nextButton->Click();
    EXPECT_EQ(RankAnimator::Rank(), 1);
    EXPECT_EQ(RankAnimator::Division(), 1);
    EXPECT_EQ(RankAnimator::XP(), 10);
    EXPECT_EQ(GameData::Level(), 1);
    Tick();
    EXPECT_EQ(f.GetScene().BuildCount(), 2);
    EXPECT_TRUE(Vantorel::LevelMap::LevelMap::NewLevel);
    EXPECT_EQ(manager->_levelData.Difficulty, Vantorel::LevelMap::LevelDifficulty::VeryHard);
    EXPECT_EQ(VisibleRanks(), std::vector<std::string>{"Silver"});
    EXPECT_EQ(Display(1)._divisionText->GetText(), "IV");
}

} // namespace
} // namespace ProgressTest
