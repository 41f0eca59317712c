/*
 * Drives SdlWindowTarget on SDL's dummy video driver and checks when a frame is drawn, how much of
 * it is drawn and which pixels result. Tests build DrawLists and hand them to Present, or to
 * PresentChanged, which reports whether it drew. They then look at the window's counters or read
 * its pixels back. PresentChanged judges a frame against the one shown before it, so the cases
 * inside a test depend on their order.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/render/DrawList.h"

using namespace Engine;

namespace {

// The window target on SDL's dummy video driver: a real window and framebuffer, no display.
TEST(WindowTargetTest, OpensWithTheSoftwareRendererAndPresentsFrames) {
    // The last argument, 0, keeps a value already in the environment, so a driver chosen from
    // outside wins. The variable must be set before Create, which is where the window is opened.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<SdlWindowTarget> window = SdlWindowTarget::Create({.Width = 270, .Height = 480, .Hidden = true});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DriverName(), "software");
    EXPECT_EQ(window->PixelSize(), (Vector2Int{270, 480}));
    EXPECT_EQ(window->WindowSize(), (Vector2Int{270, 480}));
    EXPECT_FLOAT_EQ(window->PixelScale(), 1.0f);

    DrawList list;
    list.RoundedRect({0, 0, 270, 480}, 0, Color::Hex(0x203050));
    list.Circle(135, 240, 60, Color::Hex(0xEB5757), Shade::Glossy);
    list.Text({0, 0, 270, 80}, "Level 3", 32, Color::White());
    window->Present(list);
    window->Present(list);
    // The count stays at 1 although the list also holds a square-cornered rectangle and a text, so
    // neither of those adds a cached shape.
    EXPECT_EQ(window->Painter().CachedShapes(), 1u) << "the ball is painted once and reused";
}

// The frame loop hands over a frame every tick; only a frame that differs is drawn.
TEST(WindowTargetTest, AnUnchangedFrameIsNotDrawnAgainAndAChangedOneIs) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<SdlWindowTarget> window = SdlWindowTarget::Create({.Width = 120, .Height = 200, .Hidden = true});
    ASSERT_NE(window, nullptr);
    // Every call builds a new list, so an unchanged frame has to be recognised by its contents,
    // not by being the same object.
    auto frame = [](float x, const char* text) {
        DrawList list;
        list.RoundedRect({0, 0, 120, 200}, 0, Color::Hex(0x203050));
        list.Circle(x, 100, 20, Color::Hex(0xEB5757), Shade::Glossy);
        list.Text({0, 0, 120, 40}, text, 20, Color::White());
        return list;
    };
    EXPECT_TRUE(window->PresentChanged(frame(60, "12")));
    EXPECT_EQ(window->PresentedFrames(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(window->PresentChanged(frame(60, "12")));
    EXPECT_EQ(window->PresentedFrames(), 1) << "a still screen draws nothing";

    struct Case {
        const char* what;
        DrawList list;
        Color clear;
    };
    // Each entry differs from the one before it in one thing only: x goes from 60 to 60.5, then
    // the text from 12 to 13, then the clear colour from black to white. The background rectangle
    // covers the whole window, yet a new clear colour alone still counts as a change.
    Case changes[] = {
        {"a bubble moved a little", frame(60.5f, "12"), Color::Black()},
        {"a counter ticked", frame(60.5f, "13"), Color::Black()},
        {"the clear colour", frame(60.5f, "13"), Color::White()},
    };
    for (Case& change : changes) {
        SCOPED_TRACE(change.what);
        const int before = window->PresentedFrames();
        EXPECT_TRUE(window->PresentChanged(change.list, change.clear));
        // The repeat must be refused, so the pair of calls adds exactly one presented frame.
        EXPECT_FALSE(window->PresentChanged(change.list, change.clear));
        EXPECT_EQ(window->PresentedFrames(), before + 1);
    }

    // A window that was covered and shown again has lost its pixels: the same frame is drawn.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = window->WindowId();
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_FALSE(window->LostFrame()) << "the frame shown is still there";
    window->HandleEvent(exposed);
    EXPECT_TRUE(window->LostFrame()) << "a loop with nothing new to show still has to draw";
    // List and clear colour equal the last case of the loop, so comparison alone would skip this
    // frame; the lost pixels force the drawing. Once drawn, the mark is gone and the next
    // identical frame is skipped again.
    EXPECT_TRUE(window->PresentChanged(changes[2].list, Color::White()));
    EXPECT_FALSE(window->LostFrame());
    EXPECT_FALSE(window->PresentChanged(changes[2].list, Color::White()));
}

// Every pixel of the window, as the renderer holds them.
std::vector<std::uint32_t> Pixels(SdlWindowTarget& window) {
    const Vector2Int size = window.PixelSize();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size.x * size.y));
    // A null rectangle reads the whole target. The row length is in bytes, four to a pixel: 800
    // for a window 200 wide.
    SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), size.x * 4);
    return pixels;
}

// A frame that changed in one place is drawn there alone, and looks as if drawn whole.
TEST(WindowTargetTest, AFrameDrawnWhereItChangedEqualsTheFrameDrawnWhole) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<SdlWindowTarget> window = SdlWindowTarget::Create({.Width = 200, .Height = 400, .Hidden = true});
    ASSERT_NE(window, nullptr);
    // The moving ball overlaps the still one: at x = 80 it reaches from 56 to 104 before its
    // outline, the other from 70 to 130. Redrawing its place must therefore bring back the
    // gradient and the neighbour too. The text sits under a clip, which has to hold in a partial
    // redraw as well.
    auto frame = [](float x, const char* text, float turn) {
        DrawList list;
        list.Gradient({0, 0, 200, 400}, Color::Hex(0x203050), Color::Hex(0x506080));
        list.Circle(100, 300, 30, Color::Hex(0x2F80ED), Shade::Glossy);
        list.Circle(x, 290, 24, Color::Hex(0xEB5757), Shade::Glossy, 2, Color::White());
        list.RoundedRect({40, 40, 120, 40}, 10, Color::Hex(0xF2C94C), Shade::Glossy, 0, Color::Black(), turn);
        list.PushClip({0, 100, 200, 100});
        list.Text({0, 120, 200, 40}, text, 24, Color::White(), TextAlign::Center, TextVAlign::Middle, true);
        list.PopClip();
        return list;
    };
    ASSERT_TRUE(window->PresentChanged(frame(80, "TAP TO PLAY", 0)));
    struct Case {
        const char* what;
        DrawList next;
    };
    // Each list is a step from the previous one, so the order matters. The last step moves the
    // ball from 95 to 105 and turns the box from 7 to 12, two changes in separate parts of the
    // window.
    Case cases[] = {
        {"a bubble moved over another", frame(95, "TAP TO PLAY", 0)},
        {"a label grew", frame(95, "TAP TO PLAY!", 0)},
        {"a box turned", frame(95, "TAP TO PLAY!", 7)},
        {"a bubble and a box far apart", frame(105, "TAP TO PLAY!", 12)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int partial = window->PartialFrames();
        ASSERT_TRUE(window->PresentChanged(c.next));
        // Without this count the pixel comparison could pass simply because the frame had been
        // drawn whole.
        EXPECT_EQ(window->PartialFrames(), partial + 1);
        const std::vector<std::uint32_t> drawnThere = Pixels(*window);
        // The pixels are copied before this call, which draws the same list again as the
        // reference. It also leaves that list on show, ready for the next case to differ from.
        window->Present(c.next);
        EXPECT_TRUE(drawnThere == Pixels(*window));
    }
}

} // namespace
