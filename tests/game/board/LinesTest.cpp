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
    f.SetupLayout({"b.......",
                   "R.G.....",
                   "YYY....."});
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
    EXPECT_EQ(f.BoardRows(16), (Rows{"bbb.....", "RPY.....", "G.......", "........", "........", "........",
                                     "........", "........", "........", "........", "........", "........",
                                     "........", "........", "..C.....", "........"}));
    ASSERT_EQ(log.Lines().size(), 9u);
    EXPECT_EQ(log.Lines()[0], "CompressArea!");
    EXPECT_EQ(log.Lines()[1], "0 > (x3)");
    EXPECT_EQ(log.Lines()[2], "1 > (x2)");
    EXPECT_EQ(log.Lines()[3], "2 > (x2)");
    EXPECT_EQ(log.Lines()[4], "3 > (x0)");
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

} // namespace
