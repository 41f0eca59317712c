// A level played through the real launcher: the layout is taken onto the board, a shape is
// aimed by pointer input and fired, lands and becomes snapped bubbles, the groups resolve,
// what hangs from nothing falls, and the next shape loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/flow/LevelLoader.h"
#include "game/shooter/Shooter.h"
#include "tests/support/SceneFixture.h"

namespace {

SceneFixtureOptions LauncherWithVerticalDominoes() {
    return {.WithLauncher = true, .Customize = [](SceneFixture& f) {
                f.Templates().Shapes[ShapeIndex::DominoV]->_colorRatios = {1};
                f.Launcher()->_usePreset = true;
                f.Launcher()->_blockList = {ShapeIndex::DominoV};
                f.Board()._dropDelay = {0, 0.02f};
                f.Board()._distanceDelay = {0.02f, 0.04f};
            }};
}

void Paint(BlockShape& shape, BubbleColor color) {
    for (BlockBubble* cell : shape._blocks) cell->SetColor(color);
}

// Aims at world x and fires: press, drag for a few frames, release.
void AimAndFire(SceneFixture& f, float x) {
    f.PointerDown({x, -3, 0});
    for (int i = 0; i < 4; ++i) f.PointerMove({x, -3, 0});
    f.PointerUp();
}

TEST(LandingFlow, AFiredShapeLandsResolvesDropsWhatHangsAndTheNextShapeLoads) {
    SceneFixture f(LauncherWithVerticalDominoes());
    f.SetupLayout({"bbbbbbbb", "..RR....", "..Y....."});
    Shooter& launcher = *f.Launcher();
    f.Seconds(0.5f);
    ASSERT_TRUE(launcher.CanShoot);
    BlockShape* fired = launcher.CurrentShape();
    ASSERT_NE(fired, nullptr);
    BlockShape* waiting = launcher.NextShape();
    Paint(*fired, BubbleColor::Red);
    Engine::Weak<BlockShape> firedAlive(fired);
    Engine::Weak<Bubble> yellow(f.At(2, 2));

    Engine::LogCapture log;
    AimAndFire(f, f.CellCenter(4, 0).x);
    EXPECT_FALSE(launcher.CanShoot);
    f.Seconds(3);

    // The domino rose under column 4, stopped below the anchor and became two red bubbles
    // there, which joined the two reds: four went, and the yellow fell with nothing to hold it.
    EXPECT_FALSE(firedAlive);
    EXPECT_EQ(log.Count("DestroyBubbles x4"), 1);
    EXPECT_EQ(f.BoardRows(3), (Rows{"bbbbbbbb", "........", "........"}));
    EXPECT_FALSE(yellow);
    // The waiting shape moved into the launcher and a new one waits.
    EXPECT_TRUE(launcher.CanShoot);
    EXPECT_EQ(launcher.CurrentShape(), waiting);
    EXPECT_NE(launcher.NextShape(), nullptr);
    EXPECT_NE(launcher.NextShape(), waiting);
    EXPECT_FALSE(f.Board().IsGameOver());
}

TEST(LandingFlow, TheFirstLevelFileIsTakenOntoTheBoardAndPlayed) {
    auto levels = Vantorel::LevelMap::LoadLevelFolder(POPGRID_DATA_DIR "/levels");
    ASSERT_TRUE(levels) << levels.Error().Message();
    const auto& layout = *levels.Value().Records.front().Layout;

    SceneFixture f(LauncherWithVerticalDominoes());
    const auto layoutTemplate = CreateLayoutTemplate(layout, f.Templates(), f.Geometry());
    Engine::Node& copy = Engine::Instantiate(*layoutTemplate, &f.GetScene().Root());
    BubbleArea& area = *copy.GetComponent<BubbleArea>();
    f.Board().SetupArea(&area);
    ASSERT_EQ(f.BoardRows(3), (Rows{"bbbbyyyy", "BBBBYYYY", "BB....YY"}));
    EXPECT_EQ(f.Board().StartingColors(), (std::vector<BubbleColor>{BubbleColor::Blue, BubbleColor::Yellow}));

    Shooter& launcher = *f.Launcher();
    f.Seconds(0.5f);
    ASSERT_TRUE(launcher.CanShoot);
    Paint(*launcher.CurrentShape(), BubbleColor::Yellow);
    AimAndFire(f, f.CellCenter(4, 0).x);
    f.Seconds(3);
    // Two yellows under column 4 join the whole yellow group, anchors included.
    EXPECT_EQ(f.BoardRows(4), (Rows{"bbbb....", "BBBB....", "BB......", "........"}));
    EXPECT_TRUE(launcher.CanShoot);
}

} // namespace
