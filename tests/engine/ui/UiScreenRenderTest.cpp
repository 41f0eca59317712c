// A small UI screen (a panel, a button with a label, an XP bar) drawn headless to a PNG: the UI's
// pixels and the painter's agree.
#include <filesystem>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class UiScreenRenderTest : public UiTest::UiFixture {};

TEST_F(UiScreenRenderTest, PanelButtonLabelAndBarReachThePixels) {
    const Color background = Color::Hex(0x101020), panelColor = Color::Hex(0x2E3A60),
                buttonColor = Color::Hex(0xE07020), barColor = Color::Hex(0x000000), fillColor = Color::Hex(0x30D060);
    // A 540 x 960 window: half the reference, so every canvas unit is half a pixel.
    Canvas::SetScreenSize(540, 960);
    Node& panel = CreateUiNode(Root(), "Panel", {.SizeDelta = {900, 1200}});
    AddImage(panel, {.Color = panelColor, .Shape = ImageShape::Rounded, .CornerRadius = 40});
    Node& play = CreateUiNode(panel, "Play", {.AnchoredPosition = {0, 200}, .SizeDelta = {500, 200}});
    Image& playImage = AddImage(play, {.Color = buttonColor, .Shape = ImageShape::Rounded, .CornerRadius = 30});
    play.AddComponent<Button>()->SetTargetGraphic(&playImage);
    Node& label = CreateUiNode(play, "Label", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
    AddText(label, {.Text = "PLAY", .FontSize = 120, .Bold = true});
    Node& bar = CreateUiNode(panel, "Bar", {.AnchoredPosition = {0, -300}, .SizeDelta = {600, 60}});
    AddImage(bar, {.Color = barColor});
    Node& fill = CreateUiNode(bar, "Fill", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
    AddImage(fill, {.Color = fillColor});
    auto* slider = bar.AddComponent<Slider>();
    slider->SetFillRect(fill.GetComponent<RectTransform>());
    slider->SetMaxValue(100);
    slider->SetValue(50);

    DrawList list;
    UiSystem::Of(&scene)->BuildDrawList(list);
    SdlHeadlessTarget target(540, 960);
    ASSERT_TRUE(target.Valid());
    ASSERT_TRUE(target.Painter().HasFont()) << "DejaVu Sans is installed by the set-up script";
    target.Draw(list, background);
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "popgrid-ui";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(target.SavePng((dir / "screen.png").string()));

    // Frame pixels have the origin at the top left: the panel spans 45..495 x 180..780.
    EXPECT_TRUE(Near(target.PixelAt(10, 10), background, 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(60, 480), panelColor, 0.02f));
    // The button is 250 x 100 pixels centred 100 pixels above the panel's centre, at (270, 380).
    EXPECT_TRUE(Near(target.PixelAt(150, 345), buttonColor, 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(146, 331), panelColor, 0.1f)) << "the button's corner is rounded off";
    EXPECT_TRUE(Near(target.PixelAt(270, 436), panelColor, 0.02f)) << "just below the button";
    // The label draws light glyphs over the button.
    int lit = 0;
    for (int y = 330; y < 430; ++y)
        for (int x = 145; x < 395; ++x)
            if (target.PixelAt(x, y).g > 0.9f) ++lit;
    EXPECT_GT(lit, 300);
    // The bar spans 120..420 x 615..645; half of it is filled from the left.
    EXPECT_TRUE(Near(target.PixelAt(200, 630), fillColor, 0.02f));
    EXPECT_TRUE(Near(target.PixelAt(340, 630), barColor, 0.02f));
}

} // namespace
