#pragma once
#include "game/presentation/EnumTraits.h"
#include <string_view>

namespace Vantorel::Scripts {

/// The three player switches. Each value's name is its stored key (1 on, 0 off).
enum class Setting : int {
    Music = 0,
    Sound = 1,
    Haptics = 2,
};

/// The stored key of a switch: "Music", "Sound" or "Haptics"; empty outside the enum.
constexpr std::string_view SettingName(Setting setting) {
    switch (setting) {
    case Setting::Music: return "Music";
    case Setting::Sound: return "Sound";
    case Setting::Haptics: return "Haptics";
    }
    return {};
}

} // namespace Vantorel::Scripts

/// Every value, for `Helper::Utils::GetEnums`.
template <>
struct Helper::EnumTraits<Vantorel::Scripts::Setting> {
    static constexpr int First = 0, Last = 2;
};
