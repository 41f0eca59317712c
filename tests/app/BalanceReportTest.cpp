/*
 * Checks the balance report against plays made one at a time. The first test runs the program's
 * balance mode with two jobs and with one, compares the two CSV files, then repeats each play as a
 * headless bot run and rebuilds the expected rows from the JSON reports. The second hands report
 * text straight to ReadRunReport, without a child process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/balance/Balance.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so two missing files would compare equal;
// the row count checked later rules that out.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Two levels, three plays each, by the casual bot: the report's figures are the single runs'
// figures, whatever the number of processes.
TEST(BalanceReport, HoldsTheSingleRunsFiguresWhateverTheNumberOfJobs) {
    AppTest::TempFolder temp;
    const std::uint32_t seed = 7;
    const AppTest::ChildRun two = AppTest::RunProgram(
        fmt::format("--balance --levels 7-8 --runs 3 --jobs 2 --skill casual --seed {} --report '{}'", seed,
                    (temp.Path() / "two.html").string()),
        temp.Path());
    ASSERT_EQ(two.Status, 0) << two.Output;
    const AppTest::ChildRun one = AppTest::RunProgram(
        fmt::format("--balance --levels 7-8 --runs 3 --jobs 1 --skill casual --seed {} --report '{}'", seed,
                    (temp.Path() / "one.html").string()),
        temp.Path());
    ASSERT_EQ(one.Status, 0) << one.Output;
    // The option names only the HTML file; the CSV is expected beside it, under the same name with
    // its own extension.
    const std::string csv = ReadAll(temp.Path() / "two.csv");
    EXPECT_EQ(csv, ReadAll(temp.Path() / "one.csv"));
    const std::string html = ReadAll(temp.Path() / "two.html");

    const std::vector<std::string> rows = Lines(csv);
    // The header and one row each for levels 7 and 8.
    ASSERT_EQ(rows.size(), 3u) << csv;
    EXPECT_EQ(rows[0], "level,record,type,difficulty,plays,wins,failed,win_rate,shots_per_win,score,stars,coins_earned,"
                       "coins_spent,boosters_bought,frames");
    for (int level : {7, 8}) {
        int wins = 0;
        long long shotsWon = 0, score = 0, stars = 0, coins = 0, spent = 0, bought = 0;
        std::uint64_t frames = 0;
        int record = -1;
        for (int run = 0; run < 3; ++run) {
            const fs::path report = temp.Path() / fmt::format("single-{}-{}.json", level, run);
            // RunSeed gives the seed that the balance run used for this level and run, so the bot
            // should play the same game again and every figure can be compared exactly.
            const AppTest::ChildRun single = AppTest::RunProgram(
                fmt::format("--headless --bot --levels 1 --skill casual --start-level {} --seed {} --report '{}'",
                            level, Balance::RunSeed(seed, level, run), report.string()),
                temp.Path());
            ASSERT_EQ(single.Status, 0) << single.Output;
            const nlohmann::json l = nlohmann::json::parse(ReadAll(report)).at("levels").at(0);
            // The stored level counts from zero: starting at level 7 must store 6.
            EXPECT_EQ(l.at("stored_level").get<int>(), level - 1);
            record = l.at("record").get<int>();
            if (l.at("won").get<bool>()) {
                // Shots count only for won plays, because the column is shots per win. Wins with 9
                // and 12 shots give 21 / 2 = 10.5.
                ++wins;
                shotsWon += l.at("shots").get<int>();
            }
            score += l.at("score").get<int>();
            stars += l.at("stars").get<int>();
            coins += l.at("coins_gained").get<int>();
            spent += l.value("coins_spent", 0);
            // Takes the number of boosters used when the report has no separate count of those
            // bought.
            bought += l.contains("boosters_bought") ? l.at("boosters_bought").get<int>() : l.at("boosters").get<int>();
            frames += l.at("frames").get<std::uint64_t>();
        }
        // Levels 7 and 8 are records 7 (Normal) and 8 (Hard) of the shipped list.
        const char* kind = level == 7 ? "Normal,Normal" : "Hard,Hard";
        // Every average divides by the three plays, except shots per win, which is left empty when
        // there is no win. Two wins give a rate of 0.667 here and 66.7% in the chart title below.
        // The zero after the wins is the count of failed plays.
        const std::string want = fmt::format(
            "{},{},{},3,{},0,{:.3f},{},{:.1f},{:.2f},{:.1f},{:.1f},{:.2f},{}", level, record + 1, kind, wins,
            wins / 3.0, wins ? fmt::format("{:.1f}", static_cast<double>(shotsWon) / wins) : std::string(), score / 3.0,
            stars / 3.0, coins / 3.0, spent / 3.0, bought / 3.0, frames);
        // Row 0 is the header, so level 7 is row 1 and level 8 is row 2.
        EXPECT_EQ(rows[static_cast<size_t>(level - 6)], want);
        EXPECT_NE(html.find(fmt::format("<td>{}</td></tr>", frames)), std::string::npos) << level;
        EXPECT_NE(html.find(fmt::format("<title>level {}: {:.1f}%</title>", level, wins / 3.0 * 100)),
                  std::string::npos);
    }
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // Equal positions mean that no other "http" comes before the SVG namespace name.
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg\""), html.find("http")); // no other address is fetched
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(BalanceReport, APlayWithoutAReportIsCountedAsFailed) {
    Balance::Play play{.Level = 3};
    // The text breaks off inside the array, so it is not valid JSON; the play must be marked as
    // failed, with a reason.
    Balance::ReadRunReport("{\"levels\": [", play);
    EXPECT_TRUE(play.Failed);
    EXPECT_NE(play.Failure.find("cannot be read"), std::string::npos);
    Balance::Play ok{.Level = 3};
    // This report has neither boosters_bought nor coins_spent: the bought count falls back to the
    // 2 in boosters, and the coins spent to 0.
    Balance::ReadRunReport(R"({"levels": [{"record": 2, "won": true, "shots": 9, "score": 100, "stars": 4,
        "coins_gained": 12, "boosters": 2, "frames": 600}], "failed": false})",
                           ok);
    EXPECT_FALSE(ok.Failed);
    EXPECT_EQ(ok.BoostersBought, 2);
    EXPECT_EQ(ok.CoinsSpent, 0);
}

} // namespace
