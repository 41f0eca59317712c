// Frame drawing in software at the phone's reference size, against bare SDL drawing the same
// number of sprites, and the cost of turning the board into a draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBaseline.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

// Two kinds of input feed these benchmarks: draw lists written by hand, which load the painter
// alone, and a built scene that RenderWorld turns into a list. The scene is used in three ways:
// its visibility pass alone, the list building alone, and building plus drawing, so the cost of a
// whole frame can be split into its parts. Where cached drawing is the subject, the list is drawn
// once before the loop.
constexpr int kWidth = 1080, kHeight = 1920;

const Color kColours[6] = {Color::Hex(0x2F80ED), Color::Hex(0xF2C94C), Color::Hex(0xEB5757),
                           Color::Hex(0x27AE60), Color::Hex(0xE86DC4), Color::Hex(0x2DD4DA)};

// 200 glossy 108-pixel bubbles (radius 54) and 50 rounded rectangles over a cleared frame.
DrawList BubblesAndPanels() {
    DrawList list;
    // The full-frame rectangle goes in first, so the shapes added after it land on top.
    list.RoundedRect({0, 0, kWidth, kHeight}, 0, Color::Hex(0x1E2A44));
    for (int i = 0; i < 200; ++i) {
        // Ten bubbles fill the width exactly: centres run from 54 to 54 + 9 * 108 = 1026, and 1026
        // + 54 = 1080. Rows are 95 apart, less than the diameter of 108, so they overlap by 13
        // pixels; the last row ends at 1859 + 54 = 1913, inside the frame.
        float x = 54 + static_cast<float>(i % 10) * 108, y = 54 + static_cast<float>(i / 10) * 95;
        list.Circle(x, y, 54, kColours[i % 6], Shade::Glossy);
    }
    for (int i = 0; i < 50; ++i) {
        // The multipliers scatter the rectangles the same way on every run, and the remainders
        // keep each one wholly in the frame: i = 10 gives x = 970 % 900 = 70 and y = 2110 % 1830 =
        // 280.
        float x = static_cast<float>((i * 97) % (kWidth - 180)), y = static_cast<float>((i * 211) % (kHeight - 90));
        // At 0.8 alpha the rectangles must be blended with the bubbles beneath them.
        list.RoundedRect({x, y, 180, 90}, 18, Color::Hex(0xF0C850).WithAlpha(0.8f));
    }
    return list;
}

void BM_PainterFrame1080x1920(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    DrawList list = BubblesAndPanels();
    target.Draw(list); // paints the looks once
    for (auto _ : state) target.Draw(list);
    state.counters["shapes"] = static_cast<double>(target.Painter().CachedShapes());
}
BENCHMARK(BM_PainterFrame1080x1920)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame1080x1920(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    SdlBaseline baseline(target.Renderer(), 108);
    // Keep these counts and sizes, and the 108 above, equal to those in BubblesAndPanels, or the
    // two frames no longer compare.
    for (auto _ : state) baseline.DrawFrame(200, 50, 180, 90);
}
BENCHMARK(BM_BareSdlFrame1080x1920)->Unit(benchmark::kMillisecond);

// A flying piece turns: its cells are blitted turned (SDL rotates them on the CPU each time).
void BM_TurnedCells8(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    DrawList list;
    list.RoundedRect({0, 0, kWidth, kHeight}, 0, Color::Hex(0x1E2A44));
    for (int i = 0; i < 8; ++i)
        list.RoundedRect({100.0f + i * 110, 900, 104, 104}, 18, kColours[i % 6], Shade::Glossy, 0, Color::Black(), 17);
    target.Draw(list);
    for (auto _ : state) target.Draw(list);
}
BENCHMARK(BM_TurnedCells8)->Unit(benchmark::kMillisecond);

// Painting new looks: what a frame costs when every bubble changes size (a scale animation).
void BM_PaintGlossyCircle108(benchmark::State& state) {
    SdlHeadlessTarget target(256, 256);
    target.Painter().SetShapeCacheLimits(1, 1);
    int i = 0;
    for (auto _ : state) {
        DrawList list;
        // The radius alternates between 54 and 55, so no draw asks for the same look as the one
        // before it, and the cache limits of 1 above leave little room to keep both.
        list.Circle(128, 128, 54 + static_cast<float>(i++ % 2), kColours[0], Shade::Glossy);
        target.Draw(list);
    }
}
BENCHMARK(BM_PaintGlossyCircle108)->Unit(benchmark::kMicrosecond);

// An 8 x 25 board of bubbles under a camera that sees all of it.
struct Board {
    std::unique_ptr<Scene> scene;
    Board() {
        // The clock is static state shared by all scenes, so it is reset before this one is built.
        Time::Reset();
        std::vector<MaterialPtr> materials;
        for (const Color& c : kColours) materials.push_back(Material::Create("Colour", c));
        // The callback holds its own copy of the materials, so it doesn't depend on the
        // constructor's local vector.
        scene = std::make_unique<Scene>("Board", [materials](Scene& s) {
            Node& eye = s.CreateNode("Main Camera");
            eye.SetTag("MainCamera");
            eye.SetPosition({0, -3, -10});
            eye.AddComponent<Camera>(CameraDef{.OrthographicSize = 16});
            Node& area = s.CreateNode("Bubbles");
            for (int row = 0; row < 25; ++row)
                for (int column = 0; column < 8; ++column) {
                    Node& bubble = s.CreateNode("Bubble", &area);
                    // Column centres run from -3.5 to 3.5 and row centres from 9.5 down to -14.5,
                    // close to even about the camera's y of -3.
                    bubble.SetPosition({column - 3.5f, 9.5f - row, 0});
                    // Neighbours never share a colour: the index shifts by 1 along a row and by 3
                    // between rows, so row 0 starts at colour 0, row 1 at 3 and row 2 at 0 again.
                    bubble.AddComponent<Renderer>(
                        RendererDef{.SharedMaterial = materials[static_cast<size_t>((row * 3 + column) % 6)]});
                }
        });
        scene->Build();
        // One tick here keeps the scene's first-frame work out of the timed loops.
        scene->Tick(0.016f);
    }
};

void BM_BuildWorldBoard8x25(benchmark::State& state) {
    Board board;
    RenderWorld& world = board.scene->System<RenderWorld>();
    DrawList list;
    for (auto _ : state) {
        // Reusing one list, cleared on each pass, keeps earlier commands from piling up.
        list.Clear();
        world.BuildWorld(*board.scene, list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["drawn"] = world.LastDrawnRenderers();
}
BENCHMARK(BM_BuildWorldBoard8x25)->Unit(benchmark::kMicrosecond);

void BM_VisibilityPassBoard8x25(benchmark::State& state) {
    Board board;
    RenderWorld& world = board.scene->System<RenderWorld>();
    for (auto _ : state) world.UpdateVisibility(*board.scene, *Camera::Main());
}
BENCHMARK(BM_VisibilityPassBoard8x25)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameBoard8x25(benchmark::State& state) {
    Board board;
    RenderWorld& world = board.scene->System<RenderWorld>();
    SdlHeadlessTarget target(kWidth, kHeight);
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        world.BuildWorld(*board.scene, list);
        target.Draw(list);
    }
}
BENCHMARK(BM_WorldFrameBoard8x25)->Unit(benchmark::kMillisecond);

void BM_TextLabelsCached(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    DrawList list;
    // Thirty different strings, from "Score 0" to "Score 36250", sit 60 pixels apart; the last box
    // ends at 1760 + 56 = 1816, still in the frame.
    for (int i = 0; i < 30; ++i)
        list.Text({20, 20 + i * 60.0f, 1040, 56}, "Score " + std::to_string(i * 1250), 44, Color::White(),
                  TextAlign::Left, TextVAlign::Middle, i % 2 == 0, 3, Color::Black());
    target.Draw(list);
    for (auto _ : state) target.Draw(list);
}
BENCHMARK(BM_TextLabelsCached)->Unit(benchmark::kMillisecond);

} // namespace
