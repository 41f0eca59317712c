#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// How a label's text fits its rectangle: the lines it is drawn in and the font size.
struct FittedText {
    std::vector<std::string> Lines;
    int Size = 0;
    bool operator==(const FittedText&) const = default;
};

/// Width in pixels of text drawn at a font size in pixels.
using TextMeasure = std::function<int(std::string_view text, int size)>;

/// Fits text into a box of width x height pixels, starting at font size (pixels): on one line
/// when it fits; else broken into lines at spaces (never inside a word; a newline always
/// breaks) when the lines fit the width and their height (lineHeight times the size each) the
/// box; else the same at the next smaller size, down to 1. At size 1 it gives up and keeps the
/// lines it has. Pure: measure says how wide a piece of text is.
FittedText FitText(std::string_view text, float width, float height, int size, const TextMeasure& measure,
                   float lineHeight = 1.17f);

} // namespace Engine
