/*
 * Turns the current pose of a rig into colliders, bodies and joints. Create first derives an up
 * axis, a side axis and a height from the bone positions; sizes that the bones do not give are
 * shares of that height. One pass then gives each bone without a body its collider, its body and,
 * if a given bone lies above it, an unconnected joint. A second pass connects the joints, since by
 * then each given bone has a body.
 */
#include "engine/physics3d/RagdollBuilder.h"

#include <array>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Joint3D.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace Engine {

namespace {

// Indexes the bone list, MassShare and Above alike, so the three must keep the same order. Each
// lower limb directly follows its upper one, because Create reaches it as p + 1.
enum Part {
    Pelvis,
    Chest,
    Head,
    LeftThigh,
    LeftShin,
    RightThigh,
    RightShin,
    LeftUpper,
    LeftFore,
    RightUpper,
    RightFore,
    PartCount
};

// Adds up to 1 for a full set of bones.
constexpr std::array<float, PartCount> MassShare{0.16f, 0.24f, 0.08f, 0.12f, 0.07f, 0.12f,
                                                 0.07f, 0.04f, 0.03f, 0.04f, 0.03f};
/// The part each part hangs from (itself: none).
constexpr std::array<int, PartCount> Above{Pelvis,     Pelvis, Chest,     Pelvis, LeftThigh, Pelvis,
                                           RightThigh, Chest,  LeftUpper, Chest,  RightUpper};

/// The turn that brings a onto b (both unit length).
Quaternion FromTo(const Vector3& a, const Vector3& b) {
    Vector3 axis = Vector3::Cross(a, b);
    // Rounding can push the dot just past 1, where acos gives NaN.
    float dot = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    if (axis.Magnitude() < 1e-6f) {
        if (dot > 0) return Quaternion::Identity();
        // Opposite directions have no single axis, so one square to a is made from a world axis
        // that is not close to a. Turning (0, 1, 0) onto (0, -1, 0) picks x and gives half a turn
        // about (0, 0, -1).
        Vector3 other = std::fabs(a.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        return Quaternion::AngleAxis(180, Vector3::Cross(a, other).Normalized());
    }
    return Quaternion::AngleAxis(std::acos(dot) * Mathf::Rad2Deg, axis.Normalized());
}

/// The turn whose x, y and z axes are the given world axes (orthonormal).
Quaternion FromAxes(const Vector3& x, const Vector3& y, const Vector3& z) {
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    basis.getRotation(q);
    return FromBt(q);
}

// Undoes only the bone's rotation, so offsets keep their world length.
Vector3 ToLocal(const Node& bone, const Vector3& worldDirection) {
    return Quaternion::Inverse(bone.Rotation()) * worldDirection;
}

} // namespace

// A second call on the same bones adds nothing and returns 0, as each of them has its body by
// then.
int RagdollBuilder::Create() {
    std::array<Node*, PartCount> bones{_pelvis,    _middleSpine, _head,      _leftHips, _leftKnee,  _rightHips,
                                       _rightKnee, _leftArm,     _leftElbow, _rightArm, _rightElbow};

    // The body's own axes: up from the pelvis to the head, the side towards its left, forward
    // out of its chest. Missing bones fall back to the world's axes.
    auto at = [&](int part) { return bones[part]->Position(); };
    Vector3 up{0, 1, 0};
    float height = 0.75f;
    if (bones[Pelvis] && bones[Head]) {
        Vector3 span = at(Head) - at(Pelvis);
        if (span.Magnitude() > 1e-4f) {
            up = span.Normalized();
            height = span.Magnitude();
        }
    }
    Vector3 side{1, 0, 0};
    if (bones[LeftThigh] && bones[RightThigh])
        side = at(LeftThigh) - at(RightThigh);
    else if (bones[LeftUpper] && bones[RightUpper])
        side = at(LeftUpper) - at(RightUpper);
    // Drops the part of side that runs along up, so tilted hips still give a side square to it. If
    // side lay along up nothing is left, and the next line makes one from up; for up (0, 1, 0)
    // that is (1, 0, 0).
    side = (side - up * Vector3::Dot(side, up)).Normalized();
    if (side.Magnitude() < 0.5f) side = Vector3::Cross(up, {0, 0, 1}).Normalized();
    const Vector3 forward = Vector3::Cross(up, side);
    const Quaternion bodyAxes = FromAxes(side, up, forward);

    // Only given bones count, so their masses grow to make up for missing ones: without a head the
    // sum is 0.92, and the chest of a 20 kg rig weighs 20 * 0.24 / 0.92, about 5.2 kg. Bones that
    // already carry a body are counted too.
    float shares = 0;
    for (int p = 0; p < PartCount; ++p)
        if (bones[p]) shares += MassShare[static_cast<size_t>(p)];

    // A limb's end: the next bone down it, else a length along the body's down axis.
    auto limb = [&](int part, int next, float fallback) -> std::pair<Vector3, Vector3> {
        Vector3 start = at(part);
        if (next >= 0 && bones[next]) return {start, at(next)};
        int above = Above[static_cast<size_t>(part)];
        // A forearm or shin goes on the way its upper part goes.
        if (next < 0 && above != part && bones[above]) {
            // The lower part is made 1.1 times as long as the upper one: an upper arm of 0.3 gives
            // a forearm of 0.33.
            Vector3 upper = start - at(above);
            if (upper.Magnitude() > 1e-4f) return {start, start + upper * 1.1f};
        }
        return {start, start - up * (fallback * height)};
    };

    int added = 0;
    for (int p = 0; p < PartCount; ++p) {
        Node* bone = bones[p];
        if (!bone || bone->GetComponent<Rigidbody3D>()) continue;
        Collider3DDef shape;
        Vector3 axisDown = -up; // the direction the part hangs in, world
        const Vector3 origin = at(p);
        auto capsule = [&](Vector3 start, Vector3 end, float radius) {
            Vector3 along = end - start;
            // Height includes the caps, so it is kept at no less than twice the radius; a limb
            // that short becomes a ball.
            float length = std::fmax(along.Magnitude(), 2 * radius * height);
            axisDown = along.Magnitude() > 1e-4f ? along.Normalized() : -up;
            shape.Shape = ColliderShape3D::Capsule;
            shape.Radius = radius * height;
            shape.Height = length;
            shape.Axis = 1;
            shape.Center = ToLocal(*bone, (start + end) * 0.5f - origin);
            shape.Rotation = FromTo({0, 1, 0}, ToLocal(*bone, axisDown).Normalized());
        };
        switch (p) {
        case Pelvis: {
            // With both hips given, the box reaches the outer side of the thighs: hips 0.2 apart
            // at height 0.5 give 0.2 + 2 * 0.07 = 0.34.
            float width = 0.65f * height;
            if (bones[LeftThigh] && bones[RightThigh])
                width = Vector3::Distance(at(LeftThigh), at(RightThigh)) + 2 * 0.14f * height;
            shape.Size = {width, 0.3f * height, 0.3f * height};
            shape.Center = ToLocal(*bone, -up * (0.05f * height));
            shape.Rotation = Quaternion::Inverse(bone->Rotation()) * bodyAxes;
            break;
        }
        case Chest: {
            float tall = bones[Head] ? 0.9f * Vector3::Distance(at(Head), origin) : 0.8f * height;
            // With both shoulders given, the box leaves room for two upper arm radii and a small
            // gap: shoulders 0.4 apart at height 0.5 give 0.4 - 0.11 - 0.02 = 0.27, and never less
            // than 0.1.
            float width = 0.6f * height;
            if (bones[LeftUpper] && bones[RightUpper])
                width =
                    std::fmax(Vector3::Distance(at(LeftUpper), at(RightUpper)) - 2 * 0.11f * height - 0.04f * height,
                              0.2f * height);
            shape.Size = {width, tall, 0.3f * height};
            shape.Center = ToLocal(*bone, up * (tall * 0.5f));
            shape.Rotation = Quaternion::Inverse(bone->Rotation()) * bodyAxes;
            // Chest and head reach up from their bone, unlike the limbs, so the joint's axis
            // follows them up.
            axisDown = up;
            break;
        }
        case Head:
            shape.Shape = ColliderShape3D::Capsule;
            shape.Radius = 0.4f * height;
            // Twice the radius leaves no straight part, so the shape is a ball and needs no axis
            // or rotation.
            shape.Height = 0.8f * height;
            shape.Center = ToLocal(*bone, up * (0.4f * height));
            axisDown = up;
            break;
        case LeftThigh:
        case RightThigh: {
            auto [s, e] = limb(p, p + 1, 0.55f);
            capsule(s, e, 0.14f);
            break;
        }
        case LeftShin:
        case RightShin: {
            auto [s, e] = limb(p, -1, 0.6f);
            capsule(s, e, 0.12f);
            break;
        }
        case LeftUpper:
        case RightUpper: {
            auto [s, e] = limb(p, p + 1, 0.5f);
            capsule(s, e, 0.11f);
            break;
        }
        default: {
            auto [s, e] = limb(p, -1, 0.5f);
            capsule(s, e, 0.1f);
            break;
        }
        }
        bone->AddComponent<Collider3D>(shape);
        bone->AddComponent<Rigidbody3D>(Rigidbody3DDef{
            .Mass = _totalMass * MassShare[static_cast<size_t>(p)] / shares,
            .LinearDamping = 0.05f,
            .AngularDamping = 0.3f,
        });
        ++added;

        // The joint to the nearest given part above.
        int above = Above[static_cast<size_t>(p)];
        // Climbs past missing parts: a head without a chest bone ends at the pelvis. The pelvis
        // names itself, which ends the climb; if it is missing too, the part gets no joint.
        while (above != p && !bones[above]) {
            int next = Above[static_cast<size_t>(above)];
            if (next == above) break;
            above = next;
        }
        if (above == p || !bones[above]) continue;
        Joint3DDef joint{
            .ConnectedBody = nullptr, .Axis = ToLocal(*bone, axisDown), .SecondaryAxis = ToLocal(*bone, forward)};
        switch (p) {
        case Chest: joint.SwingSpan1 = joint.SwingSpan2 = 25, joint.TwistSpan = 20; break;
        case Head: joint.SwingSpan1 = joint.SwingSpan2 = 35, joint.TwistSpan = 45; break;
        case LeftUpper:
        case RightUpper: joint.SwingSpan1 = joint.SwingSpan2 = 75, joint.TwistSpan = 40; break;
        case LeftThigh:
        case RightThigh: joint.SwingSpan1 = joint.SwingSpan2 = 60, joint.TwistSpan = 25; break;
        case LeftFore:
        case RightFore:
            // Elbows bend forward: a turn about the side axis towards the chest's front.
            joint.Type = JointType3D::Hinge;
            joint.Axis = ToLocal(*bone, side);
            joint.SecondaryAxis = ToLocal(*bone, forward);
            joint.LowAngle = 0;
            joint.HighAngle = 140;
            break;
        // Only the shins come here, since the pelvis has nothing above it and was skipped.
        default:
            // Knees bend back.
            joint.Type = JointType3D::Hinge;
            joint.Axis = ToLocal(*bone, side);
            joint.SecondaryAxis = ToLocal(*bone, forward);
            joint.LowAngle = -140;
            joint.HighAngle = 0;
            break;
        }
        // Joints are added once every body exists (below): the connected body may come later.
        bone->AddComponent<Joint3D>(joint);
    }
    // Point each new joint at the body of the part above it.
    for (int p = 0; p < PartCount; ++p) {
        Node* bone = bones[p];
        if (!bone) continue;
        Joint3D* joint = bone->GetComponent<Joint3D>();
        if (!joint || joint->ConnectedBody()) continue;
        int above = Above[static_cast<size_t>(p)];
        while (above != p && !bones[above]) {
            int next = Above[static_cast<size_t>(above)];
            if (next == above) break;
            above = next;
        }
        if (above != p && bones[above]) joint->SetConnectedBody(bones[above]->GetComponent<Rigidbody3D>());
    }
    return added;
}

// Works on the addresses of the fields, so that the map is given the fields themselves and not
// copies; a bone field added to the class belongs in this list too.
void RagdollBuilder::RemapReferences(const CloneMap& map) {
    for (Node** bone : {&_pelvis, &_leftHips, &_leftKnee, &_rightHips, &_rightKnee, &_leftArm, &_leftElbow, &_rightArm,
                        &_rightElbow, &_middleSpine, &_head})
        map.Remap(*bone);
}

} // namespace Engine
