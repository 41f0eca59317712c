// Big panels (a pause card, a results card): painting one's look the first time, and drawing it
// once painted. Their pictures are kept in slices (ends and a few middle columns) and laid out
// again at drawing; the counters show the bytes the painter keeps for them.
#include <benchmark/benchmark.h>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/DrawList.h"

using namespace Engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// A glossy outlined card and a flat one over a cleared frame, as the pause and results screens
// draw them at the reference size.
DrawList Cards() {
    DrawList list;
    list.RoundedRect({0, 0, kWidth, kHeight}, 0, Color::Hex(0x1E2A44));
    list.RoundedRect({50, 180, 440, 440}, 28, Color::Hex(0x3A7BD5), Shade::Glossy, 4, Color::Hex(0xF2C94C));
    list.RoundedRect({70, 640, 400, 220}, 22, Color::Hex(0xF0F0F0), Shade::Flat, 3, Color::Hex(0x202020));
    return list;
}

void BM_PanelFirstPaint(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    const DrawList list = Cards();
    for (auto _ : state) {
        target.Painter().ClearCaches();
        target.Draw(list);
    }
    state.counters["kept_bytes"] = static_cast<double>(target.Painter().CachedShapeBytes());
}
BENCHMARK(BM_PanelFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PanelDraw(benchmark::State& state) {
    SdlHeadlessTarget target(kWidth, kHeight);
    const DrawList list = Cards();
    target.Draw(list); // paints the looks once
    for (auto _ : state) target.Draw(list);
    state.counters["kept_bytes"] = static_cast<double>(target.Painter().CachedShapeBytes());
}
BENCHMARK(BM_PanelDraw)->Unit(benchmark::kMillisecond);

} // namespace
