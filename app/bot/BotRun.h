#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class GameSession;

/// One level as the bot played it.
struct LevelResult {
    /// The stored level number (from 0) and the level record it played.
    int StoredLevel = 0;
    int Record = 0;
    bool Won = false;
    int Shots = 0;
    int Boosters = 0;
    /// Frames from the level's start to its recap buttons.
    std::uint64_t Frames = 0;
    int Score = 0;
    int Stars = 0;
    int CoinsGained = 0;
    /// Coins paid for boosters, and the boosters paid for.
    int CoinsSpent = 0;
    int BoostersBought = 0;
    /// XP the recap added to the rank.
    int Xp = 0;
    /// The multiplier the recap's roulette stopped on (1 when it did not spin: a loss).
    int Multiplier = 1;
};

/// A whole run of the bot.
struct BotRunResult {
    std::vector<LevelResult> Levels;
    /// Something went wrong (a level that never ended, an error logged); Failure says what.
    bool Failed = false;
    std::string Failure;
    /// Error lines the game logged during the run.
    std::vector<std::string> Errors;
    std::uint64_t Frames = 0;
    /// Real seconds the run took.
    double Seconds = 0;
    /// The stored level and coins when the run ended.
    int FinalLevel = 0;
    int FinalCoins = 0;
    int Wins() const;
};

/// How a run goes.
struct BotRunOptions {
    int Levels = 10;
    /// A level still going after this many frames counts as stuck (the run fails).
    std::uint64_t MostFramesPerLevel = 60 * 300;
    /// Pass the game's plain log lines on (warnings and errors always are).
    bool EchoInfo = false;
    /// Told about every level as it ends.
    std::function<void(const LevelResult&)> OnLevel;
};

/// A run of session's bot, one frame at a time: for a caller that cannot wait for the whole run
/// (the browser draws between frames). While it lives, the game's error lines are noted (and
/// passed on as before); the log goes back where it was when it is finished or destroyed.
class BotRunner {
public:
    BotRunner(GameSession& session, BotRunOptions options);
    ~BotRunner();
    BotRunner(const BotRunner&) = delete;
    BotRunner& operator=(const BotRunner&) = delete;

    /// Runs one frame of the run; false once the run is over (nothing more is run then).
    bool Step();
    bool Done() const { return _done; }
    /// Ends the run (if still going, where it stands) and gives its result.
    BotRunResult Finish();

    /// The boosters bought in the level being played and the coins paid for them.
    struct Purchases {
        int Bought = 0;
        int Spent = 0;
    };

private:
    void Close();

    GameSession& _session;
    BotRunOptions _options;
    BotRunResult _result;
    std::shared_ptr<Engine::Log::Sink> _previousSink;
    std::shared_ptr<Purchases> _purchases;
    std::chrono::steady_clock::time_point _start;
    int _build = 0;
    std::uint64_t _levelFrames = 0;
    bool _recorded = false;
    bool _done = false;
    bool _closed = false;
};

/// Lets session's bot play options.Levels levels in a row, each to its recap and on through the
/// recap's button (so the last level's progress is stored too). Frames are 1/60 s of game time.
BotRunResult RunBot(GameSession& session, const BotRunOptions& options);
