#pragma once

namespace Vantorel::LevelMap {

/// The look of a level on the level strip: its icon and colour.
enum class LevelType : int {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

} // namespace Vantorel::LevelMap
