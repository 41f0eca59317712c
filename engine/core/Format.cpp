/*
 * Fills numbered placeholders in a text with numbers or strings. FormatComposite scans left to
 * right, copies plain characters, and splits each placeholder into an index and a pattern.
 * FormatOne picks the rendering from the argument's type and the pattern, and returns nothing for
 * a pair it cannot render. That empty result, like an index without an argument, makes
 * FormatComposite log a warning and keep the placeholder as written.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

double AsDouble(const FormatArg& arg) {
    if (const auto* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
    // std::get throws for a string, so strings must be dealt with before this call, as FormatOne
    // does.
    return std::get<double>(arg);
}

// "F<digits>": fixed decimals.
std::string Fixed(const FormatArg& arg, int decimals) {
    std::string s = fmt::format("{:.{}f}", AsDouble(arg), decimals);
    // A value that rounds to zero shows no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// "00": the value rounded to a whole number, zero-padded to width digits, the sign in front.
std::string Padded(const FormatArg& arg, int width) {
    const long long* whole = std::get_if<long long>(&arg);
    // A double rounds with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const long long value = whole ? *whole : std::llround(AsDouble(arg));
    // Negating after the cast to unsigned gives the right magnitude even for the lowest long long.
    // The width counts digits only, so -5 under "00" becomes "-05".
    const std::string digits = fmt::format(
        "{:0{}}", value < 0 ? -static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value), width);
    return (value < 0 ? "-" : "") + digits;
}

// One argument under a format; nothing for a format the game's texts do not use.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view pattern) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        if (pattern.empty()) return *text;
        return std::nullopt;
    }
    if (pattern.empty()) {
        if (const auto* i = std::get_if<long long>(&arg)) return fmt::format("{}", *i);
        return fmt::format("{}", std::get<double>(arg));
    }
    // One or two digits must follow the letter: "F2" and "F10" pass, "F" and "F100" do not.
    const bool digitsAfter = pattern.size() > 1 && pattern.size() <= 3 &&
                             pattern.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if ((pattern[0] == 'F' || pattern[0] == 'f') && digitsAfter)
        return Fixed(arg, std::atoi(std::string(pattern.substr(1)).c_str()));
    // Empty patterns returned above, so the width is at least 1; 7 under "000" gives "007".
    if (pattern.size() <= 20 && pattern.find_first_not_of('0') == std::string_view::npos)
        return Padded(arg, static_cast<int>(pattern.size()));
    return std::nullopt;
}

} // namespace

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    const std::vector<const FormatArg*> list = [&] {
        std::vector<const FormatArg*> out;
        for (const auto& a : args) out.push_back(&a);
        return out;
    }();
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are taken before placeholders, so "{{0}}" comes out as "{0}" and uses no
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        // Without a closing brace the rest is copied as it stands, with no warning.
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        const std::string_view whole = format.substr(i, close - i + 1);
        // For "{1:00}" the item starts as "1:00", then splits at the first colon into index "1"
        // and pattern "00".
        std::string_view item = format.substr(i + 1, close - i - 1), pattern;
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            pattern = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        const bool index =
            !item.empty() && item.size() <= 3 && item.find_first_not_of("0123456789") == std::string_view::npos;
        // Three digits at most keep atoi from overflowing. Anything that is not an index becomes
        // list.size(), which fails the test below just as an index too high does.
        const size_t at = index ? static_cast<size_t>(std::atoi(std::string(item).c_str())) : list.size();
        std::optional<std::string> piece;
        if (at < list.size()) piece = FormatOne(*list[at], pattern);
        if (!piece) {
            Log::Warning(fmt::format("Format: nothing to put in \"{}\" of \"{}\"", whole, format));
            piece = std::string(whole);
        }
        out += *piece;
        // Leaves i on the closing brace; the loop's own step moves past it.
        i = close;
    }
    return out;
}

} // namespace Engine
