// Text the string cache does not hold yet: a counting score and the floating texts of a landing
// are new strings every frame, at a few sizes, with outlines and without. Their glyphs are
// rendered afresh, so this is what the fonts cost a frame in play.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/DrawList.h"

using namespace Engine;

namespace {

void BM_TextNewStringsEachFrame(benchmark::State& state) {
    SdlHeadlessTarget target(540, 960);
    target.Painter().SetStringCacheLimits(160, 3u << 20);
    const Color gold = Color::Hex(0xFFD23F), ink = Color::Hex(0x0D0526);
    int value = 1000;
    for (auto _ : state) {
        DrawList list;
        ++value;
        // The score, a floating "+N" and a goal's count, each with its outline.
        list.Text({150, 20, 240, 50}, std::to_string(value), 26, gold, TextAlign::Center, TextVAlign::Middle, true, 2,
                  ink);
        list.Text({200, 300, 80, 40}, "+" + std::to_string(value % 9 + 1), 17, gold, TextAlign::Center,
                  TextVAlign::Middle, true, 1, ink);
        list.Text({300, 120, 60, 40}, std::to_string(value % 97), 13, Color::White(), TextAlign::Center,
                  TextVAlign::Middle, true, 1, ink);
        target.Draw(list);
    }
}
BENCHMARK(BM_TextNewStringsEachFrame)->Unit(benchmark::kMicrosecond);

} // namespace
