#pragma once

namespace Vantorel::Scripts {

/// The two currencies of the player's balance.
enum class CurrencyType : int {
    Coins = 0,
    Diamonds = 1,
};

} // namespace Vantorel::Scripts
