// The tuning file: the shipped file reads, every fault names its file and line, and the scene
// hands the numbers to the components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "app/scene/GameTuning.h"
#include "app/session/GameSession.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/flow/GameManager.h"
#include "game/shooter/Shooter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GameTestEnvironment.h"

namespace {

// Tests the tuning parser by damaging the shipped text one line at a time. Edited() replaces or
// drops a line, while LineOf() and LastLine() work out from the same text which line the error
// must name, so moving lines about in the shipped file needs no new numbers here. Other tests read
// the undamaged file, refuse paths that are not plain files, follow values into the scene's
// components and run the whole program on a broken file.
std::string ShippedText() {
    std::ifstream in(std::filesystem::path(POPGRID_DATA_DIR) / "tuning.txt");
    std::ostringstream text;
    // If the file cannot be opened nothing is copied and the text comes back empty, so Edited()
    // then reports that it found no matching line.
    text << in.rdbuf();
    return text.str();
}

// The shipped text with the first line that starts with from replaced by to (to empty: removed).
std::string Edited(const std::string& from, const std::string& to) {
    std::istringstream in(ShippedText());
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        // rfind with position 0 can match only at the start of the line, which makes this a test
        // for a prefix. A short prefix may hit an earlier line than intended, since the first
        // match wins.
        if (!done && line.rfind(from, 0) == 0) {
            done = true;
            // Skips the newline as well, so the lines after the removed one all move up by one.
            if (to.empty()) continue;
            line = to;
        }
        out += line + "\n";
    }
    // Without this check a key renamed in the shipped file would leave the text undamaged, and the
    // test would seem to show that the parser misses a fault.
    EXPECT_TRUE(done) << "no line starts with " << from;
    return out;
}

// The line number of the first line of the shipped text that starts with from.
int LineOf(const std::string& from) {
    std::istringstream in(ShippedText());
    std::string line;
    // Counts from 1 and matches by the same rule as Edited(), so both mean the same line. The
    // result is 0 when nothing matches.
    for (int n = 1; std::getline(in, line); ++n)
        if (line.rfind(from, 0) == 0) return n;
    return 0;
}

// Counts lines as getline sees them: a newline at the very end does not add an empty last line.
int LastLine() {
    std::istringstream in(ShippedText());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}

TEST(GameTuning, TheShippedFileReadsWithEveryGoalSlotAndRank) {
    auto result = ParseTuning(ShippedText(), "tuning.txt");
    ASSERT_TRUE(result) << result.Error().Message();
    const GameTuning& t = result.Value();
    ASSERT_EQ(t.GoalRanges.size(), static_cast<size_t>(BubbleColorCount));
    // Slot 0 is the any-colour goal; every colour shares the colour goal.
    EXPECT_NE(t.GoalRanges[0].LimitRange, t.GoalRanges[1].LimitRange);
    for (int slot = 2; slot < BubbleColorCount; ++slot)
        EXPECT_EQ(t.GoalRanges[static_cast<size_t>(slot)].LimitRange, t.GoalRanges[1].LimitRange);
    EXPECT_EQ(t.DifficultyMultipliers.size(), 3u);
    ASSERT_EQ(t.Ranks.size(), 7u);
    // Writing r + 1 < size leaves out the last rank and would not wrap round on an empty list, as
    // size - 1 would.
    for (size_t r = 0; r + 1 < t.Ranks.size(); ++r) EXPECT_EQ(t.Ranks[r].DivisionXp.size(), 5u) << t.Ranks[r].Name;
    EXPECT_TRUE(t.Ranks.back().DivisionXp.empty());
}

// One damaged file and the error expected from it. The name becomes part of the test's name, so it
// must be unique and without spaces. The fault is looked for inside the message, so a case may
// give just the telling part of it.
struct TuningFault {
    const char* name;
    std::string text;
    int line;
    const char* fault;
};

// GoogleTest finds this by argument type and uses it when it prints a parameter, which keeps the
// whole file text out of the test output.
void PrintTo(const TuningFault& c, std::ostream* os) { *os << c.name; }

class TuningFaultTest : public testing::TestWithParam<TuningFault> {};

TEST_P(TuningFaultTest, NamesTheFileTheLineAndTheFault) {
    const TuningFault& c = GetParam();
    auto result = ParseTuning(c.text, "tuning.txt");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().File, "tuning.txt");
    EXPECT_EQ(result.Error().Line, c.line) << result.Error().Message();
    EXPECT_NE(result.Error().Fault.find(c.fault), std::string::npos) << result.Error().Message();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TuningFaultTest,
    testing::Values(TuningFault{"UnknownKey", Edited("coin_chance", "coin_chanse = 0.3"), LineOf("coin_chance"),
                                "unknown key \"board.coin_chanse\""},
                    TuningFault{"MissingKey", Edited("coin_chance", ""), LastLine() - 1,
                                "missing key \"board.coin_chance\""},
                    TuningFault{"BadNumber", Edited("shot_speed", "shot_speed = fast"), LineOf("shot_speed"),
                                "bad number \"fast\" for launcher.shot_speed"},
                    TuningFault{"NumberWithTrailingText", Edited("shot_speed", "shot_speed = 32u"),
                                LineOf("shot_speed"), "bad number \"32u\""},
                    TuningFault{"FractionForAWholeNumber", Edited("group_size", "group_size = 2.5"),
                                LineOf("group_size"), "bad number \"2.5\" for board.group_size (a whole number)"},
                    TuningFault{"TooFewNumbers", Edited("drop_torque", "drop_torque = -40"), LineOf("drop_torque"),
                                "board.drop_torque takes 2 numbers, found 1"},
                    TuningFault{"TooManyNumbers", Edited("bronze", "bronze = 1 2 3 4 5 6"), LineOf("bronze"),
                                "ranks.bronze takes 5 numbers, found 6"},
                    TuningFault{"OutOfRange", Edited("coin_chance", "coin_chance = 1.5"), LineOf("coin_chance"),
                                "board.coin_chance must be between 0 and 1, found 1.5"},
                    TuningFault{"RangeUpsideDown", Edited("coins_per_drop", "coins_per_drop = 4 1"),
                                LineOf("coins_per_drop"), "board.coins_per_drop is a range"},
                    TuningFault{"GivenTwice", Edited("swap_seconds", "swap_seconds = 0.2\nrotate_seconds = 0.1"),
                                LineOf("swap_seconds") + 1, "given twice"},
                    TuningFault{"UnknownSection", Edited("[xp]", "[experience]"), LineOf("[xp]"), "unknown section"},
                    TuningFault{"NoEqualsSign", Edited("shot_speed", "shot_speed 32"), LineOf("shot_speed"),
                                "expected \"key = numbers\""},
                    TuningFault{"NotANumberAtAll", Edited("shot_speed", "shot_speed = nan"), LineOf("shot_speed"),
                                "bad number \"nan\""}),
    [](const testing::TestParamInfo<TuningFault>& info) { return std::string(info.param.name); });

TEST(GameTuning, AMissingFileIsAFaultWithItsName) {
    auto result = LoadTuningFile("/nonexistent/tuning.txt");
    ASSERT_FALSE(result);
    // The file as a whole is at fault here, so the message carries no line number.
    EXPECT_EQ(result.Error().Message(), "/nonexistent/tuning.txt: cannot be read");
}

// Only a plain file is read: a folder or a pipe in the tuning file's place is named, and a pipe
// is never opened (it would wait for a writer for ever).
TEST(GameTuning, AFolderOrAPipeInTheFilesPlaceIsRefusedByName) {
    AppTest::TempFolder folder;
    const std::filesystem::path asFolder = folder.Path() / "folder" / "tuning.txt";
    // Creates the last part of the path as a folder too, so a folder bears the tuning file's name.
    std::filesystem::create_directories(asFolder);
    auto result = LoadTuningFile(asFolder);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Message(), asFolder.string() + ": is a folder, not a file");

    const std::filesystem::path pipe = folder.Path() / "tuning.txt";
    // Mode 0600 lets the owner read the pipe, so the refusal below must come from its kind and not
    // from missing permission.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    result = LoadTuningFile(pipe);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Message(), pipe.string() + ": is not a plain file (a pipe, a device or the like)");
}

TEST(GameTuning, TheSceneHandsTheFileNumbersToTheComponents) {
    TestSupport::GameTestEnvironment env;
    auto edited = ParseTuning(Edited("coin_chance", "coin_chance = 0.125"), "tuning.txt");
    ASSERT_TRUE(edited) << edited.Error().Message();
    GameTuning tuning = edited.Value();
    tuning.ShotSpeed = 21;
    tuning.PreFinishDelay = {1.25f, 2.5f};
    tuning.DifficultyMultipliers = {1, 2, 3};
    GameConfig config = AppTest::ShippedConfig();
    // The config has to be complete before the session is made. No frame is run afterwards, so the
    // components must hold the numbers as soon as the constructor returns.
    config.Tuning = std::make_shared<const GameTuning>(tuning);
    GameSession session(config, 540, 960, 3, false);
    const GameSceneParts& parts = session.Parts();
    EXPECT_FLOAT_EQ(parts.Board->_dropChance, 0.125f);
    EXPECT_EQ(parts.Board->_dropLoot, tuning.CoinsPerDrop);
    EXPECT_EQ(parts.Board->_sequenceSize, tuning.SequenceSize);
    EXPECT_FLOAT_EQ(parts.Launcher->_speed, 21);
    EXPECT_EQ(parts.Manager->_preFinishDelay, (Engine::Vector2{1.25f, 2.5f}));
    EXPECT_EQ(parts.Goals->_difficultyMultiplier, (std::vector<float>{1, 2, 3}));
}

TEST(GameTuning, ABrokenTuningFileStopsTheGameNamingTheLine) {
    AppTest::TempFolder data;
    // Copies the real levels so that the tuning file is the one thing wrong with this data folder.
    // Without the recursive option, folders inside levels would not be copied.
    std::filesystem::copy(std::filesystem::path(POPGRID_DATA_DIR) / "levels", data.Path() / "levels");
    // The unnamed stream is closed at the end of this statement, so the file is fully written
    // before the program is started.
    std::ofstream(data.Path() / "tuning.txt") << Edited("shot_speed", "shot_speed = fast");
    const std::string where = "tuning.txt:" + std::to_string(LineOf("shot_speed")) + ":";
    for (const char* mode : {"--headless --bot --levels 1", "--screenshot x.png"}) {
        const AppTest::ChildRun run =
            AppTest::RunProgram(std::string(mode) + " --data '" + data.Path().string() + "'", data.Path());
        EXPECT_EQ(run.Status, 2) << mode;
        EXPECT_NE(run.Output.find(where), std::string::npos) << mode << ": " << run.Output;
        EXPECT_NE(run.Output.find("bad number \"fast\""), std::string::npos) << mode << ": " << run.Output;
    }
}

} // namespace
