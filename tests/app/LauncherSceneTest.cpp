// The launcher in the laid-out game scene: every shape at every turn stays in the launcher's own
// room (clear under the board and its danger line, above the booster buttons) and, waiting,
// inside the next-shape panel, at every shape of screen; and a board tall enough to reach the
// launcher is played without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/scene/BoardTemplates.h"
#include "app/session/GameSession.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/BubbleManager.h"
#include "game/flow/LevelLoader.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

/// A world rectangle: the drawn square of a cell, a panel.
struct Box {
    float Left = 0, Right = 0, Bottom = 0, Top = 0;
};

Engine::Node* FindNode(Engine::Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (Engine::Node* found = FindNode(*node.Child(i), name)) return found;
    return nullptr;
}

/// Where a renderer draws: its size times the node's scale, turned by the node's rotation.
Box DrawnBox(const Engine::Renderer& renderer) {
    const Engine::Node& node = renderer.GetNode();
    const Engine::Vector3 centre = node.Position();
    const Engine::Vector3 scale = node.LossyScale();
    const Engine::Vector2 half{renderer.Size().x * 0.5f * scale.x, renderer.Size().y * 0.5f * scale.y};
    Box box{centre.x, centre.x, centre.y, centre.y};
    for (const Engine::Vector2 corner : {Engine::Vector2{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
        const Engine::Vector3 p = centre + node.Rotation() * Engine::Vector3{corner.x * half.x, corner.y * half.y, 0};
        box.Left = std::min(box.Left, p.x);
        box.Right = std::max(box.Right, p.x);
        box.Bottom = std::min(box.Bottom, p.y);
        box.Top = std::max(box.Top, p.y);
    }
    return box;
}

/// The drawn squares of a shape's cells.
std::vector<Box> CellBoxes(const BlockShape& shape) {
    std::vector<Box> boxes;
    for (const BlockBubble* block : shape._blocks)
        if (const auto* renderer = block->GetNode().GetComponent<Engine::Renderer>())
            boxes.push_back(DrawnBox(*renderer));
    return boxes;
}

/// One level of a layout drawn as rows (top first), kept away from the loader's file checks.
GameConfig OneLayoutConfig(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    Vantorel::LevelMap::LayoutRules rules;
    rules.MaxRows = static_cast<int>(rows.size());
    auto layout = Vantorel::LevelMap::ParseLayout(text, "tall.txt", rules);
    EXPECT_TRUE(layout) << layout.Error().Message();
    Vantorel::LevelMap::LevelListFile file;
    Vantorel::LevelMap::LevelRecordFile record;
    record.LayoutFile = "tall.txt";
    if (layout) record.Layout = layout.Value();
    file.Records.push_back(record);
    GameConfig config = AppTest::ShippedConfig();
    config.Levels = std::make_shared<const Vantorel::LevelMap::LevelListFile>(file);
    config.AutoPlay = true;
    return config;
}

class LauncherScene : public testing::Test {
protected:
    TestSupport::GameTestEnvironment env;
};

/// The gap, world units, a piece waiting in the launcher keeps under the board panel's lower
/// edge (which lies a little under the danger line): seen from arm's length, a piece that
/// touches the board looks as if it lay over the line, which reads as a loss.
constexpr float BoardGap = 0.08f;

/// The world y of the board panel's lower edge.
float BoardBottom(Engine::Node& root) {
    Engine::Node* look = FindNode(root, "BoardLook");
    EXPECT_NE(look, nullptr);
    Engine::Node* panel = look ? FindNode(*look, "Panel") : nullptr;
    EXPECT_NE(panel, nullptr);
    return panel ? DrawnBox(*panel->GetComponent<Engine::Renderer>()).Bottom : 0;
}

// Every shape at rest and in the middle of every quarter turn, in the launcher and at the slot.
class LauncherRoom : public LauncherScene, public testing::WithParamInterface<int> {
protected:
    LauncherRoom() {
        GameConfig config = AppTest::ShippedConfig();
        config.AutoPlay = true;
        session = std::make_unique<GameSession>(config, 540, 960, 5, false);
        const GameSceneParts& parts = session->Parts();
        parts.Launcher->_usePreset = true;
        parts.Launcher->_blockList = {GetParam()};
        Engine::Node& root = session->Scene().Root();
        const auto* danger = FindNode(root, "DangerLine")->GetComponent<Engine::LineRenderer>();
        dangerBottom = danger->GetPosition(0).y - danger->Width() * 0.5f;
        boardBottom = BoardBottom(root);
        panel = DrawnBox(*FindNode(root, "SlotPanel")->GetComponent<Engine::Renderer>());
        captionBottom = DrawnBox(*FindNode(root, "SlotCaption")->GetComponent<Engine::Renderer>()).Bottom;
        for (const BoosterButton* booster : parts.Boosters)
            buttons.push_back(booster->GetNode().GetComponent<Engine::RectTransform>()->ScreenRect());
    }

    Shooter& S() const { return *session->Parts().Launcher; }

    /// The loaded shape's cells lie clear under the board (and so the danger line) and clear of
    /// every booster button.
    void ExpectInLauncher(const std::string& when) const {
        ASSERT_NE(S().CurrentShape(), nullptr) << when;
        const Engine::Camera& camera = *session->Parts().Camera;
        for (const Box& cell : CellBoxes(*S().CurrentShape())) {
            EXPECT_LE(cell.Top, dangerBottom + 1e-3f) << when << ": a cell crosses the danger line";
            EXPECT_LE(cell.Top, boardBottom - BoardGap + 1e-3f)
                << when << ": a cell touches the board (its top at " << cell.Top << ", the board's edge at "
                << boardBottom << ")";
            const Engine::Vector3 low = camera.WorldToScreenPoint({cell.Left, cell.Bottom, 0});
            const Engine::Vector3 high = camera.WorldToScreenPoint({cell.Right, cell.Top, 0});
            for (const Engine::Rect& button : buttons) {
                const bool apart = high.x <= button.XMin() || low.x >= button.XMax() ||
                                   high.y <= button.YMin() + 0.5f || low.y >= button.YMax() - 0.5f;
                EXPECT_TRUE(apart) << when << ": a cell lies behind a booster button (cell bottom at pixel " << low.y
                                   << ", button top at " << button.YMax() << ")";
            }
        }
    }

    /// The waiting shape's cells lie inside the next-shape panel, under its caption.
    void ExpectInSlot(const std::string& when) const {
        ASSERT_NE(S().NextShape(), nullptr) << when;
        for (const Box& cell : CellBoxes(*S().NextShape())) {
            EXPECT_GE(cell.Left, panel.Left - 1e-3f) << when;
            EXPECT_LE(cell.Right, panel.Right + 1e-3f) << when;
            EXPECT_GE(cell.Bottom, panel.Bottom - 1e-3f) << when;
            EXPECT_LE(cell.Top, captionBottom + 1e-3f) << when << ": a cell covers the caption";
        }
    }

    /// Runs frames until the launcher takes boosters again.
    void Settle() {
        for (int i = 0; i < 120 && !S().CanUseShapeBooster(); ++i) session->Step();
        ASSERT_TRUE(S().CanUseShapeBooster());
    }

    std::unique_ptr<GameSession> session;
    float dangerBottom = 0;
    float boardBottom = 0;
    Box panel;
    float captionBottom = 0;
    std::vector<Engine::Rect> buttons;
};

TEST_P(LauncherRoom, EveryTurnOfTheShapeStaysInTheLaunchersRoomAndInTheNextPanel) {
    AppTest::Frames(*session, 60);
    Settle();
    ExpectInSlot("the first waiting shape");
    for (int turn = 0; turn < 4; ++turn) {
        const std::string when = "after " + std::to_string(turn) + " quarter turns";
        ExpectInLauncher(when);
        // The same shape, turned, waits at the slot after a swap; then it comes back.
        S().SwapBubbles();
        Settle();
        ExpectInSlot(when + ", swapped to the slot");
        S().SwapBubbles();
        Settle();
        ExpectInLauncher(when + ", swapped back");

        // Every frame of the next quarter turn.
        S().RotateRight();
        for (int frame = 0; !S().Enabled() && frame < 60; ++frame) {
            session->Step();
            ExpectInLauncher(when + ", turning, frame " + std::to_string(frame));
        }
        Settle();
    }
}

const char* const ShapeNames[] = {"DominoH",    "DominoV",    "TriominoI",  "TriominoL",  "TetrominoI", "TetrominoO",
                                  "TetrominoT", "TetrominoS", "TetrominoZ", "TetrominoL", "TetrominoJ"};
static_assert(std::size(ShapeNames) == ShapeIndex::Count);

INSTANTIATE_TEST_SUITE_P(Shapes, LauncherRoom, testing::Range(0, ShapeIndex::Count),
                         [](const testing::TestParamInfo<int>& info) { return std::string(ShapeNames[info.param]); });

// The square piece, the tallest shown at full height, waits in the launcher with the gap under
// the board at every shape of screen, in pixels as the player sees it, and is not shrunk to get it.
using ScreenShape = AppTest::NamedScreen;

class LauncherOnScreen : public LauncherScene, public testing::WithParamInterface<ScreenShape> {};

TEST_P(LauncherOnScreen, TheSquareWaitsClearUnderTheBoard) {
    const ScreenShape shape = GetParam();
    GameConfig config = AppTest::ShippedConfig();
    config.AutoPlay = true;
    GameSession session(config, shape.width, shape.height, 5, false);
    const GameSceneParts& parts = session.Parts();
    parts.Launcher->_usePreset = true;
    parts.Launcher->_blockList = {ShapeIndex::TetrominoO};
    AppTest::Frames(session, 60);
    const BlockShape* square = parts.Launcher->CurrentShape();
    ASSERT_NE(square, nullptr);
    EXPECT_GE(square->GetNode().LocalScale().y, 0.95f) << "the square is shown shrunk";
    const Engine::Camera& camera = *parts.Camera;
    const float edge = camera.WorldToScreenPoint({0, BoardBottom(session.Scene().Root()), 0}).y;
    // Pixels per world unit on this screen.
    const float pixels = camera.WorldToScreenPoint({0, 1, 0}).y - camera.WorldToScreenPoint({0, 0, 0}).y;
    for (const Box& cell : CellBoxes(*square)) {
        const float top = camera.WorldToScreenPoint({0, cell.Top, 0}).y;
        EXPECT_GE(edge - top, BoardGap * pixels - 0.5f) << "the square's top " << edge - top << " px under the board";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, LauncherOnScreen,
                         testing::Values(ScreenShape{"Phone9x16", 1080, 1920}, ScreenShape{"Phone9x19_5", 1080, 2340},
                                         ScreenShape{"Tablet3x4", 768, 1024}),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

// Fifteen full rows reach down into the launcher: aiming, turning, swapping and firing play on
// without reading a shape that has gone, and nothing lands before the first shot.
TEST_F(LauncherScene, ATallBoardThatReachesTheLauncherPlaysOn) {
    std::vector<std::string> rows{"bybrgrgb"};
    for (int r = 1; r < 15; ++r) rows.push_back(r % 2 ? "RGRBYBYR" : "YBYRGRGB");
    GameSession session(OneLayoutConfig(rows), 540, 960, 9, false);
    const GameSceneParts& parts = session.Parts();
    Shooter& shooter = *parts.Launcher;
    AppTest::Frames(session, 60);
    ASSERT_TRUE(shooter.CanShoot);
    const int bubbles = static_cast<int>(parts.Board->GetAllBubbles().size());
    const Engine::Camera& camera = *parts.Camera;
    const auto pointer = [&](float worldX, float worldY, bool down) {
        const Engine::Vector3 at = camera.WorldToScreenPoint({worldX, worldY, 0});
        session.BeginFrame();
        Engine::Input::SetPointer(at.x, at.y, down);
        session.Tick(1.0f / 60.0f);
    };

    // An aim dragged below the launcher cancels; then boosters turn, swap and recolour.
    for (int i = 0; i < 10; ++i) pointer(1.5f, -3, true);
    for (int i = 0; i < 30; ++i) pointer(1.5f, -10.3f, true);
    pointer(1.5f, -10.3f, false);
    AppTest::Frames(session, 30);
    EXPECT_EQ(shooter.CurrentShape() != nullptr, true);
    for (ShooterBooster booster : {ShooterBooster::RotateRight, ShooterBooster::SwapBubbles, ShooterBooster::RotateLeft,
                                   ShooterBooster::Randomize, ShooterBooster::RotateRight})
        AppTest::Tap(session, parts.Boosters[static_cast<size_t>(booster)]->GetNode(), 40);
    EXPECT_FALSE(parts.Board->IsGameOver()) << "the level ended with no shot fired";
    EXPECT_EQ(static_cast<int>(parts.Board->GetAllBubbles().size()), bubbles);
    ASSERT_NE(shooter.CurrentShape(), nullptr);
    EXPECT_TRUE(shooter.CanShoot);

    // Fired, the shape lands at once on the rows it touches; play goes on to the level's end.
    const Engine::Weak<BlockShape> fired(shooter.CurrentShape());
    for (int i = 0; i < 6; ++i) pointer(-0.5f, -3, true);
    pointer(-0.5f, -3, false);
    AppTest::Frames(session, 120);
    EXPECT_FALSE(fired) << "the fired shape did not land";
    for (int shot = 0; shot < 6 && !parts.Board->IsGameOver(); ++shot) {
        AppTest::Tap(session, parts.Boosters[static_cast<size_t>(ShooterBooster::RotateRight)]->GetNode(), 20);
        const float x = 0.5f + static_cast<float>(shot % 3) - 1;
        for (int i = 0; i < 6; ++i) pointer(x, -3, true);
        pointer(x, -3, false);
        AppTest::Frames(session, 90);
    }
    AppTest::Frames(session, 300);
}

} // namespace
