// A frame's UI as drawing commands: order, pixels (top left, y down), colours and clips.
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using Kind = DrawCommand::Kind;
using UiTest::Eps;

namespace {

// Builds small UI trees, turns them into a draw list and checks the commands one by one. The
// fixture supplies the scene and its canvas; each test adds nodes, calls Draw and compares kinds,
// rectangles, colours or angles by index, so the order of the commands is part of what is tested.
// Layout is in canvas units with y up from the centre, while the commands are in pixels with y
// down from the top left, so expected positions flip the sign of y.
class UiDrawListTest : public UiTest::UiFixture {
protected:
    std::vector<DrawCommand> Draw() {
        DrawList list;
        UiSystem::Of(&scene)->BuildDrawList(list);
        return list.Commands();
    }
    static void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.x, x, Eps);
        EXPECT_NEAR(r.y, y, Eps);
        EXPECT_NEAR(r.w, w, Eps);
        EXPECT_NEAR(r.h, h, Eps);
    }
};

// Five nodes give five commands: the panel with its descendants first, then the bar, which was
// added to the root after it. The outline adds no command of its own but travels in the label's.
TEST_F(UiDrawListTest, ASmallScreenInTreeOrderWithChildrenOverParents) {
    // A panel with a round button holding a label, and an XP bar, on a 540 x 960 window (half scale).
    Canvas::SetScreenSize(540, 960);
    Node& panel = CreateUiNode(Root(), "Panel", {.AnchoredPosition = {0, 200}, .SizeDelta = {800, 600}});
    AddImage(panel, {.Color = Color::Hex(0x223344), .Shape = ImageShape::Rounded, .CornerRadius = 40});
    Node& button = CreateUiNode(panel, "Button", {.AnchoredPosition = {0, -150}, .SizeDelta = {200, 200}});
    AddImage(button, {.Color = Color::Hex(0xFF8800), .Shape = ImageShape::Circle, .Shade = Shade::Glossy});
    Node& label = CreateUiNode(button, "Label", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
    AddText(label, {.Text = "Play", .FontSize = 60, .Align = TextAlign::Center, .Bold = true});
    label.AddComponent<Outline>()->SetEffectColor(Color::Black());
    Node& bar = CreateUiNode(Root(), "Bar", {.AnchoredPosition = {0, -600}, .SizeDelta = {600, 40}});
    AddImage(bar, {.Picture = "bar_back"});
    Node& fill = CreateUiNode(bar, "Fill", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
    AddImage(fill, {.Color = Color::Hex(0x00FF00), .Shape = ImageShape::Rounded, .CornerRadius = 20});
    auto* slider = bar.AddComponent<Slider>();
    slider->SetFillRect(fill.GetComponent<RectTransform>());
    // The maximum goes up first, because a value is clamped to the range in force when it is set.
    slider->SetMaxValue(120);
    slider->SetValue(30);

    auto cmds = Draw();
    // Stops the test here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(cmds.size(), 5u);
    // The panel: 800 x 600 units at half scale, centred 200 units above the middle.
    EXPECT_EQ(cmds[0].kind, Kind::RoundedRect);
    ExpectRect(cmds[0].rect, 70, 480 - 100 - 150, 400, 300);
    EXPECT_NEAR(cmds[0].radius, 20, Eps);
    EXPECT_EQ(cmds[0].color, Color::Hex(0x223344));
    // The button: a circle centred 150 units below the panel's centre.
    EXPECT_EQ(cmds[1].kind, Kind::Circle);
    // For a circle, x and y are the centre and w is the radius: 200 units across is 100 pixels, so
    // 50.
    EXPECT_NEAR(cmds[1].rect.x, 270, Eps);
    EXPECT_NEAR(cmds[1].rect.y, 480 - 100 + 75, Eps);
    EXPECT_NEAR(cmds[1].rect.w, 50, Eps);
    EXPECT_EQ(cmds[1].shade, Shade::Glossy);
    // The label over the button, its size in pixels, with its outline.
    EXPECT_EQ(cmds[2].kind, Kind::Text);
    EXPECT_EQ(cmds[2].text, "Play");
    // The label is stretched over the button, so its box is the circle's bounds: centre (270, 455)
    // less 50 each way.
    ExpectRect(cmds[2].rect, 220, 455 - 50, 100, 100);
    EXPECT_NEAR(cmds[2].fontSize, 30, Eps);
    EXPECT_TRUE(cmds[2].bold);
    EXPECT_NEAR(cmds[2].outline, 1, Eps);
    EXPECT_EQ(cmds[2].outlineColor, Color::Black());
    // The bar's picture, then its fill a quarter wide.
    EXPECT_EQ(cmds[3].kind, Kind::Image);
    // An image command carries its picture's name in text, the field that holds the string of a
    // text command.
    EXPECT_EQ(cmds[3].text, "bar_back");
    ExpectRect(cmds[3].rect, 120, 480 + 300 - 10, 300, 20);
    EXPECT_EQ(cmds[4].kind, Kind::RoundedRect);
    // 30 of 120 is a quarter, and a quarter of 300 pixels is 75. The slider narrows the fill's own
    // rectangle, so no clip is pushed.
    ExpectRect(cmds[4].rect, 120, 770, 75, 20);
}

TEST_F(UiDrawListTest, GroupsFadeAndHiddenThingsDrawNothing) {
    Node& panel = CreateUiNode(Root(), "Panel", {.SizeDelta = {400, 400}});
    AddImage(panel, {.Color = {1, 1, 1, 0.8f}});
    panel.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node& inner = CreateUiNode(panel, "Inner", {.SizeDelta = {100, 100}});
    AddImage(inner);
    inner.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node& hidden = CreateUiNode(panel, "Hidden", {.SizeDelta = {100, 100}});
    AddImage(hidden);
    hidden.SetActive(false);
    Node& label = CreateUiNode(panel, "Label");
    // The text component is switched off here while its node stays active, unlike the hidden node
    // above.
    AddText(label, {.Text = "off"}).SetEnabled(false);
    Node& empty = CreateUiNode(panel, "Empty");
    AddText(empty, {.Text = ""});
    Node& clear = CreateUiNode(panel, "Clear");
    AddImage(clear, {.Color = Color::Clear()});

    auto cmds = Draw();
    // Only the panel and the inner box remain. The inactive node, the disabled text, the empty
    // string and the fully clear image leave no command.
    ASSERT_EQ(cmds.size(), 2u);
    // The panel's own alpha times its group's: 0.8 * 0.5.
    EXPECT_NEAR(cmds[0].color.a, 0.4f, Eps);
    // Group alphas multiply down the tree, 0.5 * 0.5, but the 0.8 in the panel's image colour is
    // not passed on to its children.
    EXPECT_NEAR(cmds[1].color.a, 0.25f, Eps);
    // A pressed button's tint multiplies the colour.
    inner.GetComponent<Image>()->SetStateTint({0.5f, 0.5f, 0.5f, 1});
    // Draw builds a new list each time, so the tint set after the first call shows up here.
    EXPECT_NEAR(Draw()[1].color.r, 0.5f, Eps);
}

TEST_F(UiDrawListTest, MasksAndBarsClip) {
    Node& window = CreateUiNode(Root(), "Window", {.SizeDelta = {400, 200}});
    window.AddComponent<RectMask>();
    Node& content = CreateUiNode(window, "Content", {.SizeDelta = {400, 600}});
    AddImage(content);
    Node& bar = CreateUiNode(Root(), "Bar", {.AnchoredPosition = {0, -500}, .SizeDelta = {400, 40}});
    Image& image = AddImage(bar);
    image.SetFill(ImageFill::Horizontal);
    // A partial fill set on the image itself is drawn as a clip around the shape, not as a smaller
    // rectangle like the slider's.
    image.SetFillAmount(0.25f);
    Node& gauge = CreateUiNode(Root(), "Gauge", {.AnchoredPosition = {0, 500}, .SizeDelta = {40, 400}});
    Image& vertical = AddImage(gauge);
    vertical.SetFill(ImageFill::Vertical);
    vertical.SetFillAmount(0.5f);

    auto cmds = Draw();
    std::vector<Kind> kinds;
    for (auto& c : cmds) kinds.push_back(c.kind);
    // Each push is popped before the next element, so the window's clip does not reach the bar,
    // nor the bar's the gauge. The window has no image and adds only its clip.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::ClipPush, Kind::RoundedRect, Kind::ClipPop, Kind::ClipPush, Kind::RoundedRect,
                                 Kind::ClipPop, Kind::ClipPush, Kind::RoundedRect, Kind::ClipPop}));
    // The clip is the window's 400 x 200, not the content's 600 height.
    ExpectRect(cmds[0].rect, 340, 860, 400, 200);
    ExpectRect(cmds[3].rect, 340, 1460 - 20, 100, 40); // the left quarter of the bar
    // The gauge spans y 260 to 660 on screen, so its lower half starts at 460.
    ExpectRect(cmds[6].rect, 520, 460, 40, 200);       // the lower half of the gauge
}

TEST_F(UiDrawListTest, RotatedElementsCarryTheirAngleClockwiseOnScreen) {
    Node& needle = CreateUiNode(Root(), "Needle", {.SizeDelta = {20, 200}});
    AddImage(needle);
    needle.SetLocalEulerAngles({0, 0, 30}); // counter-clockwise in the UI's y-up space
    auto cmds = Draw();
    ASSERT_EQ(cmds.size(), 1u);
    // The angle changes sign because y points down in the commands.
    EXPECT_NEAR(cmds[0].rotation, -30, 1e-3f);
    ExpectRect(cmds[0].rect, 530, 860, 20, 200); // the unrotated rectangle about the same centre
}

TEST_F(UiDrawListTest, HigherCanvasesDrawLater) {
    Canvas& popup = CreateCanvas(scene, "Popup", {.SortingOrder = 2});
    // The dialog's image is added before the HUD's yet must come out after it, so the order of
    // adding images does not decide.
    AddImage(CreateUiNode(popup.GetNode(), "Dialog"), {.Color = Color::Hex(0x0000FF)});
    AddImage(CreateUiNode(Root(), "Hud"), {.Color = Color::Hex(0xFF0000)});
    auto cmds = Draw();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].color, Color::Hex(0xFF0000));
    EXPECT_EQ(cmds[1].color, Color::Hex(0x0000FF));
}

} // namespace
