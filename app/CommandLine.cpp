/*
 * Turns the program's arguments into a CommandLine, or into one line saying what is wrong with
 * them. CLI11 splits the words and runs a check on each value; the rules that join several flags,
 * and the choice of mode, come afterwards in plain code. Values with a shape of their own, the
 * frame size and the levels, are kept as text during the parse and read again once it has
 * succeeded. The usage text and the table of flags that need a value are written by hand, so a new
 * flag has to be added there too.
 */
#include "app/CommandLine.h"

#include <charconv>

#include <CLI/CLI.hpp>

namespace {

// The whole text must be the number: from_chars skips no leading spaces, and stopping before the
// end, as at the x of "12x", is a refusal. A number outside the range has still been written to
// out, so out counts only when this returns true.
bool ReadInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Plain decimal digits in [low, high]; no sign, spaces or other bases, whatever the library
// would accept.
CLI::Validator Whole(long long low, long long high) {
    // A CLI11 check answers with an empty string to accept the value, or with the message to show.
    return CLI::Validator(
        [low, high](std::string& text) {
            long long n = 0;
            if (ReadInt(text, low, high, n)) return std::string();
            return "'" + text + "' is not a number in [" + std::to_string(low) + ", " + std::to_string(high) + "]";
        },
        "");
}

// "WxH" with both sides from 16 to 8192.
bool ReadSize(const std::string& text, long long& w, long long& h) {
    // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails because
    // "960x2" is not a number. A missing side fails as an empty number.
    const size_t x = text.find('x');
    return x != std::string::npos && ReadInt(text.substr(0, x), 16, 8192, w) &&
           ReadInt(text.substr(x + 1), 16, 8192, h);
}

// The flags that take a value, and what each needs.
struct ValueFlag {
    // Spelled exactly as in the add_option calls, since MissingValue looks for it at the start of
    // the library's message.
    const char* name;
    const char* needs;
};
constexpr ValueFlag ValueFlags[] = {
    {"--levels", "a number"},        {"--frames", "a number"},    {"--seed", "a number"},
    {"--quit-after", "a number"},    {"--report", "a file name"}, {"--screenshot", "a file name"},
    {"--data", "a folder"},          {"--size", "WxH"},           {"--edit", "a layout file"},
    {"--start-level", "a number"},   {"--runs", "a number"},      {"--jobs", "a number"},
    {"--skill", "expert or casual"},
};

// The library's message for a flag given last with no value, in the program's words.
std::string MissingValue(const std::string& message) {
    // The colon is part of the match, so a flag cannot match a longer one that begins with its
    // name. A message about --seed becomes "--seed needs a number"; one that matches no entry is
    // passed on as it came.
    for (const ValueFlag& flag : ValueFlags)
        if (message.rfind(std::string(flag.name) + ":", 0) == 0) return std::string(flag.name) + " needs " + flag.needs;
    return message;
}

} // namespace

// The defaults and ranges named here are plain text, not taken from CommandLine, so changing a
// default means changing it here as well.
std::string UsageText(const std::string& saveFile) {
    return "usage: popgrid [options]\n"
           "  (no options)                 play in a window\n"
           "  --headless --bot             let the bot play without a window\n"
           "      --levels N               levels to play (default 10)\n"
           "      --seed S                 seed of the game and the bot (default 1)\n"
           "      --report FILE            write a JSON report of the run\n"
           "      --start-level L          begin at level L (from 1), in memory: the save is left alone\n"
           "      --skill expert|casual    how well the bot plays (default expert)\n"
           "  --screenshot FILE.png        draw the game into a PNG without a window\n"
           "      --size WxH               frame size in pixels (default 540x960)\n"
           "      --frames N               frames to run first (default 120)\n"
           "      --bot                    let the bot play meanwhile\n"
           "  --edit FILE                  edit a layout file (E place, R remove, Ctrl+Z/Y undo/redo,\n"
           "                               Ctrl+S save, P play it, Escape back); with --screenshot,\n"
           "                               draw the editor into the PNG\n"
           "  --balance --report FILE.html play levels many times and write a balance report\n"
           "                               (and FILE.csv beside it)\n"
           "      --levels A-B             the levels, from 1 (default 1-10; N: 1-N)\n"
           "      --runs K                 plays per level, each with its own seed (default 8)\n"
           "      --jobs N                 processes at once (default: one per core)\n"
           "      --skill expert|casual    how well the bot plays (default expert)\n"
           "      --seed S                 the first seed (default 1)\n"
           "  --data DIR                   data folder holding levels/levels.txt and tuning.txt\n"
           "  --verbose                    show the game's log lines\n"
           "  --bot                        (window) let the bot play in the window\n"
           "  --quit-after N               (window) quit after N frames and print timings\n"
           "The save: " +
           saveFile +
           "\n  (in $POPGRID_SAVE_DIR when it is set, else in $XDG_DATA_HOME/popgrid, else in\n"
           "  ~/.local/share/popgrid)\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool headless = false;
    bool balance = false;
    std::string size;
    std::string levels;

    CLI::App app;
    app.set_help_flag();
    // Anything not a flag of the program is reported below, by name.
    app.allow_extras();
    // A flag given twice: the last one counts.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The library's own help flag was removed above, so this one merely sets a field. Parsing goes
    // on, and a mistake elsewhere on the line is still reported.
    app.add_flag("-h,--help", cl.Help);
    app.add_flag("--headless", headless);
    app.add_flag("--bot", cl.WithBot);
    app.add_flag("--verbose", cl.Verbose);
    app.add_flag("--balance", balance);
    // A number of levels, or (for the balance report) a range of them.
    app.add_option("--levels", levels)
        ->check(CLI::Validator(
            [](std::string& text) {
                long long n = 0, a = 0, b = 0;
                const size_t dash = text.find('-');
                // The first level becomes the lower limit for the second: "3-7" and "5-5" pass and
                // "7-3" does not. A leading dash is no range; "-5" falls through to the plain
                // number and is refused there.
                if (dash != std::string::npos && dash > 0 && ReadInt(text.substr(0, dash), 1, 1000000000, a) &&
                    ReadInt(text.substr(dash + 1), a, 1000000000, b))
                    return std::string();
                if (ReadInt(text, 1, 1000000000, n)) return std::string();
                return "'" + text + "' is not a number in [1, 1000000000]";
            },
            ""));
    // The upper limits matter for the fields as well as for sense: 1000000000 still fits an int,
    // and the largest seed is the largest 32-bit unsigned value.
    app.add_option("--start-level", cl.StartLevel)->check(Whole(1, 1000000000));
    app.add_option("--runs", cl.Runs)->check(Whole(1, 100000));
    app.add_option("--jobs", cl.Jobs)->check(Whole(1, 1024));
    app.add_option("--skill", cl.Skill)
        ->check(CLI::Validator(
            [](std::string& text) {
                return text == "expert" || text == "casual" ? std::string() : "'" + text + "' is not expert or casual";
            },
            ""));
    app.add_option("--edit", cl.EditFile);
    app.add_option("--frames", cl.Frames)->check(Whole(0, 1000000000));
    app.add_option("--seed", cl.Seed)->check(Whole(0, 0xFFFFFFFFll));
    app.add_option("--quit-after", cl.QuitAfter)->check(Whole(1, 1000000000));
    app.add_option("--report", cl.ReportFile);
    app.add_option("--screenshot", cl.ScreenshotFile);
    app.add_option("--data", cl.DataFolder);
    app.add_option("--size", size)
        ->check(CLI::Validator(
            [](std::string& text) {
                long long w = 0, h = 0;
                return ReadSize(text, w, h) ? std::string() : "'" + text + "' is not WxH with sides from 16 to 8192";
            },
            ""));

    // The library reads the words from the last to the first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // ArgumentMismatch is a kind of ParseError, so its handler has to stand first or a missing
    // value would never get the program's own wording.
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        error = MissingValue(e.what());
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        // Only the first stray word is named. Plain words without dashes end up here too, as the
        // program takes no positional arguments.
        error = "unknown option '" + extra.front() + "'";
        return std::nullopt;
    }
    // An empty name would fall back to another mode, or write nothing, without a word.
    for (const char* flag : {"--screenshot", "--report", "--edit"})
        if (app.count(flag) > 0 && app[flag]->as<std::string>().empty()) {
            error = std::string(flag) + " needs a file name";
            return std::nullopt;
        }
    // Empty means --size was not given, and the default width and height stay. Otherwise the check
    // has already accepted the text, so the result of reading it again is not looked at.
    if (!size.empty()) {
        long long w = 0, h = 0;
        ReadSize(size, w, h);
        cl.Width = static_cast<int>(w);
        cl.Height = static_cast<int>(h);
    }

    bool range = false;
    if (!levels.empty()) {
        long long a = 0, b = 0;
        if (const size_t dash = levels.find('-'); dash != std::string::npos) {
            ReadInt(levels.substr(0, dash), 1, 1000000000, a);
            ReadInt(levels.substr(dash + 1), 1, 1000000000, b);
            range = true;
        } else {
            // A single number serves two uses: "5" sets Levels to 5 for a headless run, and levels
            // 1 to 5 for the balance report. A range such as "3-7" sets only the first and last
            // level and leaves Levels alone.
            ReadInt(levels, 1, 1000000000, b);
            a = 1;
            cl.Levels = static_cast<int>(b);
        }
        cl.FirstLevel = static_cast<int>(a);
        cl.LastLevel = static_cast<int>(b);
    }
    // Can be judged only after the parse, since --balance may stand before or after --levels.
    if (range && !balance) {
        error = "--levels A-B is for --balance; a headless run plays --levels N from the stored level";
        return std::nullopt;
    }

    // The order settles what happens when several modes are asked for. Editing comes before the
    // screenshot so that --edit with --screenshot stays in the editor mode, with ScreenshotFile
    // still set for it; a screenshot in turn wins over --headless and so does not need --bot. With
    // none of these flags the mode keeps its default, the window.
    if (balance) {
        if (cl.ReportFile.empty()) {
            error = "--balance needs --report FILE.html";
            return std::nullopt;
        }
        cl.RunMode = CommandLine::Mode::Balance;
    } else if (!cl.EditFile.empty()) {
        cl.RunMode = CommandLine::Mode::Edit;
    } else if (!cl.ScreenshotFile.empty()) {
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
