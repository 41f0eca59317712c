/*
 * Presses world points on a small layout of bubbles and checks which of them a BubbleEditor
 * removes, then which palette entry its buttons select. EditorScene builds the layout, the palette
 * node and the editor; a removal case presses through pointer input, runs a frame and compares
 * what Left reads back. The selection test builds its own scene, because it needs buttons under
 * the palette node.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleEditor.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Vector3;

struct EditorScene {
    SceneFixture f;
    Engine::Node* area = nullptr;
    Engine::Node* buttons = nullptr;
    BubbleEditor* editor = nullptr;

    /// A layout of bubbles at the given world points, and an editor over it with palette
    /// entries (template colours) and radius.
    EditorScene(const std::vector<Vector3>& bubbles, const std::vector<int>& palette, float radius) {
        area = &f.GetScene().CreateNode("Edited");
        // One template serves for the whole layout, since Left compares positions and not colours.
        // Child order follows `bubbles`.
        for (const Vector3& p : bubbles) Engine::Instantiate(f.Templates().Bubbles[1]->GetNode(), area, p);
        buttons = &f.GetScene().CreateNode("Palette");
        editor = f.GetScene().CreateNode("Editor").AddComponentWith<BubbleEditor>([&](BubbleEditor& e) {
            // The numbers index the template list, while their order gives the entry numbers: {1,
            // 2} makes Bubbles[1] entry 0.
            for (int c : palette) e._templates.push_back(f.Templates().Bubbles[static_cast<size_t>(c)]);
            e._buttons = buttons;
            e._grid = f.Parts().Grid;
            e._area = area;
            e._radius = radius;
        });
    }
    /// The world x of the bubbles left, in child order.
    std::vector<float> Left() const {
        std::vector<float> out;
        for (Engine::Node* child : area->Children()) out.push_back(child->Position().x);
        return out;
    }
    void Press(const Vector3& world) {
        f.PointerDown(world);
        f.PointerUp();
    }
};

// `left` holds world x values that are compared exactly, so layouts use coordinates a float holds
// exactly, such as 0.5.
struct RemoveCase {
    const char* name;
    std::vector<Vector3> bubbles;
    std::vector<int> palette;
    float radius;
    Vector3 press;
    std::vector<float> left;
};

class BubbleEditorRemoves : public testing::TestWithParam<RemoveCase> {};

TEST_P(BubbleEditorRemoves, TheFirstBubbleInReachOfAPressOnTheUpperHalf) {
    const RemoveCase& c = GetParam();
    EditorScene s(c.bubbles, c.palette, c.radius);
    s.Press(c.press);
    s.f.Frames(1);
    EXPECT_EQ(s.Left(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BubbleEditorRemoves,
    testing::Values(
        RemoveCase{"OnABubble", {{0.5f, 2.5f, 0}, {2.5f, 2.5f, 0}}, {1, 2}, 0.5f, {2.6f, 2.4f, 0}, {0.5f}},
        RemoveCase{"AtExactlyTheRadius", {{0.5f, 2.5f, 0}}, {1}, 0.5f, {1.0f, 2.5f, 0}, {}},
        RemoveCase{"OutOfReach", {{0.5f, 2.5f, 0}}, {1}, 0.5f, {1.2f, 2.5f, 0}, {0.5f}},
        RemoveCase{"BelowZero", {{0.5f, -0.5f, 0}}, {1}, 1.0f, {0.5f, -0.2f, 0}, {0.5f}},
        RemoveCase{"AtZeroIsTheUpperHalf", {{0.5f, -0.5f, 0}}, {1}, 1.0f, {0.5f, 0.0f, 0}, {}},
        RemoveCase{
            "TwoInReachOnlyTheEarlierChild", {{1.5f, 3.5f, 0}, {0.5f, 3.5f, 0}}, {1}, 1.0f, {1.0f, 3.5f, 0}, {0.5f}},
        RemoveCase{"NoPaletteEntryZero", {{0.5f, 2.5f, 0}}, {}, 0.5f, {0.5f, 2.5f, 0}, {0.5f}}),
    [](const testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

TEST(BubbleEditor, NoPressNoRemoval) {
    EditorScene s({{0.5f, 2.5f, 0}}, {1}, 0.5f);
    s.f.Frames(3);
    EXPECT_EQ(s.Left(), std::vector<float>{0.5f});
}

TEST(BubbleEditor, EntryZeroIsSelectedAndTheButtonsFoundDepthFirstSelectTheirEntries) {
    SceneFixture f;
    // A button with one nested under it, a third beside it and an inactive fourth: depth-first
    // the nested one is the second found, and the inactive one is not found.
    Engine::Node& buttons = f.GetScene().CreateNode("Palette");
    Engine::Node& first = buttons.AddChild("First");
    first.AddComponent<Engine::Button>();
    auto* second = first.AddChild("Nested").AddComponent<Engine::Button>();
    auto* third = buttons.AddChild("Third").AddComponent<Engine::Button>();
    Engine::Node& hidden = buttons.AddChild("Hidden");
    auto* fourth = hidden.AddComponent<Engine::Button>();
    // Has to come before the editor is created: the checks below run without a frame, so the
    // buttons are looked up during its setup.
    hidden.SetActive(false);
    Engine::Node& area = f.GetScene().CreateNode("Edited");
    auto* editor = f.GetScene().CreateNode("Editor").AddComponentWith<BubbleEditor>([&](BubbleEditor& e) {
        // Entries 0 to 3 are Bubbles[1] to Bubbles[4], so the third button found selects
        // Bubbles[3].
        for (int c : {1, 2, 3, 4}) e._templates.push_back(f.Templates().Bubbles[static_cast<size_t>(c)]);
        e._buttons = &buttons;
        e._area = &area;
    });
    EXPECT_EQ(editor->_currentTemplate, f.Templates().Bubbles[1]);
    third->OnClick().Invoke();
    EXPECT_EQ(editor->_currentTemplate, f.Templates().Bubbles[3]);
    second->OnClick().Invoke();
    EXPECT_EQ(editor->_currentTemplate, f.Templates().Bubbles[2]);
    EXPECT_EQ(fourth->OnClick().ListenerCount(), 0);
    // Four entries exist, so 7 is past the end and clears the selection instead of keeping the
    // last one.
    editor->Select(7);
    EXPECT_EQ(editor->_currentTemplate, nullptr);
}

} // namespace
