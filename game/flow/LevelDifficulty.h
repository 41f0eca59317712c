#pragma once

namespace Vantorel::LevelMap {

/// How hard a level's goals are: the challenge scales its targets by it.
enum class LevelDifficulty : int {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

} // namespace Vantorel::LevelMap
