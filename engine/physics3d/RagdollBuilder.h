#pragma once
#include "engine/core/Component.h"

namespace Engine {

class Node;

/// Makes a humanoid ragdoll on a rig's bones: a collider and a `Rigidbody3D` on each given bone
/// and a `Joint3D` from each bone to the nearest given bone above it. Any bone may be none; the
/// parts of missing bones are left out and the total mass is shared among the others.
///
/// The shapes, in units of the rig's height from pelvis to head (its "torso length"):
/// - pelvis: a box spanning the hips, 0.3 high; middle spine: a box from the spine bone up to
///   the head bone (chest), as wide as the room between the upper arms;
/// - head: a ball of radius 0.4 above the head bone;
/// - upper arms and thighs: capsules from the bone to the elbow or knee; forearms and shins:
///   capsules continuing the limb a little longer (hand, foot). Radii 0.14 thigh, 0.12 shin,
///   0.11 upper arm, 0.1 forearm.
/// Mass shares: pelvis 16%, chest 24%, head 8%, each thigh 12%, shin 7%, upper arm 4%, forearm 3%.
/// Joints: cone-twist at the spine (25° swings, 20° twist), the neck (35°, 45°), the shoulders
/// (75°, 40°) and the hips (60°, 25°); hinges about the body's side axis at the elbows (bending
/// forward up to 140°) and the knees (bending back up to 140°).
class RagdollBuilder : public Behaviour<RagdollBuilder> {
public:
    // Authored: the bones (none: left out) and the total mass in kilograms.
    Node* _pelvis = nullptr;
    Node* _leftHips = nullptr;
    Node* _leftKnee = nullptr;
    Node* _rightHips = nullptr;
    Node* _rightKnee = nullptr;
    Node* _leftArm = nullptr;
    Node* _leftElbow = nullptr;
    Node* _rightArm = nullptr;
    Node* _rightElbow = nullptr;
    Node* _middleSpine = nullptr;
    Node* _head = nullptr;
    float _totalMass = 20;

    /// Adds the colliders, bodies and joints to the bones in their current pose (the pose the
    /// joints' limits are measured from). A bone that already carries a body is left as it is.
    /// Returns the number of bodies added. May be called on an inactive rig (the bodies enter
    /// the physics when it is shown).
    int Create();

    void RemapReferences(const CloneMap& map) override;
};

} // namespace Engine
