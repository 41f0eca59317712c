#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The platform log: plain lines, to standard error unless a sink captures them.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    /// Writes one line. Safe to call from anywhere on the main thread.
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(Level level, std::string_view line);

    /// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

/// Captures every log line while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    /// Whether some captured line equals line exactly.
    bool Contains(std::string_view line) const;
    /// How many captured lines equal line exactly.
    int Count(std::string_view line) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    Log::Sink _previous;
};

} // namespace Engine
