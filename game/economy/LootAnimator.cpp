/*
 * Flies one loot image between a scattered start point and its counter, one step per frame. A
 * single progress value, taken from the curve, drives both position and scale, and reversing the
 * flight only inverts that value.
 */
#include "game/economy/LootAnimator.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/Audio.h"
#include "game/presentation/GameUtils.h"

namespace Master {

Engine::Sequence LootAnimator::AnimateLoot(Engine::Image* image, Engine::Vector3 anchoredPosition,
                                           bool isReversed) const {
    image->SetPicture(_sprite);
    Engine::Node& node = image->GetNode();
    auto* rect = node.GetComponent<Engine::RectTransform>();

    // The counter is looked up once: a flight does not chase a counter that moves meanwhile.
    Engine::Vector3 target = anchoredPosition;
    if (_target && Helper::GameUtils::Instance)
        target = Helper::GameUtils::Instance->WorldToCanvasPosition(_target->GetNode().Position());
    const Engine::Vector3 spread = Engine::Random::InsideUnitSphere();
    // With a randomness of 50 and a spread.x of 0.5, an x of 200 becomes 225. The sphere's z is
    // ignored, as the flight is flat.
    const Engine::Vector3 start{anchoredPosition.x + _positionRandomness * spread.x,
                                anchoredPosition.y + _positionRandomness * spread.y, anchoredPosition.z};
    const Engine::Vector3 startScale = node.LocalScale();
    float elapsed = 0;

    // A `_duration` of 0 skips the loop, so the division below never sees zero; the image then
    // stays put and only the sound plays.
    while (elapsed < _duration) {
        elapsed += Engine::Time::Delta();
        float a = _curve.Evaluate(elapsed / _duration);
        if (isReversed) a = 1 - a;
        // Clamping follows the inversion, so a curve that overshoots to 1.2 gives -0.2 when
        // reversed and is held at 0.
        a = Engine::Mathf::Clamp01(a);
        if (rect) rect->SetAnchoredPosition({start.x + (target.x - start.x) * a, start.y + (target.y - start.y) * a});
        node.SetLocalScale(startScale + _scaleOffset * a);
        co_await Engine::NextFrame{};
    }
    Audio::PlaySound(_sound);
}

} // namespace Master
