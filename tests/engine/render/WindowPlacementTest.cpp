// Where the desktop window opens: the size that fits a display, the remembered place, and the
// frame's size following the window through full screen and back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"

using namespace Engine;

namespace {

TEST(WindowPlacementTest, TheWindowIsTheLargestPortraitThatFitsTheUsableAreaWithItsFrame) {
    struct Case {
        Vector2Int usable, frame, size;
    };
    const Case cases[] = {
        {{1366, 768}, {0, 0}, {432, 768}},  // a laptop, no window manager
        {{1366, 740}, {2, 24}, {402, 716}}, // under a panel, with a title bar
        {{1920, 1080}, {0, 0}, {607, 1080}},
        {{1920, 1040}, {10, 40}, {562, 1000}},
        {{2560, 1440}, {0, 0}, {810, 1440}},
        {{1080, 1920}, {0, 0}, {1080, 1920}}, // a portrait screen: exactly the shape
        {{800, 2000}, {0, 0}, {799, 1422}},   // narrower than the shape: the width decides
        {{800, 2000}, {20, 40}, {779, 1386}}, // the frame's sides count too
        {{540, 960}, {0, 0}, {540, 960}},
        {{10, 10}, {40, 40}, {1, 1}}, // smaller than its frame: still a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.x << "x" << c.usable.y << " frame " << c.frame.x << "x"
                                        << c.frame.y);
        const Vector2Int size = WindowPlacement::FitPortrait(c.usable, c.frame);
        EXPECT_EQ(size, c.size);
        EXPECT_LE(size.x + c.frame.x, std::max(c.usable.x, 1 + c.frame.x));
        EXPECT_LE(size.y + c.frame.y, std::max(c.usable.y, 1 + c.frame.y));
    }
}

TEST(WindowPlacementTest, ARememberedPlaceIsKeptOnlyWhileItFitsADisplay) {
    const std::vector<ScreenArea> displays = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    const Vector2Int frame{2, 22};
    struct Case {
        const char* what;
        std::optional<ScreenArea> remembered;
        ScreenArea opened;
    };
    const ScreenArea fitted{473, 21, 419, 746}; // centred on the first display with its frame
    const Case cases[] = {
        {"none", std::nullopt, fitted},
        {"on the first display", ScreenArea{100, 50, 360, 640}, {100, 50, 360, 640}},
        {"on the second display", ScreenArea{2000, 100, 540, 960}, {2000, 100, 540, 960}},
        {"its title bar above the screen", ScreenArea{100, 10, 360, 640}, fitted},
        {"too tall now", ScreenArea{100, 30, 540, 960}, fitted},
        {"across both displays", ScreenArea{1200, 30, 360, 640}, fitted},
        {"on a display no longer there", ScreenArea{4000, 30, 360, 640}, fitted},
        {"empty", ScreenArea{100, 50, 0, 0}, fitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::Choose(displays, c.remembered, frame), c.opened);
    }
}

TEST(WindowPlacementTest, TheLastAreaIsStoredInTheSettingsAndReadBack) {
    auto previous = Settings::SetStore(std::make_unique<MemorySettingsStore>());
    EXPECT_FALSE(WindowPlacement::Remembered().has_value()) << "nothing stored yet";
    WindowPlacement::Remember({120, 64, 405, 720});
    EXPECT_EQ(Settings::GetInt("WindowWidth", 0), 405);
    ASSERT_TRUE(WindowPlacement::Remembered().has_value());
    EXPECT_EQ(*WindowPlacement::Remembered(), (ScreenArea{120, 64, 405, 720}));
    // A window seen at no size leaves the last good area in place.
    WindowPlacement::Remember({0, 0, 0, 0});
    EXPECT_EQ(*WindowPlacement::Remembered(), (ScreenArea{120, 64, 405, 720}));
    Settings::SetStore(std::move(previous));
}

// On SDL's dummy video driver there is no window manager: the window covers the display itself,
// and the frame size is read back from the window after each change.
TEST(WindowPlacementTest, FullScreenAndBackGiveTheWindowsRealSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<SdlWindowTarget> window = SdlWindowTarget::Create({.Width = 270, .Height = 480, .Hidden = true});
    ASSERT_NE(window, nullptr);
    const std::vector<ScreenArea> displays = SdlWindowTarget::UsableDisplays();
    ASSERT_FALSE(displays.empty());
    const ScreenArea windowed = window->WindowedArea();
    EXPECT_EQ(window->PixelSize(), (Vector2Int{270, 480}));

    EXPECT_TRUE(window->SetFullscreen(true)) << "the frame changed size";
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_EQ(window->PixelSize(), window->WindowSize());
    EXPECT_EQ(window->PixelSize(), (Vector2Int{displays.front().Width, displays.front().Height}));
    EXPECT_EQ(window->WindowedArea(), windowed) << "full screen is not remembered as the window";

    EXPECT_TRUE(window->SetFullscreen(false));
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(window->PixelSize(), (Vector2Int{270, 480}));
    EXPECT_FALSE(window->SetFullscreen(false)) << "nothing changed";
}

} // namespace
