/*
 * Drives the layout editor as a designer would, with pointer and key input, and checks the
 * document, the bubbles shown and the buttons on screen. Input is state shared by the whole
 * process, so each simulated frame calls BeginFrame, then sets buttons or keys, then ticks the
 * editor; the helpers add a second frame for the release. World points pass through the editor's
 * camera to become pixels, while buttons are pressed at their own screen rectangles. The last case
 * runs the built program instead, to check what it prints and returns for a broken file.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "app/editor/LayoutEditor.h"
#include "app/scene/GameConfig.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubbleEditor.h"
#include "tests/app/AppTestSupport.h"

namespace {

using Engine::Input;
using Engine::KeyCode;

// Shared by the editor and the expectations, so a cell centre worked out here is the same point
// the editor resolves.
const BoardGeometry Geometry = SceneLayout::Geometry();

// Parses the text in memory, so these cases need no file. The document is moved into the editor,
// which is then the place to read it from, through Document().
LayoutEditor MakeEditor(const std::string& text, int width = 540, int height = 960) {
    auto doc = LayoutDocument::Parse(text, "edited.txt", Vantorel::LevelMap::LayoutRules::ForBoard(Geometry));
    EXPECT_TRUE(doc.Ok());
    return LayoutEditor(std::move(doc.Value()), Geometry, width, height);
}

// One frame with the primary (or right) button going down at a world point, then one with it up.
void Press(LayoutEditor& editor, Engine::Vector3 world, int button = 0) {
    const Engine::Vector3 screen = editor.Camera().WorldToScreenPoint(world);
    // BeginFrame starts a new input frame before the state changes, so the button going down
    // belongs to the coming Tick. The release gets a frame of its own, or a second Press would
    // find the button still held.
    Input::BeginFrame();
    Input::SetPointerPosition(screen.x, screen.y);
    Input::SetButton(button, true);
    editor.Tick(1.0f / 60);
    Input::BeginFrame();
    Input::SetButton(button, false);
    editor.Tick(1.0f / 60);
}

// All keys go down in one frame, so Ctrl and Z are seen together as a shortcut. They are released
// in the next frame, which lets two calls in a row count as two separate undos.
void Keys(LayoutEditor& editor, std::initializer_list<KeyCode> keys) {
    Input::BeginFrame();
    for (KeyCode k : keys) Input::SetKey(k, true);
    editor.Tick(1.0f / 60);
    Input::BeginFrame();
    for (KeyCode k : keys) Input::SetKey(k, false);
    editor.Tick(1.0f / 60);
}

// A press and a release on a button of the editor's screen, where a designer's pointer would go.
void Click(LayoutEditor& editor, const Engine::Button& button) {
    // ScreenRect is already in pixels, so the centre goes to the pointer as it is, without the
    // camera that Press needs.
    const Engine::Vector2 at = button.GetNode().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    for (bool down : {true, false}) {
        Input::BeginFrame();
        Input::SetPointer(at.x, at.y, down);
        editor.Tick(1.0f / 60);
    }
}

// The editor keeps one node under Area for each bubble of the layout, so the child count tells
// whether the picture followed the document.
int Shown(LayoutEditor& editor) { return editor.Area().ChildCount(); }

TEST(LayoutEditor, APlacePressPutsTheSelectedBubbleIntoTheCellUnderItAndCtrlZTakesItBack) {
    LayoutEditor editor = MakeEditor("bbbbbbbb\n");
    editor.Select(6 + 2); // a red anchor
    // Off the cell's centre: the bubble goes to the centre of the cell holding the point.
    Press(editor, Geometry.CellCenter({3, 2}) + Engine::Vector3{0.3f, -0.4f, 0});
    EXPECT_EQ(editor.Document().At({3, 2}), (EditorBubble{BubbleColor::Red, true}));
    // Eight anchors of the top row and the new bubble. It was added last, so it is child 8,
    // counting from 0.
    ASSERT_EQ(Shown(editor), 9);
    EXPECT_EQ(editor.Area().Child(8)->Position(), Geometry.CellCenter({3, 2}));
    // The right button clears a cell.
    Press(editor, Geometry.CellCenter({0, 0}), 1);
    EXPECT_TRUE(editor.Document().At({0, 0}).Empty());
    // The clearing was the latest change, so the first Ctrl+Z brings back the blue anchor and the
    // second takes away the red one.
    Keys(editor, {KeyCode::LeftControl, KeyCode::Z});
    EXPECT_EQ(editor.Document().At({0, 0}), (EditorBubble{BubbleColor::Blue, true}));
    Keys(editor, {KeyCode::LeftControl, KeyCode::Z});
    EXPECT_TRUE(editor.Document().At({3, 2}).Empty());
    EXPECT_EQ(Shown(editor), 8);
    // The right Ctrl key is used here and the left one above, so both are covered.
    Keys(editor, {KeyCode::RightControl, KeyCode::Y});
    EXPECT_EQ(editor.Document().At({3, 2}), (EditorBubble{BubbleColor::Red, true}));
    // Off the board nothing is placed.
    Press(editor, {Geometry.LeftEdge() - 0.5f, 3, 0});
    // Still the eight anchors and the red one brought back by the redo; the press half a unit left
    // of the board added nothing.
    EXPECT_EQ(Shown(editor), 9);
}

TEST(LayoutEditor, TheRemoveModeTakesTheBubbleUnderAPressOnTheUpperHalfOutOfTheLayout) {
    LayoutEditor editor = MakeEditor("bbbbbbbb\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n"
                                     "R.......\n");
    Keys(editor, {KeyCode::R});
    ASSERT_EQ(editor.CurrentMode(), LayoutEditor::Mode::Remove);
    // Makes sure the next press really is in the lower half: the top row's centre is at y = 6.5,
    // so row 8 lies at 6.5 - 8 = -1.5. In this mode a press there leaves the bubble alone.
    ASSERT_LT(Geometry.CellCenter({0, 8}).y, 0);
    Press(editor, Geometry.CellCenter({0, 8}));
    EXPECT_EQ(editor.Document().At({0, 8}).Color, BubbleColor::Red); // below y = 0
    Press(editor, Geometry.CellCenter({2, 0}) + Engine::Vector3{0.2f, 0.2f, 0});
    EXPECT_TRUE(editor.Document().At({2, 0}).Empty());
    // The layout starts with 8 anchors and 8 plain bubbles, 16 in all, and one has gone.
    EXPECT_EQ(Shown(editor), 15);
    // A removal made in this mode goes into the same history as the other edits, so Ctrl+Z
    // restores both the cell and its node.
    Keys(editor, {KeyCode::LeftControl, KeyCode::Z});
    EXPECT_EQ(editor.Document().At({2, 0}), (EditorBubble{BubbleColor::Blue, true}));
    EXPECT_EQ(Shown(editor), 16);
}

TEST(LayoutEditor, PAsksToPlayAndThePaletteHoldsEveryColourPlainAndAnchor) {
    LayoutEditor editor = MakeEditor("bbbbbbbb\n");
    Input::BeginFrame();
    Input::SetKey(KeyCode::P, true);
    // Tick returns true to ask for the layout to be played.
    EXPECT_TRUE(editor.Tick(1.0f / 60));
    Input::BeginFrame();
    // P has not been released, yet the answer is false: the request is made in the frame the key
    // goes down and does not repeat while it is held.
    EXPECT_FALSE(editor.Tick(1.0f / 60));
    const std::vector<EditorBubble> palette = LayoutEditor::Palette();
    // Six colours, each plain and as an anchor, make 12 entries. The loop below casts 1 to 6 to
    // the colours and looks for both kinds.
    EXPECT_EQ(palette.size(), 12u);
    for (int c = 1; c <= 6; ++c)
        for (bool sticky : {false, true})
            EXPECT_NE(std::find(palette.begin(), palette.end(), EditorBubble{static_cast<BubbleColor>(c), sticky}),
                      palette.end());
    EXPECT_EQ(editor.PaletteButtons().size(), palette.size());
    // The remover's palette buttons are the editor's.
    editor.PaletteButtons()[4]->OnClick().Invoke();
    EXPECT_EQ(editor.Selected(), 4);
    EXPECT_NE(editor.Remover()._currentTemplate, nullptr);
}

TEST(LayoutEditor, ThePointerPressesThePaletteAndTheControls) {
    LayoutEditor editor = MakeEditor("bbbbbbbb\n");
    Click(editor, *editor.PaletteButtons()[6 + 2]);
    EXPECT_EQ(editor.Selected(), 6 + 2);
    // Placing a bubble shows that the click changed what a press puts down, not just the selected
    // index, and gives Undo and Redo below something to work on.
    Press(editor, Geometry.CellCenter({3, 2}));
    EXPECT_EQ(editor.Document().At({3, 2}), (EditorBubble{BubbleColor::Red, true}));

    Engine::Node* controls = editor.Scene().Root().Find("Canvas/Controls");
    ASSERT_NE(controls, nullptr);
    // Controls are found by node name, which includes the key in brackets, so renaming one in the
    // editor must be matched here.
    auto control = [&](const char* name) { return controls->Find(name)->GetComponent<Engine::Button>(); };
    Click(editor, *control("Remove (R)"));
    EXPECT_EQ(editor.CurrentMode(), LayoutEditor::Mode::Remove);
    // Remove mode is still on from the click above; Undo works on the document's history whatever
    // the mode.
    Click(editor, *control("Undo"));
    EXPECT_TRUE(editor.Document().At({3, 2}).Empty());
    Click(editor, *control("Redo"));
    EXPECT_EQ(editor.Document().At({3, 2}).Color, BubbleColor::Red);
    Click(editor, *control("Place (E)"));
    EXPECT_EQ(editor.CurrentMode(), LayoutEditor::Mode::Place);
}

// A screen size in pixels, with the name that becomes the last part of the test's name.
struct FrameShape {
    const char* name;
    int width, height;
};

class LayoutEditorShapes : public testing::TestWithParam<FrameShape> {};

TEST_P(LayoutEditorShapes, ThePaletteAndTheControlsStayOnScreenAndOffTheBoard) {
    const FrameShape shape = GetParam();
    LayoutEditor editor = MakeEditor("bbbbbbbb\n", shape.width, shape.height);
    Input::BeginFrame();
    editor.Tick(1.0f / 60);
    // The board's cells on screen, pixels.
    const float top = Geometry.TopRowY + 0.5f;
    // The board's top left and bottom right corners. The board is centred on x = 0, so its right
    // edge is the left one negated, -4 and 4; with 13 rows it reaches from y = 7 down to -6.
    // Screen y grows upwards, so the lower corner supplies the minimum y of the rectangle.
    const Engine::Vector3 a = editor.Camera().WorldToScreenPoint({Geometry.LeftEdge(), top, 0});
    const Engine::Vector3 b = editor.Camera().WorldToScreenPoint(
        {-Geometry.LeftEdge(), top - static_cast<float>(editor.Document().MaxRows()), 0});
    const Engine::Rect board = Engine::Rect::MinMax({a.x, b.y}, {b.x, a.y});
    EXPECT_GE(board.XMin(), 0);
    EXPECT_LE(board.XMax(), static_cast<float>(shape.width));
    EXPECT_GE(board.YMin(), 0);
    EXPECT_LE(board.YMax(), static_cast<float>(shape.height));

    // Palette buttons and controls go into one list, so both are held to the same limits.
    std::vector<const Engine::Button*> buttons(editor.PaletteButtons().begin(), editor.PaletteButtons().end());
    Engine::Node* controls = editor.Scene().Root().Find("Canvas/Controls");
    ASSERT_NE(controls, nullptr);
    for (Engine::Node* control : controls->Children()) buttons.push_back(control->GetComponent<Engine::Button>());
    for (const Engine::Button* button : buttons) {
        SCOPED_TRACE(button->GetNode().Name());
        const Engine::Rect r = button->GetNode().GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.XMin(), 0);
        EXPECT_LE(r.XMax(), static_cast<float>(shape.width));
        EXPECT_GE(r.YMin(), 0);
        EXPECT_LE(r.YMax(), static_cast<float>(shape.height));
        // Two rectangles are clear of each other if they are separated along either axis; edges
        // that just touch count as clear.
        const bool apart = r.YMax() <= board.YMin() || r.YMin() >= board.YMax() || r.XMax() <= board.XMin() ||
                           r.XMin() >= board.XMax();
        EXPECT_TRUE(apart) << "over the board";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutEditorShapes,
                         testing::Values(FrameShape{"Phone", 540, 960}, FrameShape{"TallPhone", 450, 1050},
                                         FrameShape{"Tablet", 768, 1024}, FrameShape{"Landscape", 1280, 720}),
                         [](const testing::TestParamInfo<FrameShape>& info) { return info.param.name; });

} // namespace

namespace {

TEST(LayoutEditorProgram, AFileThatDoesNotLoadOpensNothingAndNamesTheLine) {
    AppTest::TempFolder temp;
    const std::filesystem::path file = temp.Path() / "broken.txt";
    std::ofstream(file) << "# two rows\nbbbbbbbb\nbbbbbbb\n";
    const AppTest::ChildRun run = AppTest::RunProgram(
        "--edit '" + file.string() + "' --screenshot '" + (temp.Path() / "e.png").string() + "'", temp.Path());
    EXPECT_EQ(run.Status, 2);
    // The whole output is compared, so any extra line from the program fails the test as well.
    EXPECT_EQ(run.Output, "popgrid: " + file.string() + ":3: row is 7 cells wide, the board is 8\n");
    // No screenshot was written, which shows that the program stopped before drawing the editor.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "e.png"));
}

} // namespace
