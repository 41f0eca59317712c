// The launcher: loading, aiming within bounds, cancelling, firing once per release, presets,
// the preview and the shadow, and a shot that lands on the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/scene/BoardTemplates.h"
#include "app/scene/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "tests/game/shooter/LauncherTest.h"

using namespace LauncherTesting;

namespace {

/// Whether the shape has been fired (lands on contact: active, dynamic, collisions on) or not
/// (waiting or loaded: inactive, kinematic, no contacts).
void ExpectFired(const BlockShape& shape, bool fired) {
    EXPECT_EQ(shape.IsActive(), fired);
    EXPECT_EQ(shape._body->BodyType(), fired ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Kinematic);
    for (const BlockBubble* block : shape._blocks) {
        ASSERT_NE(block->GetCollider(), nullptr);
        EXPECT_EQ(block->GetCollider()->Enabled(), fired);
    }
}

int ShapeCount(Engine::Scene& scene) { return static_cast<int>(scene.FindAll<BlockShape>(true).size()); }

} // namespace

class ShooterLoading : public LauncherTest {};

TEST_F(ShooterLoading, IdleUntilTheBoardAsksThenTheFirstSpawnMakesTwoShapes) {
    Make();
    f->Frames(3);
    EXPECT_FALSE(S().CanShoot);
    EXPECT_EQ(S().CurrentShape(), nullptr);
    EXPECT_EQ(ShapeCount(f->GetScene()), 0);

    f->SetupLayout(DefaultRows);
    // The first shape is made at once and becomes the current one; the second comes a frame later.
    BlockShape* first = S().CurrentShape();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(S().NextShape(), first);
    EXPECT_FALSE(S().CanShoot);

    f->Frames(2);
    BlockShape* second = S().NextShape();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(S().CurrentShape(), first);
    EXPECT_EQ(ShapeCount(f->GetScene()), 2);
    // Mid-way: the current shape is on its way from the slot to the launcher, both shapes small.
    const Engine::Vector3 p = Slot().Position();
    const Engine::Vector3 l = Launcher().Position();
    const Engine::Vector3 mid = first->GetNode().Position();
    EXPECT_GT(mid.x, l.x + Eps);
    EXPECT_LT(mid.x, p.x - Eps);
    EXPECT_LT(first->GetNode().LocalScale().x, 1.0f);
    EXPECT_GT(first->GetNode().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(second->GetNode().LocalScale().x, first->GetNode().LocalScale().x);
    EXPECT_FALSE(S().CanShoot);

    f->Seconds(0.2f);
    EXPECT_TRUE(S().CanShoot);
    EXPECT_EQ(first->GetNode().Parent(), &Launcher());
    EXPECT_EQ(second->GetNode().Parent(), &Slot());
    EXPECT_NEAR(Engine::Vector3::Distance(first->GetNode().Position(), l), 0, Eps);
    EXPECT_NEAR(Engine::Vector3::Distance(second->GetNode().Position(), p), 0, Eps);
    EXPECT_EQ(first->GetNode().LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(second->GetNode().LocalScale(), Engine::Vector3::One());
    // Loaded, yet it touches nothing until it is fired.
    ExpectFired(*first, false);
    ExpectFired(*second, false);
    EXPECT_FLOAT_EQ(first->_body->GravityScale(), 0);
    EXPECT_EQ(ShapeCount(f->GetScene()), 2);
}

TEST_F(ShooterLoading, PresetListIsUsedInACycleFromItsFirstEntry) {
    Make([](Shooter& s) {
        s._usePreset = true;
        s._blockList = {2, 0, 5};
    });
    Load();
    std::vector<std::string> names{S().CurrentShape()->GetNode().Name(), S().NextShape()->GetNode().Name()};
    for (int i = 0; i < 5; ++i) names.push_back(S().InstantiateNewShape(Slot().Position())->GetNode().Name());

    const auto& n = f->Templates().ShapeNames;
    EXPECT_EQ(names, (std::vector<std::string>{n[2], n[0], n[5], n[2], n[0], n[5], n[2]}));
    EXPECT_EQ(S().BubbleIndex(), 7);
}

TEST_F(ShooterLoading, NewShapesWaitAtTheSlotInert) {
    Make();
    Load();
    BlockShape* shape = S().InstantiateNewShape({1, 2, 0});
    ASSERT_NE(shape, nullptr);
    f->Frames(1);
    EXPECT_EQ(shape->GetNode().Parent(), &Slot());
    EXPECT_NEAR(Engine::Vector3::Distance(shape->GetNode().Position(), {1, 2, 0}), 0, Eps);
    ExpectFired(*shape, false);
    EXPECT_FLOAT_EQ(shape->_body->GravityScale(), 0);
}

class ShooterAiming : public LauncherTest {};

TEST_F(ShooterAiming, LauncherStaysWithinItsBoundsLessTheShapeExtent) {
    struct Case {
        float fingerX;
        float launcherX;
    };
    // Bounds (-2, 2) with an extent (-1, 0.5) leave the launcher [-1, 1.5].
    const Case cases[] = {{-30, -1}, {-1.2f, -1}, {0.7f, 0.7f}, {1.5f, 1.5f}, {30, 1.5f}};
    Make([](Shooter& s) {
        s._positionBounds = {-2, 2};
        s._shapeBounds = {-1, 0.5f};
    });
    Load();
    PressAndHold({0, -3, 0});
    ASSERT_TRUE(S().IsAiming());
    for (const Case& c : cases) {
        Drag({c.fingerX, -3, 0});
        EXPECT_NEAR(Launcher().Position().x, c.launcherX, Eps) << "finger at " << c.fingerX;
        EXPECT_NEAR(Launcher().Position().y, -8.5f, Eps);
        // The loaded shape rides along.
        EXPECT_NEAR(S().CurrentShape()->GetNode().Position().x, c.launcherX, Eps);
    }
    // Without shadow mode the authored extent is never replaced.
    EXPECT_EQ(S()._shapeBounds, (Engine::Vector2{-1, 0.5f}));
}

TEST_F(ShooterAiming, PressesOverTheUiNeverStartAnAim) {
    Make({}, [](SceneFixture& fixture) {
        Engine::Canvas& canvas = Engine::CreateCanvas(fixture.GetScene(), "Canvas");
        fixture.GetScene().CreateNode("EventSystem").AddComponent<Engine::EventSystem>();
        // A button in the middle of the screen, 300 pixels wide: world (0, 0) lies on it.
        Engine::Node& node = Engine::CreateUiNode(canvas.GetNode(), "Booster", {.SizeDelta = {300, 300}});
        Engine::AddImage(node);
        node.AddComponent<Engine::Button>();
    });
    Load();
    f->PointerDown({0, 0, 0});
    f->PointerMove({0.5f, 0, 0});
    EXPECT_FALSE(S().IsAiming());
    f->PointerUp();
    EXPECT_TRUE(S().CanShoot);
    EXPECT_EQ(Played("shoot"), 0);

    // The same press beside the button aims.
    f->PointerDown({0, -4, 0});
    EXPECT_TRUE(S().IsAiming());
}

TEST_F(ShooterAiming, DroppingBelowTheThresholdCancelsOnceAndTheShapeStaysLoaded) {
    Make([](Shooter& s) {
        s._cancelThreshold = -1;
        s._cancelDuration = 0.1f;
    });
    Load();
    BlockShape* loaded = S().CurrentShape();
    PressAndHold({2, -4, 0});
    ASSERT_NEAR(Launcher().Position().x, 2, Eps);

    // 0.9 below the launcher is still an aim.
    Drag({2, -9.4f, 0});
    EXPECT_TRUE(S().IsAiming());
    EXPECT_TRUE(S().Enabled());

    // 1.1 below cancels: the launcher glides home with the flag off, whatever the finger does.
    f->PointerMove({2, -9.6f, 0});
    f->PointerMove({2, -9.6f, 0});
    EXPECT_FALSE(S().IsAiming());
    EXPECT_FALSE(S().Enabled());
    Drag({-3, -12, 0}, 3);
    EXPECT_LT(Launcher().LocalPosition().x, 2 - Eps);
    f->Seconds(0.2f);
    EXPECT_EQ(Launcher().LocalPosition(), Engine::Vector3::Zero());
    EXPECT_TRUE(S().Enabled());
    EXPECT_EQ(Played("cancel"), 1);

    // Releasing the finger after a cancel fires nothing.
    f->PointerUp();
    EXPECT_TRUE(S().CanShoot);
    EXPECT_EQ(S().CurrentShape(), loaded);
    EXPECT_EQ(Played("shoot"), 0);

    // A new press aims again at once.
    PressAndHold({-1, -4, 0});
    EXPECT_TRUE(S().IsAiming());
    EXPECT_NEAR(Launcher().Position().x, -1, Eps);
}

TEST_F(ShooterAiming, PlainPreviewEndsHalfAStepBeforeWhatItHitsOrShrinksToTheLauncher) {
    // Column 4 (x 0.5) holds bubbles down to row 1; column 7 (x 3.5) is empty, and the limit
    // above the board is left out of the preview's layers.
    Make([](Shooter& s) { s._previewLayer = Engine::LayerBit(Layers::Board); },
         [](SceneFixture& fixture) {
             fixture.Launcher()->_previewLine =
                 fixture.GetScene().CreateNode("Preview").AddComponent<Engine::LineRenderer>();
         });
    Load({"bbbbbbb.", "....B..."});
    Engine::LineRenderer& line = *S()._previewLine;
    EXPECT_FALSE(line.Enabled());

    PressAndHold({0.5f, -3, 0});
    EXPECT_TRUE(line.Enabled());
    const Engine::Vector3 bottom = f->CellCenter(4, 1);
    // The ray meets the lowest bubble's underside (0.5 below its centre); the line stops half a
    // unit before.
    EXPECT_NEAR(line.GetPosition(1).x, 0.5f, Eps);
    EXPECT_NEAR(line.GetPosition(1).y, bottom.y - 1.0f, 0.01f);

    Drag({3.5f, -3, 0});
    EXPECT_NEAR(Engine::Vector3::Distance(line.GetPosition(0), line.GetPosition(1)), 0, Eps);

    f->PointerUp();
    EXPECT_FALSE(line.Enabled());
}

class ShooterFiring : public LauncherTest {};

TEST_F(ShooterFiring, OneReleaseFiresExactlyOneShape) {
    Make({}, [](SceneFixture& fixture) {
        fixture.Launcher()->_shooterAnimator = fixture.Launcher()->GetNode().AddComponent<Engine::Animator>();
    });
    Load();
    Engine::Animator& animator = *S()._shooterAnimator;
    BlockShape* fired = S().CurrentShape();
    BlockShape* waiting = S().NextShape();
    PressAndHold({0.5f, -3, 0});
    EXPECT_TRUE(animator.GetBool("Aiming"));
    f->PointerUp();
    EXPECT_FALSE(animator.GetBool("Aiming"));

    EXPECT_FALSE(S().CanShoot);
    EXPECT_FALSE(S().IsAiming());
    EXPECT_EQ(S().CurrentShape(), nullptr);
    EXPECT_EQ(S().NextShape(), waiting);
    EXPECT_EQ(Played("shoot"), 1);
    ExpectFired(*fired, true);
    ExpectFired(*waiting, false);
    f->FixedSteps(1);
    EXPECT_GT(fired->_body->LinearVelocity().y, 1);
    EXPECT_NEAR(fired->_body->LinearVelocity().x, 0, Eps);

    // Presses and releases while it flies do nothing, nor does the scene control.
    f->PointerDown({-1, -3, 0});
    f->PointerUp();
    S().OnShoot();
    EXPECT_EQ(Played("shoot"), 1);
    EXPECT_FALSE(S().CanShoot);
    EXPECT_EQ(waiting->_body->BodyType(), Engine::RigidbodyType2D::Kinematic);
}

TEST_F(ShooterFiring, ShotLandsOnTheLayoutAndTheNextShapeLoads) {
    // Groups of four are needed to pop, so the domino's two cells stay whatever their colours.
    Make(
        [](Shooter& s) {
            s._usePreset = true;
            s._blockList = {ShapeIndex::DominoV, ShapeIndex::TriominoI};
        },
        [](SceneFixture& fixture) { fixture.Board()._sequenceSize = 4; });
    Load({"bygrbygr"});
    const int before = f->BubbleCount();
    BlockShape* waiting = S().NextShape();
    PressAndHold({0.5f, -3, 0});
    ASSERT_NEAR(Launcher().LocalPosition().x, 0.5f, Eps);
    f->PointerUp();
    f->Seconds(3);

    // The vertical domino went up column 4 under the top row, and its cells became bubbles.
    EXPECT_EQ(f->BubbleCount(), before + 2);
    EXPECT_EQ(f->BoardRows(1), (Rows{"bygrbygr"}));
    EXPECT_NE(f->At(4, 1), nullptr);
    EXPECT_NE(f->At(4, 2), nullptr);
    EXPECT_EQ(f->At(4, 3), nullptr);
    EXPECT_TRUE(S().CanShoot);
    EXPECT_EQ(S().CurrentShape(), waiting);
    ASSERT_NE(S().NextShape(), nullptr);
    EXPECT_EQ(S().NextShape()->GetNode().Name(), f->Templates().ShapeNames[ShapeIndex::DominoV]);
    ExpectFired(*waiting, false);
    // Loading sent the launcher back home from where it fired.
    EXPECT_EQ(Launcher().LocalPosition(), Engine::Vector3::Zero());
    EXPECT_NEAR(Engine::Vector3::Distance(waiting->GetNode().Position(), Launcher().Position()), 0, Eps);
}

class ShooterShadow : public LauncherTest {};

TEST_F(ShooterShadow, ShadowShowsWhereTheShapeLandsAndHidesOnRelease) {
    Make(
        [](Shooter& s) {
            s._shadowCast = true;
            s._resetShadowColors = true;
            s._shadowScale = {0.9f, 0.9f, 1};
            s._usePreset = true;
            s._blockList = {ShapeIndex::DominoV};
        },
        [](SceneFixture& fixture) { fixture.Board()._sequenceSize = 4; });
    Load({"bygrbygr"});
    PressAndHold({0.5f, -3, 0});

    BlockShape* shadow = S().ShadowShape();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetNode().Parent(), &Launcher());
    EXPECT_TRUE(shadow->GetNode().ActiveInHierarchy());
    EXPECT_EQ(shadow->GetNode().LocalScale(), (Engine::Vector3{0.9f, 0.9f, 1}));
    EXPECT_FALSE(shadow->IsActive());
    for (const BlockBubble* block : shadow->_blocks) {
        EXPECT_EQ(block->GetCollider(), nullptr);
        EXPECT_EQ(block->Color(), BubbleColor::None);
    }
    // A vertical domino has no width: its extent is (0, 0) and the launcher reaches the edges.
    EXPECT_EQ(S()._shapeBounds, (Engine::Vector2{0, 0}));
    // It rests under the top row's bubble of column 4: the upper cell in row 1, the lower in row 2.
    const Engine::Vector3 shadowAt = shadow->GetNode().Position();
    EXPECT_NEAR(shadowAt.x, 0.5f, Eps);
    EXPECT_NEAR(shadowAt.y, f->CellCenter(4, 1).y - 0.5f, 0.05f);

    f->PointerUp();
    EXPECT_FALSE(shadow->GetNode().ActiveSelf());
    EXPECT_EQ(S().ShadowShape(), shadow);
    f->Seconds(3);
    // The shape landed where its shadow stood.
    EXPECT_NE(f->At(4, 1), nullptr);
    EXPECT_NE(f->At(4, 2), nullptr);
    EXPECT_EQ(f->At(4, 3), nullptr);

    // The next aim makes a fresh shadow of the new shape; the old one goes.
    PressAndHold({-0.5f, -3, 0});
    ASSERT_NE(S().ShadowShape(), nullptr);
    EXPECT_NE(S().ShadowShape(), shadow);
    f->Frames(1);
    int shadows = 0;
    for (BlockShape* shape : f->GetScene().FindAll<BlockShape>(true))
        if (shape->_blocks.empty() || shape->_blocks[0]->GetCollider() == nullptr) ++shadows;
    EXPECT_EQ(shadows, 1);
}

TEST_F(ShooterShadow, ShadowAndExtentFollowARotatedShape) {
    Make([](Shooter& s) {
        s._shadowCast = true;
        s._shadowScale = {1, 1, 1};
        s._rotationStep = {0, 0, -90};
        s._usePreset = true;
        s._blockList = {ShapeIndex::TriominoI};
    });
    Load();
    // Three in a row, one cell each side of the launcher; upright after a quarter turn.
    const Engine::Vector2 lying = S().CurrentShape()->GetBounds();
    EXPECT_NEAR(lying.x, -1, Eps);
    EXPECT_NEAR(lying.y, 1, Eps);
    S().RotateRight();
    f->Seconds(0.3f);
    PressAndHold({30, -3, 0});

    ASSERT_NE(S().ShadowShape(), nullptr);
    const Engine::Vector3 up = S().ShadowShape()->GetNode().Up();
    EXPECT_NEAR(up.x, 1, Eps);
    EXPECT_NEAR(up.y, 0, Eps);
    // The extent was read from the upright cells when the aim began, so the launcher now
    // reaches the board's edge.
    EXPECT_NEAR(S()._shapeBounds.x, 0, Eps);
    EXPECT_NEAR(S()._shapeBounds.y, 0, Eps);
    EXPECT_NEAR(Launcher().Position().x, 4, Eps);
}

TEST_F(ShooterShadow, AShapeShownSmallerInTheLauncherFliesAndLandsAtFullSize) {
    // Two units of room above and below the launcher's centre: an upright four-cell piece (four
    // units tall) is shown at half size, and its shadow and its shot are full size.
    Make(
        [](Shooter& s) {
            s._shadowCast = true;
            s._shadowScale = {1, 1, 1};
            s._rotationStep = {0, 0, -90};
            s._usePreset = true;
            s._blockList = {ShapeIndex::TetrominoI};
            s._launcherSpaceMin = {-4, -1};
            s._launcherSpaceMax = {4, 1};
            s._slotSpaceMin = {-1, -1};
            s._slotSpaceMax = {1, 1};
        },
        [](SceneFixture& fixture) { fixture.Board()._sequenceSize = 6; });
    Load({"bygrbygr"});
    BlockShape& shape = *S().CurrentShape();
    // Lying, four units wide: it fits the launcher; at the slot (two units wide) it is halved.
    EXPECT_NEAR(shape.GetNode().LocalScale().x, 1, Eps);
    EXPECT_NEAR(S().NextShape()->GetNode().LocalScale().x, 0.5f, Eps);

    S().RotateRight();
    f->Seconds(0.3f);
    EXPECT_NEAR(shape.GetNode().LocalScale().x, 0.5f, Eps);
    for (const BlockBubble* block : shape._blocks) {
        EXPECT_LE(std::fabs(block->GetNode().Position().y - Launcher().Position().y), 0.75f + Eps);
        EXPECT_NEAR(block->GetNode().Position().x, Launcher().Position().x, Eps);
    }

    PressAndHold({0.5f, -3, 0});
    // The shadow is full size and rests under column 4's bubble: its cells in rows 1 to 4.
    BlockShape* shadow = S().ShadowShape();
    ASSERT_NE(shadow, nullptr);
    std::vector<float> shadowRows;
    for (const BlockBubble* block : shadow->_blocks) shadowRows.push_back(block->GetNode().Position().y);
    std::sort(shadowRows.begin(), shadowRows.end());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(shadowRows[static_cast<size_t>(i)], f->CellCenter(4, 4 - i).y, 0.05f);
    // Still shown small while aiming.
    EXPECT_NEAR(shape.GetNode().LocalScale().x, 0.5f, Eps);

    f->PointerUp();
    // It flies at full size, grown downwards from the top edge it had in the launcher.
    EXPECT_EQ(shape.GetNode().LocalScale(), Engine::Vector3::One());
    float top = -100;
    for (const BlockBubble* block : shape._blocks) top = std::max(top, block->GetNode().Position().y);
    EXPECT_NEAR(top + 0.5f, Launcher().Position().y + 1, Eps);
    f->Seconds(3);
    for (int row = 1; row <= 4; ++row) EXPECT_NE(f->At(4, row), nullptr) << "row " << row;
    EXPECT_EQ(f->At(4, 5), nullptr);
}
