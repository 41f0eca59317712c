#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::Scripts {

/// The two currencies of the player's balance.
enum class CurrencyType : int {
    Coins = 0,
    Diamonds = 1,
};

} // namespace Vantorel::Scripts

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::Scripts::CurrencyType> {
    static constexpr int First = 0, Last = 1;
};
