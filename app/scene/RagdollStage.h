#pragma once
// How the character's ragdoll is thrown at a loss and drawn in the flat scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace Engine {
class Renderer;
class Node;
} // namespace Engine
namespace Game {
class Ragdoll;
}

/// Swaps the character for its ragdoll (the ragdoll's own timed swap) and then throws it from
/// below its pelvis. Sits on a shown node: the ragdoll's root is hidden until the swap.
class RagdollThrow : public Engine::Behaviour<RagdollThrow> {
public:
    // Authored.
    Game::Ragdoll* _ragdoll = nullptr;
    /// Where the throw pushes from, relative to the pelvis, world units.
    Engine::Vector3 _from{-0.25f, -1.2f, 0};
    /// The throw's direction (times the ragdoll's force).
    Engine::Vector3 _direction{0.3f, 1, -0.15f};

    /// Starts the swap and the throw (bound to the lost level's event).
    void Launch();
    bool Thrown() const { return _thrown; }
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Sequence SwapAndThrow();
    bool _thrown = false;
};

/// Draws a 3D rig in the flat scene in depth order: each frame its renderers are sorted by how
/// far they are from the camera (along +z), the furthest drawn first; parts at the same depth
/// keep the order they were authored with (the face over the head, the sleeve over the torso).
/// Sits on the rig's root.
class RagdollDepth : public Engine::Behaviour<RagdollDepth> {
public:
    /// Authored: the sorting order of the furthest part; the others follow one by one.
    int _baseOrder = 40;
    /// Authored: depth, world units, that one step of authored order stands for.
    float _orderDepth = 0.02f;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Part {
        Engine::Renderer* renderer;
        int order; // as authored
        float depth;
    };
    std::vector<Part> _parts;
};
