// The physics hot paths of a landing and of a frame: neighbour rays, the shape's box cast, the row
// and column line casts on a full 8 x 25 board, and a step with one flying piece and 30 falling
// bubbles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace Engine;

namespace {

constexpr int Columns = 8;
constexpr int Rows = 25;
constexpr int BoardLayer = 8;
constexpr int DropLayer = 9;
constexpr LayerMask Board = LayerBit(BoardLayer);

// A board like the game's: bubbles under a layout node under the board's area, kinematic, on the
// board's layer, cell centres on half-integers, columns centred on x = 0.
struct BoardScene {
    std::unique_ptr<Scene> scene;
    std::vector<Node*> bubbles;
    Node* area = nullptr;

    BoardScene() {
        Time::Reset();
        scene = std::make_unique<Scene>("Bench");
        scene->Build();
        area = &scene->CreateNode("Area");
        Node& layout = area->AddChild("Layout");
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < Columns; ++x) {
                Node& bubble = layout.AddChild("Bubble");
                bubble.SetTag("Bubble");
                bubble.SetLayer(BoardLayer);
                bubble.SetPosition({-Columns * 0.5f + 0.5f + static_cast<float>(x), 0.5f + static_cast<float>(y), 0});
                bubble.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic,
                                                                .Constraints = RigidbodyConstraints2D::FreezeAll});
                bubble.AddComponent<CircleCollider2D>();
                bubbles.push_back(&bubble);
            }
        World().SetLayerCollision(BoardLayer, DropLayer, false);
        World().SyncTransforms();
    }
    PhysicsWorld& World() { return scene->System<PhysicsWorld>(); }
};

const Vector2 Directions[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// One bubble's neighbour search: four rays from 0.51 to 1.21 units beside its centre.
void BM_NeighbourRays(benchmark::State& state) {
    BoardScene board;
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        Vector2 p(board.bubbles[i]->Position());
        for (Vector2 d : Directions)
            if (board.World().Raycast(p + d * 0.51f, d, 0.7f, Board)) ++found;
        i = (i + 1) % board.bubbles.size();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 4);
    state.SetLabel("one bubble's 4 rays of 0.7 units per iteration");
}
BENCHMARK(BM_NeighbourRays);

// The same after game code moved one node: every query first looks for what moved.
void BM_NeighbourRaysAfterAMove(benchmark::State& state) {
    BoardScene board;
    Node& marker = board.scene->CreateNode("Marker");
    size_t i = 0;
    float x = 0;
    for (auto _ : state) {
        marker.SetPosition({x += 0.001f, 0, 0});
        Vector2 p(board.bubbles[i]->Position());
        for (Vector2 d : Directions) benchmark::DoNotOptimize(board.World().Raycast(p + d * 0.51f, d, 0.7f, Board));
        i = (i + 1) % board.bubbles.size();
    }
    state.SetItemsProcessed(state.iterations() * 4);
    state.SetLabel("one resync of 200 bodies per 4 rays");
}
BENCHMARK(BM_NeighbourRaysAfterAMove);

// The shape's landing search: one box per cell cast up from the launcher onto the bottom row.
void BM_BoxCastOntoBoard(benchmark::State& state) {
    BoardScene board;
    int column = 0;
    for (auto _ : state) {
        Vector2 from(-3.5f + static_cast<float>(column), -8.0f);
        benchmark::DoNotOptimize(board.World().BoxCast(from, {0.9f, 0.9f}, 0, {0.1f, 1}, 100, Board));
        column = (column + 1) % Columns;
    }
    state.SetLabel("0.9 box, 8.5 units to the board");
}
BENCHMARK(BM_BoxCastOntoBoard);

void BM_BoxCastOntoNothing(benchmark::State& state) {
    BoardScene board;
    for (auto _ : state) benchmark::DoNotOptimize(board.World().BoxCast({0, -8}, {0.9f, 0.9f}, 0, {0, -1}, 100, Board));
    state.SetLabel("100 units of empty sweep");
}
BENCHMARK(BM_BoxCastOntoNothing);

// The row test: a line across the board's width into a buffer of 8, nearest first.
void BM_RowLinecast(benchmark::State& state) {
    BoardScene board;
    RaycastHit2D hits[Columns];
    int row = 0;
    for (auto _ : state) {
        float y = 0.5f + static_cast<float>(row);
        benchmark::DoNotOptimize(
            board.World().LinecastNonAlloc({-Columns * 0.5f, y}, {Columns * 0.5f, y}, hits, Columns, Board));
        row = (row + 1) % Rows;
    }
    state.SetLabel("8 units, 8 hits sorted");
}
BENCHMARK(BM_RowLinecast);

// The compression: a column cast 12 cells down from the top row.
void BM_ColumnLinecast(benchmark::State& state) {
    BoardScene board;
    RaycastHit2D hits[12];
    int column = 0;
    for (auto _ : state) {
        float x = -3.5f + static_cast<float>(column);
        benchmark::DoNotOptimize(board.World().LinecastNonAlloc({x, 24.5f}, {x, 12.5f}, hits, 12, Board));
        column = (column + 1) % Columns;
    }
    state.SetLabel("12 units, 12 hits sorted");
}
BENCHMARK(BM_ColumnLinecast);

// A physics step of play: the board, one piece in flight and 30 bubbles falling with spin.
void BM_StepFlyingPieceAndFallingBubbles(benchmark::State& state) {
    BoardScene board;
    Node& piece = board.scene->CreateNode("Piece");
    piece.SetPosition({20, 0, 0});
    piece.AddComponent<Rigidbody2D>(Rigidbody2DDef{.GravityScale = 0});
    const Vector2 cells[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vector2 c : cells) {
        Node& cell = piece.AddChild("Cell");
        cell.SetTag("Block");
        cell.SetLocalPosition(c);
        cell.AddComponent<BoxCollider2D>();
    }
    piece.GetComponent<Rigidbody2D>()->AddForce({0, 6}, ForceMode2D::Impulse);
    Node& drop = board.scene->CreateNode("DropArea");
    for (int i = 0; i < 30; ++i) {
        Node& bubble = drop.AddChild("Falling");
        bubble.SetLayer(DropLayer);
        bubble.SetPosition({-30.0f + 2.0f * static_cast<float>(i % 10), 10.0f + 2.0f * static_cast<float>(i / 10), 0});
        auto* body = bubble.AddComponent<Rigidbody2D>(Rigidbody2DDef{.GravityScale = 1.5f});
        bubble.AddComponent<CircleCollider2D>();
        body->AddTorque(i % 2 ? 0.5f : -0.5f, ForceMode2D::Impulse);
    }
    PhysicsWorld& world = board.World();
    for (auto _ : state) world.FixedStep(*board.scene, 0.02f);
    state.SetLabel("200 kinematic + 1 flying + 30 falling");
}
BENCHMARK(BM_StepFlyingPieceAndFallingBubbles);

// The lower fourteen rows of a full board let go at once, as a landing that cuts them off does
// (to the drop layer, which meets only the triggers, dynamic, with gravity and spin), then fall
// for a second: what the physics pays for a board that falls.
void BM_FallingBoardForASecond(benchmark::State& state) {
    constexpr int TriggerLayer = 12;
    int drifting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BoardScene board;
        PhysicsWorld& world = board.World();
        for (int layer = 0; layer < 32; ++layer) world.SetLayerCollision(DropLayer, layer, false);
        world.SetLayerCollision(DropLayer, TriggerLayer, true);
        world.FixedStep(*board.scene, 0.02f);
        state.ResumeTiming();
        for (int i = 0; i < 14 * Columns; ++i) {
            Node& bubble = *board.bubbles[static_cast<size_t>(i)];
            bubble.SetLayer(DropLayer);
            auto* body = bubble.GetComponent<Rigidbody2D>();
            body->SetGravityScale(1.5f);
            body->SetBodyType(RigidbodyType2D::Dynamic);
            body->AddTorque(i % 2 ? 0.5f : -0.5f);
            body->SetConstraints(RigidbodyConstraints2D::None);
        }
        for (int step = 0; step < 50; ++step) world.FixedStep(*board.scene, 0.02f);
        state.PauseTiming();
        drifting = world.DriftingBodyCount();
        state.ResumeTiming();
    }
    state.SetLabel("112 of 200 bubbles let go, 50 steps; " + std::to_string(drifting) + " drifting");
}
BENCHMARK(BM_FallingBoardForASecond)->Unit(benchmark::kMicrosecond);

// The same while the player aims: the launcher moves each step and carries the loaded piece.
void BM_StepWhileAiming(benchmark::State& state) {
    BoardScene board;
    Node& launcher = board.scene->CreateNode("Launcher");
    Node& piece = launcher.AddChild("Piece");
    piece.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic, .GravityScale = 0});
    for (int i = 0; i < 4; ++i) {
        Node& cell = piece.AddChild("Cell");
        cell.SetLocalPosition({static_cast<float>(i % 2), static_cast<float>(i / 2), 0});
        cell.AddComponent<BoxCollider2D>();
    }
    PhysicsWorld& world = board.World();
    float x = 0;
    for (auto _ : state) {
        x = x > 3 ? -3 : x + 0.01f;
        launcher.SetPosition({x, -8, 0});
        world.FixedStep(*board.scene, 0.02f);
    }
    state.SetLabel("launcher moved by game code before each step");
}
BENCHMARK(BM_StepWhileAiming);

} // namespace
