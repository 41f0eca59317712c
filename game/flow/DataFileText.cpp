/*
 * Reads a data file under a size limit and cuts its text into lines and words. `Trim`, `Words` and
 * `LineReader` return views into the caller's text, which must outlive them and stay unchanged.
 */
#include "game/flow/DataFileText.h"

#include <fstream>

namespace Vantorel::LevelMap::DataText {

std::string ReadFile(const std::filesystem::path& path, std::string& text, std::uintmax_t maxBytes,
                     std::string_view what) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A status that could not be determined also counts as not existing here.
    if (!std::filesystem::exists(status)) return "cannot be read";
    if (std::filesystem::is_directory(status)) return "is a folder, not a file";
    if (!std::filesystem::is_regular_file(status)) return "is not a plain file (a pipe, a device or the like)";
    constexpr std::uintmax_t MiB = 1024 * 1024;
    const std::string limit =
        maxBytes % MiB == 0 ? std::to_string(maxBytes / MiB) + " MiB" : std::to_string(maxBytes) + " bytes";
    const std::string tooLarge = "is larger than " + limit + ", the most " + std::string(what) + " may hold";
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // An early refusal only; if the size is unknown, the loop below still enforces the limit.
    if (!error && size > maxBytes) return tooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    text.clear();
    if (!error) text.reserve(static_cast<size_t>(size));
    // By pieces, and no further than one byte past the limit.
    char piece[16384];
    // A file of exactly maxBytes needs one more pass to meet its end. After a failure text may
    // hold a partial read, so use it only when the result is empty.
    while (text.size() <= maxBytes) {
        in.read(piece, sizeof piece);
        text.append(piece, static_cast<size_t>(in.gcount()));
        // Tested after the append, because the last short piece arrives together with the
        // end-of-file state.
        if (!in) break;
    }
    if (in.bad()) return "cannot be read";
    if (text.size() > maxBytes) return tooLarge;
    return {};
}

std::string_view Trim(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    size_t e = s.size();
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// A '\r' is not a separator here, so trim the line first.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > b) words.push_back(s.substr(b, i - b));
    }
    return words;
}

std::string Quote(std::string_view s) {
    // Faults quote what the file said; keep them printable and short.
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (s.size() > 40) out += "...";
    return out + "\"";
}

bool LineReader::Next(std::string_view& line) {
    // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" three.
    if (_pos >= _text.size()) return false;
    size_t end = _text.find('\n', _pos);
    if (end == std::string_view::npos) end = _text.size();
    // The '\r' of a "\r\n" ending stays on the line, for `Trim` to remove.
    line = _text.substr(_pos, end - _pos);
    _pos = end + 1;
    ++_line;
    return true;
}

} // namespace Vantorel::LevelMap::DataText
