#pragma once
#include <cstdint>

#include "game/presentation/EnumTraits.h"

/// The colour of a bubble or a shape cell. The number indexes every per-colour table of the
/// game: the colour materials, the builder's bubble templates and the challenge's goal slots.
enum class BubbleColor : int {
    None = 0, ///< the neutral look of an inactive bubble and of a shadow shape's cells
    Blue = 1,
    Yellow = 2,
    Red = 3,
    Green = 4,
    Pink = 5,
    Cyan = 6,
};

/// How many `BubbleColor` values there are (None included): the size of per-colour tables.
inline constexpr int BubbleColorCount = 7;

/// The numeric value of a colour, for indexing per-colour tables.
constexpr int ToIndex(BubbleColor color) { return static_cast<int>(color); }

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<BubbleColor> {
    static constexpr int First = 0, Last = BubbleColorCount - 1;
};
