// The scenery around the board in the real scene: every world drawn, its sky and walls where
// they belong, the band a tall screen opens above the board filled by the world's horizon, and
// the board's bubbles standing out against every world's backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/scene/BoardTemplates.h"
#include "app/scene/SceneLook.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubbleColor.h"
#include "game/flow/GameManager.h"
#include "game/presentation/WallManager.h"
#include "game/presentation/WorldRandomizer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

constexpr int Width = 540, Height = 960;
constexpr int WorldCount = static_cast<int>(std::size(SceneLook::Worlds));

// Relative luminance of a colour (sRGB), 0 black to 1 white.
double Luminance(const Engine::Color& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(const Engine::Color& a, const Engine::Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
bool Near(const Engine::Color& a, const Engine::Color& b, float tolerance = 3 / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class WorldSceneTest : public testing::Test {
protected:
    // A level in play (the start screen gone) showing world index.
    void Show(int world) {
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), Width, Height, 5, false);
        AppTest::Frames(*session, 2);
        AppTest::Tap(*session, *session->Parts().StartOverlay);
        session->Parts().Worlds->SetWorld(world);
        shown = world;
        AppTest::Frames(*session, 40);
    }
    // The frame as drawn; only the world (no UI) when worldOnly.
    void Draw(Engine::SdlHeadlessTarget& frame, bool worldOnly = false) {
        Engine::DrawList list;
        if (worldOnly)
            session->Scene().System<Engine::RenderWorld>().BuildWorld(session->Scene(), list);
        else
            session->BuildFrame(list);
        frame.Draw(list);
        if (const char* folder = std::getenv("POPGRID_WORLD_SHOTS"))
            frame.SavePng(std::string(folder) + "/world" + std::to_string(shown) + (worldOnly ? "bare" : "") + ".png");
    }
    // The pixel where a world point is drawn.
    Engine::Color At(const Engine::SdlHeadlessTarget& frame, float x, float y) const {
        const Engine::Vector3 p = session->Parts().Camera->WorldToScreenPoint({x, y, 0});
        return frame.PixelAt(static_cast<int>(p.x), Height - 1 - static_cast<int>(p.y));
    }
    // Every pixel of a world rectangle.
    std::vector<Engine::Color> Pixels(const Engine::SdlHeadlessTarget& frame, float x0, float y0, float x1,
                                      float y1) const {
        std::vector<Engine::Color> pixels;
        const float step = 1 / session->Parts().Camera->PixelsPerUnit();
        for (float y = y0; y < y1; y += step)
            for (float x = x0; x < x1; x += step) pixels.push_back(At(frame, x, y));
        return pixels;
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
    int shown = 0;
};

class EachWorld : public WorldSceneTest, public testing::WithParamInterface<int> {};

// The sky shows in the gap above the board (its gradient, or the fog of a world without one),
// and the side walls beside the board wear the world's wall colour.
TEST_P(EachWorld, ShowsItsSkyAndItsWalls) {
    const SceneLook::WorldLook& look = SceneLook::Worlds[GetParam()];
    Show(GetParam());
    ASSERT_TRUE(session->Parts().Worlds->GetNode().Child(GetParam())->ActiveSelf());
    Engine::SdlHeadlessTarget frame(Width, Height);
    ASSERT_TRUE(frame.Valid());
    Draw(frame);

    // Open sky between the level's label and the score, near the top of the frame.
    const float skyY = 10.6f;
    const Engine::Camera& camera = *session->Parts().Camera;
    const float row = static_cast<float>(Height) - camera.WorldToScreenPoint({0, skyY, 0}).y;
    const Engine::Color sky =
        look.SolidSky ? look.Fog : Engine::Color::Lerp(look.SkyTop, look.SkyBottom, row / static_cast<float>(Height));
    const Engine::Color seen = At(frame, -2.0f, skyY);
    EXPECT_TRUE(Near(seen, sky, 5 / 255.0f)) << "sky " << seen.r << " " << seen.g << " " << seen.b;

    // Beside the board on the right the wall's own colour is the one seen most.
    std::map<std::tuple<int, int, int>, int> counts;
    for (const Engine::Color& c : Pixels(frame, 4.5f, -6, 5.9f, 6))
        ++counts[{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                  static_cast<int>(c.b * 255 + 0.5f)}];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [r, g, b] = most->first;
    EXPECT_TRUE(Near(Engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}, look.Wall)) << r << " " << g << " " << b;
    EXPECT_EQ(Engine::RenderSettings::FogColor(), look.Fog);
}

// Every bubble colour stands out against the world around the board (beside it and between it
// and the booster bar): at least 3:1 in luminance against all but a sliver of its pixels.
TEST_P(EachWorld, KeepsEveryBubbleColourReadableAroundTheBoard) {
    Show(GetParam());
    // The world alone: everything that is not scenery is put away.
    for (Engine::Node* node : session->Scene().Root().Children())
        if (node->Name() != "Worlds" && node->Name() != "MainCamera") node->SetActive(false);
    Engine::SdlHeadlessTarget frame(Width, Height);
    ASSERT_TRUE(frame.Valid());
    Draw(frame, true);
    std::vector<Engine::Color> around = Pixels(frame, -5.95f, -7.1f, -4.35f, 7.1f);
    for (auto part : {Pixels(frame, 4.35f, -7.1f, 5.95f, 7.1f), Pixels(frame, -4.35f, -9.1f, 4.35f, -7.15f)})
        around.insert(around.end(), part.begin(), part.end());
    ASSERT_GT(around.size(), 10000u);
    for (int c = static_cast<int>(BubbleColor::Blue); c <= static_cast<int>(BubbleColor::Cyan); ++c) {
        const Engine::Color bubble = BubbleDisplayColor(static_cast<BubbleColor>(c));
        const auto poor = std::count_if(around.begin(), around.end(),
                                        [&](const Engine::Color& p) { return Contrast(bubble, p) < 3; });
        EXPECT_LE(static_cast<double>(poor), 0.02 * static_cast<double>(around.size()))
            << "bubble colour " << c << ": " << poor << " of " << around.size() << " pixels";
    }
}

// The walls of the shown world scroll down beside the board at their own slow pace.
TEST_P(EachWorld, ScrollsItsWallsDown) {
    Show(GetParam());
    const auto walls =
        session->Parts().Worlds->GetNode().Child(GetParam())->GetComponentsInChildren<Helper::WallManager>();
    ASSERT_EQ(walls.size(), 2u);
    const float before = walls[0]->_wall->Position().y;
    AppTest::Frames(*session, 120);
    EXPECT_NEAR(walls[0]->_wall->Position().y, before - 2 * 0.25f, 0.02f);
    EXPECT_EQ(walls[1]->_wall->Position().y, walls[0]->_wall->Position().y) << "both sides move together";
}

// The walls stand still on the start screen (nothing there to redraw), scroll from Play on.
TEST_F(WorldSceneTest, TheWallsScrollOnlyWhileALevelIsPlayed) {
    session = std::make_unique<GameSession>(AppTest::ShippedConfig(), Width, Height, 5, false);
    AppTest::Frames(*session, 2);
    const auto walls = session->Parts().Worlds->GetNode().GetComponentsInChildren<Helper::WallManager>();
    ASSERT_FALSE(walls.empty());
    const float atRest = walls[0]->_wall->Position().y;
    AppTest::Frames(*session, 60);
    EXPECT_EQ(walls[0]->_wall->Position().y, atRest) << "the walls move behind the start screen";
    AppTest::Tap(*session, *session->Parts().StartOverlay);
    AppTest::Frames(*session, 60);
    EXPECT_LT(walls[0]->_wall->Position().y, atRest);
}

INSTANTIATE_TEST_SUITE_P(Worlds, EachWorld, testing::Range(0, WorldCount),
                         [](const auto& info) { return std::string(SceneLook::Worlds[info.param].Name); });

// A screen taller than 9:16 opens a band between the counters along the top and the goals panel
// on the board; every world fills it with its scenery (a horizon rising behind the board, its
// sky's ornaments above) rather than leaving bare sky there.
using TallFrame = AppTest::NamedScreen;
class TallScreenSky : public testing::TestWithParam<std::tuple<int, TallFrame>> {};

TEST_P(TallScreenSky, TheBandAboveTheGoalsShowsTheWorldsHorizon) {
    TestSupport::GameTestEnvironment env;
    const auto [world, tall] = GetParam();
    const SceneLook::WorldLook& look = SceneLook::Worlds[world];
    GameSession session(AppTest::ShippedConfig(), tall.width, tall.height, 5, false);
    AppTest::Frames(session, 2);
    AppTest::Tap(session, *session.Parts().StartOverlay);
    session.Parts().Worlds->SetWorld(world);
    AppTest::Frames(session, 30);
    Engine::SdlHeadlessTarget frame(tall.width, tall.height);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session.BuildFrame(list);
    frame.Draw(list);

    // The band: under the row of counters, over the goals panel, as wide as the panel (pixels,
    // origin bottom left).
    const Engine::Node& canvas = session.Parts().Canvas->GetNode();
    const Engine::Node* counters = canvas.Find("Hud/Stars");
    const Engine::Node* goals = canvas.Find("Hud/GoalsPanel");
    ASSERT_TRUE(counters && goals);
    const Engine::Rect above = counters->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect panel = goals->GetComponent<Engine::RectTransform>()->ScreenRect();
    const int bottom = static_cast<int>(panel.YMax()) + 2, top = static_cast<int>(above.YMin()) - 2;
    ASSERT_GT(top - bottom, tall.height / 10) << "no band opens on this screen";
    int bare = 0, all = 0;
    for (int y = bottom; y < top; ++y) {
        const int row = tall.height - 1 - y;
        const Engine::Color sky = look.SolidSky
                                      ? look.Fog
                                      : Engine::Color::Lerp(look.SkyTop, look.SkyBottom,
                                                            static_cast<float>(row) / static_cast<float>(tall.height));
        for (int x = static_cast<int>(panel.XMin()); x < static_cast<int>(panel.XMax()); ++x, ++all)
            bare += Near(frame.PixelAt(x, row), sky, 6 / 255.0f);
    }
    ASSERT_GT(all, 0);
    EXPECT_LE(bare, all * 3 / 4) << bare << " of " << all << " pixels of the band are bare sky";
}

// A window made taller during play: the horizon and the moon rise with the view, and go back
// down when it is made 9:16 again.
TEST(TallScreenSkyResize, TheHorizonFollowsAWindowMadeTaller) {
    TestSupport::GameTestEnvironment env;
    GameSession session(AppTest::ShippedConfig(), 540, 960, 5, false);
    AppTest::Frames(session, 2);
    AppTest::Tap(session, *session.Parts().StartOverlay);
    AppTest::Frames(session, 5);
    const Engine::Node* horizon = session.Parts().Worlds->GetNode().Child(0)->Find("Horizon");
    ASSERT_NE(horizon, nullptr);
    const float low = horizon->Position().y;
    session.SetFrameSize(360, 840);
    AppTest::Frames(session, 2);
    // The view grows at the top by 21.33 x 5 / 16 = 6.67 units; the horizon rises by its share,
    // four tenths of that.
    const float gained = 2 * session.Parts().Camera->OrthographicSize() - 2 * SceneLayout::HalfHeight;
    EXPECT_GT(gained, 6);
    EXPECT_NEAR(horizon->Position().y - low, gained * 0.4f, 0.05f) << "the horizon stays behind the goals panel";
    session.SetFrameSize(540, 960);
    AppTest::Frames(session, 2);
    EXPECT_NEAR(horizon->Position().y, low, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(WorldsAndFrames, TallScreenSky,
                         testing::Combine(testing::Range(0, WorldCount),
                                          testing::Values(TallFrame{"Phone9x19_5", 360, 780},
                                                          TallFrame{"Phone9x21", 360, 840})),
                         [](const auto& info) {
                             return std::string(SceneLook::Worlds[std::get<0>(info.param)].Name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Level after level (the scene reloading in between) the world moves on: never on the first
// level, at least once in every four levels from the first one of change (the chance grows by a
// quarter a level and reaches certainty), never back to the one before, and the fog follows.
TEST_F(WorldSceneTest, TenLevelsShowTheWorldChangingWithItsGrowingChance) {
    session = std::make_unique<GameSession>(AppTest::ShippedConfig(), Width, Height, 11, false);
    AppTest::Frames(*session, 2);
    auto shownWorld = [&] {
        Engine::Node& worlds = session->Parts().Worlds->GetNode();
        int active = -1;
        for (int i = 0; i < worlds.ChildCount(); ++i)
            if (worlds.Child(i)->ActiveSelf()) {
                EXPECT_EQ(active, -1) << "one world at a time";
                active = i;
            }
        EXPECT_EQ(Engine::RenderSettings::FogColor(), SceneLook::Worlds[active].Fog);
        return active;
    };
    std::vector<int> shown{shownWorld()};
    for (int level = 1; level <= 10; ++level) {
        session->Parts().Manager->NextLevel();
        AppTest::Frames(*session, 3);
        shown.push_back(shownWorld());
    }
    EXPECT_EQ(shown[0], 0);
    int changes = 0, unchanged = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        if (shown[i] == shown[i - 1]) {
            ++unchanged;
            EXPECT_LT(unchanged, 4) << "level " << i << ": the fourth level without a change always changes";
            continue;
        }
        ++changes;
        unchanged = 0;
        EXPECT_NE(shown[i], (shown[i - 1] + WorldCount - 1) % WorldCount) << "level " << i << " went back";
    }
    EXPECT_GE(changes, 2);
}

} // namespace
