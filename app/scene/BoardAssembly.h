#pragma once
#include <memory>

#include "app/scene/BoardTemplates.h"
#include "game/board/BoardGeometry.h"

namespace Engine {
class Grid;
class Node;
class Scene;
} // namespace Engine
namespace Vantorel::LevelMap {
struct LevelLayout;
}

class BubbleManager;
class Builder;
struct GameTuning;

/// The nodes and components of a board made by `CreateBoard`.
struct BoardParts {
    BubbleManager* Board = nullptr;
    Builder* BoardBuilder = nullptr;
    Engine::Grid* Grid = nullptr;
    /// Parent of everything on the board.
    Engine::Node* BubblesArea = nullptr;
    /// Parent of popping and falling bubbles.
    Engine::Node* DropArea = nullptr;
    /// Marker at the height of the layout's top row.
    Engine::Node* LastLine = nullptr;
    /// The static surface above the top row (tag "Limit") that stops shapes.
    Engine::Node* TopLimit = nullptr;
    /// The trigger below the view (tag "Destroy") that removes falling bubbles.
    Engine::Node* KillZone = nullptr;
};

/// Makes the board in scene (call from the scene's builder): the board controller with its
/// builder and the board's numbers from tuning, the grid, the board and drop areas, the top-row marker, the
/// limit and the kill zone, and the physics layer matrix. The launcher is not made here: when
/// one is added, set `_shooter` on the board and wire `_onNextShape` to its `CreateNextShape`.
BoardParts CreateBoard(Engine::Scene& scene, const BoardTemplates& templates, const GameTuning& tuning,
                       const BoardGeometry& geometry = {});

/// A layout template (outside every scene, like the level records' templates): a root with a
/// `BubbleArea` whose direct children are copies of the bubble templates at the layout's cells,
/// the top row at `geometry.TopRowY`, sticky where the layout says so.
std::shared_ptr<Engine::Node> CreateLayoutTemplate(const Vantorel::LevelMap::LevelLayout& layout,
                                                   const BoardTemplates& templates, const BoardGeometry& geometry = {});
