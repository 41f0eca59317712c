#pragma once
#include "game/presentation/EnumTraits.h"

namespace Vantorel::Ranks {

/// The player's XP rank. The value is what is stored under "Rank"; the rank's visible name is
/// the name of its rank display's node, never the enumerator's.
enum class Rank : int {
    Rank1 = 0,
    Rank2 = 1,
    Rank3 = 2,
    Rank4 = 3,
    Rank5 = 4,
    Rank6 = 5,
    Rank7 = 6,
};

} // namespace Vantorel::Ranks

template <>
struct Helper::EnumTraits<Vantorel::Ranks::Rank> {
    static constexpr int First = 0, Last = 6;
};
