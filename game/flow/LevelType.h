#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::LevelMap {

/// The look of a level on the level strip: its icon and colour.
enum class LevelType : int {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

} // namespace Vantorel::LevelMap

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::LevelMap::LevelType> {
    static constexpr int First = 0, Last = 2;
};
