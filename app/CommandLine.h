#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the program was asked to do.
struct CommandLine {
    enum class Mode { Desktop, Headless, Screenshot };
    Mode RunMode = Mode::Desktop;
    /// Let the bot play (headless runs and screenshots).
    bool WithBot = false;
    /// Levels the headless bot plays.
    int Levels = 10;
    std::uint32_t Seed = 1;
    /// Where the headless run's JSON report goes (empty: none).
    std::string ReportFile;
    /// Where the screenshot goes, its size and the frames run before it is taken.
    std::string ScreenshotFile;
    int Width = 540;
    int Height = 960;
    int Frames = 120;
    /// The data folder (holding levels/levels.txt); empty: the one the program was built with.
    std::string DataFolder;
    /// Pass the game's plain log lines on.
    bool Verbose = false;
    /// Desktop: quit after this many frames and print timings (0: play until closed).
    int QuitAfter = 0;
    bool Help = false;
};

/// Reads the arguments; on a bad one, error says what is wrong.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The usage text; saveFile is where the save lives (or why there is none).
std::string UsageText(const std::string& saveFile);
