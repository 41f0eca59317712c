// Which element is under the pointer, through canvas groups, inactive nodes, masks and canvases.
#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class HitTestTest : public UiTest::UiFixture {
protected:
    // A panel in the middle of the screen holding two overlapping cards: Front is drawn last.
    void SetUp() override {
        UiFixture::SetUp();
        MakeScreen();
    }
    void MakeScreen() {
        panel = &Box("Panel", {.SizeDelta = {600, 600}});
        back = &Box("Back", {.AnchoredPosition = {-50, 0}, .SizeDelta = {200, 200}}, panel);
        front = &Box("Front", {.AnchoredPosition = {50, 0}, .SizeDelta = {200, 200}}, panel);
    }
    Node* panel = nullptr;
    Node* back = nullptr;
    Node* front = nullptr;
    // Screen points: only the panel, only Back, where Back and Front overlap, nothing.
    static constexpr Vector2 PanelOnly{540, 1200};
    static constexpr Vector2 BackOnly{400, 960};
    static constexpr Vector2 Overlap{540, 960};
    static constexpr Vector2 Outside{50, 50};
};

TEST_F(HitTestTest, TopmostIsTheLastDrawn) {
    EXPECT_EQ(HitAt(Overlap.x, Overlap.y), "Front");
    EXPECT_EQ(HitAt(BackOnly.x, BackOnly.y), "Back");
    EXPECT_EQ(HitAt(PanelOnly.x, PanelOnly.y), "Panel");
    EXPECT_EQ(HitAt(Outside.x, Outside.y), "-");
    // Reordering siblings changes which one is on top.
    front->SetAsFirstSibling();
    EXPECT_EQ(HitAt(Overlap.x, Overlap.y), "Back");

    std::vector<UiHit> all;
    UiSystem::Of(&scene)->RaycastAll({Overlap.x, Overlap.y}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].node, back);
    EXPECT_EQ(all[1].node, front);
    EXPECT_EQ(all[2].node, panel);
}

TEST_F(HitTestTest, InactiveDisabledAndNonTargetsLetThePointerThrough) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* hitAtOverlap;
    };
    const Case cases[] = {
        {"front hidden", [&] { front->SetActive(false); }, "Back"},
        {"front's image off", [&] { front->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"front not a raycast target", [&] { front->GetComponent<Image>()->SetRaycastTarget(false); }, "Back"},
        {"panel hidden, with its cards", [&] { panel->SetActive(false); }, "-"},
        {"front's group lets rays through", [&] { front->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Back"},
        {"the panel's group lets rays through all of it",
         [&] { panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "-"},
        {"a non-interactable group still catches the pointer",
         [&] { front->AddComponent<CanvasGroup>()->SetInteractable(false); }, "Front"},
        {"a group that ignores its parents blocks again",
         [&] {
             panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             front->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         "Front"},
        {"a disabled group does not count",
         [&] {
             auto* group = panel->AddComponent<CanvasGroup>();
             group->SetBlocksRaycasts(false);
             group->SetEnabled(false);
         },
         "Front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case.
        scene.DestroyImmediate(panel);
        MakeScreen();
        c.change();
        EXPECT_EQ(HitAt(Overlap.x, Overlap.y), c.hitAtOverlap);
    }
}

TEST_F(HitTestTest, MasksClipHitsToTheirRectangle) {
    // A list window 200 high showing a tall content; the part of the content outside is not hit.
    Node& window = Box("Window", {.AnchoredPosition = {0, -500}, .SizeDelta = {400, 200}});
    window.AddComponent<RectMask>();
    Box("Content", {.SizeDelta = {400, 600}}, &window);
    EXPECT_EQ(HitAt(540, 460), "Content"); // inside the window
    EXPECT_EQ(HitAt(540, 620), "-");       // content pokes out above the window, clipped
}

TEST_F(HitTestTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Node& bar = Box("Bar", {.AnchoredPosition = {0, 600}, .SizeDelta = {400, 40}});
    EXPECT_EQ(HitAt(540 + 150, 1560), "Bar");
    bar.SetLocalEulerAngles({0, 0, 90}); // now 40 wide and 400 high
    EXPECT_EQ(HitAt(540 + 150, 1560), "-");
    EXPECT_EQ(HitAt(540, 1560 + 150), "Bar");
    bar.SetLocalScale({1, 0.5f, 1}); // the bar's thickness halves: 20 wide on screen
    EXPECT_EQ(HitAt(540 + 15, 1560), "-");
    EXPECT_EQ(HitAt(540 + 5, 1560), "Bar");
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsHitFirst) {
    Canvas& popup = CreateCanvas(scene, "Popup", {.SortingOrder = 5});
    Box("Dialog", {.SizeDelta = {200, 200}}, &popup.GetNode());
    EXPECT_EQ(HitAt(Overlap.x, Overlap.y), "Dialog");
    EXPECT_EQ(HitAt(BackOnly.x, BackOnly.y), "Back"); // outside the dialog, the canvas below
    popup.SetSortingOrder(-1);
    EXPECT_EQ(HitAt(Overlap.x, Overlap.y), "Front");
}

TEST_F(HitTestTest, PointerOverUiNeedsAnEventSystemAndATarget) {
    Input::SetPointerPosition(Overlap.x, Overlap.y);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Input::SetPointerPosition(Outside.x, Outside.y);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    Input::SetPointerPosition(Overlap.x, Overlap.y);
    panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    panel->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Without an event system the pointer is never over the UI, whatever lies under it.
    scene.FindFirst<EventSystem>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST(PointerOverUi, FalseInASceneWithoutUi) {
    Input::Reset();
    Scene scene("NoUi");
    scene.Build();
    scene.CreateNode("EventSystem").AddComponent<EventSystem>();
    Input::SetPointerPosition(540, 960);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

} // namespace
