#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::Gift {

/// The currency a gift gives; also the index of the icon shown on the gift panel.
enum class GiftType : int {
    Coins = 0,
    Diamonds = 1,
};

} // namespace Vantorel::Gift

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::Gift::GiftType> {
    static constexpr int First = 0, Last = 1;
};
