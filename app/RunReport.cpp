/*
 * Turns a bot run's result into JSON text and, separately, tests a path and writes text to it. The
 * counters of a single level and those of the totals go through one helper, so both carry the same
 * keys in the same order. The two file functions answer with true or false and set the reason only
 * on failure.
 */
#include "app/RunReport.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/bot/BotRun.h"

namespace {

// Keys keep the order they are written in.
using Json = nlohmann::ordered_json;

Json Counts(long long shots, long long boosters, std::uint64_t frames, long long score, long long stars,
            long long coins, long long spent, long long bought, long long xp) {
    // A list of pairs that each start with a string becomes a JSON object, not an array of arrays.
    return {{"shots", shots}, {"boosters", boosters},  {"frames", frames},     {"score", score},
            {"stars", stars}, {"coins_gained", coins}, {"coins_spent", spent}, {"boosters_bought", bought},
            {"xp", xp}};
}

} // namespace

std::string RunReportJson(const BotRunResult& result, std::uint32_t seed, int levelsAsked) {
    Json levels = Json::array();
    long long shots = 0, boosters = 0, score = 0, stars = 0, coins = 0, spent = 0, bought = 0, xp = 0;
    std::uint64_t frames = 0;
    for (const LevelResult& l : result.Levels) {
        Json level = {{"stored_level", l.StoredLevel}, {"record", l.Record}, {"won", l.Won}};
        // update adds these keys after the three above, so their order in the text follows this
        // code.
        level.update(Counts(l.Shots, l.Boosters, l.Frames, l.Score, l.Stars, l.CoinsGained, l.CoinsSpent,
                            l.BoostersBought, l.Xp));
        level["multiplier"] = l.Multiplier;
        levels.push_back(std::move(level));
        shots += l.Shots;
        boosters += l.Boosters;
        frames += l.Frames;
        score += l.Score;
        stars += l.Stars;
        coins += l.CoinsGained;
        spent += l.CoinsSpent;
        bought += l.BoostersBought;
        xp += l.Xp;
    }
    const int played = static_cast<int>(result.Levels.size());
    const int wins = result.Wins();
    Json totals = {{"levels", played}, {"wins", wins}, {"losses", played - wins}};
    totals.update(Counts(shots, boosters, frames, score, stars, coins, spent, bought, xp));
    // A run with no measured time reports 0 frames a second instead of dividing by zero; 6000
    // frames in 2.5 s give 2400.
    const double perSecond = result.Seconds > 0 ? static_cast<double>(result.Frames) / result.Seconds : 0.0;

    const Json report = {
        {"seed", seed},
        {"levels_asked", levelsAsked},
        {"levels", std::move(levels)},
        {"totals", std::move(totals)},
        {"final", {{"stored_level", result.FinalLevel}, {"coins", result.FinalCoins}}},
        // Milliseconds are all a run's time is good for; frames a second, whole.
        {"run",
         {{"frames", result.Frames},
          {"seconds", std::round(result.Seconds * 1000) / 1000},
          {"frames_per_second", std::llround(perSecond)}}},
        {"errors", result.Errors},
        {"failed", result.Failed},
        {"failure", result.Failure},
    };
    // A logged line is not always valid UTF-8: its bad bytes are replaced, never thrown over.
    return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool CanWriteFile(const std::string& path, std::string& reason) {
    namespace fs = std::filesystem;
    // Passing an error code keeps the filesystem queries below from throwing; a path they cannot
    // examine counts as not there.
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) {
        reason = "it is a folder";
        return false;
    }
    if (fs::exists(file, error)) {
        // An existing file is asked only for its permission and is not opened, so this check
        // leaves its content alone.
        if (access(path.c_str(), W_OK) != 0) {
            reason = std::strerror(errno);
            return false;
        }
        return true;
    }
    // A bare name such as report.json has no parent, so the current folder is tested;
    // out/report.json tests out.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) {
        reason = "the folder '" + folder.string() + "' does not exist";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        reason = "the folder '" + folder.string() + "' cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    // A full disk shows at the flush or the close, not at the buffered write.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    // Closing may change errno, so the write's error is kept first. The file is closed even after
    // a failed write.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // A failed write reports the saved error; when only the close failed, errno still holds
        // the close's own.
        reason = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}
