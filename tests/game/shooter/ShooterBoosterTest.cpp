// The launcher's boosters: one at a time, rotations, the recolour pulse, the swap, the board
// boosters, what the shape boosters do without a loaded shape, and the booster buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"
#include "game/board/BubbleManager.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/ShooterBooster.h"
#include "tests/game/shooter/LauncherTest.h"

using namespace LauncherTesting;

namespace {

/// Up of a node, for rotations about z.
Engine::Vector3 UpOf(const BlockShape& shape) { return shape.GetNode().Up(); }

void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float eps = Eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

bool AllIn(const std::vector<BubbleColor>& colors, std::initializer_list<BubbleColor> allowed) {
    for (BubbleColor c : colors) {
        bool found = false;
        for (BubbleColor a : allowed) found = found || a == c;
        if (!found) return false;
    }
    return true;
}

} // namespace

class ShooterBoosters : public LauncherTest {
protected:
    void MakeWithRotation() {
        Make([](Shooter& s) { s._rotationStep = {0, 0, -90}; });
    }
};

TEST_F(ShooterBoosters, RotateRightTurnsByItsStepOverItsDurationAndLeftTurnsBack) {
    MakeWithRotation();
    Load();
    BlockShape& shape = *S().CurrentShape();
    ExpectNear(UpOf(shape), {0, 1, 0});

    S().RotateRight();
    EXPECT_FALSE(S().Enabled());
    EXPECT_EQ(Played("button"), 1);
    f->Frames(4);
    // Part of the way: turning clockwise, not there yet.
    const Engine::Vector3 mid = UpOf(shape);
    EXPECT_GT(mid.x, 0.2f);
    EXPECT_GT(mid.y, 0.2f);
    EXPECT_FALSE(S().Enabled());
    f->Seconds(0.15f);
    // A quarter turn clockwise: up now points right.
    ExpectNear(UpOf(shape), {1, 0, 0});
    EXPECT_TRUE(S().Enabled());

    S().RotateLeft();
    f->Seconds(0.2f);
    ExpectNear(UpOf(shape), {0, 1, 0});
    EXPECT_EQ(Played("button"), 2);
    // A booster takes nothing from the shot: the same shape is loaded and fires.
    EXPECT_TRUE(S().CanShoot);
    EXPECT_EQ(S().CurrentShape(), &shape);
    PressAndHold({0.5f, -3, 0});
    f->PointerUp();
    EXPECT_EQ(Played("shoot"), 1);
}

TEST_F(ShooterBoosters, RotationsAddUp) {
    MakeWithRotation();
    Load();
    BlockShape& shape = *S().CurrentShape();
    for (int i = 0; i < 2; ++i) {
        S().RotateRight();
        f->Seconds(0.2f);
    }
    ExpectNear(UpOf(shape), {0, -1, 0});
}

TEST_F(ShooterBoosters, ASecondBoosterWhileOneRunsDoesNothing) {
    using Press = std::function<void(Shooter&)>;
    struct Case {
        const char* name;
        Press second;
    };
    const Case cases[] = {
        {"RotateRight", [](Shooter& s) { s.RotateRight(); }}, {"RotateLeft", [](Shooter& s) { s.RotateLeft(); }},
        {"Randomize", [](Shooter& s) { s.Randomize(); }},     {"CompressBlock", [](Shooter& s) { s.CompressBlock(); }},
        {"DestroyLine", [](Shooter& s) { s.DestroyLine(); }}, {"SwapBubbles", [](Shooter& s) { s.SwapBubbles(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWithRotation();
        Load();
        Engine::LogCapture log;
        BlockShape* current = S().CurrentShape();
        BlockShape* next = S().NextShape();
        const auto currentColors = CellColors(*current);
        const auto nextColors = CellColors(*next);
        const int bubbles = f->BubbleCount();

        S().RotateRight();
        f->Frames(2);
        c.second(S());
        f->Seconds(0.5f);

        // Only the first rotation happened.
        ExpectNear(UpOf(*current), {1, 0, 0});
        EXPECT_EQ(S().CurrentShape(), current);
        EXPECT_EQ(S().NextShape(), next);
        EXPECT_EQ(CellColors(*current), currentColors);
        EXPECT_EQ(CellColors(*next), nextColors);
        EXPECT_EQ(f->LauncherAssembly()->LocalScale(), Engine::Vector3::One());
        EXPECT_FALSE(log.Contains("CompressArea!"));
        EXPECT_FALSE(log.Contains("DestroyLastLine!"));
        EXPECT_EQ(f->BubbleCount(), bubbles);
        EXPECT_EQ(Played("button"), 1);
        EXPECT_TRUE(S().Enabled());
        env.Sound().Clear();
    }
}

TEST_F(ShooterBoosters, RandomizeRecoloursBothShapesFirstThenPulsesBackToTheFormerScale) {
    Make([](Shooter& s) {
        s._randomizeDuration = 0.2f;
        // Shrinks to half size at mid-pulse and grows back.
        s._randomizeCurve = Engine::AnimationCurve{{0, 0}, {0.5f, 0.5f}, {1, 0}};
    });
    Load({"bbbbrrrr"});
    Engine::Node& assembly = *f->LauncherAssembly();
    const Engine::Vector3 former{1.5f, 1.25f, 1};
    assembly.SetLocalScale(former);
    BlockShape& current = *S().CurrentShape();
    BlockShape& next = *S().NextShape();
    // Colours the level never had, so any recolouring shows.
    for (BlockShape* shape : {&current, &next})
        for (BlockBubble* block : shape->_blocks) block->SetColor(BubbleColor::Cyan);

    S().Randomize();
    EXPECT_FALSE(S().Enabled());
    // Recoloured at once, from the level's colours, before the pulse has shrunk anything much.
    EXPECT_TRUE(AllIn(CellColors(current), {BubbleColor::Blue, BubbleColor::Red}));
    EXPECT_TRUE(AllIn(CellColors(next), {BubbleColor::Blue, BubbleColor::Red}));

    f->Seconds(0.1f);
    EXPECT_LT(assembly.LocalScale().x, former.x * 0.8f);
    EXPECT_GT(assembly.LocalScale().x, former.x * 0.2f);
    f->Seconds(0.2f);
    EXPECT_EQ(assembly.LocalScale(), former);
    EXPECT_TRUE(S().Enabled());
    EXPECT_EQ(env.Sound().OneShots.size(), 0u);
}

TEST_F(ShooterBoosters, SwapPutsTheNextShapeInTheLauncherAndTheCurrentOneAtTheSlot) {
    Make([](Shooter& s) { s._swapDuration = 0.2f; });
    Load();
    BlockShape& former = *S().CurrentShape();
    BlockShape& waiting = *S().NextShape();
    const Engine::Vector3 launcherAt = Launcher().Position();
    const Engine::Vector3 slotAt = Slot().Position();

    S().SwapBubbles();
    EXPECT_FALSE(S().Enabled());
    EXPECT_FALSE(former.IsActive());
    EXPECT_EQ(former._body->BodyType(), Engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(former.GetNode().Parent(), &Slot());
    EXPECT_EQ(waiting.GetNode().Parent(), &Launcher());
    f->Frames(3);
    // On their way, each nearer its new place than it started.
    EXPECT_LT(Engine::Vector3::Distance(waiting.GetNode().Position(), launcherAt),
              Engine::Vector3::Distance(slotAt, launcherAt));
    EXPECT_GT(Engine::Vector3::Distance(waiting.GetNode().Position(), launcherAt), Eps);

    f->Seconds(0.25f);
    EXPECT_TRUE(S().Enabled());
    EXPECT_EQ(S().CurrentShape(), &waiting);
    EXPECT_EQ(S().NextShape(), &former);
    EXPECT_EQ(waiting.GetNode().LocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(waiting.GetNode().LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(former.GetNode().LocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(former.GetNode().LocalScale(), Engine::Vector3::One());
    // Loaded, yet without contacts until it is fired.
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_EQ(waiting._body->BodyType(), Engine::RigidbodyType2D::Kinematic);
    for (const BlockBubble* block : waiting._blocks) EXPECT_FALSE(block->GetCollider()->Enabled());
    EXPECT_FALSE(former.IsActive());
    EXPECT_EQ(former._body->BodyType(), Engine::RigidbodyType2D::Kinematic);
    for (const BlockBubble* block : former._blocks) EXPECT_FALSE(block->GetCollider()->Enabled());

    // The swapped-in shape is the one that fires.
    PressAndHold({0.5f, -3, 0});
    f->PointerUp();
    EXPECT_TRUE(waiting.IsActive());
    f->FixedSteps(1);
    EXPECT_GT(waiting._body->LinearVelocity().y, 1);
    EXPECT_EQ(S().NextShape(), &former);
}

TEST_F(ShooterBoosters, ShapeBoostersDoNothingWithoutALoadedShape) {
    MakeWithRotation();
    Load();
    BlockShape* next = S().NextShape();
    PressAndHold({0.5f, -3, 0});
    f->PointerUp();
    ASSERT_EQ(S().CurrentShape(), nullptr);
    const auto nextColors = CellColors(*next);
    const Engine::Vector3 nextAt = next->GetNode().Position();

    EXPECT_FALSE(S().CanUseShapeBooster());
    S().RotateRight();
    S().RotateLeft();
    S().Randomize();
    S().SwapBubbles();
    EXPECT_TRUE(S().Enabled());
    f->Frames(2);
    EXPECT_EQ(S().NextShape(), next);
    EXPECT_EQ(CellColors(*next), nextColors);
    EXPECT_EQ(next->GetNode().Position(), nextAt);
    ExpectNear(UpOf(*next), {0, 1, 0});
    EXPECT_EQ(Played("button"), 0);
    EXPECT_EQ(f->LauncherAssembly()->LocalScale(), Engine::Vector3::One());

    // The board boosters still work while the shot flies.
    Engine::LogCapture log;
    EXPECT_TRUE(S().CanUseBoardBooster());
    S().CompressBlock();
    EXPECT_FALSE(S().Enabled());
    f->Frames(3);
    EXPECT_TRUE(log.Contains("CompressArea!"));
    EXPECT_TRUE(S().Enabled());
}

TEST_F(ShooterBoosters, SwapDuringLoadingDoesNothing) {
    Make([](Shooter& s) { s._spawnDuration = 0.3f; });
    f->SetupLayout(DefaultRows);
    f->Frames(3);
    BlockShape* current = S().CurrentShape();
    BlockShape* next = S().NextShape();
    ASSERT_NE(current, next);
    EXPECT_FALSE(S().CanUseShapeBooster());
    S().SwapBubbles();
    f->Seconds(0.5f);
    EXPECT_EQ(S().CurrentShape(), current);
    EXPECT_EQ(S().NextShape(), next);
    EXPECT_EQ(current->GetNode().Parent(), &Launcher());
}

TEST_F(ShooterBoosters, BoardBoostersHoldTheLauncherWhileTheBoardWorks) {
    Make();
    Load({"bbbbbbbb", "YRYRYRYR", "R..Y...."});
    Engine::LogCapture log;
    S().DestroyLine();
    EXPECT_FALSE(S().Enabled());
    EXPECT_TRUE(log.Contains("DestroyLastLine!"));
    // A press during the booster does not aim.
    f->PointerDown({0, -3, 0});
    EXPECT_FALSE(S().IsAiming());
    f->PointerUp();
    f->Seconds(2);
    EXPECT_TRUE(S().Enabled());
    EXPECT_EQ(f->BoardRows(3), (Rows{"bbbbbbbb", "YRYRYRYR", "........"}));
    EXPECT_TRUE(S().CanShoot);

    S().CompressBlock();
    EXPECT_FALSE(S().Enabled());
    f->Frames(3);
    EXPECT_TRUE(log.Contains("CompressArea!"));
    EXPECT_TRUE(S().Enabled());
}

TEST_F(ShooterBoosters, AStoppedLauncherStartsNoBooster) {
    MakeWithRotation();
    Load();
    S().SetEnabled(false);
    Engine::LogCapture log;
    S().RotateRight();
    S().CompressBlock();
    S().DestroyLine();
    f->Frames(3);
    EXPECT_FALSE(S().Enabled());
    ExpectNear(UpOf(*S().CurrentShape()), {0, 1, 0});
    EXPECT_FALSE(log.Contains("CompressArea!"));
    EXPECT_FALSE(log.Contains("DestroyLastLine!"));
}

class BoosterButtons : public LauncherTest {
protected:
    void MakeButtons() {
        Make(
            [](Shooter& s) {
                s._rotationStep = {0, 0, -90};
            },
            [this](SceneFixture& fixture) {
                Engine::Canvas& canvas = Engine::CreateCanvas(fixture.GetScene(), "Canvas");
                fixture.GetScene().CreateNode("EventSystem").AddComponent<Engine::EventSystem>();
                auto add = [&](const char* name, ShooterBooster booster, float x) -> BoosterButton* {
                    Engine::Node& node = Engine::CreateUiNode(canvas.GetNode(), name,
                                                              {.AnchoredPosition = {x, -700}, .SizeDelta = {120, 120}});
                    Engine::AddImage(node);
                    node.AddComponent<Engine::Button>();
                    return node.AddComponentWith<BoosterButton>([&](BoosterButton& b) {
                        b._shooter = fixture.Launcher();
                        b._booster = booster;
                    });
                };
                rotate = add("Rotate", ShooterBooster::RotateRight, -300);
                compress = add("Compress", ShooterBooster::CompressBlock, 300);
            });
    }
    bool Interactable(const BoosterButton* b) const { return b->_button->Interactable(); }

    BoosterButton* rotate = nullptr;
    BoosterButton* compress = nullptr;
};

TEST_F(BoosterButtons, InteractableExactlyWhenTheLauncherAcceptsTheBooster) {
    MakeButtons();
    f->Frames(1);
    // Before the first shape the level is not in play: no booster may run.
    EXPECT_FALSE(Interactable(rotate));
    EXPECT_FALSE(Interactable(compress));

    Load();
    f->Frames(1);
    EXPECT_TRUE(Interactable(rotate));
    EXPECT_TRUE(Interactable(compress));

    // A click starts the booster; while it runs neither button can be used.
    BlockShape& shape = *S().CurrentShape();
    rotate->_button->Click();
    f->Frames(1);
    EXPECT_FALSE(Interactable(rotate));
    EXPECT_FALSE(Interactable(compress));
    f->Seconds(0.3f);
    ExpectNear(UpOf(shape), {1, 0, 0});
    EXPECT_TRUE(Interactable(rotate));

    // While aiming and while the shot flies the shape boosters are off.
    PressAndHold({0.5f, -3, 0});
    EXPECT_FALSE(Interactable(rotate));
    f->PointerUp();
    f->Frames(1);
    EXPECT_FALSE(Interactable(rotate));
    EXPECT_TRUE(Interactable(compress));
    // A click that reaches the button anyway does nothing.
    rotate->Use();
    EXPECT_TRUE(S().Enabled());
}

// A shape that has not been fired never lands, whatever a booster does to it and whatever it
// touches: boards whose lowest rows reach down to the launcher (it stands at y -8.5; row r of
// the layout is centred at 8.5 - r, so 17 rows end just above a lying piece and 18 reach it).
namespace {

/// count rows, all filled, the top one anchored, colours in a pattern that makes no group.
Rows FullRows(int count) {
    Rows rows;
    for (int r = 0; r < count; ++r) rows.push_back(r == 0 ? "bybrgrgb" : (r % 2 ? "RGRBYBYR" : "YBYRGRGB"));
    return rows;
}

struct UnfiredCase {
    const char* name;
    int next;                            // template of the waiting shape (the current one is a lying triomino)
    int rows;                            // layout rows, all full
    std::function<void(Shooter&)> press; // the booster the player presses
};
void PrintTo(const UnfiredCase& c, std::ostream* out) { *out << c.name; }

const UnfiredCase UnfiredCases[] = {
    // Upright, the triomino reaches up into the lowest row.
    {"TurnRight", ShapeIndex::DominoH, 17, [](Shooter& s) { s.RotateRight(); }},
    {"TurnLeft", ShapeIndex::DominoH, 17, [](Shooter& s) { s.RotateLeft(); }},
    // The square coming into the launcher reaches the lowest row.
    {"Swap", ShapeIndex::TetrominoO, 17, [](Shooter& s) { s.SwapBubbles(); }},
    // The lowest row covers the launcher itself.
    {"Recolour", ShapeIndex::DominoH, 18, [](Shooter& s) { s.Randomize(); }},
    {"TurnRightDeepest", ShapeIndex::DominoH, 18, [](Shooter& s) { s.RotateRight(); }},
};

} // namespace

class UnfiredShapes : public LauncherTest, public ::testing::WithParamInterface<UnfiredCase> {};

TEST_P(UnfiredShapes, BoostersOnABoardThatReachesTheLauncherLandNothingAndFireNothing) {
    const UnfiredCase& c = GetParam();
    Make([&c](Shooter& s) {
        s._rotationStep = {0, 0, -90};
        s._usePreset = true;
        s._blockList = {ShapeIndex::TriominoI, c.next};
    });
    Load(FullRows(c.rows));
    const int bubbles = f->BubbleCount();
    const Engine::Weak<BlockShape> current(S().CurrentShape());
    const Engine::Weak<BlockShape> next(S().NextShape());

    c.press(S());
    f->Seconds(1);

    // Nothing landed, nothing was fired, the level goes on with both shapes.
    EXPECT_EQ(f->BubbleCount(), bubbles);
    EXPECT_FALSE(f->Board().IsGameOver());
    EXPECT_EQ(Played("shoot"), 0);
    ASSERT_TRUE(current);
    ASSERT_TRUE(next);
    EXPECT_TRUE(S().CanShoot);
    EXPECT_TRUE(S().Enabled());
    const bool swapped = S().CurrentShape() == next.Get();
    EXPECT_EQ(swapped, std::string(c.name) == "Swap");
    EXPECT_EQ(S().CurrentShape(), swapped ? next.Get() : current.Get());
    EXPECT_EQ(S().NextShape(), swapped ? current.Get() : next.Get());
    BlockShape* loaded = S().CurrentShape();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsActive());

    // Fired, it lands on the rows in its way.
    const Engine::Weak<BlockShape> fired(loaded);
    PressAndHold({0.5f, -3, 0});
    f->PointerUp();
    EXPECT_EQ(Played("shoot"), 1);
    f->Seconds(1);
    EXPECT_FALSE(fired) << "the fired shape did not land";
}

INSTANTIATE_TEST_SUITE_P(Boosters, UnfiredShapes, ::testing::ValuesIn(UnfiredCases),
                         [](const ::testing::TestParamInfo<UnfiredCase>& info) {
                             return std::string(info.param.name);
                         });

// Each booster of the definitions, started from a button of its id, does its own thing.
class EveryBoosterButton : public BoosterButtons, public testing::WithParamInterface<ShooterBooster> {};

TEST_P(EveryBoosterButton, StartsTheBoosterOfItsId) {
    MakeButtons();
    Load();
    rotate->_booster = GetParam();
    // The recolour pulse holds the assembly at half size while it runs.
    S()._randomizeCurve = Engine::AnimationCurve::Linear(0, 0.5f, 1, 0.5f);
    BlockShape* current = S().CurrentShape();
    BlockShape* next = S().NextShape();
    Engine::Node* assembly = f->LauncherAssembly();
    Engine::LogCapture log;
    rotate->Use();
    f->Frames(3);
    const float pulse = assembly->LocalScale().x;
    f->Seconds(0.6f);
    switch (GetParam()) {
    case ShooterBooster::RotateRight: ExpectNear(UpOf(*current), {1, 0, 0}); break;
    case ShooterBooster::RotateLeft: ExpectNear(UpOf(*current), {-1, 0, 0}); break;
    case ShooterBooster::Randomize: EXPECT_FLOAT_EQ(pulse, 0.5f); break;
    case ShooterBooster::CompressBlock: EXPECT_TRUE(log.Contains("CompressArea!")); break;
    case ShooterBooster::DestroyLine: EXPECT_TRUE(log.Contains("DestroyLastLine!")); break;
    case ShooterBooster::SwapBubbles: EXPECT_EQ(S().CurrentShape(), next); break;
    }
    // Nothing else ran: only the clear-row booster logs its line, only the pack its own.
    EXPECT_EQ(log.Contains("CompressArea!"), GetParam() == ShooterBooster::CompressBlock);
    EXPECT_EQ(log.Contains("DestroyLastLine!"), GetParam() == ShooterBooster::DestroyLine);
    EXPECT_TRUE(S().Enabled());
}

INSTANTIATE_TEST_SUITE_P(Definitions, EveryBoosterButton,
                         testing::Values(ShooterBooster::RotateRight, ShooterBooster::RotateLeft,
                                         ShooterBooster::Randomize, ShooterBooster::CompressBlock,
                                         ShooterBooster::DestroyLine, ShooterBooster::SwapBubbles));

TEST(BoosterDefinitions, ListEachBoosterOnceWithAnActionAndALabel) {
    std::vector<int> seen(ShooterBoosters().size(), 0);
    for (const BoosterDefinition& d : ShooterBoosters()) {
        ASSERT_LT(static_cast<size_t>(d.Id), seen.size());
        ++seen[static_cast<size_t>(d.Id)];
        EXPECT_NE(d.Action, nullptr);
        EXPECT_NE(std::string(d.Label), "");
        EXPECT_EQ(&BoosterDefinitionOf(d.Id), &d);
    }
    EXPECT_EQ(seen, std::vector<int>(seen.size(), 1));
}
