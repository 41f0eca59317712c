#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Engine {
class Node;
}

namespace Helper {

/// Finds the bones of a character rig by name and hands them, with a total mass, to the
/// `Engine::RagdollBuilder` on the same node, which makes the ragdoll's physics parts. Bone
/// names are `_prefix` followed by the bone's field.
class RagdollDefinition : public Engine::Behaviour<RagdollDefinition> {
public:
    // Authored.
    std::string _prefix = "mixamorig:";
    float _totalMass = 20;
    std::string _pelvis = "Hips";
    std::string _leftHips = "LeftUpLeg";
    std::string _leftKnee = "LeftLeg";
    std::string _rightHips = "RightUpLeg";
    std::string _rightKnee = "RightLeg";
    std::string _leftArm = "LeftArm";
    std::string _leftElbow = "LeftForeArm";
    std::string _rightArm = "RightArm";
    std::string _rightElbow = "RightForeArm";
    std::string _middleSpine = "Spine";
    std::string _head = "Head";

    /// Sets the builder's eleven bones from `GetBone` of the name fields (a bone not found is
    /// set to none) and its total mass to `_totalMass`. Logs a line when the node has no builder.
    void Read();
    /// Runs the builder's creation step (colliders, bodies and joints on the bones it was given).
    void Build();
    /// The node named `_prefix` + bone at or beneath this node, or nullptr.
    Engine::Node* GetBone(std::string_view bone) const;
    /// The node named `_prefix` + `_head` at or beneath rig, or nullptr.
    Engine::Node* GetHead(Engine::Node& rig) const;
    /// parent when it is named name, else the first match among its children, each searched the
    /// same way in order (depth first, parent before children); nullptr when none matches.
    static Engine::Node* FindTransform(Engine::Node* parent, std::string_view name);
};

} // namespace Helper
