// The bars and counters along the screen's edges: on a screen taller or wider than the 1080 x
// 1920 frame the UI is laid out for, each keeps to its edges (as far from them as in that frame)
// instead of floating inside the frame, and the tab bar's back still hides the booster bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/MultiPanels.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

enum Edge : unsigned { Top = 1, Bottom = 2, Left = 4, Right = 8 };

/// An element along the screen's edges: where it is, which edges it keeps to, and whether it
/// shows on the start screen (or once play begins).
struct EdgeElement {
    const char* name;
    unsigned edges;
    bool onStartScreen;
    std::function<const Engine::Node*(const GameSceneParts&)> find;
};

const Engine::Node* InCanvas(const GameSceneParts& parts, const char* path) {
    return parts.Canvas->GetNode().Find(path);
}

const EdgeElement Elements[] = {
    {"TabBar", Bottom, true, [](const GameSceneParts& p) { return p.Tabs->_buttons; }},
    {"LevelPill", Top | Left, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Level"); }},
    {"Score", Top, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Score"); }},
    {"PauseButton", Top | Right, false, [](const GameSceneParts& p) { return &p.PauseButton->GetNode(); }},
    {"Stars", Top | Left, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Stars"); }},
    {"Coins", Top, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Coins"); }},
    {"Diamonds", Top | Right, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Diamonds"); }},
    // The goals panel sits on the board, which keeps to the bottom of the screen with the launcher.
    {"Goals", Bottom, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/GoalsPanel"); }},
    {"BoosterBar", Bottom, false, [](const GameSceneParts& p) { return InCanvas(p, "Hud/Boosters"); }},
};

/// The distances of an element to the four edges of the screen, canvas units.
struct Gaps {
    float top = 0, bottom = 0, left = 0, right = 0;
};

using Frame = AppTest::NamedScreen;

class ScreenEdges : public testing::TestWithParam<Frame> {
protected:
    /// A session on the start screen of level 1 in a frame of width x height pixels.
    void Open(int width, int height) {
        session.reset();
        session = std::make_unique<GameSession>(AppTest::ShippedConfig(), width, height, 7, false);
        AppTest::Frames(*session, 2);
    }
    void Play() {
        AppTest::Tap(*session, *session->Parts().StartOverlay);
        AppTest::Frames(*session, 30);
    }
    Engine::Rect Rect(const Engine::Node& node) const {
        return node.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    Gaps GapsOf(const Engine::Node& node) const {
        const Engine::Rect r = Rect(node);
        // Pixels per canvas unit.
        const float scale = session->Parts().Canvas->ScaleFactor();
        const float w = static_cast<float>(session->Width()), h = static_cast<float>(session->Height());
        return {(h - (r.y + r.height)) / scale, r.y / scale, r.x / scale, (w - (r.x + r.width)) / scale};
    }
    /// Every element's gaps in the frame open now, by name.
    std::map<std::string, Gaps> Measure() {
        std::map<std::string, Gaps> gaps;
        for (bool startScreen : {true, false}) {
            if (!startScreen) Play();
            for (const EdgeElement& e : Elements) {
                if (e.onStartScreen != startScreen) continue;
                const Engine::Node* node = e.find(session->Parts());
                EXPECT_NE(node, nullptr) << e.name;
                if (!node) continue;
                EXPECT_TRUE(node->ActiveInHierarchy()) << e.name << " does not show";
                gaps[e.name] = GapsOf(*node);
            }
        }
        return gaps;
    }

    TestSupport::GameTestEnvironment env;
    std::unique_ptr<GameSession> session;
};

TEST_P(ScreenEdges, EachBarAndCounterKeepsToItsEdges) {
    Open(1080, 1920);
    const std::map<std::string, Gaps> reference = Measure();
    const Frame frame = GetParam();
    Open(frame.width, frame.height);
    const std::map<std::string, Gaps> gaps = Measure();
    constexpr float Slack = 1; // canvas units
    for (const EdgeElement& e : Elements) {
        SCOPED_TRACE(e.name);
        if (!gaps.contains(e.name) || !reference.contains(e.name)) continue;
        const Gaps& got = gaps.at(e.name);
        const Gaps& want = reference.at(e.name);
        EXPECT_GE(std::min({got.top, got.bottom, got.left, got.right}), -Slack) << "drawn off the screen";
        if (e.edges & Top) {
            EXPECT_NEAR(got.top, want.top, Slack) << "away from the top edge";
        }
        if (e.edges & Bottom) {
            EXPECT_NEAR(got.bottom, want.bottom, Slack) << "away from the bottom edge";
        }
        if (e.edges & Left) {
            EXPECT_NEAR(got.left, want.left, Slack) << "away from the left edge";
        }
        if (e.edges & Right) {
            EXPECT_NEAR(got.right, want.right, Slack) << "away from the right edge";
        }
    }
}

TEST_P(ScreenEdges, TheTabBarsBackReachesTheEdgesAndHidesTheBoosterBar) {
    const Frame frame = GetParam();
    Open(frame.width, frame.height);
    const GameSceneParts& parts = session->Parts();
    const Engine::Node* back = parts.StartScreen->Find("TabsBack");
    const Engine::Node* boosters = InCanvas(parts, "Hud/Boosters");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(boosters, nullptr);
    const Engine::Rect b = Rect(*back);
    const float w = static_cast<float>(frame.width);
    EXPECT_LE(b.x, 0.5f);
    EXPECT_GE(b.x + b.width, w - 0.5f);
    EXPECT_LE(b.y, 0.5f);
    const Engine::Rect bar = Rect(*boosters);
    EXPECT_LE(b.y, bar.y + 0.5f);
    EXPECT_GE(b.y + b.height, bar.y + bar.height - 0.5f) << "the booster bar shows over the tabs";
    // The tabs stand on the back.
    const Engine::Rect tabs = Rect(*parts.Tabs->_buttons);
    EXPECT_GE(tabs.y, b.y - 0.5f);
    EXPECT_LE(tabs.y + tabs.height, b.y + b.height + 0.5f);
}

// The goals panel sits on the board's top edge and the launcher on the booster bar at every
// shape, as in the 1080 x 1920 frame: a taller screen opens no gap between them.
TEST_P(ScreenEdges, TheGoalsPanelSitsOnTheBoardAndTheLauncherOnTheBoosterBar) {
    // Canvas units from the goals panel's bottom down to the board's top edge, and from the
    // launcher (the loaded shape's centre) down to the booster bar's top.
    struct Spacing {
        float goalsToBoard = 0, launcherToBar = 0;
    };
    auto measure = [this](int width, int height) {
        Open(width, height);
        Play();
        const GameSceneParts& parts = session->Parts();
        const float scale = parts.Canvas->ScaleFactor();
        const Engine::Node* goals = InCanvas(parts, "Hud/GoalsPanel");
        const Engine::Node* bar = InCanvas(parts, "Hud/Boosters");
        EXPECT_NE(goals, nullptr);
        EXPECT_NE(bar, nullptr);
        if (!goals || !bar) return Spacing{};
        const float boardTop = parts.Camera->WorldToScreenPoint({0, SceneLayout::BoardTopY, 0}).y;
        const float launcher = parts.Camera->WorldToScreenPoint(parts.Launcher->GetNode().Position()).y;
        return Spacing{(Rect(*goals).y - boardTop) / scale,
                                 (launcher - (Rect(*bar).y + Rect(*bar).height)) / scale};
    };
    const Spacing reference = measure(1080, 1920);
    EXPECT_GT(reference.goalsToBoard, 0) << "the goals panel covers the board";
    EXPECT_GT(reference.launcherToBar, 0) << "the booster bar covers the launcher";
    const Frame frame = GetParam();
    const Spacing got = measure(frame.width, frame.height);
    constexpr float Slack = 1; // canvas units
    EXPECT_NEAR(got.goalsToBoard, reference.goalsToBoard, Slack) << "a gap between the goals panel and the board";
    EXPECT_NEAR(got.launcherToBar, reference.launcherToBar, Slack)
        << "a gap between the launcher and the booster bar";
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenEdges,
                         testing::Values(Frame{"Phone9x16", 540, 960}, Frame{"Phone9x19_5", 390, 844},
                                         Frame{"Phone9x21", 360, 840}, Frame{"Tablet3x4", 768, 1024}),
                         [](const testing::TestParamInfo<Frame>& info) { return std::string(info.param.name); });

} // namespace
