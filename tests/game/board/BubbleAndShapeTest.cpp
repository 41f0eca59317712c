// Bubbles and block shapes on the real templates: the neighbour search, a shape's extent and
// landing point, the landing itself, and the bubbles' lifetime rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene/BoardTemplates.h"
#include "app/scene/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/board/BubblePalette.h"
#include "game/board/StickyWall.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Vector3;

std::vector<Bubble*> Neighbors(const Bubble* bubble) {
    std::vector<Bubble*> out;
    for (Bubble* n : bubble->GetNeighbors(BubbleManager::Directions)) out.push_back(n);
    return out;
}

TEST(NeighborSearch, FindsSideNeighboursInDirectionOrderAndNeverCorners) {
    SceneFixture f;
    f.SetupLayout({"bRb.....", "YGB.....", ".C......"});
    Bubble* centre = f.At(1, 1);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(Neighbors(centre), (std::vector<Bubble*>{f.At(0, 1), f.At(2, 1), f.At(1, 0), f.At(1, 2)}));
    // Corner cells hold bubbles too, but only sides count.
    EXPECT_EQ(Neighbors(f.At(0, 0)), (std::vector<Bubble*>{f.At(1, 0), f.At(0, 1)}));
    EXPECT_EQ(Neighbors(f.At(1, 2)), (std::vector<Bubble*>{f.At(1, 1)}));
}

TEST(NeighborSearch, BubblesOffTheBoardLayerOrTooFarAreNotFound) {
    SceneFixture f;
    f.SetupLayout({"bRR.R...", "........"});
    ASSERT_NE(f.At(0, 0), nullptr);
    ASSERT_NE(f.At(2, 0), nullptr);
    ASSERT_NE(f.At(4, 0), nullptr);
    f.At(2, 0)->GetNode().SetLayer(Layers::Drop);
    EXPECT_EQ(Neighbors(f.At(1, 0)), (std::vector<Bubble*>{f.At(0, 0)}));
    // Two cells away is out of reach of a 0.7-unit ray from 0.51.
    EXPECT_TRUE(Neighbors(f.At(4, 0)).empty());
    // A bubble whose node lost the "Bubble" tag is not a neighbour, though its ray hits it.
    f.At(0, 0)->GetNode().SetTag("Untagged");
    EXPECT_TRUE(Neighbors(f.At(1, 0)).empty());
}

// The rays are as long as the bubble's own field says: a longer ray reaches a bubble two cells
// away, across an empty cell.
TEST(NeighborSearch, RaysAreAsLongAsTheBubblesRange) {
    SceneFixture f;
    f.SetupLayout({"bR.R....", "........"});
    Bubble* left = f.At(1, 0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(f.At(3, 0), nullptr);
    EXPECT_EQ(Neighbors(left), (std::vector<Bubble*>{f.At(0, 0)}));
    left->_raycastRange = 1.5f;
    EXPECT_EQ(Neighbors(left), (std::vector<Bubble*>{f.At(0, 0), f.At(3, 0)}));
}

TEST(BlockShapeQueries, BoundsCompareEachCellsXWithZero) {
    SceneFixture f;
    BlockShape* right = f.MakeLoadedShape(ShapeIndex::TriominoI, {3, 0, 0}, {});
    const Engine::Vector2 r = right->GetBounds();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 4);
    BlockShape* centred = f.MakeLoadedShape(ShapeIndex::TetrominoI, {0, 0, 0}, {});
    const Engine::Vector2 c = centred->GetBounds();
    EXPECT_FLOAT_EQ(c.x, -1.5f);
    EXPECT_FLOAT_EQ(c.y, 1.5f);
}

TEST(BlockShapeQueries, RaycastOverAnEmptyBoardEndsAHundredUnitsAlong) {
    SceneFixture f;
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::TetrominoO, {0.5f, -6, 0}, {});
    const Vector3 direction{0, 1, 0};
    // The board's layer holds nothing; the limit is not in the mask.
    const Vector3 p = shape->Raycast(direction, {0.9f, 0.9f}, 100, Engine::LayerBit(Layers::Board));
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, -6 + 100);
}

TEST(BlockShapeQueries, RaycastStopsUnderTheNearestBubbleMeasuredVertically) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb", "..Y.....", "..Y....."});
    // A horizontal domino under columns 2 and 3: column 2 reaches the yellow bubbles first.
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoH, {f.CellCenter(2, 0).x + 0.5f, -2, 0}, {});
    const Vector3 p = shape->Raycast({0, 1, 0}, {0.9f, 0.9f}, 100, Engine::LayerBit(Layers::Board));
    // The lowest yellow's bottom edge is at row 2's centre - 0.5; cells start one unit ahead.
    const float bottom = f.CellCenter(2, 2).y - 0.5f;
    EXPECT_NEAR(p.y, -2 + (bottom - -2), 0.06f);
    EXPECT_FLOAT_EQ(p.x, shape->GetNode().Position().x);
}

TEST(BlockShapeQueries, RaycastPassesOverCellsTaggedBlock) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    // A vertical domino under column 0, cast with the shapes' layer in the mask: the lower
    // cell's box starts on the upper cell, whose "Block" tag keeps it from stopping the search.
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoV, {f.CellCenter(0, 0).x, -2, 0}, {});
    const Engine::LayerMask mask = Engine::LayerBit(Layers::Board) | Engine::LayerBit(Layers::Shapes);
    const Vector3 p = shape->Raycast({0, 1, 0}, {0.9f, 0.9f}, 100, mask);
    // The upper cell (y -1.5) reaches the top row's lower edge: 9.5 units up.
    const float bottom = f.CellCenter(0, 0).y - 0.5f;
    EXPECT_NEAR(p.y, -2 + (bottom - -1.5f), 0.06f);
}

TEST(BlockShapeQueries, ShadowLosesItsCollidersAndCanGoNeutral) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    BlockShape* shape =
        f.MakeLoadedShape(ShapeIndex::TriominoL, {0, 0, 0}, {BubbleColor::Red, BubbleColor::Blue, BubbleColor::Red});
    shape->SetShadow(true);
    f.Frames(1);
    for (const BlockBubble* cell : shape->_blocks) {
        EXPECT_EQ(cell->GetCollider(), nullptr);
        EXPECT_EQ(cell->Color(), BubbleColor::None);
        EXPECT_EQ(cell->_meshRenderer->SharedMaterial(), f.Templates().Materials[0]);
    }
}

TEST(BlockShapeQueries, ShadowWithoutResetKeepsTheCellsColours) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    BlockShape* shape =
        f.MakeLoadedShape(ShapeIndex::TriominoL, {0, 0, 0}, {BubbleColor::Red, BubbleColor::Blue, BubbleColor::Green});
    shape->SetShadow(false);
    f.Frames(1);
    const BubbleColor colors[] = {BubbleColor::Red, BubbleColor::Blue, BubbleColor::Green};
    ASSERT_EQ(shape->_blocks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const BlockBubble* cell = shape->_blocks[i];
        EXPECT_EQ(cell->GetCollider(), nullptr);
        EXPECT_EQ(cell->Color(), colors[i]);
        EXPECT_EQ(cell->_meshRenderer->SharedMaterial(), f.Templates().Materials[ToIndex(colors[i])]);
    }
}

// Counts the contact notices the shape's node receives, into a count that outlives the shape.
class ContactCounter : public Engine::Behaviour<ContactCounter> {
public:
    int* Contacts = nullptr;
    void OnCollisionEnter2D(const Engine::Collision2D&) override { ++*Contacts; }
};

TEST(Landing, AShapeTouchingTheLimitAndABubbleInOneStepLandsOnce) {
    SceneFixture f;
    // A bent triomino rising under columns 3 and 4: its upper cell goes up the gap of column 3
    // to the limit while its lower right cell meets the bubble of column 4, in the same step.
    f.SetupLayout({"bbb.bbb."});
    const float x = f.CellCenter(3, 0).x + 0.5f;
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::TriominoL, {x, f.Geometry().TopRowY - 1.8f, 0},
                                          {BubbleColor::Red, BubbleColor::Green, BubbleColor::Yellow});
    int contacts = 0;
    shape->GetNode().AddComponent<ContactCounter>()->Contacts = &contacts;
    shape->_body->SetLinearVelocity({0, 3});
    // The landing step ends the frame that destroys the shape.
    Engine::Weak<BlockShape> alive(shape);
    for (int i = 0; i < 60 && alive; ++i) f.FixedSteps(1);
    ASSERT_FALSE(alive);
    EXPECT_EQ(contacts, 2);
    f.Frames(3);
    // One bubble per cell, snapped into the cells they stood in.
    EXPECT_EQ(f.BubbleCount(), 6 + 3);
    EXPECT_EQ(f.BoardRows(2), (Rows{"bbbYbbb.", "...RG..."}));
    EXPECT_EQ(f.GetScene().Root().Find("TriominoL"), nullptr);
}

// The new bubbles are handed to the resolution in the shape's cell order: the first cell's
// group is the first one listed.
TEST(Landing, NewBubblesAreResolvedInCellOrder) {
    SceneFixture f;
    f.Board()._dropDelay = {5, 5};
    f.SetupLayout({"bbbbbbbb", "RR..GG.."});
    // A domino rising under columns 2 and 3: its left cell joins the reds, its right the greens.
    const float x = f.CellCenter(2, 1).x + 0.5f;
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoH, {x, -3, 0}, {BubbleColor::Red, BubbleColor::Red});
    ASSERT_EQ(shape->_blocks.size(), 2u);
    for (BlockBubble* cell : shape->_blocks)
        cell->SetColor(cell->GetNode().Position().x < x ? BubbleColor::Red : BubbleColor::Green);
    const BubbleColor first = shape->_blocks[0]->Color();
    shape->_body->SetLinearVelocity({0, 6});
    Engine::Weak<BlockShape> alive(shape);
    for (int i = 0; i < 120 && alive; ++i) f.FixedSteps(1);
    ASSERT_FALSE(alive);
    f.Frames(1);
    const std::vector<Bubble*>& listed = f.Board().BubbleSequence();
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed.front()->Color(), first);
    EXPECT_NE(listed.back()->Color(), first);
}

TEST(Landing, ContactsWithAnythingButBubblesAndLimitsAreIgnored) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoV, {0.5f, -3, 0}, {BubbleColor::Red, BubbleColor::Red});
    // A plain solid box on the shapes' path, without either tag.
    Engine::Node& wall = f.GetScene().CreateNode("Wall");
    wall.SetLayer(Layers::Board);
    wall.SetPosition({0.5f, 0, 0});
    wall.AddComponent<Engine::BoxCollider2D>(Engine::BoxCollider2DDef{.Size = {3, 1}});
    int contacts = 0;
    shape->GetNode().AddComponent<ContactCounter>()->Contacts = &contacts;
    shape->_body->SetLinearVelocity({0, 6});
    f.FixedSteps(60);
    // The shape did meet the wall, and stayed a shape.
    EXPECT_GE(contacts, 1);
    EXPECT_TRUE(shape->IsActive());
    EXPECT_EQ(f.BubbleCount(), 8);
}

TEST(Landing, AnInactiveShapeDoesNotLand) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoH, {0, 5, 0}, {BubbleColor::Red, BubbleColor::Red});
    shape->SetActive(false);
    int contacts = 0;
    shape->GetNode().AddComponent<ContactCounter>()->Contacts = &contacts;
    shape->_body->SetLinearVelocity({0, 6});
    f.FixedSteps(40);
    EXPECT_GE(contacts, 1);
    EXPECT_EQ(f.BubbleCount(), 8);
    EXPECT_NE(f.GetScene().Root().Find("DominoH"), nullptr);
}

TEST(BubbleLifetime, SettleStopsAMovingBubbleWhereItIs) {
    SceneFixture f;
    Bubble* bubble = f.Board().InstantiateNewBubble(f.Parts().DropArea, {0.5f, 0, 0}, 1);
    bubble->Drop();
    bubble->SetRigidbodyActive(true);
    bubble->_body->SetLinearVelocity({2, 3});
    bubble->_body->SetAngularVelocity(90);
    bubble->Settle();
    EXPECT_EQ(bubble->_body->BodyType(), Engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(bubble->_body->LinearVelocity(), (Engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(bubble->_body->AngularVelocity(), 0);
    const Vector3 at = bubble->GetNode().Position();
    f.FixedSteps(5);
    EXPECT_EQ(bubble->GetNode().Position(), at);
}

TEST(BubbleLifetime, ABubbleThatLeavesTheViewIsDestroyedEvenIfItNeverFell) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    Bubble* bubble = f.At(0, 0);
    ASSERT_NE(bubble, nullptr);
    Engine::Weak<Bubble> weak(bubble);
    f.Frames(1);
    bubble->GetNode().SetPosition({40, 0, 0});
    f.Frames(2);
    EXPECT_FALSE(weak);
    EXPECT_EQ(f.BubbleCount(), 7);
}

TEST(BubbleLifetime, AFallingBubbleIsDestroyedInAKillZone) {
    SceneFixture f;
    Bubble* bubble = f.Board().InstantiateNewBubble(f.Parts().DropArea, {0.5f, f.Geometry().KillZoneY + 0.8f, 0}, 1);
    Engine::Weak<Bubble> weak(bubble);
    bubble->GetNode().SetLayer(Layers::Drop);
    bubble->SetRigidbodyActive(true);
    bubble->Drop();
    f.FixedSteps(40);
    EXPECT_FALSE(weak);
}

TEST(BubbleLifetime, InactiveBubblesShowTheNeutralLookWithoutCollider) {
    SceneFixture f;
    f.SetupLayout({"bR......"});
    Bubble* red = f.At(1, 0);
    ASSERT_NE(red, nullptr);
    red->SetActive(false);
    EXPECT_EQ(red->_meshRenderer->SharedMaterial(), f.Templates().Materials[0]);
    EXPECT_FALSE(red->_collider->Enabled());
    EXPECT_TRUE(Neighbors(f.At(0, 0)).empty());
    red->SetActive(true);
    EXPECT_EQ(red->_meshRenderer->SharedMaterial(), f.Templates().Materials[3]);
    EXPECT_EQ(Neighbors(f.At(0, 0)), (std::vector<Bubble*>{red}));
}

// A bubble takes its palette's material for its colour when it first runs, not its template's.
TEST(BubbleLifetime, ABubbleShowsItsPalettesMaterialForItsColourWhenItFirstRuns) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb"});
    const Engine::MaterialPtr pink = f.Templates().Materials[ToIndex(BubbleColor::Pink)];
    auto palette = std::make_shared<BubblePalette>();
    palette->Materials = f.Templates().Materials;
    palette->Materials[ToIndex(BubbleColor::Red)] = pink;
    Bubble* red = f.Board().InstantiateNewBubble(f.Parts().DropArea, {0.5f, 0, 0}, ToIndex(BubbleColor::Red));
    ASSERT_NE(red, nullptr);
    red->_palette = palette;
    ASSERT_NE(red->_meshRenderer->SharedMaterial(), pink) << "a copy of the red template";
    f.Frames(1);
    EXPECT_EQ(red->_meshRenderer->SharedMaterial(), pink);
}

TEST(BubbleLifetime, BubblesAndCellsWearTheirOwnPaletteWhateverTheBoardHolds) {
    SceneFixture f;
    // A palette of its own: the board's materials must not be where the look comes from.
    auto palette = std::make_shared<BubblePalette>();
    for (int c = 0; c < BubbleColorCount; ++c)
        palette->Materials.push_back(Engine::Material::Create("Own" + std::to_string(c), Engine::Color::White()));
    f.SetupLayout({"bR......"});
    Bubble* red = f.At(1, 0);
    red->_palette = palette;
    red->SetActive(false);
    EXPECT_EQ(red->_meshRenderer->SharedMaterial(), palette->Materials[0]);
    red->SetActive(true);
    EXPECT_EQ(red->_meshRenderer->SharedMaterial(), palette->Materials[3]);

    BlockShape* shape = f.MakeLoadedShape(ShapeIndex::DominoH, {0, -3, 0}, {BubbleColor::Blue, BubbleColor::Blue});
    BlockBubble* cell = shape->_blocks[0];
    cell->_palette = palette;
    cell->SetColor(BubbleColor::Green);
    EXPECT_EQ(cell->_meshRenderer->SharedMaterial(), palette->Materials[4]);
    // Without a palette a cell keeps what its renderer wears.
    cell->_palette = nullptr;
    cell->SetColor(BubbleColor::Red);
    EXPECT_EQ(cell->_meshRenderer->SharedMaterial(), palette->Materials[4]);
    EXPECT_EQ(cell->Color(), BubbleColor::Red);
}

TEST(StickyWall, MakesAnchorsOfTheBubblesThatEnterIt) {
    SceneFixture f;
    Engine::Node& wall = f.GetScene().CreateNode("StickyWall");
    wall.SetLayer(Layers::Triggers);
    // Over cells 0 and 1 of row 3; cell 2 lies outside.
    wall.SetPosition(f.CellCenter(0, 3) + Vector3{0.5f, 0, 0});
    wall.AddComponent<Engine::BoxCollider2D>(Engine::BoxCollider2DDef{.Size = {1.6f, 0.6f}, .IsTrigger = true});
    wall.AddComponent<StickyWall>();
    f.SetupLayout({"........", "........", "........", "RRR....."});
    for (int column = 0; column < 3; ++column) ASSERT_NE(f.At(column, 3), nullptr) << column;
    // A bubble that has lost its tag is left alone.
    f.At(1, 3)->GetNode().SetTag("Untagged");
    f.FixedSteps(2);
    for (int column = 0; column < 3; ++column) ASSERT_NE(f.At(column, 3), nullptr) << column;
    EXPECT_TRUE(f.At(0, 3)->isSticky);
    EXPECT_FALSE(f.At(1, 3)->isSticky);
    EXPECT_FALSE(f.At(2, 3)->isSticky);
}

} // namespace
