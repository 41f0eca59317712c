#include "app/CommandLine.h"

#include <charconv>

namespace {

bool ReadInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

} // namespace

const char* UsageText() {
    return "usage: popgrid [options]\n"
           "  (no options)                 play in a window\n"
           "  --headless --bot             let the bot play without a window\n"
           "      --levels N               levels to play (default 10)\n"
           "      --seed S                 seed of the game and the bot (default 1)\n"
           "      --report FILE            write a JSON report of the run\n"
           "  --screenshot FILE.png        draw the game into a PNG without a window\n"
           "      --size WxH               frame size in pixels (default 540x960)\n"
           "      --frames N               frames to run first (default 120)\n"
           "      --bot                    let the bot play meanwhile\n"
           "  --data DIR                   data folder holding levels/levels.txt and tuning.txt\n"
           "  --verbose                    show the game's log lines\n"
           "  --bot                        (window) let the bot play in the window\n"
           "  --quit-after N               (window) quit after N frames and print timings\n"
           "The save lives in $POPGRID_SAVE_DIR when it is set.\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            cl.Help = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--bot") {
            cl.WithBot = true;
        } else if (a == "--verbose") {
            cl.Verbose = true;
        } else if (a == "--levels" || a == "--frames" || a == "--seed" || a == "--quit-after") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            const long long high = a == "--seed" ? 0xFFFFFFFFll : 1000000000ll;
            const long long low = a == "--frames" || a == "--seed" ? 0 : 1;
            if (!ReadInt(*v, low, high, n)) {
                error = a + ": '" + *v + "' is not a number in [" + std::to_string(low) + ", " + std::to_string(high) + "]";
                return std::nullopt;
            }
            if (a == "--levels") cl.Levels = static_cast<int>(n);
            if (a == "--frames") cl.Frames = static_cast<int>(n);
            if (a == "--seed") cl.Seed = static_cast<std::uint32_t>(n);
            if (a == "--quit-after") cl.QuitAfter = static_cast<int>(n);
        } else if (a == "--report") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            cl.ReportFile = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            cl.ScreenshotFile = *v;
        } else if (a == "--data") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            cl.DataFolder = *v;
        } else if (a == "--size") {
            const std::string* v = value("WxH");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ReadInt(v->substr(0, x), 16, 8192, w) || !ReadInt(v->substr(x + 1), 16, 8192, h)) {
                error = "--size: '" + *v + "' is not WxH with sides from 16 to 8192";
                return std::nullopt;
            }
            cl.Width = static_cast<int>(w);
            cl.Height = static_cast<int>(h);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (!cl.ScreenshotFile.empty()) {
        cl.RunMode = CommandLine::Mode::Screenshot;
    } else if (headless) {
        if (!cl.WithBot) {
            error = "--headless needs --bot: without a window only the bot can play";
            return std::nullopt;
        }
        cl.RunMode = CommandLine::Mode::Headless;
    }
    return cl;
}
