#include "engine/core/Format.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::string Group(const std::string& digits) {
    // digits: an optional sign then decimal digits.
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::string out = digits.substr(0, start);
    size_t n = digits.size() - start;
    for (size_t i = 0; i < n; ++i) {
        out += digits[start + i];
        size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string Fixed(double v, int decimals, bool grouped) {
    std::string s = fmt::format("{:.{}f}", v, decimals);
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // A value that rounds to zero shows no sign.
        bool allZero = s.find_first_not_of("-0.") == std::string::npos;
        if (allZero) s.erase(0, 1);
    }
    if (!grouped) return s;
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    return Group(whole) + (dot == std::string::npos ? "" : s.substr(dot));
}

// Custom numeric patterns such as "00", "0.0", "#,##0.##".
std::string Pattern(double v, std::string_view pattern) {
    size_t dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minWhole = 0;
    bool grouped = false;
    for (char c : whole) {
        if (c == '0') ++minWhole;
        if (c == ',') grouped = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : frac) {
        if (c == '0') ++minFrac, ++maxFrac;
        if (c == '#') ++maxFrac;
    }
    std::string s = fmt::format("{:.{}f}", std::fabs(v), maxFrac);
    size_t sdot = s.find('.');
    std::string w = s.substr(0, sdot);
    std::string f = sdot == std::string::npos ? "" : s.substr(sdot + 1);
    while (static_cast<int>(f.size()) > minFrac && !f.empty() && f.back() == '0') f.pop_back();
    if (w == "0" && minWhole == 0) w.clear();
    while (static_cast<int>(w.size()) < minWhole) w.insert(w.begin(), '0');
    if (grouped) w = Group(w);
    bool negative = v < 0 && (w.find_first_not_of("0,") != std::string::npos || f.find_first_not_of('0') != std::string::npos);
    std::string out = (negative ? "-" : "") + w;
    if (!f.empty()) out += "." + f;
    if (out.empty()) out = "0";
    return out;
}

std::string FormatOne(const FormatArg& arg, std::string_view specifier) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    bool isInt = std::holds_alternative<long long>(arg);
    double v = isInt ? static_cast<double>(std::get<long long>(arg)) : std::get<double>(arg);
    long long i = isInt ? std::get<long long>(arg) : static_cast<long long>(std::llround(v));
    if (specifier.empty()) return isInt ? fmt::format("{}", i) : fmt::format("{}", v);
    char kind = static_cast<char>(specifier[0] & ~0x20); // upper case
    bool standard = (kind == 'F' || kind == 'N' || kind == 'D' || kind == 'P') &&
                    specifier.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    if (standard) {
        int digits = specifier.size() > 1 ? std::atoi(std::string(specifier.substr(1)).c_str()) : -1;
        switch (kind) {
        case 'F': return Fixed(v, digits < 0 ? 2 : digits, false);
        case 'N': return Fixed(v, digits < 0 ? 2 : digits, true);
        case 'P': return Fixed(v * 100.0, digits < 0 ? 2 : digits, false) + " %";
        case 'D': {
            std::string s = fmt::format("{}", i < 0 ? -i : i);
            while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
            return (i < 0 ? "-" : "") + s;
        }
        default: break;
        }
    }
    return Pattern(v, specifier);
}

} // namespace

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    std::vector<const FormatArg*> list;
    for (const auto& a : args) list.push_back(&a);
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view specifier;
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            specifier = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            align = std::atoi(std::string(item.substr(comma + 1)).c_str());
            item = item.substr(0, comma);
        }
        int index = item.empty() ? -1 : std::atoi(std::string(item).c_str());
        if (index < 0 || index >= static_cast<int>(list.size()) ||
            item.find_first_not_of(" 0123456789") != std::string_view::npos) {
            Log::Warning(fmt::format("Format: no argument for \"{{{}}}\" in \"{}\"", item, format));
            out += format.substr(i, close - i + 1);
            i = close;
            continue;
        }
        std::string piece = FormatOne(*list[static_cast<size_t>(index)], specifier);
        int width = std::abs(align);
        if (static_cast<int>(piece.size()) < width) {
            std::string pad(static_cast<size_t>(width) - piece.size(), ' ');
            piece = align > 0 ? pad + piece : piece + pad;
        }
        out += piece;
        i = close;
    }
    return out;
}

} // namespace Engine
