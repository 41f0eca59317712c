// Board lines and the end of the level: clearing the lowest row, packing the columns, and
// ending the level once.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelList.h"
#include "game/shooter/Shooter.h"
#include "tests/support/SceneFixture.h"

namespace {

using Vantorel::Scripts::GameData;

TEST(DestroyLastLine, RemovesTheLowestRowSilentlyWithoutAFallingCheck) {
    SceneFixture f({.WithRewards = true});
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    f.Board()._sequenceScore = 5;
    Challenge* challenge = f.GetScene().CreateNode("Challenge").AddComponent<Challenge>();
    challenge->_currentTarget[ToIndex(BubbleColor::Yellow)] = 10;
    challenge->_currentTypes = {ToIndex(BubbleColor::Yellow)};
    f.Board()._challenge = challenge;
    // The green hangs from the anchor only through the lowest row.
    f.SetupLayout({"b.......", "R.G.....", "YYY....."});
    Engine::LogCapture log;
    f.Board().StartSequence(f.Board().DestroyLastLine());
    f.Seconds(1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DestroyLastLine!", "DestroyBubbles x3"}));
    EXPECT_EQ(f.BoardRows(3), (Rows{"b.......", "R.G.....", "........"}));
    EXPECT_EQ(challenge->_currentCount[ToIndex(BubbleColor::Yellow)], 0);
    EXPECT_EQ(GameData::Instance->Stars, 0);
    EXPECT_EQ(GameData::Instance->GameCoins, 0);
    EXPECT_EQ(GameData::Instance->Score, 0);
    EXPECT_FALSE(f.Board().IsGameOver());
}

TEST(DestroyLastLine, AnEmptyBoardOnlyLogs) {
    SceneFixture f;
    Engine::LogCapture log;
    f.Board().StartSequence(f.Board().DestroyLastLine());
    f.Frames(2);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DestroyLastLine!"}));
}

TEST(CompressArea, ClosesEachColumnUpAgainstTheTopRow) {
    SceneFixture f;
    Rows layout(16, "........");
    layout[0] = "bbb.....";
    layout[2] = "R.......";
    layout[3] = "G.Y.....";
    layout[5] = ".P......";
    layout[14] = "..C....."; // deeper than the compression reaches
    f.SetupLayout(layout);
    Engine::LogCapture log;
    f.Board().StartSequence(f.Board().CompressArea());
    f.Frames(2);
    EXPECT_EQ(f.BoardRows(16),
              (Rows{"bbb.....", "RPY.....", "G.......", "........", "........", "........", "........", "........",
                    "........", "........", "........", "........", "........", "........", "..C.....", "........"}));
    ASSERT_EQ(log.Lines().size(), 9u);
    EXPECT_EQ(log.Lines()[0], "CompressArea!");
    EXPECT_EQ(log.Lines()[1], "0 > (x3)");
    EXPECT_EQ(log.Lines()[2], "1 > (x2)");
    EXPECT_EQ(log.Lines()[3], "2 > (x2)");
    EXPECT_EQ(log.Lines()[4], "3 > (x0)");
    // Moved bubbles stand exactly on their new cells' centres.
    for (const auto& [column, row] : {std::pair{0, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 14}}) {
        ASSERT_NE(f.At(column, row), nullptr) << column << ", " << row;
        EXPECT_EQ(f.At(column, row)->GetNode().Position(), f.CellCenter(column, row)) << column << ", " << row;
    }
}

// A deeper reach has a longer buffer: every bubble of a long column closes up.
TEST(CompressArea, ReachesAsDeepAsTheBoardSaysWithRoomForEveryBubble) {
    SceneFixture f;
    f.Board()._lineDepth = 20;
    Rows layout(21, "........");
    layout[0] = "b.......";
    // Sixteen more bubbles in column 0, every other one below row 4.
    for (int row = 1; row <= 4; ++row) layout[static_cast<size_t>(row)] = "R.......";
    for (int row = 6; row <= 20; row += 2) layout[static_cast<size_t>(row)] = "G.......";
    f.SetupLayout(layout);
    Engine::LogCapture log;
    f.Board().StartSequence(f.Board().CompressArea());
    f.Frames(2);
    EXPECT_EQ(log.Count("0 > (x13)"), 1);
    Rows packed(21, "........");
    packed[0] = "b.......";
    for (int row = 1; row <= 4; ++row) packed[static_cast<size_t>(row)] = "R.......";
    for (int row = 5; row <= 12; ++row) packed[static_cast<size_t>(row)] = "G.......";
    EXPECT_EQ(f.BoardRows(21), packed);
}

TEST(GameOver, TheFirstResultIsFinalAndTheLauncherStopsAndHides) {
    SceneFixture f({.WithLauncher = true});
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    f.SetupLayout({"bbbbbbbb", "RR......"});
    f.Seconds(0.5f);
    Shooter& launcher = *f.Launcher();
    ASSERT_TRUE(launcher.CanShoot);
    BlockShape* loaded = launcher.CurrentShape();
    Engine::LogCapture log;
    f.Board().GameOver(true);
    f.Board().GameOver(false);
    EXPECT_TRUE(f.Board().IsGameOver());
    EXPECT_EQ(log.Count("Game Over!"), 1);
    EXPECT_EQ(log.Lines().back(), "Game Over!");
    EXPECT_FALSE(launcher.Enabled());
    EXPECT_FALSE(f.LauncherAssembly()->ActiveSelf());
    // A landing resolved after the end asks for no next shape. The launcher is shown again
    // first (a hidden launcher could not load a shape at all), so a request would be seen.
    BlockShape* waiting = launcher.NextShape();
    f.LauncherAssembly()->SetActive(true);
    f.Land({{2, 1, BubbleColor::Red}});
    f.Seconds(0.5f);
    EXPECT_EQ(f.BoardRows(2), (Rows{"bbbbbbbb", "........"}));
    EXPECT_EQ(launcher.CurrentShape(), loaded);
    EXPECT_EQ(launcher.NextShape(), waiting);
}

// The game manager hears of the end before the log line is written.
TEST(GameOver, TheLogLineFollowsTheGameManagersFinish) {
    std::vector<int> linesAtFinish;
    Engine::LogCapture* capture = nullptr;
    auto levels = std::make_shared<Vantorel::LevelMap::LevelList>();
    levels->_levels.resize(1);
    SceneFixture f({.Customize = [&](SceneFixture& fixture) {
        fixture.GetScene().CreateNode("GameManager").AddComponentWith<Master::GameManager>([&](Master::GameManager& g) {
            g._levelList = levels;
            g._onLevelFinish.AddListener([&] { linesAtFinish.push_back(capture ? capture->Count("Game Over!") : -1); });
        });
    }});
    f.SetupLayout({"bbbbbbbb"});
    f.Frames(1);
    Engine::LogCapture log;
    capture = &log;
    f.Board().GameOver(false);
    EXPECT_EQ(linesAtFinish, std::vector<int>{0});
    EXPECT_EQ(log.Count("Game Over!"), 1);
}

} // namespace
