/*
 * Scales the node from _from up to 1 on unscaled time, starting over at each enable; a negative
 * _elapsed marks rest, so Update returns at once until the next enable.
 */
#include "app/scene/PopIn.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void PopIn::OnEnable() {
    _elapsed = 0;
    GetNode().SetLocalScale({_from, _from, 1});
}

void PopIn::Update() {
    if (_elapsed < 0) return;
    _elapsed += Engine::Time::UnscaledDelta();
    // Zero or negative _seconds skips the division and reaches full size on the first update.
    const float t = _seconds > 0 ? Engine::Mathf::Clamp01(_elapsed / _seconds) : 1;
    // Ease out: fast at first, settling at full size.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    // With _from 0.94 and t 0.5, eased is 0.875 and the scale 0.9925.
    const float s = _from + (1 - _from) * eased;
    GetNode().SetLocalScale({s, s, 1});
    if (t >= 1) _elapsed = -1;
}
