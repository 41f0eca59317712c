// The tallest layout the loader takes stays clear of the launcher: the tallest piece, turned
// upright in the launcher, touches none of its bubbles and stays loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/scene/BoardTemplates.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "game/board/BlockShape.h"
#include "game/board/BubbleManager.h"
#include "game/flow/LevelLoader.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

TEST(TallLayout, TheLongestLayoutTheLoaderTakesLeavesTheUprightPieceInTheLauncherLoaded) {
    TestSupport::GameTestEnvironment env;
    AppTest::TempFolder folder;
    const int rows = SceneLayout::Geometry().MaxLayoutRows();
    // Every column reaches the last row, in colours that make no group.
    std::ofstream(folder.Path() / "levels.txt") << "level Normal Normal None 01.txt\n";
    std::ofstream layout(folder.Path() / "01.txt");
    layout << "bbbbbbbb\n";
    for (int row = 1; row < rows; ++row) layout << (row % 2 ? "RYRYRYRY\n" : "YRYRYRYR\n");
    layout.close();
    GameConfig config = AppTest::ShippedConfig();
    config.Levels = AppTest::LoadLevels(folder.Path());
    ASSERT_NE(config.Levels, nullptr);
    config.AutoPlay = true;
    GameSession session(config, 540, 960, 3, false);
    const GameSceneParts& parts = session.Parts();
    parts.Launcher->_usePreset = true;
    parts.Launcher->_blockList = {ShapeIndex::TetrominoI};
    AppTest::Frames(session, 60);
    ASSERT_TRUE(parts.Launcher->CanShoot);
    const BlockShape* piece = parts.Launcher->CurrentShape();
    ASSERT_NE(piece, nullptr);
    const size_t bubbles = parts.Board->GetAllBubbles().size();
    ASSERT_EQ(bubbles, static_cast<size_t>(rows * 8));

    parts.Launcher->RotateRight();
    AppTest::Frames(session, 60);
    EXPECT_EQ(parts.Launcher->CurrentShape(), piece) << "the upright piece touched the board";
    EXPECT_TRUE(parts.Launcher->CanShoot);
    EXPECT_EQ(parts.Board->GetAllBubbles().size(), bubbles);
    EXPECT_FALSE(parts.Board->IsGameOver());
}

} // namespace
