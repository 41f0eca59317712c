#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::LevelMap {

/// What finishing a level leads to. `Gift`: the next level starts with a gift.
enum class LevelPopup : int {
    None = 0,
    Gift = 1,
};

} // namespace Vantorel::LevelMap

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::LevelMap::LevelPopup> {
    static constexpr int First = 0, Last = 1;
};
