#pragma once

namespace Vantorel::LevelMap {

/// What finishing a level leads to. `Gift`: the next level starts with a gift.
enum class LevelPopup : int {
    None = 0,
    Gift = 1,
};

} // namespace Vantorel::LevelMap
