#pragma once
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/economy/LootType.h"
#include "game/economy/TextType.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Image;
class ParticleSystem;
class RectTransform;
} // namespace Engine

namespace Master {

/// How one kind of loot looks (authored record, one per `LootType`, held by the
/// `LootManager`): the burst and floating text of a drop, and the picture, target counter,
/// flight time, easing, spread, growth and arrival sound of a flight.
struct LootAnimator {
    /// The kind this record serves.
    LootType _type = LootType::Coins;
    /// Style of the floating amount of a drop.
    Master::TextType _textType = Master::TextType::Normal;
    /// The burst of a drop (a template).
    Engine::ParticleSystem* _particles = nullptr;
    /// Picture name put on each flying image.
    std::string _sprite;
    /// The HUD counter icon that flights go to.
    Engine::RectTransform* _target = nullptr;
    /// Time of one flight, seconds of game time.
    float _duration = 1;
    /// Radius of the random spread around a flight's start point, canvas units.
    float _positionRandomness = 50;
    /// Progress of a flight over its time.
    Engine::AnimationCurve _curve;
    /// Added to the image's scale at full progress.
    Engine::Vector3 _scaleOffset;
    /// Played when a flight ends.
    SimpleSound _sound;

    /// The kind this record serves.
    LootType Type() const { return _type; }
    /// Style of the floating amount of a drop.
    Master::TextType TextType() const { return _textType; }
    /// The burst template of a drop.
    Engine::ParticleSystem* Particles() const { return _particles; }

    /// Moves one image from a random point around anchoredPosition (canvas position) to the
    /// counter `_target`, growing by `_scaleOffset`; reversed, from the counter at full size
    /// to that point at the image's own size. Plays `_sound` at the end. The record, the image
    /// and the canvas helper must outlive the sequence (the manager runs it).
    Engine::Sequence AnimateLoot(Engine::Image* image, Engine::Vector3 anchoredPosition, bool isReversed) const;
};

} // namespace Master
