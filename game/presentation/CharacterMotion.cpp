/*
 * Poses a rig procedurally, without animation clips. Awake records each bone's rest pose, SetMood
 * picks the mood and restarts its clock, and Update writes a blend of the previous and current
 * mood's poses to the bones every frame. Both poses come from Target, which adds offsets to the
 * recorded rest pose and never to the bone's present one, so nothing accumulates from frame to
 * frame.
 */
#include "game/presentation/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Helper {

using Engine::Mathf::PI;

void CharacterMotion::Awake() {
    for (int i = 0; i < BoneCount; ++i)
        if (Engine::Node* bone = _bones[static_cast<size_t>(i)])
            _rest[static_cast<size_t>(i)] = {bone->LocalPosition(), bone->LocalEulerAngles().z, bone->LocalScale()};
}

void CharacterMotion::RemapReferences(const Engine::CloneMap& map) {
    for (Engine::Node*& bone : _bones) map.Remap(bone);
}

void CharacterMotion::SetMood(CharacterMood mood) {
    // Asking for the current mood again changes nothing, so repeated calls do not restart the
    // blend or the hop.
    if (mood == _mood) return;
    _previous = _mood;
    _mood = mood;
    _moodTime = 0;
}

CharacterMotion::Pose CharacterMotion::Target(int bone, CharacterMood mood, float t) const {
    Pose pose = _rest[static_cast<size_t>(bone)];
    // Left bones turn one way, right bones the mirror way.
    const float side = (bone == LeftArm || bone == LeftForeArm || bone == LeftUpLeg || bone == LeftLeg) ? 1.0f : -1.0f;
    switch (mood) {
    case CharacterMood::Idle: {
        const float breath = Breath();
        if (bone == Spine) pose.scale.y *= 1 + _breathDepth * breath;
        if (bone == Head) pose.position.y += 0.03f * breath;
        if (bone == LeftArm || bone == RightArm) pose.angle += side * (6 + 3 * breath);
        break;
    }
    case CharacterMood::Cheer: {
        // The absolute sine never goes below zero, so the hips bounce up from rest 2.2 times a
        // second: with t = 0.227 s the hop is near its top, at 0.455 s it is back down.
        const float hop = std::fabs(std::sin(PI * t * 2.2f));
        if (bone == Hips) pose.position.y += _hopHeight * hop;
        if (bone == LeftArm || bone == RightArm) pose.angle += side * (150 + 12 * std::sin(2 * PI * t * 1.6f));
        if (bone == LeftForeArm || bone == RightForeArm) pose.angle += side * 15;
        if (bone == LeftUpLeg || bone == RightUpLeg) pose.angle += side * 8 * hop;
        if (bone == Head) pose.angle += 6 * std::sin(2 * PI * t * 1.1f);
        break;
    }
    case CharacterMood::Slump:
        if (bone == Hips) pose.position.y -= 0.08f;
        if (bone == Spine) {
            pose.scale.y *= 0.92f;
            pose.angle += 6;
        }
        if (bone == Head) {
            pose.position.y -= 0.06f;
            pose.angle += 16;
        }
        if (bone == LeftArm || bone == RightArm) pose.angle += side * 2;
        if (bone == LeftForeArm || bone == RightForeArm) pose.angle -= side * 6;
        if (bone == LeftLeg || bone == RightLeg) pose.angle -= side * 6;
        break;
    }
    return pose;
}

float CharacterMotion::Breath() const {
    // Starts at 0, reaches 1 half way through the breath and returns. With 2.6 s a breath, 0.5 s
    // gives about 0.32, which rounds to the step 0.25. The lower limit of 0.1 s keeps a zero
    // duration from dividing by zero.
    const float breath = 0.5f - 0.5f * std::cos(2 * PI * _time / std::max(_breathSeconds, 0.1f));
    // In steps: the whole breath moves the drawn character by a pixel or two, so a smooth curve
    // would change the picture by a fraction of a pixel on every frame, and redraw it each time.
    return std::round(breath * BreathSteps) / BreathSteps;
}

void CharacterMotion::Update() {
    const float dt = Engine::Time::Delta();
    _time += dt;
    _moodTime += dt;
    const float blend = _blendSeconds > 0 ? Engine::Mathf::Clamp01(_moodTime / _blendSeconds) : 1.0f;
    // Breathing on a step already posed: the bones stay where they are (and are not news).
    const bool settled = blend >= 1 && _mood == CharacterMood::Idle;
    // Exact comparison works because Breath yields only multiples of a quarter, which a float
    // holds exactly.
    if (settled && _posedBreath == Breath()) return;
    // While blending or in another mood the marker is -1, which no breath equals, so the first
    // settled idle frame still writes its pose.
    _posedBreath = settled ? Breath() : -1;
    // Eases out, fast at first and slow at the end: a blend of 0.5 already gives 0.75.
    const float eased = 1 - (1 - blend) * (1 - blend);
    for (int i = 0; i < BoneCount; ++i) {
        Engine::Node* bone = _bones[static_cast<size_t>(i)];
        if (!bone) continue;
        const Pose from = Target(i, _previous, _moodTime);
        const Pose to = Target(i, _mood, _moodTime);
        bone->SetLocalPosition(Engine::Vector3::Lerp(from.position, to.position, eased));
        bone->SetLocalEulerAngles({0, 0, Engine::Mathf::Lerp(from.angle, to.angle, eased)});
        bone->SetLocalScale(Engine::Vector3::Lerp(from.scale, to.scale, eased));
    }
}

} // namespace Helper
