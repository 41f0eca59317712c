// The whole game, headless: the bot playing levels through the real scene, the program's
// report against the save it leaves, screenshots, and a broken level file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/bot/BotRun.h"
#include "app/session/GameSession.h"
#include "engine/backend/sdl/SdlHeadlessTarget.h"
#include "engine/render/DrawList.h"
#include "engine/storage/Settings.h"
#include "game/economy/GameData.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number after "key": inside the object named section of a JSON text ("" for the top level).
long long JsonNumber(const std::string& json, const std::string& section, const std::string& key) {
    std::string from = json;
    if (!section.empty()) {
        const size_t at = json.find("\"" + section + "\"");
        if (at == std::string::npos) return -1;
        from = json.substr(at, json.find('}', at) - at);
    }
    std::smatch m;
    if (!std::regex_search(from, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -1;
    return std::stoll(m[1]);
}

TEST(EndToEnd, TheBotPlaysTenLevelsAndTheReportMatchesTheSave) {
    AppTest::TempFolder save;
    const std::filesystem::path report = save.Path() / "report.json";
    const AppTest::ChildRun run =
        AppTest::RunProgram("--headless --bot --levels 10 --seed 7 --report '" + report.string() + "'", save.Path());
    ASSERT_EQ(run.Status, 0) << run.Output;

    // One line per level, then the summary.
    int lines = 0;
    for (size_t at = run.Output.find("level "); at != std::string::npos; at = run.Output.find("\nlevel ", at + 1)) ++lines;
    EXPECT_EQ(lines, 10) << run.Output;

    const std::string json = ReadFile(report);
    ASSERT_FALSE(json.empty());
    EXPECT_NE(json.find("\"failed\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    const long long wins = JsonNumber(json, "totals", "wins");
    EXPECT_EQ(JsonNumber(json, "totals", "levels"), 10);
    EXPECT_GT(wins, 0) << "the bot won nothing";
    const long long storedLevel = JsonNumber(json, "final", "stored_level");
    const long long coins = JsonNumber(json, "final", "coins");
    // A win moves on one level, a loss replays it; only boosters spend coins.
    EXPECT_EQ(storedLevel, wins);
    EXPECT_EQ(coins, JsonNumber(json, "totals", "coins_gained") - JsonNumber(json, "totals", "coins_spent"));
    EXPECT_GE(JsonNumber(json, "totals", "coins_spent"), 0);
    EXPECT_GE(JsonNumber(json, "totals", "boosters_bought"), 0);

    // The save the program left says the same (the environment puts the test's store back).
    TestSupport::GameTestEnvironment env;
    ASSERT_TRUE(Engine::Settings::OpenFolder(save.Path()));
    EXPECT_EQ(Vantorel::Scripts::GameData::Level(), storedLevel);
    EXPECT_EQ(Vantorel::Scripts::GameData::Coins(), coins);
    EXPECT_TRUE(Engine::Settings::HasKey("BestScore"));
}

// Also run by the sanitizer build: twenty levels in a row through the real scene.
TEST(EndToEnd, TheBotPlaysTwentyLevelsWithoutAnError) {
    TestSupport::GameTestEnvironment env;
    GameSession session(AppTest::ShippedConfig(), 540, 960, 11, true);
    BotRunOptions options;
    options.Levels = 20;
    const BotRunResult result = RunBot(session, options);
    ASSERT_FALSE(result.Failed) << result.Failure;
    EXPECT_TRUE(result.Errors.empty());
    ASSERT_EQ(result.Levels.size(), 20u);
    EXPECT_GT(result.Wins(), 0);
    for (size_t i = 0; i < result.Levels.size(); ++i) {
        const LevelResult& level = result.Levels[i];
        EXPECT_GT(level.Shots, 0) << "level " << i;
        // Each level starts where the last one left the stored level.
        const int expected = i == 0 ? 0 : result.Levels[i - 1].StoredLevel + (result.Levels[i - 1].Won ? 1 : 0);
        EXPECT_EQ(level.StoredLevel, expected) << "level " << i;
        if (level.Won) {
            EXPECT_GT(level.Score, 0) << "level " << i;
        }
    }
    const LevelResult& last = result.Levels.back();
    EXPECT_EQ(result.FinalLevel, last.StoredLevel + (last.Won ? 1 : 0));
    EXPECT_EQ(Vantorel::Scripts::GameData::Level(), result.FinalLevel);
}

// Distinct colours in a pixel rectangle, each channel cut to 3 bits so shading noise is one colour.
int DistinctColours(const Engine::SdlHeadlessTarget& frame, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) colours.insert(frame.PixelRgba(x, y) & 0xE0E0E000u);
    return static_cast<int>(colours.size());
}

// Pixels of a rectangle that are near white or near the HUD's gold: text.
int TextPixels(const Engine::SdlHeadlessTarget& frame, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Engine::Color c = frame.PixelAt(x, y);
            const bool white = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            const bool gold = c.r > 0.9f && c.g > 0.7f && c.b < 0.4f;
            if (white || gold) ++count;
        }
    return count;
}

TEST(EndToEnd, AScreenshotShowsTheBoardTheLauncherAndTheHud) {
    TestSupport::GameTestEnvironment env;
    constexpr int W = 540, H = 960;
    GameSession session(AppTest::ShippedConfig(), W, H, 5, true);
    AppTest::Frames(session, 240);
    Engine::SdlHeadlessTarget frame(W, H);
    ASSERT_TRUE(frame.Valid());
    Engine::DrawList list;
    session.BuildFrame(list);
    frame.Draw(list);

    // The layout's top rows: bubbles of several colours, highlights and rims.
    EXPECT_GT(DistinctColours(frame, W / 6, H * 18 / 100, W * 5 / 6, H * 32 / 100), 12);
    // The HUD: the level number and the score, in white and gold.
    EXPECT_GT(TextPixels(frame, 0, 0, W, H / 16), 150);
    // The launcher's row at the bottom: its bar and glow, the waiting piece, the boosters.
    EXPECT_GT(DistinctColours(frame, 0, H * 83 / 100, W, H * 91 / 100), 8);
    // And the background is not all there is: the middle of the board differs from its edge.
    EXPECT_NE(frame.PixelRgba(W / 2, H / 5), frame.PixelRgba(4, H / 2));
}

TEST(EndToEnd, TheProgramWritesAScreenshotOfTheAskedSize) {
    AppTest::TempFolder save;
    const std::filesystem::path png = save.Path() / "shot.png";
    const AppTest::ChildRun run =
        AppTest::RunProgram("--screenshot '" + png.string() + "' --size 360x640 --frames 90 --bot", save.Path());
    ASSERT_EQ(run.Status, 0) << run.Output;
    const std::string bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    // The header chunk: width and height, big-endian, at bytes 16 and 20.
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(word(16), 360);
    EXPECT_EQ(word(20), 640);
}

struct BadLevelCase {
    const char* name;
    const char* list;
    const char* layout;
    const char* where;
    const char* fault;
};

void PrintTo(const BadLevelCase& c, std::ostream* os) { *os << c.name; }

class BadLevelTest : public testing::TestWithParam<BadLevelCase> {};

TEST_P(BadLevelTest, StopsTheGameNamingTheFileTheLineAndTheFault) {
    const BadLevelCase& c = GetParam();
    AppTest::TempFolder data;
    std::filesystem::create_directories(data.Path() / "levels");
    std::ofstream(data.Path() / "levels" / "levels.txt") << c.list;
    std::ofstream(data.Path() / "levels" / "01.txt") << c.layout;
    for (const char* mode : {"--headless --bot --levels 1", "--screenshot x.png"}) {
        const AppTest::ChildRun run =
            AppTest::RunProgram(std::string(mode) + " --data '" + data.Path().string() + "'", data.Path());
        EXPECT_NE(run.Status, 0) << mode;
        EXPECT_NE(run.Output.find(c.where), std::string::npos) << mode << ": " << run.Output;
        EXPECT_NE(run.Output.find(c.fault), std::string::npos) << mode << ": " << run.Output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTest,
    testing::Values(BadLevelCase{"UnknownDifficulty", "start -1\nskip 0\nlevel Normal Tricky None 01.txt\n", "bbbbbbbb\n",
                                 "levels.txt:3:", "unknown difficulty"},
                    BadLevelCase{"NarrowRow", "start -1\nskip 0\nlevel Normal Normal None 01.txt\n",
                                 "bbbbbbbb\nRRRR\n", "01.txt:2:", "wide"}),
    [](const testing::TestParamInfo<BadLevelCase>& info) { return std::string(info.param.name); });

} // namespace
