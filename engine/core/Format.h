#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine {

/// One argument of a composite format.
using FormatArg = std::variant<long long, double, std::string>;

/// Formats a composite format string, as the game's texts write them: "{index}" placeholders,
/// optionally "{index:F2}" (fixed decimals; a value that rounds to zero shows no sign) or
/// "{index:00}" (an integer zero-padded to as many digits as there are zeros); "{{" and "}}"
/// for braces. A placeholder without an argument, or with another format, is left as written
/// and logged; nothing throws.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);

namespace detail {
template <class T>
FormatArg ToFormatArg(const T& value) {
    static_assert(!std::is_same_v<T, bool>, "a bool has no text of its own in the game's texts");
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<long long>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else
        return std::string(std::string_view(value));
}
} // namespace detail

/// `Format("{0}d {1}h", days, hours)`, with the rules of `FormatComposite`.
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, {detail::ToFormatArg(args)...});
}

} // namespace Engine
