#pragma once

namespace Master {

/// The style of a floating text; each style is one `TextAnimator` record of the `TextManager`.
enum class TextType : int {
    Normal = 0,
    Damage = 1,
    Coins = 2,
    Love = 3,
    Diamonds = 4,
    Player = 5,
};

} // namespace Master
