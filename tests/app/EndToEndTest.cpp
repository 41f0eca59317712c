// The whole game, headless: the bot playing levels through the real scene, the program's
// report against the save it leaves, screenshots, and a broken level file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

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

// The report's JSON, parsed; a text that is not JSON fails the test that reads it.
nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
    return nlohmann::ordered_json::parse(ReadFile(path), nullptr, false);
}

// The number after "stored level " in the run's summary line; -1 when there is none.
long long SummaryStoredLevel(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex("levels: .*; stored level (-?[0-9]+), coins"))) return -1;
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
    for (size_t at = run.Output.find("level "); at != std::string::npos; at = run.Output.find("\nlevel ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 10) << run.Output;

    const nlohmann::ordered_json json = ReadJson(report);
    ASSERT_TRUE(json.is_object()) << ReadFile(report);
    // The fields in the order they are written.
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"seed", "levels_asked", "levels", "totals", "final", "run", "errors",
                                              "failed", "failure"}));
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["levels_asked"], 10);
    EXPECT_EQ(json["failed"], false);
    EXPECT_EQ(json["failure"], "");
    EXPECT_EQ(json["errors"], nlohmann::ordered_json::array());
    ASSERT_EQ(json["levels"].size(), 10u);
    for (const auto& level : json["levels"])
        for (const char* key : {"stored_level", "record", "won", "shots", "boosters", "frames", "score", "stars",
                                "coins_gained", "coins_spent", "boosters_bought", "xp", "multiplier"})
            EXPECT_TRUE(level.contains(key)) << key << " in " << level;
    // The roulette spins after a win only; the bot stops it on one of the dial's five. A win
    // met goals, and every goal bubble brought a star (handed on to the leaderboard since).
    for (const auto& level : json["levels"]) {
        const int multiplier = level["multiplier"];
        if (level["won"] == true) {
            EXPECT_GT(level["stars"].get<int>(), 0) << level;
            EXPECT_GE(multiplier, 1) << level;
            EXPECT_LE(multiplier, 5) << level;
        } else {
            EXPECT_EQ(multiplier, 1) << level;
        }
    }
    const nlohmann::ordered_json& totals = json["totals"];
    const long long wins = totals["wins"];
    EXPECT_EQ(totals["levels"], 10);
    EXPECT_EQ(totals["losses"], 10 - wins);
    EXPECT_GT(wins, 0) << "the bot won nothing";
    long long shots = 0;
    for (const auto& level : json["levels"]) shots += level["shots"].get<long long>();
    EXPECT_EQ(totals["shots"], shots);
    EXPECT_TRUE(json["run"]["frames"].is_number_unsigned());
    EXPECT_TRUE(json["run"]["frames_per_second"].is_number_integer());
    const long long storedLevel = json["final"]["stored_level"];
    const long long coins = json["final"]["coins"];
    // A win moves on one level, a loss replays it; only boosters spend coins.
    EXPECT_EQ(storedLevel, wins);
    EXPECT_EQ(coins, totals["coins_gained"].get<long long>() - totals["coins_spent"].get<long long>());
    long long spent = 0, bought = 0;
    for (const auto& level : json["levels"]) {
        spent += level["coins_spent"].get<long long>();
        bought += level["boosters_bought"].get<long long>();
    }
    EXPECT_EQ(totals["coins_spent"], spent);
    EXPECT_EQ(totals["boosters_bought"], bought);
    // The summary line counts the stored level as the report does.
    EXPECT_EQ(SummaryStoredLevel(run.Output), storedLevel) << run.Output;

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
    testing::Values(BadLevelCase{"UnknownDifficulty", "start -1\nskip 0\nlevel Normal Tricky None 01.txt\n",
                                 "bbbbbbbb\n", "levels.txt:3:", "unknown difficulty"},
                    BadLevelCase{"NarrowRow", "start -1\nskip 0\nlevel Normal Normal None 01.txt\n", "bbbbbbbb\nRRRR\n",
                                 "01.txt:2:", "wide"}),
    [](const testing::TestParamInfo<BadLevelCase>& info) { return std::string(info.param.name); });

// What the program prints and returns for its own arguments, before it plays anything.
struct ArgumentCase {
    const char* name;
    const char* args;
    int status;
    const char* says;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ArgumentTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTest, ExitsWithItsStatusAndMessage) {
    const ArgumentCase& c = GetParam();
    AppTest::TempFolder save;
    const AppTest::ChildRun run = AppTest::RunProgram(c.args, save.Path());
    EXPECT_EQ(run.Status, c.status) << run.Output;
    EXPECT_NE(run.Output.find(c.says), std::string::npos) << run.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Program, ArgumentTest,
    testing::Values(ArgumentCase{"Help", "--help", 0, "usage: popgrid [options]\n"},
                    ArgumentCase{"UnknownOption", "--bogus", 2, "popgrid: unknown option '--bogus'\nusage: popgrid"},
                    ArgumentCase{"MissingValue", "--headless --bot --levels", 2, "popgrid: --levels needs a number\n"},
                    ArgumentCase{"BadNumber", "--headless --bot --levels 0", 2,
                                 "popgrid: --levels: '0' is not a number in [1, 1000000000]\n"},
                    ArgumentCase{"HeadlessWithoutBot", "--headless", 2, "popgrid: --headless needs --bot"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

// A file the program cannot write: it says why and fails, and a target it can tell is bad
// before playing stops it before the first level.
struct BadTargetCase {
    const char* name;
    const char* mode;   // "--report" or "--screenshot"
    const char* target; // "@" stands for a fresh folder
    int status;
    const char* says;
};

void PrintTo(const BadTargetCase& c, std::ostream* os) { *os << c.name; }

class BadTargetTest : public testing::TestWithParam<BadTargetCase> {};

TEST_P(BadTargetTest, FailsSayingWhy) {
    const BadTargetCase& c = GetParam();
    AppTest::TempFolder save;
    std::string target = c.target;
    if (const size_t at = target.find('@'); at != std::string::npos) target.replace(at, 1, save.Path().string());
    const std::string mode = std::string(c.mode) == "--report" ? "--headless --bot --levels 1 --report '" + target + "'"
                                                               : "--screenshot '" + target + "' --frames 2";
    const AppTest::ChildRun run = AppTest::RunProgram(mode, save.Path());
    EXPECT_EQ(run.Status, c.status) << run.Output;
    EXPECT_NE(run.Output.find(target), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(c.says), std::string::npos) << run.Output;
    // Refused at the start: no level was played.
    if (c.status == 2) {
        EXPECT_EQ(run.Output.find("level "), std::string::npos) << run.Output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, BadTargetTest,
    testing::Values(BadTargetCase{"ReportOnAFullDisk", "--report", "/dev/full", 1, "No space left on device"},
                    BadTargetCase{"ReportInAMissingFolder", "--report", "@/missing/report.json", 2, "does not exist"},
                    BadTargetCase{"ReportOnAFolder", "--report", "@", 2, "it is a folder"},
                    BadTargetCase{"ScreenshotOnAFullDisk", "--screenshot", "/dev/full", 1, "Could not write"},
                    BadTargetCase{"ScreenshotInAMissingFolder", "--screenshot", "@/missing/shot.png", 2,
                                  "does not exist"},
                    BadTargetCase{"ScreenshotOnAFolder", "--screenshot", "@", 2, "it is a folder"}),
    [](const testing::TestParamInfo<BadTargetCase>& info) { return std::string(info.param.name); });

// The usage text names the save file the program would use, found as the program finds it.
struct SaveWhereCase {
    const char* name;
    const char* environment; // "@" stands for the test's save folder
    const char* says;
};

void PrintTo(const SaveWhereCase& c, std::ostream* os) { *os << c.name; }

class HelpSaveTest : public testing::TestWithParam<SaveWhereCase> {};

TEST_P(HelpSaveTest, SaysWhereTheSaveLives) {
    const SaveWhereCase& c = GetParam();
    AppTest::TempFolder save;
    auto place = [&](std::string text) {
        if (const size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, save.Path().string());
        return text;
    };
    const AppTest::ChildRun run = AppTest::RunProgram("--help", save.Path(), place(c.environment));
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("The save: " + place(c.says) + "\n"), std::string::npos) << run.Output;
}

INSTANTIATE_TEST_SUITE_P(Program, HelpSaveTest,
                         testing::Values(SaveWhereCase{"SaveFolderSet", "", "@/save.db"},
                                         SaveWhereCase{"DataHome", "POPGRID_SAVE_DIR= XDG_DATA_HOME=/data/home",
                                                       "/data/home/popgrid/save.db"},
                                         SaveWhereCase{"Home", "-u XDG_DATA_HOME POPGRID_SAVE_DIR= HOME=/home/ana",
                                                       "/home/ana/.local/share/popgrid/save.db"},
                                         SaveWhereCase{"Nowhere", "-u XDG_DATA_HOME -u HOME POPGRID_SAVE_DIR=",
                                                       "none: no save folder is known (set POPGRID_SAVE_DIR or HOME)"}),
                         [](const testing::TestParamInfo<SaveWhereCase>& info) {
                             return std::string(info.param.name);
                         });

// The window mode without a display refuses to start (it would play unseen for ever), and so
// does a screenshot with no file name.
struct NoWindowCase {
    const char* name;
    const char* args;
    const char* environment;
    int status;
    const char* says;
};

void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }

class NoWindowTest : public testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowTest, FailsSayingWhy) {
    const NoWindowCase& c = GetParam();
    AppTest::TempFolder save;
    // SDL opens a D-Bus connection with its video, and libdbus keeps a read buffer to the exit
    // that nothing here can free: the leak checker of the sanitizer build is told so.
    const std::filesystem::path known = save.Path() / "known-leaks.txt";
    std::ofstream(known) << "leak:libdbus-1.so\n";
    const AppTest::ChildRun run = AppTest::RunProgram(
        c.args, save.Path(), std::string(c.environment) + " LSAN_OPTIONS=suppressions=" + known.string());
    EXPECT_EQ(run.Status, c.status) << run.Output;
    EXPECT_NE(run.Output.find(c.says), std::string::npos) << run.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Program, NoWindowTest,
    testing::Values(NoWindowCase{"NoDisplay", "--quit-after 30", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1,
                                 "popgrid: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)"},
                    NoWindowCase{"NoDisplayOffscreenDriver", "--quit-after 30",
                                 "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", 1,
                                 "popgrid: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)"},
                    NoWindowCase{"InvisibleDriverChosen", "--quit-after 30",
                                 "-u WAYLAND_DISPLAY DISPLAY=:99 SDL_VIDEODRIVER=offscreen", 1,
                                 "its 'offscreen' video driver, which shows nothing"},
                    NoWindowCase{"ScreenshotWithoutName", "--screenshot ''", "-u DISPLAY -u WAYLAND_DISPLAY", 2,
                                 "popgrid: --screenshot needs a file name"},
                    NoWindowCase{"ReportWithoutName", "--headless --bot --report ''", "", 2,
                                 "popgrid: --report needs a file name"}),
    [](const testing::TestParamInfo<NoWindowCase>& info) { return std::string(info.param.name); });

} // namespace
