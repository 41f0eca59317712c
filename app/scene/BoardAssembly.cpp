/*
 * Builds the live board inside a scene and, separately, turns a level layout into a detached
 * template of bubbles. The live board is put together in order of need: grid, areas and colliders
 * first, then the builder, then the manager, which is handed pointers to the parts made before it.
 * Both paths take their positions from a BoardGeometry, so the limit, the kill zone and the
 * layout's cells line up when given the same one.
 */
#include "app/scene/BoardAssembly.h"

#include "app/scene/GameTuning.h"
#include "app/scene/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Grid.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/BoardTags.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/board/Builder.h"
#include "game/flow/LevelLoader.h"

BoardParts CreateBoard(Engine::Scene& scene, const BoardTemplates& templates, const GameTuning& tuning,
                       const BoardGeometry& geometry) {
    Layers::ConfigureLayerCollisions(scene.System<Engine::PhysicsWorld>());
    BoardParts parts;

    // The grid at the origin gives unit cells with half-integer centres.
    Engine::Node& gridNode = scene.CreateNode("Grid");
    parts.Grid = gridNode.AddComponent<Engine::Grid>();

    Engine::Node& board = scene.CreateNode("Board");
    parts.BubblesArea = &scene.CreateNode("BubblesArea", &board);
    // Unlike BubblesArea this node has no parent, so moving the Board node does not carry popping
    // bubbles along.
    parts.DropArea = &scene.CreateNode("DropArea");
    parts.LastLine = &scene.CreateNode("LastLine", &board);
    parts.LastLine->SetPosition({0, geometry.TopRowY, 0});

    const float width = static_cast<float>(geometry.LineSize);
    Engine::Node& limit = scene.CreateNode("TopLimit", &board);
    limit.SetTag(std::string(Tags::Limit));
    limit.SetLayer(Layers::Limits);
    // Its lower face lies on the top row's upper edge, so a shape stops with its cells in
    // the row below it.
    limit.SetPosition({0, geometry.TopRowY + 1.0f, 0});
    // The box sticks out two units past each side of the board: a LineSize of 8 makes it 12 wide.
    limit.AddComponent<Engine::BoxCollider2D>(Engine::BoxCollider2DDef{.Size = {width + 4, 1}});
    parts.TopLimit = &limit;

    Engine::Node& kill = scene.CreateNode("KillZone", &board);
    kill.SetTag(std::string(Tags::Destroy));
    kill.SetLayer(Layers::Triggers);
    // The trigger is 4 high and centred 2 below KillZoneY, so its upper face lies exactly at
    // KillZoneY.
    kill.SetPosition({0, geometry.KillZoneY - 2, 0});
    kill.AddComponent<Engine::BoxCollider2D>(Engine::BoxCollider2DDef{.Size = {width * 4, 4}, .IsTrigger = true});
    parts.KillZone = &kill;

    parts.BoardBuilder = board.AddComponentWith<Builder>([&](Builder& builder) {
        builder._bubbleTemplates = templates.Bubbles;
        builder._shapeTemplates = templates.Shapes;
        builder._gridSize = {geometry.LineSize, 6};
        builder._gridScale = {1, 1};
        builder._verticalOddOffset = {0.5f, 1.0f};
    });
    // Has to follow the builder: the callback copies parts.BoardBuilder, which stays null until
    // the call above has returned.
    parts.Board = board.AddComponentWith<BubbleManager>([&](BubbleManager& m) {
        m._lastLine = parts.LastLine;
        m._lineSize = geometry.LineSize;
        m._grid = parts.Grid;
        m._builder = parts.BoardBuilder;
        m._bubblesArea = parts.BubblesArea;
        m._materials = templates.Materials;
        m._sequenceSize = tuning.SequenceSize;
        m._gameOverOffset = geometry.DangerLineY;
        m._bubbleParticles = templates.BubbleParticles;
        m._dropArea = parts.DropArea;
        // A plain layer number, as SetLayer takes, while _lineLayer below is a bit mask made with
        // LayerBit; the two forms are not interchangeable.
        m._dropLayer = Layers::Drop;
        m._dropTorque = tuning.DropTorque;
        m._dropGravity = tuning.DropGravity;
        m._dropDelay = tuning.PopDelay;
        m._distanceDelay = tuning.PopDelayPerUnit;
        m._dropChance = tuning.CoinChance;
        m._dropLoot = tuning.CoinsPerDrop;
        m._lineMultiplier = tuning.RowCoinFactor;
        m._sequenceScore = tuning.ScorePerBubble;
        m._lineDepth = tuning.LineDepth;
        m._lineLayer = Engine::LayerBit(Layers::Board);
    });
    return parts;
}

std::shared_ptr<Engine::Node> CreateLayoutTemplate(const Vantorel::LevelMap::LevelLayout& layout,
                                                   const BoardTemplates& templates, const BoardGeometry& geometry) {
    std::shared_ptr<Engine::Node> root = Engine::Node::NewTemplate("Layout");
    root->AddComponent<BubbleArea>();
    // The layout is as wide as the board (the loader checks it), so its columns are the board's.
    BoardGeometry cells = geometry;
    cells.LineSize = layout.Columns;
    for (const auto& cell : layout.Cells) {
        // The bubble templates are stored in colour order, so the colour's index finds the right
        // one. The index is not checked here, so the cell must hold a real BubbleColor value.
        const Bubble* source = templates.Bubbles[static_cast<size_t>(ToIndex(cell.Color))];
        Bubble* bubble = Engine::Instantiate(source, root.get());
        bubble->GetNode().SetPosition(cells.CellCenter({cell.Column, cell.Row}));
        // Set on the copy, so the template stays unchanged for the next cell of the same colour.
        bubble->isSticky = cell.Sticky;
    }
    return root;
}
