#pragma once
#include "game/presentation/EnumTraits.h"
#include <string_view>

namespace Master {

/// The four kinds of shop item. Each name is also the stored key of the selected item index.
enum class ItemType : int {
    Outfit = 0,
    Hat = 1,
    Color = 2,
    Rocket = 3,
};

/// The value's name ("Outfit", "Hat", "Color", "Rocket"); empty for a value outside the enum.
constexpr std::string_view ItemTypeName(ItemType type) {
    switch (type) {
    case ItemType::Outfit: return "Outfit";
    case ItemType::Hat: return "Hat";
    case ItemType::Color: return "Color";
    case ItemType::Rocket: return "Rocket";
    }
    return {};
}

} // namespace Master

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Master::ItemType> {
    static constexpr int First = 0, Last = 3;
};
