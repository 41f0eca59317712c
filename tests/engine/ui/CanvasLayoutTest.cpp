// Anchored positions and rectangles under the canvas scaler, for several windows.
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTest::Eps;

namespace {

class CanvasLayoutTest : public UiTest::UiFixture {};

struct WindowCase {
    int width, height;
    ScreenMatchMode mode;
    float match;
    float scale;        // expected pixels per canvas unit
    Vector2 canvasSize; // expected canvas size in canvas units
};

TEST_F(CanvasLayoutTest, ScalerFitsTheReferenceToEveryWindow) {
    const WindowCase cases[] = {
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f, {1080, 1920}},
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 0, 1, {1080, 1920}},
        {1440, 2560, ScreenMatchMode::MatchWidthOrHeight, 0, 4.0f / 3, {1080, 1920}},
        // A taller phone keeps the width and gets more height.
        {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0, 1, {1080, 2400}},
        // Landscape: following the width, the height, a fair blend, or the whole reference.
        {800, 600, ScreenMatchMode::MatchWidthOrHeight, 0, 800 / 1080.0f, {1080, 810}},
        {800, 600, ScreenMatchMode::MatchWidthOrHeight, 1, 600 / 1920.0f, {2560, 1920}},
        {800, 600, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(800 / 1080.0f * 600 / 1920.0f), {0, 0}},
        {800, 600, ScreenMatchMode::Expand, 0, 600 / 1920.0f, {2560, 1920}},
        {800, 600, ScreenMatchMode::Shrink, 0, 800 / 1080.0f, {1080, 810}},
    };
    auto* scaler = Root().GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode)
                                        << " match " << c.match);
        Canvas::SetScreenSize(c.width, c.height);
        scaler->SetMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        Vector2 expected = c.canvasSize.x > 0 ? c.canvasSize : Vector2{c.width / c.scale, c.height / c.scale};
        // The canvas rectangle and size offset as the game reads them for world-to-canvas positions.
        Rect rect = canvas->GetRectTransform()->GetRect();
        EXPECT_NEAR(rect.width, expected.x, 0.05f);
        EXPECT_NEAR(rect.height, expected.y, 0.05f);
        EXPECT_NEAR(rect.x, -expected.x / 2, 0.05f);
        EXPECT_NEAR(canvas->GetRectTransform()->SizeDelta().x, expected.x, 0.05f);
        EXPECT_NEAR(canvas->GetRectTransform()->SizeDelta().y, expected.y, 0.05f);
    }
}

struct ElementCase {
    int width, height;
    // Expected screen rectangles (pixels, origin bottom left) of a top-right badge and a stretched panel.
    Rect badge, panel;
};

TEST_F(CanvasLayoutTest, AnchoredElementsLandOnTheSamePlaceOfEveryWindow) {
    // A 200 x 100 badge pinned 20 units from the right and 30 from the top, and a panel that
    // stretches over the canvas less a 50 unit margin left and right and 100 top and bottom.
    Node& badge = Box("Badge", {.AnchorMin = {1, 1},
                                .AnchorMax = {1, 1},
                                .Pivot = {1, 1},
                                .AnchoredPosition = {-20, -30},
                                .SizeDelta = {200, 100}});
    Node& panel = Box("Panel", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {-100, -200}});
    const ElementCase cases[] = {
        {1080, 1920, {860, 1790, 200, 100}, {50, 100, 980, 1720}},
        {540, 960, {430, 895, 100, 50}, {25, 50, 490, 860}},
        {1440,
         2560,
         {1440 - 220 * 4.0f / 3, 2560 - 130 * 4.0f / 3, 200 * 4.0f / 3, 100 * 4.0f / 3},
         {50 * 4.0f / 3, 100 * 4.0f / 3, 1440 - 100 * 4.0f / 3, 2560 - 200 * 4.0f / 3}},
        // Landscape following the width: canvas 1080 x 810 units at 800/1080 pixels each.
        {800,
         600,
         {800 - 220 * 800 / 1080.0f, 600 - 130 * 800 / 1080.0f, 200 * 800 / 1080.0f, 100 * 800 / 1080.0f},
         {50 * 800 / 1080.0f, 100 * 800 / 1080.0f, 800 - 100 * 800 / 1080.0f, 600 - 200 * 800 / 1080.0f}},
    };
    auto* badgeRect = badge.GetComponent<RectTransform>();
    auto* panelRect = panel.GetComponent<RectTransform>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Canvas::SetScreenSize(c.width, c.height);
        scene.Tick(1.0f / 60); // the layout pass at the end of the frame follows the new window
        for (auto [rect, want] : {std::pair{badgeRect, c.badge}, std::pair{panelRect, c.panel}}) {
            Rect got = rect->ScreenRect();
            EXPECT_NEAR(got.x, want.x, 0.05f);
            EXPECT_NEAR(got.y, want.y, 0.05f);
            EXPECT_NEAR(got.width, want.width, 0.05f);
            EXPECT_NEAR(got.height, want.height, 0.05f);
        }
        // On an overlay canvas a UI node's world position is its pivot in pixels.
        Vector3 world = badge.Position();
        EXPECT_NEAR(world.x, c.badge.XMax(), 0.05f);
        EXPECT_NEAR(world.y, c.badge.YMax(), 0.05f);
        EXPECT_EQ(badgeRect->AnchoredPosition(), (Vector2{-20, -30}));
    }
}

TEST_F(CanvasLayoutTest, NodePositionAndAnchoredPositionFollowEachOther) {
    Node& panel = Box("Panel", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {-80, -80}});
    Node& item = Box("Item",
                     {.AnchorMin = {0, 1},
                      .AnchorMax = {0, 1},
                      .Pivot = {0, 1},
                      .AnchoredPosition = {10, -10},
                      .SizeDelta = {50, 50}},
                     &panel);
    auto* rect = item.GetComponent<RectTransform>();
    // Panel spans 40..1040 x 40..1880 pixels, so the item's top-left corner is at (50, 1870).
    EXPECT_NEAR(item.Position().x, 50, Eps);
    EXPECT_NEAR(item.Position().y, 1870, Eps);

    // Moving the node through Node moves the anchored position.
    item.SetPosition({300, 1500, 0});
    EXPECT_NEAR(rect->AnchoredPosition().x, 260, Eps);
    EXPECT_NEAR(rect->AnchoredPosition().y, -380, Eps);

    // Re-parenting keeps the world position; the anchored position is measured in the new parent.
    Node& other = Box("Other", {.AnchorMin = {0.5f, 0.5f}, .AnchorMax = {0.5f, 0.5f}, .SizeDelta = {400, 400}});
    rect->SetParentKeepWorld(&other);
    EXPECT_NEAR(item.Position().x, 300, Eps);
    EXPECT_NEAR(item.Position().y, 1500, Eps);
    // Other's top-left corner is at (340, 1160): the item sits 40 left of it and 340 above it.
    EXPECT_NEAR(rect->AnchoredPosition().x, -40, Eps);
    EXPECT_NEAR(rect->AnchoredPosition().y, 340, Eps);

    // A parent that changes size carries the anchored child with its corner.
    other.GetComponent<RectTransform>()->SetSizeDelta({600, 400});
    EXPECT_NEAR(item.Position().x, 200, Eps);
    EXPECT_NEAR(rect->AnchoredPosition().x, -40, Eps);

    // Filling the parent: anchors stretched, no offsets, the parent's own rectangle.
    rect->FillParent();
    EXPECT_EQ(rect->GetRect(), (Rect{0, -400, 600, 400})); // pivot (0, 1) kept
    EXPECT_NEAR(rect->ScreenRect().x, 240, Eps);
    EXPECT_NEAR(rect->ScreenRect().y, 760, Eps);
}

TEST_F(CanvasLayoutTest, CopiesKeepTheirAnchoredPlaceAndScaleFollowsTheNode) {
    Node& parent = Box("Parent", {.SizeDelta = {400, 400}});
    Node& item = Box("Item", {.AnchoredPosition = {100, 50}, .SizeDelta = {80, 40}}, &parent);
    Node& copy = Instantiate(item, &Root());
    auto* copyRect = copy.GetComponent<RectTransform>();
    // The copy keeps its local placement under a parent of another size (the canvas).
    EXPECT_EQ(copyRect->AnchoredPosition(), (Vector2{100, 50}));
    EXPECT_NEAR(copyRect->ScreenPosition().x, 640, Eps);
    EXPECT_NEAR(copyRect->ScreenPosition().y, 1010, Eps);

    // Local scale and rotation of a UI node act around its pivot.
    copy.SetLocalScale({2, 2, 1});
    Rect r = copyRect->ScreenRect();
    EXPECT_NEAR(r.width, 160, Eps);
    EXPECT_NEAR(r.x, 560, Eps);
    copy.SetLocalEulerAngles({0, 0, 90});
    r = copyRect->ScreenRect();
    EXPECT_NEAR(r.width, 80, 1e-2f);
    EXPECT_NEAR(r.height, 160, 1e-2f);
}

TEST_F(CanvasLayoutTest, CameraCanvasStandsOnTheCameraPlane) {
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    // An orthographic camera at (0, 5) showing 19.2 world units of height on 1920 pixels.
    canvas->SetCameraView([] { return CanvasCameraView{.Center = {0, 5, 10}, .UnitsPerPixel = 0.01f}; });
    Node& centre = Box("Centre", {.SizeDelta = {10, 10}});
    Node& corner = Box("Corner", {.AnchorMin = {1, 1}, .AnchorMax = {1, 1}, .Pivot = {1, 1}, .SizeDelta = {10, 10}});
    Canvas::SetScreenSize(540, 960);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(centre.Position().x, 0, Eps);
    EXPECT_NEAR(centre.Position().y, 5, Eps);
    EXPECT_NEAR(centre.Position().z, 10, Eps);
    // The top-right corner of the screen is 270 x 480 pixels from the centre: 2.7 x 4.8 world units.
    EXPECT_NEAR(corner.Position().x, 2.7f, Eps);
    EXPECT_NEAR(corner.Position().y, 9.8f, Eps);

    // The canvas helper's conversion from a screen point: scale by the canvas rectangle over the
    // pixel size, less half the canvas size offset, gives the anchored position from the centre.
    Rect canvasRect = canvas->GetRectTransform()->GetRect();
    Vector2 sizeDelta = canvas->GetRectTransform()->SizeDelta();
    Vector2 screen = corner.GetComponent<RectTransform>()->ScreenPosition();
    Vector2 anchored{screen.x * (canvasRect.width / 540) - sizeDelta.x * 0.5f,
                     screen.y * (canvasRect.height / 960) - sizeDelta.y * 0.5f};
    EXPECT_NEAR(anchored.x, 540, Eps);
    EXPECT_NEAR(anchored.y, 960, Eps);
    EXPECT_NEAR(corner.GetComponent<RectTransform>()->CanvasPosition().x, anchored.x, Eps);
}

} // namespace
