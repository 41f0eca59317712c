#pragma once
#include "engine/core/Node.h"

namespace Engine {
class PhysicsWorld;
}

/// The physics layers of the game's scene. Queries select by these (neighbour rays and line
/// casts see only `Board`); the collision matrix set by `ConfigureLayerCollisions` decides
/// which layers touch.
namespace Layers {
/// Untouched scene nodes.
inline constexpr int Default = 0;
/// Bubbles on the board: the layout and every landed bubble.
inline constexpr int Board = 8;
/// Bubbles being removed or falling: off every board query, touching only the kill zones.
inline constexpr int Drop = 9;
/// The board's limit surfaces (tag "Limit") that stop a flying shape.
inline constexpr int Limits = 10;
/// The cells of block shapes.
inline constexpr int Shapes = 11;
/// Trigger zones: kill zones (tag "Destroy") and sticky walls.
inline constexpr int Triggers = 12;

/// Shapes touch board bubbles and limits only; board bubbles and falling bubbles touch the
/// trigger zones; nothing else of the board touches anything (bubbles never push each other,
/// popping and falling bubbles are passed through).
void ConfigureLayerCollisions(Engine::PhysicsWorld& world);
} // namespace Layers
