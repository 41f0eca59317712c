#include "app/RunReport.h"

#include <fmt/format.h>

#include <fstream>

#include "app/bot/BotRun.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
            else
                out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string RunReportJson(const BotRunResult& result, std::uint32_t seed, int levelsAsked) {
    std::string out = "{\n";
    out += fmt::format("  \"seed\": {},\n  \"levels_asked\": {},\n  \"levels\": [\n", seed, levelsAsked);
    long long shots = 0, boosters = 0, bought = 0, spent = 0, score = 0, stars = 0, coins = 0, xp = 0;
    std::uint64_t frames = 0;
    for (size_t i = 0; i < result.Levels.size(); ++i) {
        const LevelResult& l = result.Levels[i];
        out += fmt::format(
            "    {{\"stored_level\": {}, \"record\": {}, \"won\": {}, \"shots\": {}, \"boosters\": {}, \"frames\": {}, "
            "\"score\": {}, \"stars\": {}, \"coins_gained\": {}, \"coins_spent\": {}, \"boosters_bought\": {}, "
            "\"xp\": {}}}{}\n",
            l.StoredLevel, l.Record, l.Won ? "true" : "false", l.Shots, l.Boosters, l.Frames, l.Score, l.Stars,
            l.CoinsGained, l.CoinsSpent, l.BoostersBought, l.Xp, i + 1 < result.Levels.size() ? "," : "");
        bought += l.BoostersBought;
        spent += l.CoinsSpent;
        shots += l.Shots;
        boosters += l.Boosters;
        frames += l.Frames;
        score += l.Score;
        stars += l.Stars;
        coins += l.CoinsGained;
        xp += l.Xp;
    }
    const int wins = result.Wins();
    out += "  ],\n";
    out += fmt::format(
        "  \"totals\": {{\"levels\": {}, \"wins\": {}, \"losses\": {}, \"shots\": {}, \"boosters\": {}, \"frames\": {}, "
        "\"score\": {}, \"stars\": {}, \"coins_gained\": {}, \"coins_spent\": {}, \"boosters_bought\": {}, "
        "\"xp\": {}}},\n",
        result.Levels.size(), wins, static_cast<int>(result.Levels.size()) - wins, shots, boosters, frames, score, stars,
        coins, spent, bought, xp);
    out += fmt::format("  \"final\": {{\"stored_level\": {}, \"coins\": {}}},\n", result.FinalLevel, result.FinalCoins);
    out += fmt::format("  \"run\": {{\"frames\": {}, \"seconds\": {:.3f}, \"frames_per_second\": {:.0f}}},\n", result.Frames,
                       result.Seconds, result.Seconds > 0 ? static_cast<double>(result.Frames) / result.Seconds : 0.0);
    out += "  \"errors\": [";
    for (size_t i = 0; i < result.Errors.size(); ++i) out += (i ? ", " : "") + Quoted(result.Errors[i]);
    out += "],\n";
    out += fmt::format("  \"failed\": {},\n  \"failure\": {}\n}}\n", result.Failed ? "true" : "false", Quoted(result.Failure));
    return out;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    return static_cast<bool>(file);
}
