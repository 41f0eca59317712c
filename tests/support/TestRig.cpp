/*
 * Builds a humanoid bone hierarchy out of plain scene nodes and hands its bones to a ragdoll
 * builder. The Bone enum ties everything together: it indexes the names, the rig's nodes and the
 * array given to AddBuilder.
 */
#include "tests/support/TestRig.h"

#include "engine/core/Scene.h"
#include "engine/physics3d/RagdollBuilder.h"

namespace TestRig {

// Must stay in the order of the Bone enum, which indexes it.
const std::array<const char*, Count> Names{"Hips",        "Spine",      "Head",         "LeftArm",
                                           "LeftForeArm", "RightArm",   "RightForeArm", "LeftUpLeg",
                                           "LeftLeg",     "RightUpLeg", "RightLeg"};

Rig Make(Engine::Scene& scene, const std::string& rootName, const std::string& prefix, Engine::Node* parent) {
    Rig rig;
    rig.Root = &scene.CreateNode(rootName, parent);
    // Count as above means the rig's root. Any other parent must have been made by an earlier
    // call, since its node is read from rig.Bones. Offsets are relative to the parent: the head
    // ends up 0.04 + 0.7 = 0.74 above the hips.
    auto bone = [&](Bone b, Bone above, Engine::Vector3 at) {
        Engine::Node* up = above == Count ? rig.Root : rig.Bones[above];
        Engine::Node& node = scene.CreateNode(prefix + Names[b], up);
        node.SetLocalPosition(at);
        rig.Bones[b] = &node;
    };
    bone(Hips, Count, {0, 0, 0});
    bone(Spine, Hips, {0, 0.04f, 0});
    bone(Head, Spine, {0, 0.7f, 0});
    bone(LeftArm, Spine, {0.34f, 0.62f, 0});
    bone(LeftForeArm, LeftArm, {0, -0.36f, 0});
    bone(RightArm, Spine, {-0.34f, 0.62f, 0});
    bone(RightForeArm, RightArm, {0, -0.36f, 0});
    bone(LeftUpLeg, Hips, {0.14f, -0.02f, 0});
    bone(LeftLeg, LeftUpLeg, {0, -0.4f, 0});
    bone(RightUpLeg, Hips, {-0.14f, -0.02f, 0});
    bone(RightLeg, RightUpLeg, {0, -0.4f, 0});
    // A drawn part on every bone, after its child bones, as the game's rig has.
    for (Engine::Node* b : rig.Bones) scene.CreateNode("Part", b).SetLocalPosition({0, -0.1f, 0});
    return rig;
}

// The rig supplies only the root; the bones come from the array, taken by value, so a caller can
// blank entries without touching the rig.
Engine::RagdollBuilder& AddBuilder(const Rig& rig, std::array<Engine::Node*, Count> bones) {
    auto* builder = rig.Root->AddComponent<Engine::RagdollBuilder>();
    builder->_pelvis = bones[Hips];
    builder->_middleSpine = bones[Spine];
    builder->_head = bones[Head];
    builder->_leftArm = bones[LeftArm];
    builder->_leftElbow = bones[LeftForeArm];
    builder->_rightArm = bones[RightArm];
    builder->_rightElbow = bones[RightForeArm];
    builder->_leftHips = bones[LeftUpLeg];
    builder->_leftKnee = bones[LeftLeg];
    builder->_rightHips = bones[RightUpLeg];
    builder->_rightKnee = bones[RightLeg];
    return *builder;
}

} // namespace TestRig
