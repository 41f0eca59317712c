#pragma once
#include "engine/core/Math.h"

/// Authored tuning of one colour slot's goal. A 2D vector (x, y) is a range or a pair.
struct ChallengeRange {
    /// The base target is drawn from [x, y]; y is also the upper end of the capped redraw.
    Engine::Vector2 LimitRange;
    /// A factor drawn from [x, y], times the layout's count for the slot, is added.
    Engine::Vector2 CountMultiplier;
    /// The level bonus applies while the level number is below this value.
    int ExtraStartingLevel = 0;
    /// Level bonus: x per level, at most y.
    Engine::Vector2 ExtraPerLevel;
    /// Cap: a value above x is redrawn from [x, `LimitRange`.y]; y is not read.
    Engine::Vector2 MaxLimit;
};
