/*
 * Checks how an orthographic camera converts between world points and pixels, and which camera
 * Camera::Main() picks. Each entry of the case table runs once through CameraTest, which converts
 * the world point to the screen, the expected screen point back to the world, and the world point
 * to pixels counted from the top. Scenes are described in a callback and built before the camera
 * is asked for. Camera::Main() takes no scene, so each test sets up its own and lets it go at the
 * end.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace Engine;

namespace {

struct ConversionCase {
    const char* what;
    Vector3 cameraPosition;
    // Half the height of the view in world units. Size 5 shows 10 units, so 1920 pixels give 192
    // per unit on both axes, and a width of 1080 shows 5.625 units, 2.8125 to each side.
    float orthographicSize;
    int pixelWidth, pixelHeight;
    Vector3 world;
    Vector3 screen; // pixels from the bottom left, z the depth
};

// Expected pixels are the middle of the frame plus the offset from the camera times the pixels per
// unit. In the landscape case 600 / 10 = 60, so (-1, 2) lands at (400 - 60, 300 + 120). Depth is
// measured from the camera: 25 - (-10) = 35.
const ConversionCase kCases[] = {
    {"centre of view is the centre of the frame", {0, 0, -10}, 5, 1080, 1920, {0, 0, 0}, {540, 960, 10}},
    {"top right corner of the view", {0, 0, -10}, 5, 1080, 1920, {2.8125f, 5, 0}, {1080, 1920, 10}},
    {"bottom left corner of the view", {0, 0, -10}, 5, 1080, 1920, {-2.8125f, -5, 0}, {0, 0, 10}},
    {"camera moved: its own position is the centre", {3, -2, -10}, 5, 1080, 1920, {3, -2, 0}, {540, 960, 10}},
    {"one unit right and up from a moved camera", {3, -2, -10}, 5, 1080, 1920, {4, -1, 0}, {540 + 192, 960 + 192, 10}},
    {"half the size doubles the pixels per unit", {0, 0, -10}, 2.5f, 1080, 1920, {1, 1, 0}, {540 + 384, 960 + 384, 10}},
    {"a landscape frame", {0, 0, -10}, 5, 800, 600, {-1, 2, 0}, {400 - 60, 300 + 120, 10}},
    {"depth of a point behind the board", {0, 0, -10}, 5, 1080, 1920, {0, 0, 25}, {540, 960, 35}},
};

class CameraTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CameraTest, ConvertsWorldToScreenAndBack) {
    const ConversionCase& c = GetParam();
    Scene scene("Camera", [&](Scene& s) {
        Node& node = s.CreateNode("Main Camera");
        node.SetPosition(c.cameraPosition);
        node.AddComponent<Camera>(CameraDef{
            .OrthographicSize = c.orthographicSize, .PixelWidth = c.pixelWidth, .PixelHeight = c.pixelHeight});
    });
    scene.Build();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);

    Vector3 screen = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f) << c.what;
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f) << c.what;
    EXPECT_NEAR(screen.z, c.screen.z, 1e-4f) << c.what;

    // Starts from the table's screen point, not from the one just computed, so that an error in
    // one direction cannot be cancelled by the same error in the other.
    Vector3 world = camera->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.what;
    EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.what;
    EXPECT_NEAR(world.z, c.world.z, 1e-4f) << c.what;

    // Draw-list pixels run from the top left.
    Vector2 pixel = camera->WorldToPixel(c.world);
    // Only y is turned over: the top right corner has screen y 1920 and pixel y 0, while x is the
    // same in both.
    EXPECT_NEAR(pixel.x, c.screen.x, 1e-3f) << c.what;
    EXPECT_NEAR(pixel.y, static_cast<float>(c.pixelHeight) - c.screen.y, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraTest, ::testing::ValuesIn(kCases));

TEST(CameraMainTest, PrefersTheTaggedCameraAndForgetsDestroyedOnes) {
    Scene scene("Cameras", [](Scene& s) {
        // The untagged camera is created first, so simply taking the first one would give the
        // wrong answer here.
        s.CreateNode("Overlay").AddComponent<Camera>();
        Node& main = s.CreateNode("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<Camera>();
    });
    scene.Build();
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->GetNode().Name(), "Main Camera");

    Node* main = scene.Root().Find("Main Camera");
    // The tag does not help an inactive camera: the choice must fall back to the one still active,
    // not to null.
    main->SetActive(false);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->GetNode().Name(), "Overlay");

    scene.Destroy(scene.Root().Find("Overlay"));
    // The tick comes between Destroy and the question. With one camera destroyed and the other
    // inactive, the answer must be null and not a leftover pointer.
    scene.Tick(0.016f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraMainTest, ThePointerOnThePlaneOfTheBoardUsesMinusTheCameraDepth) {
    // How the launcher turns the pointer into a world point: depth = -camera z reaches z = 0.
    Scene scene("Camera", [](Scene& s) {
        Node& node = s.CreateNode("Main Camera");
        node.SetPosition({0, 1, -10});
        node.AddComponent<Camera>(CameraDef{.OrthographicSize = 8, .PixelWidth = 540, .PixelHeight = 960});
    });
    scene.Build();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Half of 540 is the middle of the frame, and y = 0 is its lower edge, one size below the
    // camera: 1 - 8 = -7. The depth of 10 leads from z = -10 back to 0.
    Vector3 w = camera->ScreenToWorldPoint({270, 0, -camera->GetNode().Position().z});
    EXPECT_NEAR(w.x, 0, 1e-5f);
    EXPECT_NEAR(w.y, 1 - 8, 1e-5f);
    EXPECT_NEAR(w.z, 0, 1e-5f);
}

} // namespace
