/*
 * Makes the prototypes a board is later copied from: a material and a bubble for each colour, the
 * block shapes and the pop burst. Each stage feeds the next: the materials go into one shared
 * palette, and the bubble and shape templates take their looks from it. Position is the key
 * throughout, as a colour's value indexes the materials and bubbles and a ShapeIndex value the
 * shapes, so reordering a list changes what existing indices mean.
 */
#include "app/scene/BoardTemplates.h"

#include <algorithm>
#include <array>

#include "app/scene/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/BoardTags.h"
#include "game/board/Bubble.h"

namespace {

struct ShapeDef {
    const char* name;
    // Coordinates start at 0 in both directions. MakeShapeTemplate looks only for the maxima, so a
    // negative cell would throw the centring off.
    std::vector<Engine::Vector2Int> cells; // column right, row up
    std::vector<float> colorRatios;        // weight of 1, 2, 3 ... colours
};

// Pieces of two cells are mostly plain; bigger pieces mix colours more often.
const std::vector<float> TwoCellRatios{0.6f, 0.4f};
// Entry i weighs a piece of i + 1 colours, and each list sums to 1. The two-cell list stops at two
// entries because such a piece has no room for a third colour.
const std::vector<float> ThreeCellRatios{0.5f, 0.4f, 0.1f};
const std::vector<float> FourCellRatios{0.4f, 0.45f, 0.15f};

// The order must match ShapeIndex, since CreateBoardTemplates stores the shapes as they come. The
// ratio lists are copied from namespace-level vectors when this runs, so it must not be called
// during another unit's static initialisation, when they may still be empty.
std::vector<ShapeDef> ShapeDefs() {
    return {
        {"DominoH", {{0, 0}, {1, 0}}, TwoCellRatios},
        {"DominoV", {{0, 0}, {0, 1}}, TwoCellRatios},
        {"TriominoI", {{0, 0}, {1, 0}, {2, 0}}, ThreeCellRatios},
        {"TriominoL", {{0, 0}, {1, 0}, {0, 1}}, ThreeCellRatios},
        {"TetrominoI", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, FourCellRatios},
        {"TetrominoO", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, FourCellRatios},
        {"TetrominoT", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, FourCellRatios},
        {"TetrominoS", {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, FourCellRatios},
        {"TetrominoZ", {{1, 0}, {2, 0}, {0, 1}, {1, 1}}, FourCellRatios},
        {"TetrominoL", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, FourCellRatios},
        {"TetrominoJ", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, FourCellRatios},
    };
}

const char* ColorName(BubbleColor color) {
    // A new colour needs its name here too: a larger BubbleColorCount with too few names still
    // compiles, but leaves a null pointer that the callers would append to a std::string.
    static constexpr std::array<const char*, BubbleColorCount> names{"None",  "Blue", "Yellow", "Red",
                                                                     "Green", "Pink", "Cyan"};
    return names[static_cast<size_t>(ToIndex(color))];
}

Bubble* MakeBubbleTemplate(Engine::Scene& scene, BubbleColor color, const BubblePalettePtr& palette) {
    Engine::Node& node = scene.CreateTemplate(std::string("Bubble") + ColorName(color));
    node.SetTag(std::string(Tags::Bubble));
    node.SetLayer(Layers::Board);
    // Board bubbles never move; a falling bubble drops the position hold and turns dynamic.
    auto* body = node.AddComponent<Engine::Rigidbody2D>(Engine::Rigidbody2DDef{
        .Type = Engine::RigidbodyType2D::Kinematic,
        .GravityScale = 1,
        .Constraints = Engine::RigidbodyConstraints2D::FreezePosition,
    });
    // A radius of 0.5 fills a unit cell from side to side, so bubbles in neighbouring cells just
    // touch.
    auto* collider = node.AddComponent<Engine::CircleCollider2D>(Engine::CircleCollider2DDef{.Radius = 0.5f});
    auto* renderer = node.AddComponent<Engine::Renderer>(Engine::RendererDef{
        .Look = Engine::RenderLook::Circle,
        .Size = {1, 1},
        .SharedMaterial = palette->Get(color),
        .Shading = Engine::Shade::Glossy,
    });
    // Bubble comes last because it is handed pointers to the body, collider and renderer added
    // above.
    return node.AddComponentWith<Bubble>([&](Bubble& bubble) {
        bubble._palette = palette;
        bubble._body = body;
        bubble._collider = collider;
        bubble._meshRenderer = renderer;
        bubble._bubbleColor = color;
        bubble._raycastLayer = Engine::LayerBit(Layers::Board);
    });
}

BlockShape* MakeShapeTemplate(Engine::Scene& scene, const ShapeDef& def, const BubblePalettePtr& palette) {
    Engine::Node& root = scene.CreateTemplate(def.name);
    root.SetLayer(Layers::Shapes);
    // Only the root gets a body; the cells below add just colliders, looks and their BlockBubble.
    // Without gravity or rotation a launched piece keeps its line and its cells stay level, and
    // continuous detection keeps a fast one from skipping through a collider between steps.
    auto* body = root.AddComponent<Engine::Rigidbody2D>(Engine::Rigidbody2DDef{
        .Type = Engine::RigidbodyType2D::Dynamic,
        .GravityScale = 0,
        .Constraints = Engine::RigidbodyConstraints2D::FreezeRotation,
        .Continuous = true,
    });
    // Cells are centred on the root, so the launcher holds the piece by its middle.
    int maxColumn = 0, maxRow = 0;
    for (const auto& cell : def.cells) {
        maxColumn = std::max(maxColumn, cell.x);
        maxRow = std::max(maxRow, cell.y);
    }
    // This is the middle of the bounding box, not the average of the cells. TriominoL has maxima 1
    // and 1, so the centre is (0.5, 0.5) and its cells land at (-0.5, -0.5), (0.5, -0.5) and
    // (-0.5, 0.5). A piece an even number of columns wide therefore has its root on the border
    // between two columns.
    const float centreX = static_cast<float>(maxColumn) * 0.5f;
    const float centreY = static_cast<float>(maxRow) * 0.5f;
    int index = 0;
    for (const auto& cell : def.cells) {
        Engine::Node& node = root.AddChild("Cell" + std::to_string(index++));
        node.SetTag(std::string(Tags::Block));
        node.SetLayer(Layers::Shapes);
        node.SetLocalPosition({static_cast<float>(cell.x) - centreX, static_cast<float>(cell.y) - centreY, 0});
        // A little narrower than a cell, so a piece passing beside a column does not catch on it.
        node.AddComponent<Engine::BoxCollider2D>(Engine::BoxCollider2DDef{.Size = {0.9f, 0.9f}});
        auto* renderer = node.AddComponent<Engine::Renderer>(Engine::RendererDef{
            .Look = Engine::RenderLook::RoundedBox,
            .Size = {0.92f, 0.92f},
            .SharedMaterial = palette->Get(BubbleColor::None),
            .Shading = Engine::Shade::Glossy,
            .CornerRadius = 0.22f,
        });
        node.AddComponentWith<BlockBubble>([&](BlockBubble& block) {
            block._meshRenderer = renderer;
            block._palette = palette;
        });
    }
    return root.AddComponentWith<BlockShape>([&](BlockShape& shape) {
        shape._body = body;
        shape._colorRatios = def.colorRatios;
    });
}

} // namespace

Engine::Color BubbleDisplayColor(BubbleColor color) {
    switch (color) {
    case BubbleColor::None: return Engine::Color::Hex(0xB8C0CC);
    case BubbleColor::Blue: return Engine::Color::Hex(0x3D7BFF);
    case BubbleColor::Yellow: return Engine::Color::Hex(0xFFD23F);
    case BubbleColor::Red: return Engine::Color::Hex(0xFF4D5E);
    case BubbleColor::Green: return Engine::Color::Hex(0x3DDC84);
    case BubbleColor::Pink: return Engine::Color::Hex(0xFF6FD8);
    case BubbleColor::Cyan: return Engine::Color::Hex(0x3FE0F0);
    }
    // Reached only by a value outside the enum, such as one cast from a bad integer.
    return Engine::Color::White();
}

BoardTemplates CreateBoardTemplates(Engine::Scene& scene) {
    BoardTemplates templates;
    for (int c = 0; c < BubbleColorCount; ++c) {
        // The cast relies on the colours being numbered from 0 without gaps.
        const auto color = static_cast<BubbleColor>(c);
        templates.Materials.push_back(
            Engine::Material::Create(std::string("Bubble") + ColorName(color), BubbleDisplayColor(color)));
    }
    // Must stand between the two loops: it needs the full material list, and the templates below
    // call Get on it.
    templates.Palette = std::make_shared<const BubblePalette>(BubblePalette{.Materials = templates.Materials});
    for (int c = 0; c < BubbleColorCount; ++c)
        templates.Bubbles.push_back(MakeBubbleTemplate(scene, static_cast<BubbleColor>(c), templates.Palette));
    for (const ShapeDef& def : ShapeDefs()) {
        // Shape and name are pushed together, which keeps the two lists parallel.
        templates.Shapes.push_back(MakeShapeTemplate(scene, def, templates.Palette));
        templates.ShapeNames.emplace_back(def.name);
    }
    Engine::Node& burst = scene.CreateTemplate("BubblePop");
    templates.BubbleParticles = burst.AddComponent<Engine::ParticleSystem>(Engine::ParticleSystemDef{
        .Duration = 0.6f,
        .BurstCount = 14,
        .StartSize = {0.12f, 0.3f},
        .StartSpeed = {2, 5},
        .StartLifetime = {0.3f, 0.6f},
        .Gravity = 6,
        .Drag = 1.5f,
        .ShapeRadius = 0.3f,
        .Shading = Engine::Shade::Glow,
    });
    return templates;
}
