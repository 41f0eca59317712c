// The UI's hot paths on a screen of 300 elements: the layout pass, hit testing, building the
// frame's drawing commands, and drawing them headless at the reference size.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;

namespace {

// A HUD, a leaderboard of 40 rows in a masked grid, a strip of 20 levels and a bar of buttons:
// 300 UI nodes, most with an image or a label.
struct Screen {
    // The scene owns the nodes and their components. canvas and ui are plain pointers to objects
    // tied to it, usable only as long as this Screen lives.
    Scene scene{"UiBench"};
    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;
    // Counts only nodes made through Add, so the canvas and EventSystem nodes are left out: HUD
    // 13, leaderboard 202, strip 74, bar 9 and xp 2 make 300.
    int nodes = 0;

    Screen() {
        // Time, Input and the screen size are static state that outlives a Screen. Resetting them
        // here gives each benchmark the same start: BM_UiFrameWithTap, for example, ends with the
        // pointer still pressed after an odd number of iterations.
        Time::Reset();
        Input::Reset();
        Canvas::SetScreenSize(1080, 1920);
        scene.Build();
        canvas = &CreateCanvas(scene, "Canvas");
        scene.CreateNode("EventSystem").AddComponent<EventSystem>();
        Node& root = canvas->GetNode();

        // The anchors span the parent's top edge, so a SizeDelta.x of 0 means the full width and
        // 160 is the height. Pivot y 1 hangs the panel down from that edge.
        Node& hud =
            Add(root, "Hud", {.AnchorMin = {0, 1}, .AnchorMax = {1, 1}, .Pivot = {0.5f, 1}, .SizeDelta = {0, 160}});
        AddImage(hud, {.Color = Color::Hex(0x1B2440)});
        for (int i = 0; i < 4; ++i) {
            // The centres fall at -390, -130, 130 and 390: a step of 260 for a width of 240 leaves
            // gaps of 20.
            Node& counter = Add(hud, "Counter", {.AnchoredPosition = {-390.0f + 260 * i, 0}, .SizeDelta = {240, 90}});
            AddImage(counter, {.Color = Color::Hex(0x2E3A60), .Shape = ImageShape::Rounded, .CornerRadius = 45});
            AddImage(Add(counter, "Icon", {.AnchoredPosition = {-80, 0}, .SizeDelta = {70, 70}}),
                     {.Color = Color::Hex(0xFFD040), .Shape = ImageShape::Circle, .Shade = Shade::Glossy});
            AddText(Add(counter, "Value", {.AnchoredPosition = {30, 0}, .SizeDelta = {150, 80}}), {.Text = "12345"});
        }

        Node& board = Add(root, "Leaderboard", {.AnchoredPosition = {0, 200}, .SizeDelta = {900, 1000}});
        AddImage(board, {.Color = Color::Hex(0x26304F), .Shape = ImageShape::Rounded, .CornerRadius = 30});
        board.AddComponent<RectMask>();
        Node& list = Add(board, "Players", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
        auto* grid = list.AddComponent<GridLayoutGroup>();
        grid->SetPadding({.Left = 20, .Right = 20, .Top = 20, .Bottom = 20});
        // 860 is the board's width of 900 less the 20 of padding on each side. With the spacing,
        // rows repeat every 100 units, so 40 of them need 4030 with padding against a board 1000
        // high, and most lie outside the mask.
        grid->SetCellSize({860, 90});
        grid->SetSpacing({0, 10});
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(1);
        for (int i = 0; i < 40; ++i) {
            // The empty definition is enough because the grid places and sizes its direct
            // children. The nodes inside a row keep their own offsets from its centre.
            Node& row = Add(list, "Row", {});
            Image& back =
                AddImage(row, {.Color = Color::Hex(0x34406A), .Shape = ImageShape::Rounded, .CornerRadius = 20});
            row.AddComponent<Button>()->SetTargetGraphic(&back);
            AddText(Add(row, "Order", {.AnchoredPosition = {-370, 0}, .SizeDelta = {100, 80}}),
                    {.Text = std::to_string(1000 + i)});
            AddImage(Add(row, "Flag", {.AnchoredPosition = {-270, 0}, .SizeDelta = {60, 40}}), {.Picture = "flag"});
            AddText(Add(row, "Name", {.AnchoredPosition = {-20, 0}, .SizeDelta = {400, 80}}),
                    {.Text = "Player", .Align = TextAlign::Left});
            Node& score = Add(row, "Score", {.AnchoredPosition = {330, 0}, .SizeDelta = {160, 80}});
            // Scores run from 500 down to 227, so every row has a different three-digit string to
            // draw.
            AddText(score, {.Text = std::to_string(500 - i * 7), .Bold = true});
            score.AddComponent<Outline>();
        }

        Node& strip = Add(root, "Levels",
                          {.AnchorMin = {0, 0},
                           .AnchorMax = {1, 0},
                           .Pivot = {0.5f, 0},
                           .AnchoredPosition = {0, 220},
                           .SizeDelta = {0, 300}});
        auto* stripGrid = strip.AddComponent<GridLayoutGroup>();
        // No column count is fixed here, so the width decides: ten cells take 10 * 100 + 9 * 6 =
        // 1054 of 1080 units and an eleventh would not fit. The 20 items make two lines, 270 high
        // in a strip of 300.
        stripGrid->SetCellSize({100, 130});
        stripGrid->SetSpacing({6, 10});
        stripGrid->SetChildAlignment(ChildAlignment::MiddleCenter);
        for (int i = 0; i < 20; ++i) {
            Node& item = Add(strip, "Item", {});
            AddImage(item, {.Color = Color::Hex(0x4A5A90), .Shape = ImageShape::Circle});
            AddText(Add(item, "Number", {.SizeDelta = {90, 60}}), {.Text = std::to_string(i + 1)});
            AddImage(Add(item, "Popup", {.AnchoredPosition = {30, 40}, .SizeDelta = {40, 40}}), {.Picture = "gift"});
            // Only the first 13 items get a check mark. Changing this limit changes the node total
            // of 300 that the benchmark labels and comments quote.
            if (i < 13) AddImage(Add(item, "Check", {.AnchoredPosition = {-30, -40}, .SizeDelta = {30, 30}}), {});
        }

        Node& bar =
            Add(root, "Bar", {.AnchorMin = {0, 0}, .AnchorMax = {1, 0}, .Pivot = {0.5f, 0}, .SizeDelta = {0, 200}});
        bar.AddComponent<CanvasGroup>();
        for (int i = 0; i < 4; ++i) {
            Node& b = Add(bar, "Button", {.AnchoredPosition = {-390.0f + 260 * i, 0}, .SizeDelta = {220, 160}});
            Image& image = AddImage(b, {.Color = Color::Hex(0xFF8030),
                                        .Shape = ImageShape::Rounded,
                                        .CornerRadius = 40,
                                        .Shade = Shade::Glossy});
            b.AddComponent<Button>()->SetTargetGraphic(&image);
            AddText(Add(b, "Label", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}}), {.Text = "Go"});
        }
        Node& xp = Add(root, "Xp", {.AnchoredPosition = {0, -420}, .SizeDelta = {700, 40}});
        AddImage(xp, {.Color = Color::Hex(0x101830), .Shape = ImageShape::Rounded, .CornerRadius = 20});
        Node& fill = Add(xp, "Fill", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {0, 0}});
        AddImage(fill, {.Color = Color::Hex(0x40E080), .Shape = ImageShape::Rounded, .CornerRadius = 20});
        auto* slider = xp.AddComponent<Slider>();
        slider->SetFillRect(fill.GetComponent<RectTransform>());
        slider->SetValue(0.6f);

        ui = UiSystem::Of(&scene);
        // Runs one layout pass before any timing, since the hit test and draw list benchmarks
        // never call UpdateLayout themselves and need nodes already in place.
        ui->UpdateLayout(true);
    }

    // Every UI node of the screen has to be made through here, or the count shown in the layout
    // benchmark's label falls short.
    Node& Add(Node& parent, const char* name, const RectDef& def) {
        ++nodes;
        return CreateUiNode(parent, name, def);
    }
};

// Pointer positions over the HUD, the list, the strip, the buttons and empty places.
constexpr Vector2 Points[] = {{150, 1840}, {540, 1500}, {540, 900}, {200, 1200}, {540, 400},   {100, 300},
                              {930, 80},   {700, 1100}, {20, 20},   {540, 960},  {1000, 1600}, {300, 700}};

// The screen is built outside the timed loop, so only the marking and the pass are measured.
void BM_UiLayoutPass(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        UiComponent::MarkChanged(); // something changed: the whole pass runs
        s.ui->UpdateLayout(false);
    }
    state.SetLabel(std::to_string(s.nodes) + " UI nodes, grids laid out, nothing moves");
}
BENCHMARK(BM_UiLayoutPass);

void BM_UiLayoutAfterResize(benchmark::State& state) {
    Screen s;
    bool tall = false;
    for (auto _ : state) {
        // Screen starts at a height of 1920, so the first iteration switches to 2400 and each
        // later one switches back or forth. No iteration repeats the size before it.
        tall = !tall;
        Canvas::SetScreenSize(1080, tall ? 2400 : 1920); // every anchored node moves
        s.ui->UpdateLayout(false);
    }
    // The size is static, so it is put back for whatever reads it after this benchmark.
    Canvas::SetScreenSize(1080, 1920);
    state.SetLabel("every node repositioned");
}
BENCHMARK(BM_UiLayoutAfterResize);

void BM_UiHitTest(benchmark::State& state) {
    Screen s;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // Cycles through the twelve points, so the result averages hits and misses. Y counts up
        // from the bottom: {150, 1840} is the centre of the first HUD counter, at 540 - 390 across
        // and 80 below the top.
        Vector2 p = Points[i++ % std::size(Points)];
        hits += s.ui->Raycast(p) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetLabel("one raycast of the 300-node screen");
}
BENCHMARK(BM_UiHitTest);

void BM_UiLayoutPlusPointerOverUi(benchmark::State& state) {
    Screen s;
    size_t i = 0;
    for (auto _ : state) {
        Vector2 p = Points[i++ % std::size(Points)];
        // IsPointerOverUI takes no position, so the point has to go in through Input before the
        // query.
        Input::SetPointerPosition(p.x, p.y);
        UiComponent::MarkChanged();
        s.ui->UpdateLayout(false);
        benchmark::DoNotOptimize(EventSystem::IsPointerOverUI());
    }
    state.SetLabel("a frame's layout pass and the aiming test");
}
BENCHMARK(BM_UiLayoutPlusPointerOverUi);

void BM_UiBuildDrawList(benchmark::State& state) {
    Screen s;
    DrawList list;
    size_t commands = 0;
    for (auto _ : state) {
        // Without clearing, each pass would append to the last one's commands, and both the cost
        // and the reported count would grow with the iterations.
        list.Clear();
        s.ui->BuildDrawList(list);
        commands = list.Commands().size();
    }
    state.SetLabel(std::to_string(commands) + " commands");
}
BENCHMARK(BM_UiBuildDrawList);

void BM_UiScreenDrawnHeadless1080x1920(benchmark::State& state) {
    Screen s;
    DrawList list;
    // The list is built once, outside the loop, so the timing covers drawing alone.
    s.ui->BuildDrawList(list);
    SdlHeadlessTarget target(1080, 1920);
    target.Draw(list); // paints the looks and the strings once
    for (auto _ : state) target.Draw(list);
    state.SetLabel(std::to_string(list.Commands().size()) + " commands rasterised in software");
}
BENCHMARK(BM_UiScreenDrawnHeadless1080x1920)->Unit(benchmark::kMillisecond);

void BM_UiFrameWithTap(benchmark::State& state) {
    Screen s;
    bool down = false;
    for (auto _ : state) {
        // Press and release alternate, so two iterations make one tap and the reported time is the
        // mean of both kinds of frame.
        down = !down;
        Input::BeginFrame();
        // The board's top edge is at 960 + 200 + 500 = 1660. Below 20 of padding the second row
        // covers 1540 to 1450, which holds this point.
        Input::SetPointer(540, 1500, down); // a press or release on a leaderboard row
        s.scene.Tick(1.0f / 60);
    }
    state.SetLabel("scene tick with event dispatch and the end-of-frame layout pass");
}
BENCHMARK(BM_UiFrameWithTap);

} // namespace
