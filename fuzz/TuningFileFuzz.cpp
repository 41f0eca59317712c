// Fuzz target of the tuning file parser: any bytes must give either a tuning or a fault with a
// line inside the text (or 0 for none), never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/scene/GameTuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = ParseTuning(text, "tuning.txt");
    if (result.Ok()) return 0;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const auto& error = result.Error();
    if (error.Line < 1 || error.Line > lines || error.Fault.empty()) std::abort();
    return 0;
}
