#pragma once
#include "game/presentation/EnumTraits.h"

namespace Master {

/// The look of a shop item; the number is also the index of its state look under `_states`.
enum class ItemState : int {
    /// The player's level is below the item's level; not pressable.
    Locked = 0,
    /// Level reached, not bought; pressable only while the currency covers the price.
    Available = 1,
    /// Bought, not selected; pressable.
    Open = 2,
    /// The selected item of its kind; not pressable.
    Selected = 3,
};

} // namespace Master

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Master::ItemState> {
    static constexpr int First = 0, Last = 3;
};
