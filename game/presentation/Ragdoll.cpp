/*
 * Replaces a character with a ragdoll in the same pose. MatchRig places the root in world space
 * and CopyBone then walks both hierarchies in step, copying local poses. Throw and FreeBone act on
 * the ragdoll's bodies separately.
 */
#include "game/presentation/Ragdoll.h"

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace Game {

Engine::Sequence Ragdoll::Activate() {
    co_await Engine::WaitSeconds(_delay);
    // The pose is taken before the ragdoll is shown, so it appears where the character stood.
    if (_original) MatchRig(*_original, GetNode());
    GetNode().SetActive(true);
    if (_original) _original->SetActive(false);
}

void Ragdoll::Throw(Engine::Vector3 point, Engine::Vector3 direction) {
    const Engine::Vector3 force = direction * _force;
    // Inactive nodes are left out, so a throw before a hidden ragdoll is activated pushes nothing.
    for (Engine::Rigidbody3D* body : GetNode().GetComponentsInChildren<Engine::Rigidbody3D>(false))
        body->AddForceAtPosition(force, point);
}

void Ragdoll::EnableRagdoll() {
    if (_original) MatchRig(*_original, GetNode());
}

void Ragdoll::MatchRig(Engine::Node& source, Engine::Node& destination) {
    const Engine::Node::WorldPose pose = source.WorldPlacement();
    destination.SetPosition(pose.position);
    destination.SetRotation(pose.rotation);
    if (source.ChildCount() > 0 && destination.ChildCount() > 0) CopyBone(*source.Child(0), *destination.Child(0));
}

void Ragdoll::CopyBone(Engine::Node& from, Engine::Node& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    for (int i = 0; i < to.ChildCount() && i < from.ChildCount(); ++i) CopyBone(*from.Child(i), *to.Child(i));
}

void Ragdoll::FreeBone(Engine::Node& bone) {
    // The children as they are now: a freed child leaves the list, which must not make the walk
    // skip its next sibling.
    const std::vector<Engine::Node*> children = bone.Children();
    // Children go first, so bodies deeper down have already left by the time their parent bone
    // moves. The ragdoll's own node is excluded below, as it cannot become its own child.
    for (Engine::Node* child : children) FreeBone(*child);
    if (bone.GetComponent<Engine::Rigidbody3D>() && &bone != &GetNode()) bone.SetParent(&GetNode(), true);
}

void Ragdoll::RemapReferences(const Engine::CloneMap& map) { map.Remap(_original); }

} // namespace Game
