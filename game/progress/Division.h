#pragma once
#include <string_view>

#include "game/presentation/EnumTraits.h"

namespace Vantorel::Ranks {

/// A division inside a rank: a player enters a rank at `V` and leaves it after `I`. The value is
/// what is stored under "Division"; the name is shown on screen and names the division marks.
enum class Division : int {
    V = 0,
    IV = 1,
    III = 2,
    II = 3,
    I = 4,
};

/// The shown name of a division: "V", "IV", "III", "II" or "I"; "" for a value outside the enum.
constexpr std::string_view DivisionName(Division division) {
    switch (division) {
    case Division::V: return "V";
    case Division::IV: return "IV";
    case Division::III: return "III";
    case Division::II: return "II";
    case Division::I: return "I";
    }
    return "";
}

} // namespace Vantorel::Ranks

template <>
struct Helper::EnumTraits<Vantorel::Ranks::Division> {
    static constexpr int First = 0, Last = 4;
};
