#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace Engine {
class Node;
}

namespace Game {

/// Swaps an animated character for its ragdoll and throws it. Sits on the ragdoll's root node,
/// whose first child is the rig's top bone; the ragdoll's bones mirror the character's (each
/// character bone has at least the children of the matching ragdoll bone, in the same order).
/// The ragdoll's root is usually hidden until `Activate`, so the sequence is started by a
/// component of a shown node.
class Ragdoll : public Engine::Behaviour<Ragdoll> {
public:
    // Authored.
    /// The animated character whose pose is copied and which the ragdoll replaces.
    Engine::Node* _original = nullptr;
    /// Seconds to wait before the swap.
    float _delay = 0;
    /// Factor applied to a throw's direction (newtons per unit of direction).
    float _force = 0;

    /// Waits `_delay` seconds, takes the character's pose, shows the ragdoll and hides the character.
    [[nodiscard]] Engine::Sequence Activate();
    /// Pushes every 3D body on the shown nodes at and beneath the ragdoll's node with the force
    /// direction × `_force` at the world point, during the next physics step.
    void Throw(Engine::Vector3 point, Engine::Vector3 direction);
    /// Takes the character's pose without swapping.
    void EnableRagdoll();
    /// Destination takes source's world position and rotation, then its bones take the pose of
    /// source's bones (`CopyBone` from the first children).
    void MatchRig(Engine::Node& source, Engine::Node& destination);
    /// to takes from's local position and rotation, and so on down to's children, index by index
    /// (a child that from lacks is left as it is).
    void CopyBone(Engine::Node& from, Engine::Node& to);
    /// Releases bone and every bone under it that carries a 3D body: each is moved under the
    /// ragdoll's node, keeping its world placement, so the bodies no longer move one another's nodes.
    void FreeBone(Engine::Node& bone);

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Game
