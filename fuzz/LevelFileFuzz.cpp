// Fuzz target of the level file parsers: any bytes, read both as a level list and as a layout,
// must give either a value or a fault with a line inside the text, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/flow/LevelLoader.h"

namespace {

int LinesIn(std::string_view text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + 1;
}

template <class T>
void CheckFault(const Vantorel::LevelMap::LevelFileResult<T>& result, std::string_view text) {
    if (result.Ok()) return;
    const auto& error = result.Error();
    if (error.Line < 1 || error.Line > LinesIn(text) || error.Fault.empty() || error.File.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Vantorel::LevelMap;
    const auto list = ParseLevelList(text, "levels.txt");
    CheckFault(list, text);
    if (list.Ok() &&
        (list.Value().Records.empty() || list.Value().SkipLevels >= static_cast<int>(list.Value().Records.size())))
        std::abort();
    const auto layout = ParseLayout(text, "01.txt");
    CheckFault(layout, text);
    if (layout.Ok()) {
        for (const LayoutCell& cell : layout.Value().Cells)
            if (cell.Column < 0 || cell.Column >= layout.Value().Columns || cell.Row < 0 ||
                cell.Row >= layout.Value().Rows)
                std::abort();
    }
    const auto relaxed = ParseLayout(text, "01.txt", {.Columns = 3, .MaxRows = 5, .RequireAnchor = false});
    CheckFault(relaxed, text);
    return 0;
}
