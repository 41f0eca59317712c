#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/presentation/GameUtils.h"
#include "tests/support/GameTestEnvironment.h"

using Helper::GameUtils;

namespace {

// A camera over a 20-unit-high view of a 1080 x 1920 frame (96 pixels a unit), a canvas over
// the same frame and the canvas helper.
class GameUtilsTest : public testing::Test {
protected:
    // helperFirst: the helper's node comes before the camera's and the canvas's, so it is
    // created before the camera has woken.
    void Build(bool screenSpaceCamera, bool helperFirst = false) {
        Engine::Canvas::SetScreenSize(1080, 1920);
        _scene = std::make_unique<Engine::Scene>("Canvas", [&](Engine::Scene& s) {
            auto addHelper = [&] {
                utils = s.CreateNode("Canvas helper").AddComponentWith<GameUtils>([&](GameUtils& g) {
                    g._screenSpaceCamera = screenSpaceCamera;
                });
            };
            if (helperFirst) addHelper();
            // A second, untagged camera ahead of the main one.
            if (helperFirst) s.CreateNode("Other camera").AddComponent<Engine::Camera>();
            Engine::Node& cameraNode = s.CreateNode("Main camera");
            cameraNode.SetTag("MainCamera");
            cameraNode.SetPosition({0, 0, -10});
            camera = cameraNode.AddComponent<Engine::Camera>(
                Engine::CameraDef{.OrthographicSize = 10, .PixelWidth = 1080, .PixelHeight = 1920});
            canvas = &Engine::CreateCanvas(s, "Canvas");
            if (!helperFirst) addHelper();
        });
        _scene->Build();
    }
    void TearDown() override {
        _scene.reset();
        Engine::Canvas::SetScreenSize(1080, 1920);
    }

    TestSupport::GameTestEnvironment _env;
    std::unique_ptr<Engine::Scene> _scene;
    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
    GameUtils* utils = nullptr;
};

TEST_F(GameUtilsTest, TakesTheCameraAndTheFirstCanvasAtCreation) {
    Build(false);
    EXPECT_EQ(GameUtils::Instance, utils);
    EXPECT_EQ(utils->_camera, camera);
    EXPECT_EQ(utils->_canvas, canvas);
    EXPECT_EQ(utils->_canvasTransform, canvas->GetRectTransform());
    EXPECT_FLOAT_EQ(utils->_canvasRect.width, 1080);
    EXPECT_FLOAT_EQ(utils->_canvasRect.height, 1920);
}

TEST_F(GameUtilsTest, FindsTheMainCameraAndCanvasWhenCreatedBeforeThem) {
    Build(false, true);
    EXPECT_EQ(utils->_camera, camera);
    EXPECT_EQ(utils->_canvas, canvas);
    EXPECT_FLOAT_EQ(utils->_canvasRect.width, 1080);
    const Engine::Vector3 p = utils->WorldToCanvasPosition({5, -2, 0});
    EXPECT_NEAR(p.x, 540 + 5 * 96, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-4);
}

TEST_F(GameUtilsTest, OverlayCanvasPositionsAreScreenPixelsWithDepth) {
    Build(false);
    const Engine::Vector3 p = utils->WorldToCanvasPosition({5, -2, 0});
    EXPECT_NEAR(p.x, 540 + 5 * 96, 1e-3);
    EXPECT_NEAR(p.y, 960 - 2 * 96, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-4);
}

TEST_F(GameUtilsTest, CameraCanvasPositionsAreAnchoredFromTheCentreWithZeroDepth) {
    Build(true);
    const Engine::Vector3 p = utils->WorldToCanvasPosition({5, -2, 0});
    EXPECT_NEAR(p.x, 5 * 96, 1e-3);
    EXPECT_NEAR(p.y, -2 * 96, 1e-3);
    EXPECT_EQ(p.z, 0);
    const Engine::Vector2 centre = utils->GetAnchoredPosition({0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
}

// The helper keeps the canvas rectangle it took at creation (the game session hands it the new
// one when the window changes size). The screen takes another shape here, so the canvas's own
// rectangle, and its width against its height, change.
TEST_F(GameUtilsTest, TheCanvasRectangleIsNotRefreshed) {
    Build(true);
    Engine::Canvas::SetScreenSize(720, 960);
    camera->SetPixelSize(720, 960);
    _scene->Tick(0.016f);
    Engine::Canvas::ForceUpdateCanvases();
    // The canvas itself took the new shape: as wide as before in canvas units, less high.
    ASSERT_FLOAT_EQ(canvas->GetRectTransform()->GetRect().width, 1080);
    ASSERT_FLOAT_EQ(canvas->GetRectTransform()->GetRect().height, 1440);
    EXPECT_FLOAT_EQ(utils->_canvasRect.width, 1080);
    EXPECT_FLOAT_EQ(utils->_canvasRect.height, 1920);
    // The camera's pixel size and the canvas's size offset are read at the call; the canvas
    // rectangle is the one taken at creation: x and y scale by different factors.
    const Engine::Vector3 world{5, -2, 0};
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    const Engine::Vector2 p = utils->GetAnchoredPosition(world);
    const Engine::Vector2 sizeOffset = canvas->GetRectTransform()->SizeDelta();
    EXPECT_NEAR(p.x, screen.x * (1080.0f / 720) - sizeOffset.x * 0.5f, 1e-3);
    EXPECT_NEAR(p.y, screen.y * (1920.0f / 960) - sizeOffset.y * 0.5f, 1e-3);
}

TEST_F(GameUtilsTest, AResizeNoticeReadsTheCanvasRectangleAgain) {
    Build(true);
    // A wider frame: the canvas grows sideways.
    Engine::Canvas::SetScreenSize(1080, 1080);
    camera->SetPixelSize(1080, 1080);
    canvas->ApplyPlacement();
    const Engine::Rect rect = canvas->GetRectTransform()->GetRect();
    ASSERT_NE(rect.width / rect.height, utils->_canvasRect.width / utils->_canvasRect.height);
    utils->OnCanvasResized();
    EXPECT_FLOAT_EQ(utils->_canvasRect.width, rect.width);
    EXPECT_FLOAT_EQ(utils->_canvasRect.height, rect.height);
    // With the new rectangle the board's centre maps to the canvas's centre again.
    const Engine::Vector2 centre = utils->GetAnchoredPosition({0, 0, 0});
    const Engine::Vector2 sizeOffset = canvas->GetRectTransform()->SizeDelta();
    EXPECT_NEAR(centre.x, 540 * (rect.width / 1080) - sizeOffset.x * 0.5f, 1e-3);
    EXPECT_NEAR(centre.y, 540 * (rect.height / 1080) - sizeOffset.y * 0.5f, 1e-3);
}

TEST_F(GameUtilsTest, InstanceIsClearedWhenDestroyed) {
    Build(false);
    _scene->Destroy(&utils->GetNode());
    _scene->Tick(0.016f);
    EXPECT_EQ(GameUtils::Instance, nullptr);
}

} // namespace
