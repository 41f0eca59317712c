/*
 * Sends log lines to one replaceable sink, or to standard error when none is set. The level
 * helpers all go through Write. LogCapture swaps in its own sink and puts the previous one back
 * when destroyed, so nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
} // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](Log::Level, std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(_lines.begin(), _lines.end(), line));
}

} // namespace Engine
