#include "engine/ui/TextFit.h"

#include <algorithm>

namespace Engine {

namespace {

// The words of one paragraph (no newline), empty ones (double spaces) dropped.
std::vector<std::string_view> Words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        if (end > start) words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Lines of text at size, each as wide as width allows, broken at spaces only; false when a
// single word is wider than width.
bool Wrap(std::string_view text, float width, int size, const TextMeasure& measure, std::vector<std::string>& lines) {
    lines.clear();
    bool fits = true;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        for (std::string_view word : Words(text.substr(start, end - start))) {
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (line.empty() || static_cast<float>(measure(longer, size)) <= width) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
            if (static_cast<float>(measure(word, size)) > width) fits = false;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return fits;
}

} // namespace

FittedText FitText(std::string_view text, float width, float height, int size, const TextMeasure& measure,
                   float lineHeight) {
    FittedText fitted;
    size = std::max(1, size);
    const bool hardBreaks = text.find('\n') != std::string_view::npos;
    for (int s = size; s >= 1; --s) {
        fitted.Size = s;
        // The whole text on one line, as it is written.
        if (!hardBreaks && static_cast<float>(measure(text, s)) <= width) {
            fitted.Lines = {std::string(text)};
            return fitted;
        }
        const bool wordsFit = Wrap(text, width, s, measure, fitted.Lines);
        const float tall = static_cast<float>(fitted.Lines.size()) * static_cast<float>(s) * lineHeight;
        if (wordsFit && (fitted.Lines.size() == 1 || tall <= height)) return fitted;
    }
    return fitted;
}

} // namespace Engine
