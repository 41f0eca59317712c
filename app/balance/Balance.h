#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/LevelDifficulty.h"
#include "game/flow/LevelType.h"

namespace Vantorel::LevelMap {
struct LevelListFile;
}

/// The balance report: each level played many times by the bot, one headless run per play,
/// summed up per level as a table (CSV) and a page with charts (HTML).
namespace Balance {

using Vantorel::LevelMap::LevelDifficulty;
using Vantorel::LevelMap::LevelType;

/// The seed of play run (from 0) of level (from 1): different for every play of a report,
/// and the same whatever the number of processes.
std::uint32_t RunSeed(std::uint32_t firstSeed, int level, int run);

/// One play, as its headless run's JSON report gives it.
struct Play {
    int Level = 0;
    int Run = 0;
    /// The run did not end well (no report, a failed run); Failure says why.
    bool Failed = false;
    std::string Failure;
    int Record = 0;
    bool Won = false;
    int Shots = 0;
    int Score = 0;
    int Stars = 0;
    int CoinsEarned = 0;
    int CoinsSpent = 0;
    /// Boosters bought; a report without prices gives the boosters used.
    int BoostersBought = 0;
    std::uint64_t Frames = 0;
};

/// Reads a one-level headless run's JSON report into play (its level and run set already);
/// a report that cannot be read marks the play failed.
void ReadRunReport(const std::string& json, Play& play);

/// A level's figures over its plays.
struct LevelFigures {
    int Level = 0;
    int Record = 0;
    LevelType Type = LevelType::Normal;
    LevelDifficulty Difficulty = LevelDifficulty::Normal;
    int Plays = 0;
    int Wins = 0;
    int Failed = 0;
    /// Wins / plays.
    double WinRate = 0;
    /// Shots of the won plays / wins (none without a win).
    std::optional<double> ShotsPerWin;
    /// Means over the plays.
    double Score = 0;
    double Stars = 0;
    double CoinsEarned = 0;
    double CoinsSpent = 0;
    double BoostersBought = 0;
    /// Frames simulated, all plays together.
    std::uint64_t Frames = 0;
};

/// The figures per level, in level order; types and difficulties from the level list.
std::vector<LevelFigures> Summarise(const std::vector<Play>& plays, const Vantorel::LevelMap::LevelListFile& levels);

const char* TypeName(LevelType type);
const char* DifficultyName(LevelDifficulty difficulty);

/// What the report was made with, for its heading.
struct ReportSettings {
    int FirstLevel = 1;
    int LastLevel = 1;
    int Runs = 1;
    std::string Skill = "expert";
    std::uint32_t FirstSeed = 1;
};

/// The table as CSV: a heading line, then one line per level.
std::string Csv(const std::vector<LevelFigures>& levels);
/// A page needing nothing else: the settings, charts of the win rate and the shots per win per
/// level (SVG drawn here), and the table.
std::string Html(const std::vector<LevelFigures>& levels, const ReportSettings& settings);
/// The table as plain text for a terminal.
std::string Text(const std::vector<LevelFigures>& levels);

} // namespace Balance
