#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine {

/// One argument of a composite format.
using FormatArg = std::variant<long long, double, std::string>;

/// Formats a composite format string: "{index[,alignment][:format]}" placeholders, "{{" and "}}"
/// for braces. Formats: "F2" fixed decimals, "N0" grouped thousands, "D3" and "00" zero-padded
/// digits, "0.0" and "#,##0.##" patterns, "P0" percent. An index without an argument is left
/// as written and logged once; nothing throws.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);

namespace detail {
template <class T>
FormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return std::string(value ? "True" : "False");
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return static_cast<long long>(value);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(value);
    else return std::string(std::string_view(value));
}
} // namespace detail

/// `Format("{0}d {1}h", days, hours)`, with the rules of `FormatComposite`.
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, {detail::ToFormatArg(args)...});
}

} // namespace Engine
