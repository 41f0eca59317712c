#pragma once
// What the game's data files (the level files and the tuning file) share: reading a file
// safely, walking its lines, splitting words, reading numbers, and quoting in faults.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Vantorel::LevelMap::DataText {

/// Reads a data file whole into text; returns what is wrong with it in plain words ("cannot be
/// read", "is a folder, not a file", "is larger than 1 MiB, the most <what> may hold", ...), or
/// "" when it was read. Only a plain file of at most maxBytes is read; the file's kind is looked at before it is opened (opening a pipe would
/// wait for a writer), and a file that grows while it is read is still cut at the limit.
std::string ReadFile(const std::filesystem::path& path, std::string& text, std::uintmax_t maxBytes,
                     std::string_view what);

/// s without leading and trailing blanks (spaces, tabs, carriage returns).
std::string_view Trim(std::string_view s);

/// The words of s, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view s);

/// What a file said, quoted for a fault: printable characters only, at most 40 of them.
std::string Quote(std::string_view s);

/// std::from_chars, also for floating point where the standard library lacks it (libc++ 13, the
/// web build): strtod on a copy, held to what from_chars takes (no leading blank, no hex, no
/// nan or inf words).
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(first, last);
        if (text.empty() || text.find_first_of(" \t\n\r\f\vxXnNiI") != std::string::npos)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        const double parsed = std::strtod(text.c_str(), &end);
        const char* ptr = first + (end - text.c_str());
        if (ptr == first) return {first, std::errc::invalid_argument};
        if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
        value = static_cast<T>(parsed);
        return {ptr, std::errc()};
    } else
#endif
        return std::from_chars(first, last, value);
}

/// Reads a whole word as a number: one optional plus sign ("+5" is 5, "+-5" is not a number);
/// for floating point, not a NaN or an infinity. False when the word is not such a number.
template <class T>
bool ParseNumber(std::string_view word, T& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    }
    auto [ptr, ec] = FromChars(first, last, value);
    if constexpr (std::is_floating_point_v<T>)
        if (ec == std::errc() && !(value == value && value - value == 0)) return false;
    return ec == std::errc() && ptr == last && first != last;
}

/// Walks text line by line, counting lines from 1; accepts "\n" and "\r\n" endings.
class LineReader {
public:
    explicit LineReader(std::string_view text) : _text(text) {}
    /// The next line (without its ending) into line; false after the last.
    bool Next(std::string_view& line);
    /// The number of the line Next gave last.
    int Line() const { return _line; }

private:
    std::string_view _text;
    size_t _pos = 0;
    int _line = 0;
};

} // namespace Vantorel::LevelMap::DataText
