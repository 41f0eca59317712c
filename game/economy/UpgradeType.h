#pragma once
#include <string_view>

#include "game/presentation/EnumTraits.h"

namespace Vantorel::Scripts {

/// What an upgrade changes in play, applied at the start of every level. The value of an
/// upgrade level is in percent (points for the chances).
enum class UpgradeType : int {
    /// Changes nothing.
    None = 0,
    /// Adds its value, in percent points, to the board's chance of coins for a goal bubble.
    CoinChance = 1,
    /// Its value in percent more coins from every coin drop.
    CoinAmount = 2,
    /// Its value, in percent points, is the chance that a coin drop brings a diamond too.
    DiamondChance = 3,
};

} // namespace Vantorel::Scripts

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::Scripts::UpgradeType> {
    static constexpr int First = 0, Last = 3;
};
