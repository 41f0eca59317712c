// Presses, releases and clicks: who receives them, and when buttons act.
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using Lines = std::vector<std::string>;

namespace {

class PointerDispatchTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Two buttons side by side in the lower half: Play on the left, Shop on the right.
        play = MakeButton("Play", {-200, -400});
        shop = MakeButton("Shop", {200, -400});
    }
    Button* MakeButton(const char* name, Vector2 at) {
        Node& n = Box(name, {.AnchoredPosition = at, .SizeDelta = {300, 150}});
        auto* b = n.AddComponent<Button>();
        b->SetTargetGraphic(n.GetComponent<Image>());
        b->OnClick().AddListener([this, name] { journal.push_back(std::string(name) + ".onClick"); });
        b->OnPress().AddListener([this, name] { journal.push_back(std::string(name) + ".onPress"); });
        return b;
    }
    Lines Take() { return std::exchange(journal, {}); }

    static constexpr Vector2 PlayAt{340, 560};
    static constexpr Vector2 ShopAt{740, 560};
    Button* play = nullptr;
    Button* shop = nullptr;
    Lines journal;
};

TEST_F(PointerDispatchTest, PressAndReleaseOnTheSameButtonClicks) {
    Frame(PlayAt.x, PlayAt.y, true);
    EXPECT_EQ(Take(), (Lines{"Play.onPress"}));
    EXPECT_TRUE(play->IsPressed());
    EXPECT_EQ(play->State(), ButtonState::Pressed);
    // The pressed look is the target graphic's tint.
    EXPECT_EQ(play->TargetGraphic()->StateTint(), play->StateTints().pressed);
    Frame(PlayAt.x + 50, PlayAt.y, true); // dragging inside the button changes nothing
    EXPECT_TRUE(Take().empty());
    Frame(PlayAt.x + 50, PlayAt.y, false);
    EXPECT_EQ(Take(), (Lines{"Play.onClick"}));
    EXPECT_FALSE(play->IsPressed());
    EXPECT_EQ(play->TargetGraphic()->StateTint(), play->StateTints().normal);
}

TEST_F(PointerDispatchTest, ReleasingElsewhereIsAPressButNoClick) {
    Frame(PlayAt.x, PlayAt.y, true);
    Frame(ShopAt.x, ShopAt.y, false);
    EXPECT_EQ(Take(), (Lines{"Play.onPress"}));
    EXPECT_FALSE(play->IsPressed());  // the release still ends the press
    Frame(50, 50, true);              // pressing on nothing
    Frame(PlayAt.x, PlayAt.y, false); // and releasing on a button
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerDispatchTest, NonInteractableButtonsCatchThePointerButDoNotAct) {
    play->SetInteractable(false);
    EXPECT_EQ(play->State(), ButtonState::Disabled);
    EXPECT_EQ(play->TargetGraphic()->StateTint(), play->StateTints().disabled);
    Tap(PlayAt.x, PlayAt.y);
    EXPECT_TRUE(Take().empty());
    Input::SetPointerPosition(PlayAt.x, PlayAt.y);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    // A canvas group above makes its buttons non-interactable too.
    play->SetInteractable(true);
    shop->GetNode().AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(ShopAt.x, ShopAt.y);
    Tap(PlayAt.x, PlayAt.y);
    EXPECT_EQ(Take(), (Lines{"Play.onPress", "Play.onClick"}));
    EXPECT_EQ(shop->State(), ButtonState::Disabled);

    // A button that turns non-interactable between press and release does not click.
    Frame(PlayAt.x, PlayAt.y, true);
    play->SetInteractable(false);
    Frame(PlayAt.x, PlayAt.y, false);
    EXPECT_EQ(Take(), (Lines{"Play.onPress"}));
}

TEST_F(PointerDispatchTest, EventsBubbleToTheFirstHandlerAbove) {
    // A row with a press handler; inside it an icon with no handler and a tag with its own handler.
    Node& row = Box("Row", {.AnchoredPosition = {0, 400}, .SizeDelta = {800, 200}});
    row.AddComponentWith<UiTest::PressOnly>([&](UiTest::PressOnly& p) { p.Journal = &journal; });
    Box("Icon", {.AnchoredPosition = {-300, 0}, .SizeDelta = {100, 100}}, &row);
    Node& tag = Box("Tag", {.AnchoredPosition = {300, 0}, .SizeDelta = {100, 100}}, &row);
    tag.AddComponentWith<UiTest::PointerRecorder>([&](UiTest::PointerRecorder& r) { r.Journal = &journal; });
    const Vector2 icon{240, 1360}, tagAt{840, 1360}, rowAt{540, 1360};

    Tap(icon.x, icon.y);
    EXPECT_EQ(Take(), (Lines{"Row.press"}));
    Tap(tagAt.x, tagAt.y);
    EXPECT_EQ(Take(), (Lines{"Tag.down", "Tag.up", "Tag.click"}));
    // The release goes to the node that took the press, wherever the pointer is.
    Frame(tagAt.x, tagAt.y, true);
    Frame(rowAt.x, rowAt.y, false);
    EXPECT_EQ(Take(), (Lines{"Tag.down", "Tag.up"}));
    // The press position reaches the handler.
    Tap(rowAt.x, rowAt.y);
    EXPECT_EQ(Take(), (Lines{"Row.press"}));
    EXPECT_EQ(row.GetComponent<UiTest::PressOnly>()->LastPress, rowAt);
}

TEST_F(PointerDispatchTest, HandlersOnHiddenOrDisabledNodesAreSkipped) {
    Node& row = Box("Row", {.AnchoredPosition = {0, 400}, .SizeDelta = {800, 200}});
    auto* handler = row.AddComponentWith<UiTest::PressOnly>([&](UiTest::PressOnly& p) { p.Journal = &journal; });
    Node& child = Box("Child", {.SizeDelta = {100, 100}}, &row);
    auto* childHandler = child.AddComponentWith<UiTest::PressOnly>([&](UiTest::PressOnly& p) { p.Journal = &journal; });
    childHandler->SetEnabled(false);
    Tap(540, 1360);
    EXPECT_EQ(Take(), (Lines{"Row.press"}));
    handler->SetEnabled(false);
    Tap(540, 1360);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerDispatchTest, AClickThatHidesItsButtonEndsCleanly) {
    play->OnClick().AddListener([this] { play->GetNode().SetActive(false); });
    Tap(PlayAt.x, PlayAt.y);
    EXPECT_EQ(Take(), (Lines{"Play.onPress", "Play.onClick"}));
    Tap(PlayAt.x, PlayAt.y); // nothing there any more
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(play->IsPressed());
}

} // namespace
