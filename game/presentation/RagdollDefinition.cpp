/*
 * Looks up a rig's bones by prefixed name and passes them to the ragdoll builder on the same node.
 * Read fills in the builder's bones and mass, and Build runs its creation step; Build does not
 * call Read, so Read comes first when the builder should use these fields.
 */
#include "game/presentation/RagdollDefinition.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics3d/RagdollBuilder.h"

namespace Helper {

void RagdollDefinition::Read() {
    auto* builder = GetNode().GetComponent<Engine::RagdollBuilder>();
    if (!builder) {
        Engine::Log::Warning("RagdollDefinition: no ragdoll builder on " + GetNode().Name());
        return;
    }
    // Each lookup overwrites the builder's field even when it finds nothing, so a bone assigned
    // earlier is cleared by a name that does not match.
    builder->_pelvis = GetBone(_pelvis);
    builder->_leftHips = GetBone(_leftHips);
    builder->_leftKnee = GetBone(_leftKnee);
    builder->_rightHips = GetBone(_rightHips);
    builder->_rightKnee = GetBone(_rightKnee);
    builder->_leftArm = GetBone(_leftArm);
    builder->_leftElbow = GetBone(_leftElbow);
    builder->_rightArm = GetBone(_rightArm);
    builder->_rightElbow = GetBone(_rightElbow);
    builder->_middleSpine = GetBone(_middleSpine);
    builder->_head = GetBone(_head);
    builder->_totalMass = _totalMass;
}

void RagdollDefinition::Build() {
    auto* builder = GetNode().GetComponent<Engine::RagdollBuilder>();
    if (!builder) {
        Engine::Log::Warning("RagdollDefinition: no ragdoll builder on " + GetNode().Name());
        return;
    }
    builder->Create();
}

Engine::Node* RagdollDefinition::GetBone(std::string_view bone) const {
    return FindTransform(&GetNode(), _prefix + std::string(bone));
}

Engine::Node* RagdollDefinition::GetHead(Engine::Node& rig) const { return FindTransform(&rig, _prefix + _head); }

Engine::Node* RagdollDefinition::FindTransform(Engine::Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    // The whole name must match, prefix and case included: with the default prefix, "Head" finds
    // "mixamorig:Head" but not "Head".
    if (parent->Name() == name) return parent;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (Engine::Node* found = FindTransform(parent->Child(i), name)) return found;
    return nullptr;
}

} // namespace Helper
