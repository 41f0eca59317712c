#pragma once
#include "engine/core/Math.h"
#include "game/economy/GiftType.h"

namespace Vantorel::Gift {

/// One kind of gift: which currency it gives and how its amount grows with the level. A plain
/// authored record; every field defaults to zero.
struct GiftItem {
    /// The currency given; also the index of the icon child shown on the gift panel.
    GiftType _type = GiftType::Coins;
    /// The amount is always a multiple of this.
    int _multiplier = 0;
    /// The base amount is drawn uniformly from [x, y].
    Engine::Vector2 _value;
    /// The amount before the multiple is limited to [x, y].
    Engine::Vector2 _limit;
    /// The level bonus applies while the level number is below this.
    int _extraMinLevel = 0;
    /// Level bonus: x per level, at most y.
    Engine::Vector2 _extraPerLevel;

    GiftType Type() const { return _type; }

    /// The amount for a stored level (from 0): a draw in `_value`, plus the level bonus below
    /// `_extraMinLevel`, limited to `_limit`, rounded down and times `_multiplier`.
    int GetValue(int level) const;
};

} // namespace Vantorel::Gift
