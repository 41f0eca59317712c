/*
 * Condenses the reports of single bot runs into figures per level and formats these as CSV, plain
 * text or an HTML page with SVG charts. ReadRunReport fills one Play from a run's JSON, Summarise
 * groups the plays by level and averages them, and the three writers print the resulting list in
 * the order they get it. Failures travel as data: a failed play is flagged and still counted, and
 * the opening words of its failure text decide whether its record number is used.
 */
#include "app/balance/Balance.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/flow/LevelLoader.h"

namespace Balance {

std::uint32_t RunSeed(std::uint32_t firstSeed, int level, int run) {
    // Levels lie 100003 seeds apart, so runs 0 to 100002 of one level do not reach the seeds of
    // the next. From first seed 7, level 3 and run 2 give 7 + 200006 + 2 = 200015. Unsigned
    // arithmetic wraps past 32 bits instead of overflowing.
    return firstSeed + static_cast<std::uint32_t>(level - 1) * 100003u + static_cast<std::uint32_t>(run);
}

void ReadRunReport(const std::string& json, Play& play) {
    try {
        const nlohmann::json report = nlohmann::json::parse(json);
        const nlohmann::json& levels = report.at("levels");
        if (!levels.is_array() || levels.empty()) {
            play.Failed = true;
            // Summarise looks for failure texts that begin with "the run report" to tell that the
            // record was not read; keep that opening here and in the catch below.
            play.Failure = "the run report holds no level";
            return;
        }
        // One report stands for one play, so only its first level is read; further levels in it
        // are ignored.
        const nlohmann::json& l = levels.at(0);
        // A missing key makes at throw and a wrong type makes get throw, which lands in the catch
        // below; fields read before that keep their new values.
        play.Record = l.at("record").get<int>();
        play.Won = l.at("won").get<bool>();
        play.Shots = l.at("shots").get<int>();
        play.Score = l.at("score").get<int>();
        play.Stars = l.at("stars").get<int>();
        play.CoinsEarned = l.at("coins_gained").get<int>();
        // A report without coins_spent counts as 0 spent, and one without boosters_bought falls
        // back to its count of boosters, so neither is refused.
        play.CoinsSpent = l.value("coins_spent", 0);
        play.BoostersBought =
            l.contains("boosters_bought") ? l.at("boosters_bought").get<int>() : l.at("boosters").get<int>();
        play.Frames = l.at("frames").get<std::uint64_t>();
        if (report.value("failed", false)) {
            play.Failed = true;
            play.Failure = report.value("failure", std::string("the run failed"));
        }
    } catch (const nlohmann::json::exception& e) {
        play.Failed = true;
        play.Failure = std::string("the run report cannot be read: ") + e.what();
    }
}

const char* TypeName(LevelType type) {
    switch (type) {
    case LevelType::Normal: return "Normal";
    case LevelType::Hard: return "Hard";
    case LevelType::VeryHard: return "VeryHard";
    }
    return "?";
}

const char* DifficultyName(LevelDifficulty difficulty) {
    switch (difficulty) {
    case LevelDifficulty::Normal: return "Normal";
    case LevelDifficulty::Hard: return "Hard";
    case LevelDifficulty::VeryHard: return "VeryHard";
    }
    return "?";
}

std::vector<LevelFigures> Summarise(const std::vector<Play>& plays, const Vantorel::LevelMap::LevelListFile& levels) {
    // The map sorts by level, whatever order the plays come in. The pointers refer into plays,
    // which has to stay unchanged while they are in use.
    std::map<int, std::vector<const Play*>> byLevel;
    for (const Play& p : plays) byLevel[p.Level].push_back(&p);
    std::vector<LevelFigures> out;
    for (const auto& [level, list] : byLevel) {
        LevelFigures f;
        f.Level = level;
        long long shotsWon = 0;
        double score = 0, stars = 0, earned = 0, spent = 0, bought = 0;
        bool recordKnown = false;
        for (const Play* p : list) {
            ++f.Plays;
            if (p->Failed) ++f.Failed;
            // The record comes from the first play whose report was read, and the level's other
            // plays are taken to share it. A play that failed with some other text still supplies
            // one.
            if (!recordKnown && !p->Failure.starts_with("the run report")) {
                f.Record = p->Record;
                recordKnown = true;
            }
            if (p->Won) {
                ++f.Wins;
                shotsWon += p->Shots;
            }
            // These sums take lost and failed plays too, while shots are summed for wins alone.
            score += p->Score;
            stars += p->Stars;
            earned += p->CoinsEarned;
            spent += p->CoinsSpent;
            bought += p->BoostersBought;
            f.Frames += p->Frames;
        }
        // A record outside the level list leaves type and difficulty at their initial values; the
        // test also guards the index.
        if (f.Record >= 0 && f.Record < static_cast<int>(levels.Records.size())) {
            f.Type = levels.Records[static_cast<size_t>(f.Record)].Type;
            f.Difficulty = levels.Records[static_cast<size_t>(f.Record)].Difficulty;
        }
        // Not zero, since a level enters the map only together with a play. Three plays, two of
        // them won in 20 and 30 shots, give a win rate of 0.667 and 25 shots per win.
        const double n = f.Plays;
        f.WinRate = f.Wins / n;
        // Without a win there is no average: ShotsPerWin stays empty, and the writers show a
        // blank, a dash or no bar.
        if (f.Wins > 0) f.ShotsPerWin = static_cast<double>(shotsWon) / f.Wins;
        f.Score = score / n;
        f.Stars = stars / n;
        f.CoinsEarned = earned / n;
        f.CoinsSpent = spent / n;
        f.BoostersBought = bought / n;
        out.push_back(f);
    }
    return out;
}

std::string Csv(const std::vector<LevelFigures>& levels) {
    // Records count from 0 inside and are written from 1. The win rate is a fraction here, such as
    // 0.667, where the other two writers show a percentage.
    std::string out = "level,record,type,difficulty,plays,wins,failed,win_rate,shots_per_win,score,stars,coins_earned,"
                      "coins_spent,boosters_bought,frames\n";
    for (const LevelFigures& f : levels)
        out += fmt::format("{},{},{},{},{},{},{},{:.3f},{},{:.1f},{:.2f},{:.1f},{:.1f},{:.2f},{}\n", f.Level,
                           f.Record + 1, TypeName(f.Type), DifficultyName(f.Difficulty), f.Plays, f.Wins, f.Failed,
                           f.WinRate, f.ShotsPerWin ? fmt::format("{:.1f}", *f.ShotsPerWin) : std::string(), f.Score,
                           f.Stars, f.CoinsEarned, f.CoinsSpent, f.BoostersBought, f.Frames);
    return out;
}

std::string Text(const std::vector<LevelFigures>& levels) {
    std::string out =
        "level  type      difficulty  plays  win%   shots/win  score   stars  coins+  coins-  boosters  frames\n";
    for (const LevelFigures& f : levels)
        out += fmt::format("{:>5}  {:<8}  {:<10}  {:>5}  {:>4.0f}%  {:>9}  {:>6.0f}  {:>5.1f}  {:>6.1f}  {:>6.1f}  "
                           "{:>8.2f}  {:>6}{}\n",
                           f.Level, TypeName(f.Type), DifficultyName(f.Difficulty), f.Plays, f.WinRate * 100,
                           f.ShotsPerWin ? fmt::format("{:.1f}", *f.ShotsPerWin) : std::string("-"), f.Score, f.Stars,
                           f.CoinsEarned, f.CoinsSpent, f.BoostersBought, f.Frames,
                           f.Failed ? fmt::format("  ({} failed)", f.Failed) : std::string());
    return out;
}

namespace {

const char* DifficultyColour(LevelDifficulty d) {
    switch (d) {
    case LevelDifficulty::Normal: return "#3b9ae1";
    case LevelDifficulty::Hard: return "#f0a030";
    case LevelDifficulty::VeryHard: return "#d9455f";
    }
    return "#888";
}

std::string Escape(const std::string& text) {
    std::string out;
    // Each character is replaced in a single pass, so the ampersand of an entity just written is
    // not escaped a second time.
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A bar per level: value(level) from 0 to top, with horizontal guides.
template <class Value>
std::string BarChart(const std::vector<LevelFigures>& levels, const std::string& title, double top,
                     const std::vector<double>& guides, const std::string& unit, Value value) {
    // The margins leave a plot of 830 by 224. With 10 levels a slot is 83 wide and its bar 58.1,
    // with 15 percent of the slot free on either side.
    const int width = 900, height = 300, left = 50, right = 20, topMargin = 36, bottom = 40;
    const double plotW = width - left - right, plotH = height - topMargin - bottom;
    const double slot = levels.empty() ? plotW : plotW / static_cast<double>(levels.size());
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">{}</text>\n",
        width, height, width, height, left, Escape(title));
    // SVG's y grows downwards, so larger values get a smaller y: 50 of 100 lies at 36 + 224 - 112
    // = 148. Values beyond top are held at the plot's edge; top must be above 0.
    auto y = [&](double v) { return topMargin + plotH - std::clamp(v / top, 0.0, 1.0) * plotH; };
    for (double g : guides)
        svg += fmt::format("<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#ccc\"/>"
                           "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#555\">{}{}</text>\n",
                           left, width - right, y(g), y(g), left - 6, y(g) + 4, g, unit);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        const std::optional<double> v = value(f);
        const double x = left + slot * static_cast<double>(i);
        // Without a value the bar is left out but the level's number is still written, so the
        // slots keep their places.
        if (v) {
            const double barTop = y(*v);
            svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
                               "<title>level {}: {:.1f}{}</title></rect>\n",
                               x + slot * 0.15, barTop, slot * 0.7, topMargin + plotH - barTop,
                               DifficultyColour(f.Difficulty), f.Level, *v, unit);
        }
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x + slot * 0.5,
                           height - bottom + 16, f.Level);
    }
    svg += fmt::format("<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#333\"/>\n", left, width - right,
                       topMargin + plotH, topMargin + plotH);
    // The legend: one swatch per difficulty.
    int lx = width - right - 330;
    // Three entries of 110 each start at x 550 and end at 880, the right edge of the plot.
    for (LevelDifficulty d : {LevelDifficulty::Normal, LevelDifficulty::Hard, LevelDifficulty::VeryHard}) {
        svg += fmt::format(
            "<rect x=\"{}\" y=\"10\" width=\"14\" height=\"14\" fill=\"{}\"/><text x=\"{}\" y=\"22\">{}</text>\n", lx,
            DifficultyColour(d), lx + 20, DifficultyName(d));
        lx += 110;
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#555\">level</text>\n</svg>\n",
                       left + plotW / 2, height - 6);
    return svg;
}

} // namespace

std::string Html(const std::vector<LevelFigures>& levels, const ReportSettings& settings) {
    // Starting from 10 keeps the scale above zero even when no level was won. The top is then
    // rounded up to a multiple of 20: 10 gives 20, and 47.5 gives 60.
    double mostShots = 10;
    for (const LevelFigures& f : levels)
        if (f.ShotsPerWin) mostShots = std::max(mostShots, *f.ShotsPerWin);
    const double shotTop = std::ceil(mostShots / 20) * 20;
    std::vector<double> shotGuides;
    // Guides stand at quarters of the top: 0, 15, 30, 45 and 60 for a top of 60. The tiny margin
    // keeps the last one if rounding puts g a hair above the top.
    for (double g = 0; g <= shotTop + 1e-9; g += shotTop / 4) shotGuides.push_back(g);
    long long plays = 0, wins = 0, failed = 0;
    std::uint64_t frames = 0;
    for (const LevelFigures& f : levels) {
        plays += f.Plays;
        wins += f.Wins;
        failed += f.Failed;
        frames += f.Frames;
    }
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Popgrid balance report</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse}"
        "th,td{border:1px solid #ccc;padding:4px 8px;text-align:right}th{background:#eee}"
        "td.t{text-align:left}.chart{margin:12px 0}</style>\n</head>\n<body>\n";
    out += "<h1>Popgrid balance report</h1>\n";
    // The skill is free text from the settings, so it is escaped before it enters the page.
    out += fmt::format("<p>Levels {} to {}, {} plays each by the {} bot, seeds from {}: {} plays, {} won, {} failed; "
                       "{} frames simulated.</p>\n",
                       settings.FirstLevel, settings.LastLevel, settings.Runs, Escape(settings.Skill),
                       settings.FirstSeed, plays, wins, failed, frames);
    out += "<div class=\"chart\">\n" +
           BarChart(levels, "Win rate per level", 100, {0, 25, 50, 75, 100}, "%",
                    [](const LevelFigures& f) { return std::optional<double>(f.WinRate * 100); }) +
           "</div>\n";
    out += "<div class=\"chart\">\n" +
           BarChart(levels, "Shots per win", shotTop, shotGuides, "",
                    [](const LevelFigures& f) { return f.ShotsPerWin; }) +
           "</div>\n";
    out += "<table>\n<tr><th>level</th><th>record</th><th>type</th><th>difficulty</th><th>plays</th><th>wins</th>"
           "<th>failed</th><th>win rate</th><th>shots per win</th><th>score</th><th>stars</th><th>coins earned</th>"
           "<th>coins spent</th><th>boosters bought</th><th>frames</th></tr>\n";
    for (const LevelFigures& f : levels)
        out +=
            fmt::format("<tr><td>{}</td><td>{}</td><td class=\"t\">{}</td><td class=\"t\">{}</td><td>{}</td><td>{}</td>"
                        "<td>{}</td><td>{:.1f}%</td><td>{}</td><td>{:.1f}</td><td>{:.2f}</td><td>{:.1f}</td>"
                        "<td>{:.1f}</td><td>{:.2f}</td><td>{}</td></tr>\n",
                        f.Level, f.Record + 1, TypeName(f.Type), DifficultyName(f.Difficulty), f.Plays, f.Wins,
                        f.Failed, f.WinRate * 100, f.ShotsPerWin ? fmt::format("{:.1f}", *f.ShotsPerWin) : "-", f.Score,
                        f.Stars, f.CoinsEarned, f.CoinsSpent, f.BoostersBought, f.Frames);
    out += "</table>\n</body>\n</html>\n";
    return out;
}

} // namespace Balance
