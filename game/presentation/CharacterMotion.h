#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Node;
}

namespace Helper {

/// The character's moods: breathing while the level is played, cheering after a win, slumping
/// after a loss.
enum class CharacterMood : std::uint8_t { Idle, Cheer, Slump };

/// Moves the character's rig by simple turns, shifts and stretches of its bones: a slow breath
/// while idle, a hop with raised arms on a win, a sagging pose on a loss. The bones are the
/// rig's eleven (pelvis, spine, head, arms, elbows, hips and knees), each optional; their poses
/// are taken as the rest pose when the component wakes.
class CharacterMotion : public Engine::Behaviour<CharacterMotion> {
public:
    /// The bones, in this order: pelvis, middle spine, head, left arm, left elbow, right arm,
    /// right elbow, left hip, left knee, right hip, right knee. The character's left is on the
    /// viewer's right (+x): it faces the player.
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
        BoneCount
    };

    // Authored.
    std::array<Engine::Node*, BoneCount> _bones{};
    /// Seconds of one breath.
    float _breathSeconds = 2.6f;
    /// How much the torso stretches at the top of a breath (share of its height).
    float _breathDepth = 0.035f;
    /// Height of a cheering hop, world units.
    float _hopHeight = 0.28f;
    /// Seconds to take on a new mood's pose.
    float _blendSeconds = 0.25f;

    CharacterMood Mood() const { return _mood; }
    /// Hops with its arms up (a won level).
    void Cheer() { SetMood(CharacterMood::Cheer); }
    /// Sags, head and arms down (a lost level).
    void Slump() { SetMood(CharacterMood::Slump); }
    /// Back to breathing.
    void Idle() { SetMood(CharacterMood::Idle); }

    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    struct Pose {
        Engine::Vector3 position;
        float angle = 0; // degrees about z
        Engine::Vector3 scale{1, 1, 1};
    };
    void SetMood(CharacterMood mood);
    /// The pose of bone in mood at time t (seconds in the mood).
    Pose Target(int bone, CharacterMood mood, float t) const;
    /// How far the idle breath is now, 0 (out) to 1 (in), in steps of 1 / BreathSteps.
    float Breath() const;
    static constexpr float BreathSteps = 4;

    std::array<Pose, BoneCount> _rest{};
    CharacterMood _mood = CharacterMood::Idle;
    CharacterMood _previous = CharacterMood::Idle;
    float _time = 0;
    float _moodTime = 0;
    // The breath the settled idle pose was last set for (-1: none).
    float _posedBreath = -1;
};

} // namespace Helper
