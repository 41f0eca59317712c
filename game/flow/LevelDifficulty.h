#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::LevelMap {

/// How hard a level's goals are: the challenge scales its targets by it.
enum class LevelDifficulty : int {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

} // namespace Vantorel::LevelMap

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::LevelMap::LevelDifficulty> {
    static constexpr int First = 0, Last = 2;
};
