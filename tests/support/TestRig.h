#pragma once
// An eleven-bone humanoid rig for ragdoll tests, shaped like the game's character: pelvis at
// the root's origin, legs about 0.85 long, head 0.74 above the pelvis, arms at the shoulders.
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Node;
class RagdollBuilder;
class Scene;
} // namespace Engine

namespace TestRig {

/// The bones in the builder's order.
enum Bone {
    Hips,
    Spine,
    Head,
    LeftArm,
    LeftForeArm,
    RightArm,
    RightForeArm,
    LeftUpLeg,
    LeftLeg,
    RightUpLeg,
    RightLeg,
    Count
};
/// The bones' names without a prefix ("Hips", "Spine", ...).
extern const std::array<const char*, Count> Names;

struct Rig {
    Engine::Node* Root = nullptr;
    std::array<Engine::Node*, Count> Bones{};
};

/// A rig under a new node named rootName (under parent, or at the top): the root's first child
/// is the pelvis; every bone is named prefix + its name and also has a drawn-part child "Part".
Rig Make(Engine::Scene& scene, const std::string& rootName,
         const std::string& prefix = "mixamorig:", Engine::Node* parent = nullptr);

/// A ragdoll builder added to the rig's root and given the bones (a null bone is left out); the
/// builder's creation step is the caller's.
Engine::RagdollBuilder& AddBuilder(const Rig& rig, std::array<Engine::Node*, Count> bones);
inline Engine::RagdollBuilder& AddBuilder(const Rig& rig) { return AddBuilder(rig, rig.Bones); }

} // namespace TestRig
