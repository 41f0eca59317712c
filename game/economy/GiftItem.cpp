#include "game/economy/GiftItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace Vantorel::Gift {

int GiftItem::GetValue(int level) const {
    float v = Engine::Random::Range(_value.x, _value.y);
    // Below the level, not from it: at `_extraMinLevel` the bonus is already gone.
    if (level < _extraMinLevel) v += std::min(_extraPerLevel.x * static_cast<float>(level), _extraPerLevel.y);
    if (v < _limit.x)
        v = _limit.x;
    else if (v > _limit.y)
        v = _limit.y;
    // Rounded down before the multiple: 7.9 in tens is 70.
    return _multiplier * static_cast<int>(std::floor(v));
}

} // namespace Vantorel::Gift
