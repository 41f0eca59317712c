#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/render/DrawList.h"

using namespace Engine;

namespace {

// The window target on SDL's dummy video driver: a real window and framebuffer, no display.
TEST(WindowTargetTest, OpensWithTheSoftwareRendererAndPresentsFrames) {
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
    EXPECT_EQ(window->Painter().CachedShapes(), 1u) << "the ball is painted once and reused";
}

} // namespace
