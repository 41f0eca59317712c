#pragma once

namespace Master {

/// The kinds of reward that fly to a HUD counter or drop on the board.
enum class LootType : int {
    Coins = 0,
    Diamonds = 1,
    Stars = 2,
};

} // namespace Master
